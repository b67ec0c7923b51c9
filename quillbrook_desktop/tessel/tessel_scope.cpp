#include "quillbrook_desktop/tessel/tessel_scope.h"



#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/tessel/audio.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"

#include <QApplication>
#include <QtGlobal>
#include <QUrl>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace qb {

namespace {

TesselUi*& activeUi() {
    static TesselUi* ui = nullptr;
    return ui;
}


QCoro::Task<void> timerSleep(int ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); }

// Says a step's voice once its fetch has settled.
QCoro::Task<void> speakStep(QPointer<TesselUi> ui, std::optional<Completer<std::optional<QString>>> voice) {
    if (!voice) co_return;
    const std::optional<std::optional<QString>> url = co_await voice->future();
    if (ui && url) co_await ui->say(*url);
}

QString toolOf(const TesselCard& card) {
    const Json params = card.params();
    const auto it = params.find("tool");
    return it != params.end() && it->is_string() ? it->get<QString>() : QString();
}

} // namespace

namespace {

QCoro::Task<void> logFailures(QCoro::Task<void> chain, const char* where) {
    try {
        co_await std::move(chain);
    } catch (const QbException& e) {
        qWarning("%s: %s", where, qPrintable(e.message()));
    } catch (const std::exception& e) {
        qWarning("%s: %s", where, e.what());
    }
}

} // namespace

void runAssistantChain(QCoro::Task<void>&& chain, const char* where) {
    spawn(logFailures(std::move(chain), where), where);
}

TesselToolContext TesselTool::context() const {
    TesselToolContext c{id, Json::object()};
    if (controller && controller->tool()) {
        Json state = controller->tool()->labState();
        if (state.is_object()) c.state = std::move(state);
    }
    return c;
}


TesselUi* TesselUi::active() { return activeUi(); }
void TesselUi::setActive(TesselUi* ui) { activeUi() = ui; }

TesselUi::TesselUi(Tessel* tessel, bool teacher, QObject* parent)
    : Notifier(parent), tessel_(tessel), teacher_(teacher) {
    tessel_->setParent(this);
}

TesselUi::~TesselUi() {
    speech_.cancel();
    if (player_) player_->disconnect(this);
    player_.reset();
    if (activeUi() == this) activeUi() = nullptr;
}

void TesselUi::setPlayerFactory(std::function<std::unique_ptr<AudioPlayer>()> factory) {
    playerFactory_ = std::move(factory);
}

QCoro::Task<void> TesselUi::sleep(int ms) {
    const LabSleeper sleeper = sleeper_ ? sleeper_ : LabSleeper(timerSleep);
    co_await sleeper(ms);
}

std::optional<TesselToolContext> TesselUi::toolContext() const {
    if (!tool) return std::nullopt;
    return tool->context();
}

// ---- Panel ------------------------------------------------------------------------

void TesselUi::show(std::optional<QString> ask) {
    if (tool) {
        if (tool->open) tool->open();
    } else {
        open_ = true;
        moment_.reset();
        notifyListeners();
    }
    askWhenReady(std::move(ask));
}

void TesselUi::hide() {
    open_ = false;
    conversation_ = false;
    notifyListeners();
}

void TesselUi::askWhenReady(std::optional<QString> ask, std::optional<QCoro::Task<void>> before,
                            std::optional<qint64> questionId) {
    const bool needLoad = !tessel_->loaded() || tessel_->offline();
    if (!ask) {
        if (needLoad) runAssistantChain(tessel_->load(), "assistant load");
        return;
    }
    runAssistantChain(askWhenReadyTask(*ask, std::move(before), questionId, needLoad), "assistant question");
}

QCoro::Task<void> TesselUi::askWhenReadyTask(QString ask, std::optional<QCoro::Task<void>> before,
                                             std::optional<qint64> questionId, bool needLoad) {
    QPointer<TesselUi> self(this);
    std::exception_ptr loadFailure;
    if (needLoad) {
        try {
            co_await tessel_->load();
        } catch (...) {
            loadFailure = std::current_exception();
        }
    }
    if (before) {
        try {
            co_await std::move(*before);
        } catch (...) {
            // Whatever became of it, the question goes.
        }
    }
    if (loadFailure) std::rethrow_exception(loadFailure);
    if (!self) co_return;
    TesselAsk options;
    options.questionId = questionId;
    options.lessonId = lessonId;
    const auto reply = co_await tessel_->ask(ask, toolContext(), options);
    if (self && reply) runAssistantChain(speakReply(*reply), "assistant reply");
}

