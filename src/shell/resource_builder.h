#pragma once
// Qt widgets made from the resource tables (contract; implemented in src/shell/).
#include "shell/resources.h"

#include <QIcon>
#include <QPixmap>

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;
class QAction;

// A dialog's widgets laid out from its template: each control a child of dialog carrying its id
// (platform/qt_window_ids.h), in template order as tab order, the first tab stop focused. The
// dialog is sized from the template in pixels. Returns false when there is no such template.
bool BuildDialogFromTemplate(ResourceId dialogId, QWidget* dialog);

// Menus from the menu tables. Every QAction carries its command id (QAction::data() as uint);
// triggering an item calls command(id).
QMenuBar* LoadMenuBar(ResourceId menuId, QWidget* parent, std::function<void(ResourceId)> command);
QMenu* LoadPopupMenu(ResourceId menuId, QWidget* parent, std::function<void(ResourceId)> command);

// The action with this command id anywhere in menu (submenus included), or nullptr.
QAction* FindMenuItem(const QWidget* menu, ResourceId id);

// Shortcuts of an accelerator table on window: each entry posts command(id). false: no table.
bool AttachAcceleratorTable(ResourceId tableId, QWidget* window, std::function<void(ResourceId)> command);

// Art (src/shell/art/): a null pixmap or icon when there is no such id.
QPixmap LoadBitmap(ResourceId id);
QIcon LoadIcon(ResourceId id);
