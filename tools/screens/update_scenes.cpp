// The Settings and Family pages, and the update card in its states: an
// offer this program cannot install (it was not installed by its
// installer), one it can, a download under way at 37%, and a failed one.
// The card's updater is the scene's own, against a fake service in this
// process, so the shots need no release on the demo service.
#include "tools/screens/screens.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/update/updater.h"
#include "quillbrook_desktop/screens/settings/family_page.h"
#include "quillbrook_desktop/screens/settings/settings_page.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/update/update_card.h"
#include "testkit/fake_release.h"
#include "testkit/fake_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace {

using qb::screens::ScreensContext;
using Reply = qb::test::FakeHttpServer::Reply;

void updateScenes(ScreensContext& c) {
    const QSize windowSize = c.app().size();
    c.resizeWindow(ScreensContext::kWide);
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw qb::screens::SceneFailed("no student shell");

    shell->nav().go(qb::Section::family);
    c.waitFor([&] { return c.find<qb::FamilyPage>() != nullptr; }, QStringLiteral("the family page"));
    c.pause(400);
    c.save(QStringLiteral("family-page"));

    shell->nav().go(qb::Section::settings);
    c.waitFor([&] { return c.find<qb::SettingsPage>() != nullptr; }, QStringLiteral("the settings page"));
    c.pause(600);
    c.save(QStringLiteral("settings-page"));

    // The update card over the settings page.
    QTemporaryDir dir;
    qb::test::FakeService service;
    if (!dir.isValid() || !service.listen()) throw qb::screens::SceneFailed("no fake service for the release");
    const QByteArray installer(40000, 'q');
    const QString file = QStringLiteral("/files/quillbrook-0.9.50-windows-setup.exe");
    service.http().route("GET", file, qb::test::installerHandler(installer));
    qb::test::serveRelease(service, qb::test::signedRelease(qb::test::releasePayload(
                                        QStringLiteral("0.9.50"), service.baseUrl().toString() + file, installer,
                                        QStringLiteral("quillbrook-0.9.50-windows-setup.exe"),
                                        QStringLiteral("Faster sync on school networks, and the study guide follows "
                                                       "your exam date."))));
    qb::Updater updater(qb::test::serviceSigningKey().publicKey, [] { return std::nullopt; });
    updater.setServiceBase(service.baseUrl().toString());
    updater.setDownloads(dir.filePath(QStringLiteral("Quillbrook-update")));
    updater.setExecutable(dir.filePath(QStringLiteral("program/quillbrook.exe")));
    updater.setRunInstaller([](const QString&, const QStringList&) { return false; });
    // Between rounds the download waits for ever, so it stays where it is.
    qb::ReleaseNotice::Waits waits;
    waits.sleep = [](int) -> QCoro::Task<void> {
        QTimer never;
        never.setSingleShot(true);
        never.start(24 * 60 * 60 * 1000);
        co_await never;
    };
    updater.setWaits(waits);
    c.app().provideUpdater(&updater);
    bool checked = false;
    qb::spawn([](qb::Updater& u, bool& done) -> QCoro::Task<void> {
        co_await u.check();
        done = true;
    }(updater, checked));
    c.waitFor([&] { return checked; }, QStringLiteral("the release check"));
    auto* card = c.find<qb::UpdateCard>();
    if (!card) throw qb::screens::SceneFailed("no update card in the overlay");
    c.waitFor([&] { return card->body() && !card->transitioning(); }, QStringLiteral("the update card"));
    c.pause(900);
    c.save(QStringLiteral("update-card-website"));

    QDir().mkpath(dir.filePath(QStringLiteral("program")));
    QFile uninstaller(dir.filePath(QStringLiteral("program/unins000.exe")));
    (void)uninstaller.open(QIODevice::WriteOnly);
    uninstaller.close();
    updater.offerAgain();
    c.pause(900);
    c.save(QStringLiteral("update-card-ready"));

    service.http().routeOnce("GET", file, Reply::raw("", 404));
    qb::spawn(updater.install());
    c.waitFor([&] { return updater.state() == qb::UpdateState::failed; }, QStringLiteral("a failed download"));
    c.pause(600);
    c.save(QStringLiteral("update-card-failed"));

    Reply cut = Reply::raw(installer);
    cut.cutAfterBytes = 14800; // 37%
    service.http().routeOnce("GET", file, cut);
    qb::spawn(updater.install());
    c.waitFor([&] { return updater.progress() >= 0.37; }, QStringLiteral("a download at 37%"));
    c.pause(600);
    c.save(QStringLiteral("update-card-downloading"));

    c.app().provideUpdater(nullptr);
    c.pause(800);
    shell->nav().go(qb::Section::home);
    c.pause(300);
    c.resizeWindow(windowSize);
}

} // namespace

QB_SCREEN_SCENE(860, "settings-and-update", updateScenes);
