#include "quillbrook_desktop/teacher/views/assessment_row.h"

#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

namespace qb {

QList<RosterStudent> targetsOf(const TAssessment& assessment, const Roster& roster) {
    const QSet<qint64> classes(assessment.classIds.begin(), assessment.classIds.end());
    const QSet<qint64> chosen(assessment.studentIds.begin(), assessment.studentIds.end());
    QList<RosterStudent> out;
    QSet<qint64> taken;
    for (const RosterStudent& student : roster.students) {
        const bool inClass = student.classId && classes.contains(*student.classId);
        if ((inClass || chosen.contains(student.id)) && !taken.contains(student.id)) {
            taken.insert(student.id);
            out.append(student);
        }
    }
    return out;
}

QString targetLabel(const TAssessment& assessment, const Roster& roster) {
    QStringList names;
    for (qint64 id : assessment.classIds) {
        const std::optional<RosterClass> klass = roster.classOf(id);
        names << (klass ? klass->name : QStringLiteral("A class"));
    }
    const qsizetype n = assessment.studentIds.size();
    const QString students =
        n == 1 ? QStringLiteral("1 chosen student") : QString::number(n) + QStringLiteral(" chosen students");
    if (!names.isEmpty()) return n > 0 ? names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + students
                                       : names.join(QStringLiteral(", "));
    return n > 0 ? students : QStringLiteral("Nobody yet");
}

QString AssessmentRow::lineFor(const TAssessment& assessment, const QString& subject, const QString& target,
                               const QString& season) {
    const QString dot = QStringLiteral(" · ");
    QString line = kindLook(assessment.kind).label + dot + subject + dot + target + dot + assessment.termLabel();
    if (assessment.seasonId) line += QStringLiteral(", ") + season;
    return line;
}

AssessmentRow::AssessmentRow(TAssessment assessment, QWidget* parent)
    : QWidget(parent), assessment_(std::move(assessment)) {
    setObjectName(QStringLiteral("assessmentRow"));
    TeacherApp& app = TeacherScope::of(this);
    const KindLook look = kindLook(assessment_.kind);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* tile = new IconTile(look.icon, QColor::fromRgba(look.background), 44, 12, 24, QColor::fromRgba(look.ink),
                              content);
    tile->setObjectName(QStringLiteral("kindTile"));
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(6);
    const QString title = assessment_.title.isEmpty() ? QStringLiteral("Untitled") : assessment_.title;
    title_ = new StyledLabel(title, Qb::title(), content);
    title_->setObjectName(QStringLiteral("rowTitle"));
    title_->setElide(Qt::ElideRight);
    titleRow->addWidget(title_, 0);
    if (assessment_.dirty) titleRow->addWidget(new PendingMark(assessment_.refused, app.heldBy(assessment_), content));
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    line_ = new StyledLabel(lineFor(assessment_, app.subjectName(assessment_.subjectId),
                                    targetLabel(assessment_, app.roster()), app.seasonName(assessment_.seasonId)),
                            Qb::small(), content);
    line_->setObjectName(QStringLiteral("rowLine"));
    line_->setElide(Qt::ElideRight);
    column->addWidget(line_);
    row->addLayout(column, 1);

    if (assessment_.sat > 0) {
        auto* sat = new Chip(QString::number(assessment_.sat) + QStringLiteral(" sat"), QColor::fromRgba(0xFFF2F4F7),
                             QColor::fromRgba(palette::body), QString(), content);
        sat->setObjectName(QStringLiteral("satChip"));
        row->addWidget(sat, 0, Qt::AlignVCenter);
    }
    row->addWidget(new TeacherStatusPill(assessment_.statusAt(app.trustedNow()), content), 0, Qt::AlignVCenter);

    lift_ = new HoverLift(new Panel(content, QMargins(14, 12, 14, 12)), [this] { open(); }, 3, 20, QString(), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(lift_);
}

void AssessmentRow::open() {
    std::optional<TAssessment> stored = TeacherScope::read(this).assessment(assessment_.uuid);
    openAssessmentEditor(this, stored ? *stored : assessment_, false);
}

} // namespace qb
