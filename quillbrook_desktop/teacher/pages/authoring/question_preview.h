#pragma once

#include "quillbrook/core/qbm/qbm_document.h"
#include "quillbrook/teacher/question_records.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QVBoxLayout;
class QVariantAnimation;

namespace qb {

class Icon;
class Panel;
class QbmView;
class StyledLabel;

// What the preview shows, taken from the editor at each of its redraws.
struct PreviewContent {
    const TQuestion& question;          // the working copy after collection
    const QString& stem;                // as typed, without the stored picture's line
    const std::optional<QByteArray>& picture; // the current picture
    const QStringList& problems;        // what keeps it from being ready
    const DiagramMap& diagrams;         // the pictures its markup may name
};

// The question as students will see it, under "HOW STUDENTS SEE IT", and
// under it what keeps it from being ready (or "Ready for assessments").
// Its views are made once and given new markup on each present(), so a
// keystroke in the stem lays out the stem again and nothing else.
class QuestionPreview : public QWidget {
    Q_OBJECT
public:
    explicit QuestionPreview(QWidget* parent = nullptr);

    void present(const PreviewContent& content);

    // The parts, for tests and the editor's measurements.
    QbmView* stemView() const { return stem_; }
    QbmView* passageView() const { return passage_; }
    QbmView* instructionView() const { return instruction_; }

private:
    class Picture;
    class OptionRow;

    void showProblems(const QStringList& problems);

    QVBoxLayout* panelColumn_ = nullptr;
    Panel* instructionBox_ = nullptr;
    QbmView* instruction_ = nullptr;
    Panel* passageBox_ = nullptr;
    QbmView* passage_ = nullptr;
    Picture* picture_ = nullptr;
    QbmView* stem_ = nullptr;
    Panel* answerBox_ = nullptr;
    StyledLabel* answer_ = nullptr;
    std::array<OptionRow*, 5> options_{};
    Panel* explanationBox_ = nullptr;
    QbmView* explanation_ = nullptr;
    QWidget* problems_ = nullptr;
    std::optional<QStringList> shownProblems_;
    DiagramMap diagrams_;
};

} // namespace qb
