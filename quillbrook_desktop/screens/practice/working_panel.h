#pragma once

#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace qb {

// The verdict's headline for a checked gap or choice question: "Correct",
// "Correct: B" or "Not this time: the answer is …".
QString verdictHeadline(const Question& question, bool right);
// "Accepted: Na, sodium" for a gap question with more than one accepted
// answer; none otherwise.
std::optional<QString> acceptedLine(const Question& question);

// A card that grows from 0.92 to 1.0 of its size over 260 ms (overshooting a
// little) when it is first shown, while animations are allowed.
class GrowingCard : public QWidget {
    Q_OBJECT
public:
    // A card that does not grow is only drawn.
    GrowingCard(QWidget* content, QColor fill, QColor border, double radius, QWidget* parent = nullptr,
                bool grows = true);
    // Whether it is growing into place now.
    bool growing() const;

    QWidget* content() const { return content_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* content_;
    QColor fill_;
    QColor border_;
    double radius_;
    bool grown_ = false;
    double scale_ = 1;
    QPixmap frozen_;
    QVariantAnimation* grow_ = nullptr;
};

// The panel beside the question card: what will appear before checking;
// after it the verdict, the accepted answers, the short explanation, the
// working and why the other options are wrong; for a theory question the
// model answer to compare with.
class WorkingPanel : public QWidget {
    Q_OBJECT
public:
    WorkingPanel(const Question& question, const AnswerDraft& draft, const QString& topicText,
                 QWidget* parent = nullptr);

    // The texts shown, in reading order (for tests and accessibility).
    QStringList texts() const;
};

} // namespace qb
