#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace qb {

// Opens an address from a server reply or a page in the default browser.
// Only absolute http and https addresses with a host get through; anything
// else (javascript:, file:, a bare word) is refused before any opener sees
// it. The program's opener is WebLinks::open; tests put their own in its
// place and see only the addresses that passed.
class LinkOpener {
public:
    // Whether the address was handed to the browser.
    static bool open(const QString& address);

    using Opener = std::function<bool(const QUrl&)>;
    // Replaces the opener; an empty function restores WebLinks::open.
    static void setOpener(Opener opener);
};

} // namespace qb
