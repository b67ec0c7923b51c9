#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace qb {

class BoundedTextEdit;
class ChoiceChip;

// "Report a problem": a reason (one of the rules' report reasons, in their
// order) and an optional note of at most 500 characters. Accepted only once
// a reason is chosen.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNoteLimit = 500;

    // reasons: key -> label, in the order shown.
    explicit ReportDialog(QList<std::pair<QString, QString>> reasons, QWidget* parent = nullptr);

    const std::optional<QString>& reason() const { return reason_; }
    QString note() const;

    QList<ChoiceChip*> chips() const { return chips_; }
    BoundedTextEdit* noteField() const { return note_; }
    QLabel* counter() const { return counter_; }
    QPushButton* sendButton() const { return send_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void choose(int index);
    void updateCounter();

    QList<std::pair<QString, QString>> reasons_;
    std::optional<QString> reason_;
    QList<ChoiceChip*> chips_;
    BoundedTextEdit* note_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The snack bar shown after a report was handed over.
QString reportThanksText();

// Lets the student report a problem with the question `questionId` to the
// content team: the report is stored through the StudyApp of `context`'s
// AppScope and goes up with the next sync. A school question (id below 0)
// only shows "A question from your school". Completes when the dialog has
// closed and the report, if any, was handed over.
QCoro::Task<void> reportQuestion(QWidget* context, qint64 questionId);

} // namespace qb
