#pragma once

#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/keyboard_access.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "testkit/keyboard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace qb::test {

inline void settleKeys() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Presses Tab until `wanted` has the focus; false when it never comes.
inline bool tabTo(const QWidget* wanted, int limit = 60) {
    for (int i = 0; i < limit && QApplication::focusWidget() != wanted; ++i) press(Qt::Key_Tab);
    return QApplication::focusWidget() == wanted;
}

// The program's theme and keyboard rules, installed once for the process as
// at start; windows shown and made active so keys reach them.
class KeyboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
        installDeskTheme(*qApp);
        installKeyboardAccess(*qApp);
    }

    static void activate(QWidget* window) {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        settleKeys();
    }
};

} // namespace qb::test
