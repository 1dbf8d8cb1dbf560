#pragma once
// The ids of the program's built-in resources and of the controls of its dialogs, by name. The
// numbers are fixed: the help library's panels and the resource tables are written against them.
// A window's menu, accelerator table, icon and help subtable share its dialog id.
//
// Bitmaps and icons that the program picks at run time by a state have types of their own
// (LedBitmap, RowIcon): both are small numbers over the same range, and mixing them up would
// show a lamp of the wrong colour without any error.
#include "platform/window/resource_id.h"

#include <array>
#include <cstdint>

// ---- windows and dialogs (templates, icons, help subtables) --------------------------------
namespace dialog_id {
inline constexpr ResourceId kMonitor = 256;
inline constexpr ResourceId kProductInfo = 257;
inline constexpr ResourceId kPipeName = 259;
inline constexpr ResourceId kConfigPath = 276;
inline constexpr ResourceId kExtraSettings = 286;
}  // namespace dialog_id

// ---- menus and accelerator tables ----------------------------------------------------------
namespace menu_id {
inline constexpr ResourceId kMenuBar = dialog_id::kMonitor;  // also the accelerator table
inline constexpr ResourceId kConnectionPopup = 258;
}  // namespace menu_id

// ---- menu items: the commands of the monitor window ------------------------------------------
namespace command_id {
// Menu bar 256.
inline constexpr ResourceId kFileMenu = 256;
inline constexpr ResourceId kQuit = 257;
inline constexpr ResourceId kConnectionMenu = 258;
inline constexpr ResourceId kHelpMenu = 259;
inline constexpr ResourceId kDial = 260;
inline constexpr ResourceId kPipeName = 261;
inline constexpr ResourceId kHelpIndex = 262;
inline constexpr ResourceId kExtendedHelp = 263;
inline constexpr ResourceId kHelpOnHelp = 264;
inline constexpr ResourceId kKeysHelp = 265;
inline constexpr ResourceId kProductInfo = 266;
inline constexpr ResourceId kWindowMenu = 267;
inline constexpr ResourceId kAlwaysOnTop = 268;
inline constexpr ResourceId kColumnsMenu = 269;
// One item per column that can be shown or hidden, in the order of the column bits.
inline constexpr ResourceId kShowStatus = 270;
inline constexpr ResourceId kShowNumber = 271;
inline constexpr ResourceId kShowProtocol = 272;
inline constexpr ResourceId kShowChannel = 273;
inline constexpr ResourceId kShowRxKB = 274;
inline constexpr ResourceId kShowTxKB = 275;
inline constexpr ResourceId kShowRxPackets = 276;
inline constexpr ResourceId kShowTxPackets = 277;
inline constexpr ResourceId kShowDuration = 278;
inline constexpr ResourceId kShowRate = 279;
inline constexpr ResourceId kShowCosts = 280;
inline constexpr ResourceId kShowCapiStatus = 281;
inline constexpr ResourceId kFirstColumn = kShowStatus;
inline constexpr ResourceId kLastColumn = kShowCapiStatus;
inline constexpr ResourceId kHangUp = 282;
inline constexpr ResourceId kColumnTitles = 283;
inline constexpr ResourceId kCallLog = 284;
inline constexpr ResourceId kExtraSettings = 285;  // the settings dialog of the tray, notices and costs
inline constexpr ResourceId kTrafficHistory = 287;
// Pop-up menu 258: ids of its own, each carried out as a menu bar command.
inline constexpr ResourceId kPopupDial = 457;
inline constexpr ResourceId kPopupHangUp = 458;
inline constexpr ResourceId kPopupColumnsMenu = 459;
inline constexpr ResourceId kPopupColumnTitles = 460;
inline constexpr ResourceId kPopupFirstColumn = 461;  // 461 to 472 as kShowStatus to kShowCapiStatus
inline constexpr ResourceId kPopupLastColumn = 472;
inline constexpr ResourceId kPopupAlwaysOnTop = 473;
inline constexpr ResourceId kPopupHelpMenu = 474;
inline constexpr ResourceId kPopupHelpIndex = 475;
inline constexpr ResourceId kPopupExtendedHelp = 476;
inline constexpr ResourceId kPopupHelpOnHelp = 477;
inline constexpr ResourceId kPopupKeysHelp = 478;
inline constexpr ResourceId kPopupProductInfo = 479;
inline constexpr ResourceId kPopupQuit = 480;
inline constexpr ResourceId kPopupCallLog = 481;
inline constexpr ResourceId kPopupTrafficHistory = 482;
}  // namespace command_id

