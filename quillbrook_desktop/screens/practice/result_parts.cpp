#include "quillbrook_desktop/screens/practice/result_parts.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <stdexcept>

namespace qb {

QuestionBank& AppCatalogueSource::bank() {
    if (!app_.bank()) throw std::logic_error("the student session is not open");
    return *app_.bank();
}

std::optional<QString> AppCatalogueSource::classLevel() const {
    return app_.student() ? app_.student()->classLevel : std::nullopt;
}

QWidget* styledText(const QString& text, const TextStyle& style, bool wrap, QWidget* parent) {
    auto* label = new StyledLabel(text, style, parent);
    label->setWordWrap(wrap);
    return label;
}

// ---- BoxButton ----

BoxButton::BoxButton(QString text, QString icon, QColor fill, QColor ink, bool outlined, int height, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), fill_(fill), ink_(ink), outlined_(outlined), height_(height) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize BoxButton::sizeHint() const {
    const TextStyle style = Qb::text().withWeight(600);
    const double textWidth = style.measure(text()).width();
    const double iconWidth = icon_.isEmpty() ? 0 : 20 + 8;
    return {int(std::ceil(textWidth + iconWidth + 2 * 18)), height_};
}

void BoxButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QColor fill = fill_;
    QColor ink = ink_;
    if (!isEnabled()) {
        fill.setAlphaF(fill.alphaF() * 0.4);
        ink.setAlphaF(0.6);
    }
    if (outlined_) {
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? fill.darker(110) : fill);
    }
    painter.drawRoundedRect(box, 12, 12);

    const TextStyle style = Qb::text(ink).withWeight(600);
    const QSizeF textSize = style.measure(text());
    const double iconWidth = icon_.isEmpty() ? 0 : 20 + 8;
    double x = (width() - textSize.width() - iconWidth) / 2;
    if (!icon_.isEmpty()) {
        paintIcon(painter, QRectF(x, (height() - 20) / 2.0, 20, 20), icon_, ink);
        x += iconWidth;
    }
    style.draw(painter, QPointF(x, (height() - textSize.height()) / 2), text());
    // On a fill the ring is inside the edge, in a colour the fill shows.
    if (showsFocusRing(this)) {
        if (outlined_) paintFocusRing(painter, QRectF(rect()), 12);
        else paintFocusRingOnFill(painter, QRectF(rect()), 12, fill_);
    }
}

// ---- PageAppBar ----

PageAppBar::PageAppBar(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(64);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 0, 24, 0);
    row_->setSpacing(12);

    auto* close = new BoxButton(QString(), QStringLiteral("close"), Qt::transparent, QColor::fromRgba(palette::ink),
                                false, 40, this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFixedWidth(40);
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (PageStack* stack = PageStack::of(this)) stack->pop();
    });
    close_ = close;
    row_->addWidget(close_);

    TextStyle style = Qb::title();
    style.size = 18;
    title_ = styledText(title, style, false, this);
    title_->setObjectName(QStringLiteral("appBarTitle"));
    row_->addWidget(title_, 1);
}

QString PageAppBar::title() const { return static_cast<StyledLabel*>(title_)->text(); }

void PageAppBar::addAction(QWidget* action) { row_->addWidget(action, 0, Qt::AlignVCenter); }

void PageAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(palette::cardBorder));
}

} // namespace qb
