#pragma once

#include "quillbrook/practice/question.h"
#include "quillbrook/ui/view.h"

#include <QAbstractButton>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qb {

// English and Mathematics stay on every student's screens.
bool alwaysShown(const SubjectInfo& subject);

// The past-question coverage of a subject's papers (listed newest first):
// per exam body, in the order the bodies first occur, the body and its year,
// or its oldest and newest years joined by an en dash, entries joined by
// " · ". Empty without papers.
QString coverageText(const QList<PaperInfo>& papers);

// The line under a subject's name on the subjects page.
QString subjectStatus(const SubjectInfo& subject, const QSet<qint64>& hidden);

// The painted on/off switch of a subject row. It shows what the page says
// (setOn) and never flips itself: a click only asks, through clicked().
class ShowSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ShowSwitch(bool on, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    QSize sizeHint() const override { return {44, 26}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}
};

// The student shell's "My Subjects" page: every installed subject, hidden
// ones included, with its past-question coverage and the student's
// standing, and a switch that hides it from the student's screens. Hiding is
// kept on the student's account at the service: a row changes only when the
// service's progress comes back with the new hidden list.
class SubjectsPage : public View {
    Q_OBJECT
public:
    explicit SubjectsPage(QWidget* parent = nullptr);
    ~SubjectsPage() override;

    // True while a change of the hidden subjects is being sent.
    bool busy() const { return busy_; }
    // Hides the subject (show false) or shows it again (show true).
    QCoro::Task<void> toggle(SubjectInfo subject, bool show);

protected:
    void rebuild() override;

private:
    void say(const QString& text);

    bool busy_ = false;
    QWidget* content_ = nullptr;
};

} // namespace qb
