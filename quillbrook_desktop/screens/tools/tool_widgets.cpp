#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include "quillbrook_desktop/screens/tools/slider_text.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/equal_figures.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

namespace {

// The style the toolkit gives button labels: what a segment's words are
// measured and drawn in.
const TextStyle& segmentLabel() {
    static const TextStyle style = deskTheme().button(ButtonKind::outlined).label;
    return style;
}

constexpr double kSegmentPadding = 28;  // a segment's room around its label
constexpr int kSegmentMinHeight = 40;
constexpr int kChipSpacing = 8;

int textFlags() { return Qt::AlignCenter | Qt::TextWordWrap; }

} // namespace

// ---- Choices ----------------------------------------------------------------

ChoicesChip::ChoicesChip(const QString& label, QWidget* parent) : ChoiceChip(label, parent) { setShowsCheck(false); }

ChoicesSegment::ChoicesSegment(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

int ChoicesSegment::heightAt(int width) const {
    const QFontMetricsF metrics(segmentLabel().font());
    const double inner = std::max(1.0, width - kSegmentPadding);
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, inner, 1e6), textFlags(), text());
    return std::max(kSegmentMinHeight, int(std::ceil(bounds.height() + 16)));
}

void ChoicesSegment::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChoicesSegment::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ChoicesSegment::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    static const ColorScheme colors = deskTheme().colors;
    // The bar draws the outline; a segment fills its own part, rounded at
    // the bar's ends.
    const auto* bar = parentWidget();
    const QRectF whole(QPointF(-x(), -y()), QSizeF(bar->size()));
    const double radius = std::min(20.0, whole.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(whole.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    p.setClipPath(shape);
    QColor fill = Qt::transparent;
    if (isChecked()) fill = QColor::fromRgba(colors.secondaryContainer);
    else if (hover_ || isDown()) fill = palette::mix(Qt::transparent, QColor::fromRgba(colors.onSurface), 0.06);
    p.fillRect(rect(), fill);
    p.setClipping(false);
    const TextStyle style = segmentLabel();
    p.setFont(style.font());
    p.setPen(QColor::fromRgba(isChecked() ? colors.onSecondaryContainer : colors.onSurface));
    p.drawText(QRectF(rect()).adjusted(kSegmentPadding / 2, 0, -kSegmentPadding / 2, 0), textFlags(), text());
    // Keyboard focus only: a click, or a pick made by the lab, leaves no
    // ring on the segment that last had the focus.
    if (showsFocusRing(this)) {
        p.setPen(QPen(QColor::fromRgba(palette::primary), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 8, 8);
    }
}

namespace {

// The segmented button's frame: one outline around the segments and a line
// between each two.
class SegmentBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor line = QColor::fromRgba(palette::outline);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = std::min(20.0, r.height() / 2);
        p.setPen(QPen(line, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, radius, radius);
        const QList<QWidget*> segments = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* segment : segments)
            if (segment->x() > 0) p.drawLine(QPointF(segment->x() + 0.5, r.top()), QPointF(segment->x() + 0.5, r.bottom()));
    }
};

} // namespace

ChoicesBase::ChoicesBase(QWidget* parent) : QWidget(parent), bar_(new SegmentBar(this)), wrap_(new QWidget(this)) {
    auto* chips = new WrapLayout(kChipSpacing, kChipSpacing, wrap_);
    chips->setContentsMargins(0, 0, 0, 0);
    wrap_->hide();
    // Its height follows its width (chips wrap), as a wrapping label's does.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool ChoicesBase::fitsSegmented(const QStringList& labels, double width, bool wholeLabels) {
    if (!std::isfinite(width) || labels.isEmpty()) return true;
    const double share = width / labels.size() - kSegmentPadding;
    for (const QString& label : labels) {
        const QStringList parts = wholeLabels ? QStringList{label} : label.split(QLatin1Char(' '));
        for (const QString& part : parts)
            if (segmentLabel().measure(part).width() > share) return false;
    }
    return true;
}

void ChoicesBase::setWholeLabels(bool whole) {
    if (whole == wholeLabels_) return;
    wholeLabels_ = whole;
    chooseForm(width());
    updateGeometry();
}

