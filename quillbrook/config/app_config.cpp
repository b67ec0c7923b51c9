#include "quillbrook/config/app_config.h"

#include "quillbrook/core/json.h"

#include "app_config_values.h"

namespace qb::AppConfig {

QString serviceUrl() {
    QString url = QStringLiteral(QB_SERVICE_URL);
    while (url.endsWith(u'/')) url.chop(1);
    return url;
}

QByteArray signingPublicKey() {
    // The build refuses a key that is not 32 bytes of base64, so this decodes.
    static const QByteArray key = fromBase64(QByteArrayView(QB_SERVICE_SIGNING_KEY)).value_or(QByteArray());
    return key;
}

bool demoBuild() { return QB_DEMO_BUILD != 0; }

} // namespace qb::AppConfig
