#include "quillbrook_desktop/screens/exam/jb_skin.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/equal_figures.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace qb {

namespace {

TextStyle skinText(double size, QRgb color, int weight = 400) {
    TextStyle s = Qb::text(QColor::fromRgba(color));
    s.size = size;
    s.weight = weight;
    s.height.reset();
    return s;
}

} // namespace

// ---- Jb ----------------------------------------------------------------------

TextStyle Jb::text(double size, QRgb color, int weight) { return skinText(size, color, weight); }

QPalette Jb::theme() {
    QPalette p;
    const QColor inkColor = QColor::fromRgba(ink);
    p.setColor(QPalette::Window, QColor::fromRgba(page));
    p.setColor(QPalette::WindowText, inkColor);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor::fromRgba(passage));
    p.setColor(QPalette::Text, inkColor);
    p.setColor(QPalette::Button, Qt::white);
    p.setColor(QPalette::ButtonText, inkColor);
    p.setColor(QPalette::Highlight, QColor::fromRgba(navy));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor::fromRgba(muted));
    p.setColor(QPalette::Mid, QColor::fromRgba(line));
    return p;
}

void Jb::wear(QWidget* widget) {
    widget->setPalette(theme());
    widget->setAutoFillBackground(true);
}

// ---- JbButton ------------------------------------------------------------------

JbButton::JbButton(const QString& label, std::function<void()> action, QRgb color, bool fillWidth, QWidget* parent)
    : QAbstractButton(parent), color_(color) {
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(fillWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(skinText(16, Jb::white).font());
    setEnabled(bool(action));
    if (action) connect(this, &QAbstractButton::clicked, this, guard([action](auto&&...) { action(); }, "exam button"));
}

QSize JbButton::sizeHint() const {
    const QSizeF text = skinText(16, Jb::white).measure(this->text());
    return {int(std::ceil(text.width())) + 36, 42};
}

void JbButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.45);
    QColor fill = QColor::fromRgba(color_);
    if (isDown()) fill = fill.darker(115);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), Jb::radius, Jb::radius);
    p.setFont(font());
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text());
    p.setOpacity(1);
    // Every one is filled: the ring is inside the edge.
    if (showsFocusRing(this)) paintFocusRingOnFill(p, QRectF(rect()), Jb::radius, fill);
}

// ---- JbPanel ------------------------------------------------------------------

JbPanel::JbPanel(QWidget* content, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(0);
    column->addWidget(content);
}

void JbPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(Jb::line), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Jb::radius, Jb::radius);
}

// ---- TimerBox -----------------------------------------------------------------

TimerBox::TimerBox(std::chrono::milliseconds left, QWidget* parent) : QWidget(parent), left_(left) {
    setObjectName(QStringLiteral("timerBox"));
    setAccessibleName(QStringLiteral("Time left"));
    setAccessibleDescription(text());
}

QString TimerBox::text(std::chrono::milliseconds left) {
    const qint64 seconds = std::max<qint64>(0, left.count() / 1000);
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(seconds / 3600) + u':' + two(seconds / 60 % 60) + u':' + two(seconds % 60);
}

void TimerBox::setLeft(std::chrono::milliseconds left) {
    left_ = left;
    ++redraws_;
    setAccessibleDescription(text());
    update();
}

QSize TimerBox::sizeHint() const {
    const double width = equalFiguresWidth(skinText(17, Jb::navy, 700).font(), text());
    return {std::max(96, int(std::ceil(width)) + 20), 32};
}

void TimerBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool red = urgent();
    p.setPen(Qt::NoPen);
    p.setBrush(red ? QColor::fromRgba(Jb::red) : QColor(Qt::white));
    p.drawRoundedRect(QRectF(rect()), Jb::radius, Jb::radius);
    const TextStyle s = skinText(17, red ? Jb::white : Jb::navy, 700);
    p.setFont(s.font());
    p.setPen(s.color);
    const QFontMetricsF metrics(s.font());
    const double width = equalFiguresWidth(s.font(), text());
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    drawEqualFigures(p, QPointF((this->width() - width) / 2, baseline), text());
}

// ---- JbHeader -----------------------------------------------------------------

namespace {

// The 32 x 38 photo placeholder: a person on the photo colour, white edge.
class PhotoPlaceholder : public QWidget {
public:
    explicit PhotoPlaceholder(QWidget* parent) : QWidget(parent) { setFixedSize(32, 38); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QRectF inner = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.fillRect(inner, QColor::fromRgba(Jb::photo));
        paintIcon(p, inner.adjusted(2, 4, -2, -4), QStringLiteral("person"), QColor::fromRgba(Jb::photoIcon));
    }
};

} // namespace

JbHeader::JbHeader(const QString& name, const QString& candidateNo, TimerBox* timer, QWidget* parent)
    : QWidget(parent), timer_(timer) {
    setObjectName(QStringLiteral("jbHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* title = new StyledLabel(QStringLiteral("UTME practice "), skinText(16, Jb::white, 700), this);
    QColor faint(Qt::white);
    faint.setAlphaF(0.8);
    TextStyle faintStyle = skinText(14, Jb::white);
    faintStyle.color = faint;
    auto* kind = new StyledLabel(QStringLiteral("(JAMB-style)"), faintStyle, this);
    top->addWidget(title);
    top->addWidget(kind);
    top->addStretch(1);
    if (timer_) {
        timer_->setParent(this);
        top->addWidget(timer_);
    }
    column->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    bottom->addWidget(new PhotoPlaceholder(this));
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* nameLabel = new StyledLabel(name, skinText(14, Jb::white, 600), this);
    nameLabel->setObjectName(QStringLiteral("candidateName"));
    nameLabel->setElide(Qt::ElideRight);
    auto* number = new StyledLabel(candidateNo, skinText(14, Jb::white), this);
    number->setObjectName(QStringLiteral("candidateNo"));
    number->setEqualFigures(true);
    who->addWidget(nameLabel);
    who->addWidget(number);
    bottom->addLayout(who, 1);
    column->addLayout(bottom);
}

void JbHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Jb::navy));
}

// ---- JbFootNote -----------------------------------------------------------------

JbFootNote::JbFootNote(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("jbFootNote"));
    // Nothing to say: no height, nothing drawn.
    setFixedHeight(0);
}

} // namespace qb
