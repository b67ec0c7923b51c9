#include "quillbrook_desktop/widgets/panels.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qb {

namespace {
constexpr int kPanelBorder = 1;
}

// ---- Panel ----------------------------------------------------------------

Panel::Panel(QWidget* child, QMargins padding, QColor fill, QColor border, double radius, QWidget* parent)
    : QWidget(parent), child_(child), padding_(padding), fill_(fill), border_(border), radius_(radius) {
    auto* layout = new QVBoxLayout(this);
    // The border is drawn inside the box, so the child sits inside it too.
    layout->setContentsMargins(padding + QMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder));
    layout->setSpacing(0);
    if (child_) layout->addWidget(child_);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    BoxDecoration{fill_, border_, double(kPanelBorder), radius_}.paint(p, rect());
}

// ---- PageBody -------------------------------------------------------------

PageBody::PageBody(const QList<QWidget*>& children, int gap, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the page's controls, never to the page itself (Tab to a
    // control scrolls it into view).
    setFocusPolicy(Qt::NoFocus);
    // The page's own background shows through.
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pageBodyContent"));
    content->setAutoFillBackground(false);
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(32, 24, 32, 36);
    list_->setSpacing(gap);
    list_->addStretch(1);
    setWidget(content);
    for (QWidget* child : children) addChild(child);
}

void PageBody::addChild(QWidget* child) {
    // Before the stretch that keeps the list at the top.
    list_->insertWidget(list_->count() - 1, child);
}

// ---- NightPanel -----------------------------------------------------------

NightPanel::NightPanel(QWidget* child, QMargins padding, std::optional<QColor> glow, QWidget* parent)
    : QWidget(parent), child_(child), glow_(glow) {
    QPalette pal = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, Qt::white);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    if (child_) layout->addWidget(child_);
}

QRectF NightPanel::glowRect(const QSizeF& size) {
    constexpr double diameter = 220;
    return QRectF(size.width() + 60 - diameter, -70, diameter, diameter);
}

void NightPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect(), 24, 24);
    p.setClipPath(clip);
    p.fillRect(rect(), QColor::fromRgba(palette::night));
    if (glow_) {
        QColor c = *glow_;
        c.setAlphaF(0.45f);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(glowRect(size()));
    }
}

// ---- ComingPanel ----------------------------------------------------------

ComingPanel::ComingPanel(QString icon, QColor color, QString title, QString body, QStringList points, QWidget* parent)
    : QWidget(parent), points_(std::move(points)) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(22);
    row->addWidget(new IconTile(std::move(icon), color, 64, 20, 34), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The chip with the 10 below it, as one piece that an empty state
    // (EmptyPanel) leaves out.
    auto* chipRow = new QWidget;
    chipRow->setObjectName(QStringLiteral("comingChip"));
    auto* chipLayout = new QVBoxLayout(chipRow);
    chipLayout->setContentsMargins(0, 0, 0, 10);
    chipLayout->addWidget(new Chip(QStringLiteral("Coming in the next update"), QColor::fromRgba(0xFFF4F3FF),
                                   QColor::fromRgba(0xFF6941C6)),
                          0, Qt::AlignLeft);
    column->addWidget(chipRow);
    auto* titleLabel = new StyledLabel(title, Qb::h2());
    titleLabel->setObjectName(QStringLiteral("comingTitle"));
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    column->addSpacing(8);
    auto* bodyLabel = new StyledLabel(body, Qb::text());
    bodyLabel->setObjectName(QStringLiteral("comingBody"));
    bodyLabel->setWordWrap(true);
    column->addWidget(bodyLabel);
    const TextStyle pointStyle{14, 400, 1.45, std::nullopt, {}, QColor::fromRgba(palette::body)};
    for (const QString& point : std::as_const(points_)) {
        column->addSpacing(10);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(new Icon(QStringLiteral("check_circle"), 18, color), 0, Qt::AlignTop);
        auto* text = new StyledLabel(point, pointStyle);
        text->setObjectName(QStringLiteral("comingPoint"));
        text->setWordWrap(true);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    row->addLayout(column, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(content, QMargins(28, 28, 28, 28)));
}

} // namespace qb
