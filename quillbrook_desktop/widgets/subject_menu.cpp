#include "quillbrook_desktop/widgets/subject_menu.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace qb {

namespace {

// A line of the subject menu: a badge and the name, 48 high.
class SubjectMenuLine : public QWidget {
public:
    SubjectMenuLine(const SubjectInfo& subject, QAction* action) : action_(action) {
        setObjectName(QStringLiteral("subjectMenuLine"));
        setFixedHeight(48);
        setMinimumWidth(220);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(14, 0, 18, 0);
        line->setSpacing(12);
        line->addWidget(new SubjectBadge(subject.code, 24));
        line->addWidget(new StyledLabel(subject.name, Qb::text(QColor::fromRgba(palette::ink))), 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) action_->trigger();
    }
    void paintEvent(QPaintEvent*) override {
        if (!underMouse()) return;
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(palette::page));
    }

private:
    QAction* action_;
};

} // namespace

SubjectSwitch::SubjectSwitch(const SubjectInfo& subject, int badgeSize, const QString& note, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("subjectSwitch"));
    setToolTip(QStringLiteral("Subject"));
    setText(subject.name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    row->addWidget(new SubjectBadge(subject.code, badgeSize));
    auto* name = new StyledLabel(subject.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600));
    name->setObjectName(QStringLiteral("subjectName"));
    name->setElide(Qt::ElideRight);
    row->addWidget(name, 1);
    if (!note.isEmpty()) {
        auto* noteLabel = new StyledLabel(note, Qb::small());
        noteLabel->setObjectName(QStringLiteral("subjectNote"));
        row->addWidget(noteLabel);
    }
    row->addWidget(new Icon(QStringLiteral("expand_more"), 20, QColor::fromRgba(palette::muted)));
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize SubjectSwitch::sizeHint() const { return layout()->sizeHint(); }

void SubjectSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(hasFocus() ? palette::primary : palette::cardBorder), 1));
    p.setBrush(QColor::fromRgba(palette::white));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

QMenu* popupSubjectMenu(QWidget* anchor, const QList<SubjectInfo>& subjects,
                        std::function<void(const SubjectInfo&)> chosen) {
    auto* menu = new QMenu(anchor);
    menu->setObjectName(QStringLiteral("subjectMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const SubjectInfo& subject : subjects) {
        auto* action = new QWidgetAction(menu);
        action->setText(subject.name);
        action->setDefaultWidget(new SubjectMenuLine(subject, action));
        QObject::connect(action, &QAction::triggered, menu, guard([menu, subject, chosen](auto&&...) {
                             menu->close();
                             chosen(subject);
                         }, "subject menu"));
        menu->addAction(action);
    }
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
    return menu;
}

} // namespace qb
