#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/qb_exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qb {

// A check of an exam server, or a link to one, failed. message() is the
// finished sentence for the user; kind() tells the cases apart without
// reading the words.
class ExamServerException : public QbException {
public:
    enum class Kind {
        NoAddress,         // nothing was typed
        NotAnAddress,      // the text is not an http(s) address
        NothingAnswered,   // no answer in time (or no connection at all)
        AnswersWithoutHttps, // an https address where plain HTTP answers
        NotCertified,      // a certificate that the service did not sign
        NoCertificate,     // the hello carried no certificate
        NotOwnCertificate, // the nonce is not signed by the certificate's key
        NotExamServer,     // something answered, but not the hello
        DifferentServer,   // a linked address now answers as another server
    };

    ExamServerException(Kind kind, QString message) : QbException(std::move(message)), kind_(kind) {}

    Kind kind() const noexcept { return kind_; }
    bool nothingAnswered() const noexcept { return kind_ == Kind::NothingAnswered; }

    static ExamServerException noAddress();
    static ExamServerException notAnAddress();
    static ExamServerException nothingAnsweredAt(const QString& address);
    static ExamServerException answersWithoutHttps();
    static ExamServerException notCertified();
    static ExamServerException noCertificate();
    static ExamServerException notOwnCertificate();
    static ExamServerException notExamServer();
    static ExamServerException differentServer();

private:
    Kind kind_;
};

// Where and how the network is searched for exam servers. The defaults are
// the program's; tests point every value at 127.0.0.0/8, so no probe or
// connection ever leaves the computer there.
struct ExamServerDiscovery {
    // What the search is about to send somewhere.
    enum class Step {
        Probe,   // the UDP probe
        Connect, // a connection attempt of the scan
        Check,   // the hello of an address that answered or accepted
    };
    using Gate = std::function<bool(const QHostAddress& host, quint16 port, Step step)>;

    // The search of a build meant for the local demo service: the probe goes
    // to 127.255.255.255 from 127.0.0.1, and the scan covers 127.0.0.1 to
    // 127.0.0.254, so nothing is sent to another machine.
    static ExamServerDiscovery onThisComputer();
    // onThisComputer() for a demo build, else the defaults.
    static ExamServerDiscovery forBuild(bool demoBuild);

    // Sees every destination before anything is sent to it; false drops that
    // one (its probe, connection or check). None lets everything through.
    Gate gate;

    // The probe {"qb": "find-exam-server", "v": 1} goes to each of these on
    // `port`; servers answer {"qb": "exam-server", "port": <http port>}.
    QList<QHostAddress> broadcastTargets = {QHostAddress(QHostAddress::Broadcast)};
    quint16 port = 47820;
    // The local address the probe is sent from.
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    // How long answers are collected after the probe.
    int answerWaitMs = 1500;

    // The scan, used by find() when no server answers the probe: every host
    // from scanFirstHost to scanLastHost of the /24 network of each address
    // here, on each of scanPorts. None: the IPv4 addresses of the computer's
    // own network interfaces (loopback left out).
    std::optional<QList<QHostAddress>> interfaces;
    int scanFirstHost = 1;
    int scanLastHost = 254;
    QList<quint16> scanPorts = {80, 8080};
    int scanConnections = 64;   // connection attempts at once
    int connectTimeoutMs = 800; // per attempt

    // The time-out of each check: find() uses the check's default, nearby()
    // its own shorter one.
    int findCheckTimeoutMs = 6000;
    int nearbyCheckTimeoutMs = 3000;
    // The most addresses one search checks; answers past it are ignored, so
    // a flood of answers cannot start a flood of checks.
    int maxCandidates = 64;
};

// A found and verified school exam server: its address and its certificate,
// a token signed by the online service naming the server, its school and the
// Ed25519 key the server signs its hellos with. An ExamServer exists only
// with a certificate that verified.
class ExamServer {
public:
    static constexpr int kDefaultCheckTimeoutMs = 6000;
    static constexpr char kCertificateKind[] = "quillbrook-exam-server";
    static constexpr char kHelloPath[] = "/api/exam-server/v1/hello";
    // A hello is a certificate and a signature: anything longer is refused unread.
    static constexpr qint64 kMaxHelloBytes = 64 * 1024;
    // What the server signs in its hello: this label followed by the nonce
    // exactly as sent.
    static constexpr char kHelloLabel[] = "quillbrook-exam-server-hello\n";

