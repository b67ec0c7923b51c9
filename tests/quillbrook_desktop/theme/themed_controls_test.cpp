// The stock controls as the theme draws them, with the theme installed on
// the application as the program installs it: drop-downs, their lists,
// menus, menu buttons, calendars and dialogs.
#include "quillbrook_desktop/theme/desk_theme.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/theme/palette.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

class ThemedControls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
        installDeskTheme(*qApp);
    }
    void TearDown() override {
        qApp->setStyleSheet({});
        setMessageToastLook({});
    }
    // The widget painted alone over a colour no theme uses.
    static QImage painted(QWidget& w) {
        QImage image(w.size(), QImage::Format_ARGB32);
        image.fill(kBackdrop);
        w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    static int distance(QColor a, QRgb b) {
        const QColor c = QColor::fromRgba(b);
        return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue());
    }
    static constexpr QRgb kBackdrop = 0xFFFF00FF;
};

TEST_F(ThemedControls, aDropDownIsAFieldOfTheInputsHeightRadiusAndBorderWithTheThemesArrow) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* field = new QLineEdit;
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("First term"), QStringLiteral("Second term"), QStringLiteral("Third term")});
    column->addWidget(field);
    column->addWidget(box);
    page.resize(420, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    // As tall as the field beside it (52-odd, not the stock 24).
    const DeskTheme theme = deskTheme();
    EXPECT_EQ(box->sizeHint().height(), field->sizeHint().height());
    EXPECT_EQ(box->sizeHint().height(), theme.input.fieldHeight(box->font()));
    EXPECT_GE(box->height(), 48);

    const QImage image = painted(*box);
    const int mid = image.height() / 2;
    EXPECT_EQ(image.pixel(1, 1), kBackdrop) << "a rounded corner, not the stock square frame";
    EXPECT_LT(distance(image.pixelColor(1, mid), palette::outline), 60) << "the inputs' border";
    EXPECT_EQ(image.pixel(image.width() / 2, 5), QColor(Qt::white).rgba()) << "the inputs' white fill";
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    int ink = 0;
    for (int x = arrow.left(); x <= arrow.right(); ++x)
        for (int y = arrow.top() + 3; y <= arrow.bottom() - 3; ++y)
            if (distance(image.pixelColor(x, y), palette::muted) < 90) ++ink;
    EXPECT_GT(ink, 12) << "the theme's chevron in the arrow's place";

    // The list drops below the field as a rounded white card with the theme's rows.
    box->showPopup();
    QWidget* list = box->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    EXPECT_GE(list->geometry().top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
    EXPECT_TRUE(list->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(box->itemDelegate()->inherits("QComboBoxDelegate"));
    EXPECT_FALSE(box->itemDelegate()->inherits("QComboMenuDelegate"));
    EXPECT_EQ(box->view()->sizeHintForRow(0), theme.menu.itemHeight);
    QImage card(list->size(), QImage::Format_ARGB32);
    card.fill(Qt::transparent);
    list->render(&card, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(card.pixel(0, 0)), 0) << "rounded corners";
    EXPECT_LT(distance(card.pixelColor(card.width() / 2, 0), palette::cardBorder), 30);
    EXPECT_EQ(card.pixel(card.width() / 2, 3), QColor(Qt::white).rgba());
    box->hidePopup();
}

TEST_F(ThemedControls, menusAreRoundedCardsAndAThemedMenuButtonShowsNoStuckArrow) {
    QMenu menu;
    menu.addAction(QStringLiteral("New examination"));
    menu.addAction(QStringLiteral("New test"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("New practice"));
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_TRUE(menu.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_GE(menu.actionGeometry(menu.actions().first()).height(), deskTheme().menu.itemHeight);
    QImage card(menu.size(), QImage::Format_ARGB32);
    card.fill(Qt::transparent);
    menu.render(&card, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(card.pixel(0, 0)), 0) << "rounded corners";
    EXPECT_LT(distance(card.pixelColor(card.width() / 2, 0), palette::cardBorder), 30);
    menu.hide();

    // "+ New assessment" opens a menu; it looks like the same button without one.
    QPushButton plain(QStringLiteral("New assessment")), opening(QStringLiteral("New assessment"));
    setButtonKind(&plain, ButtonKind::filled);
    setButtonKind(&opening, ButtonKind::filled);
    QMenu kinds;
    kinds.addAction(QStringLiteral("New test"));
    opening.setMenu(&kinds);
    EXPECT_EQ(opening.sizeHint(), plain.sizeHint());
    plain.resize(plain.sizeHint());
    opening.resize(plain.sizeHint());
    EXPECT_EQ(painted(opening), painted(plain));
}

TEST_F(ThemedControls, calendarsShowNoWeekNumbersAndDialogsThemesPaddingAndButtons) {
    QCalendarWidget calendar;
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    EXPECT_EQ(calendar.verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    auto* days = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->model()->columnCount(), 7) << "seven days, no week-number column";

    QDialog dialog;
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(new QLabel(QStringLiteral("Delete this question?")));
    EXPECT_EQ(column->contentsMargins(), deskTheme().dialog.padding);
    EXPECT_EQ(column->contentsMargins(), QMargins(24, 24, 24, 18));
    // A page's own layout keeps its stock margins.
    QWidget plain;
    EXPECT_NE((new QVBoxLayout(&plain))->contentsMargins(), deskTheme().dialog.padding);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_TRUE(buttons.button(QDialogButtonBox::Ok)->icon().isNull());
    EXPECT_TRUE(buttons.button(QDialogButtonBox::Cancel)->icon().isNull());
}

} // namespace
} // namespace qb
