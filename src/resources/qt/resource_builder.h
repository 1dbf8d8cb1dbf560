#pragma once
// Qt widgets made from the resource tables (contract; implemented in src/shell/).
#include "resources/resources.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string>

class QMenu;
class QMenuBar;
class QWidget;
class QAction;

// A dialog's widgets laid out from its template: each control a child of dialog carrying its id
// (platform/window/qt/qt_window_ids.h), in template order as tab order, the first tab stop focused. The
// dialog is sized from the template in pixels and carries the template's id. The dialog font is
// the template's font, else the font dialog already has (the application font unless set).
// Returns false when there is no such template.
//
// What each control becomes: static text QLabel (plain text), static bitmap or icon QLabel
// with a pixmap, push button QPushButton, three-state check box QCheckBox (clicks cycle
// unchecked, checked, undetermined), entry field QLineEdit (max length = text limit), slider
// QSlider (range 0 .. increments-1; a read-only one takes neither the focus nor any mouse, wheel
// or keyboard input, and shows the arm position the program sets),
// container QTreeView (no model yet; single selection of whole rows, no editing). A help
// button (BS_HELP) is marked with MarkHelpButton (platform/help/qt/help_instance.h): a click asks for help.
bool BuildDialogFromTemplate(ResourceId dialogId, QWidget* dialog);

// Menus from the menu tables. Every QAction carries its command id (QAction::data() as uint);
// a submenu's menuAction() carries the submenu's id. Triggering an item calls command(id).
QMenuBar* LoadMenuBar(ResourceId menuId, QWidget* parent, std::function<void(ResourceId)> command);
QMenu* LoadPopupMenu(ResourceId menuId, QWidget* parent, std::function<void(ResourceId)> command);

// The action with this command id anywhere in menu (submenus included), or nullptr.
QAction* FindMenuItem(const QWidget* menu, ResourceId id);

// Sets the text of item id in menu from a resource-style text ("~" mnemonic, "\t" shortcut
// text), as the dial and hang-up items need at run time. false: no such item.
bool SetMenuItemText(const QWidget* menu, ResourceId id, const std::string& text);

// Shortcuts of an accelerator table on window: each entry posts command(id). false: no table.
// A small letter is Ctrl+<key>, a capital Ctrl+Shift+<key>.
bool AttachAcceleratorTable(ResourceId tableId, QWidget* window, std::function<void(ResourceId)> command);

// The window text as the original window system understands it: a label's or a button's text
// (buttons take "~" mnemonics), an entry field's contents, else the window title.
void SetWindowText(QWidget* window, const std::string& text);

// Id 0 clears the window's text; otherwise the text is string id, or empty when the table has
// none.
void SetTitleFromStringId(QWidget* window, ResourceId id);

// String id of the string table as Qt text; empty when the table has none. The mnemonic form is
// for what Qt reads "&" in (labels with a buddy, buttons, check boxes, tabs, menu items): the
// table's "~" becomes "&" (resources/menu_text.h). The formatted form formats printf-style, as
// LoadStringFormatted does.
QString LoadQtString(ResourceId id);
QString LoadQtMnemonicString(ResourceId id);
template <typename... Arguments>
QString LoadQtStringFormatted(ResourceId id, Arguments... arguments)
{
    return QString::fromStdString(LoadStringFormatted(id, arguments...).value_or(std::string()));
}

// Puts an image into a static bitmap or icon (QLabel: shown at its own size, centred; size the
// control to fit it) or a bitmap button (at its own size, centred, never scaled). false: the
// control shows no images.
bool SetControlImage(QWidget* control, const QPixmap& image);

// Art (src/shell/qt/art/): a null pixmap or icon when there is no such id. On a screen of more
// than one device pixel to the pixel the bitmap is the one drawn at twice the pixels, with a
// device pixel ratio of 2, and the icon holds those images besides its own; the logical sizes
// stay those of the resources (QPixmap::deviceIndependentSize).
QPixmap LoadBitmap(ResourceId id);
QIcon LoadIcon(ResourceId id);
