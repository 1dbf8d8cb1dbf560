#include "platform/help/qt/help_instance.h"

#include "platform/help/help_lookup.h"
#include "platform/help/qt/help_window.h"
#include "platform/window/qt/qt_window_ids.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr const char* kInstanceProperty = "tarvikHelpInstance";

// A window of its own that the window manager keeps in front of its owner (on X a plain window is
// never transient for another), with the buttons of an ordinary window.
constexpr Qt::WindowFlags kHelpWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
constexpr const char* kKeysInstalledProperty = "tarvikHelpKeys";
constexpr const char* kButtonConnectedProperty = "tarvikHelpButtonConnected";

HelpInstance* InstanceOf(const QWidget* window)
{
    return qobject_cast<HelpInstance*>(window->property(kInstanceProperty).value<QObject*>());
}

// The item id of a control: the first window id on the way from the focus up to, but not
// including, the associated window itself.
ResourceId ControlId(const QWidget* focus, const QWidget* window)
{
    for (const QWidget* w = focus; w && w != window; w = w->parentWidget()) {
        if (const ResourceId id = WindowId(w))
            return id;
    }
    return 0;
}

ResourceId ItemId(const QAction* item)
{
    return item ? static_cast<ResourceId>(item->data().toUInt()) : 0;
}

void ConnectHelpButton(QAbstractButton* button)
{
    if (button->property(kButtonConnectedProperty).toBool())
        return;
    button->setProperty(kButtonConnectedProperty, true);
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        if (HelpInstance* instance = AssociatedHelpInstance(button))
            instance->ShowHelpForFocus(AssociatedHelpWindow(button));
    });
}

// Watches the menus of one window for F1, and the window and its menus for menus made later.
class HelpKeyFilter : public QObject {
public:
    explicit HelpKeyFilter(QWidget* window) : QObject(window)
    {
        window->installEventFilter(this);
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            Watch(bar);
        for (QMenu* menu : window->findChildren<QMenu*>())
            Watch(menu);
    }

    void Watch(QObject* object)
    {
        object->installEventFilter(this);  // installing twice keeps one filter
        for (QObject* child : object->children()) {
            if (qobject_cast<QMenu*>(child) || qobject_cast<QMenuBar*>(child))
                Watch(child);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (qobject_cast<QMenu*>(child) || qobject_cast<QMenuBar*>(child))
                Watch(child);
            return false;
        }
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu)
            return false;
        const QWidget* window = AssociatedHelpWindow(menu);
        HelpInstance* instance = window ? AssociatedHelpInstance(window) : nullptr;
        if (!instance)
            return false;
        // The highlighted item, else the menu itself.
        const ResourceId id = ItemId(menu->activeAction() ? menu->activeAction() : menu->menuAction());
        // The help window comes up in front; the open menus would stand in its way. (A menu
        // may delete itself on closing: nothing of it is used after this.)
        QMenu* root = menu;
        while (auto* parentMenu = qobject_cast<QMenu*>(root->parentWidget()))
            root = parentMenu;
        root->close();
        instance->ShowHelpForItem(window, id);
        return true;
    }
};

}  // namespace

HelpInstance::HelpInstance(HelpInit init, std::string path, HelpLibrary library)
    : init_(std::move(init)), libraryPath_(std::move(path)), library_(std::move(library))
{
    if (!init_.windowTitle.empty())
        library_.title = init_.windowTitle;
}

HelpInstance::~HelpInstance()
{
    delete window_.data();
    for (const QPointer<QWidget>& window : associated_) {
        if (window && InstanceOf(window) == this)
            window->setProperty(kInstanceProperty, QVariant());
    }
}

std::unique_ptr<HelpInstance> CreateHelpInstance(const HelpInit& init)
{
    const std::vector<std::string> searchPath = init.searchPath.empty() ? HelpSearchPath() : init.searchPath;
    const std::string path = FindHelpLibrary(init.libraryName, searchPath);
    HelpLibrary library;
    if (path.empty() || LoadHelpLibrary(path, library) != os2::NO_ERROR) {
        if (init.alarm)
            init.alarm();
        else
            QApplication::beep();
        return nullptr;
    }
    return std::unique_ptr<HelpInstance>(new HelpInstance(init, path, std::move(library)));
}

void AssociateHelpInstance(HelpInstance* instance, QWidget* window)
{
    if (!window)
        return;
    if (HelpInstance* previous = InstanceOf(window))
        previous->Forget(window);
    if (instance) {
        window->setProperty(kInstanceProperty, QVariant::fromValue<QObject*>(instance));
        instance->Remember(window);
    } else {
        window->setProperty(kInstanceProperty, QVariant());
    }
}

