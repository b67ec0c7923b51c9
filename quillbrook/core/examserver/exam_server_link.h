#pragma once

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/packs/update_packs.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qb {

class Secrets;

// A session's link to the linked exam server: the server, a client of the
// school interface ("/api/app/v1") on its address, and the memory of the
// last check, so the server is asked at most every 120 s whether it is still
// the one this computer linked to.
//
// The client's token is the session's exam-server sign-in. The server speaks
// plain HTTP on the school's network, so nothing secret (a password, a
// token, an exam's exit key) may go to it before ensureGenuine() has passed:
// callers await it before every exchange that carries one. packMirror() does.
//
// The link must outlive every task started on it.
class ExamServerLink {
public:
    static constexpr qint64 kTrustWindowMs = 120'000;
    static constexpr int kCheckTimeoutMs = 3000;

    // `clock` times the trust and block windows (its monotonic reading).
    ExamServerLink(QByteArray signingKey, ExamServer server, const Clock& clock = Clock::system());
    ~ExamServerLink();
    ExamServerLink(const ExamServerLink&) = delete;
    ExamServerLink& operator=(const ExamServerLink&) = delete;

    const ExamServer& server() const { return server_; }
    // Its own ApiClient on the server's address, with an HTTP client of its own.
    ApiClient& client() { return *client_; }
    const ApiClient& client() const { return *client_; }

    // The name under which a session keeps the client's token in its
    // Secrets: "exam_server_token:" and the server id.
    QString tokenSecretName() const;
    // Gives the client the token kept in `secrets` when it has none yet.
    QCoro::Task<void> restoreToken(Secrets& secrets);

    // Makes sure the linked server still answers at its address as itself.
    // Without `force`: returns at once when a check passed less than 120 s
    // ago, and fails with OfflineException while a failed check is less than
    // 120 s old. Otherwise checks the address (3 s) and requires the same
    // server id and public key as the linked server, else fails with
    // ExamServerException "A different exam server answers at this
    // address now. Link this computer to it again.". No answer fails with
    // OfflineException, the other check failures with their
    // ExamServerException. A pass is trusted, and a failure blocks unforced
    // calls, for 120 s.
    QCoro::Task<void> ensureGenuine(bool force = false);

    // A source of pack files for one run of updatePacks: the file at the
    // manifest entry's path under the server's API root (the server mirrors
    // the service's pack files there), after ensureGenuine. Gives none for a
    // file it cannot fetch, and, once one fetch failed, for every later file
    // of the run. An entry whose address is absolute (not on the service's
    // API) cannot be mirrored and gives none.
    PackMirror packMirror();

    // The check's time-out, for tests.
    void setCheckTimeoutMs(int ms) { checkTimeoutMs_ = ms; }
    // How many checks of any link are waiting for their answer. A check
    // reads the link's clock when it ends, so whoever owns that clock (a
    // test) waits for this to reach 0 before letting it go.
    static int checksInFlight();

private:
    QByteArray signingKey_;
    ExamServer server_;
    const Clock& clock_;
    std::shared_ptr<QNetworkAccessManager> http_;
    std::unique_ptr<ApiClient> client_;
    int checkTimeoutMs_ = kCheckTimeoutMs;
    std::optional<qint64> passedAtMs_; // monotonic
    std::optional<qint64> failedAtMs_; // monotonic
};

} // namespace qb
