#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens addresses in the external application registered for them (the
// default browser), never inside the program. Only http and https addresses
// are handed to the system: an address from the service or a page must not
// start a program or open a local file.
class WebLinks {
public:
    // Whether the address was handed to the system. Callers do not wait for
    // it and show nothing when it fails.
    static bool open(const QString& address);

    // A page of the service's web site, e.g. "/login". The site's address is
    // the build setting QB_WEBSITE_URL (AppConfig::webSiteUrl).
    static QString sitePage(const QString& path);
    static QString site();

    // Whether `address` is an absolute http or https address with a host.
    static bool isWebAddress(const QUrl& address);

    // Tests replace the system's launcher; a null function restores it.
    using Launcher = std::function<bool(const QUrl&)>;
    static void setLauncher(Launcher launcher);
};
