#pragma once

#include "quillbrook/core/completer.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook/tessel/tessel.h"
#include "quillbrook/ui/scope.h"
#include "quillbrook_desktop/lab/lab_controller.h"

#include <QByteArray>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace qb {

class AudioPlayer;

// The open study tool as the assistant knows it: its catalogue id and title,
// the controller that plays scripts on it, and how to open the assistant
// beside it (the tool host's own panel).
struct TesselTool {
    QString id;
    QString title;
    QPointer<LabController> controller;
    std::function<void()> open;

    // What a question carries: the id and the lab state of the tool attached
    // to the controller ({} when none is attached).
    TesselToolContext context() const;
};

class HeyTessel; // the wake-phrase listener (hey_tessel.h)


// The desktop controller of the assistant: the one object the shell, the
// tool host, the panel and the cards talk to. It owns the Tessel and adds
// whether the panel is open, hands-free conversation, the playback of spoken
// replies, the lab scripts a reply plays on the open tool (and the one that
// waits for its tool), the open tool and lesson, the moment and the tour.
//
// Notifies when open, conversation, playing, saying, touring or moment
// change; tool, lessonId, shellContext, onHandsFree, pending, turns and
// replied are plain fields.
//
// Everything runs on the UI thread. Its operations are tasks that check,
// after every wait, that the controller is still alive.
class TesselUi : public Notifier {
    Q_OBJECT
public:
    static constexpr int kReadPauseMs = 2000;   // a hands-free reply read without a voice
    static constexpr int kSayLimitMs = 180'000; // a clip that never completes
    static constexpr int kMicReleaseMs = 900;   // after the listener's microphone was open
    static constexpr int kMaxTurns = 12;

    // Takes the Tessel (it becomes a child).
    TesselUi(Tessel* tessel, bool teacher, QObject* parent = nullptr);
    ~TesselUi() override;

    // The controller of the running host, or null.
    static TesselUi* active();
    static void setActive(TesselUi* ui);

    Tessel& tessel() const { return *tessel_; }
    bool teacher() const { return teacher_; }
    bool open() const { return open_; }
    bool playing() const { return playing_; }
    bool saying() const { return saying_; }
    bool conversation() const { return conversation_; }
    int turns() const { return turns_; }
    bool replied() const { return replied_; }
    bool touring() const { return touring_; }
    const std::optional<TesselMoment>& moment() const { return moment_; }

    // Plain fields their owners set.
    std::optional<TesselTool> tool;
    std::optional<qint64> lessonId;
    std::function<void()> onHandsFree;
    QPointer<QWidget> shellContext;
    // A lab script kept until its tool opens: the card and its message id.
    std::optional<std::pair<TesselCard, std::optional<qint64>>> pending;

    // Seams: the player (Qt Multimedia's unless set) and the waits (a timer
    // unless set).
    void setPlayerFactory(std::function<std::unique_ptr<AudioPlayer>()> factory);
    void setSleeper(LabSleeper sleeper) { sleeper_ = std::move(sleeper); }

    // ---- Operations -------------------------------------------------------
    void show(std::optional<QString> ask = std::nullopt);
    void hide();
    QCoro::Task<void> send(QString text, std::optional<QByteArray> photo = std::nullopt, bool spoken = false);
    // Loads when needed, waits for `before` (its failure ignored), then
    // asks; returns at once.
    void askWhenReady(std::optional<QString> ask, std::optional<QCoro::Task<void>> before = std::nullopt,
                      std::optional<qint64> questionId = std::nullopt);
    QCoro::Task<void> speakReply(TesselMessage message);
    QCoro::Task<void> say(std::optional<QString> address);
    void hush();
    QCoro::Task<void> playScript(TesselCard card, std::optional<qint64> messageId);
    void playPending(const QString& toolId);
    void startConversation();
    void endConversation();
    QCoro::Task<void> heardNothing();
    QCoro::Task<void> retry();
    // The global rectangle of the tour target `id`: the first visible widget
    // of the shell's window whose "tourId" property is the id, while it is
    // shown with a size.
    std::optional<QRect> rectOf(const std::optional<QString>& id) const;
    void showMoment(std::optional<TesselMoment> moment);
    void setTouring(bool touring);

private:
    QCoro::Task<void> askWhenReadyTask(QString ask, std::optional<QCoro::Task<void>> before,
                                       std::optional<qint64> questionId, bool needLoad);
    QCoro::Task<void> next(std::optional<TesselMessage> reply);
    QCoro::Task<void> farewell();
    QCoro::Task<void> sleep(int ms);
    QCoro::Task<std::optional<QByteArray>> fetchVoice(QString address);
    std::optional<TesselToolContext> toolContext() const;
    AudioPlayer& player();
    void setPlaying(bool playing);

    Tessel* tessel_;
    bool teacher_;
    bool open_ = false;
    bool playing_ = false;
    bool saying_ = false;
    bool conversation_ = false;
    int turns_ = 0;
    bool replied_ = false;
    bool touring_ = false;
    std::optional<TesselMoment> moment_;

    std::function<std::unique_ptr<AudioPlayer>()> playerFactory_;
    std::unique_ptr<AudioPlayer> player_;
    LabSleeper sleeper_;
    Completer<bool> speech_;   // the current say's signal
    quint64 sayGeneration_ = 0;
};

// Runs an assistant chain nobody awaits (a question, a retry, a spoken
// reply, the wake-up, the refresh): whatever it throws, a signed-out
// session, a malformed reply, an unreadable script, is logged, never shown,
// since the busy flags were cleared on the way out.
void runAssistantChain(QCoro::Task<void>&& chain, const char* where);

// Hands a TesselUi to the views below: maybeOf with a rebuild when it
// notifies, maybeRead without; both null without a scope.
using TesselScope = Scope<TesselUi, "TesselScope">;

} // namespace qb
