#pragma once

#include "quillbrook/ui/button_kind.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/color_scheme.h"
#include "quillbrook_desktop/theme/scrollbars.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QColor>
#include <QMargins>
#include <QPalette>
#include <QProxyStyle>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QApplication;
class QPainter;

namespace qb {

struct ButtonTheme {
    QColor background;  // invalid: none
    QColor foreground;
    double minHeight = 0;  // 0: the toolkit's own
    double paddingH = 0;
    double paddingV = 0;
    double radius = 0;
    TextStyle label;
    QColor outline;  // invalid: none
    double outlineWidth = 0;
};

struct InputTheme {
    bool filled = true;
    QColor fill;
    QColor hint;
    double paddingH = 16;
    double paddingV = 15;
    double radius = 14;
    QColor border;
    double borderWidth = 1.5;
    QColor focusedBorder;
    double focusedBorderWidth = 2;

    // The height of a one-line field in `font`: its line, the inner spacing
    // and the border, as the style sheet lays out a line edit. Drop-downs
    // take the same height, so they line up with the fields beside them.
    int fieldHeight(const QFont& font) const;
};

// Menus, and the lists that drop down from the theme's drop-downs: a white
// rounded card with the card border, rows with rounded tints.
struct MenuTheme {
    QColor background;
    QColor border;
    double radius = 14;
    // Space between the card's edge and its rows.
    int padding = 6;
    double itemRadius = 10;
    int itemHeight = 40;
    int itemPaddingH = 12;
    // The row under the pointer or the keys, and the drop-down's own value.
    QColor hover;
    QColor current;
};

struct DialogTheme {
    QColor background;
    double radius = 22;
    // The space inside the card around a dialog's content (its own layout's
    // margins when it sets none).
    QMargins padding = QMargins(24, 24, 24, 18);
    // What dims the page under an open dialog, and the card's shadow.
    QColor scrim;
    BoxShadow shadow;
};

struct SnackBarTheme {
    bool floating = true;
    double width = 560;
    QColor background;
    double radius = 12;
};

struct TooltipTheme {
    QColor background;
    double radius = 8;
    TextStyle text;
};

enum class PageTransition { fadeForwards };

// The application theme the root view installs: colours generated from the
// primary blue with the fixed colours on top, Lexend for all text unless a
// style names another font, and the looks of buttons, inputs, dialogs, snack
// bars, tooltips, scrollbars and page transitions.
struct DeskTheme {
    ColorScheme colors;
    bool material3 = true;
    QString fontFamily;
    QStringList fontFallbacks;
    QColor bodyColor;
    QColor displayColor;
    ButtonTheme filledButton;
    ButtonTheme outlinedButton;
    ButtonTheme textButton;
    // A step quieter than filled: the secondary container with its ink.
    ButtonTheme tonalButton;
    InputTheme input;
    MenuTheme menu;
    DialogTheme dialog;
    SnackBarTheme snackBar;
    TooltipTheme tooltip;
    QColor pageBackground;
    ScrollbarTheme scrollbars;
    PageTransition pageTransition = PageTransition::fadeForwards;

    const ButtonTheme& button(ButtonKind kind) const;
    // The widgets' palette.
    QPalette palette() const;
    // The default font at the current text scale.
    QFont font() const;
    // The style sheet of buttons, inputs and tooltips at the current text
    // scale.
    QString styleSheet() const;
};

DeskTheme deskTheme();

// Installs the theme on the application: the style that draws scrollbars,
// the palette, the default font and the style sheet. Fonts and the sheet
// follow later changes of the text scale.
void installDeskTheme(QApplication& app);

// Whether the window system shows what lies behind a window's clear
// pixels, so that a window of its own (a menu, a drop-down's list) can have
// rounded corners: on X11 only while a compositing manager runs; elsewhere
// always. Asked as each menu or list is first polished.
bool windowsShowThrough();
// Replaces that answer (tests); an empty function brings back the window
// system's own.
void setWindowsShowThrough(std::function<bool()> answer);
// The corner radius of a menu's or drop-down list's card: the theme's where
// windows show through, else square, so no corner is left unpainted (black
// on a desktop without a compositor).
double popupRadius(const MenuTheme& menu, bool showThrough);

// The theme's check box: a blue rounded square with a white tick when
// checked, else white with the input border; faded when disabled.
void paintCheckBox(QPainter& painter, const QRectF& box, bool checked, bool enabled = true);

// The widget style of the application: Fusion with the theme's scrollbars,
// check boxes, drop-downs (a field of the inputs' height, radius and border
// with the theme's arrow, and a rounded list below it), rounded menus, and
// dialogs padded as the theme pads them.
class DeskStyle : public QProxyStyle {
    Q_OBJECT
public:
    DeskStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

} // namespace qb
