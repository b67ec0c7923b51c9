// The wheel scrolls a page, it never edits the controls in it: the rule,
// and over every student page, with the wheel rule the program installs at
// start. The teacher's pages are wheeled over in the teacher's window.
#include "shell_host.h"
#include "wheel_turns.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook/ui/wheel_guard.h"
#include "quillbrook_desktop/theme/desk_theme.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::nameOf;
using test::valueOf;
using test::wheelOver;
using test::wheelOverEveryControl;

void settle() { test::settleWheel(); }

class WheelGuardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
        installDeskTheme(*qApp);
        installWheelGuard(*qApp);
    }
};

// ---- The rule ---------------------------------------------------------------------

TEST_F(WheelGuardTest, NoControlInAScrollingPageTakesTheWheelFocusedOrNot) {
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* area = new QScrollArea;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("When I release them"), QStringLiteral("Straight after handing in")});
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(40);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    auto* subjects = new QComboBox;
    for (int i = 0; i < 40; ++i) subjects->addItem(QStringLiteral("Subject %1").arg(i));
    column->addWidget(box);
    column->addWidget(spin);
    column->addWidget(slider);
    column->addWidget(subjects);
    column->addSpacing(2000);
    area->setWidget(inner);
    area->setWidgetResizable(true);
    auto* free = new QComboBox; // not in a scrolling page
    free->addItems({QStringLiteral("B"), QStringLiteral("C")});
    outer->addWidget(area);
    outer->addWidget(free);
    window.resize(400, 300);
    window.show();
    settle();
    QScrollBar* bar = area->verticalScrollBar();

    // Unfocused, then just used and so focused: the page scrolls, nothing
    // changes.
    for (bool focused : {false, true}) {
        for (QWidget* control : QList<QWidget*>{box, spin, slider}) {
            SCOPED_TRACE(focused ? "focused" : "unfocused");
            EXPECT_NE(control->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << nameOf(control).toStdString();
            bar->setValue(0);
            if (focused) control->setFocus(Qt::MouseFocusReason);
            settle();
            const QString before = valueOf(control);
            wheelOver(control);
            EXPECT_EQ(valueOf(control), before) << nameOf(control).toStdString();
            EXPECT_GT(bar->value(), 0) << nameOf(control).toStdString();
        }
    }

    // An open drop-down's list scrolls its list; the choice stays until one
    // is picked.
    bar->setValue(0);
    subjects->setFocus(Qt::MouseFocusReason);
    subjects->showPopup();
    settle();
    QAbstractItemView* list = subjects->view();
    ASSERT_TRUE(list->isVisible());
    QScrollBar* listBar = list->verticalScrollBar();
    ASSERT_GT(listBar->maximum(), 0);
    const int listBefore = listBar->value();
    wheelOver(list->viewport());
    EXPECT_GT(listBar->value(), listBefore);
    EXPECT_EQ(subjects->currentText(), "Subject 0");
    EXPECT_EQ(bar->value(), 0) << "the page stays while the list scrolls";
    subjects->hidePopup();
    settle();

    // Outside any scrolling page a control keeps its wheel.
    free->setFocus();
    wheelOver(free);
    EXPECT_EQ(free->currentText(), "C");
}

// ---- Every page -------------------------------------------------------------------

TEST_F(WheelGuardTest, EveryStudentPage) {
    test::ShellHost host;
    host.open();
    for (Section section : kAllSections) {
        host.shell->nav().go(section);
        settle();
        wheelOverEveryControl(host.shell, "student " + sectionLabel(section).toStdString());
    }
}

} // namespace
} // namespace qb
