#pragma once

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/api/api_types.h"
#include "quillbrook/core/api/http_transport.h"
#include "quillbrook/core/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qb {

class SealedChannel;

// How long each kind of call may take, in milliseconds. The defaults are the
// program's; tests make them short.
struct ApiTimeouts {
    int jsonMs = 30'000;         // JSON calls with bodies under 256 KiB
    int multipartMs = 90'000;    // the assistant's photo and voice uploads
    int importReadMs = 120'000;  // the question-import read
    int transferMs = 600'000;    // storage PUT and material file upload
    int sealedMinMs = 120'000;   // a sealed request waits at least this long
};

// The JSON call's time-out for a body of `bodyBytes`: the base below 256 KiB,
// then one more second per 10,240 bytes (counted from 256 KiB, rounded up), so
// there is no jump at the threshold.
int jsonTimeoutMs(qsizetype bodyBytes, int baseMs = 30'000);

// What the service answers for a material upload ticket.
struct UploadTicket {
    bool direct = false;             // "direct" is true: PUT the bytes to `url`
    QMap<QString, QString> headers;  // texts only; empty when not an object
    std::optional<QString> key;
    std::optional<QString> url;
};

// The inputs of a question-import read; each may be absent.
struct QuestionImportInput {
    std::optional<QByteArray> bytes;    // the document
    std::optional<QString> fileName;    // "questions.docx" when none
    std::optional<QString> html;
    std::optional<QString> rtf;
    std::optional<qint64> subjectId;
    std::optional<QString> text;
};

// The REST client of the online service (or, made on its address, of the
// school's exam server). Every path below lies under the API root, the base
// address + "/api/app/v1". Every request carries "X-Quillbrook-App" once the
// process-wide tag is set, and "Authorization: Bearer <token>" while the
// client holds a token; the token goes to the base address's own origin
// only, never to another host.
//
// Failures of every call: OfflineException when the server cannot be reached
// (no connection, a socket or client error, the time-out);
// SignedOutException on 401; ApiException for any other status outside
// 200..299 or a 2xx reply that is not a JSON object ("bad_answer"; an empty
// JSON list counts as an empty object). When the server's certificate cannot
// be verified: with an "https://" base and a process-wide SealedChannel the
// host goes sealed and the request is retried through it; otherwise
// ApiException 495 "certificate".
//
// Calls are tasks; the client must outlive the tasks it started.
class ApiClient {
public:
    static constexpr char kApiRoot[] = "/api/app/v1";

    // `baseUrl` is the server's address ("https://host:port", a trailing "/"
    // is dropped). `http` is the HTTP client to use; a fresh one when null.
    explicit ApiClient(QString baseUrl, std::shared_ptr<QNetworkAccessManager> http = nullptr);
    ~ApiClient();
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    const QString& baseUrl() const { return baseUrl_; }
    // The base address + "/api/app/v1".
    QString apiRoot() const;

    // The bearer token, or none when not signed in there.
    const std::optional<QString>& token() const { return token_; }
    void setToken(std::optional<QString> token) { token_ = std::move(token); }

    // A new map holding "Authorization" with "Bearer " + the token when the
    // client holds one, else empty.
    QMap<QByteArray, QByteArray> authHeaders() const;

    const ApiTimeouts& timeouts() const { return timeouts_; }
    void setTimeouts(const ApiTimeouts& timeouts) { timeouts_ = timeouts; }

    // Process-wide: the client tag ("windows 0.9.43" once main sets it) and
    // the sealed channel; both none until set. The channel is released when
    // the application object goes, or by setting none.
    static std::optional<QString> appTag();
    static void setAppTag(std::optional<QString> tag);
    static std::shared_ptr<SealedChannel> sealedChannel();
    static void setSealedChannel(std::shared_ptr<SealedChannel> channel);

    // Whether a TLS failure can be answered by sealing: an "https://" base
    // and a process-wide channel.
    bool canSeal() const;

    // ---- General calls ---------------------------------------------------

    // The common JSON request: the body (when given) as UTF-8 JSON, the
    // reply decoded as an object. `path` is under the API root and may carry
    // an encoded query. The time-out is jsonTimeoutMs of the body unless
    // given. With `sendOnce`, Qt never sends it again by itself after a
    // dropped connection (a sign-in: its body holds the password).
    QCoro::Task<Json> json(QByteArray method, QString path, std::optional<Json> body = std::nullopt,
                           std::optional<int> timeoutMs = std::nullopt, bool sendOnce = false);

    // A multipart/form-data POST; the reply decoded as an object.
    QCoro::Task<Json> multipart(QString path, MultipartForm form, int timeoutMs);

    // A GET whose reply is bytes. `pathOrUrl` is under the API root, or an
    // absolute "http(s)://" address (which gets no bearer token unless it is
    // the base's own origin). 2xx replies come back whatever their status
    // (204 and 206 included); other statuses throw as every call does.
    // A body past `maxBytes` fails with ApiException::tooLarge. A file
    // download may follow a redirect to another origin when it carries no
    // token; every other call follows redirects on its own origin only.
    QCoro::Task<RawReply> getBytes(QString pathOrUrl, HttpHeaders extraHeaders = {},
                                   std::optional<int> timeoutMs = std::nullopt,
                                   std::function<void(qint64 received, qint64 total)> progress = {},
                                   qint64 maxBytes = kMaxJsonBody);
    // As getBytes, but a 2xx body is written to `filePath` as it arrives
    // (created or replaced) and the reply's body is empty. On any failure the
    // file is removed. A file that cannot be written: QbException.
    QCoro::Task<RawReply> downloadTo(QString pathOrUrl, QString filePath, qint64 maxBytes,
                                     std::optional<int> timeoutMs = std::nullopt,
                                     std::function<void(qint64 received, qint64 total)> progress = {});

    // The largest JSON (or other in-memory) reply any call takes.
    static constexpr qint64 kMaxJsonBody = 16 * 1024 * 1024;

    // ---- Sign-in ---------------------------------------------------------

    // POST "/login" with {"login", "password", "device": {"fingerprint",
    // "platform": "windows", "public_key"}}.
    QCoro::Task<Json> login(QString fingerprint, QString login, QString password, QString publicKeyBase64);

    // ---- Student ---------------------------------------------------------

    QCoro::Task<Json> sync(Json body);                          // POST "/sync"
    // The same with the body already written as JSON text (a round of
    // stored sittings goes up without being decoded and written again).
    // `sent` is called once the body has gone out, while the reply is
    // awaited; over the sealed channel it is not called.
    QCoro::Task<Json> syncText(QByteArray jsonBody, std::function<void()> sent = {});
    QCoro::Task<Json> sitting(QString id);                      // GET "/sittings/<id>"
    QCoro::Task<Json> setHiddenSubjects(QList<qint64> ids);     // POST "/subjects/hidden" {"hidden": sorted}
    QCoro::Task<Json> setExamTarget(QString examBody, QString examDate); // POST "/exam-target"
    // GET "/knowledge/books", "q" = the trimmed text when not blank.
    QCoro::Task<Json> knowledgeBooks(QString query);
    // GET "/knowledge/videos" with "q" (trimmed, when not blank), "topic_id"
    // (when given) and "saved" = "1" (when saved only).
    QCoro::Task<Json> knowledgeVideos(QString query, bool savedOnly, std::optional<qint64> topicId);
    // POST "/knowledge/videos/<id>/rate" {"helpful": vote or null}.
    QCoro::Task<Json> rateVideo(QString videoId, std::optional<bool> helpful);
    // POST "/knowledge/videos/<id>/save" {"saved"}.
    QCoro::Task<Json> saveVideo(QString videoId, bool saved);
    QCoro::Task<Json> packs();                                  // GET "/packs"
    QCoro::Task<Json> release();                                // GET "/release"

    // School, the student's form.
    QCoro::Task<Json> schoolSync(Json body);                    // POST "/school/sync" (both forms)
    // POST "/school/tests/<uuid>/open" {"version"}.
    QCoro::Task<Json> openSchoolTest(QString uuid, qint64 version);
    // POST "/school/tests/<uuid>/checkin".
    QCoro::Task<Json> schoolCheckIn(QString uuid, Json body);
    // Multipart POST "/school/tests/<uuid>/frame": fields "sitting_id" and
    // "kind" ("screen" or "camera"), part "image" "frame.jpg" image/jpeg.
    QCoro::Task<Json> schoolFrame(QString uuid, QString sittingId, QString kind, QByteArray jpeg);
    QCoro::Task<Json> materialLink(QString uuid);               // GET "/school/materials/<uuid>/link"
    // GET "/school/materials/<uuid>/file": the file's bytes.
    QCoro::Task<QByteArray> materialFile(QString uuid, std::function<void(qint64, qint64)> progress = {});
    // The same file written to `filePath` as it arrives, refused past `maxBytes`.
    QCoro::Task<void> materialFileTo(QString uuid, QString filePath, qint64 maxBytes,
                                     std::function<void(qint64, qint64)> progress = {});

    // ---- Assistant -------------------------------------------------------

    QCoro::Task<Json> tesselState();                            // GET "/tessel/state"
    QCoro::Task<Json> tesselAsk(Json body);                     // POST "/tessel/ask"
    // Multipart POST "/tessel/ask": every field that is not null as a text
    // field in its text form, and the part "image" "photo.jpg".
    QCoro::Task<Json> tesselAskPhoto(Json fields, QByteArray photo);
    // Multipart POST "/tessel/transcribe": the part "audio" "speech.wav".
    QCoro::Task<Json> tesselTranscribe(QByteArray audio);
    QCoro::Task<Json> tesselVoice(qint64 messageId);            // POST "/tessel/messages/<id>/voice" {}
    QCoro::Task<Json> tesselStepVoice(qint64 messageId, qint64 stepIndex);
    QCoro::Task<Json> tesselTourVoice(QString audience, qint64 stepIndex);
    QCoro::Task<Json> tesselMoment();                           // GET "/tessel/moment"
    QCoro::Task<Json> tesselMomentVoice(qint64 momentId);
    // POST "/tessel/moments/<id>/<action>" {}; action "opened" or "dismissed".
    QCoro::Task<void> tesselMomentSeen(qint64 momentId, QString action);
    QCoro::Task<void> tesselPrefs(Json body);                   // POST "/tessel/prefs"

    // ---- Teacher: school data --------------------------------------------

    QCoro::Task<Json> schoolCarry(Json body);                   // POST "/school/carry"
    QCoro::Task<Json> carryGive(Json body);                     // POST "/school/carry/give"
    QCoro::Task<Json> carryStatus();                            // GET "/school/carry"
    QCoro::Task<Json> scoreBook();                              // GET "/school/scores"
    // POST "/school/materials/upload-ticket" {"name", "size"}.
    QCoro::Task<UploadTicket> materialUploadTicket(QString name, qint64 size);
    // PUT of the bytes to an absolute address with exactly these headers (and
    // the client tag; never the bearer token). Time-out transferMs. Another
    // answer than 2xx: ApiException of that status, "The upload did not reach
    // storage (<status>). It is tried again at the next sync.".
    QCoro::Task<void> putToStorage(QUrl url, QMap<QString, QString> headers, QByteArray bytes);
    // POST "/school/materials/<uuid>/uploaded" {"key", "name", "sha256", "rights", "publish"}.
    QCoro::Task<Json> materialUploaded(QString uuid, QString key, QString name, bool publish, QString rights,
                                       QString sha256);
    // Multipart POST "/school/materials/<uuid>/file": fields "rights" and
    // "publish" ("1"/"0"), the part "file" (application/octet-stream, named by
    // the path's last segment). Time-out transferMs. A file that cannot be
    // read: ApiException 0.
    QCoro::Task<Json> uploadMaterialFile(QString uuid, QString path, bool publish, QString rights);
    // Multipart POST "/school/question-imports"; waits importReadMs.
    QCoro::Task<Json> questionImportRead(QuestionImportInput input);
    // POST "/school/question-imports/<uuid>/accept" {"rows", "answers": {row: letter}}.
    QCoro::Task<Json> questionImportAccept(QString uuid, QList<qint64> rows, QMap<qint64, QString> answers);
    QCoro::Task<void> questionImportDiscard(QString uuid);      // DELETE "/school/question-imports/<uuid>"
    // POST "/school/question-imports/<uuid>/questions/<row>/join" without a body.
    QCoro::Task<Json> questionImportJoin(QString uuid, qint64 row);
    // PUT "/school/question-imports/<uuid>/questions/<row>" with the changes.
    QCoro::Task<Json> questionImportEdit(QString uuid, qint64 row, Json changes);
    QCoro::Task<Json> teacherReminders();                       // GET "/school/reminders"
    QCoro::Task<void> setTeacherReminder(Json reminder);        // POST "/school/reminders"
    QCoro::Task<void> stopTeacherReminder(QString id);          // DELETE "/school/reminders/<id>"

    // ---- Teacher: live exams, results, reports ---------------------------

    QCoro::Task<Json> liveExams();                              // GET "/school/live"
    QCoro::Task<Json> liveRows(QString uuid);                   // GET "/school/live/<uuid>"
    QCoro::Task<Json> liveAct(QString uuid, Json body);         // POST "/school/live/<uuid>"
    QCoro::Task<Json> liveWatch(QString uuid, Json body);       // POST "/school/live/<uuid>/watch"
    // GET "/school/live/<uuid>/frame/<studentId>/<kind>": 204 gives none, 2xx
    // the bytes. A TLS failure is ApiException 495 (sealed only while the
    // client is already sealing).
    QCoro::Task<std::optional<QByteArray>> liveFrame(QString uuid, qint64 studentId, QString kind);
    QCoro::Task<Json> liveKeep(QString uuid, Json body);        // POST ".../keep"
    QCoro::Task<Json> liveNotice(QString uuid, QString text);   // POST ".../notice" {"text"}
    QCoro::Task<Json> printPaperLink(QString uuid);             // GET "/school/assessments/<uuid>/print"
    QCoro::Task<Json> resultSlipsLink(QString uuid);            // GET ".../slips"
    QCoro::Task<Json> parentsSmsRows(QString uuid);             // GET ".../sms"
    QCoro::Task<Json> remarkAssessment(QString uuid);           // POST ".../remark" {}
    QCoro::Task<Json> regradeAnswers(QString uuid, Json body);  // POST ".../regrade"
    QCoro::Task<Json> teacherReports();                         // GET "/school/reports"
    QCoro::Task<Json> makeTeacherReport(Json body);             // POST "/school/reports"
    QCoro::Task<Json> teaching();                               // GET "/school/teaching"
    // POST "/school/classes/<classId>/revision" {"subject_id"}.
    QCoro::Task<Json> revisionTest(qint64 classId, qint64 subjectId);

    // A path segment encoded as a URI component ("a/b" -> "a%2Fb").
    static QString segment(const QString& text);

private:
    struct Call {
        QByteArray method;
        QString pathOrUrl;
        HttpHeaders headers;
        QByteArray body;
        bool hasBody = false;
        int timeoutMs = 0;
        bool withToken = true;        // to the base's own origin only, in any case
        bool viaChannel = true;       // may go sealed while the host is sealing
        bool sealOnTlsFailure = true; // a TLS failure starts sealing and retries
        std::function<void(qint64, qint64)> progress;
        qint64 maxBodyBytes = kMaxJsonBody;
        QString saveTo;          // stream the body to this file
        bool fileDownload = false; // may follow a token-less redirect off the origin
        bool sendOnce = false;     // never sent again by Qt after a dropped connection
        std::function<void()> sent; // the body has gone out (plain calls only)
    };

    // Where a call goes and how: its address, its headers, and whether it
    // goes sealed (the channel kept for the whole call, since the client's
    // tasks may outlive a reset of the process-wide one).
    struct Route {
        QUrl url;
        HttpHeaders headers;
        std::shared_ptr<SealedChannel> channel;
        bool sealed = false;
    };
    Route route(const Call& call);
    HttpCall plainCall(const Call& call, const Route& route) const;
    // The plain exchange's task. Made here rather than where it is awaited:
    // the HttpCall it is made from is then a temporary of this function,
    // not one of the awaiting coroutine's frame, which it would keep past
    // the size the allocator serves from its per-thread cache.
    QCoro::Task<HttpOutcome> plainExchange(const Call& call, const Route& route) const;
    // The plain exchange's reply, or nothing when it failed over TLS and the
    // call is to go sealed, which `route` then says; any other failure throws.
    std::optional<RawReply> plainReply(HttpOutcome outcome, const Call& call, Route& route) const;
    QCoro::Task<RawReply> sendSealed(Call call, Route route);
    // A small call's work is mostly its awaits: json calls go through
    // route, plainCall and plainReply themselves rather than awaiting send,
    // which saves a task on each of them.
    QCoro::Task<RawReply> send(Call call);
    // json() with the body's text (none for no body).
    QCoro::Task<Json> jsonText(QByteArray method, QString path, std::optional<QByteArray> body,
                               std::optional<int> timeoutMs, bool sendOnce, std::function<void()> sent = {});
    QCoro::Task<void> jsonIgnoringReply(QByteArray method, QString path, Json body);
    HttpHeaders commonHeaders(bool withToken) const;
    // The common headers, then `extra`.
    HttpHeaders headersWith(bool withToken, const HttpHeaders& extra) const;
    QUrl resolve(const QString& pathOrUrl) const;
    bool sameOrigin(const QUrl& url) const;

    QString baseUrl_;
    QUrl base_;
    bool secureBase_ = false; // the base is https, asked on every call
    std::shared_ptr<QNetworkAccessManager> http_;
    std::optional<QString> token_;
    ApiTimeouts timeouts_;

    // The addresses of the paths called lately and whether each is the
    // base's own origin, and the common headers for the tag and token they
    // were made with, with the last call's own headers joined to them: most
    // calls repeat a path and the headers of the call before, and none
    // changes the token.
    struct Resolved {
        QUrl url;
        bool toService = false;
    };
    mutable QHash<QString, Resolved> resolved_;
    struct Common {
        std::optional<QString> tag;
        std::optional<QString> token;
        HttpHeaders withToken;
        HttpHeaders withoutToken;
        struct Joined {
            bool withToken = false;
            HttpHeaders extra;
            HttpHeaders all;
        };
        std::optional<Joined> joined;
    };
    mutable std::optional<Common> common_;
};

// Decodes a 2xx reply as the client does: a JSON object as it is, an empty
// list as {}, anything else ApiException::badAnswer(status).
Json decodeReplyObject(const RawReply& reply);

} // namespace qb
