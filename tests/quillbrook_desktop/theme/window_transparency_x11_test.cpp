// The window system's answer for rounded menus, asked of a real X server
// (Xvfb with openbox, which composites nothing): no compositor, no clear
// corners; once a client owns the compositing selection of the screen, as a
// compositing manager does, menus may be rounded again.
#include "quillbrook_desktop/theme/desk_theme.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace qb {
namespace {

TEST(WindowTransparencyX11, FollowsTheCompositingSelectionOfTheScreen) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on an X server";
    EXPECT_FALSE(windowsShowThrough());

    // A client of its own takes the selection, as a compositor starting would.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // the server has it
    EXPECT_TRUE(windowsShowThrough());

    xcb_set_selection_owner(c, XCB_NONE, atom->atom, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    EXPECT_FALSE(windowsShowThrough());
    std::free(atom);
    xcb_disconnect(c);
}

} // namespace
} // namespace qb
