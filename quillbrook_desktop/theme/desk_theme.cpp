#include "quillbrook_desktop/theme/desk_theme.h"

#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/theme/calendar_look.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QMouseEvent>
#include <QCursor>
#include <QStyleFactory>
#include <QAbstractSpinBox>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <tuple>
#include <cmath>

namespace qb {

namespace {

QColor rgba(QRgb c) { return QColor::fromRgba(c); }

// c with `overlay` laid over it at `opacity`, as state layers are.
QColor layered(const QColor& c, const QColor& overlay, double opacity) {
    const auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * opacity)); };
    return QColor(mix(c.red(), overlay.red()), mix(c.green(), overlay.green()), mix(c.blue(), overlay.blue()), c.alpha());
}

QColor faded(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

QString css(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Sizes go to the sheet in points, which keep fractions.
QString points(double px) {
    int dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = qRound(screen->logicalDotsPerInchY());
    return QString::number(px * 72.0 / dpi, 'f', 3) + QStringLiteral("pt");
}

QString fontCss(const TextStyle& style) {
    QStringList families;
    for (const QString& f : fontFamiliesFor(style.effectiveFamily())) families << QLatin1Char('"') + f + QLatin1Char('"');
    return QStringLiteral("font-family: %1; font-size: %2; font-weight: %3;")
        .arg(families.join(QStringLiteral(", ")), points(style.scaledSize()))
        .arg(style.weight);
}

QString px(double v) { return QString::number(v, 'f', 1) + QStringLiteral("px"); }

QString buttonCss(const QString& kind, const ButtonTheme& b, const QColor& hover, const QColor& pressed,
                  const QColor& disabledBg, const QColor& disabledFg) {
    const QString sel = QStringLiteral("QPushButton[qbButton=\"%1\"]").arg(kind);
    const QString bg = b.background.isValid() ? css(b.background) : QStringLiteral("transparent");
    const QString border = b.outline.isValid() ? QStringLiteral("%1 solid %2").arg(px(b.outlineWidth), css(b.outline))
                                               : QStringLiteral("none");
    QString s;
    s += QStringLiteral("%1 { background-color: %2; color: %3; border: %4; border-radius: %5; padding: %6 %7; %8")
             .arg(sel, bg, css(b.foreground), border, px(b.radius), px(b.paddingV), px(b.paddingH), fontCss(b.label));
    if (b.minHeight > 0) s += QStringLiteral(" min-height: %1;").arg(px(b.minHeight - 2 * b.outlineWidth));
    s += QStringLiteral(" }\n");
    s += QStringLiteral("%1:hover { background-color: %2; }\n").arg(sel, css(hover));
    s += QStringLiteral("%1:pressed { background-color: %2; }\n").arg(sel, css(pressed));
    s += QStringLiteral("%1:disabled { background-color: %2; color: %3; }\n").arg(sel, css(disabledBg), css(disabledFg));
    return s;
}

} // namespace

DeskTheme deskTheme() {
    DeskTheme t;
    // The scheme comes from one fixed seed, so it is worked out once: the
    // theme is asked for in layout and painting, many times a frame.
    static const ColorScheme scheme = ColorScheme::fromSeed(palette::primary);
    t.colors = scheme;
    t.colors.primary = palette::primary;
    t.colors.surfaceTint = palette::primary;
    t.colors.surface = palette::white;
    t.colors.onSurface = palette::ink;
    t.material3 = true;
    t.fontFamily = QString::fromUtf8(kBodyFamily);
    t.fontFallbacks = qb::fontFallbacks();
    t.bodyColor = rgba(palette::ink);
    t.displayColor = rgba(palette::ink);

    const TextStyle lexend600{14, 600, std::nullopt, std::nullopt, QString::fromUtf8(kBodyFamily), {}};
    t.filledButton.background = rgba(palette::primary);
    t.filledButton.foreground = Qt::white;
    t.filledButton.minHeight = 48;
    t.filledButton.paddingH = 22;
    t.filledButton.paddingV = 0;
    t.filledButton.radius = 14;
    t.filledButton.label = lexend600.withSize(15);

    t.tonalButton = t.filledButton;
    t.tonalButton.background = rgba(t.colors.secondaryContainer);
    t.tonalButton.foreground = rgba(t.colors.onSecondaryContainer);

    t.outlinedButton.foreground = rgba(palette::ink);
    t.outlinedButton.minHeight = 46;
    t.outlinedButton.paddingH = 18;
    t.outlinedButton.paddingV = 0;
    t.outlinedButton.radius = 14;
    t.outlinedButton.label = lexend600.withSize(14);
    t.outlinedButton.outline = rgba(palette::outline);
    t.outlinedButton.outlineWidth = 1.5;

    // Size, height and shape are the toolkit's own for text buttons
    // (Material's: 14 px labels, 40 high, 12 across).
    t.textButton.foreground = rgba(palette::primary);
    t.textButton.minHeight = 40;
    t.textButton.paddingH = 12;
    t.textButton.radius = 20;
    t.textButton.label = lexend600.withSize(14);

    t.input.filled = true;
    t.input.fill = Qt::white;
    t.input.hint = rgba(palette::hint);
    t.input.border = rgba(palette::outline);
    t.input.focusedBorder = rgba(palette::primary);

    t.menu.background = Qt::white;
    t.menu.border = rgba(palette::cardBorder);
    t.menu.hover = faded(rgba(palette::primary), 0.08);
    t.menu.current = rgba(palette::primary);

    t.dialog.background = Qt::white;
    t.dialog.scrim = QColor(0, 0, 0, 0x8A);
    t.dialog.shadow = BoxShadow{QColor(0x0E, 0x14, 0x38, 56), QPointF(0, 16), 40};
    t.snackBar.background = rgba(palette::night);
    t.tooltip.background = rgba(palette::night);
    t.tooltip.text = TextStyle{12.5, 400, std::nullopt, std::nullopt, {}, QColor(Qt::white)};

    t.pageBackground = rgba(palette::page);
    t.scrollbars = deskScrollbars(false);
    t.pageTransition = PageTransition::fadeForwards;
    return t;
}

int InputTheme::fieldHeight(const QFont& font) const {
    // The sheet keeps whole pixels of padding and border; a line edit adds
    // one pixel above and below its line.
    return QFontMetrics(font).height() + 2 + 2 * int(std::lround(paddingV)) + 2 * int(std::lround(borderWidth));
}

const ButtonTheme& DeskTheme::button(ButtonKind kind) const {
    switch (kind) {
    case ButtonKind::filled: return filledButton;
    case ButtonKind::outlined: return outlinedButton;
    case ButtonKind::text: return textButton;
    case ButtonKind::tonal: return tonalButton;
    }
    return filledButton;
}

QPalette DeskTheme::palette() const {
    QPalette p;
    const QColor ink = rgba(colors.onSurface);
    p.setColor(QPalette::Window, pageBackground);
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::Base, rgba(colors.surface));
    p.setColor(QPalette::AlternateBase, pageBackground);
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::PlaceholderText, input.hint);
    p.setColor(QPalette::Button, rgba(colors.surface));
    p.setColor(QPalette::ButtonText, ink);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, rgba(colors.primary));
    p.setColor(QPalette::HighlightedText, rgba(colors.onPrimary));
    p.setColor(QPalette::Link, rgba(colors.primary));
    p.setColor(QPalette::LinkVisited, rgba(colors.primary));
    p.setColor(QPalette::ToolTipBase, tooltip.background);
    p.setColor(QPalette::ToolTipText, tooltip.text.color);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, rgba(palette::cardBorder));
    p.setColor(QPalette::Mid, rgba(palette::outline));
    p.setColor(QPalette::Dark, rgba(palette::hint));
    p.setColor(QPalette::Shadow, ink);
    const QColor disabled = faded(ink, 0.38);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

