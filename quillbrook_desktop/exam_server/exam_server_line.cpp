#include "quillbrook_desktop/exam_server/exam_server_line.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/exam_server/exam_server_dialog.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace qb {

ExamServerLine::ExamServerLine(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("examServerLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(10);
    icon_ = new Icon(QStringLiteral("dns"), 20, QColor::fromRgba(palette::hint), this);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    text_ = new StyledLabel(unlinkedText(), Qb::small(QColor::fromRgba(palette::body)), this);
    text_->setObjectName(QStringLiteral("examServerText"));
    text_->setWordWrap(true);
    row->addWidget(text_, 1);
    button_ = new QPushButton(QStringLiteral("Link"), this);
    button_->setObjectName(QStringLiteral("examServerButton"));
    setButtonKind(button_, ButtonKind::text);
    button_->setCursor(Qt::PointingHandCursor);
    connect(button_, &QPushButton::clicked, this, guard([this](auto&&...) {
                spawn(showExamServerDialog(this), "exam server dialog");
            }, "exam server dialog"));
    row->addWidget(button_, 0, Qt::AlignVCenter);
    markNeedsRebuild();
}

QString ExamServerLine::linkedText(const QString& schoolName, const QString& address) {
    return QStringLiteral("Linked to ") + schoolName + QStringLiteral("'s exam server at ") + address;
}

QString ExamServerLine::offeredText(const QString& schoolName, const QString& address) {
    return QStringLiteral("Found ") + schoolName + QStringLiteral("'s exam server at ") + address
           + QStringLiteral(". Check it, then link it.");
}

QString ExamServerLine::text() const { return text_->text(); }

void ExamServerLine::rebuild() {
    const AccountManager& accounts = AccountScope::of(this);
    const std::optional<ExamServer>& server = accounts.examServer();
    const std::optional<ExamServer>& offered = accounts.offeredServer();
    icon_->setColor(QColor::fromRgba(server ? palette::primary : palette::hint));
    // A conflict or an offer is news only while nothing is linked; a linked
    // server's line keeps naming it, and the dialog says the rest.
    if (server) text_->setText(linkedText(server->schoolName(), server->url()));
    else if (accounts.serverConflict()) text_->setText(*accounts.serverConflict());
    else if (offered) text_->setText(offeredText(offered->schoolName(), offered->url()));
    else text_->setText(unlinkedText());
    button_->setText(server ? QStringLiteral("Change") : QStringLiteral("Link"));
}

void ExamServerLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    BoxDecoration{QColor::fromRgba(palette::page), QColor::fromRgba(palette::cardBorder), 1, 14}.paint(p, QRectF(rect()));
}

} // namespace qb
