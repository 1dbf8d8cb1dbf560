// Help table 1: for each window the help subtable of the same id and its extended-help panel.
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <algorithm>
#include <array>

namespace {

constexpr HelpSubtableEntry Same(ResourceId id) { return {id, id}; }

// The monitor window: every control and menu item with help has the panel of its own number.
constexpr std::array<HelpSubtableEntry, 35> kMonitorSubtable{{
    Same(monitor_control::kList), Same(monitor_control::kDialButton), Same(monitor_control::kHangUpButton),
    Same(monitor_control::kAutodialBox), Same(command_id::kFileMenu), Same(command_id::kQuit),
    Same(command_id::kConnectionMenu), Same(command_id::kDial), Same(command_id::kHangUp),
    Same(command_id::kPipeName), Same(command_id::kWindowMenu), Same(command_id::kColumnsMenu),
    Same(command_id::kColumnTitles), Same(command_id::kShowStatus), Same(command_id::kShowNumber),
    Same(command_id::kShowProtocol), Same(command_id::kShowChannel), Same(command_id::kShowRxKB),
    Same(command_id::kShowTxKB), Same(command_id::kShowRxPackets), Same(command_id::kShowTxPackets),
    Same(command_id::kShowDuration), Same(command_id::kShowRate), Same(command_id::kShowCosts),
    Same(command_id::kShowCapiStatus), Same(command_id::kAlwaysOnTop), Same(command_id::kHelpMenu),
    Same(command_id::kHelpIndex), Same(command_id::kExtendedHelp), Same(command_id::kHelpOnHelp),
    Same(command_id::kKeysHelp), Same(command_id::kProductInfo), Same(command_id::kCallLog),
    Same(command_id::kExtraSettings),
    Same(command_id::kTrafficHistory),
}};

constexpr std::array<HelpSubtableEntry, 1> kProductInfoSubtable{{
    {product_info_control::kOk, help_panel::kProductInfo},
}};

constexpr std::array<HelpSubtableEntry, 4> kPipeNameSubtable{{
    {pipe_name_control::kEntry, help_panel::kPipeName},
    {pipe_name_control::kOk, help_panel::kOkButton},
    {pipe_name_control::kCancel, help_panel::kCancelButton},
    {pipe_name_control::kHelp, help_panel::kPipeName},
}};

constexpr std::array<HelpSubtableEntry, 4> kConfigPathSubtable{{
    {config_path_control::kEntry, help_panel::kConfigPath},
    {config_path_control::kOk, help_panel::kConfigPath},
    {config_path_control::kCancel, help_panel::kConfigPath},
    {config_path_control::kHelp, help_panel::kConfigPath},
}};

// Every switch and field of the settings dialog is explained on its one page.
constexpr std::array<HelpSubtableEntry, 11> kExtraSettingsSubtable{{
    {extra_settings_control::kNotifyConnectionUp, help_panel::kExtraSettings},
    {extra_settings_control::kNotifyConnectionEnded, help_panel::kExtraSettings},
    {extra_settings_control::kNotifyConnectionFailed, help_panel::kExtraSettings},
    {extra_settings_control::kNotifyServerLost, help_panel::kExtraSettings},
    {extra_settings_control::kNotifyServerBack, help_panel::kExtraSettings},
    {extra_settings_control::kHideOnClose, help_panel::kExtraSettings},
    {extra_settings_control::kStartAtLogin, help_panel::kExtraSettings},
    {extra_settings_control::kLimitEntry, help_panel::kExtraSettings},
    {extra_settings_control::kOk, help_panel::kExtraSettings},
    {extra_settings_control::kCancel, help_panel::kExtraSettings},
    {extra_settings_control::kHelp, help_panel::kExtraSettings},
}};

const std::array<HelpTableEntry, 5> kHelpTable{{
    {dialog_id::kConfigPath, dialog_id::kConfigPath, help_panel::kConfigPath, kConfigPathSubtable},
    {dialog_id::kMonitor, dialog_id::kMonitor, help_panel::kMonitor, kMonitorSubtable},
    {dialog_id::kPipeName, dialog_id::kPipeName, help_panel::kPipeName, kPipeNameSubtable},
    {dialog_id::kProductInfo, dialog_id::kProductInfo, help_panel::kProductInfo, kProductInfoSubtable},
    {dialog_id::kExtraSettings, dialog_id::kExtraSettings, help_panel::kExtraSettings, kExtraSettingsSubtable},
}};

}  // namespace

std::span<const HelpTableEntry> HelpTable()
{
    return kHelpTable;
}

const HelpTableEntry* FindHelpTableEntry(ResourceId windowId)
{
    const auto found = std::find_if(kHelpTable.begin(), kHelpTable.end(),
                                    [windowId](const HelpTableEntry& e) { return e.windowId == windowId; });
    return found == kHelpTable.end() ? nullptr : &*found;
}