QFont DeskTheme::font() const {
    return TextStyle{14, 400, std::nullopt, std::nullopt, fontFamily, bodyColor}.font();
}

namespace {
// A tooltip is a window of its own too: rounded only where its corners
// show what is behind it.
double popupTooltipRadius(const TooltipTheme& tooltip) { return windowsShowThrough() ? tooltip.radius : 0; }
} // namespace

QString DeskTheme::styleSheet() const {
    const QColor ink = rgba(colors.onSurface);
    const QColor disabledBg = faded(ink, 0.12);
    const QColor disabledFg = faded(ink, 0.38);
    QString s;
    s += buttonCss(QStringLiteral("filled"), filledButton, layered(filledButton.background, Qt::white, 0.08),
                   layered(filledButton.background, Qt::white, 0.10), disabledBg, disabledFg);
    // Tonal buttons light up with their own ink, as the filled ones do with white.
    s += buttonCss(QStringLiteral("tonal"), tonalButton, layered(tonalButton.background, tonalButton.foreground, 0.08),
                   layered(tonalButton.background, tonalButton.foreground, 0.10), disabledBg, disabledFg);
    s += buttonCss(QStringLiteral("outlined"), outlinedButton, faded(outlinedButton.foreground, 0.08),
                   faded(outlinedButton.foreground, 0.10), Qt::transparent, disabledFg);
    // A checkable outlined button is a segment of a choice: the chosen one
    // is tinted and edged in the accent, so the choice shows what is chosen.
    const QColor accent = rgba(colors.primary);
    s += QStringLiteral("QPushButton[qbButton=\"outlined\"]:checked { background-color: %1; color: %2; "
                        "border: %3 solid %2; }\n")
             .arg(css(faded(accent, 0.12)), css(accent), px(outlinedButton.outlineWidth));
    s += QStringLiteral("QPushButton[qbButton=\"outlined\"]:checked:hover { background-color: %1; }\n")
             .arg(css(faded(accent, 0.18)));
    s += buttonCss(QStringLiteral("text"), textButton, faded(textButton.foreground, 0.08),
                   faded(textButton.foreground, 0.10), Qt::transparent, disabledFg);
    // A themed button that opens a menu says so by its label alone: the
    // sheet's default indicator sits in the corner over the padding.
    s += QStringLiteral("QPushButton[qbButton]::menu-indicator { image: none; width: 0px; }\n");
    const QString fields = QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit");
    s += QStringLiteral("%1 { background-color: %2; border: %3 solid %4; border-radius: %5; padding: %6 %7; "
                        "selection-background-color: %8; }\n")
             .arg(fields, css(input.fill), px(input.borderWidth), css(input.border), px(input.radius),
                  px(input.paddingV), px(input.paddingH), css(rgba(colors.primary)));
    s += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: %1 solid %2; }\n")
             .arg(px(input.focusedBorderWidth), css(input.focusedBorder));
    // A faint light edge keeps the night box readable over the night sidebar.
    s += QStringLiteral("QToolTip { background-color: %1; color: %2; border: 1px solid rgba(255, 255, 255, 46); "
                        "border-radius: %3; "
                        "padding: 6px 8px; %4 }\n")
             .arg(css(tooltip.background), css(tooltip.text.color), px(popupTooltipRadius(tooltip)), fontCss(tooltip.text));
    return s;
}

