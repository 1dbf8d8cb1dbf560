#pragma once
// The record that a dialog's creator hands to the dialog services at set-up, and the layout that
// the services keep in it for a dialog hosted in a frame.
#include "platform/window/pm_geometry.h"

#include <memory>

class HelpInstance;

// A hosted dialog's design rectangle inside its frame (pixels, origin at the frame's lower left),
// taken just after the frame was sized to hold it. Its presence is what turns on the forwarding
// of size changes to the dialog.
struct DialogLayout {
    PmRect design;
};

// Made by the dialog's creator and handed over at set-up; from then on the dialog services own
// it, and free it with its layout when the dialog is destroyed.
struct WindowDataRecord {
    std::unique_ptr<DialogLayout> layout;  // the dialog services'; set for hosted dialogs only
    HelpInstance* helpInstance = nullptr;  // the program's help instance; null without help
};
