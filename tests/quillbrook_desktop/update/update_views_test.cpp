#include "quillbrook/core/guard.h"
#include "quillbrook/core/update/updater.h"
#include "quillbrook_desktop/update/check_for_updates_button.h"
#include "quillbrook_desktop/update/update_card.h"
#include "quillbrook_desktop/update/update_scope.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/async.h"
#include "testkit/fake_release.h"
#include "testkit/fake_service.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace qb;
using namespace qb::test;
using Reply = FakeHttpServer::Reply;

namespace {

const QString kFile = QStringLiteral("/files/setup.exe");
const QByteArray kInstaller(3000, 'q');

class UpdateViews : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(service_.listen());
        service_.http().route("GET", kFile, installerHandler(kInstaller));
        updater_ = std::make_unique<Updater>(serviceSigningKey().publicKey, [] { return std::nullopt; });
        updater_->setServiceBase(service_.baseUrl().toString());
        updater_->setDownloads(dir_.filePath("Quillbrook-update"));
        updater_->setExecutable(dir_.filePath("program/quillbrook.exe"));
        updater_->setRunInstaller([](const QString&, const QStringList&) { return true; });
        updater_->setQuit([] {});
        ReleaseNotice::Waits waits;
        waits.sleep = [](int) -> QCoro::Task<void> { co_return; };
        updater_->setWaits(waits);
        WebLinks::setLauncher([this](const QUrl& url) {
            opened_.append(url.toString());
            return true;
        });
        host_ = std::make_unique<QWidget>();
        new QVBoxLayout(host_.get());
        host_->resize(600, 500);
    }
    void TearDown() override { WebLinks::setLauncher(nullptr); }

    void offer(const QString& version, std::optional<QString> notes = std::nullopt) {
        serveRelease(service_, signedRelease(releasePayload(version, service_.baseUrl().toString() + kFile,
                                                            kInstaller, "quillbrook-" + version + "-windows-setup.exe",
                                                            notes)));
        runTask(updater_->check());
    }
    void installable() {
        QDir().mkpath(dir_.filePath("program"));
        QFile file(dir_.filePath("program/unins000.exe"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    template <class T>
    T* add(T* view) {
        host_->layout()->addWidget(view);
        host_->show();
        return view;
    }
    void provide() { UpdateScope::provide(host_.get(), updater_.get()); }
    void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    UpdateCardBody* body(UpdateCard* card) {
        settle();
        return card->body();
    }

    QTemporaryDir dir_;
    FakeService service_;
    std::unique_ptr<Updater> updater_;
    std::unique_ptr<QWidget> host_;
    QStringList opened_;
};

} // namespace

TEST_F(UpdateViews, CardShowsOnlyWithAnOfferNotPutAside) {
    // The root view hands down "no updater" first, then the process's one.
    UpdateScope::provide(host_.get(), nullptr);
    auto* card = add(new UpdateCard);
    settle();
    EXPECT_EQ(card->key(), "none") << "no updater";
    provide();
    settle();
    EXPECT_EQ(card->key(), "none") << "no offer";

    offer("0.9.50", QStringLiteral("  Faster sync.  "));
    UpdateCardBody* shown = body(card);
    EXPECT_EQ(card->key(), "card");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), "Quillbrook 0.9.50 is ready");
    EXPECT_EQ(shown->findChild<QLabel*>("updateNotes")->text(), "Faster sync.");

    updater_->later();
    settle();
    EXPECT_EQ(card->key(), "none");
    offer("0.9.51");
    settle();
    EXPECT_EQ(card->key(), "card") << "a new version brings it back";
    updater_->later();
    settle();
    updater_->offerAgain();
    settle();
    EXPECT_EQ(card->key(), "card");
}

TEST_F(UpdateViews, WithoutTheUninstallerTheCardOnlySendsToTheWebsite) {
    provide();
    offer("0.9.50");
    auto* card = add(new UpdateCard);
    UpdateCardBody* shown = body(card);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->subtitle(), "Get it from the website.");
    EXPECT_EQ(shown->buttons(), (QStringList{"Later", "Open the website"}));
    QTest::mouseClick(shown->findChild<QPushButton*>("updateOpenWebsite"), Qt::LeftButton);
    EXPECT_EQ(opened_, QStringList{WebLinks::sitePage("/app")});
    EXPECT_EQ(updater_->state(), UpdateState::idle) << "never downloads";
}

