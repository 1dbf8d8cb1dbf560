#pragma once
// The help instance of the program: the loaded help library, the help table that ties windows
// and their controls to panels, the windows associated with it, and the one help window that
// shows the panels. Start-up creates it once; without a readable library there is none and the
// program runs without help (every help call then has nothing to act on).
//
// Windows are associated by their window id (platform/window/qt/qt_window_ids.h): the id picks the
// window's entry of the help table, whose subtable resolves the focused control or the
// highlighted menu item to a panel.
#include "platform/help/help_library.h"
#include "platform/help/help_page.h"
#include "platform/help/help_table.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class HelpWindow;
class QAbstractButton;
class QWidget;

struct HelpInit {
    std::span<const HelpTableEntry> helpTable;  // the program's help table 1
    std::string libraryName = kHelpLibraryName;
    std::vector<std::string> searchPath;        // empty: HelpSearchPath()
    // empty: QApplication::beep(). A function, not a signal: it sounds while the instance is
    // made, before anyone could connect to it, and when no instance comes of it.
    std::function<void()> alarm;
    std::string windowTitle;                    // empty: the library's own title
};

class HelpInstance : public QObject {
    Q_OBJECT
public:
    ~HelpInstance() override;

    const HelpLibrary& Library() const { return library_; }
    const std::string& LibraryPath() const { return libraryPath_; }

    // What the help manager's messages ask of an instance (named after them: HM_HELP_INDEX,
    // HM_EXT_HELP, HM_DISPLAY_HELP). Each opens (or reuses and raises) the help window and returns
    // whether the page it was asked for exists; a missing panel shows a short note instead.
    bool ShowHelpIndex();                         // the library's keyword index
    bool ShowExtendedHelp();                      // the active associated window's extended help
    bool ShowExtendedHelp(const QWidget* window); // the same for a given associated window
    bool DisplayHelp(HelpPanelId panel);          // one panel; 0 is the help on using help
    // F1 and help buttons: the focused control of window (or the window itself when nothing in
    // it has the focus) through the subtable of its associated window; a control without an
    // entry gets the window's extended help.
    bool ShowHelpForFocus(const QWidget* window);
    // The same for one item id (a control or a menu item) of the associated window of widget.
    bool ShowHelpForItem(const QWidget* widget, ResourceId itemId);

    // The help window; nullptr until help was shown the first time.
    HelpWindow* Window() const;
    // The window that owns the help window, so that the help stays in front of it (also when it
    // keeps itself on top); the owner's end closes the help window too. Null: none.
    void SetHelpWindowOwner(QWidget* owner);

private:
    friend std::unique_ptr<HelpInstance> CreateHelpInstance(const HelpInit& init);
    friend void AssociateHelpInstance(HelpInstance* instance, QWidget* window);
    HelpInstance(HelpInit init, std::string path, HelpLibrary library);

    bool Show(HelpPage page);
    const QWidget* ActiveAssociatedWindow() const;
    void Remember(QWidget* window);
    void Forget(QWidget* window);

    HelpInit init_;
    std::string libraryPath_;
    HelpLibrary library_;
    QPointer<HelpWindow> window_;
    QPointer<QWidget> owner_;
    std::vector<QPointer<QWidget>> associated_;  // in the order of association
};

// WinCreateHelpInstance: finds and loads the library. When it is missing or unreadable the
// alarm sounds once and the result is nullptr; nothing else is shown.
std::unique_ptr<HelpInstance> CreateHelpInstance(const HelpInit& init);

// WinAssociateHelpInstance: ties window (by its window id) to instance; a null instance removes
// the association. A window has at most one instance.
void AssociateHelpInstance(HelpInstance* instance, QWidget* window);
// The instance associated with widget or the nearest of its ancestors, and that window.
HelpInstance* AssociatedHelpInstance(const QWidget* widget);
QWidget* AssociatedHelpWindow(const QWidget* widget);

// F1 for window: the focused control's help in the window, the highlighted item's help in its
// menus (menu bar and pop-up menus that have the window or its menus as parent, also those made
// later), and a click on any help button of the window (see MarkHelpButton). The keys ask
// whatever instance is associated at the time, so installing them before the association, or
// on a program without help, is fine. Installing twice does nothing more.
void InstallHelpKeys(QWidget* window);

// Marks a push button as a help button ("Hilfe"): it asks for help instead of sending a command.
inline constexpr const char* kHelpButtonProperty = "tarvikHelpButton";
void MarkHelpButton(QAbstractButton* button);
