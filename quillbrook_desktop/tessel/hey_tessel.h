#pragma once

#include "quillbrook/core/completer.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/tessel/hey_words.h"

#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;

namespace qb {

class AudioRecorder;
class Icon;
class Clock;
class Tessel;
class StyledLabel;

// In this order, which the settings tile relies on.
enum class HeyState { off, downloading, starting, listening, paused, failed };

// What tests replace; the program leaves them empty.
struct HeyTesselSeams {
    std::optional<QString> site;    // the service's web site (AppConfig's when none)
    std::optional<QString> digest;  // the archive's SHA-256 (the build's when none)
    QString worker;                 // qb_hey_worker beside the program when empty
    QString tar = QStringLiteral("bsdtar");
    std::function<std::unique_ptr<AudioRecorder>()> recorders; // Qt Multimedia's when empty
    Clock* clock = nullptr;         // the system clock when null
    LabSleeper sleeper;             // a timer when empty (the worker's 30-s answer, the download's stall check
                                    // and its deadline)
    qint64 size = 0;                // the bundle's size as published with its digest (the build's when 0)
};

// The wake-phrase listener. Switched on, it installs the speech bundle once
// (downloaded from the service's web site, checked against the SHA-256
// fixed in the build, unpacked with bsdtar into a folder beside the install
// folder, checked, then renamed into place), runs the recogniser in the
// worker program qb_hey_worker and streams the microphone to it while no
// reason holds it. Each utterance holding the wake phrase reaches onHeard
// with the words after it and the greeting. A build without the bundle's
// digest never offers it: enable() does nothing and nothing is downloaded.
//
// Its apply steps run one after another on a chain, so two starts of the
// worker or the microphone never overlap; a step's failure does not stop
// the steps after it. Everything runs on the UI thread.
class HeyTessel : public Notifier {
    Q_OBJECT
public:
    static constexpr int kReadyMs = 30'000;     // the worker's answer at most
    static constexpr int kStaleMs = 4'000;      // a microphone silent longer is restarted
    static constexpr int kQuietMs = 1'500;      // a microphone closed this recently still counts
    static constexpr qint64 kExpectedSize = 57'671'680; // without a content length
    // A download is cut off past the bundle's published size (or past its
    // stated length), when no byte came for 30 s, and at a deadline that
    // its size gives at a floor rate: a stalled, endless or trickling
    // server never leaves it downloading, nor fills the disk.
    static constexpr int kStallMs = 30'000;
    static constexpr qint64 kFloorBytesPerSecond = 16 * 1024;
    static constexpr int kDeadlineBaseMs = 60'000;
    static int downloadDeadlineMs(qint64 size);
    static constexpr int kDownloadMb = 55;

    HeyTessel(QString base, HeyTesselSeams seams = {}, QObject* parent = nullptr);
    ~HeyTessel() override;

    // The running listener, or null; a listener clears it when it goes.
    static HeyTessel* active();
    static void setActive(HeyTessel* listener);
    // The build holds the speech bundle's digest, so the wake phrase is offered.
    static bool offeredByBuild();
    bool offered() const { return !digest_.isEmpty(); }

    static const QRegularExpression& wakeWords() { return heyWakeWords(); }
    static std::optional<QString> heard(const QString& text) { return heyHeard(text); }
    static std::optional<QString> greetingIn(const QString& text) { return heyGreetingIn(text); }

    HeyState state() const { return state_; }
    double progress() const { return progress_; }
    const std::optional<QString>& message() const { return message_; }
    // Sets the message without notifying (the host's "stopped after a problem").
    void setMessage(std::optional<QString> message) { message_ = std::move(message); }
    const QString& base() const { return base_; }
    const QString& site() const { return site_; }
    bool enabled() const { return enabled_; }
    const QSet<QString>& holds() const { return holds_; }
    bool micRunning() const { return micRunning_; }
    bool workerReady() const { return workerReady_; }

    // Called with the words after the wake phrase and the greeting.
    std::function<void(QString, std::optional<QString>)> onHeard;

    // The listener's folder, the install folder, the archive, the marker.
    QString folder() const;
    QString dir() const;
    QString archive() const;
    QString marker() const;
    bool installed() const;
    bool crashedLastTime() const;

    QCoro::Task<void> enable();
    QCoro::Task<void> disable();
    // Adds (on) or removes a reason; an apply step follows a real change.
    void hold(const QString& reason, bool on);
    // Holds "speaking", waits for that step, and answers whether the
    // microphone was open at the call or closed less than 1.5 s before.
    QCoro::Task<bool> quiet();
    // Starts the microphone when it should run and does not, or restarts it
    // when it delivered nothing for more than 4 s.
    void rearm();
    // Completes once every step queued so far has run.
    QCoro::Task<void> settled();

private:
    struct Step {
        std::function<QCoro::Task<void>()> run;
        Completer<bool> done;
    };
    QCoro::Task<void> addStep(std::function<QCoro::Task<void>()> run);
    QCoro::Task<void> drain();
    QCoro::Task<void> apply();
    QCoro::Task<void> applyNow();
    QCoro::Task<void> install();
    QCoro::Task<void> startWorker();
    void startMic();
    void stopMic();
    void stop();
    void onWorkerOutput();
    void onWorkerGone();
    void sendToWorker(const QByteArray& bytes);
    void setState(HeyState state);
    qint64 now() const;

    QString base_;
    QString site_;
    QString digest_;
    HeyTesselSeams seams_;
    HeyState state_ = HeyState::off;
    double progress_ = 0;
    std::optional<QString> message_;
    bool enabled_ = false;
    bool installing_ = false; // a download runs, also after a switch-off
    QSet<QString> holds_;
    std::deque<Step> steps_;
    bool draining_ = false;

    std::unique_ptr<AudioRecorder> recorder_;
    bool micRunning_ = false;
    std::optional<qint64> lastChunkAt_;
    std::optional<qint64> micStoppedAt_;
    QPointer<QProcess> worker_;
    bool workerReady_ = false;
    Completer<bool> ready_;
    QByteArray pending_; // a partial line from the worker
};

// The settings row of the wake phrase: a switch on the heyTessel preference
// with its state in words. Takes no room unless it has an available
// assistant, a running listener and a build that offers the wake phrase.
class HeyTesselTile : public View {
    Q_OBJECT
public:
    explicit HeyTesselTile(Tessel* tessel, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    bool subtitleRed() const;
    QCheckBox* toggle() const { return switch_; }
    // Whether it shows a progress ring (downloading) and the ear's look.
    bool showsProgress() const;
    bool earListening() const;

protected:
    void rebuild() override;

private:
    void flip(bool on);

    QPointer<Tessel> tessel_;
    QPointer<HeyTessel> watched_;
    Icon* ear_ = nullptr;
    QWidget* ring_ = nullptr; // the download's progress ring
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QCheckBox* switch_ = nullptr;
};

} // namespace qb
