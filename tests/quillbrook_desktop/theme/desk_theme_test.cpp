#include "quillbrook_desktop/theme/desk_theme.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/brand.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/scrollbars.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(DeskTheme, buttonsInputsAndSurfaces) {
    const DeskTheme t = deskTheme();
    EXPECT_TRUE(t.material3);
    EXPECT_EQ(t.fontFamily, "Lexend");
    EXPECT_EQ(t.fontFallbacks, (QStringList{"Segoe UI", "Arial", "Segoe UI Symbol"}));
    EXPECT_EQ(t.bodyColor.rgba(), palette::ink);
    EXPECT_EQ(t.displayColor.rgba(), palette::ink);

    const ButtonTheme& filled = t.button(ButtonKind::filled);
    EXPECT_EQ(filled.background.rgba(), palette::primary);
    EXPECT_EQ(filled.foreground.rgba(), 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(filled.minHeight, 48);
    EXPECT_DOUBLE_EQ(filled.paddingH, 22);
    EXPECT_DOUBLE_EQ(filled.paddingV, 0);
    EXPECT_DOUBLE_EQ(filled.radius, 14);
    EXPECT_DOUBLE_EQ(filled.label.size, 15);
    EXPECT_EQ(filled.label.weight, 600);
    EXPECT_EQ(filled.label.effectiveFamily(), "Lexend");

    const ButtonTheme& outlined = t.button(ButtonKind::outlined);
    EXPECT_FALSE(outlined.background.isValid());
    EXPECT_EQ(outlined.foreground.rgba(), palette::ink);
    EXPECT_DOUBLE_EQ(outlined.minHeight, 46);
    EXPECT_DOUBLE_EQ(outlined.paddingH, 18);
    EXPECT_EQ(outlined.outline.rgba(), palette::outline);
    EXPECT_DOUBLE_EQ(outlined.outlineWidth, 1.5);
    EXPECT_DOUBLE_EQ(outlined.radius, 14);
    EXPECT_DOUBLE_EQ(outlined.label.size, 14);
    EXPECT_EQ(outlined.label.weight, 600);

    // Tonal: the scheme's secondary container and its ink on the filled
    // button's shape, so it never reads as the page's main action.
    const ButtonTheme& tonal = t.button(ButtonKind::tonal);
    EXPECT_EQ(tonal.background.rgba(), t.colors.secondaryContainer);
    EXPECT_EQ(tonal.foreground.rgba(), t.colors.onSecondaryContainer);
    EXPECT_NE(tonal.background.rgba(), filled.background.rgba());
    EXPECT_NE(tonal.foreground.rgba(), filled.foreground.rgba());
    EXPECT_GT(lstar(tonal.background.rgba()), lstar(tonal.foreground.rgba()) + 40);
    EXPECT_DOUBLE_EQ(tonal.minHeight, filled.minHeight);
    EXPECT_DOUBLE_EQ(tonal.paddingH, filled.paddingH);
    EXPECT_DOUBLE_EQ(tonal.radius, filled.radius);
    EXPECT_DOUBLE_EQ(tonal.label.size, filled.label.size);
    EXPECT_EQ(tonal.label.weight, filled.label.weight);
    EXPECT_FALSE(tonal.outline.isValid());

    const ButtonTheme& text = t.button(ButtonKind::text);
    EXPECT_EQ(text.foreground.rgba(), palette::primary);
    EXPECT_EQ(text.label.weight, 600);

    EXPECT_TRUE(t.input.filled);
    EXPECT_EQ(t.input.fill.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(t.input.hint.rgba(), palette::hint);
    EXPECT_DOUBLE_EQ(t.input.paddingH, 16);
    EXPECT_DOUBLE_EQ(t.input.paddingV, 15);
    EXPECT_DOUBLE_EQ(t.input.radius, 14);
    EXPECT_EQ(t.input.border.rgba(), palette::outline);
    EXPECT_DOUBLE_EQ(t.input.borderWidth, 1.5);
    EXPECT_EQ(t.input.focusedBorder.rgba(), palette::primary);
    EXPECT_DOUBLE_EQ(t.input.focusedBorderWidth, 2);

    EXPECT_EQ(t.dialog.background.rgba(), 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(t.dialog.radius, 22);
    EXPECT_TRUE(t.snackBar.floating);
    EXPECT_DOUBLE_EQ(t.snackBar.width, 560);
    EXPECT_EQ(t.snackBar.background.rgba(), palette::night);
    EXPECT_DOUBLE_EQ(t.snackBar.radius, 12);
    EXPECT_EQ(t.tooltip.background.rgba(), palette::night);
    EXPECT_DOUBLE_EQ(t.tooltip.radius, 8);
    EXPECT_EQ(t.tooltip.text.color.rgba(), 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(t.tooltip.text.size, 12.5);
    EXPECT_EQ(t.pageBackground.rgba(), palette::page);
    EXPECT_FALSE(t.scrollbars.onDark);
    EXPECT_EQ(t.pageTransition, PageTransition::fadeForwards);

    const QPalette p = t.palette();
    EXPECT_EQ(p.color(QPalette::Window).rgba(), palette::page);
    EXPECT_EQ(p.color(QPalette::Base).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(p.color(QPalette::Text).rgba(), palette::ink);
    EXPECT_EQ(p.color(QPalette::PlaceholderText).rgba(), palette::hint);
    EXPECT_EQ(p.color(QPalette::Highlight).rgba(), palette::primary);
    EXPECT_EQ(p.color(QPalette::ToolTipBase).rgba(), palette::night);
}

struct BarCase {
    bool onDark;
    bool active;
    QRgb base;
    double thumbAlpha;
    double thickness;
};

class Scrollbars : public ::testing::TestWithParam<BarCase> {};

TEST_P(Scrollbars, thumbAndTrackPerVariantAndState) {
    const BarCase& c = GetParam();
    const ScrollbarTheme t = deskScrollbars(c.onDark);
    const QColor thumb = t.thumbColor(c.active);
    EXPECT_EQ(thumb.rgb(), c.base);
    EXPECT_NEAR(thumb.alphaF(), c.thumbAlpha, 0.003);
    EXPECT_DOUBLE_EQ(t.thickness(c.active), c.thickness);
    EXPECT_EQ(t.trackColor().rgb(), c.base);
    EXPECT_NEAR(t.trackColor().alphaF(), c.onDark ? 0.08 : 0.06, 0.003);
    EXPECT_EQ(t.trackBorder.alpha(), 0);
    EXPECT_TRUE(t.thumbAlwaysVisible);
    EXPECT_TRUE(t.trackOnlyWhileActive);
    EXPECT_DOUBLE_EQ(t.radius, 8);
    EXPECT_DOUBLE_EQ(t.crossAxisMargin, 2);
    EXPECT_DOUBLE_EQ(t.mainAxisMargin, 4);
    EXPECT_DOUBLE_EQ(t.minThumbLength, 56);
    EXPECT_TRUE(t.interactive);
}

INSTANTIATE_TEST_SUITE_P(Variants, Scrollbars,
                         ::testing::Values(BarCase{true, false, 0xFFFFFFFF, 0.32, 10},
                                           BarCase{true, true, 0xFFFFFFFF, 0.55, 14},
                                           BarCase{false, false, 0xFF0E1233, 0.28, 10},
                                           BarCase{false, true, 0xFF0E1233, 0.5, 14}));

// Draws a vertical scrollbar with the desk style into an image and measures
// the thumb: its thickness (opaque pixels across) and length.
struct DrawnThumb {
    int thickness = 0;
    int length = 0;
    QColor centre;
};

DrawnThumb drawScrollbar(DeskStyle& style, QStyle::State state, const QWidget* widget, int pageStep = 10) {
    QStyleOptionSlider opt;
    opt.rect = QRect(0, 0, 18, 400);
    opt.orientation = Qt::Vertical;
    opt.minimum = 0;
    opt.maximum = 1000;
    opt.pageStep = pageStep;
    opt.sliderPosition = 0;
    opt.state = QStyle::State_Enabled | state;
    opt.subControls = QStyle::SC_All;
    if (state & QStyle::State_Sunken) opt.activeSubControls = QStyle::SC_ScrollBarSlider;
    QImage image(18, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawComplexControl(QStyle::CC_ScrollBar, &opt, &painter, widget);
    painter.end();

    DrawnThumb out;
    const int midY = 4 + 28;  // inside the minimum-length thumb at the top
    for (int x = 0; x < 18; ++x)
        if (image.pixelColor(x, midY) != QColor(Qt::white)) ++out.thickness;
    for (int y = 0; y < 400; ++y)
        if (image.pixelColor(14, y) != QColor(Qt::white) && image.pixelColor(14, y) != image.pixelColor(14, 399)) ++out.length;
    out.centre = image.pixelColor(12, midY);
    return out;
}

TEST(DeskStyle, drawsTheThumbThinWhenIdleAndWideWhileActive) {
    DeskStyle style;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollBarExtent), 18);
    const DrawnThumb idle = drawScrollbar(style, {}, nullptr);
    const DrawnThumb hovered = drawScrollbar(style, QStyle::State_MouseOver, nullptr);
    const DrawnThumb dragged = drawScrollbar(style, QStyle::State_Sunken, nullptr);
    EXPECT_NEAR(idle.thickness, 10, 1);
    EXPECT_NEAR(hovered.thickness, 14, 1);
    EXPECT_NEAR(dragged.thickness, 14, 1);
    // A long list still gets a thumb of at least 56.
    EXPECT_NEAR(idle.length, 56, 2);
    // Idle: ink at 0.28 over white. Active: ink at 0.5 over the track (ink
    // at 0.06), which shows only then.
    EXPECT_NEAR(idle.centre.red(), 255 - (255 - 0x0E) * 0.28, 3);
    const double track = 255 - (255 - 0x0E) * 0.06;
    EXPECT_NEAR(hovered.centre.red(), track - (track - 0x0E) * 0.5, 3);
}

TEST(DeskStyle, onDarkAreasGetWhiteThumbs) {
    DeskStyle style;
    QWidget area;
    QScrollBar bar(Qt::Vertical, &area);
    useOnDarkScrollbars(&area);
    EXPECT_TRUE(usesOnDarkScrollbars(&bar));
    const DrawnThumb thumb = drawScrollbar(style, {}, &bar);
    // White over white: nothing shows, which the light variant never gives.
    EXPECT_EQ(thumb.thickness, 0);
    useOnDarkScrollbars(&area, false);
    EXPECT_FALSE(usesOnDarkScrollbars(&bar));
}

TEST(DeskStyle, scrollbarHitAreasFollowTheThumb) {
    DeskStyle style;
    QStyleOptionSlider opt;
    opt.rect = QRect(0, 0, 18, 400);
    opt.orientation = Qt::Vertical;
    opt.maximum = 100;
    opt.pageStep = 100;
    opt.sliderPosition = 100;
    const QRect slider = style.subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider);
    // Half the content visible: half the groove (400 less 4 at each end).
    EXPECT_EQ(slider.height(), 196);
    EXPECT_EQ(slider.bottom(), 395);
    EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine).isEmpty());
    EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &opt, QPoint(9, 50)), QStyle::SC_ScrollBarSubPage);
    EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &opt, QPoint(9, 300)), QStyle::SC_ScrollBarSlider);
}