// ---- controls; an id is unique within its dialog only ---------------------------------------
namespace monitor_control {
inline constexpr ResourceId kList = 1000;
inline constexpr ResourceId kChannel1Label = 1001;
inline constexpr ResourceId kChannel2Label = 1002;
inline constexpr ResourceId kPipeLed = 1003;
inline constexpr ResourceId kChannel1Led = 1004;
inline constexpr ResourceId kDialButton = 1005;
inline constexpr ResourceId kChannel2Led = 1006;
inline constexpr ResourceId kHangUpButton = 1007;
inline constexpr ResourceId kAutodialBox = 1008;
inline constexpr ResourceId kPipeLabel = 1009;
inline constexpr ResourceId kChannel1Meter = 1010;
inline constexpr ResourceId kChannel2Meter = 1011;
}  // namespace monitor_control

namespace command_id {
// The buttons of the monitor dialog, which arrive as commands of their own.
inline constexpr ResourceId kDialButton = monitor_control::kDialButton;
inline constexpr ResourceId kHangUpButton = monitor_control::kHangUpButton;
}  // namespace command_id

namespace product_info_control {
inline constexpr ResourceId kOk = 1000;
inline constexpr ResourceId kDescription = 1001;
inline constexpr ResourceId kSystemLine = 1002;
inline constexpr ResourceId kVersion = 1003;
inline constexpr ResourceId kCopyright = 1004;
inline constexpr ResourceId kPicture = 1005;
}  // namespace product_info_control

namespace pipe_name_control {
inline constexpr ResourceId kOk = 1000;
inline constexpr ResourceId kCancel = 1001;
inline constexpr ResourceId kHelp = 1002;
inline constexpr ResourceId kEntry = 1003;
}  // namespace pipe_name_control

namespace extra_settings_control {
inline constexpr ResourceId kNoticesLabel = 1600;
inline constexpr ResourceId kNotifyConnectionUp = 1601;
inline constexpr ResourceId kNotifyConnectionEnded = 1602;
inline constexpr ResourceId kNotifyConnectionFailed = 1603;
inline constexpr ResourceId kNotifyServerLost = 1604;
inline constexpr ResourceId kNotifyServerBack = 1605;
inline constexpr ResourceId kHideOnClose = 1606;
inline constexpr ResourceId kLimitLabel = 1607;
inline constexpr ResourceId kLimitEntry = 1608;
inline constexpr ResourceId kCostStatus = 1609;
inline constexpr ResourceId kOk = 1610;
inline constexpr ResourceId kCancel = 1611;
inline constexpr ResourceId kHelp = 1612;
inline constexpr ResourceId kStartAtLogin = 1613;
}  // namespace extra_settings_control

namespace config_path_control {
inline constexpr ResourceId kMessage = 1500;
inline constexpr ResourceId kPathLabel = 1501;
inline constexpr ResourceId kEntry = 1502;
inline constexpr ResourceId kOk = 1503;
inline constexpr ResourceId kCancel = 1504;
inline constexpr ResourceId kHelp = 1505;
}  // namespace config_path_control

