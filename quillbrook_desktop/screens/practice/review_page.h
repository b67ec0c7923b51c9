#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

class QAbstractButton;

namespace qb {

// The chip at the top right of a review card.
struct ReviewStatus {
    QString text;
    QRgb fill = 0;
    QRgb ink = 0;
    QString icon; // empty: none

    friend bool operator==(const ReviewStatus&, const ReviewStatus&) = default;
};

// One question of a finished sitting as the review shows it: its position
// among the sitting's loaded questions (filters never renumber), the
// question, the student's draft and the teacher's marking entry.
struct ReviewItem {
    int number = 0;
    Question question;
    std::optional<AnswerDraft> draft;
    std::optional<Json> marking; // {"marks"?, "feedback"?}

    const AnswerDraft* answer() const { return draft ? &*draft : nullptr; }
    // Judged wrong (never for theory) and not skipped.
    bool wrong() const;
    // No draft, or nothing answered in it.
    bool skipped() const;
    // The status chip, decided in the review's order.
    ReviewStatus status() const;
    // What the card's "Ask ... about this" button asks the assistant.
    QString askPrompt() const;
};

// The sitting's questions that a pack (or the bank's held school
// questions) still has, with their drafts and marking entries.
QList<ReviewItem> reviewItems(const QList<Question>& questions, const Sitting& sitting);
// The items a filter ("all", "wrong" or "skipped") keeps.
QList<ReviewItem> filterReview(const QList<ReviewItem>& items, const QString& filter);

// A mark as people write it: 7 for 7.0, 7.5 for 7.5.
QString markText(double value);

// Every question of a finished sitting with the student's answer, the right
// answer, the explanations and any teacher's marks and feedback, filtered
// to all, the ones not right or the skipped ones. The window is protected
// from screen capture while the page lives.
class ReviewPage : public View {
    Q_OBJECT
public:
    explicit ReviewPage(Sitting sitting, std::optional<QString> title = std::nullopt, QWidget* parent = nullptr);
    ~ReviewPage() override;

    const QString& filter() const { return filter_; }
    void setFilter(const QString& filter);
    QString title() const;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    Sitting sitting_;
    std::optional<QString> title_;
    QString filter_ = QStringLiteral("all");
    QWidget* content_ = nullptr;
};

} // namespace qb
