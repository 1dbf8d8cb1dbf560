#include "platform/window/qt/window_stacking.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef TARVIK_HAVE_XCB
#include <QDeadlineTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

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
}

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

// Whether a window manager runs that lists the "above" state among what it supports.
bool ManagerKeepsAbove(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const xcb_atom_t above = Atom(connection, "_NET_WM_STATE_ABOVE");
    if (check == XCB_ATOM_NONE || supported == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return false;
    const ReplyPointer<xcb_get_property_reply_t> manager(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!manager || xcb_get_property_value_length(manager.get()) < 4)
        return false;
    const ReplyPointer<xcb_get_property_reply_t> atoms(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!atoms)
        return false;
    const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(atoms.get()));
    const int count = xcb_get_property_value_length(atoms.get()) / static_cast<int>(sizeof(xcb_atom_t));
    return std::find(list, list + count, above) != list + count;
}

// Whether a viewable window of another program is above window among the root's children. Every
// window this program made, Qt's own hidden ones too, has an id from this connection's range.
bool CoveredByOthers(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window)
{
    const ReplyPointer<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());  // bottom to top
    const int count = xcb_query_tree_children_length(tree.get());
    const xcb_window_t* own = std::find(children, children + count, window);
    if (own == children + count)
        return false;  // not a child of the root: something else manages the stacking
    const xcb_setup_t* setup = xcb_get_setup(connection);
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (const xcb_window_t* above = own + 1; above != children + count; ++above) {
        if ((*above & ~setup->resource_id_mask) != setup->resource_id_base)
            cookies.push_back(xcb_get_window_attributes(connection, *above));
    }
    bool covered = false;
    for (const xcb_get_window_attributes_cookie_t cookie : cookies) {
        const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, cookie, nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            covered = true;
    }
    return covered;
}

}  // namespace
#endif

void RaiseIfCovered(QWidget* window)
{
#ifdef TARVIK_HAVE_XCB
    // Other platforms may offer the X11 interface too (offscreen does, without a connection).
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->isVisible() || !window->windowHandle())
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    // A window manager may start or end while the program runs; asking for it costs round trips.
    static QDeadlineTimer nextManagerCheck;
    static bool managerKeepsAbove = false;
    if (nextManagerCheck.hasExpired()) {
        managerKeepsAbove = ManagerKeepsAbove(connection, screen->root);
        nextManagerCheck.setRemainingTime(10000);
    }
    if (managerKeepsAbove)
        return;
    if (CoveredByOthers(connection, screen->root, static_cast<xcb_window_t>(window->winId())))
        window->raise();
#else
    (void)window;
#endif
}
