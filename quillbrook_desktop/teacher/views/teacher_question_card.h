#pragma once

#include "quillbrook/teacher/question_records.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace qb {

class HoverLift;
class QbmView;
class TeacherApp;

// The card of one of the school's questions in lists: its picture as a
// thumbnail, the stem (without its own picture line; clipped), an optional
// trailing view, and chips of its state, passage, topic, class level,
// answer and author, with a mark while it waits to go up. A tap runs the
// given action, or opens the question in the question editor (the freshest
// stored copy). Needs a PrefsScope above it.
class TeacherQuestionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStemHeight = 74;

    TeacherQuestionCard(TQuestion question, TeacherApp& app, QWidget* trailing = nullptr,
                        std::function<void()> onTap = {}, QWidget* parent = nullptr);

    const TQuestion& question() const { return question_; }
    // The stem as shown, "*No question text yet*" when empty.
    QString stemShown() const { return stem_; }
    bool hasThumbnail() const { return thumbnail_ != nullptr; }
    // The chips' texts in order.
    QStringList chipTexts() const;
    HoverLift* lift() const { return lift_; }

    // The stem without the lines of its own picture, trimmed.
    static QString stemOf(const TQuestion& question);
    // The answer chip's text.
    static QString answerText(const TQuestion& question);
    // The status chip's text.
    static QString statusText(const TQuestion& question);

private:
    TQuestion question_;
    QString stem_;
    QWidget* thumbnail_ = nullptr;
    QWidget* chips_;
    HoverLift* lift_;
};

} // namespace qb