// ---- Questions and hands-free talk ------------------------------------------------

QCoro::Task<void> TesselUi::send(QString text, std::optional<QByteArray> photo, bool spoken) {
    QPointer<TesselUi> self(this);
    if (conversation_ && !spoken) endConversation();
    const bool talk = conversation_;
    TesselAsk options;
    options.lessonId = lessonId;
    options.photo = std::move(photo);
    options.talk = talk;
    const auto reply = co_await tessel_->ask(text, toolContext(), options);
    if (!self) co_return;
    if (reply) co_await speakReply(*reply);
    if (!self) co_return;
    if (talk && conversation_) co_await next(reply);
}

QCoro::Task<void> TesselUi::next(std::optional<TesselMessage> reply) {
    QPointer<TesselUi> self(this);
    if (!reply) {
        endConversation();
        co_return;
    }
    replied_ = true;
    if (reply->ends) {
        endConversation();
        co_return;
    }
    ++turns_;
    if (turns_ < kMaxTurns) {
        if (!tessel_->voiceAvailable()) co_await sleep(kReadPauseMs);
        if (self && conversation_ && onHandsFree) onHandsFree();
        co_return;
    }
    co_await farewell();
}

QCoro::Task<void> TesselUi::heardNothing() {
    if (!conversation_) co_return;
    if (replied_) co_await farewell();
    else endConversation();
}

QCoro::Task<void> TesselUi::farewell() {
    QPointer<TesselUi> self(this);
    const auto message = co_await tessel_->goodbye();
    if (!self) co_return;
    if (message && conversation_) co_await speakReply(*message);
    if (self) endConversation();
}

void TesselUi::startConversation() {
    conversation_ = true;
    turns_ = 0;
    replied_ = false;
    notifyListeners();
}

void TesselUi::endConversation() {
    if (!conversation_) return;
    conversation_ = false;
    notifyListeners();
}

QCoro::Task<void> TesselUi::retry() {
    QPointer<TesselUi> self(this);
    const auto reply = co_await tessel_->retry();
    if (self && reply) runAssistantChain(speakReply(*reply), "assistant reply");
}

// ---- Speaking ------------------------------------------------------------------

QCoro::Task<void> TesselUi::speakReply(TesselMessage message) {
    QPointer<TesselUi> self(this);
    if (message.fresh) {
        for (const TesselCard& card : message.cards) {
            if (card.type() != QLatin1String("lab")) continue;
            co_await playScript(card, message.id);
            break;
        }
    }
    if (!self) co_return;
    if ((tessel_->voiceOn() || conversation_) && tessel_->voiceAvailable() && message.id) {
        const auto address = co_await tessel_->voiceFor(*message.id);
        if (!self) co_return;
        co_await say(address);
    }
}

AudioPlayer& TesselUi::player() {
    if (!player_) {
        player_ = playerFactory_ ? playerFactory_() : AudioPlayer::make();
        connect(player_.get(), &AudioPlayer::playingChanged, this, [this](bool on) { setPlaying(on); });
        connect(player_.get(), &AudioPlayer::completed, this, [this] { speech_.complete(true); });
        connect(player_.get(), &AudioPlayer::failed, this, [this] {
            setPlaying(false);
            speech_.complete(false);
        });
    }
    return *player_;
}

void TesselUi::setPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    notifyListeners();
}

QCoro::Task<std::optional<QByteArray>> TesselUi::fetchVoice(QString address) {
    // Only web addresses are fetched, with the assistant's own client, so the
    // token goes to the service's origin alone.
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return std::nullopt;
    try {
        const RawReply reply = co_await tessel_->client().getBytes(address);
        co_return reply.body;
    } catch (const OfflineException&) {
    } catch (const ApiException&) {
    }
    co_return std::nullopt; // a voice that cannot be fetched is not said

}

