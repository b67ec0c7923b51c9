#include "quillbrook/core/update/updater.h"
#include "testkit/async.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_release.h"
#include "testkit/fake_service.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qb;
using namespace qb::test;
using Reply = FakeHttpServer::Reply;

namespace {

const QString kSetupPath = QStringLiteral("/files/setup.exe");

struct Started {
    QString program;
    QStringList arguments;
};

class UpdaterTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(service_.listen());
        service_.http().route("GET", kSetupPath, installerHandler(bytes_));
        updater_ = std::make_unique<Updater>(serviceSigningKey().publicKey, [this] { return examServer_; });
        updater_->setServiceBase(service_.baseUrl().toString());
        updater_->setDownloads(dir_.filePath("Quillbrook-update"));
        updater_->setExecutable(dir_.filePath("program/quillbrook.exe"));
        ReleaseNotice::Waits waits;
        waits.sleep = [](int) -> QCoro::Task<void> { co_return; };
        updater_->setWaits(waits);
        updater_->setRunInstaller([this](const QString& program, const QStringList& arguments) {
            started_.append({program, arguments});
            return installerStarts_;
        });
        updater_->setQuit([this] { ++quits_; });
    }

    void announce(const QString& version) {
        serveRelease(service_, signedRelease(releasePayload(version, service_.baseUrl().toString() + kSetupPath, bytes_,
                                                            "quillbrook-" + version + "-windows-setup.exe")));
    }
    void check() { runTask(updater_->check()); }
    void install() { runTask(updater_->install()); }

    void touch(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir_;
    FakeService service_;
    QByteArray bytes_ = sampleInstaller(4000, 'A');
    std::optional<QString> examServer_;
    std::unique_ptr<Updater> updater_;
    QList<Started> started_;
    bool installerStarts_ = true;
    int quits_ = 0;
};

} // namespace

TEST(UpdaterText, StateTexts) {
    EXPECT_EQ(updateStateText(UpdateState::idle), "UpdateState.idle");
    EXPECT_EQ(updateStateText(UpdateState::failed), "UpdateState.failed");
}

TEST_F(UpdaterTest, TidyDeletesInstallersNotNewerThanThisVersion) {
    const QString folder = updater_->downloads();
    updater_->tidy(); // a missing folder is no failure
    const QStringList doomed = {"quillbrook-0.9.42-windows-setup.exe", "quillbrook-0.9.43-windows-setup.exe.part",
                                "quillbrook-0.9-windows-setup.exe"};
    const QStringList kept = {"quillbrook-0.9.44-windows-setup.exe", "quillbrook-0.10.0-windows-setup.exe.part",
                              "notes.txt", "quillbrook-0.9.40-windows-setup.exe.bak"};
    for (const QString& name : doomed + kept) touch(folder + "/" + name);
    QDir().mkpath(folder + "/quillbrook-0.9.1-windows-setup.exe");
    updater_->tidy();
    for (const QString& name : doomed) EXPECT_FALSE(QFile::exists(folder + "/" + name)) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(QFile::exists(folder + "/" + name)) << name.toStdString();
    EXPECT_TRUE(QDir(folder + "/quillbrook-0.9.1-windows-setup.exe").exists()) << "folders are left alone";
}

TEST_F(UpdaterTest, CheckOffersOnlyNewerVersions) {
    announce("0.9.43");
    QSignalSpy changed(updater_.get(), &Notifier::changed);
    check();
    EXPECT_FALSE(updater_->offer());
    EXPECT_EQ(changed.count(), 0);

    announce("0.9.50");
    check();
    ASSERT_TRUE(updater_->offer());
    EXPECT_EQ(updater_->offer()->version, "0.9.50");
    EXPECT_EQ(changed.count(), 1);

    // A failed check keeps the offer.
    service_.route("GET", "/release", Reply::raw("down", 500));
    check();
    EXPECT_EQ(updater_->offer()->version, "0.9.50");
    service_.route("GET", "/release", Reply::raw("not json"));
    check();
    EXPECT_EQ(updater_->offer()->version, "0.9.50");
}