TEST(DeskTheme, installedThemeStylesButtonsByKind) {
    ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
    installDeskTheme(*qApp);
    EXPECT_EQ(qApp->palette().color(QPalette::Window).rgba(), palette::page);
    EXPECT_EQ(qApp->font().families().first(), "Lexend");

    QPushButton filled(QStringLiteral("Start practice"));
    setButtonKind(&filled, ButtonKind::filled);
    QPushButton outlined(QStringLiteral("See the answers"));
    setButtonKind(&outlined, ButtonKind::outlined);
    QPushButton tonal(QStringLiteral("Run 10"));
    setButtonKind(&tonal, ButtonKind::tonal);
    EXPECT_GE(filled.sizeHint().height(), 48);
    EXPECT_GE(outlined.sizeHint().height(), 46);
    EXPECT_EQ(tonal.sizeHint().height(), filled.sizeHint().height());
    filled.resize(filled.sizeHint());
    outlined.resize(outlined.sizeHint());
    tonal.resize(tonal.sizeHint());
    const QImage a = filled.grab().toImage();
    const QImage b = outlined.grab().toImage();
    const QImage c = tonal.grab().toImage();
    EXPECT_EQ(a.pixelColor(a.width() / 2, 6).rgb(), palette::primary);
    EXPECT_NE(b.pixelColor(b.width() / 2, 6).rgb(), palette::primary);
    const DeskTheme theme = deskTheme();
    EXPECT_EQ(c.pixelColor(c.width() / 2, 6).rgb(), theme.colors.secondaryContainer);
    EXPECT_EQ(filled.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(tonal.cursor().shape(), Qt::PointingHandCursor);
    // Disabled, a tonal button greys out as a filled one does.
    tonal.setEnabled(false);
    filled.setEnabled(false);
    const QImage d = tonal.grab().toImage();
    const QImage e = filled.grab().toImage();
    EXPECT_NE(d.pixelColor(d.width() / 2, 6).rgb(), theme.colors.secondaryContainer);
    EXPECT_EQ(d.pixelColor(d.width() / 2, 6), e.pixelColor(e.width() / 2, 6));

    QLineEdit field;
    EXPECT_GE(field.sizeHint().height(), 15 * 2 + 14);

    // Messages show as the theme's snack bars: night, radius 12, 560 wide.
    QWidget window;
    window.resize(900, 600);
    window.show();
    showMessageToast(QStringLiteral("Your report was sent."), &window);
    auto* snack = window.findChild<QLabel*>(QStringLiteral("qbMessageToast"));
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->width(), 560);
    EXPECT_TRUE(snack->styleSheet().contains(QStringLiteral("border-radius: 12px")));
    const QImage picture = snack->grab().toImage();
    EXPECT_EQ(picture.pixel(picture.width() / 2, 3), palette::night);
    qApp->setStyleSheet({});
    setMessageToastLook({});
}

