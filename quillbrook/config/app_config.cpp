#include "quillbrook/config/app_config.h"

#include "quillbrook/core/json.h"

#include "app_config_values.h"

namespace qb::AppConfig {

QString serviceUrl() {
    QString url = QStringLiteral(QB_SERVICE_URL);
    while (url.endsWith(u'/')) url.chop(1);
    return url;
}

QString webSiteUrl() {
    QString url = QStringLiteral(QB_WEBSITE_URL);
    while (url.endsWith(u'/')) url.chop(1);
    return url;
}

QByteArray signingPublicKey() {
    // The build refuses a key that is not 32 bytes of base64, so this decodes.
    static const QByteArray key = fromBase64(QByteArrayView(QB_SERVICE_SIGNING_KEY)).value_or(QByteArray());
    return key;
}

bool demoBuild() { return QB_DEMO_BUILD != 0; }

QByteArray demoSigningKey() {
    return fromBase64(QByteArrayView("vGwhHLDRbFSiGGNEejHq6YfzZSmKD3HpHbwaAXymMXE=")).value_or(QByteArray());
}

std::optional<QString> startRefusal(const QString& serviceUrl, const QByteArray& signingKey, bool demoBuild) {
    if (demoBuild) return std::nullopt;
    if (signingKey == demoSigningKey())
        return QStringLiteral("This build trusts the demo service's signing key, which anyone can sign with. Build "
                              "it with the real service's key, or as a demo build (QB_DEMO_BUILD).");
    if (!serviceUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QStringLiteral("This build reaches the online service without https. Build it with the service's "
                              "https address, or as a demo build (QB_DEMO_BUILD).");
    return std::nullopt;
}

} // namespace qb::AppConfig
