#include "quillbrook/school/proctor.h"

#include "quillbrook/core/crypto/qb_crypto.h"

#include <QMessageAuthenticationCode>

#include <algorithm>
#include <cmath>

namespace qb {

ProctorSettings ProctorSettings::fromJson(const Json& value) {
    ProctorSettings settings;
    if (!value.is_object()) return settings;
    if (const auto watch = value.find("watch"); watch != value.end() && watch->is_string()) {
        const QString text = watch->get<QString>();
        if (text == QLatin1String("screen") || text == QLatin1String("camera")) settings.watch = text;
    }
    if (const auto pictures = value.find("pictures"); pictures != value.end())
        settings.pictures = pictures->is_boolean() && pictures->get<bool>();
    if (const auto sentence = value.find("sentence"); sentence != value.end() && sentence->is_string()) {
        const QString text = sentence->get<QString>();
        if (!text.trimmed().isEmpty()) settings.sentence = text;
    }
    return settings;
}

QString WatchOrder::notice() const {
    return camera ? QStringLiteral("Your teacher is watching your screen and camera")
                  : QStringLiteral("Your teacher is watching your screen");
}

std::optional<WatchOrder> WatchOrder::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    WatchOrder order;
    order.screen = value.value("screen", Json()).is_boolean() && value["screen"].get<bool>();
    order.camera = value.value("camera", Json()).is_boolean() && value["camera"].get<bool>();
    // Seconds between frames, kept to 1 s .. 1 h: the period is later taken
    // in milliseconds as an int.
    if (const auto every = value.find("every"); every != value.end() && every->is_number()) {
        const double seconds = every->get<double>();
        if (std::isfinite(seconds)) order.every = int(std::clamp(seconds, double(kMinEvery), double(kMaxEvery)));
    }
    if (!order.screen && !order.camera) return std::nullopt;
    return order;
}

namespace ExitCodes {

QString newKey() { return QString::fromLatin1(base64(QbCrypto::randomBytes(16))); }

QString code(const QString& exitKeyBase64, const QString& sittingId, int n) {
    const std::optional<QByteArray> key = fromBase64(exitKeyBase64.toLatin1());
    if (!key || key->isEmpty()) return {};
    const QByteArray mac = QMessageAuthenticationCode::hash((sittingId + u':' + QString::number(n)).toUtf8(), *key,
                                                            QCryptographicHash::Sha256);
    const int offset = quint8(mac.at(mac.size() - 1)) & 0x0f;
    const quint32 binary = (quint32(quint8(mac.at(offset)) & 0x7f) << 24) | (quint32(quint8(mac.at(offset + 1))) << 16)
                           | (quint32(quint8(mac.at(offset + 2))) << 8) | quint32(quint8(mac.at(offset + 3)));
    return QStringLiteral("%1").arg(binary % 100000000u, 8, 10, QLatin1Char('0'));
}

std::optional<int> match(const QString& exitKeyBase64, const QString& sittingId, const QString& typed) {
    QString digits;
    for (const QChar c : typed)
        if (c >= u'0' && c <= u'9') digits.append(c);
    if (digits.size() != 8) return std::nullopt;
    for (int n = 0; n < kCount; ++n)
        if (code(exitKeyBase64, sittingId, n) == digits) return n;
    return std::nullopt;
}

} // namespace ExitCodes

} // namespace qb
