#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook/tessel/tessel_records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qb {

class ApiClient;

// What a question carries about the open study tool: its id and its lab
// state (an object; empty when the tool gives none).
struct TesselToolContext {
    QString id;
    Json state = Json::object();
};

// The optional parts of a question.
struct TesselAsk {
    std::optional<qint64> questionId; // the past question asked about
    std::optional<qint64> lessonId;   // the lesson on screen
    std::optional<QByteArray> photo;  // sent as the file part "image"
    bool talk = false;                // a turn of a hands-free conversation
};

// The assistant's state on this computer and the only code that speaks to
// the service's "/tessel/" calls: availability, name, switch, voice, tour,
// suggestions, the running conversation, the face's mood and the last failure
// with the question that may be asked again. Notifies its views when any of
// it changes.
//
// Everything runs on the UI thread. `thinking` keeps ask, goodbye and retry
// single-flight and `loading` keeps load single-flight: a call made while one
// runs returns at once. The client must outlive the calls; the Tessel may go
// first (a call still running then drops its reply).
//
// Failures: OfflineException and ApiException are recorded as the operations
// say; SignedOutException and malformed replies (JsonError) reach the caller
// once the busy flags are cleared.
class Tessel : public Notifier {
    Q_OBJECT
public:
    explicit Tessel(ApiClient& client, QObject* parent = nullptr);

    ApiClient& client() const { return *client_; }
    // Called with a reply's non-empty "refresh" list.
    std::function<void(const QStringList&)> onRefresh;

    bool loaded() const { return loaded_; }
    bool loading() const { return loading_; }
    bool offline() const { return offline_; }
    bool available() const { return available_; }
    const std::optional<QString>& message() const { return message_; }
    const QString& name() const { return name_; }
    bool selfOn() const { return selfOn_; }
    const std::optional<QString>& lockedBy() const { return lockedBy_; }
    const QString& audience() const { return audience_; }
    const QString& firstName() const { return firstName_; }
    bool voiceAvailable() const { return voiceAvailable_; }
    bool voiceOn() const { return voiceOn_; }
    bool listenServer() const { return listenServer_; }
    bool toured() const { return toured_; }
    const QList<TesselTourStep>& tour() const { return tour_; }
    const QStringList& suggestions() const { return suggestions_; }
    const std::optional<QString>& conversationId() const { return conversationId_; }
    const QList<TesselMessage>& messages() const { return messages_; }
    bool thinking() const { return thinking_; }
    const QString& mood() const { return mood_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<QString>& retryQuestion() const { return retryQuestion_; }
    const std::optional<qint64>& retryQuestionId() const { return retryQuestionId_; }
    const std::optional<QByteArray>& retryPhoto() const { return retryPhoto_; }
    const std::optional<TesselToolContext>& retryTool() const { return retryTool_; }

    // GET "/tessel/state" and take it.
    QCoro::Task<void> load();
    // Asks a question; the reply, or none when nothing was asked or it failed.
    QCoro::Task<std::optional<TesselMessage>> ask(QString question, std::optional<TesselToolContext> tool = {},
                                                  TesselAsk options = {});
    // Closes a hands-free conversation with the service's farewell.
    QCoro::Task<std::optional<TesselMessage>> goodbye();
    // The words heard in a WAV recording, trimmed; none when nothing or failed.
    QCoro::Task<std::optional<QString>> transcribe(QByteArray wav);
    // Addresses of spoken texts; none when there is none or it failed.
    QCoro::Task<std::optional<QString>> voiceFor(qint64 messageId);
    QCoro::Task<std::optional<QString>> stepVoice(qint64 messageId, qint64 stepIndex);
    QCoro::Task<std::optional<QString>> tourVoice(qint64 stepIndex);
    QCoro::Task<std::optional<QString>> momentVoice(qint64 momentId);
    QCoro::Task<std::optional<TesselMoment>> moment();
    QCoro::Task<void> momentSeen(qint64 momentId, bool opened);
    QCoro::Task<void> markToured();
    QCoro::Task<void> setVoice(bool on);
    // True when the service took the change.
    QCoro::Task<bool> setOn(bool on);
    // A new conversation: no id, no messages, no error, mood "warm".
    void restart();
    // Asks the held failed question again.
    QCoro::Task<std::optional<TesselMessage>> retry();

    // The question object, keys in the service's order.
    static Json questionBody(const QString& text, const std::optional<QString>& conversation,
                             const std::optional<TesselToolContext>& tool, const TesselAsk& options);

private:
    void takeState(const Json& state);
    void passRefresh(const Json& answer);
    QCoro::Task<std::optional<QString>> speech(QCoro::Task<Json> call);
    // Notifies, then POSTs {key: value} to "/tessel/prefs"; refusals and a
    // missing connection are ignored.
    QCoro::Task<void> prefs(const char* key, bool value);

    ApiClient* client_;
    bool loaded_ = false;
    bool loading_ = false;
    bool offline_ = false;
    bool available_ = false;
    std::optional<QString> message_;
    QString name_ = QStringLiteral("Tessel");
    bool selfOn_ = true;
    std::optional<QString> lockedBy_;
    QString audience_ = QStringLiteral("student");
    QString firstName_;
    bool voiceAvailable_ = false;
    bool voiceOn_ = false;
    bool listenServer_ = false;
    bool toured_ = true;
    QList<TesselTourStep> tour_;
    QStringList suggestions_;
    std::optional<QString> conversationId_;
    QList<TesselMessage> messages_;
    bool thinking_ = false;
    QString mood_ = tessel_mood::warm;
    std::optional<QString> error_;
    std::optional<QString> retryQuestion_;
    std::optional<qint64> retryQuestionId_;
    std::optional<QByteArray> retryPhoto_;
    std::optional<TesselToolContext> retryTool_;
};

} // namespace qb
