#pragma once

#include "quillbrook/exam/calculator.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/exam/exam_room_session.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QScrollArea;
class QVBoxLayout;

namespace qb {

class CalculatorPanel;
class JbButton;
class JbHeader;
class TimerBox;

// The submit dialog: one row per section with its answered count, the
// unanswered sentence and "No, go back" / "Yes, submit". The confirm key
// answers yes; the cancel key and Escape answer no.
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QList<ExamSection>& sections, const std::function<int(const ExamSection&)>& answeredIn,
                  ExamKeys keys, QWidget* parent = nullptr);

    // "N unanswered. You cannot change…" (the count only when above 0).
    static QString sentence(int unanswered);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ExamKeys keys_;
};

// The exam room: a UTME mock or a JAMB past paper, sat full screen in the
// style of the national computer-based test. It draws an ExamRoomSession
// (the clock, the answers, the key table and the hand-in), made at its first
// frame over the StudyApp read through AppScope, and turns clicks and keys
// into the session's operations; after the hand-in the page of
// resultScreen() takes its place.
class JambExamScreen : public View {
    Q_OBJECT
public:
    // The page that shows a handed-in sitting's result; read at hand-in.
    using ResultScreen = std::function<QWidget*(const Sitting&)>;
    static ResultScreen& resultScreen();

    static constexpr int kTickMs = ExamRoomSession::kTickMs;
    static constexpr int kSaveEveryTicks = ExamRoomSession::kSaveEveryTicks;
    static constexpr int kWideFrom = 860;
    static constexpr int kSideWidth = 300;

    explicit JambExamScreen(Sitting sitting, QWidget* parent = nullptr);
    JambExamScreen(Sitting sitting, ExamRoomOptions options, QWidget* parent = nullptr);
    ~JambExamScreen() override;

    // The session the room draws; null before the first frame.
    ExamRoomSession* session() const { return session_.get(); }
    const Sitting& sitting() const { return session_ ? session_->sitting() : initial_; }
    int index() const { return session_ ? session_->index() : 0; }
    bool handedIn() const { return session_ && session_->handedIn(); }
    bool dialogOpen() const { return dialogOpen_; }
    bool calculatorOpen() const { return calculatorOpen_; }
    const QList<ExamSection>& sections() const;
    TimerBox* timerBox() const;
    QWidget* body() const { return body_; }
    CalculatorPanel* calculatorPanel() const { return calculatorPanel_; }
    // Whether the side panel stands in its own column beside the question.
    bool wide() const { return wide_; }

    // The room's operations, as its controls and keys use them.
    void show(int index);
    void choose(const QString& label);
    void askSubmit();
    void leave();
    void submit(bool timeUp = false);

protected:
    void rebuild() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    void handIn(const Sitting& finished);
    void close();
    bool onKey(const QKeyEvent& event);
    QCoro::Task<void> confirmSubmit();
    QCoro::Task<void> confirmLeave();
    void closeDialog();
    void closeCalculator();
    void layoutBody();
    void centreTab(int section);
    ExamKeys keys() const;
    int n() const { return session_ ? session_->count() : 0; }

    QWidget* buildTabs(int current);
    QWidget* buildQuestion(int section);
    QWidget* buildSide(int section);
    QWidget* buildOption(const Question& question, const QuestionOption& option, bool chosen);
    void buildNavBar();

    Sitting initial_; // until the session takes it
    ExamRoomOptions options_;
    std::unique_ptr<ExamRoomSession> session_;
    bool opened_ = false;

    bool dialogOpen_ = false;
    QPointer<QDialog> dialog_;
    bool calculatorOpen_ = false;
    std::optional<QPointF> calculatorAt_;
    bool wide_ = true;
    std::optional<int> pendingTab_;

    QVBoxLayout* column_ = nullptr;
    JbHeader* header_ = nullptr;
    QScrollArea* tabs_ = nullptr;
    QList<QWidget*> tabButtons_;
    QWidget* body_ = nullptr;
    QScrollArea* questionScroll_ = nullptr;
    QScrollArea* sideScroll_ = nullptr;
    CalculatorPanel* calculatorPanel_ = nullptr;
    QWidget* navBar_ = nullptr;
    JbButton* previous_ = nullptr;
    JbButton* next_ = nullptr;
};

} // namespace qb