    // The record {"url", "certificate"} (the linked server's file). None when
    // either value is not a text, the address is not an http(s) address, or
    // the certificate no longer verifies with `signingKey`.
    static std::optional<ExamServer> fromJson(const Json& record, QByteArrayView signingKey);
    Json toJson() const;

    // The server at `url` (taken as it is) with this certificate, or none
    // when the certificate does not verify with `signingKey` or lacks a
    // field: "kind" "quillbrook-exam-server", integer "server_id" and
    // "school_id", and "public_key" (base64, 32 bytes).
    static std::optional<ExamServer> fromCertificate(QString url, QString certificate, QByteArrayView signingKey);

    // The address, without a trailing "/", e.g. "http://192.168.1.20:8080".
    const QString& url() const { return url_; }
    // The certificate token as received.
    const QString& certificate() const { return certificate_; }
    qint64 serverId() const { return serverId_; }
    qint64 schoolId() const { return schoolId_; }
    // The certificate's "school_name", or "Your school" when it names none.
    QString schoolName() const;
    // The certificate's "name", or "Exam server".
    QString name() const;
    // The server's 32-byte Ed25519 public key, from the certificate.
    const QByteArray& publicKey() const { return publicKey_; }

    bool operator==(const ExamServer& other) const = default;

    // A typed address as the check uses it: trimmed, "http://" added when no
    // scheme is given, any scheme but http and https refused, the port kept,
    // a trailing "/" dropped. None when the text is no such address (a
    // blank text included).
    static std::optional<QString> normaliseAddress(QStringView typed);
    // A typed address as sentences show it: the normalised form, except that
    // a host with letters beyond ASCII stays as typed (the normalised form
    // spells it in punycode), with the scheme added and no trailing "/".
    static QString shownAddress(QStringView typed);

    // Asks the server at a typed address for its hello with a fresh random
    // nonce and checks the answer: a certificate signed with `signingKey`,
    // and the nonce signed by the key that certificate names, so a machine
    // that replays another server's certificate does not pass. Completes
    // with the server at the normalised address; fails with
    // ExamServerException (each kind but DifferentServer). `http` is the
    // HTTP client to use; a fresh one when null.
    static QCoro::Task<ExamServer> check(QString address, QByteArray signingKey,
                                         int timeoutMs = kDefaultCheckTimeoutMs,
                                         std::shared_ptr<QNetworkAccessManager> http = nullptr);

    // The answer to a hello with `nonce` from the server at `url` (already
    // normalised), checked as check() does; throws ExamServerException.
    static ExamServer readHello(const QString& url, QByteArrayView body, const QString& nonce,
                                QByteArrayView signingKey);

    // The servers on the local network: those that answer the probe, or,
    // when none answers, those found by scanning the local /24 networks.
    // Every answering address is checked (failures skipped); one server per
    // address that passed, in the order they first answered, so that one
    // server id answering from two addresses shows (see FoundServers).
    // Network failures give fewer servers, never an exception.
    static QCoro::Task<QList<ExamServer>> find(QByteArray signingKey, ExamServerDiscovery discovery = {});

    // The servers that answer the probe only, each checked within
    // nearbyCheckTimeoutMs; one per address, in the order of their first
    // answers. Never fails.
    static QCoro::Task<QList<ExamServer>> nearby(QByteArray signingKey, ExamServerDiscovery discovery = {});

    // The same server at the same address: id, address and key.
    bool sameAs(const ExamServer& other) const {
        return serverId_ == other.serverId_ && url_ == other.url_ && publicKey_ == other.publicKey_;
    }

private:
    ExamServer() = default;

    QString url_;
    QString certificate_;
    qint64 serverId_ = 0;
    qint64 schoolId_ = 0;
    std::optional<QString> schoolName_;
    std::optional<QString> name_;
    QByteArray publicKey_;
};

// A search's answers sorted out. The hello proves which server signed it, not
// which machine sent it: a computer that relays the certified server passes
// the check at its own address. When one server id answers from two
// addresses, nothing tells the genuine one, so that id is a conflict and none
// of its addresses is offered.
struct FoundServers {
    QList<ExamServer> servers;   // ids that answered from one address, in order
    QList<ExamServer> conflicts; // the first answer of each id that came from several

    static FoundServers sortOut(const QList<ExamServer>& answers);
    // "Two computers answer as the exam server of <school>. Ask your school
    // which address is right, then type it."
    static QString conflictText(const QString& schoolName);
};

} // namespace qb