void installDeskTheme(QApplication& app) {
    app.setStyle(new DeskStyle());
    const auto apply = [&app] {
        const DeskTheme theme = deskTheme();
        app.setPalette(theme.palette());
        app.setFont(theme.font());
        QToolTip::setPalette(theme.palette());
        QToolTip::setFont(theme.tooltip.text.font());
        app.setStyleSheet(theme.styleSheet());
        DialogLook look;
        look.fill = theme.dialog.background;
        look.radius = theme.dialog.radius;
        look.scrim = theme.dialog.scrim;
        look.shadow = [shadow = theme.dialog.shadow](QPainter& p, const QRectF& box, double radius) {
            shadow.paint(p, box, radius);
        };
        look.shadowExtent = theme.dialog.shadow.extent();
        setDialogLook(std::move(look));
        setMessageToastLook(ToastLook{theme.snackBar.background.rgba(), int(theme.snackBar.radius),
                                      int(theme.snackBar.width)});
    };
    apply();
    QObject::connect(&TextScale::instance(), &TextScale::changed, &app, apply);
}

void paintCheckBox(QPainter& painter, const QRectF& box, bool checked, bool enabled) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!enabled) painter.setOpacity(painter.opacity() * 0.45);
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgba(palette::primary));
        painter.drawRoundedRect(box, 5, 5);
        paintIcon(painter, box.adjusted(1, 1, -1, -1), QStringLiteral("check"), Qt::white);
    } else {
        painter.setPen(QPen(rgba(palette::outline), 1.5));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    }
    painter.restore();
}

