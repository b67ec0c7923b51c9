#pragma once

#include "quillbrook/core/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qb {

// The school's proctoring settings (kv "proctor").
struct ProctorSettings {
    QString watch = QStringLiteral("off"); // "off", "screen" or "camera"
    bool pictures = false;
    std::optional<QString> sentence; // the proctoring sentence; none when blank

    bool withCamera() const { return watch == QLatin1String("camera"); }

    // Not an object: watch "off", no pictures. "watch" kept only when it is
    // "screen" or "camera"; pictures only for the JSON value true; a blank
    // or missing "sentence" is none.
    static ProctorSettings fromJson(const Json& value);
};

// What the invigilator watches of a running test: the screen, the camera,
// and how often a picture goes up ("every", 1 s to 1 h, 2 s by default).
struct WatchOrder {
    bool screen = false;
    bool camera = false;
    int every = 2;
    static constexpr int kMinEvery = 1;
    static constexpr int kMaxEvery = 3600;

    // "Your teacher is watching your screen and camera" with the camera,
    // else "Your teacher is watching your screen".
    QString notice() const;

    // {"screen", "camera", "every"}; none for anything that is not an
    // object or watches nothing.
    static std::optional<WatchOrder> fromJson(const Json& value);
    Json toJson() const { return Json{{"screen", screen}, {"camera", camera}, {"every", every}}; }
};

// What useExitCode answered: whether the code lets the student leave, and
// the sentence to show.
struct ExitResult {
    bool accepted = false;
    QString message;
};

// One-time exit codes of a locked test. code(n) is HMAC-SHA256 with the
// sitting's exit key (16 bytes, kept base64) over sitting id + ":" + n,
// truncated as RFC 4226 does, modulo 10^8 and written in 8 digits, for n = 0
// to 99. The school's exam server computes the same codes.
namespace ExitCodes {

inline constexpr int kCount = 100;

// A fresh exit key: 16 random bytes, base64.
QString newKey();
// The code number n; empty when the key is not base64.
QString code(const QString& exitKeyBase64, const QString& sittingId, int n);
// The n whose code equals the typed code (its digits only, 8 of them), or none.
std::optional<int> match(const QString& exitKeyBase64, const QString& sittingId, const QString& typed);

} // namespace ExitCodes

} // namespace qb
