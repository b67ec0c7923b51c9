#include "quillbrook_desktop/screens/settings/settings_parts.h"

#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

StyledLabel* settingsLabel(const QString& text, const TextStyle& style, const QString& name, bool wrap) {
    auto* l = new StyledLabel(text, style);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setWordWrap(wrap);
    return l;
}

QPushButton* settingsButton(const QString& text, const QString& name, ButtonKind kind) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    setButtonKind(b, kind);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QWidget* settingsColumn(const QList<QWidget*>& children, int gap) {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* child : children)
        if (child) layout->addWidget(child);
    return w;
}

QProgressBar* settingsBar(double fraction, const QString& name, int height) {
    auto* b = new QProgressBar;
    b->setObjectName(name);
    b->setRange(0, 1000);
    b->setValue(int(std::round(std::clamp(fraction, 0.0, 1.0) * 1000)));
    b->setTextVisible(false);
    b->setFixedHeight(height);
    return b;
}

QWidget* textSizeChoice(QWidget* page, double current, const QString& name) {
    auto* segments = new QWidget;
    segments->setObjectName(name);
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<QWidget> self(page);
    const QList<std::pair<QString, double>> scales = {
        {QStringLiteral("Small"), kTextSmall}, {QStringLiteral("Normal"), kTextNormal}, {QStringLiteral("Large"), kTextLarge}};
    for (const auto& [label, scale] : scales) {
        auto* segment = settingsButton(label, QStringLiteral("textSize") + label, ButtonKind::outlined);
        segment->setCheckable(true);
        segment->setChecked(current == scale);
        QObject::connect(segment, &QPushButton::clicked, page, guard([self, value = scale](auto&&...) {
                             if (self) PrefsScope::read(self).update({.textScale = value});
                         }, "text size"));
        row->addWidget(segment);
    }
    row->addStretch(1);
    return segments;
}

QCheckBox* animationsSwitch(QWidget* page, bool on, const QString& name) {
    auto* box = new QCheckBox(QStringLiteral("Animations"));
    box->setObjectName(name);
    box->setChecked(on);
    QPointer<QWidget> self(page);
    QObject::connect(box, &QCheckBox::toggled, page, guard([self](bool value) {
                         if (self) PrefsScope::read(self).update({.animations = value});
                     }, "animations"));
    return box;
}

SettingsAvatar::SettingsAvatar(QString letters, int size, const QString& name) : letters_(std::move(letters)) {
    setObjectName(name);
    setFixedSize(size, size);
    setAccessibleName(letters_);
}

void SettingsAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(palette::primary));
    p.drawEllipse(rect());
    QFont font = Qb::title(Qt::white).font();
    font.setPixelSize(qRound(height() * 26 / 72.0));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, letters_);
}

} // namespace qb
