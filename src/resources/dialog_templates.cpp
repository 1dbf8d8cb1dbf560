#include "resources/dialog_templates.h"

#include "platform/os/ui_text.h"
#include "resources/resource_ids.h"

#include <array>

namespace {

namespace monitor = monitor_control;
namespace product_info = product_info_control;
namespace pipe_name = pipe_name_control;
namespace config_path = config_path_control;
namespace extra = extra_settings_control;

// Every control is visible; all but the container and the sliders also clip to the parent and
// paint synchronously.
constexpr ControlStyle kControl = WS_VISIBLE | WS_PARENTCLIP | WS_SYNCPAINT;
constexpr ControlStyle kLabel = kControl | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ControlStyle kCentred = kControl | SS_TEXT | DT_CENTER | DT_VCENTER;
constexpr ControlStyle kPushButton = kControl | BS_PUSHBUTTON | WS_TABSTOP;
constexpr ControlStyle kMeter = WS_VISIBLE | SLS_HORIZONTAL | SLS_BOTTOM | SLS_READONLY | SLS_RIBBONSTRIP;
constexpr SliderScale kMeterPositions{11, 7};
constexpr SliderScale kMeterHalves{2, 70};
constexpr const char* kHelv8 = "8.Helv";

constexpr ControlStyle kSecondaryFrame = FS_DLGBORDER | WS_CLIPSIBLINGS | WS_SAVEBITS;
constexpr FrameFlags kSecondaryFrameFlags =
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOBYTEALIGN | FCF_ICON;

// The monitor window's client: the connection list, the LED labels and LEDs, the two load
// meters, the dial and hang-up buttons and the autodial switch.
const DialogControl kMonitorControls[] = {
    {.id = monitor::kList, .controlClass = ControlClass::Container, .rect = {0, 14, 326, 36},
     .style = WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP | CCS_SINGLESEL | CCS_AUTOPOSITION | CCS_READONLY,
     .font = kHelv8},
    {.id = monitor::kPipeLabel, .controlClass = ControlClass::Static, .rect = {138, 1, 42, 8}, .style = kLabel,
     .text = UI_TEXT_NOOP("DialogTemplate", " Tarvik"), .font = kHelv8},
    {.id = monitor::kChannel1Label, .controlClass = ControlClass::Static, .rect = {184, 1, 40, 8}, .style = kLabel,
     .text = UI_TEXT_NOOP("DialogTemplate", " Kanal 1"), .font = kHelv8},
    {.id = monitor::kChannel2Label, .controlClass = ControlClass::Static, .rect = {228, 1, 40, 8}, .style = kLabel,
     .text = UI_TEXT_NOOP("DialogTemplate", " Kanal 2"), .font = kHelv8},
    {.id = monitor::kPipeLed, .controlClass = ControlClass::Static, .rect = {172, 0, 8, 8},
     .style = kControl | SS_BITMAP, .imageId = bitmap_id::kComputers},
    {.id = monitor::kChannel1Led, .controlClass = ControlClass::Static, .rect = {212, 0, 8, 8},
     .style = kControl | SS_BITMAP, .imageId = bitmap_id::kComputers},
    {.id = monitor::kChannel2Led, .controlClass = ControlClass::Static, .rect = {256, 0, 8, 8},
     .style = kControl | SS_BITMAP, .imageId = bitmap_id::kComputers},
    {.id = monitor::kChannel1Meter, .controlClass = ControlClass::Slider, .rect = {183, 10, 42, 4}, .style = kMeter,
     .scale1 = kMeterPositions, .scale2 = kMeterHalves},
    {.id = monitor::kChannel2Meter, .controlClass = ControlClass::Slider, .rect = {227, 10, 42, 4}, .style = kMeter,
     .scale1 = kMeterPositions, .scale2 = kMeterHalves},
    {.id = monitor::kDialButton, .controlClass = ControlClass::Button, .rect = {2, 0, 24, 12},
     .style = kPushButton | BS_BITMAP, .imageId = bitmap_id::kComputers},
    {.id = monitor::kHangUpButton, .controlClass = ControlClass::Button, .rect = {28, 0, 24, 12},
     .style = kPushButton | BS_BITMAP, .imageId = bitmap_id::kComputers},
    {.id = monitor::kAutodialBox, .controlClass = ControlClass::Button, .rect = {57, 1, 77, 8},
     .style = kControl | BS_AUTO3STATE | WS_TABSTOP, .text = UI_TEXT_NOOP("DialogTemplate", "Automatisch Anwahl"),
     .font = kHelv8},
};

const DialogControl kProductInfoControls[] = {
    {.id = product_info::kOk, .controlClass = ControlClass::Button, .rect = {70, 4, 54, 14}, .style = kPushButton,
     .text = UI_TEXT_NOOP("DialogTemplate", "OK")},
    {.id = product_info::kDescription, .controlClass = ControlClass::Static, .rect = {4, 68, 188, 8},
     .style = kCentred},
    {.id = product_info::kVersion, .controlClass = ControlClass::Static, .rect = {4, 32, 188, 8}, .style = kCentred},
    {.id = product_info::kCopyright, .controlClass = ControlClass::Static, .rect = {4, 24, 188, 8}, .style = kCentred,
     .text = UI_TEXT_NOOP("DialogTemplate", "Copyright © 1997 die Autoren des Tarvik Remote Monitor"), .font = kHelv8},
    {.id = product_info::kPicture, .controlClass = ControlClass::Static, .rect = {88, 42, 22, 18},
     .style = kControl | SS_ICON, .imageId = icon_id::kComputers},
    {.id = product_info::kSystemLine, .controlClass = ControlClass::Static, .rect = {4, 60, 188, 8}, .style = kCentred,
     .text = UI_TEXT_NOOP("DialogTemplate", "für OS/2 Presentation Manager")},
};

const DialogControl kPipeNameControls[] = {
    {.id = pipe_name::kEntry, .controlClass = ControlClass::EntryField, .rect = {10, 30, 204, 8},
     .style = kControl | ES_LEFT | ES_MARGIN | WS_TABSTOP, .textLimit = 32},
    {.id = pipe_name::kOk, .controlClass = ControlClass::Button, .rect = {10, 4, 50, 14},
     .style = kPushButton | BS_DEFAULT, .text = UI_TEXT_NOOP("DialogTemplate", "OK")},
    {.id = pipe_name::kCancel, .controlClass = ControlClass::Button, .rect = {66, 4, 50, 14}, .style = kPushButton,
     .text = UI_TEXT_NOOP("DialogTemplate", "Abbruch")},
    {.id = pipe_name::kHelp, .controlClass = ControlClass::Button, .rect = {164, 4, 50, 14},
     .style = kControl | BS_PUSHBUTTON | BS_HELP, .text = UI_TEXT_NOOP("DialogTemplate", "Hilfe")},
};

constexpr ControlStyle kCheckBox = kControl | BS_AUTOCHECKBOX | WS_TABSTOP;

// The tray, the notifications, the start at login and the daily cost limit.
const DialogControl kExtraSettingsControls[] = {
    {.id = extra::kNoticesLabel, .controlClass = ControlClass::Static, .rect = {6, 140, 220, 8}, .style = kLabel,
     .text = UI_TEXT_NOOP("DialogTemplate", "Benachrichtigungen auf dem Bildschirm:")},
    {.id = extra::kNotifyConnectionUp, .controlClass = ControlClass::Button, .rect = {12, 128, 214, 10},
     .style = kCheckBox | WS_GROUP, .text = UI_TEXT_NOOP("DialogTemplate", "Verbindung ~steht")},
    {.id = extra::kNotifyConnectionEnded, .controlClass = ControlClass::Button, .rect = {12, 118, 214, 10},
     .style = kCheckBox, .text = UI_TEXT_NOOP("DialogTemplate", "Verbindung ~beendet")},
    {.id = extra::kNotifyConnectionFailed, .controlClass = ControlClass::Button, .rect = {12, 108, 214, 10},
     .style = kCheckBox, .text = UI_TEXT_NOOP("DialogTemplate", "Verbindung ~abgebrochen oder Anwahl gescheitert")},
    {.id = extra::kNotifyServerLost, .controlClass = ControlClass::Button, .rect = {12, 98, 214, 10},
     .style = kCheckBox, .text = UI_TEXT_NOOP("DialogTemplate", "Server ~nicht erreichbar")},
    {.id = extra::kNotifyServerBack, .controlClass = ControlClass::Button, .rect = {12, 88, 214, 10},
     .style = kCheckBox, .text = UI_TEXT_NOOP("DialogTemplate", "Server ~wieder erreichbar")},
    {.id = extra::kHideOnClose, .controlClass = ControlClass::Button, .rect = {6, 72, 220, 10},
     .style = kCheckBox | WS_GROUP,
     .text = UI_TEXT_NOOP("DialogTemplate", "S~chließen legt das Fenster in den Infobereich")},
    {.id = extra::kStartAtLogin, .controlClass = ControlClass::Button, .rect = {6, 62, 220, 10},
     .style = kCheckBox, .text = UI_TEXT_NOOP("DialogTemplate", "Beim Anmel~den starten")},
    {.id = extra::kLimitLabel, .controlClass = ControlClass::Static, .rect = {6, 48, 150, 8}, .style = kLabel,
     .text = UI_TEXT_NOOP("DialogTemplate", "Kostengrenze je Tag (0: keine):")},
    // At most nine digits: every such number fits the profile's 32-bit value.
    {.id = extra::kLimitEntry, .controlClass = ControlClass::EntryField, .rect = {160, 48, 60, 8},
     .style = kControl | ES_LEFT | ES_MARGIN | WS_TABSTOP, .textLimit = 9},
    {.id = extra::kCostStatus, .controlClass = ControlClass::Static, .rect = {6, 24, 220, 18},
     .style = kControl | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK},
    {.id = extra::kOk, .controlClass = ControlClass::Button, .rect = {6, 4, 50, 14},
     .style = kPushButton | BS_DEFAULT | WS_GROUP, .text = UI_TEXT_NOOP("DialogTemplate", "OK")},
    {.id = extra::kCancel, .controlClass = ControlClass::Button, .rect = {62, 4, 50, 14}, .style = kPushButton,
     .text = UI_TEXT_NOOP("DialogTemplate", "Abbruch")},
    {.id = extra::kHelp, .controlClass = ControlClass::Button, .rect = {176, 4, 50, 14},
     .style = kControl | BS_PUSHBUTTON | BS_HELP, .text = UI_TEXT_NOOP("DialogTemplate", "Hilfe")},
};

const DialogControl kConfigPathControls[] = {
    {.id = config_path::kMessage, .controlClass = ControlClass::Static, .rect = {6, 44, 276, 34},
     .style = kControl | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK,
     .text = UI_TEXT_NOOP("DialogTemplate",
                          "IDie INI-Datei zum Speichern der Programmkonfiguration existiert nicht oder läßt sich "
                          "nicht anlegen. Bitte geben Sie einen nicht schreibgeschützten Pfad ein, unter dem die "
                          "INI-Datei angelegt werden kann.")},
    {.id = config_path::kPathLabel, .controlClass = ControlClass::Static, .rect = {6, 26, 30, 12}, .style = kLabel,
     .text = UI_TEXT_NOOP("DialogTemplate", "Pfad:")},
    {.id = config_path::kEntry, .controlClass = ControlClass::EntryField, .rect = {36, 28, 244, 8},
     .style = kControl | ES_LEFT | ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP, .textLimit = 254},
    {.id = config_path::kOk, .controlClass = ControlClass::Button, .rect = {8, 4, 46, 14},
     .style = kPushButton | BS_DEFAULT, .text = UI_TEXT_NOOP("DialogTemplate", "OK")},
    {.id = config_path::kCancel, .controlClass = ControlClass::Button, .rect = {60, 4, 46, 14}, .style = kPushButton,
     .text = UI_TEXT_NOOP("DialogTemplate", "Abbruch")},
    {.id = config_path::kHelp, .controlClass = ControlClass::Button, .rect = {236, 4, 44, 14},
     .style = kPushButton | BS_HELP, .text = UI_TEXT_NOOP("DialogTemplate", "Hilfe")},
};

// The monitor client is a borderless frame of its own, shown at once; the secondary dialogs
// are created hidden and shown by their code.
const std::array<DialogTemplate, 5> kDialogTemplates = {{
    {.id = dialog_id::kMonitor, .cx = 326, .cy = 50, .frameStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS,
     .frameFlags = FCF_NOBYTEALIGN, .controls = kMonitorControls},
    {.id = dialog_id::kProductInfo, .cx = 196, .cy = 78, .frameStyle = kSecondaryFrame,
     .frameFlags = kSecondaryFrameFlags, .controls = kProductInfoControls},
    {.id = dialog_id::kPipeName, .cx = 226, .cy = 47, .frameStyle = kSecondaryFrame, .frameFlags = kSecondaryFrameFlags,
     .controls = kPipeNameControls},
    {.id = dialog_id::kConfigPath, .cx = 287, .cy = 80, .frameStyle = kSecondaryFrame,
     .frameFlags = kSecondaryFrameFlags, .controls = kConfigPathControls},
    {.id = dialog_id::kExtraSettings, .cx = 232, .cy = 152, .frameStyle = kSecondaryFrame,
     .frameFlags = kSecondaryFrameFlags, .controls = kExtraSettingsControls},
}};

}  // namespace

const DialogTemplate* FindDialogTemplate(ResourceId id)
{
    for (const DialogTemplate& t : kDialogTemplates) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

std::span<const DialogTemplate> DialogTemplates()
{
    return kDialogTemplates;
}
