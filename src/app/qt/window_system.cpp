#include "app/qt/window_system.h"

#include "app/display_choice.h"
#include "platform/os/ui_text.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::function<void()> g_beforeExit;
QString g_firstPlatformWarning;
QtMessageHandler g_previousHandler = nullptr;

[[noreturn]] void EndWithoutWindowSystem(const std::string& reason)
{
    const std::string line = FillIn(UiText("WindowSystem", "das Fenstersystem startet nicht: %1"), {reason});
    std::fprintf(stderr, "tarvikrm: %s\n", line.c_str());
    std::fflush(stderr);
    if (g_beforeExit)
        g_beforeExit();
    // Qt is half made: no destructors, no atexit handlers.
    ::_exit(1);
}

// While the application object is made, the platform's warnings are kept for the one line and
// a fatal message ends the process with 1 instead of an abort.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool fromPlatform = context.category && QByteArray(context.category).startsWith("qt.qpa");
    if (type == QtFatalMsg) {
        const QString reason = g_firstPlatformWarning.isEmpty() ? message.section('\n', 0, 0) : g_firstPlatformWarning;
        EndWithoutWindowSystem(reason.toStdString());
    }
    if (fromPlatform) {
        if (type != QtDebugMsg && g_firstPlatformWarning.isEmpty())
            g_firstPlatformWarning = message.section('\n', 0, 0);
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

std::unique_ptr<QApplication> StartWindowSystem(int& argc, char** argv, std::function<void()> beforeExit)
{
    g_beforeExit = std::move(beforeExit);
    const DisplayEnvironment environment = CurrentDisplayEnvironment();
    if (const auto platform = PreferredPlatform(environment))
        ::setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
    if (const auto reason = MissingDisplayReason(environment))
        EndWithoutWindowSystem(*reason);
    // The window's repaints are small and come back to the same places every second (a lamp, a
    // meter, a counter). Through shared memory, X would be waited for before each of them could
    // be drawn again (a round trip that wakes the program twice); sent over the connection, a few
    // hundred bytes each, they need no answer.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        ::setenv("QT_XCB_NO_MITSHM", "1", 1);

    g_previousHandler = qInstallMessageHandler(StartupMessageHandler);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    if (!g_firstPlatformWarning.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(g_firstPlatformWarning));  // it started all the same
    g_beforeExit = nullptr;
    return application;
}