TEST_F(UpdateViews, CardTextsAndButtonsFollowTheState) {
    installable();
    provide();
    offer("0.9.50");
    auto* card = add(new UpdateCard);
    UpdateCardBody* shown = body(card);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->subtitle(), "Update now: it takes a minute, and everything stays.");
    EXPECT_EQ(shown->buttons(), (QStringList{"Later", "Update now"}));

    // A failed download: the message, "Try again" and the website.
    service_.http().routeOnce("GET", kFile, Reply::raw("", 404));
    runTask(updater_->install());
    settle();
    EXPECT_EQ(shown->buttons(), (QStringList{"Later", "Get it from the website", "Try again"}));
    auto* error = shown->findChild<QLabel*>("updateError");
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->text(), "The update could not be downloaded. Check the internet and try again.");

    // Downloading: progress, no "Later", the install button disabled, the pulse at rest.
    Reply slow = Reply::raw(kInstaller);
    slow.delayMs = 60000;
    service_.http().routeOnce("GET", kFile, slow);
    spawn(updater_->install());
    settle();
    ASSERT_EQ(updater_->state(), UpdateState::downloading);
    EXPECT_EQ(shown->buttons(), QStringList{"Update now"});
    EXPECT_FALSE(shown->findChild<QPushButton*>("updateInstall")->isEnabled());
    EXPECT_EQ(shown->findChild<QLabel*>("updateDownloading")->text(), "Downloading… 0%");
    EXPECT_TRUE(shown->findChild<QLabel*>("updateError")->isHidden());
    EXPECT_FALSE(shown->pulsing());
    EXPECT_EQ(shown->pulse(), 0.0);
}

TEST_F(UpdateViews, CardStaysWhileBusyEvenWhenPutAside) {
    installable();
    provide();
    offer("0.9.50");
    auto* card = add(new UpdateCard);
    settle();
    updater_->later();
    Reply slow = Reply::raw(kInstaller);
    slow.delayMs = 60000;
    service_.http().routeOnce("GET", kFile, slow);
    spawn(updater_->install());
    settle();
    EXPECT_EQ(card->key(), "card");
}

TEST(UpdateCardBodyPulse, IconBobsUpToFourPixels) {
    EXPECT_DOUBLE_EQ(UpdateCardBody::bobOffset(0), 0);
    EXPECT_DOUBLE_EQ(UpdateCardBody::bobOffset(0.25), -2);
    EXPECT_DOUBLE_EQ(UpdateCardBody::bobOffset(0.5), -4);
    EXPECT_DOUBLE_EQ(UpdateCardBody::bobOffset(1), 0);
}

TEST_F(UpdateViews, ButtonWithoutAnUpdaterOpensTheDownloadsPage) {
    auto* button = add(new CheckForUpdatesButton);
    settle();
    EXPECT_EQ(button->button()->text(), "New versions");
    QTest::mouseClick(button->button(), Qt::LeftButton);
    EXPECT_EQ(opened_, QStringList{WebLinks::sitePage("/app")});
}

TEST_F(UpdateViews, ButtonChecksAndSaysWhenThisIsTheNewest) {
    provide();
    serveRelease(service_, signedRelease(releasePayload("0.9.43", service_.baseUrl().toString() + kFile, kInstaller,
                                                        "quillbrook-0.9.43-windows-setup.exe")));
    Reply slow = Reply::json({{"release", signedRelease(releasePayload("0.9.43", service_.baseUrl().toString() + kFile,
                                                                       kInstaller, "q.exe"))
                                              .toStdString()}});
    slow.delayMs = 300;
    service_.routeOnce("GET", "/release", slow);
    auto* button = add(new CheckForUpdatesButton);
    settle();
    EXPECT_EQ(button->button()->text(), "Check for updates");
    QTest::mouseClick(button->button(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(button->busy());
    EXPECT_FALSE(button->button()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !button->busy(); }));
    EXPECT_TRUE(button->button()->isEnabled());
    EXPECT_FALSE(updater_->offer());
    const auto toasts = host_->window()->findChildren<QLabel*>(QStringLiteral("qbMessageToast"));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last()->text(), "You have the newest version.");
}

TEST_F(UpdateViews, ButtonNamesTheOfferAndBringsTheCardBack) {
    provide();
    offer("0.9.50");
    updater_->later();
    auto* button = add(new CheckForUpdatesButton);
    settle();
    EXPECT_EQ(button->button()->text(), "Update to 0.9.50");
    QTest::mouseClick(button->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !button->busy(); }));
    EXPECT_FALSE(updater_->laterChosen());
}