TEST(DeskTheme, aCheckedSegmentOfAnOutlinedChoiceShowsThatItIsChosen) {
    // The text size's Small / Normal / Large are checkable outlined buttons.
    ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
    installDeskTheme(*qApp);
    QPushButton chosen(QStringLiteral("Large")), other(QStringLiteral("Normal"));
    for (QPushButton* b : {&chosen, &other}) {
        setButtonKind(b, ButtonKind::outlined);
        b->setCheckable(true);
        b->resize(120, 46);
    }
    chosen.setChecked(true);
    const QImage on = chosen.grab().toImage();
    const QImage off = other.grab().toImage();
    const QPoint inside(8, 23);
    EXPECT_NE(on.pixelColor(inside).rgb(), off.pixelColor(inside).rgb()) << "the chosen one is tinted";
    // Edged in the accent: a pixel of its border is far bluer than the grey outline.
    const QColor edge = on.pixelColor(60, 1), plain = off.pixelColor(60, 1);
    EXPECT_GT(edge.blue() - edge.red(), plain.blue() - plain.red() + 40);
    qApp->setStyleSheet({});
    setMessageToastLook({});
}

TEST(DeskTheme, installedThemeDrawsChecksAndPasswordDots) {
    ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
    installDeskTheme(*qApp);
    QCheckBox box(QStringLiteral("Keep me signed in on this computer"));
    box.resize(box.sizeHint());
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    EXPECT_EQ(indicator.size(), QSize(18, 18));
    box.setChecked(false);
    QImage off = box.grab().toImage();
    EXPECT_EQ(off.pixelColor(indicator.center()).rgb(), QColor(Qt::white).rgb()) << "white inside when off";
    box.setChecked(true);
    QImage on = box.grab().toImage();
    // Blue rounded square (its corner shows the background) with a white tick.
    EXPECT_EQ(on.pixelColor(indicator.left() + 3, indicator.center().y()).rgb(), palette::primary);
    EXPECT_NE(on.pixelColor(indicator.topLeft()).rgb(), palette::primary);

    QLineEdit password;
    password.setEchoMode(QLineEdit::Password);
    EXPECT_EQ(password.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &password), 0x2022);
    qApp->setStyleSheet({});
}

