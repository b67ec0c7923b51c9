#pragma once

#include "quillbrook/core/qbm/qbm_document.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/question_runner.h"
#include "quillbrook_desktop/screens/practice/runner_page.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QPainter;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace qb {

class Clock;
class QbmView;

// How a daily option looks: the first state that fits decides. There is no
// separate wrong state: a wrong choice stays orange beside the green one.
enum class DailyOptionState { right, chosen, plain };

// One option of a daily question: the letter box and the body on a
// translucent tile whose colours change over 200 ms. No taps once checked.
class DailyOption : public LetterTile {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor border;
        double borderWidth;
        QColor letterFill;
        QColor letter;
    };

    DailyOption(const QuestionOption& option, const DiagramMap& assets, std::function<void()> onTap,
                QWidget* parent = nullptr);

    static DailyOptionState stateFor(const QuestionOption& option, const AnswerDraft& draft);
    static Look lookOf(DailyOptionState state);

    DailyOptionState state() const { return state_; }
    void setState(DailyOptionState state, bool locked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DailyOptionState state_ = DailyOptionState::plain;
    Look from_;
    Look to_;
};

// The daily question card: the header (the mistakes pill, the source, "n of
// N"), the passage, the stem, the options (two columns when they are short
// and there is room), the verdict after checking, the tip and the footer
// (Tip, key hints, the main button). refresh() follows the runner; the
// options stay for as long as their question is on screen.
class DailyCard : public QWidget {
    Q_OBJECT
public:
    explicit DailyCard(QuestionRunner& runner, QWidget* parent = nullptr);

    void refresh();

    // Two columns when every body is shorter than 40 characters and the
    // options have more than 560 px.
    static bool twoColumns(const QList<QuestionOption>& options, int width);
    // "Correct.", "The answer is B." or the question's summary markup.
    static QString verdictText(const Question& question, const AnswerDraft& draft);
    // "Check" before checking; then "Next", or "Finish" on the last question.
    static QString mainText(QuestionRunner& runner);

    QList<DailyOption*> options() const { return options_; }
    QWidget* optionsBox() const { return optionsBox_; }
    QWidget* mistakesPill() const { return pill_; }
    QWidget* verdict() const { return verdict_; }
    QWidget* passage() const { return passage_; }
    QPushButton* mainButton() const { return main_; }
    QAbstractButton* tipButton() const { return tip_; }
    QWidget* tipText() const { return tipText_; }
    // The header's "n of N".
    QString positionText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeader();
    void buildBody();
    void buildAfter();

    QuestionRunner& runner_;
    int shownIndex_ = -1;
    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* after_ = nullptr; // verdict, tip and footer
    QWidget* optionsBox_ = nullptr;
    QWidget* passage_ = nullptr;
    QWidget* pill_ = nullptr;
    QWidget* position_ = nullptr;
    QWidget* verdict_ = nullptr;
    QWidget* tipText_ = nullptr;
    QPushButton* main_ = nullptr;
    QAbstractButton* tip_ = nullptr;
    QList<DailyOption*> options_;
};

// What the daily page takes besides the StudyApp: the program uses the
// system clock, tests their own.
struct DailyPageOptions {
    const Clock* clock = nullptr;
};

// The daily set on the night sky: one large question card at a time over
// the same QuestionRunner as the practice page (key map, choosing,
// checking, tip, leaving, saving), without a bar, working panel, typed
// answers, Skip, report button or clock. It takes no hold of the window's
// capture protection and releases none. After the last question the
// sitting is finished (once) and DailyDonePage takes the page's place.
class DailyPage : public RunnerPage {
    Q_OBJECT
public:
    explicit DailyPage(Sitting sitting, DailyPageOptions options = {}, QWidget* parent = nullptr);
    ~DailyPage() override;

    const Sitting& sitting() const;
    DailyCard* card() const { return card_; }
    QString title() const;
    QString dateText() const;
    int streakDays() const { return streak_; }
    QAbstractButton* closeButton() const { return close_; }

    // "Warm-up" for a warm-up, else "Daily Tessel".
    static QString titleFor(const Sitting& sitting);

    void finish();

    void finishSitting() override { finish(); }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;
    QWidget* playerFor(const Sitting& resumed) override;

private:
    void buildEmpty();
    QWidget* topRow();

    Sitting initial_;
    const Clock& clock_;
    bool empty_ = false;
    int streak_ = 0;
    QVBoxLayout* column_ = nullptr;
    QWidget* top_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    DailyCard* card_ = nullptr;
    QAbstractButton* close_ = nullptr;
};

} // namespace qb