QList<QAbstractButton*> ChoicesBase::buttons() const {
    QList<QAbstractButton*> out;
    if (segmented_)
        for (auto* s : segments_) out.append(s);
    else
        for (auto* c : chips_) out.append(c);
    return out;
}

namespace {
QList<QAbstractButton*> buttonsOf(const QList<ChoicesSegment*>& segments, const QList<ChoicesChip*>& chips) {
    QList<QAbstractButton*> out;
    for (auto* s : segments) out.append(s);
    for (auto* c : chips) out.append(c);
    return out;
}
} // namespace

void ChoicesBase::setLabels(const QStringList& labels) {
    if (labels == labels_) return;
    labels_ = labels;
    // A pick may be what changed the options: the button it came from is
    // still in its click, so the old buttons go once it has returned.
    for (QAbstractButton* old : buttonsOf(segments_, chips_)) {
        wrap_->layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    segments_.clear();
    chips_.clear();
    for (int i = 0; i < labels_.size(); ++i) {
        auto* segment = new ChoicesSegment(labels_[i], bar_);
        connect(segment, &QAbstractButton::clicked, this, [this, i] {
            syncChecks();  // the selection is the tool's to change
            if (i != selectedIndex_) picked(i);
        });
        segment->show();  // the bar may be on screen already
        segments_.append(segment);
        auto* chip = new ChoicesChip(labels_[i], wrap_);
        connect(chip, &QAbstractButton::clicked, this, [this, i] {
            syncChecks();
            picked(i);  // also when it is already the one selected
        });
        wrap_->layout()->addWidget(chip);
        chips_.append(chip);
    }
    syncChecks();
    chooseForm(width());
    updateGeometry();
}

void ChoicesBase::setSelectedIndex(int index) {
    selectedIndex_ = index;
    syncChecks();
}

void ChoicesBase::syncChecks() {
    for (int i = 0; i < segments_.size(); ++i) segments_[i]->setChecked(i == selectedIndex_);
    for (int i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(i == selectedIndex_);
}

int ChoicesBase::heightForWidth(int width) const {
    if (fitsSegmented(labels_, width, wholeLabels_)) {
        int h = kSegmentMinHeight;
        const int share = segments_.isEmpty() ? width : width / int(segments_.size());
        for (auto* s : segments_) h = std::max(h, s->heightAt(share));
        return h;
    }
    return wrap_->layout()->heightForWidth(width);
}

QSize ChoicesBase::sizeHint() const {
    double widest = 0;
    for (const QString& label : labels_) widest = std::max(widest, segmentLabel().measure(label).width());
    const int width = int(std::ceil((widest + kSegmentPadding + 2) * std::max<qsizetype>(1, labels_.size())));
    return {width, heightForWidth(width)};
}

QSize ChoicesBase::minimumSizeHint() const {
    // As narrow as the widest chip; the height at the width given comes
    // from heightForWidth, so the least height is the segmented button's.
    int widest = 0;
    for (auto* chip : chips_) widest = std::max(widest, chip->sizeHint().width());
    return {widest, heightForWidth(sizeHint().width())};
}

void ChoicesBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseForm(width());
}

void ChoicesBase::chooseForm(int width) {
    segmented_ = fitsSegmented(labels_, width, wholeLabels_);
    bar_->setVisible(segmented_);
    wrap_->setVisible(!segmented_);
    if (segmented_) {
        bar_->setGeometry(0, 0, width, heightForWidth(width));
        layoutSegments();
    } else {
        wrap_->setGeometry(0, 0, width, std::max(height(), heightForWidth(width)));
    }
}

void ChoicesBase::layoutSegments() {
    const int n = int(segments_.size());
    if (n == 0) return;
    const int w = bar_->width();
    for (int i = 0; i < n; ++i) {
        const int left = w * i / n;
        const int right = w * (i + 1) / n;
        segments_[i]->setGeometry(left, 0, right - left, bar_->height());
    }
    bar_->update();
}

// ---- SliderRow --------------------------------------------------------------

namespace {

// The characters the typing box keeps: digits, the number's punctuation,
// the space and, for a compass row, the four letters. Anything else typed
// or pasted is dropped, the rest of the text kept.
class TypingFilter : public QValidator {
public:
    TypingFilter(bool compass, QObject* parent) : QValidator(parent), compass_(compass) {}
    void setCompass(bool compass) { compass_ = compass; }

    State validate(QString& input, int& pos) const override {
        QString kept;
        kept.reserve(input.size());
        int cursor = pos;
        for (int i = 0; i < input.size(); ++i) {
            if (allowed(input[i]))
                kept.append(input[i]);
            else if (i < pos)
                --cursor;
        }
        input = kept;
        pos = cursor;
        return Acceptable;
    }

private:
    bool allowed(QChar c) const {
        if (c.unicode() >= '0' && c.unicode() <= '9') return true;
        if (QStringLiteral(".,+-/: \u2212").contains(c)) return true;
        return compass_ && QStringLiteral("NSEWnsew").contains(c);
    }
    bool compass_;
};

// The typing box's outline, stronger while its field has the focus.
class TypingBox : public QWidget {
public:
    TypingBox(std::function<bool()> focused, QWidget* parent) : QWidget(parent), focused_(std::move(focused)) {}
    QColor colour;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool focused = focused_();
        QColor line = colour;
        if (!focused) line.setAlphaF(0.55f);
        const double width = focused ? 2 : 1.2;
        p.setPen(QPen(line, width));
        p.setBrush(QColor::fromRgba(palette::white));
        p.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 10, 10);
    }

private:
    std::function<bool()> focused_;
};