// ---- strings --------------------------------------------------------------------------------
namespace string_id {
inline constexpr ResourceId kMonitorTitle = 1;
inline constexpr ResourceId kProductInfoTitle = 2;
inline constexpr ResourceId kConfigPathTitle = 3;
inline constexpr ResourceId kPipeNameTitle = 4;
inline constexpr ResourceId kCallLogTitle = 6;
inline constexpr ResourceId kExtraSettingsTitle = 7;
inline constexpr ResourceId kTrafficHistoryTitle = 8;
// The settings dialog's word when the autostart entry cannot be written or removed; %s are the
// entry's path and the reason.
inline constexpr ResourceId kAutostartNotWritten = 50;
inline constexpr ResourceId kAutostartNotRemoved = 51;
// The list's column titles, one a column in the order of the column table.
inline constexpr ResourceId kStatusTitle = 20;
inline constexpr ResourceId kNameTitle = 21;
inline constexpr ResourceId kNumberTitle = 22;
inline constexpr ResourceId kProtocolTitle = 23;
inline constexpr ResourceId kChannelTitle = 24;
inline constexpr ResourceId kRxKBTitle = 25;
inline constexpr ResourceId kTxKBTitle = 26;
inline constexpr ResourceId kRxPacketsTitle = 27;
inline constexpr ResourceId kTxPacketsTitle = 28;
inline constexpr ResourceId kDurationTitle = 29;
inline constexpr ResourceId kRateTitle = 30;
inline constexpr ResourceId kCostsTitle = 31;
inline constexpr ResourceId kCapiStatusTitle = 32;
// The dial and hang-up items, formatted with the selected connection's name.
inline constexpr ResourceId kDialItem = 40;
inline constexpr ResourceId kHangUpItem = 41;
// The call log window (its title is kCallLogTitle): the filter row, the totals, the bottom row.
inline constexpr ResourceId kCallLogAllUsers = 100;    // the user choice's first entry
inline constexpr ResourceId kCallLogUserLabel = 101;
inline constexpr ResourceId kCallLogFromDay = 102;
inline constexpr ResourceId kCallLogToDay = 103;
inline constexpr ResourceId kCallLogTableName = 104;   // the table's accessible name
inline constexpr ResourceId kCallLogUserTotalsTab = 105;
inline constexpr ResourceId kCallLogDayTotalsTab = 106;
inline constexpr ResourceId kTotalsUserTitle = 107;    // the totals' columns, the key first
inline constexpr ResourceId kTotalsDayTitle = 108;
inline constexpr ResourceId kTotalsCountTitle = 109;
inline constexpr ResourceId kTotalsDurationTitle = 110;
inline constexpr ResourceId kTotalsRxKBTitle = 111;
inline constexpr ResourceId kTotalsTxKBTitle = 112;
inline constexpr ResourceId kTotalsCostsTitle = 113;
inline constexpr ResourceId kCallLogExportButton = 114;
inline constexpr ResourceId kCallLogHelpButton = 115;
inline constexpr ResourceId kCallLogLostRecords = 116;  // formatted with the count
inline constexpr ResourceId kCallLogExportTitle = 117;  // the file dialog's title and filter
inline constexpr ResourceId kCallLogExportFilter = 118;
inline constexpr ResourceId kCallLogExportFailed = 119;  // formatted with the file's path
// The traffic history window, its charts and the lamps' chart tips.
inline constexpr ResourceId kChannelName = 120;       // formatted with the channel's number, from 1
inline constexpr ResourceId kChannelChartName = 121;  // the chart's accessible name, the same way
inline constexpr ResourceId kLegendReceived = 122;
inline constexpr ResourceId kLegendSent = 123;
inline constexpr ResourceId kLegendUnit = 124;
inline constexpr ResourceId kChartCapacity = 125;     // formatted with the channel's bytes a second
inline constexpr ResourceId kChartNow = 126;
inline constexpr ResourceId kChartMinutesAgo = 127;   // formatted with the minutes
// The monitor window's names for the controls that show no text of their own.
inline constexpr ResourceId kListName = 140;          // without a help panel to give the title
inline constexpr ResourceId kDialButtonName = 141;
inline constexpr ResourceId kHangUpButtonName = 142;
inline constexpr ResourceId kLampName = 143;          // formatted with the lamp's caption
inline constexpr ResourceId kMeterName = 144;         // formatted with the caption above the meter
// The tray's menu and the settings dialog.
inline constexpr ResourceId kTrayShowWindow = 160;
inline constexpr ResourceId kTrayQuit = 161;
inline constexpr ResourceId kCostLimitName = 162;     // the limit field's accessible name
// The product information dialog.
inline constexpr ResourceId kPictureName = 180;       // the picture's accessible name
inline constexpr ResourceId kVersionLine = 181;       // formatted with the signature's version
inline constexpr ResourceId kUnknownVersion = 182;    // no signature to read
inline constexpr ResourceId kFallbackDescription = 183;
// The desktop's notices and the tray's tool tip.
inline constexpr ResourceId kNoticeConnectionUp = 190;
inline constexpr ResourceId kNoticeConnectionEnded = 191;
inline constexpr ResourceId kNoticeConnectionBroken = 192;
inline constexpr ResourceId kNoticeDialFailed = 193;
inline constexpr ResourceId kNoticeConnectionUpBody = 194;  // formatted with the user and the channel, from 1
inline constexpr ResourceId kNoticeCallBody = 195;          // formatted with the user, the duration, the costs
inline constexpr ResourceId kNoticeCapiCode = 196;          // formatted with the code
inline constexpr ResourceId kServerLost = 197;
inline constexpr ResourceId kServerLostBody = 198;
inline constexpr ResourceId kServerBack = 199;
inline constexpr ResourceId kServerBackBody = 200;
inline constexpr ResourceId kCostWarning = 201;
inline constexpr ResourceId kCostLimitReached = 202;
inline constexpr ResourceId kAutodialSwitchedOffFor = 203;  // followed by the users' names
inline constexpr ResourceId kConnectionsStay = 204;
inline constexpr ResourceId kNoConnection = 205;
inline constexpr ResourceId kTrayConnection = 206;  // formatted with user, channel, duration, rate, costs
inline constexpr ResourceId kCostUnit = 207;        // formatted with the count: one unit
inline constexpr ResourceId kCostUnits = 208;       // formatted with the count: any other number
inline constexpr ResourceId kCostsToday = 209;      // formatted with the units and the forecast
inline constexpr ResourceId kCostsOfLimit = 210;    // formatted with the limit, after kCostsToday
// What the window shows by colour, in words (monitor/state_words.h): a row's state, a channel
// lamp (formatted with the user's name), the pipe lamp (formatted with the time of the last
// answer; kServerLost without one).
inline constexpr ResourceId kRowIdle = 300;
inline constexpr ResourceId kRowDialling = 301;
inline constexpr ResourceId kRowConnected = 302;
inline constexpr ResourceId kRowConnectedOnChannel = 303;  // formatted with the channel
inline constexpr ResourceId kChannelIdle = 304;
inline constexpr ResourceId kChannelDialling = 305;
inline constexpr ResourceId kChannelConnected = 306;
inline constexpr ResourceId kServerAnswers = 307;
inline constexpr ResourceId kServerSilentSince = 309;
// The call log table's pop-up menu: sorting by the current column, for the keyboard as the
// titles sort for the mouse; formatted with the column's title.
inline constexpr ResourceId kSortAscending = 320;
inline constexpr ResourceId kSortDescending = 321;
}  // namespace string_id

