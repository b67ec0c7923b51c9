#include "quillbrook_desktop/update/check_for_updates_button.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/update/updater.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/update/update_scope.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>

namespace qb {

namespace {

constexpr int kIconSize = 18;

// A small progress ring, a quarter open, turned by `angle` degrees.
QIcon ringIcon(double angle) {
    QPixmap pixmap(kIconSize * 2, kIconSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(palette::primary), 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawArc(QRectF(3, 3, kIconSize - 6, kIconSize - 6), int(-angle * 16), 270 * 16);
    return QIcon(pixmap);
}

} // namespace

CheckForUpdatesButton::CheckForUpdatesButton(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("CheckForUpdatesButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("checkForUpdates"));
    setButtonKind(button_, ButtonKind::text);
    button_->setCursor(Qt::PointingHandCursor);
    row->addWidget(button_);
    spin_ = new QVariantAnimation(this);
    spin_->setDuration(1000);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& angle) { button_->setIcon(ringIcon(angle.toDouble())); });
    connect(button_, &QPushButton::clicked, this, guard([this](auto&&...) { press(); }, "check for updates"));
    // Built once it sits under its scopes.
    markNeedsRebuild();
}

void CheckForUpdatesButton::rebuild() {
    Updater* updater = UpdateScope::maybeOf(this);
    if (!updater) {
        spin_->stop();
        button_->setText(QStringLiteral("New versions"));
        button_->setIcon(glyphIcon(QStringLiteral("open_in_new"), QColor::fromRgba(palette::primary), kIconSize));
        button_->setEnabled(true);
        return;
    }
    button_->setText(updater->offer() ? QStringLiteral("Update to ") + updater->offer()->version
                                      : QStringLiteral("Check for updates"));
    button_->setEnabled(!busy_);
    if (busy_) {
        if (spin_->state() != QAbstractAnimation::Running) {
            button_->setIcon(ringIcon(0));
            spin_->start();
        }
    } else {
        spin_->stop();
        button_->setIcon(glyphIcon(QStringLiteral("refresh"), QColor::fromRgba(palette::primary), kIconSize));
    }
}

void CheckForUpdatesButton::press() {
    Updater* updater = UpdateScope::maybeRead(this);
    if (!updater) {
        WebLinks::open(WebLinks::sitePage(QStringLiteral("/app")));
        return;
    }
    if (busy_) return;
    busy_ = true;
    rebuild();
    QPointer<CheckForUpdatesButton> self(this);
    QPointer<Updater> target(updater);
    spawn([](QPointer<CheckForUpdatesButton> self, QPointer<Updater> target) -> QCoro::Task<void> {
        if (target) co_await target->check();
        if (!self) co_return;
        self->busy_ = false;
        self->rebuild();
        if (!target) co_return;
        if (!target->offer()) showMessageToast(QStringLiteral("You have the newest version."), self);
        else target->offerAgain();
    }(self, target), "check for updates");
}

} // namespace qb