TextStyle valueStyle(const QColor& colour) { return Qb::text(colour).withWeight(700); }

} // namespace

// The value text: underlined with dots and tinted on hover when a tap opens
// the typing box; digits of equal width, so a changing value stays put.
class SliderRow::ValueText : public QWidget {
public:
    explicit ValueText(SliderRow* row) : QWidget(row), row_(row) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Its hint comes sooner than the toolkit's own tool tips.
        tipTimer_.setSingleShot(true);
        tipTimer_.setInterval(600);
        connect(&tipTimer_, &QTimer::timeout, this, [this] {
            if (hover_ && !toolTip().isEmpty())
                QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
        });
    }

    void set(const QString& text, const QColor& colour, bool typeable) {
        if (!typeable) tipTimer_.stop();
        text_ = text;
        colour_ = colour;
        typeable_ = typeable;
        setCursor(typeable ? Qt::IBeamCursor : Qt::ArrowCursor);
        setToolTip(typeable ? QStringLiteral("Type a value") : QString());
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    bool hovered() const { return hover_; }

    QSize sizeHint() const override {
        const TextStyle style = valueStyle(colour_);
        return {int(std::ceil(equalFiguresWidth(style.font(), text_))) + 2 * kPad,
                int(std::ceil(style.lineHeight())) + 6};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (typeable_ && hover_) {
            QColor tint = colour_;
            tint.setAlphaF(0.10f);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        const TextStyle style = valueStyle(colour_);
        const QFont font = style.font();
        const QFontMetricsF metrics(font);
        const double baseline = (height() - style.lineHeight()) / 2 +
                                (style.lineHeight() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
        p.setFont(font);
        p.setPen(colour_);
        drawEqualFigures(p, QPointF(kPad, baseline), text_);
        if (typeable_) {
            QPen dots(colour_, 1.2, Qt::DotLine);
            p.setPen(dots);
            const double y = baseline + metrics.descent() * 0.6 + 1;
            p.drawLine(QPointF(kPad, y), QPointF(width() - kPad, y));
        }
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) return true;  // shown by tipTimer_
        return QWidget::event(event);
    }
    void enterEvent(QEnterEvent*) override {
        hover_ = true;
        if (typeable_) tipTimer_.start();
        update();
    }
    void leaveEvent(QEvent*) override {
        hover_ = false;
        tipTimer_.stop();
        QToolTip::hideText();
        update();
    }
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(typeable_); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (typeable_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            tipTimer_.stop();
            row_->start();
        }
    }

private:
    static constexpr int kPad = 4;
    SliderRow* row_;
    QString text_;
    QColor colour_;
    bool typeable_ = true;
    bool hover_ = false;
    QTimer tipTimer_;
};

