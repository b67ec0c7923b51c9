#include "quillbrook_desktop/widgets/web_links.h"

#include "quillbrook/config/app_config.h"

#include <QDesktopServices>

namespace {

WebLinks::Launcher& launcher() {
    static WebLinks::Launcher current;
    return current;
}

}  // namespace

bool WebLinks::isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !address.host().isEmpty();
}

bool WebLinks::open(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isWebAddress(url)) return false;
    if (launcher()) return launcher()(url);
    return QDesktopServices::openUrl(url);
}

QString WebLinks::site() { return qb::AppConfig::webSiteUrl(); }

QString WebLinks::sitePage(const QString& path) { return site() + path; }

void WebLinks::setLauncher(Launcher next) { launcher() = std::move(next); }
