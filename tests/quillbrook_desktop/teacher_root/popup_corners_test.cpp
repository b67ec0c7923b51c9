// Menus and drop-down lists in the teacher's window, under the program's
// theme: rounded with clear corners where the window system shows through
// them, square cards with the theme's border where it does not (an X11
// desktop without a compositor shows clear pixels black).
#include "teacher_root.h"

#include "testkit/teacher_records.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QToolTip>

namespace qb {
namespace {

class PopupCornersTest : public test::TeacherRootTest {
protected:
    void TearDown() override {
        setWindowsShowThrough({});
        installDeskTheme(*qApp);
        test::TeacherRootTest::TearDown();
    }
};

// The top-left pixel of a popup's own window, as it paints itself.
QColor cornerOf(QWidget* popup) { return popup->grab().toImage().pixelColor(0, 0); }

TEST_F(PopupCornersTest, MenusAndListsAreRoundedOnlyWhereWindowsShowThrough) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    const MenuTheme menuLook = deskTheme().menu;
    EXPECT_EQ(popupRadius(menuLook, true), menuLook.radius);
    EXPECT_EQ(popupRadius(menuLook, false), 0);
    TQuestion question = test::teacherQuestion(QStringLiteral("q-1"));
    teacher->saveQuestion(question);

    for (const bool showThrough : {false, true}) {
        SCOPED_TRACE(showThrough ? "windows show through" : "no compositor");
        setWindowsShowThrough([showThrough] { return showThrough; });

        // A drop-down of the question editor, its list open.
        QComboBox* box = shownDropDown(editQuestion(QStringLiteral("q-1")));
        ASSERT_NE(box, nullptr);
        box->showPopup();
        settle();
        QWidget* list = box->view()->window();
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->testAttribute(Qt::WA_TranslucentBackground), showThrough);
        const QColor listCorner = cornerOf(list);
        box->hidePopup();
        settle();

        // A menu over the window.
        QMenu menu(window);
        menu.addAction(QStringLiteral("Duplicate"));
        menu.addAction(QStringLiteral("Delete"));
        menu.popup(window->mapToGlobal(QPoint(40, 40)));
        settle();
        EXPECT_EQ(menu.testAttribute(Qt::WA_TranslucentBackground), showThrough);
        const QColor menuCorner = cornerOf(&menu);
        menu.close();

        // A tooltip, under a theme installed afresh as the program starts.
        installDeskTheme(*qApp);
        QToolTip::showText(window->mapToGlobal(QPoint(60, 60)), QStringLiteral("Ask Tessel"), window);
        settle();
        QWidget* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->testAttribute(Qt::WA_TranslucentBackground), showThrough);
        const QColor tipCorner = cornerOf(tip);
        QToolTip::hideText();
        settle();

        for (const QColor& corner : {listCorner, menuCorner}) {
            if (showThrough) {
                EXPECT_EQ(corner.alpha(), 0) << corner.name(QColor::HexArgb).toStdString();
            } else {
                // Square: the corner is the card's border, drawn opaque.
                EXPECT_EQ(corner.alpha(), 255) << corner.name(QColor::HexArgb).toStdString();
                EXPECT_LT(std::abs(corner.red() - menuLook.border.red()) + std::abs(corner.green() - menuLook.border.green()) +
                              std::abs(corner.blue() - menuLook.border.blue()),
                          60)
                    << corner.name().toStdString() << " against the border " << menuLook.border.name().toStdString();
            }
        }
        // The tooltip's own box reaches its corners when square.
        EXPECT_EQ(tipCorner.alpha(), showThrough ? 0 : 255) << tipCorner.name(QColor::HexArgb).toStdString();
        stack()->popUntilFirst();
        settle();
    }
}

} // namespace
} // namespace qb