QCoro::Task<void> TesselUi::say(std::optional<QString> address) {
    if (!address) co_return;
    QPointer<TesselUi> self(this);
    speech_.complete(false);
    Completer<bool> mine;
    speech_ = mine;
    const quint64 generation = ++sayGeneration_;
    saying_ = true;
    notifyListeners();
    try {
        if (HeyTessel* listener = HeyTessel::active()) {
            const bool micWasOpen = co_await listener->quiet();
            if (micWasOpen && self && !mine.isCompleted()) co_await sleep(kMicReleaseMs);
        }
        if (self && !mine.isCompleted()) {
            AudioPlayer& audio = player();
            audio.stop();
            const auto bytes = co_await fetchVoice(*address);
            if (self && !mine.isCompleted()) {
                if (bytes) {
                    player().play(*bytes);
                    // The cap: a clip that never reports its end is given up.
                    spawn([](Completer<bool> signal, LabSleeper sleeper, int ms) -> QCoro::Task<void> {
                        co_await sleeper(ms);
                        signal.complete(false);
                    }(mine, sleeper_ ? sleeper_ : LabSleeper(timerSleep), kSayLimitMs),
                          "assistant voice limit");
                    co_await mine.future();
                } else {
                    mine.complete(false);
                }
            }
        }
    } catch (...) {
        if (self) setPlaying(false);
        reportCurrentException("assistant voice");
    }
    mine.complete(false);
    if (self && generation == sayGeneration_) {
        saying_ = false;
        notifyListeners();
    }
}

void TesselUi::hush() {
    if (player_) player_->stop();
    speech_.complete(false);
    playing_ = false;
    notifyListeners();
}

// ---- Scripts ------------------------------------------------------------------------

QCoro::Task<void> TesselUi::playScript(TesselCard card, std::optional<qint64> messageId) {
    const QString target = toolOf(card);
    if (!tool || target != tool->id || !tool->controller) {
        pending = std::make_pair(card, messageId);
        co_return;
    }
    // A script with one unreadable step is refused whole.
    std::vector<LabStep> steps;
    const Json params = card.params();
    if (const auto it = params.find("steps"); it != params.end() && !it->is_null()) {
        if (!it->is_array()) throw JsonError("steps", "steps is not a list");
        for (const Json& step : *it)
            if (step.is_object()) steps.push_back(LabStep::fromJson(step));
    }
    const bool speak = (tessel_->voiceOn() || conversation_) && tessel_->voiceAvailable() && messageId.has_value();

    // Each step's voice is fetched once, the next one while the step before
    // it plays.
    QPointer<TesselUi> self(this);
    auto voices = std::make_shared<std::map<int, Completer<std::optional<QString>>>>();
    auto says = [steps](int i) { return i >= 0 && i < int(steps.size()) && steps[i].say && !steps[i].say->isEmpty(); };
    auto fetch = [self, voices, says, id = messageId.value_or(0)](int i) -> std::optional<Completer<std::optional<QString>>> {
        if (!says(i) || !self) return std::nullopt;
        if (auto found = voices->find(i); found != voices->end()) return found->second;
        Completer<std::optional<QString>> voice;
        voices->emplace(i, voice);
        spawn([](QPointer<TesselUi> ui, Completer<std::optional<QString>> done, qint64 message,
                 int step) -> QCoro::Task<void> {
            std::optional<QString> url;
            try {
                if (ui) url = co_await ui->tessel().stepVoice(message, step);
            } catch (...) {
                done.complete(std::nullopt);
                throw;
            }
            done.complete(url);
        }(self, voice, id, i), "assistant step voice");
        return voice;
    };
    auto nextSaying = [steps, says](int after) {
        for (int j = after + 1; j < int(steps.size()); ++j)
            if (says(j)) return j;
        return -1;
    };
    if (speak) fetch(nextSaying(-1));

    LabSpeaker speaker;
    if (speak) {
        speaker = [self, fetch, nextSaying](int i) {
            const auto voice = fetch(i);
            fetch(nextSaying(i));
            return speakStep(self, voice);
        };
    }
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto playing = tool->controller->play(std::move(steps), card.label(), [self] { if (self) self->hush(); },
                                          std::move(speaker));
    co_await std::move(playing);
}

void TesselUi::playPending(const QString& toolId) {
    if (!pending || toolOf(pending->first) != toolId) return;
    auto [card, messageId] = *pending;
    pending.reset();
    runAssistantChain(playScript(card, messageId), "assistant script");
}

// ---- Tour and moments ---------------------------------------------------------------

std::optional<QRect> TesselUi::rectOf(const std::optional<QString>& id) const {
    if (!id || id->isEmpty() || !shellContext) return std::nullopt;
    QWidget* window = shellContext->window();
    const auto all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (w->property("tourId").toString() != *id || !w->isVisible()) continue;
        if (w->size().isEmpty()) return std::nullopt;
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return std::nullopt;
}

void TesselUi::showMoment(std::optional<TesselMoment> moment) {
    moment_ = std::move(moment);
    notifyListeners();
}

void TesselUi::setTouring(bool touring) {
    touring_ = touring;
    notifyListeners();
}

} // namespace qb
