// The bulk steps of a sync pass: the files of notes and books, the packs of
// the practice subjects, and the parcels carried for the exam server.
#include "quillbrook/teacher/teacher_app.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/while_alive.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <tuple>

namespace qb {

using records::valueAt;

// ---- Files -----------------------------------------------------------------------------

QCoro::Task<void> TeacherApp::sendFiles() {
    requireOpen();
    for (const WaitingFile& file : db_->pendingFiles()) {
        requireOpen();
        const std::optional<TMaterial> material = db_->material(file.uuid);
        const QString title = material && !material->title.isEmpty() ? material->title : QStringLiteral("a note");
        const QString quotedTitle = u'"' + title + u'"';
        if (!QFileInfo(file.path).isFile()) {
            db_->dropFile(file.uuid);
            notices_ << QStringLiteral("The file for ") + quotedTitle +
                            QStringLiteral(" was moved or deleted on this computer before it was sent. Add it again.");
            continue;
        }
        const bool publish = material && material->published;

        std::optional<ApiException> refusal;
        std::exception_ptr other;
        Json reply;
        try {
            const QString name = QFileInfo(file.path).fileName();
            auto ticketTask = whileAlive(alive_, api_->materialUploadTicket(name, QFileInfo(file.path).size()), api_);
            const UploadTicket ticket = co_await std::move(ticketTask);
            if (ticket.direct) {
                QFile in(file.path);
                if (!in.open(QIODevice::ReadOnly))
                    throw QbException(QStringLiteral("The file could not be read on this computer."));
                const QByteArray bytes = in.readAll();
                in.close();
                auto put = whileAlive(alive_, api_->putToStorage(QUrl(ticket.url.value_or(QString())), ticket.headers, bytes),
                                      api_);
                co_await std::move(put);
                const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
                auto done = whileAlive(
                    alive_, api_->materialUploaded(file.uuid, ticket.key.value_or(QString()), name, publish, file.rights, sha),
                    api_);
                reply = co_await std::move(done);
            } else {
                auto upload = whileAlive(alive_, api_->uploadMaterialFile(file.uuid, file.path, publish, file.rights), api_);
                reply = co_await std::move(upload);
            }
        } catch (const ApiException& e) {
            if (e.status() != 403 && e.status() != 404 && e.status() != 422) throw;
            refusal = e;
        } catch (const OfflineException&) {
            throw;
        } catch (const SignedOutException&) {
            throw;
        } catch (...) {
            other = std::current_exception();
        }
        requireOpen();
        if (refusal) {
            db_->dropFile(file.uuid);
            notices_ << QStringLiteral("The file for ") + quotedTitle + QStringLiteral(" was not shared: ") +
                            refusal->message();
            continue;
        }
        if (other) {
            try {
                std::rethrow_exception(other);
            } catch (const std::exception& e) {
                noteError(QStringLiteral("sending the file for ") + quotedTitle, e);
            } catch (...) {
            }
            continue;
        }
        db_->dropFile(file.uuid);
        if (const Json& taken = valueAt(reply, "material"); taken.is_object()) db_->takeMaterial(taken);
    }
}

// ---- Packs -----------------------------------------------------------------------------

QCoro::Task<void> TeacherApp::updatePacksStep() {
    requireOpen();
    PackMirror mirror;
    if (const std::shared_ptr<ExamServerLink> link = examLink_) mirror = link->packMirror();
    // Read again at each question: the settings page may change it meanwhile.
    auto only = [this, alive = alive_](qint64 subjectId) {
        if (!*alive) return false;
        try {
            return downloadSubjects().contains(subjectId);
        } catch (const std::exception&) {
            return false;
        }
    };
    // The download runs on its own progress map and store, held by this
    // frame: a session destroyed meanwhile is neither written nor told.
    const std::shared_ptr<PackStore> store = packs_;
    const auto progress = std::make_shared<PackProgress>();
    const std::shared_ptr<const bool> alive = alive_;
    auto onProgress = [this, alive, progress] {
        if (!*alive) return;
        packProgress_ = *progress;
        notifyListeners();
    };
    auto run = whileAlive(alive_,
                          updatePacks(*api_, identity_ ? identity_->secretKey : QByteArray(), *progress, onProgress,
                                      *store, signingKey_, only, mirror),
                          std::make_shared<std::tuple<std::shared_ptr<ApiClient>, std::shared_ptr<PackStore>,
                                                      std::shared_ptr<PackProgress>>>(api_, store, progress));
    co_await std::move(run);
    bank_->forgetCache();
}

// ---- Parcels ---------------------------------------------------------------------------

namespace {

// Whether a is a time after b (texts; a non-time a is never later, and any
// time is later than a non-time b).
bool later(const Json& a, const Json& b) {
    const auto asTime = [](const Json& value) {
        return value.is_string() ? parseIso(value.get<QString>()) : std::optional<QDateTime>();
    };
    const auto first = asTime(a);
    if (!first) return false;
    const auto second = asTime(b);
    if (!second) return true;
    return *first > *second;
}

void dropNulls(Json& state) {
    for (auto it = state.begin(); it != state.end();) {
        if (it->is_null()) it = state.erase(it);
        else ++it;
    }
}

} // namespace

// What is carried stays where it was (results on the exam server, a
// parcel or a receipt in the carry state) and goes at the next sync.
void TeacherApp::carryFailed(const QbException& error) {
    noteError(stepCarry(), error);
    const QString sentence = QStringLiteral("Carrying for the exam server did not finish. ") + error.message() +
                             QStringLiteral(" It goes again at the next sync.");
    notices_ << sentence;
    if (!carryProblem_) carryProblem_ = sentence;
}

QCoro::Task<void> TeacherApp::carry(bool withService) {
    const std::shared_ptr<ExamServerLink> link = examLink_;
    if (!link) co_return;
    requireOpen();
    const QString key = QStringLiteral("carry:") + QString::number(link->server().serverId());
    Json state = Json::object();
    const auto keep = [&] {
        dropNulls(state);
        if (state.empty()) db_->set(key, std::nullopt);
        else db_->setJson(key, state);
    };
    try {
        if (const auto stored = db_->getJson(key); stored && stored->is_object()) state = *stored;
    } catch (const JsonError&) {
    }
    // Only an object is a parcel: anything else is left out rather than
    // kept, or every later run would stop at it and carry nothing again.
    const QString parcelLabel = QStringLiteral("a parcel for the exam server");
    const auto parcelReads = [&](const Json& parcel) {
        if (parcel.is_object()) return true;
        leftOut(parcelLabel, {}, JsonError("parcel", "the parcel is not an object"));
        return false;
    };
    if (state.contains("parcel") && !parcelReads(state["parcel"])) {
        state.erase("parcel");
        keep();
    }

    // The exam server's side: what it has taken, what waits for the service.
    const auto atSchool = [&]() -> QCoro::Task<void> {
        if (!link->client().token()) co_return;
        bool forget = false;
        try {
            auto check = whileAlive(alive_, link->ensureGenuine(), link);
            co_await std::move(check);
            auto statusTask = whileAlive(alive_, link->client().carryStatus(), link);
            Json status = co_await std::move(statusTask);
            const bool newer = state.contains("parcel") && later(valueAt(state["parcel"], "server_time"),
                                                                 valueAt(status, "last_pull_at"));
            if (newer || state.contains("receipt")) {
                Json give = Json::object();
                if (newer) give["parcel"] = state["parcel"];
                if (state.contains("receipt")) give["receipt"] = state["receipt"];
                bool refused = false;
                try {
                    auto giveTask = whileAlive(alive_, link->client().carryGive(give), link);
                    status = co_await std::move(giveTask);
                } catch (const ApiException& e) {
                    if (e.status() != 422) throw;
                    refused = true;
                }
                if (refused) state.erase("parcel");
                state.erase("receipt");
            }
            if (state.contains("parcel") &&
                !later(valueAt(state["parcel"], "server_time"), valueAt(status, "last_pull_at")))
                state.erase("parcel");
            state["seen"] = valueAt(status, "last_pull_at");
            state["results"] = valueAt(status, "results");
            keep();
        } catch (const ExamServerException& e) {
            carryFailed(e);
        } catch (const ApiException& e) {
            carryFailed(e);
        } catch (const OfflineException&) {
            // Away from the school's network: nothing to carry until back.
        } catch (const SignedOutException&) {
            forget = true;
        } catch (const JsonError& e) {
            leftOut(QStringLiteral("the exam server's carrying state"), {}, e);
        }
        if (forget) {
            auto drop = forgetExamServerSignIn();
            co_await std::move(drop);
        }
    };

    // The service's side: the results up, a receipt and a parcel down.
    const auto withQuillbrook = [&]() -> QCoro::Task<void> {
        if (!withService || !api_->token()) co_return;
        Json body = Json::object();
        body["server_id"] = link->server().serverId();
        if (state.contains("seen")) body["seen"] = state["seen"];
        if (state.contains("parcel")) body["have"] = valueAt(state["parcel"], "server_time");
        if (state.contains("results")) body["results"] = state["results"];
        try {
            auto post = whileAlive(alive_, api_->schoolCarry(body), api_);
            const Json reply = co_await std::move(post);
            if (const Json& receipt = valueAt(reply, "receipt"); !receipt.is_null()) {
                state["receipt"] = receipt;
                state.erase("results");
            }
            if (const Json& parcel = valueAt(reply, "parcel"); !parcel.is_null() && parcelReads(parcel))
                state["parcel"] = parcel;
            keep();
        } catch (const OfflineException& e) {
            // The service answered this pass's exchange: the connection
            // went since, and what waits goes at the next sync.
            carryFailed(e);
        } catch (const ApiException& e) {
            carryFailed(e);
        } catch (const JsonError& e) {
            leftOut(QStringLiteral("what the service gave for the exam server"), {}, e);
        }
    };

    auto school = atSchool();
    co_await std::move(school);
    auto service = withQuillbrook();
    co_await std::move(service);
    if (state.contains("receipt") || state.contains("parcel")) {
        auto again = atSchool();
        co_await std::move(again);
    }
}

} // namespace qb