// The typing box's field: Enter applies, Esc closes without applying (and
// goes no further, so a page's Esc is not run), and losing the focus to
// another widget applies.
class SliderRow::Field : public QLineEdit {
public:
    Field(SliderRow* row, QWidget* parent) : QLineEdit(parent), row_(row) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();
            row_->cancel();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            row_->commit();
            return;
        default:
            QLineEdit::keyPressEvent(event);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (parentWidget()) parentWidget()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (parentWidget()) parentWidget()->update();
        // A menu of the field (paste) or another window taking the keyboard
        // leaves the box open.
        if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
        row_->commit();
    }

private:
    SliderRow* row_;
};

RowSlider::RowSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent), colour_(QColor::fromRgba(palette::primary)) {
    setFixedHeight(28);
    setCursor(Qt::PointingHandCursor);
}

void RowSlider::setColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

double RowSlider::knobX(int position) const {
    const double span = std::max(0.0, width() - 2.0 * kKnobReach);
    const int range = maximum() - minimum();
    const double fraction = range > 0 ? double(std::clamp(position, minimum(), maximum()) - minimum()) / range : 0;
    return kKnobReach + fraction * span;
}

int RowSlider::positionAt(double x) const {
    const double span = width() - 2.0 * kKnobReach;
    const double fraction = span > 0 ? std::clamp((x - kKnobReach) / span, 0.0, 1.0) : 0;
    return minimum() + int(std::lround(fraction * (maximum() - minimum())));
}

void RowSlider::mousePressEvent(QMouseEvent* event) {
    // A press on the track moves the thumb there and holds it for a drag;
    // the thumb is placed as it is painted, its ends a full knob inside the
    // slider.
    if (event->button() != Qt::LeftButton) return QSlider::mousePressEvent(event);
    const double x = event->position().x();
    const double r = isSliderDown() ? 11 : 10;
    grabOffset_ = std::abs(x - knobX(sliderPosition())) <= r ? x - knobX(sliderPosition()) : 0;
    setSliderDown(true);
    setSliderPosition(positionAt(x - grabOffset_));
    event->accept();
}

void RowSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) return QSlider::mouseMoveEvent(event);
    setSliderPosition(positionAt(event->position().x() - grabOffset_));
    event->accept();
}

void RowSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!isSliderDown() || event->button() != Qt::LeftButton) return QSlider::mouseReleaseEvent(event);
    setSliderDown(false);
    event->accept();
}

void RowSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cy = height() / 2.0;
    const double cx = knobX(sliderPosition());
    const double left = kKnobReach, right = std::max(left, width() - kKnobReach);
    QColor rest = colour_;
    rest.setAlphaF(0.24f);
    p.setPen(Qt::NoPen);
    p.setBrush(rest);
    p.drawRoundedRect(QRectF(left, cy - 2, right - left, 4), 2, 2);
    QColor active = colour_;
    if (!isEnabled()) active.setAlphaF(0.4f);
    p.setBrush(active);
    p.drawRoundedRect(QRectF(left, cy - 2, std::max(0.0, cx - left), 4), 2, 2);
    const double r = isSliderDown() ? 11 : 10;
    if (hasFocus()) {
        QColor halo = colour_;
        halo.setAlphaF(0.16f);
        p.setBrush(halo);
        const double haloR = std::min(r + 5, cy);
        p.drawEllipse(QPointF(cx, cy), haloR, haloR);
        p.setBrush(active);
    }
    p.drawEllipse(QPointF(cx, cy), r, r);
}

namespace {

// The slider's grid: its divisions, or fine steps for a continuous slider.
int resolution(const SliderRowSetup& setup) {
    return setup.divisions && *setup.divisions > 0 ? *setup.divisions : 1000;
}

slider_text::SliderRange rangeOf(const SliderRowSetup& setup, const QString& unit) {
    return {setup.min, setup.max, setup.divisions.value_or(0), setup.scale, unit, setup.compass};
}

} // namespace

