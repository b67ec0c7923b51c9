#pragma once

#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/teacher/pages/live/live_records.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qb {

class ApiClient;
class Clock;
class LiveWatchPanel;
class StyledLabel;
class TeacherApp;

// What the live page is given; the teacher shell uses the defaults.
struct LivePageOptions {
    std::chrono::milliseconds period{5000}; // between refreshes
    const Clock* clock = nullptr;           // the system clock when null
    TickerFactory tickers;                  // Qt timers when empty
};

// The live section: the school's exams under way and the candidates of the
// chosen one, refreshed every period through TeacherApp::liveClient (asked
// anew for every request); a notice to every screen; each candidate's
// actions menu; and the watch of one candidate's screen and camera.
//
// Everything runs on the UI thread. A refresh is single-flight; a choice
// of exam made while one runs is kept (rows of an exam no longer chosen
// are dropped, and one more refresh follows). Every action, watch order,
// picture request, keep and stop names the exam of the candidate it is
// about: the exam chosen when the row's menu opened, and the exam a watch
// started on. Leaving the page sends nothing to the server.
class LivePage : public View {
    Q_OBJECT
public:
    explicit LivePage(LivePageOptions options = {}, QWidget* parent = nullptr);
    ~LivePage() override;

    // The running watch.
    struct Watch {
        int serial = 0; // tells one watch from the next
        qint64 studentId = 0;
        QString name;
        QString examId;
        bool camera = false;
        QImage screen;
        QImage cameraFrame;
        std::optional<qint64> lastFrameMs; // the clock's monotonic time
    };

    // ---- State, as drawn ------------------------------------------------------
    const std::optional<QList<LiveExam>>& exams() const { return exams_; }
    const std::optional<QString>& examId() const { return examId_; }
    const std::optional<QList<LiveRow>>& rows() const { return rows_; }
    const ProctorSettings& proctor() const { return proctor_; }
    const std::optional<QString>& message() const { return message_; }
    bool viaServer() const { return viaServer_; }
    const QString& filter() const { return filter_; }
    const std::optional<Watch>& watch() const { return watch_; }
    bool busy() const { return busy_; }
    bool sending() const { return sending_; }
    bool polling() const { return polling_; }

    // ---- Operations ---------------------------------------------------------------
    // One refresh; returns at once while one runs.
    QCoro::Task<void> refresh();
    // Chooses the exam (its rows load anew).
    void chooseExam(const QString& uuid);
    void setFilter(const QString& key);
    // Sends the notice box's text to every screen.
    QCoro::Task<void> sendNotice();
    // Opens the actions menu of that candidate (null when no such row is
    // drawn); its items run act() with the exam chosen now.
    QMenu* openMenu(qint64 studentId);
    // Runs a menu item for the candidate, on that exam.
    QCoro::Task<void> act(LiveRow row, QString key, QString examId, bool withCamera);
    QCoro::Task<void> startWatch(LiveRow row, QString examId, bool withCamera);
    QCoro::Task<void> stopWatch(std::optional<QString> because = std::nullopt);
    QCoro::Task<void> pollFrames();
    QCoro::Task<void> keep();
    // What is said once a picture is kept, when the server says nothing.
    QString keptWhere(const QString& examId) const;
    QLineEdit* noticeBox() const { return noticeBox_; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Line;
    QCoro::Task<Line> line();
    // One POST of the live interface on that exam: no client, or no exam,
    // counts as offline. Gives the reply, or none once the failure is told
    // in red.
    QCoro::Task<std::optional<Json>> post(QString examId, std::function<QCoro::Task<Json>(ApiClient&)> request);
    TeacherApp& app();
    void showSentence(const QString& sentence);
    void say(const QString& text, bool error = false);
    qint64 nowMs() const;
    void start();
    void buildStates();
    void drawExams();
    void drawHeader();
    void drawWatch();
    void drawFilters();
    void drawRows();
    const LiveExam* shownExam() const;

    LivePageOptions options_;
    const Clock* clock_;
    TeacherApp* app_ = nullptr;
    bool started_ = false;

    std::optional<QList<LiveExam>> exams_;
    std::optional<QString> examId_;
    std::optional<QList<LiveRow>> rows_;
    ProctorSettings proctor_;
    QList<Json> notices_;
    std::optional<QString> message_;
    bool viaServer_ = false;
    QString filter_ = QStringLiteral("all");
    bool busy_ = false;
    int choices_ = 0; // counts the teacher's choices of exam
    std::unique_ptr<Ticker> timer_;
    bool sending_ = false;

    std::optional<Watch> watch_;
    int watchSerial_ = 0;
    std::unique_ptr<Ticker> frameTimer_;
    bool polling_ = false;

    // The widgets.
    QVBoxLayout* root_ = nullptr;
    QWidget* stateView_ = nullptr; // states 1 to 3
    QWidget* columns_ = nullptr;   // state 4
    QWidget* left_ = nullptr;
    QVBoxLayout* examList_ = nullptr;
    StyledLabel* title_ = nullptr;
    StyledLabel* subtitle_ = nullptr;
    QWidget* source_ = nullptr;
    QHBoxLayout* sourceSlot_ = nullptr;
    QLineEdit* noticeBox_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    StyledLabel* noticesLine_ = nullptr;
    QVBoxLayout* watchSlot_ = nullptr;
    LiveWatchPanel* watchPanel_ = nullptr;
    QWidget* filters_ = nullptr;
    QVBoxLayout* filtersSlot_ = nullptr;
    QWidget* candidates_ = nullptr;
    QVBoxLayout* candidatesSlot_ = nullptr;
    QPointer<QMenu> menu_;
};

} // namespace qb
