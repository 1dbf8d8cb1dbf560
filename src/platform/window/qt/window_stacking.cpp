#include "platform/window/qt/window_stacking.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef TARVIK_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>
#endif

#ifdef TARVIK_HAVE_XCB
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The X event of a native event, when it is one of that type.
template <typename Event>
const Event* XEventOf(const QByteArray& type, void* message, std::uint8_t responseType)
{
    if (type != "xcb_generic_event_t")
        return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    return (event->response_type & 0x7f) == responseType ? reinterpret_cast<const Event*>(event) : nullptr;
}

// The root window's properties by which a window manager says that it runs and what it supports.
struct ManagerAtoms {
    xcb_atom_t check = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t above = XCB_ATOM_NONE;
};

// Whether a window manager runs that lists the "above" state among what it supports.
bool ManagerKeepsAbove(xcb_connection_t* connection, xcb_window_t root, const ManagerAtoms& atoms)
{
    if (atoms.check == XCB_ATOM_NONE || atoms.supported == XCB_ATOM_NONE || atoms.above == XCB_ATOM_NONE)
        return false;
    const ReplyPointer<xcb_get_property_reply_t> manager(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atoms.check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!manager || xcb_get_property_value_length(manager.get()) < 4)
        return false;
    const ReplyPointer<xcb_get_property_reply_t> list(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atoms.supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!list)
        return false;
    const auto* supported = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / static_cast<int>(sizeof(xcb_atom_t));
    return std::find(supported, supported + count, atoms.above) != supported + count;
}

// What the window manager supports, asked once and again only when a manager starts, ends or
// changes what it supports: each of those sets a root property, which the X server reports. A
// look every few seconds instead would cost five round trips, each waking the program twice.
class ManagerWatch : public QAbstractNativeEventFilter {
public:
    static ManagerWatch& Instance(xcb_connection_t* connection, xcb_window_t root)
    {
        static ManagerWatch* instance = [connection, root] {
            auto* made = new ManagerWatch(connection, root);  // lives as long as the application's filters
            QCoreApplication::instance()->installNativeEventFilter(made);
            return made;
        }();
        return *instance;
    }

    bool KeepsAbove()
    {
        if (stale_) {
            keepsAbove_ = ManagerKeepsAbove(connection_, root_, atoms_);
            stale_ = false;
        }
        return keepsAbove_;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* property = XEventOf<xcb_property_notify_event_t>(type, message, XCB_PROPERTY_NOTIFY);
        if (property && property->window == root_ && (property->atom == atoms_.check || property->atom == atoms_.supported))
            stale_ = true;
        return false;
    }

private:
    ManagerWatch(xcb_connection_t* connection, xcb_window_t root)
        : connection_(connection), root_(root),
          atoms_{Atom(connection, "_NET_SUPPORTING_WM_CHECK"), Atom(connection, "_NET_SUPPORTED"),
                 Atom(connection, "_NET_WM_STATE_ABOVE")}
    {
        // Qt watches the root's properties too; what it asked for stays asked for.
        const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr));
        const std::uint32_t mask =
            (attributes ? attributes->your_event_mask : std::uint32_t{0}) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    ManagerAtoms atoms_;
    bool stale_ = true;
    bool keepsAbove_ = false;
};

struct WindowsAbove {
    bool ofOtherPrograms = false;  // viewable ones
    bool any = false;              // viewable ones of any program, this one too
};

// The viewable windows above window among the root's children. Every window this program made,
// Qt's own hidden ones too, has an id from this connection's range.
WindowsAbove ViewableWindowsAbove(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window)
{
    const ReplyPointer<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());  // bottom to top
    const int count = xcb_query_tree_children_length(tree.get());
    const xcb_window_t* own = std::find(children, children + count, window);
    if (own == children + count)
        return {};  // not a child of the root: something else manages the stacking
    const xcb_setup_t* setup = xcb_get_setup(connection);
    std::vector<std::pair<bool, xcb_get_window_attributes_cookie_t>> cookies;
    for (const xcb_window_t* above = own + 1; above != children + count; ++above) {
        const bool ours = (*above & ~setup->resource_id_mask) == setup->resource_id_base;
        cookies.emplace_back(!ours, xcb_get_window_attributes(connection, *above));
    }
    WindowsAbove found;
    for (const auto& [other, cookie] : cookies) {
        const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, cookie, nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            found.any = true;
            found.ofOtherPrograms = found.ofOtherPrograms || other;
        }
    }
    return found;
}

