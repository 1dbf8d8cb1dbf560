#pragma once
// Dialog templates: the one source of every dialog layout. Positions and sizes are in dialog
// units with the origin at the lower-left corner of the dialog and y growing upward; the GUI
// builder (shell/qt/resource_builder.h) turns them into pixels from the dialog font.
#include "resources/resources.h"

#include <cstdint>
#include <span>

// Window and control styles, named as the window system names them. Each name is its own bit
// here (the original system reuses bits per control class; a table is easier to read and to
// check when a flag means one thing only).
using ControlStyle = std::uint64_t;

inline constexpr ControlStyle WS_VISIBLE = 1ull << 0;
inline constexpr ControlStyle WS_TABSTOP = 1ull << 1;
inline constexpr ControlStyle WS_GROUP = 1ull << 2;
inline constexpr ControlStyle WS_PARENTCLIP = 1ull << 3;
inline constexpr ControlStyle WS_SYNCPAINT = 1ull << 4;
inline constexpr ControlStyle WS_CLIPCHILDREN = 1ull << 5;
inline constexpr ControlStyle WS_CLIPSIBLINGS = 1ull << 6;
inline constexpr ControlStyle WS_SAVEBITS = 1ull << 7;
inline constexpr ControlStyle FS_DLGBORDER = 1ull << 8;

// static controls
inline constexpr ControlStyle SS_TEXT = 1ull << 10;
inline constexpr ControlStyle SS_BITMAP = 1ull << 11;
inline constexpr ControlStyle SS_ICON = 1ull << 12;
inline constexpr ControlStyle DT_LEFT = 1ull << 13;
inline constexpr ControlStyle DT_CENTER = 1ull << 14;
inline constexpr ControlStyle DT_RIGHT = 1ull << 15;
inline constexpr ControlStyle DT_TOP = 1ull << 16;
inline constexpr ControlStyle DT_VCENTER = 1ull << 17;
inline constexpr ControlStyle DT_BOTTOM = 1ull << 18;
inline constexpr ControlStyle DT_WORDBREAK = 1ull << 19;

// buttons
inline constexpr ControlStyle BS_PUSHBUTTON = 1ull << 22;
inline constexpr ControlStyle BS_BITMAP = 1ull << 23;
inline constexpr ControlStyle BS_DEFAULT = 1ull << 24;
inline constexpr ControlStyle BS_HELP = 1ull << 25;
inline constexpr ControlStyle BS_AUTO3STATE = 1ull << 26;
inline constexpr ControlStyle BS_AUTOCHECKBOX = 1ull << 27;

// entry fields
inline constexpr ControlStyle ES_LEFT = 1ull << 30;
inline constexpr ControlStyle ES_MARGIN = 1ull << 31;
inline constexpr ControlStyle ES_AUTOSCROLL = 1ull << 32;

// sliders
inline constexpr ControlStyle SLS_HORIZONTAL = 1ull << 36;
inline constexpr ControlStyle SLS_BOTTOM = 1ull << 37;
inline constexpr ControlStyle SLS_READONLY = 1ull << 38;
inline constexpr ControlStyle SLS_RIBBONSTRIP = 1ull << 39;

// containers
inline constexpr ControlStyle CCS_SINGLESEL = 1ull << 42;
inline constexpr ControlStyle CCS_AUTOPOSITION = 1ull << 43;
inline constexpr ControlStyle CCS_READONLY = 1ull << 44;

// Frame creation flags of a dialog's frame window.
using FrameFlags = std::uint32_t;
inline constexpr FrameFlags FCF_TITLEBAR = 1u << 0;
inline constexpr FrameFlags FCF_SYSMENU = 1u << 1;
inline constexpr FrameFlags FCF_DLGBORDER = 1u << 2;
inline constexpr FrameFlags FCF_NOBYTEALIGN = 1u << 3;
inline constexpr FrameFlags FCF_ICON = 1u << 4;

enum class ControlClass : std::uint8_t {
    Static,      // text, bitmap or icon, by its SS_ style
    Button,      // push button or check box, by its BS_ style
    EntryField,
    Slider,
    Container,
};

// Rectangles in dialog units: origin at the lower left of the dialog, y upward.
struct DialogRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const DialogRect&) const = default;
};

struct SliderScale {
    std::uint16_t increments = 0;  // arm positions 0 .. increments-1
    std::uint16_t spacing = 0;     // pixels between two positions on the original system
};

struct DialogControl {
    ResourceId id = 0;
    ControlClass controlClass = ControlClass::Static;
    DialogRect rect{};
    ControlStyle style = 0;
    const char* text = "";        // UTF-8; "~" marks a button's mnemonic
    const char* font = nullptr;   // presentation parameter "<points>.<face>", nullptr: dialog font
    ResourceId imageId = 0;       // bitmap (SS_BITMAP, BS_BITMAP) or icon (SS_ICON); 0: none
    std::uint16_t textLimit = 0;  // entry fields: most characters the user can enter
    SliderScale scale1{};         // sliders: the primary scale (the arm positions)
    SliderScale scale2{};

    bool has(ControlStyle flag) const { return (style & flag) == flag; }
};

struct DialogTemplate {
    ResourceId id = 0;
    int cx = 0;                   // dialog units
    int cy = 0;
    ControlStyle frameStyle = 0;  // WS_VISIBLE: the frame is created shown
    FrameFlags frameFlags = 0;
    const char* font = nullptr;   // the dialog font; nullptr: the desktop's default font
    std::span<const DialogControl> controls{};  // template order = keyboard order

    const DialogControl* control(ResourceId controlId) const
    {
        for (const DialogControl& c : controls) {
            if (c.id == controlId)
                return &c;
        }
        return nullptr;
    }
};

// Every dialog template, in id order (for tools that show them all).
std::span<const DialogTemplate> DialogTemplates();
