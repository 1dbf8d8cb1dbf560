#pragma once
// "--screenshot FILE [--screenshot-after SECONDS]": the running monitor saves a picture of its
// window after that many seconds (default 3, so a few polls have filled it) and closes itself
// the ordinary way. Meant for documentation and for checking the window on a headless machine.
#include <QString>

class QWidget;

struct ScreenshotOption {
    QString file;
    int afterSeconds = 3;
    bool requested() const { return !file.isEmpty(); }
};

// Takes the screenshot options out of the argument vector, so that the rest of the command line
// is read as if they had never been there.
ScreenshotOption TakeScreenshotOption(int& argc, char** argv);

void ScheduleScreenshot(const ScreenshotOption& option, QWidget* window);
