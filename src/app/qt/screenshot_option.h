#pragma once
// "--screenshot FILE [--screenshot-after SECONDS] [--screenshot-command ID]": the running monitor
// saves a picture of its window after that many seconds (default 3, so a few polls have filled it)
// and closes itself the ordinary way. With a command, it first carries out that menu command and
// takes the window the command opened (a dialog, a window of its own, or the pop-up menu for 258)
// instead. The picture carries the window's texts as its "Description", one a line (a list's or
// a table's rows with their cells apart by tabs). Meant for documentation and for checking the
// windows on a headless machine.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct ScreenshotOption {
    QString file;
    int afterSeconds = 3;
    std::optional<int> command;
    bool requested() const { return !file.isEmpty(); }
};

// Takes the screenshot options out of the argument vector, so that the rest of the command line
// is read as if they had never been there.
ScreenshotOption TakeScreenshotOption(int& argc, char** argv);

// command carries out the option's command (it may run a dialog's modal loop until the picture
// is taken).
void ScheduleScreenshot(const ScreenshotOption& option, QWidget* window, std::function<void(int)> command = {});
