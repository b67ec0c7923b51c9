#pragma once

#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_details.h"
#include "quillbrook/teacher/question_records.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qb {

class TeacherApp;

// What one line of the question list shows.
struct QuestionLineData {
    QuestionRef ref;
    qint64 number = 0;
    std::optional<QString> text; // none when missing
    QString source;
    std::optional<QString> answer;
    bool missing = false;
    bool draft = false;
};

// The lines of the assessment's questions in list order. Past questions of
// the packs are loaded in one batch.
QList<QuestionLineData> questionLines(TeacherApp& app, const TAssessment& assessment);

// The list with the reference at `from` dropped into the gap `gap` (gaps
// counted before it is taken out, 0 before the first).
QList<QuestionRef> movedQuestion(QList<QuestionRef> refs, int from, int gap);

// The question section of the assessment editor: the header (count, the
// lock chip, the add buttons and the theory note when the list may change),
// then the empty panel or the lines, which can be dragged by their handle
// and taken out while the list may change. Changes go through `edit`;
// `onChange` opens a question as the teacher's own copy (no pencil when
// empty), and `addButtons` and `preview` (either may be null) stand in the
// header, the preview only while the list is not empty.
QWidget* questionSection(TeacherApp& app, const TAssessment& assessment, bool mayChange, const EditStep& edit,
                         std::function<void(const QuestionRef&)> onChange, QWidget* addButtons,
                         QWidget* preview = nullptr);

// The list of lines, for dragging: a drop at a point picks the gap.
class QuestionLines : public QWidget {
    Q_OBJECT
public:
    QuestionLines(std::function<void(int from, int gap)> move, QWidget* parent = nullptr);
    void addLine(QWidget* line);
    // The gap a drop at `y` (in this widget) falls into.
    int gapAt(int y) const;
    // Drops the line taken at `from` at `y`.
    void dropAt(int from, int y);

private:
    QList<QWidget*> lines_;
    std::function<void(int, int)> move_;
};

} // namespace qb
