#include "shell/menu_text.h"
#include "shell/qt/resource_builder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using CommandCallback = std::function<void(ResourceId)>;

QString QtMenuText(const char* text)
{
    return QString::fromStdString(MnemonicTextToQt(text));
}

void FillMenu(QMenu* menu, std::span<const MenuItemTemplate> items, const CommandCallback& command);

// One item of a menu bar or menu: a submenu, or an action that calls command with its id.
void AddItem(QWidget* owner, const MenuItemTemplate& item, const CommandCallback& command)
{
    if (!item.submenu.empty()) {
        auto* submenu = new QMenu(QtMenuText(item.text), owner);
        submenu->menuAction()->setData(QVariant::fromValue<uint>(item.id));
        FillMenu(submenu, item.submenu, command);
        owner->addAction(submenu->menuAction());
        return;
    }
    auto* action = new QAction(QtMenuText(item.text), owner);
    action->setData(QVariant::fromValue<uint>(item.id));
    const ResourceId id = item.id;
    QObject::connect(action, &QAction::triggered, action, [command, id] {
        if (command)
            command(id);
    });
    owner->addAction(action);
}

void FillMenu(QMenu* menu, std::span<const MenuItemTemplate> items, const CommandCallback& command)
{
    for (const MenuItemTemplate& item : items) {
        if (item.isSeparator())
            menu->addSeparator();
        else
            AddItem(menu, item, command);
    }
}

}  // namespace

QMenuBar* LoadMenuBar(ResourceId menuId, QWidget* parent, std::function<void(ResourceId)> command)
{
    const MenuTemplate* menu = FindMenuTemplate(menuId);
    if (!menu)
        return nullptr;
    auto* bar = new QMenuBar(parent);
    for (const MenuItemTemplate& item : menu->items) {
        if (item.isSeparator())
            bar->addSeparator();
        else
            AddItem(bar, item, command);
    }
    return bar;
}

QMenu* LoadPopupMenu(ResourceId menuId, QWidget* parent, std::function<void(ResourceId)> command)
{
    const MenuTemplate* menu = FindMenuTemplate(menuId);
    if (!menu)
        return nullptr;
    auto* popup = new QMenu(parent);
    FillMenu(popup, menu->items, command);
    return popup;
}

QAction* FindMenuItem(const QWidget* menu, ResourceId id)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->data().isValid() && action->data().toUInt() == id)
            return action;
        if (QMenu* submenu = action->menu()) {
            if (QAction* found = FindMenuItem(submenu, id))
                return found;
        }
    }
    return nullptr;
}

bool SetMenuItemText(const QWidget* menu, ResourceId id, const std::string& text)
{
    QAction* action = FindMenuItem(menu, id);
    if (!action)
        return false;
    action->setText(QString::fromStdString(MnemonicTextToQt(text)));
    return true;
}