TEST_F(UpdaterTest, AReplayedOlderNoticeChangesNothingEvenAfterARestart) {
    const QString remembered = dir_.filePath("data/release.json");
    updater_->setAcceptedFile(remembered);
    announce("0.9.50");
    check();
    ASSERT_EQ(updater_->offer()->version, "0.9.50");

    // A genuine but stale notice, still above the running version.
    announce("0.9.45");
    QSignalSpy changed(updater_.get(), &Notifier::changed);
    check();
    EXPECT_EQ(updater_->offer()->version, "0.9.50");
    EXPECT_EQ(changed.count(), 0);

    // The next run remembers what this computer accepted.
    Updater again(serviceSigningKey().publicKey, [] { return std::optional<QString>(); });
    again.setServiceBase(service_.baseUrl().toString());
    again.setAcceptedFile(remembered);
    EXPECT_EQ(again.newestAccepted(), "0.9.50");
    runTask(again.check());
    EXPECT_FALSE(again.offer());

    // The same version again, and a newer one, are offered as before.
    announce("0.9.50");
    runTask(again.check());
    ASSERT_TRUE(again.offer());
    announce("0.9.51");
    runTask(again.check());
    EXPECT_EQ(again.offer()->version, "0.9.51");
    EXPECT_EQ(again.newestAccepted(), "0.9.51");
}

TEST_F(UpdaterTest, LaterHidesUntilANewVersionOrOfferAgain) {
    announce("0.9.50");
    check();
    updater_->later();
    EXPECT_TRUE(updater_->laterChosen());
    check();
    EXPECT_TRUE(updater_->laterChosen()) << "the same version stays put aside";
    announce("0.9.51");
    check();
    EXPECT_FALSE(updater_->laterChosen());
    updater_->later();
    updater_->offerAgain();
    EXPECT_FALSE(updater_->laterChosen());
}