// ---- bitmaps --------------------------------------------------------------------------------
namespace bitmap_id {
inline constexpr ResourceId kComputers = 1;  // the placeholder of the monitor dialog's images
inline constexpr ResourceId kDialButton = 6;
inline constexpr ResourceId kHangUpButton = 7;
}  // namespace bitmap_id

// The pictures of a status LED.
enum class LedBitmap : ResourceId {};
inline constexpr LedBitmap kLedGreen{2};
inline constexpr LedBitmap kLedYellow{3};
inline constexpr LedBitmap kLedRed{4};
inline constexpr LedBitmap kLedDark{5};  // the dark phase of a blinking LED
inline constexpr std::array kLedBitmaps{kLedGreen, kLedYellow, kLedRed, kLedDark};

// ---- icons ----------------------------------------------------------------------------------
// Each secondary dialog's icon has the dialog's id, the monitor window's icon the window's.
namespace icon_id {
inline constexpr ResourceId kComputers = 1;  // the picture of the product information
}  // namespace icon_id

// The icons of a connection list row.
enum class RowIcon : ResourceId {};
inline constexpr RowIcon kRowIconRed{2};
inline constexpr RowIcon kRowIconYellow{3};
inline constexpr RowIcon kRowIconGreen{4};

constexpr ResourceId ResourceIdOf(LedBitmap bitmap) { return static_cast<ResourceId>(bitmap); }
constexpr ResourceId ResourceIdOf(RowIcon icon) { return static_cast<ResourceId>(icon); }

// ---- help -----------------------------------------------------------------------------------
namespace help_panel {
inline constexpr std::uint16_t kHelpOnHelp = 0;  // the help manager's own help
inline constexpr std::uint16_t kKeysHelp = 5;
inline constexpr std::uint16_t kMonitor = 10;
inline constexpr std::uint16_t kOkButton = 98;
inline constexpr std::uint16_t kCancelButton = 99;
inline constexpr std::uint16_t kList = 1000;
inline constexpr std::uint16_t kExtraSettings = 1600;
inline constexpr std::uint16_t kConfigPath = 1700;
inline constexpr std::uint16_t kPipeName = 2000;
inline constexpr std::uint16_t kProductInfo = 3000;
inline constexpr std::uint16_t kCallLog = 4000;  // the call log window
}  // namespace help_panel
