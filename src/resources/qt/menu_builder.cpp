#include "platform/os/ui_text.h"
#include "resources/menu_text.h"
#include "resources/qt/resource_builder.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

using CommandCallback = std::function<void(ResourceId)>;

// A menu table's text in the user's language, with Qt's mnemonic.
QString QtMenuText(const char* text)
{
    return QString::fromStdString(MnemonicTextToQt(TranslatedUiText(kMenuTableContext, text)));
}

void FillMenu(QMenu* menu, std::span<const MenuItemTemplate> items, const CommandCallback& command);

// A mnemonic that several items of one menu share chooses the first of them, as the original
// window system does; Qt would only move the highlight from one to the next.
class FirstMnemonicRule : public QObject {
public:
    explicit FirstMnemonicRule(QMenu* menu) : QObject(menu) { menu->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) || key->text().isEmpty())
            return false;
        auto* menu = static_cast<QMenu*>(watched);
        const QKeySequence typed = QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key->key())));
        QAction* first = nullptr;
        int sharing = 0;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible() || QKeySequence::mnemonic(action->text()) != typed)
                continue;
            if (!first && action->isEnabled())
                first = action;
            ++sharing;
        }
        if (sharing < 2 || !first)
            return false;
        // Choosing it as Enter would: a submenu opens, an item is carried out.
        menu->setActiveAction(first);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
        return true;
    }
};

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
    new FirstMnemonicRule(menu);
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