QWidget* AssociatedHelpWindow(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (InstanceOf(w))
            return const_cast<QWidget*>(w);
    }
    return nullptr;
}

HelpInstance* AssociatedHelpInstance(const QWidget* widget)
{
    const QWidget* window = AssociatedHelpWindow(widget);
    return window ? InstanceOf(window) : nullptr;
}

void HelpInstance::Remember(QWidget* window)
{
    Forget(window);
    associated_.emplace_back(window);
}

void HelpInstance::Forget(QWidget* window)
{
    associated_.erase(std::remove_if(associated_.begin(), associated_.end(),
                                     [window](const QPointer<QWidget>& w) { return !w || w == window; }),
                      associated_.end());
}

bool HelpInstance::Show(HelpPage page)
{
    if (!window_)
        window_ = new HelpWindow(library_, owner_, kHelpWindowFlags);
    window_->ShowPage(page);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return page.isIndex || library_.FindPanel(page.panel) != nullptr;
}

HelpWindow* HelpInstance::Window() const { return window_.data(); }

void HelpInstance::SetHelpWindowOwner(QWidget* owner)
{
    owner_ = owner;
    if (window_ && window_->parentWidget() != owner) {
        const bool shown = window_->isVisible();
        window_->setParent(owner, kHelpWindowFlags);
        window_->setVisible(shown);
    }
}

bool HelpInstance::ShowHelpIndex()
{
    return Show(HelpPage::Index());
}

bool HelpInstance::DisplayHelp(HelpPanelId panel)
{
    return Show(HelpPage::Panel(panel));
}

// The associated window that is active or owns the active window; while the help window itself
// (or no window of ours) is active, the one associated last.
const QWidget* HelpInstance::ActiveAssociatedWindow() const
{
    if (const QWidget* active = AssociatedHelpWindow(QApplication::activeWindow()); active && InstanceOf(active) == this)
        return active;
    for (auto it = associated_.rbegin(); it != associated_.rend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

bool HelpInstance::ShowExtendedHelp()
{
    return ShowExtendedHelp(ActiveAssociatedWindow());
}

bool HelpInstance::ShowExtendedHelp(const QWidget* window)
{
    const auto panel = window ? ExtendedHelpPanel(init_.helpTable, WindowId(window)) : std::nullopt;
    if (!panel) {
        // A window without help of its own: the index is the most useful thing to offer.
        Show(HelpPage::Index());
        return false;
    }
    return Show(HelpPage::Panel(*panel));
}

bool HelpInstance::ShowHelpForItem(const QWidget* widget, ResourceId itemId)
{
    const QWidget* window = AssociatedHelpWindow(widget);
    if (!window)
        return ShowExtendedHelp();
    if (const auto panel = ItemHelpPanel(init_.helpTable, WindowId(window), itemId))
        return Show(HelpPage::Panel(*panel));
    return ShowExtendedHelp(window);
}

bool HelpInstance::ShowHelpForFocus(const QWidget* window)
{
    const QWidget* associated = AssociatedHelpWindow(window);
    if (!associated)
        return ShowExtendedHelp();
    const QWidget* focus = associated->focusWidget();
    if (!focus || !associated->isAncestorOf(focus))
        focus = QApplication::focusWidget();
    if (!focus || AssociatedHelpWindow(focus) != associated)
        return ShowExtendedHelp(associated);
    // The menu bar has the focus while it is worked with the keyboard and no menu is open yet:
    // the help is for the highlighted title.
    if (const auto* bar = qobject_cast<const QMenuBar*>(focus); bar && bar->activeAction())
        return ShowHelpForItem(associated, ItemId(bar->activeAction()));
    return ShowHelpForItem(associated, ControlId(focus, associated));
}

void InstallHelpKeys(QWidget* window)
{
    if (!window || window->property(kKeysInstalledProperty).toBool())
        return;
    window->setProperty(kKeysInstalledProperty, true);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, window, [window] {
        if (HelpInstance* instance = AssociatedHelpInstance(window))
            instance->ShowHelpForFocus(window);
    });
    new HelpKeyFilter(window);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->property(kHelpButtonProperty).toBool())
            ConnectHelpButton(button);
    }
}

void MarkHelpButton(QAbstractButton* button)
{
    if (!button)
        return;
    button->setProperty(kHelpButtonProperty, true);
    ConnectHelpButton(button);
}
