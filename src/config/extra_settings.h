#pragma once
// What the monitor keeps beyond its original configuration: the tray, the desktop notifications
// and the daily cost limit. They live in profile applications of their own, so that older
// profiles load as before and the original keys keep their meaning.
#include <cstdint>
#include <string>
#include <vector>

struct ExtraSettings {
    // Which desktop notifications are shown. Ordinary ups and downs would be noise; a failure,
    // a lost server and its return are what a user wants to hear about.
    bool notifyConnectionUp = false;
    bool notifyConnectionEnded = false;
    bool notifyConnectionFailed = true;
    bool notifyServerLost = true;
    bool notifyServerBack = true;
    // Closing the window while the tray icon is shown only hides it (else closing ends the program).
    bool hideOnClose = false;
    std::uint32_t dailyCostLimit = 0;  // cost units a day; 0: no limit

    bool operator==(const ExtraSettings&) const = default;
};

// What the cost limit has counted today, kept across restarts of the monitor.
struct CostDayRecord {
    std::int32_t day = 0;              // CalendarDay::day; 0: nothing counted yet
    std::uint32_t closedCosts = 0;     // costs of today's connections that have ended
    bool warned = false;               // the warning of today has been given
    bool reached = false;              // the limit of today has been reached
    std::vector<std::string> autodialSwitchedOff;  // users asked today, code page 850 names

    bool operator==(const CostDayRecord&) const = default;
};
