#include "quillbrook_desktop/screens/exam/utme/exam_views.h"

#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/exam/utme/utme_palette.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace qb {

QColor towardBlack(QColor color, double amount) {
    const double keep = 1.0 - amount;
    return QColor::fromRgbF(float(color.redF() * keep), float(color.greenF() * keep), float(color.blueF() * keep),
                            color.alphaF());
}

// ---- Protected ----

Protected::Protected(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("protected"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child_) layout->addWidget(child_);
    AppWindow::protect(true);
}

Protected::~Protected() { AppWindow::protect(false); }

// ---- ExamAcePill ----

namespace {

using namespace utme;

TextStyle pillStyle(std::optional<AceState> state) {
    TextStyle style = Qb::text(ExamAcePill::ink(state));
    style.size = 12;
    style.weight = 800;
    return style;
}

constexpr double kExamPillPadX = 10;
constexpr double kExamPillHeight = 24;
constexpr double kExamPillTrophy = 14;

} // namespace

ExamAcePill::ExamAcePill(std::optional<AceState> state, std::optional<double> fraction, QWidget* parent)
    : QWidget(parent), state_(state), text_(text(state, fraction)) {
    setObjectName(QStringLiteral("examAcePill"));
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString ExamAcePill::text(std::optional<AceState> state, std::optional<double> fraction) {
    if (!state) return QStringLiteral("New");
    QString label = aceLabel(*state);
    if (fraction) label += QStringLiteral(" · %1%").arg(qint64(std::round(*fraction * 100)));
    return label;
}

QColor ExamAcePill::background(std::optional<AceState> state) {
    if (!state) return QColor::fromRgba(0xFFF2F4F9);
    switch (*state) {
    case AceState::aced: return QColor::fromRgba(0xFFFFF6D6);
    case AceState::nearly: return QColor::fromRgba(0xFFFFF1E0);
    case AceState::notYet: break;
    }
    return QColor::fromRgba(0xFFEEF1F8);
}

QColor ExamAcePill::ink(std::optional<AceState> state) {
    if (!state) return QColor::fromRgba(kGreyBlue);
    switch (*state) {
    case AceState::aced: return towardBlack(QColor::fromRgba(kGold), 0.35);
    case AceState::nearly: return towardBlack(QColor::fromRgba(kOrange), 0.35);
    case AceState::notYet: break;
    }
    return towardBlack(QColor::fromRgba(kGreyBlue), 0.35);
}

QSize ExamAcePill::sizeHint() const {
    const QSizeF text = pillStyle(state_).measure(text_);
    double width = 2 * kExamPillPadX + text.width();
    if (state_ == AceState::aced) width += kExamPillTrophy + 4;
    return QSize(int(std::ceil(width)), int(std::max(kExamPillHeight, std::ceil(text.height()) + 6)));
}

void ExamAcePill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(background(state_));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    double x = kExamPillPadX;
    if (state_ == AceState::aced) {
        paintIcon(p, QRectF(x, (box.height() - kExamPillTrophy) / 2, kExamPillTrophy, kExamPillTrophy), QStringLiteral("emoji_events"),
                  QColor::fromRgba(kGold));
        x += kExamPillTrophy + 4;
    }
    const TextStyle style = pillStyle(state_);
    style.draw(p, QPointF(x, (box.height() - style.lineHeight()) / 2), text_);
}

// ---- Bubble ----

Bubble::Bubble(QString icon, QColor color, double size, bool filled, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), color_(color), size_(size), filled_(filled) {
    setObjectName(QStringLiteral("bubble"));
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

void Bubble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, size_, size_);
    QColor ground = color_;
    if (!filled_) ground.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(square, radius(), radius());
    const double icon = iconSize();
    paintIcon(p, QRectF((size_ - icon) / 2, (size_ - icon) / 2, icon, icon), icon_,
              filled_ ? QColor(Qt::white) : color_);
}

// ---- SectionTitle ----

SectionTitle::SectionTitle(const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sectionTitle"));
    TextStyle style = Qb::title(QColor::fromRgba(palette::ink));
    style.size = 17;
    style.weight = 800;
    label_ = namedText(text, style, QStringLiteral("sectionTitleText"), true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 22, 0, 10);
    layout->addWidget(label_);
}

QString SectionTitle::text() const { return static_cast<QLabel*>(label_)->text(); }

// ---- Notice ----

Notice::Notice(QString icon, QString title, std::optional<QString> body, QColor color, QWidget* parent)
    : QWidget(parent), color_(color) {
    setObjectName(QStringLiteral("notice"));
    TextStyle titleStyle = Qb::text(towardBlack(color, 0.35));
    titleStyle.weight = 800;
    QList<QWidget*> texts{namedText(title, titleStyle, QStringLiteral("noticeTitle"), true)};
    if (body) texts.append(namedText(*body, Qb::text(), QStringLiteral("noticeBody"), true));
    auto* column = columnOf(texts, 4);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 12, 14, 12);
    line->setSpacing(10);
    auto* mark = new Icon(std::move(icon), 20, color);
    line->addWidget(mark, 0, Qt::AlignTop);
    line->addWidget(column, 1);
}

void Notice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_;
    fill.setAlphaF(0.08f);
    QColor border = color_;
    border.setAlphaF(0.22f);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

} // namespace qb
