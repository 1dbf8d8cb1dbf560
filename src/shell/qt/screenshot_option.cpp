#include "shell/qt/screenshot_option.h"

#include <QImageWriter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

ScreenshotOption TakeScreenshotOption(int& argc, char** argv)
{
    ScreenshotOption option;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue) {
            option.file = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--screenshot-after") == 0 && hasValue) {
            option.afterSeconds = std::max(0, std::atoi(argv[++i]));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return option;
}

void ScheduleScreenshot(const ScreenshotOption& option, QWidget* window)
{
    QPointer<QWidget> target(window);
    QTimer::singleShot(option.afterSeconds * 1000, window, [target, file = option.file] {
        if (!target)
            return;
        if (!target->grab().save(file))
            std::fprintf(stderr, "tarvikrm: cannot write the screenshot %s\n", qPrintable(file));
        target->close();
    });
}
