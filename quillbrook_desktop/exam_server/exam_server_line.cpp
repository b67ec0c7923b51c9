#include "quillbrook_desktop/exam_server/exam_server_line.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/exam_server/exam_server_dialog.h"
#include "quillbrook_desktop/main/account_scope.h"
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

QString ExamServerLine::text() const { return text_->text(); }

void ExamServerLine::rebuild() {
    const std::optional<ExamServer>& server = AccountScope::of(this).examServer();
    icon_->setColor(QColor::fromRgba(server ? palette::primary : palette::hint));
    text_->setText(server ? linkedText(server->schoolName(), server->url()) : unlinkedText());
    button_->setText(server ? QStringLiteral("Change") : QStringLiteral("Link"));
}

void ExamServerLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    BoxDecoration{QColor::fromRgba(palette::page), QColor::fromRgba(palette::cardBorder), 1, 14}.paint(p, QRectF(rect()));
}

} // namespace qb
