#pragma once

#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/proctor.h"
#include "quillbrook/school/school_test.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QVariant>

class QWidget;

namespace qb {

// The one road into a school test. Asks the student to confirm (not when
// the test's sitting is already running), opens a sealed paper behind a
// waiting dialog, lets the session start or resume the sitting and opens its
// page; completes when that page closes or as soon as the start stops. A
// refusal's sentence shows in the message toast; any other failure closes
// the waiting dialog and passes on to the caller's guard. `page` is the
// calling page: its dialogs are its children, and nothing happens after a
// wait once it has gone.
QCoro::Task<void> startSchoolTest(QWidget* page, SchoolTest test);

// Pushes the page of a school sitting on the page stack of `page`: the
// practice page for a practice test, else the paper exam page. The session
// holds the paper's questions first, so a sitting reopened after a restart
// finds them. Completes when the pushed page closes.
QCoro::Task<QVariant> openSchoolSitting(QWidget* page, Sitting sitting);

// The confirmation before a start ("startDialog"; "Not now" rejects, the
// start button accepts).
QDialog* schoolStartDialog(QWidget* parent, const SchoolTest& test, const ProctorSettings& proctor);

// The waiting dialog while a sealed paper opens ("openingDialog"): Esc and a
// click beside it do not close it; only done() does.
class OpeningDialog : public QDialog {
    Q_OBJECT
public:
    explicit OpeningDialog(QWidget* parent);
    static QString text() { return QStringLiteral("Opening the questions…"); }

public slots:
    void reject() override {}
};

} // namespace qb