// ---- DeskStyle ------------------------------------------------------------

namespace {

// The theme as the style reads it while it draws: built once, as its
// looks of fields, menus and dialogs never change.
const DeskTheme& styleTheme() {
    static const DeskTheme theme = deskTheme();
    return theme;
}

// The room at a drop-down's right end for its arrow.
constexpr int kArrowArea = 40;
constexpr int kArrowSize = 22;
// The room at a spin box's right end for its two steps.
constexpr int kStepArea = 32;

bool isDropDownList(const QWidget* widget) {
    return widget && widget->inherits("QComboBoxPrivateContainer");
}

const QMenu* asMenu(const QWidget* widget) { return qobject_cast<const QMenu*>(widget); }

// What is under a resting pointer changes when a page scrolls beneath it,
// but the window system tells of enter and leave only when the pointer
// moves: a card would keep its hover look. After a scroll the window under
// the pointer is given a move where the pointer stands, so enter and leave
// are worked out afresh (once per turn of the event loop, not while a
// button is held, as when the thumb is dragged).
void hoverAfterScroll() {
    static bool queued = false;
    if (queued || !qApp) return;
    queued = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            queued = false;
            if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget()) return;
            const QPoint global = QCursor::pos();
            QWidget* top = QApplication::topLevelAt(global);
            QWindow* window = top ? top->windowHandle() : nullptr;
            if (!window || !window->isExposed()) return;
            const QPointF local = window->mapFromGlobal(QPointF(global));
            QMouseEvent move(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                             QGuiApplication::keyboardModifiers());
            QCoreApplication::sendEvent(window, &move);
        },
        Qt::QueuedConnection);
}

// The kind a themed button was given (setButtonKind), if it is one.
std::optional<ButtonKind> themedKind(const QWidget* widget) {
    if (!qobject_cast<const QPushButton*>(widget)) return std::nullopt;
    const QString kind = widget->property("qbButton").toString();
    if (kind == QLatin1String("filled")) return ButtonKind::filled;
    if (kind == QLatin1String("outlined")) return ButtonKind::outlined;
    if (kind == QLatin1String("text")) return ButtonKind::text;
    if (kind == QLatin1String("tonal")) return ButtonKind::tonal;
    return std::nullopt;
}

// The focus of a themed button, reached with the keyboard: the ring round
// its whole shape, inside the edge of a filled one (whose blue would hide a
// blue ring).
void paintButtonFocus(QPainter& p, const QWidget& button, ButtonKind kind) {
    const QRectF box = QRectF(button.rect());
    const double radius = std::min(styleTheme().button(kind).radius, box.height() / 2);
    if (kind == ButtonKind::filled) paintFocusRingOnFill(p, box, radius, styleTheme().filledButton.background);
    else paintFocusRing(p, box, radius);
}

// The white card of a menu or of a drop-down's list: rounded when its
// window was made clear for it (polish), else square to its edges.
void paintMenuCard(QPainter& p, const QRectF& rect, const MenuTheme& menu, const QWidget* window) {
    const double radius = popupRadius(menu, window && window->testAttribute(Qt::WA_TranslucentBackground));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(menu.border, 1));
    p.setBrush(menu.background);
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

