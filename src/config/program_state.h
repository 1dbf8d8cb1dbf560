#pragma once
// What the whole program shares: the configuration and the two channel samples. The command pipe
// itself belongs to the monitor's request queue, which opens it by settings.pipeName. The program
// entry makes one; tests make their own.
#include "config/extra_settings.h"
#include "config/settings.h"
#include "pipe/command_pipe.h"
#include "pipe/server_records.h"
#include "platform/os/calendar_clock.h"

#include <array>
#include <chrono>
#include <string>

struct ProgramState {
    Settings settings;
    ExtraSettings extras;  // kept in applications of their own beside the settings
    ChannelSamples channelSamples;
    CalendarClock clock = SystemCalendarSeconds;
    std::chrono::milliseconds pipeReplyTimeout = kPipeReplyTimeout;  // tests shorten it

    std::string programPath;
    std::string configFilePath;
    int iconify = 0;  // the ICONIFY switch: the monitor window starts minimised
    bool startHidden = false;  // ICONIFY with a tray: the window starts hidden, the tray icon shown

    // Start-up's first contents of both samples: state 'R', no user, the current time.
    void ResetChannelSamples()
    {
        for (auto& sample : channelSamples) {
            sample = ChannelStatus{};
            sample.state = 'R';
            sample.sampleTime = clock();
        }
    }
};
