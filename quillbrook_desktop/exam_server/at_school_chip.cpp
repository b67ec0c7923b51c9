#include "quillbrook_desktop/exam_server/at_school_chip.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QPainter>

#include <cmath>

namespace qb {

namespace {

TextStyle chipStyle() { return Qb::small(QColor::fromRgba(palette::primary)).withWeight(600); }

} // namespace

AtSchoolChip::AtSchoolChip(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("atSchoolChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hide();
    markNeedsRebuild();
}

QString AtSchoolChip::tooltipFor(const QString& schoolName) {
    return QStringLiteral("At ") + schoolName
           + QStringLiteral(": school tests go through its exam server, even with no internet.");
}

void AtSchoolChip::rebuild() {
    const AccountManager* accounts = AccountScope::maybeOf(this);
    const bool shown = accounts && accounts->examServer() && accounts->serverReachable() == true;
    setToolTip(shown ? tooltipFor(accounts->examServer()->schoolName()) : QString());
    setVisible(shown);
    updateGeometry();
}

QSize AtSchoolChip::sizeHint() const {
    const QSizeF text = chipStyle().measure(AtSchoolChip::text());
    // 14 padding, an 18 px icon, 6 between, the text, 14 padding, then the gap.
    return {int(std::ceil(14 + 18 + 6 + text.width() + 14)) + kGap, kHeight};
}

void AtSchoolChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF chip(0, 0, width() - kGap, kHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFEEF4FF));
    p.drawRoundedRect(chip, kHeight / 2.0, kHeight / 2.0);
    paintIcon(p, QRectF(14, (kHeight - 18) / 2.0, 18, 18), QStringLiteral("dns"), QColor::fromRgba(palette::primary));
    const TextStyle style = chipStyle();
    const QSizeF text = style.measure(AtSchoolChip::text());
    style.draw(p, QPointF(14 + 18 + 6, (kHeight - text.height()) / 2), AtSchoolChip::text());
}

} // namespace qb
