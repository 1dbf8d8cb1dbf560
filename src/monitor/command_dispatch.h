#pragma once
// The monitor's commands, from the menus, the accelerators and the buttons: each goes to the part
// of the monitor that does it, or to the window for what only a window can do (help, dialogs,
// the other windows, closing).
#include "config/settings.h"
#include "dialogs/dialog_result.h"
#include "monitor/connection_list.h"
#include "monitor/lamp_panel.h"
#include "monitor/list_layout.h"
#include "monitor/monitor_commands.h"
#include "pipe/pipe_request_queue.h"
#include "resources/resource_ids.h"

#include <cstdint>

// What the commands ask of the window.
class CommandDisplay {
public:
    virtual ~CommandDisplay() = default;
    // The close request to the frame: the window's close handling stores its placement and ends
    // the message loop.
    virtual void CloseFrame() = 0;
    // Keeps the frame above other programs' windows the way the window system offers, or stops.
    virtual void KeepOnTop(bool on) = 0;
    // Messages to the help instance; without one they do nothing.
    virtual void ShowHelpIndex() = 0;
    virtual void ShowExtendedHelp() = 0;
    virtual void DisplayHelp(std::uint16_t panel) = 0;
    // The secondary dialogs, run modally with the monitor's frame as owner.
    virtual DialogResult RunPipeNameDialog() = 0;
    virtual DialogResult RunProductInfoDialog() = 0;
    // The call log window: opened, or brought to the front when it is open.
    virtual void ShowCallLog() = 0;
    // The traffic history window: likewise.
    virtual void ShowTrafficHistory() = 0;
};

class CommandDispatch {
public:
    struct Parts {
        ConnectionList& list;
        ListLayout& layout;
        LampPanel& lamps;
    };
    // settings: the pipe name the pipe name dialog changes, alwaysOnTop and the columns.
    CommandDispatch(Settings& settings, PipeRequestQueue& requests, Parts parts, CommandDisplay& display);

    // A command of a menu, an accelerator or a button; pop-up items are translated first.
    void Command(ResourceId id);
    // What the menus show for the selected row and the current settings.
    MenuContext CurrentMenuContext() const;

private:
    void ChangePipeName();
    void ToggleAlwaysOnTop();

    Settings& settings_;
    PipeRequestQueue& requests_;
    Parts parts_;
    CommandDisplay& display_;
};
