#pragma once

#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"

#include <QString>

class QPushButton;
class QVariantAnimation;

namespace qb {

class QuestionBank;

// A night-sky button of the daily pages: filled orange with dark text, or
// outlined in half white with white text; 52 high, at least `minWidth` wide.
QPushButton* dailyButton(const QString& text, bool filled, int minWidth, QWidget* parent = nullptr);

// The end of a daily set: the flame growing in its circle, "Done for today",
// the streak and the score, "Back home" (back to the page that opened the
// set) and "See the answers" (the review in this page's place). Rebuilt
// whenever the app changes, so the streak follows the finish.
class DailyDonePage : public View {
    Q_OBJECT
public:
    explicit DailyDonePage(Sitting sitting, QWidget* parent = nullptr);

    const Sitting& sitting() const { return sitting_; }

    // The ids whose question is installed and whose draft chose its right
    // label; an id without a question or a draft is not right.
    static int rightCount(QuestionBank* bank, const Sitting& sitting);
    // "Streak: 2 days · 7 of 10 right".
    static QString lineText(int streak, int right, int total);

    QString line() const { return line_; }
    // The flame circle's scale now (0.3 to 1).
    double flameScale() const;
    // Whether the flame grew in when the page opened (motion on).
    bool flameGrows() const;
    QPushButton* homeButton() const { return home_; }
    QPushButton* answersButton() const { return answers_; }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    Sitting sitting_;
    QString line_;
    bool opened_ = false;
    QWidget* burst_ = nullptr;
    QWidget* lineLabel_ = nullptr;
    QPushButton* home_ = nullptr;
    QPushButton* answers_ = nullptr;
};

} // namespace qb
