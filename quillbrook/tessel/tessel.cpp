#include "quillbrook/tessel/tessel.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"

#include <QPointer>

namespace qb {

namespace {

const QString kExplain = QStringLiteral("Explain this question.");

// The object under `key`: an empty object when missing or null; JsonError
// when it is something else.
Json objectOrEmpty(const Json& obj, std::string_view key) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return Json::object();
    if (!it->is_object()) throw JsonError(std::string(key), std::string(key) + " is not an object");
    return *it;
}

// The list under `key`: empty when missing or null; JsonError otherwise.
Json listOrEmpty(const Json& obj, std::string_view key) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return Json::array();
    if (!it->is_array()) throw JsonError(std::string(key), std::string(key) + " is not a list");
    return *it;
}

bool isTrue(const Json& obj, std::string_view key) { return optBool(obj, key).value_or(false); }

} // namespace

Tessel::Tessel(ApiClient& client, QObject* parent) : Notifier(parent), client_(&client) {}

// ---- The state ----------------------------------------------------------------

void Tessel::takeState(const Json& state) {
    if (!state.is_object()) throw JsonError("state", "the state is not an object");
    // Everything is read before anything is taken, so a malformed reply
    // changes nothing.
    const bool available = isTrue(state, "available");
    const auto message = optString(state, "message");
    const Json sw = objectOrEmpty(state, "switch");
    const bool selfOn = optBool(sw, "self_on").value_or(true);
    const auto lockedBy = optString(sw, "locked_by");
    const auto name = optString(state, "name");
    const auto audience = optString(state, "audience");
    const QString firstName = optString(state, "first_name").value_or(QString());
    const Json voice = objectOrEmpty(state, "voice");
    const bool voiceAvailable = isTrue(voice, "available");
    const bool voiceOn = isTrue(voice, "on");
    const bool listenServer = isTrue(objectOrEmpty(state, "listen"), "server");
    const bool toured = isTrue(state, "toured");
    QList<TesselTourStep> tour;
    for (const Json& step : listOrEmpty(state, "tour")) tour.append(TesselTourStep::fromJson(step));
    QStringList suggestions;
    for (const Json& s : listOrEmpty(state, "suggestions")) {
        if (!s.is_string()) throw JsonError("suggestions", "a suggestion is not a text");
        suggestions.append(s.get<QString>());
    }
    std::optional<QString> conversationId;
    QList<TesselMessage> conversation;
    const auto conv = state.find("conversation");
    const bool takeConversation = conv != state.end() && conv->is_object() && messages_.isEmpty();
    if (takeConversation) {
        conversationId = optString(*conv, "id");
        for (const Json& m : listOrEmpty(*conv, "messages")) {
            if (!m.is_object()) continue;
            conversation.append(TesselMessage::fromJson(m, false));
        }
    }

    offline_ = false;
    loaded_ = true;
    available_ = available;
    message_ = message;
    selfOn_ = selfOn;
    lockedBy_ = lockedBy;
    if (name) name_ = *name;
    if (audience) audience_ = *audience;
    firstName_ = firstName;
    voiceAvailable_ = voiceAvailable;
    voiceOn_ = voiceOn;
    listenServer_ = listenServer;
    toured_ = toured;
    tour_ = tour;
    suggestions_ = suggestions;
    if (takeConversation) {
        conversationId_ = conversationId;
        messages_.append(conversation);
    }
}

