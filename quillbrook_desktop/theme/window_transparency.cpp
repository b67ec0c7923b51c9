#include "quillbrook_desktop/theme/desk_theme.h"

#include <QByteArray>
#include <QGuiApplication>

#if QB_HAS_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace qb {

namespace {

std::function<bool()>& showThroughAnswer() {
    static std::function<bool()> answer;
    return answer;
}

#if QB_HAS_XCB
// A compositing manager owns the selection "_NET_WM_CM_S<n>" of the screen
// it composites; without one, X11 shows a window's clear pixels as black.
bool x11Composites() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    for (int n = 0; n < screens; ++n) {
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(n);
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()), nullptr);
        if (!atom) continue;
        const xcb_atom_t selection = atom->atom;
        std::free(atom);
        if (selection == XCB_ATOM_NONE) continue; // never made: no manager ever took it
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
        const bool owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        if (owned) return true;
    }
    return false;
}
#endif

} // namespace

bool windowsShowThrough() {
    if (const std::function<bool()>& answer = showThroughAnswer()) return answer();
#if QB_HAS_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return x11Composites();
#endif
    // Windows, macOS and Wayland always compose their windows; off screen
    // the pictures are drawn into images, which keep their clear pixels.
    return true;
}

void setWindowsShowThrough(std::function<bool()> answer) { showThroughAnswer() = std::move(answer); }

double popupRadius(const MenuTheme& menu, bool showThrough) { return showThrough ? menu.radius : 0; }

} // namespace qb
