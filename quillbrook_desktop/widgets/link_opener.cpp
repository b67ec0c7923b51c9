#include "quillbrook_desktop/widgets/link_opener.h"

#include "quillbrook_desktop/widgets/web_links.h"

namespace qb {

namespace {

LinkOpener::Opener& replacedOpener() {
    static LinkOpener::Opener opener;
    return opener;
}

} // namespace

bool LinkOpener::open(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!WebLinks::isWebAddress(url)) return false;
    if (replacedOpener()) return replacedOpener()(url);
    return WebLinks::open(url.toString());
}

void LinkOpener::setOpener(Opener opener) { replacedOpener() = std::move(opener); }

} // namespace qb