SliderRow::SliderRow(SliderRowSetup setup, QWidget* parent) : QWidget(parent), setup_(std::move(setup)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    label_ = new StyledLabel(setup_.label, Qb::text().withWeight(500), this);
    label_->setWordWrap(true);
    top->addWidget(label_, 1, Qt::AlignVCenter);
    valueView_ = new ValueText(this);
    top->addWidget(valueView_, 0, Qt::AlignRight | Qt::AlignVCenter);

    auto* box = new TypingBox([this] { return field_ && field_->hasFocus(); }, this);
    box_ = box;
    box_->setFixedWidth(132);
    auto* boxRow = new QHBoxLayout(box_);
    boxRow->setContentsMargins(10, 4, 10, 4);
    boxRow->setSpacing(4);
    field_ = new Field(this, box_);
    field_->setFrame(false);
    field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; padding: 0; }"));
    field_->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhPreferNumbers);
    field_->setValidator(new TypingFilter(setup_.compass, field_));
    boxRow->addWidget(field_, 1);
    suffix_ = new StyledLabel(QString(), Qb::small(), box_);
    boxRow->addWidget(suffix_, 0, Qt::AlignVCenter);
    box_->hide();
    top->addWidget(box_, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(top);

    slider_ = new RowSlider(this);
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        const double v = setup_.min + (setup_.max - setup_.min) * position / resolution(setup_);
        if (setup_.onChanged) setup_.onChanged(v);
    });
    column->addWidget(slider_);

    messageLine_ = new StyledLabel(QString(), Qb::small(), this);
    messageLine_->setWordWrap(true);
    messageLine_->hide();
    column->addWidget(messageLine_);

    refresh();
}

SliderRow::~SliderRow() {
    if (messageTimer_) messageTimer_->stop();
}

void SliderRow::setSetup(SliderRowSetup setup) {
    setup_ = std::move(setup);
    refresh();
}

void SliderRow::setValue(double value, std::optional<QString> valueText) {
    // A tool sets every row at each of its rebuilds; a row whose figure
    // stays leaves its widgets alone rather than repaint them, but its
    // slider still goes back to the figure (a drag the tool held back).
    if (value == setup_.value && (!valueText || valueText == setup_.valueText)) {
        placeSlider();
        return;
    }
    setup_.value = value;
    if (valueText) setup_.valueText = std::move(valueText);
    refresh();
}

std::optional<double> SliderRow::parse(const QString& text) { return slider_text::parse(text); }
QString SliderRow::unitOf(const QString& text) { return slider_text::unitOf(text); }
QString SliderRow::plain(double value) { return slider_text::plain(value); }

QColor SliderRow::colour() const {
    return setup_.colour.isValid() ? setup_.colour : QColor::fromRgba(palette::primary);
}

QString SliderRow::valueText() const {
    if (setup_.valueText) return *setup_.valueText;
    const QString number = plain(setup_.value);
    return setup_.unit.isEmpty() ? number : number + QLatin1Char(' ') + setup_.unit;
}

QString SliderRow::unit() const {
    if (setup_.compass) return QStringLiteral("\u00B0");
    if (setup_.typedUnit) return *setup_.typedUnit;
    if (!setup_.valueText) return setup_.unit;
    return unitOf(*setup_.valueText);
}

std::optional<QChar> SliderRow::letter() const {
    if (!setup_.valueText || setup_.valueText->isEmpty()) return std::nullopt;
    const QChar last = setup_.valueText->back();
    if (QStringLiteral("NSEW").contains(last)) return last;
    return std::nullopt;
}

QString SliderRow::show(double value) const { return slider_text::show(rangeOf(setup_, unit()), value); }

QLineEdit* SliderRow::field() const { return field_; }
QWidget* SliderRow::valueView() const { return valueView_; }

