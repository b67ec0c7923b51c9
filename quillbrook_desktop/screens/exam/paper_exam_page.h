#pragma once

#include "quillbrook/exam/calculator.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/exam/paper_exam_session.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qb {

class GridBox;
class Icon;
class PausedCover;
class StyledLabel;
class TypedAnswerBox;

// The exit-code dialog: a teacher's one-time code lets the student leave a
// locked test once. `tryCode` checks the typed text; a refusal stays open
// with its message under the field, an acceptance closes with Accepted.
class ExitCodeDialog : public QDialog {
    Q_OBJECT
public:
    using TryCode = std::function<ExitResult(const QString&)>;
    ExitCodeDialog(TryCode check, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    // The last refusal's message, empty before one.
    QString refusal() const;
    void tryCode();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TryCode try_;
    QLineEdit* field_ = nullptr;
    StyledLabel* refusal_ = nullptr;
};

// The paper exam page: a whole past paper, or a school test or examination,
// sat full screen on one timed page under the session of PaperExamSession.
// A top bar with the clock, the invigilator's banners, the question card
// and a side column with the grid, the calculator, the hand-in and leave
// buttons; the pause cover and the watch notice over everything. The
// once-a-second refresh and every notification update it in place: the
// card is built again only when the question on screen, its choice or its
// flag changes, so a typed answer keeps its text, focus and cursor. Reads
// the StudyApp through AppScope.
class PaperExamPage : public View {
    Q_OBJECT
public:
    static constexpr int kSideWidth = 330;
    static constexpr int kProgressFrom = 1200;

    explicit PaperExamPage(Sitting sitting, QWidget* parent = nullptr);
    PaperExamPage(Sitting sitting, PaperExamOptions options, QWidget* parent = nullptr);
    ~PaperExamPage() override;

    // Null until the page first shows.
    PaperExamSession* session() const { return session_.get(); }
    const Calculator& calculator() const { return calculator_; }

    // "1:05:03" with an hour or more left, else "04:09".
    static QString clockText(std::chrono::milliseconds left);
    // The hand-in dialog's sentence.
    static QString handInText(int answered, int count, int flagged);
    // The key hint under a question.
    static QString keyHint(const Question& question);
    // A part's questions: "5" for a part of one, else "1–4".
    static QString partRange(int from, int to);
    // The subtitle under the title in the top bar.
    static QString subtitleOf(const Sitting& sitting);

    // The page's operations, as its controls and keys use them.
    void askSubmit();
    void leave();
    void askExit();
    void openCalculator();

    // What tests read.
    QString clockShown() const;
    bool clockRed() const { return clockRed_; }
    QString answeredShown() const;
    QString lockChipShown() const;
    PausedCover* cover() const { return cover_; }
    TypedAnswerBox* typedBox() const { return typedBox_; }
    QWidget* questionCard() const { return card_; }
    int cardBuilds() const { return cardBuilds_; }

protected:
    void rebuild() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void open();
    void buildMessageView();
    void buildPage();
    QWidget* buildTopBar();
    QWidget* buildBanner(const QString& name, const QString& icon, StyledLabel*& text, const QString& button,
                         std::function<void()> onPress);
    QWidget* buildSide();
    void buildCard();
    QWidget* buildTile(const Question& question, const QuestionOption& option, bool chosen, double from,
                       bool animate);
    void refresh();
    void refreshSideNote();
    bool onKey(const QKeyEvent& event);
    // Shows one of the page's confirmation dialogs under the dialog flag:
    // true when accepted with the page still open and not done; a refusal
    // gives the keys back to the page.
    QCoro::Task<bool> confirm(QDialog* dialog);
    QCoro::Task<void> confirmSubmit();
    QCoro::Task<void> confirmLeave();
    QCoro::Task<void> confirmExit();
    QCoro::Task<void> showCalculator();
    void closeDialogs();
    void handedIn(const Sitting& sitting);
    void closePage();
    void takeFocus();
    // While paused the page holds the keyboard: the typed-answer box is
    // disabled and gives up the focus, which it gets back at the resume.
    void holdKeys();

    Sitting sitting_;
    PaperExamOptions options_;
    std::unique_ptr<PaperExamSession> session_;
    Calculator calculator_;
    QList<QPointer<QDialog>> dialogs_;

    QVBoxLayout* column_ = nullptr;
    StyledLabel* title_ = nullptr;
    StyledLabel* subtitle_ = nullptr;
    QProgressBar* progress_ = nullptr;
    StyledLabel* answered_ = nullptr;
    QWidget* lockChip_ = nullptr;
    Icon* lockIcon_ = nullptr;
    StyledLabel* lockText_ = nullptr;
    QWidget* clockBox_ = nullptr;
    Icon* clockIcon_ = nullptr;
    StyledLabel* clock_ = nullptr;
    bool clockRed_ = false;
    QWidget* noticeBanner_ = nullptr;
    StyledLabel* noticeText_ = nullptr;
    QWidget* exitBanner_ = nullptr;
    StyledLabel* exitText_ = nullptr;
    QWidget* welcome_ = nullptr;
    StyledLabel* welcomeText_ = nullptr;
    QWidget* cardHolder_ = nullptr;
    QVBoxLayout* cardColumn_ = nullptr;
    QWidget* card_ = nullptr;
    TypedAnswerBox* typedBox_ = nullptr;
    QString cardKey_;
    int cardIndex_ = -1;
    int cardBuilds_ = 0;
    QList<GridBox*> boxes_;
    StyledLabel* sideNote_ = nullptr;
    QPushButton* leaveButton_ = nullptr;
    PausedCover* cover_ = nullptr;
    bool keysHeld_ = false;
    bool typingBeforePause_ = false;
};

} // namespace qb