// The tint of a row under the pointer or the keys.
void paintRowTint(QPainter& p, const QRectF& rect, const MenuTheme& menu) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(menu.hover);
    p.drawRoundedRect(rect, menu.itemRadius, menu.itemRadius);
    p.restore();
}

// The rows of a drop-down's list: the theme's text in rounded tints, the
// drop-down's own value in the accent.
class DropDownRows : public QStyledItemDelegate {
public:
    DropDownRows(QComboBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const MenuTheme& menu = styleTheme().menu;
        const QRectF row = QRectF(option.rect).adjusted(0, 1, 0, -1);
        const bool enabled = item.state & QStyle::State_Enabled;
        if (enabled && (item.state & (QStyle::State_Selected | QStyle::State_MouseOver))) paintRowTint(*painter, row, menu);
        const bool current = box_ && index.row() == box_->currentIndex();
        QRect text = option.rect.adjusted(menu.itemPaddingH, 0, -menu.itemPaddingH, 0);
        painter->save();
        if (!item.icon.isNull()) {
            const QSize size = box_ ? box_->iconSize() : QSize(18, 18);
            const QRect at(text.left(), text.center().y() - size.height() / 2, size.width(), size.height());
            item.icon.paint(painter, at, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
            text.setLeft(at.right() + 1 + 10);
        }
        QFont font = item.font;
        if (current) font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        QColor ink = current ? menu.current : item.palette.color(QPalette::Text);
        if (!enabled) ink = faded(ink, 0.38);
        painter->setPen(ink);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(item.text, Qt::ElideRight, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const MenuTheme& menu = styleTheme().menu;
        QFont font = item.font;
        font.setWeight(QFont::DemiBold);
        int width = QFontMetrics(font).horizontalAdvance(item.text) + 2 * menu.itemPaddingH;
        if (!item.icon.isNull()) width += (box_ ? box_->iconSize().width() : 18) + 10;
        return {width, std::max(menu.itemHeight, QFontMetrics(font).height() + 16)};
    }

private:
    QPointer<QComboBox> box_;
};

} // namespace

DeskStyle::DeskStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int DeskStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const ScrollbarTheme bars = deskScrollbars(false);
    switch (metric) {
    case PM_ScrollBarExtent:
        // Room for the widest thumb, so hovering never moves the content.
        return int(std::ceil(bars.activeThickness + 2 * bars.crossAxisMargin));
    case PM_ScrollBarSliderMin: return int(bars.minThumbLength);
    case PM_IndicatorWidth:
    case PM_IndicatorHeight: return 18;
    case PM_CheckBoxLabelSpacing: return 8;
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
        // A dialog's own layout keeps the theme's padding unless it sets its own.
        if (qobject_cast<const QDialog*>(widget)) {
            const QMargins pad = styleTheme().dialog.padding;
            if (metric == PM_LayoutLeftMargin) return pad.left();
            if (metric == PM_LayoutTopMargin) return pad.top();
            if (metric == PM_LayoutRightMargin) return pad.right();
            return pad.bottom();
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    case PM_DefaultFrameWidth:
        // A drop-down's list keeps its rows clear of the card's rounded edge.
        if (isDropDownList(widget)) return styleTheme().menu.padding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    case PM_MenuPanelWidth:
        if (asMenu(widget)) return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        if (asMenu(widget)) return styleTheme().menu.padding - 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    case PM_ComboBoxFrameWidth: return int(std::lround(styleTheme().input.borderWidth));
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect DeskStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                const QWidget* widget) const {
    if (control == CC_SpinBox) {
        const QRect r = option->rect;
        const InputTheme& input = styleTheme().input;
        const int border = int(std::lround(input.borderWidth));
        const int steps = std::min(kStepArea, r.width() / 2);
        const QRect column(r.right() + 1 - steps - border, r.top() + border, steps, r.height() - 2 * border);
        switch (sub) {
        case SC_SpinBoxFrame: return r;
        case SC_SpinBoxUp: return visualRect(option->direction, r, column.adjusted(0, 0, 0, -column.height() / 2));
        case SC_SpinBoxDown: return visualRect(option->direction, r, column.adjusted(0, column.height() / 2, 0, 0));
        case SC_SpinBoxEditField:
            return visualRect(option->direction, r, r.adjusted(int(input.paddingH), border, -steps - border, -border));
        default: return QProxyStyle::subControlRect(control, option, sub, widget);
        }
    }
    if (control == CC_ComboBox) {
        const QRect r = option->rect;
        const InputTheme& input = styleTheme().input;
        const int border = int(std::lround(input.borderWidth));
        const int arrow = std::min(kArrowArea, r.width() / 2);
        switch (sub) {
        case SC_ComboBoxFrame:
        case SC_ComboBoxListBoxPopup: return r;
        case SC_ComboBoxArrow: return visualRect(option->direction, r, QRect(r.right() + 1 - arrow, r.top(), arrow, r.height()));
        case SC_ComboBoxEditField: {
            // Narrow drop-downs (a grid's cells) give up some of the inner spacing.
            const int pad = std::min(int(input.paddingH), std::max(border + 2, r.width() / 8));
            return visualRect(option->direction, r, r.adjusted(pad, border, -arrow, -border));
        }
        default: return QProxyStyle::subControlRect(control, option, sub, widget);
        }
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, sub, widget);

    const ScrollbarTheme theme = deskScrollbars(false);
    const bool vertical = bar->orientation == Qt::Vertical;
    const QRect r = bar->rect;
    const int margin = int(theme.mainAxisMargin);
    const QRect groove = vertical ? r.adjusted(0, margin, 0, -margin) : r.adjusted(margin, 0, -margin, 0);
    const int length = vertical ? groove.height() : groove.width();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    if (range > 0) {
        thumb = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
        thumb = std::clamp(thumb, std::min(length, int(theme.minThumbLength)), length);
    }
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb,
                                              bar->upsideDown);
    const auto along = [&](int from, int len) {
        return vertical ? QRect(groove.left(), groove.top() + from, groove.width(), len)
                        : QRect(groove.left() + from, groove.top(), len, groove.height());
    };
    switch (sub) {
    case SC_ScrollBarGroove: return groove;
    case SC_ScrollBarSlider: return along(start, thumb);
    case SC_ScrollBarSubPage: return along(0, start);
    case SC_ScrollBarAddPage: return along(start + thumb, length - start - thumb);
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine:
    case SC_ScrollBarFirst:
    case SC_ScrollBarLast: return {};
    default: return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

void DeskStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option); spin && control == CC_SpinBox) {
        // A field like the others, with the theme's chevrons to step it.
        const InputTheme& input = styleTheme().input;
        const bool enabled = spin->state & State_Enabled;
        const bool focused = spin->state & State_HasFocus;
        const QRectF r = spin->rect;
        const double width = focused ? input.focusedBorderWidth : input.borderWidth;
        const double radius = std::min(input.radius, r.height() / 2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(focused ? input.focusedBorder : input.border, width));
        painter->setBrush(enabled ? input.fill : rgba(palette::page));
        const double in = width / 2;
        painter->drawRoundedRect(r.adjusted(in, in, -in, -in), radius - in, radius - in);
        for (const auto& [sub, name, step] :
             {std::tuple{SC_SpinBoxUp, QStringLiteral("expand_less"), QAbstractSpinBox::StepUpEnabled},
              std::tuple{SC_SpinBoxDown, QStringLiteral("expand_more"), QAbstractSpinBox::StepDownEnabled}}) {
            const QRectF area = subControlRect(CC_SpinBox, spin, sub, widget);
            const double size = std::min(20.0, area.height() + 4);
            QRectF glyph(0, 0, size, size);
            glyph.moveCenter(area.center());
            QColor ink = rgba(palette::muted);
            if (!enabled || !(spin->stepEnabled & step)) ink = faded(ink, 0.38);
            else if ((spin->activeSubControls & sub) && (spin->state & State_Sunken)) ink = input.focusedBorder;
            paintIcon(*painter, glyph, name, ink);
        }
        painter->restore();
        return;
    }
    if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option); box && control == CC_ComboBox) {
        const InputTheme& input = styleTheme().input;
        const bool enabled = box->state & State_Enabled;
        const bool open = box->state & State_On;
        const bool focused = (box->state & State_HasFocus) || open;
        const QRectF r = box->rect;
        const double width = focused ? input.focusedBorderWidth : input.borderWidth;
        const double radius = std::min(input.radius, r.height() / 2);
        QColor border = focused ? input.focusedBorder : input.border;
        if (!focused && (box->state & State_MouseOver) && enabled) border = rgba(palette::hint);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(border, width));
        painter->setBrush(enabled ? input.fill : rgba(palette::page));
        const double in = width / 2;
        painter->drawRoundedRect(r.adjusted(in, in, -in, -in), radius - in, radius - in);
        if (box->subControls & SC_ComboBoxArrow) {
            const QRectF area = subControlRect(CC_ComboBox, box, SC_ComboBoxArrow, widget);
            const double size = std::min<double>(kArrowSize, area.height() - 4);
            QRectF glyph(0, 0, size, size);
            glyph.moveCenter(area.center() - QPointF(area.width() > size + 12 ? 4 : 0, 0));
            QColor ink = focused ? input.focusedBorder : rgba(palette::muted);
            if (!enabled) ink = faded(ink, 0.38);
            paintIcon(*painter, glyph, open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), ink);
        }
        painter->restore();
        return;
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const ScrollbarTheme theme = deskScrollbars(usesOnDarkScrollbars(widget));
    const bool dragging = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
    const bool active = (bar->state & State_MouseOver) || dragging;
    const bool vertical = bar->orientation == Qt::Vertical;
    const double thickness = theme.thickness(active);
    const QRectF r = bar->rect;

    // Both the track and the thumb keep to the outer edge of the bar.
    const auto across = [&](const QRectF& along) {
        if (vertical) {
            const double right = bar->direction == Qt::RightToLeft ? r.left() + theme.crossAxisMargin + thickness
                                                                   : r.right() + 1 - theme.crossAxisMargin;
            return QRectF(right - thickness, along.top(), thickness, along.height());
        }
        const double bottom = r.bottom() + 1 - theme.crossAxisMargin;
        return QRectF(along.left(), bottom - thickness, along.width(), thickness);
    };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (active || !theme.trackOnlyWhileActive) {
        painter->setBrush(theme.trackColor());
        painter->drawRect(across(r));
    }
    if (bar->maximum > bar->minimum) {
        const QRectF thumb = across(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget));
        painter->setBrush(theme.thumbColor(active));
        painter->drawRoundedRect(thumb, theme.radius, theme.radius);
    }
    painter->restore();
}

int DeskStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_LineEdit_PasswordCharacter: return 0x2022;  // •
    case SH_LineEdit_PasswordMaskDelay: return 0;
    case SH_ScrollBar_Transient: return 0;
    case SH_ScrollBar_LeftClickAbsolutePosition: return 0;
    // A drop-down's list opens below it, as a menu of the field, and its
    // rows follow the pointer.
    case SH_ComboBox_Popup: return 0;
    case SH_ComboBox_ListMouseTracking: return 1;
    case SH_ComboBox_PopupFrameStyle: return QFrame::StyledPanel | QFrame::Plain;
    // Dialog buttons are the theme's, words without stock icons.
    case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void DeskStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (element == PE_IndicatorCheckBox) {
        const bool checked = option->state & (State_On | State_NoChange);
        paintCheckBox(*painter, QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), checked,
                      option->state & State_Enabled);
        return;
    }
    if (element == PE_FrameFocusRect) {
        if (const std::optional<ButtonKind> kind = themedKind(widget)) {
            if (option->state & State_KeyboardFocusChange) paintButtonFocus(*painter, *widget, *kind);
            return;
        }
    }
    if (element == PE_Frame && isDropDownList(widget)) {
        paintMenuCard(*painter, option->rect, styleTheme().menu, widget);
        return;
    }
    if (asMenu(widget)) {
        // The card is painted whole with the panel; the frame has nothing to add.
        if (element == PE_PanelMenu) {
            paintMenuCard(*painter, widget->rect(), styleTheme().menu, widget);
            return;
        }
        if (element == PE_FrameMenu) return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void DeskStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    // Whatever the rows leave of a menu is its card, already painted.
    if (element == CE_MenuEmptyArea && asMenu(widget)) return;
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || !asMenu(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const MenuTheme& menu = styleTheme().menu;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->save();
        const int y = item->rect.center().y();
        painter->setPen(QPen(menu.border, 1));
        painter->drawLine(item->rect.left() + menu.itemPaddingH, y, item->rect.right() - menu.itemPaddingH, y);
        painter->restore();
        return;
    }
    // The row's tint is the theme's; Fusion lays out its icon, text, check and
    // shortcut on the card as on any unselected row.
    QStyleOptionMenuItem row = *item;
    if ((row.state & State_Selected) && (row.state & State_Enabled))
        paintRowTint(*painter, QRectF(row.rect).adjusted(0, 1, 0, -1), menu);
    row.state &= ~State_Selected;
    QProxyStyle::drawControl(element, &row, painter, widget);
}

