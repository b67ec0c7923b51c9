#include "quillbrook_desktop/teacher/views/teacher_marks.h"

#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace qb {

KindLook kindLook(const QString& kind) {
    if (kind == QLatin1String("test"))
        return {QStringLiteral("Test"), QStringLiteral("checklist"), 0xFFE0F2FE, 0xFF0B6A8A};
    if (kind == QLatin1String("practice"))
        return {QStringLiteral("Practice"), QStringLiteral("self_improvement"), 0xFFDCFCE7, 0xFF166534};
    return {QStringLiteral("Examination"), QStringLiteral("military_tech"), 0xFFEDE9FE, 0xFF5B21B6};
}

StatusLook statusLook(const QString& status) {
    if (status == QLatin1String("open")) return {QStringLiteral("Open"), 0xFF05603A, 0xFFECFDF3};
    if (status == QLatin1String("scheduled")) return {QStringLiteral("Coming up"), 0xFF1D3A8A, 0xFFEEF4FF};
    if (status == QLatin1String("closed")) return {QStringLiteral("Closed"), 0xFF3B4170, 0xFFE9EBF5};
    return {QStringLiteral("Draft"), 0xFFB54708, 0xFFFFF1E0};
}

PendingLook pendingLook(const std::optional<QString>& refused, qint64 count) {
    const QString held = QStringLiteral("error");
    if (refused) return {held, 0xFFB42318, QStringLiteral("The server did not accept it: ") + *refused};
    if (count < 1)
        return {QStringLiteral("cloud_upload"), 0xFFB54708,
                QStringLiteral("Saved on this computer; goes up at the next sync")};
    const bool one = count == 1;
    return {held, 0xFFB42318,
            QStringLiteral("Waits for ") +
                (one ? QStringLiteral("one of its questions, which")
                     : QString::number(count) + QStringLiteral(" of its questions, which")) +
                QStringLiteral(" the server did not accept: open ") + (one ? QStringLiteral("it") : QStringLiteral("them")) +
                QStringLiteral(" in the question bank to see why")};
}

KindBadge::KindBadge(const QString& kind, QWidget* parent)
    : Chip(kindLook(kind).label, QColor::fromRgba(kindLook(kind).background), QColor::fromRgba(kindLook(kind).ink),
           kindLook(kind).icon, parent) {
    setObjectName(QStringLiteral("kindBadge"));
}

TeacherStatusPill::TeacherStatusPill(const QString& status, QWidget* parent)
    : Chip(statusLook(status).text, QColor::fromRgba(statusLook(status).background),
           QColor::fromRgba(statusLook(status).ink), QString(), parent) {
    setObjectName(QStringLiteral("statusPill"));
}

PendingMark::PendingMark(const std::optional<QString>& refused, qint64 count, QWidget* parent)
    : Icon(pendingLook(refused, count).icon, 17, QColor::fromRgba(pendingLook(refused, count).color), parent) {
    setObjectName(QStringLiteral("pendingMark"));
    setToolTip(pendingLook(refused, count).tooltip);
}

// ---- StatTile ---------------------------------------------------------------------

StatTile::StatTile(QString icon, QColor accent, QString value, QString caption, std::function<void()> onTap,
                   QWidget* parent)
    : QWidget(parent), caption_(std::move(caption)) {
    setObjectName(QStringLiteral("statTile"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    QColor tint = accent;
    tint.setAlphaF(0.12);
    iconTile_ = new IconTile(icon, tint, 44, 14, 24, accent, content);
    iconTile_->setObjectName(QStringLiteral("statIcon"));
    row->addWidget(iconTile_, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    valueLabel_ = new StyledLabel(QString(), Qb::big(28), content);
    valueLabel_->setObjectName(QStringLiteral("statValue"));
    column->addWidget(valueLabel_);
    auto* captionLabel = new StyledLabel(caption_, Qb::small(), content);
    captionLabel->setObjectName(QStringLiteral("statCaption"));
    captionLabel->setWordWrap(true);
    // At most two lines; the caption's own words are short.
    captionLabel->setMaximumHeight(static_cast<int>(std::ceil(2 * Qb::small().lineHeight())));
    column->addWidget(captionLabel);
    row->addLayout(column, 1);

    lift_ = new HoverLift(new Panel(content, QMargins(16, 16, 16, 16)), std::move(onTap), 3, 20, QString(), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(lift_);
    setValue(value);
}

std::optional<double> StatTile::countTarget(const QString& value) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString trimmed = value.trimmed();
    if (!number.match(trimmed).hasMatch()) return std::nullopt;
    return trimmed.toDouble();
}

QString StatTile::frameText(double number) { return QString::number(static_cast<qint64>(std::round(number))); }

void StatTile::setValue(const QString& value) {
    if (value == value_ && !valueLabel_->text().isEmpty()) return;
    value_ = value;
    startCount();
}

void StatTile::startCount() {
    delete countUp_;
    countUp_ = nullptr;
    const std::optional<double> target = countTarget(value_);
    if (!target) {
        valueLabel_->setText(value_);
        return;
    }
    if (!PrefsScope::motionIfProvided(this)) {
        valueLabel_->setText(frameText(*target));
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(*target);
    animation->setDuration(kCountMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, valueLabel_,
            [label = valueLabel_](const QVariant& v) { label->setText(frameText(v.toDouble())); });
    valueLabel_->setText(frameText(0));
    countUp_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QString StatTile::shownValue() const { return valueLabel_->text(); }

bool StatTile::iconShown() const { return !iconTile_->isHidden(); }

void StatTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    iconTile_->setVisible(width() > kIconWidth);
}

QString tintedLabelStyle(QRgb ink, int alpha, const QString& box) {
    const QColor c = QColor::fromRgba(ink);
    QColor fill = c;
    fill.setAlpha(alpha);
    return QStringLiteral("QLabel{background:%1;color:%2;%3}").arg(fill.name(QColor::HexArgb), c.name(), box);
}

} // namespace qb
