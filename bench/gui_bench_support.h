#pragma once
// What the window benchmarks share: one application on the offscreen platform unless the caller
// chose another (QT_QPA_PLATFORM=xcb under Xvfb), and the processor time of this process.
#include <QApplication>

#include <sys/resource.h>

inline QApplication& Application()
{
    static int argc = 1;
    static char name[] = "tarvik_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program starts its window system (app/qt/window_system.cpp): on X the pictures go
    // over the connection, not through shared memory.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // Never destroyed: among the exit handlers it would go after statics of the window system
    // that its input devices still use.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// User and system time of every thread of this process so far, in seconds.
inline double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
