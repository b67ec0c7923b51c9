#pragma once

#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/color_scheme.h"
#include "quillbrook_desktop/theme/scrollbars.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QColor>
#include <QPalette>
#include <QProxyStyle>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QApplication;
class QPainter;

namespace qb {

// A kind of button, picked per button with setButtonKind.
enum class ButtonKind { filled, outlined, text, tonal };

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
};

struct DialogTheme {
    QColor background;
    double radius = 22;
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

// The theme's check box: a blue rounded square with a white tick when
// checked, else white with the input border; faded when disabled.
void paintCheckBox(QPainter& painter, const QRectF& box, bool checked, bool enabled = true);

// Marks a button as filled, outlined, tonal or a text button.
void setButtonKind(QAbstractButton* button, ButtonKind kind);

// The widget style of the application: Fusion with the theme's scrollbars.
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
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

} // namespace qb