QSize DeskStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    if (type == CT_ComboBox) {
        const InputTheme& input = styleTheme().input;
        const QFont font = widget ? widget->font() : QApplication::font();
        // The label keeps a pixel clear at each end of its field.
        return {size.width() + int(input.paddingH) + kArrowArea + 4, std::max(size.height(), input.fieldHeight(font))};
    }
    if (type == CT_SpinBox) {
        const InputTheme& input = styleTheme().input;
        const QFont font = widget ? widget->font() : QApplication::font();
        return {size.width() + int(input.paddingH) + kStepArea + 4, std::max(size.height(), input.fieldHeight(font))};
    }
    if (type == CT_MenuItem && asMenu(widget)) {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->menuItemType != QStyleOptionMenuItem::Separator)
            s.setHeight(std::max(s.height(), styleTheme().menu.itemHeight));
        return s;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void DeskStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Tooltips are rounded boxes: their corners show what is behind them,
    // where the window system shows through (else they are square).
    if (widget->inherits("QTipLabel")) widget->setAttribute(Qt::WA_TranslucentBackground, windowsShowThrough());
    // Scrollbars repaint as the pointer comes and goes, to widen the thumb;
    // what they scroll under the pointer is hovered afresh.
    if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
        bar->setAttribute(Qt::WA_Hover);
        if (!bar->property("qbHoverAfterScroll").toBool()) {
            bar->setProperty("qbHoverAfterScroll", true);
            connect(bar, &QScrollBar::valueChanged, bar, [] { hoverAfterScroll(); });
        }
    }
    // Menus and drop-down lists are rounded cards over the page where the
    // window system shows through their corners; square cards elsewhere.
    if (asMenu(widget) || isDropDownList(widget)) widget->setAttribute(Qt::WA_TranslucentBackground, windowsShowThrough());
    if (auto* calendar = qobject_cast<QCalendarWidget*>(widget)) themeCalendar(calendar);
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        box->setAttribute(Qt::WA_Hover);
        box->setCursor(Qt::PointingHandCursor);
        // The stock rows give way to the theme's; rows a drop-down paints
        // itself (its own delegate) stay its own.
        QAbstractItemDelegate* rows = box->itemDelegate();
        if (!rows || rows->inherits("QComboBoxDelegate") || rows->inherits("QComboMenuDelegate")) {
            box->setItemDelegate(new DropDownRows(box));
            if (rows) rows->deleteLater();
        }
    }
}

} // namespace qb
