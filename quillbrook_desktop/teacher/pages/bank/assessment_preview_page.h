#pragma once

#include "quillbrook/core/qbm/qbm_document.h"
#include "quillbrook/school/school_paper.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook/teacher/assessment_records.h"

#include <QHash>
#include <QMap>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPushButton;
class QVBoxLayout;

namespace qb {

class StyledLabel;
class TeacherApp;

// The assessment's questions as one student's computer takes them: past
// questions as "pool-<id>" single-choice questions worth 1 without right
// flags; the school's own as stored (any status) without right flags, with
// their passage or instruction. References found nowhere are counted.
struct PreviewQuestions {
    QList<SchoolQuestion> questions;
    QHash<QString, DiagramMap> pictures; // question key -> its pictures
    int missing = 0;
};
PreviewQuestions previewQuestions(TeacherApp& app, const TAssessment& assessment);

// The assessment as one student would meet it: a paper laid out as a
// student's computer lays it out, stepped through question by question,
// options picked without anything being recorded, and "Another student's
// paper" for a fresh draw.
class AssessmentPreviewPage : public QWidget {
    Q_OBJECT
public:
    AssessmentPreviewPage(TeacherApp& app, TAssessment assessment, QWidget* parent = nullptr);

    // Each paper's generator is seeded from this; the system's generator
    // when empty (the default). For tests.
    static void setSeeder(std::function<std::uint64_t()> seeder);

    const SchoolPaperLayout& paper() const { return paper_; }
    int missing() const { return missing_; }
    int current() const { return current_; }
    const QMap<int, QString>& chosen() const { return chosen_; }
    StyledLabel* heading() const { return heading_; }
    QPushButton* anotherButton() const { return another_; }
    // The note above the question, or the line shown without questions.
    QString noteText() const;
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    // The option rows of the question on view, in shown order.
    QList<QWidget*> optionRows() const;
    // The shown letters and bodies of the question on view ("A. 4").
    QStringList optionTexts() const;
    // Shows the question of index `i`; picks the option of the row shown at `row`.
    void goTo(int i);
    void pickRow(int row);
    // Draws a new paper: question 1, no picks.
    void shuffle();

private:
    void redraw();
    QWidget* questionPanel(int index);

    TeacherApp& app_;
    TAssessment a_;
    SchoolPaperLayout paper_;
    QHash<QString, DiagramMap> pictures_;
    int missing_ = 0;
    int current_ = 0;
    QMap<int, QString> chosen_;

    StyledLabel* heading_ = nullptr;
    QPushButton* another_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    StyledLabel* note_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QList<QWidget*> rows_;
};

} // namespace qb