QCoro::Task<void> Tessel::load() {
    if (loading_) co_return;
    loading_ = true;
    notifyListeners();
    QPointer<Tessel> self(this);
    std::exception_ptr failure;
    try {
        const Json state = co_await client_->tesselState();
        if (self) takeState(state);
    } catch (const OfflineException&) {
        if (self) offline_ = true;
    } catch (const ApiException& e) {
        if (self) {
            available_ = false;
            message_ = e.message();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        loading_ = false;
        notifyListeners();
    }
    if (failure) std::rethrow_exception(failure);
}

// ---- Questions ----------------------------------------------------------------

Json Tessel::questionBody(const QString& text, const std::optional<QString>& conversation,
                          const std::optional<TesselToolContext>& tool, const TesselAsk& options) {
    Json body = Json::object();
    body["question"] = text;
    if (conversation) body["conversation"] = *conversation;
    if (options.questionId) body["question_id"] = *options.questionId;
    if (options.lessonId) body["lesson_id"] = *options.lessonId;
    if (options.talk) body["talk"] = "turn";
    if (tool) {
        body["tool"] = tool->id;
        const Json& state = tool->state;
        body["tool_state"] = std::string(state.is_object() ? dumpJson(state).toStdString() : "{}");
    }
    return body;
}

void Tessel::passRefresh(const Json& answer) {
    QStringList names;
    for (const Json& item : listOrEmpty(answer, "refresh"))
        names.append(item.is_string() ? item.get<QString>() : QString::fromUtf8(dumpJson(item)));
    if (!names.isEmpty() && onRefresh) onRefresh(names);
}

QCoro::Task<std::optional<TesselMessage>> Tessel::ask(QString question, std::optional<TesselToolContext> tool,
                                                      TesselAsk options) {
    QString text = question.trimmed();
    if (text.isEmpty() && options.photo) text = kExplain;
    if (text.isEmpty() || thinking_) co_return std::nullopt;

    thinking_ = true;
    error_.reset();
    retryQuestion_.reset();
    mood_ = tessel_mood::think;
    TesselMessage mine;
    mine.role = QStringLiteral("user");
    mine.text = text;
    mine.photo = options.photo;
    mine.fresh = true;
    messages_.append(mine);
    notifyListeners();

    const Json body = questionBody(text, conversationId_, tool, options);
    QPointer<Tessel> self(this);
    std::optional<TesselMessage> reply;
    std::exception_ptr failure;
    auto hold = [&] {
        retryQuestion_ = text;
        retryQuestionId_ = options.questionId;
        retryPhoto_ = options.photo;
        retryTool_ = tool;
    };
    try {
        Json answer;
        if (options.photo) answer = co_await client_->tesselAskPhoto(body, *options.photo);
        else answer = co_await client_->tesselAsk(body);
        if (self) {
            if (!answer.is_object()) throw JsonError("answer", "the answer is not an object");
            const TesselMessage message = TesselMessage::fromJson(readObject(answer, "message"), true);
            const auto conversation = optString(answer, "conversation");
            offline_ = false;
            conversationId_ = conversation;
            messages_.append(message);
            mood_ = message.mood;
            reply = message;
            passRefresh(answer);
        }
    } catch (const OfflineException&) {
        if (self) {
            offline_ = true;
            mood_ = tessel_mood::calm;
            error_ = name_ + QStringLiteral(" needs the internet to think. Check the connection and try again.");
            hold();
        }
    } catch (const ApiException& e) {
        if (self) {
            mood_ = tessel_mood::calm;
            error_ = e.message();
            if (e.status() >= 500 || e.errorKey().value_or(QString()) == QLatin1String("busy")) hold();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return std::nullopt;
    thinking_ = false;
    notifyListeners();
    if (failure) std::rethrow_exception(failure);
    co_return reply;
}

QCoro::Task<std::optional<TesselMessage>> Tessel::goodbye() {
    if (!conversationId_ || thinking_) co_return std::nullopt;
    thinking_ = true;
    notifyListeners();
    Json body = Json::object();
    body["talk"] = "quiet";
    body["conversation"] = *conversationId_;
    QPointer<Tessel> self(this);
    std::optional<TesselMessage> farewell;
    try {
        const Json answer = co_await client_->tesselAsk(body);
        if (self) {
            const TesselMessage message = TesselMessage::fromJson(readObject(answer, "message"), true);
            messages_.append(message);
            mood_ = message.mood;
            farewell = message;
            passRefresh(answer);
        }
    } catch (...) {
        // A farewell that does not come changes nothing.
    }
    if (!self) co_return std::nullopt;
    thinking_ = false;
    notifyListeners();
    co_return farewell;
}

QCoro::Task<std::optional<QString>> Tessel::transcribe(QByteArray wav) {
    error_.reset();
    QPointer<Tessel> self(this);
    try {
        const Json reply = co_await client_->tesselTranscribe(std::move(wav));
        if (!self) co_return std::nullopt;
        notifyListeners();
        const QString text = optString(reply, "text").value_or(QString()).trimmed();
        if (text.isEmpty()) co_return std::nullopt;
        co_return text;
    } catch (const OfflineException&) {
        if (self) {
            error_ = name_ + QStringLiteral(" needs the internet to hear you. Check the connection and try again.");
            notifyListeners();
        }
    } catch (const ApiException& e) {
        if (self) {
            error_ = e.message();
            notifyListeners();
        }
    }
    co_return std::nullopt;
}

// ---- Voices, moments, preferences ------------------------------------------------

QCoro::Task<std::optional<QString>> Tessel::speech(QCoro::Task<Json> call) {
    QPointer<Tessel> self(this);
    try {
        const Json reply = co_await std::move(call);
        co_return optString(reply, "url");
    } catch (const OfflineException&) {
    } catch (const ApiException& e) {
        if (self) {
            error_ = e.message();
            notifyListeners();
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> Tessel::voiceFor(qint64 messageId) {
    return speech(client_->tesselVoice(messageId));
}

QCoro::Task<std::optional<QString>> Tessel::stepVoice(qint64 messageId, qint64 stepIndex) {
    return speech(client_->tesselStepVoice(messageId, stepIndex));
}

QCoro::Task<std::optional<QString>> Tessel::tourVoice(qint64 stepIndex) {
    return speech(client_->tesselTourVoice(audience_, stepIndex));
}

QCoro::Task<std::optional<QString>> Tessel::momentVoice(qint64 momentId) {
    return speech(client_->tesselMomentVoice(momentId));
}

QCoro::Task<std::optional<TesselMoment>> Tessel::moment() {
    try {
        const Json reply = co_await client_->tesselMoment();
        const auto it = reply.find("moment");
        if (it == reply.end() || !it->is_object()) co_return std::nullopt;
        co_return TesselMoment::fromJson(*it);
    } catch (const OfflineException&) {
    } catch (const ApiException&) {
    }
    co_return std::nullopt;
}

QCoro::Task<void> Tessel::momentSeen(qint64 momentId, bool opened) {
    try {
        co_await client_->tesselMomentSeen(momentId, opened ? QStringLiteral("opened") : QStringLiteral("dismissed"));
    } catch (const OfflineException&) {
    } catch (const ApiException&) {
    }
}

QCoro::Task<void> Tessel::prefs(const char* key, bool value) {
    // The local change stands whatever the service answers.
    notifyListeners();
    Json body = Json::object();
    body[key] = value;
    try {
        co_await client_->tesselPrefs(std::move(body));
    } catch (const OfflineException&) {
    } catch (const ApiException&) {
    }
}

QCoro::Task<void> Tessel::markToured() {
    toured_ = true;
    return prefs("toured", true);
}

QCoro::Task<void> Tessel::setVoice(bool on) {
    voiceOn_ = on;
    return prefs("voice", on);
}

QCoro::Task<bool> Tessel::setOn(bool on) {
    Json body = Json::object();
    body["off"] = !on;
    QPointer<Tessel> self(this);
    try {
        co_await client_->tesselPrefs(std::move(body));
    } catch (const OfflineException&) {
        co_return false;
    } catch (const ApiException&) {
        co_return false;
    }
    if (!self) co_return true;
    selfOn_ = on;
    co_await load();
    co_return true;
}

void Tessel::restart() {
    conversationId_.reset();
    messages_.clear();
    error_.reset();
    mood_ = tessel_mood::warm;
    notifyListeners();
}

QCoro::Task<std::optional<TesselMessage>> Tessel::retry() {
    if (!retryQuestion_ || thinking_) co_return std::nullopt;
    if (!messages_.isEmpty() && messages_.last().fromUser() && messages_.last().text == *retryQuestion_)
        messages_.removeLast();
    TesselAsk options;
    options.questionId = retryQuestionId_;
    options.photo = retryPhoto_;
    co_return co_await ask(*retryQuestion_, retryTool_, options);
}

} // namespace qb