void SliderRow::refresh() {
    const QColor accent = colour();
    label_->setText(setup_.label);
    valueView_->set(valueText(), accent, setup_.typeable);
    static_cast<TypingBox*>(box_)->colour = accent;
    box_->update();
    QPalette fieldPalette = field_->palette();
    fieldPalette.setColor(QPalette::Text, accent);
    field_->setPalette(fieldPalette);
    field_->setFont(valueStyle(accent).font());
    static_cast<TypingFilter*>(const_cast<QValidator*>(field_->validator()))->setCompass(setup_.compass);
    suffix_->setText(unit());
    suffix_->setVisible(!unit().isEmpty());
    slider_->setColour(accent);
    placeSlider();
    showForm();
}

void SliderRow::placeSlider() {
    const QSignalBlocker block(slider_);
    const int steps = resolution(setup_);
    slider_->setRange(0, steps);
    const double span = setup_.max - setup_.min;
    const double clamped = std::clamp(setup_.value, std::min(setup_.min, setup_.max), std::max(setup_.min, setup_.max));
    slider_->setValue(span > 0 ? int(std::lround((clamped - setup_.min) / span * steps)) : 0);
    slider_->setEnabled(span > 0);
}

void SliderRow::showForm() {
    valueView_->setVisible(!typing_);
    box_->setVisible(typing_);
}

void SliderRow::start() {
    QString text;
    if (setup_.compass && letter())
        text = plain(std::abs(setup_.value)) + *letter();
    else
        text = plain(setup_.value * setup_.scale).replace(QChar(0x2212), QLatin1Char('-'));
    field_->setText(text);
    field_->selectAll();
    typing_ = true;
    clearMessage();
    showForm();
    // Once the box is shown, it takes the keyboard, if the row is still up.
    QTimer::singleShot(0, this, [this] {
        if (typing_ && isVisible()) field_->setFocus(Qt::OtherFocusReason);
    });
}

void SliderRow::commit() {
    if (!typing_) return;
    const QString text = field_->text();
    const bool hadFocus = field_->hasFocus();
    typing_ = false;
    showForm();
    if (hadFocus) slider_->setFocus(Qt::OtherFocusReason);
    const slider_text::SliderCommit result = slider_text::commit(rangeOf(setup_, unit()), text);
    const QPointer<SliderRow> self(this);
    if (result.value && setup_.onChanged) setup_.onChanged(*result.value);
    if (self && !result.message.isEmpty()) say(result.message);
}

void SliderRow::cancel() {
    if (!typing_) return;
    const bool hadFocus = field_->hasFocus();
    typing_ = false;
    showForm();
    if (hadFocus) slider_->setFocus(Qt::OtherFocusReason);
}

void SliderRow::say(const QString& message) {
    if (messageTimer_) messageTimer_->stop();
    message_ = message;
    messageLine_->setText(message);
    showMessageLine(true);
    if (!messageTimer_) messageTimer_ = tickers_ ? tickers_() : qtTicker();
    messageTimer_->start(4000, [this] { clearMessage(); });
}

void SliderRow::clearMessage() {
    if (messageTimer_) messageTimer_->stop();
    if (!message_) return;
    message_.reset();
    showMessageLine(false);
}

void SliderRow::showMessageLine(bool shown) {
    if (messageAnimation_) messageAnimation_->stop();
    if (!PrefsScope::motionIfProvided(this)) {
        messageLine_->setMaximumHeight(QWIDGETSIZE_MAX);
        messageLine_->setVisible(shown);
        return;
    }
    // The line opens and closes over a moment rather than jumping.
    const int from = messageLine_->isVisible() ? messageLine_->height() : 0;
    const int to = shown ? messageLine_->heightForWidth(std::max(1, width())) : 0;
    messageLine_->setMaximumHeight(from);
    messageLine_->show();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(180);
    connect(animation, &QVariantAnimation::valueChanged, messageLine_,
            [line = messageLine_](const QVariant& v) { line->setMaximumHeight(v.toInt()); });
    connect(animation, &QVariantAnimation::finished, messageLine_, [line = messageLine_, shown] {
        line->setMaximumHeight(QWIDGETSIZE_MAX);
        line->setVisible(shown);
    });
    messageAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace qb