// Whether anything covers a window at all, as the X server reports changes of it: while nothing
// does, the stacking need not be asked for. A window is watched from its first check on.
class ObscuredWindows : public QAbstractNativeEventFilter {
public:
    static ObscuredWindows& Instance()
    {
        static ObscuredWindows* instance = [] {
            auto* made = new ObscuredWindows;  // lives as long as the application's filters
            QCoreApplication::instance()->installNativeEventFilter(made);
            return made;
        }();
        return *instance;
    }

    bool MaybeObscured(xcb_connection_t* connection, xcb_window_t window)
    {
        const auto known = obscured_.find(window);
        if (known != obscured_.end())
            return known->second;
        const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
        if (!attributes)
            return true;
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        return obscured_[window] = true;  // until the server or a look at the stacking says otherwise
    }
    void NothingAbove(xcb_window_t window) { obscured_[window] = false; }
    void Forget(xcb_window_t window) { obscured_.erase(window); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (const auto* visibility = XEventOf<xcb_visibility_notify_event_t>(type, message, XCB_VISIBILITY_NOTIFY)) {
            const auto watched = obscured_.find(visibility->window);
            if (watched != obscured_.end())
                watched->second = visibility->state != XCB_VISIBILITY_UNOBSCURED;
        }
        return false;
    }

private:
    std::unordered_map<xcb_window_t, bool> obscured_;
};

}  // namespace
#endif

#ifdef TARVIK_HAVE_XCB
namespace {

// The X connection and its screen, where the program draws through one.
struct XDisplay {
    xcb_connection_t* connection = nullptr;
    const xcb_screen_t* screen = nullptr;
};

XDisplay CurrentXDisplay()
{
    // Other platforms may offer the X11 interface too (offscreen does, without a connection).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    return {connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data};
}

bool ManagerKeepsAboveNow(const XDisplay& display)
{
    return ManagerWatch::Instance(display.connection, display.screen->root).KeepsAbove();
}

}  // namespace
#endif

bool RaisingByHandHelps()
{
#ifdef TARVIK_HAVE_XCB
    const XDisplay display = CurrentXDisplay();
    return display.screen && !ManagerKeepsAboveNow(display);
#else
    return false;
#endif
}

void RaiseIfCovered(QWidget* window)
{
#ifdef TARVIK_HAVE_XCB
    if (!window->isVisible() || !window->windowHandle())
        return;
    const XDisplay display = CurrentXDisplay();
    if (!display.screen || ManagerKeepsAboveNow(display))
        return;
    xcb_connection_t* connection = display.connection;
    const auto native = static_cast<xcb_window_t>(window->winId());
    ObscuredWindows& obscured = ObscuredWindows::Instance();
    if (!obscured.MaybeObscured(connection, native))
        return;
    const WindowsAbove above = ViewableWindowsAbove(connection, display.screen->root, native);
    if (above.ofOtherPrograms)
        window->raise();  // the server reports it unobscured then
    else if (!above.any)
        obscured.NothingAbove(native);
#else
    (void)window;
#endif
}

void SetStaysOnTop(QWidget* window, bool on)
{
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    if (flags == window->windowFlags())
        return;
    if (QWindow* native = window->windowHandle()) {
        // setWindowFlags() would hide a shown window; the native window takes the hint as it is.
        window->overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        window->setWindowFlags(flags);
    }
#ifdef TARVIK_HAVE_XCB
    // The window system may have set the window's events anew: watch it afresh from the next tick.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window->windowHandle())
        ObscuredWindows::Instance().Forget(static_cast<xcb_window_t>(window->winId()));
#endif
}