TEST(BoxShadow, isSoftAndCentredOnTheMovedBox) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        BoxShadow{QColor(0, 0, 0, 200), QPointF(0, 10), 24}.paint(p, QRectF(60, 60, 80, 80), 20);
    }
    const auto alphaAt = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
    EXPECT_NEAR(alphaAt(100, 110), 200, 30);  // the middle of the moved box
    EXPECT_EQ(alphaAt(2, 2), 0);              // far away
    EXPECT_GT(alphaAt(100, 155), 0);          // blurred past the bottom edge
    EXPECT_LT(alphaAt(100, 155), alphaAt(100, 140));
    // Centred on the box moved 10 down (60..140 across, 70..150 down):
    // pixels 5.5 px outside either side match.
    EXPECT_NEAR(alphaAt(54, 110), alphaAt(145, 110), 2);
    EXPECT_NEAR(alphaAt(100, 64), alphaAt(100, 155), 2);
}

TEST(Brand, theMarkIsShippedAndTheWordMarkSplitsInHalves) {
    const QPixmap mark = brandMark(96, 2.0);
    ASSERT_FALSE(mark.isNull());
    EXPECT_EQ(mark.size(), QSize(192, 192));
    EXPECT_DOUBLE_EQ(mark.devicePixelRatio(), 2.0);
    EXPECT_EQ(wordMarkFirst() + wordMarkSecond(), "Quillbrook");
    EXPECT_EQ(wordMarkSecond(), "brook");
}

} // namespace
} // namespace qb