TEST_F(UpdaterTest, AsksTheExamServersMirrorAtEachCheck) {
    FakeExamServer mirror(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(mirror.listen());
    serveMirror(mirror, signedRelease(releasePayload("0.9.50", service_.baseUrl().toString() + kSetupPath, bytes_,
                                                     "quillbrook-0.9.50-windows-setup.exe")),
                "/updates/setup.exe", bytes_);
    announce("0.9.50");
    check();
    EXPECT_FALSE(updater_->offer()->localUrl) << "no exam server linked yet";

    examServer_ = mirror.url();
    check();
    EXPECT_EQ(updater_->offer()->localUrl, mirror.url() + "/updates/setup.exe");

    // A silent service does not hold up the mirror's answer.
    service_.route("GET", "/release", Reply::raw("", 500));
    check();
    EXPECT_TRUE(updater_->offer()->localUrl);
}

TEST_F(UpdaterTest, InstallDownloadsStartsTheInstallerAndQuits) {
    announce("0.9.50");
    check();
    QList<UpdateState> states;
    QObject::connect(updater_.get(), &Notifier::changed, [&] {
        if (states.isEmpty() || states.last() != updater_->state()) states.append(updater_->state());
    });
    qunsetenv("LOCALAPPDATA");
    install();
    EXPECT_EQ(states, (QList<UpdateState>{UpdateState::downloading, UpdateState::installing}));
    ASSERT_EQ(started_.size(), 1);
    EXPECT_EQ(started_[0].program, updater_->downloads() + "/quillbrook-0.9.50-windows-setup.exe");
    EXPECT_EQ(started_[0].arguments,
              (QStringList{"/SILENT", "/SP-", "/NOCANCEL", "/CLOSEAPPLICATIONS", "/NORESTART"}));
    EXPECT_EQ(quits_, 1);

    install();
    EXPECT_EQ(started_.size(), 1) << "nothing more while installing";
}

TEST_F(UpdaterTest, InstallerLogGoesUnderLocalAppData) {
    EXPECT_EQ(Updater::installerArguments(QStringLiteral("C:\\Users\\ada\\AppData\\Local")).last(),
              "/LOG=C:\\Users\\ada\\AppData\\Local\\Quillbrook\\update.log");
    announce("0.9.50");
    check();
    qputenv("LOCALAPPDATA", "C:\\Local");
    install();
    qunsetenv("LOCALAPPDATA");
    ASSERT_EQ(started_.size(), 1);
    EXPECT_EQ(started_[0].arguments.size(), 6);
    EXPECT_EQ(started_[0].arguments.last(), "/LOG=C:\\Local\\Quillbrook\\update.log");
}

TEST_F(UpdaterTest, AnInterruptedDownloadSaysWhereItCarriesOnAndTryAgainResumes) {
    announce("0.9.50");
    check();
    Reply cut = Reply::raw(bytes_);
    cut.cutAfterBytes = 1480; // 37%
    service_.http().routeOnce("GET", kSetupPath, cut);
    // Then rounds that bring nothing more end it.
    service_.http().route("GET", kSetupPath, [this](const FakeHttpServer::Request&) {
        Reply nothing = Reply::raw(bytes_.mid(1480), 206).withHeader("Content-Range", "bytes 1480-3999/4000");
        nothing.cutAfterBytes = 0;
        return nothing;
    });
    install();
    EXPECT_EQ(updater_->state(), UpdateState::failed);
    EXPECT_EQ(updater_->error(),
              QStringLiteral("The update could not be downloaded. Check the internet and try again. It carries on from 37%."));
    EXPECT_TRUE(started_.isEmpty());

    service_.http().clearRequests();
    service_.http().route("GET", kSetupPath, installerHandler(bytes_));
    install();
    EXPECT_EQ(updater_->state(), UpdateState::installing);
    EXPECT_FALSE(updater_->error());
    ASSERT_FALSE(service_.http().requests().isEmpty());
    EXPECT_EQ(service_.http().requests().first().header("Range"), "bytes=1480-");
    EXPECT_EQ(started_.size(), 1);
}

TEST_F(UpdaterTest, FailureMessagesByKind) {
    struct Case {
        const char* name;
        std::function<void()> script;
        bool mirror;
        QString error;
    };
    const Case cases[] = {
        {"mismatch, no tail",
         [this] {
             QByteArray other = bytes_;
             other[10] = '#';
             service_.http().routeOnce("GET", kSetupPath, Reply::raw(other));
         },
         false, "The download does not match the release Quillbrook announced."},
        {"busy",
         [this] {
             for (int i = 0; i < 4; ++i) service_.http().routeOnce("GET", kSetupPath, Reply::raw("", 503));
         },
         false, "Many computers are updating from this network at once. Try again in a few minutes."},
        {"refused at the start, no tail", [this] { service_.http().routeOnce("GET", kSetupPath, Reply::raw("", 404)); },
         false, "The update could not be downloaded. Check the internet and try again."},
        {"mirror and service failing", [this] { service_.http().routeOnce("GET", kSetupPath, Reply::raw("", 404)); },
         true,
         "The update could not be downloaded from the school's exam server or Quillbrook online. Try again in a "
         "moment."},
    };
    FakeExamServer mirror(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(mirror.listen());
    for (const Case& c : cases) {
        QDir(updater_->downloads()).removeRecursively();
        if (c.mirror) {
            serveMirror(mirror, signedRelease(releasePayload("0.9.50", service_.baseUrl().toString() + kSetupPath, bytes_,
                                                             "quillbrook-0.9.50-windows-setup.exe")),
                        "/updates/setup.exe", bytes_);
            mirror.http().route("GET", "/updates/setup.exe", Reply::raw("", 500));
            examServer_ = mirror.url();
        }
        announce("0.9.50");
        check();
        c.script();
        install();
        EXPECT_EQ(updater_->state(), UpdateState::failed) << c.name;
        EXPECT_EQ(updater_->error(), c.error) << c.name;
    }
    EXPECT_TRUE(started_.isEmpty());
}

TEST_F(UpdaterTest, AnInstallerThatDoesNotStartFailsGenerically) {
    installerStarts_ = false;
    announce("0.9.50");
    check();
    install();
    EXPECT_EQ(updater_->state(), UpdateState::failed);
    EXPECT_EQ(updater_->error(), "The update could not be downloaded. Check the internet and try again.");
    EXPECT_EQ(quits_, 0);
}

TEST_F(UpdaterTest, InstallWithoutAnOfferDoesNothing) {
    install();
    EXPECT_EQ(updater_->state(), UpdateState::idle);
}

TEST_F(UpdaterTest, CanInstallOnlyBesideItsUninstaller) {
    EXPECT_FALSE(updater_->canInstall());
    touch(dir_.filePath("program/unins000.exe"));
    EXPECT_TRUE(updater_->canInstall());
}

TEST_F(UpdaterTest, StartTidiesChecksAndRunsOneTimer) {
    touch(updater_->downloads() + "/quillbrook-0.9.40-windows-setup.exe");
    announce("0.9.50");
    updater_->start();
    updater_->start();
    EXPECT_FALSE(QFile::exists(updater_->downloads() + "/quillbrook-0.9.40-windows-setup.exe"));
    EXPECT_TRUE(updater_->timerRunning());
    EXPECT_EQ(updater_->findChildren<QTimer*>().size(), 1);
    EXPECT_TRUE(waitUntil([&] { return updater_->offer().has_value(); }));
    updater_->dispose();
    EXPECT_FALSE(updater_->timerRunning());
}

TEST(UpdaterSystem, NothingDownloadedIsRunOnThisPlatform) {
#ifndef Q_OS_WIN
    EXPECT_FALSE(Updater::systemRunInstaller("/bin/true", {}));
#endif
}
