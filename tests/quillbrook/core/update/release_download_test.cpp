#include "quillbrook/core/update/release_notice.h"
#include "testkit/async.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_release.h"
#include "testkit/fake_service.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qb;
using namespace qb::test;
using Reply = FakeHttpServer::Reply;

namespace {

const QString kFile = QStringLiteral("/files/quillbrook-0.9.50-windows-setup.exe");

class ReleaseDownload : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(service_.listen());
        service_.http().route("GET", kFile, installerHandler(bytes_));
    }

    ReleaseNotice notice(const QByteArray& announced) const {
        ReleaseNotice n;
        n.version = "0.9.50";
        n.url = service_.baseUrl().toString() + kFile;
        n.size = announced.size();
        n.sha256 = QString::fromLatin1(QCryptographicHash::hash(announced, QCryptographicHash::Sha256).toHex());
        n.file = "quillbrook-0.9.50-windows-setup.exe";
        return n;
    }
    ReleaseNotice notice() const { return notice(bytes_); }

    QString folder() const { return dir_.filePath("Quillbrook-update"); }
    QString target() const { return folder() + "/quillbrook-0.9.50-windows-setup.exe"; }
    QString part() const { return target() + ".part"; }

    void writePart(const QByteArray& bytes) {
        QDir().mkpath(folder());
        QFile file(part());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray partBytes() const {
        QFile file(part());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ReleaseNotice::Waits waits() {
        ReleaseNotice::Waits w;
        w.sleep = [this](int ms) -> QCoro::Task<void> {
            slept_.append(ms);
            co_return;
        };
        return w;
    }

    QString download(const ReleaseNotice& n) {
        return runTask(n.download(client_, folder(), [this](double f) { progress_.append(f); }, waits()));
    }
    // The failure's type name and sentence.
    QString failure(const ReleaseNotice& n) {
        try {
            download(n);
        } catch (const ReleaseBusy& e) {
            return "busy: " + e.message();
        } catch (const ReleaseFormatError& e) {
            return "format: " + e.message();
        } catch (const QbException& e) {
            return e.message();
        }
        return "no failure";
    }

    QList<QByteArray> rangesAsked(FakeHttpServer& http, const QString& path) const {
        QList<QByteArray> ranges;
        for (const auto& request : http.requests())
            if (request.path == path) ranges.append(request.header("Range"));
        return ranges;
    }
    QList<QByteArray> rangesAsked() const { return rangesAsked(const_cast<FakeService&>(service_).http(), kFile); }

    QByteArray readTarget() const {
        QFile file(target());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    FakeService service_;
    QByteArray bytes_ = sampleInstaller(4000, 'a');
    ReleaseNotice::Client client_ = std::make_shared<QNetworkAccessManager>();
    QList<int> slept_;
    QList<double> progress_;
};

} // namespace

TEST_F(ReleaseDownload, FreshDownloadIsCheckedAndRenamed) {
    EXPECT_EQ(download(notice()), target());
    EXPECT_EQ(readTarget(), bytes_);
    EXPECT_FALSE(QFile::exists(part()));
    ASSERT_FALSE(progress_.isEmpty());
    EXPECT_DOUBLE_EQ(progress_.last(), 1.0);
    EXPECT_EQ(rangesAsked(), QList<QByteArray>{""});
    EXPECT_TRUE(slept_.isEmpty());
}

TEST_F(ReleaseDownload, ResumesAPartFileWithRange) {
    writePart(bytes_.left(1000));
    EXPECT_EQ(download(notice()), target());
    EXPECT_EQ(readTarget(), bytes_);
    EXPECT_EQ(rangesAsked(), QList<QByteArray>{"bytes=1000-"});
    EXPECT_GE(progress_.first(), 0.25);
}

TEST_F(ReleaseDownload, AServerIgnoringRangeRewritesThePartFile) {
    writePart(bytes_.left(1000));
    service_.http().routeOnce("GET", kFile, Reply::raw(bytes_));
    EXPECT_EQ(download(notice()), target());
    EXPECT_EQ(readTarget(), bytes_);
    EXPECT_EQ(rangesAsked(), QList<QByteArray>{"bytes=1000-"});
}

TEST_F(ReleaseDownload, A206AtAnotherOffsetFailsAndEmptiesThePartFile) {
    writePart(bytes_.left(1000));
    service_.http().routeOnce(
        "GET", kFile, Reply::raw(bytes_.mid(500), 206).withHeader("Content-Range", "bytes 500-3999/4000"));
    EXPECT_EQ(failure(notice()), "The download answered 206.");
    EXPECT_TRUE(QFile::exists(part()));
    EXPECT_EQ(partBytes(), QByteArray());
}

TEST_F(ReleaseDownload, BusyAnswersWaitWithinAMinuteThenGiveUp) {
    for (int i = 0; i < 4; ++i)
        service_.http().routeOnce("GET", kFile, Reply::raw("busy", 503).withHeader("Retry-After", "120"));
    EXPECT_EQ(failure(notice()), "busy: The download's source is busy.");
    EXPECT_EQ(slept_, (QList<int>{60000, 60000, 60000}));
}

TEST_F(ReleaseDownload, BusyWaitsDefaultAndClamp) {
    service_.http().routeOnce("GET", kFile, Reply::raw("", 429));
    service_.http().routeOnce("GET", kFile, Reply::raw("", 503).withHeader("Retry-After", "soon"));
    service_.http().routeOnce("GET", kFile, Reply::raw("", 503).withHeader("Retry-After", "0"));
    EXPECT_EQ(download(notice()), target());
    EXPECT_EQ(slept_, (QList<int>{15000, 15000, 1000}));
}

TEST_F(ReleaseDownload, ACutConnectionResumesFromTheBytesOnDisk) {
    Reply cut = Reply::raw(bytes_);
    cut.cutAfterBytes = 1480;
    service_.http().routeOnce("GET", kFile, cut);
    EXPECT_EQ(download(notice()), target());
    EXPECT_EQ(readTarget(), bytes_);
    EXPECT_EQ(rangesAsked(), (QList<QByteArray>{"", "bytes=1480-"}));
    EXPECT_EQ(slept_, QList<int>{3000});
}

TEST_F(ReleaseDownload, TwoRoundsWithoutProgressEndTheDownload) {
    writePart(bytes_.left(1000));
    service_.http().route("GET", kFile, [this](const FakeHttpServer::Request&) {
        Reply nothing = Reply::raw(bytes_.mid(1000), 206).withHeader("Content-Range", "bytes 1000-3999/4000");
        nothing.cutAfterBytes = 0;
        return nothing;
    });
    EXPECT_EQ(failure(notice()), "The download stopped before the end.");
    // The network layer may resend a request whose answer broke off at once.
    const QList<QByteArray> ranges = rangesAsked();
    EXPECT_GE(ranges.size(), 2);
    EXPECT_LE(ranges.size(), 4);
    for (const QByteArray& range : ranges) EXPECT_EQ(range, "bytes=1000-");
    EXPECT_EQ(slept_, QList<int>{3000});
    EXPECT_EQ(partBytes(), bytes_.left(1000)) << "kept for the next try";
}

TEST_F(ReleaseDownload, AResumedMismatchStartsOnceAfresh) {
    writePart(QByteArray(1000, 'x'));
    EXPECT_EQ(download(notice()), target());
    EXPECT_EQ(readTarget(), bytes_);
    EXPECT_EQ(rangesAsked(), (QList<QByteArray>{"bytes=1000-", ""}));
}

TEST_F(ReleaseDownload, AFreshMismatchFailsAtOnce) {
    const QByteArray announced = QByteArray(bytes_.size(), 'z');
    EXPECT_EQ(failure(notice(announced)), "format: The download does not match the release Quillbrook announced.");
    EXPECT_EQ(rangesAsked().size(), 1);
    EXPECT_FALSE(QFile::exists(part()));
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(ReleaseDownload, OtherStatusesFailWithTheStatus) {
    service_.http().routeOnce("GET", kFile, Reply::raw("gone", 410));
    EXPECT_EQ(failure(notice()), "The download answered 410.");
}

TEST_F(ReleaseDownload, AFailingMirrorFallsBackToTheService) {
    FakeExamServer mirror(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(mirror.listen());
    mirror.http().route("GET", "/updates/setup.exe", Reply::raw("broken", 500));
    ReleaseNotice n = notice();
    n.localUrl = mirror.url() + "/updates/setup.exe";
    EXPECT_EQ(download(n), target());
    EXPECT_EQ(rangesAsked(mirror.http(), "/updates/setup.exe").size(), 1);
    EXPECT_EQ(rangesAsked().size(), 1);
}

TEST_F(ReleaseDownload, TheMirrorComesFirstAndTheServiceIsNotAsked) {
    FakeExamServer mirror(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(mirror.listen());
    mirror.http().route("GET", "/updates/setup.exe", installerHandler(bytes_));
    ReleaseNotice n = notice();
    n.localUrl = mirror.url() + "/updates/setup.exe";
    EXPECT_EQ(download(n), target());
    EXPECT_TRUE(rangesAsked().isEmpty());
}

TEST_F(ReleaseDownload, AnUntrustedCertificateIsRetriedRelaxed) {
    FakeService tls;
    ASSERT_TRUE(tls.listen(true));
    tls.http().route("GET", kFile, installerHandler(bytes_));
    ReleaseNotice n = notice();
    n.url = tls.baseUrl().toString() + kFile;
    EXPECT_EQ(download(n), target());
    EXPECT_EQ(readTarget(), bytes_);
}

TEST_F(ReleaseDownload, APartFileLongerThanTheInstallerIsDiscarded) {
    writePart(QByteArray(5000, 'x'));
    EXPECT_EQ(download(notice()), target());
    EXPECT_EQ(rangesAsked(), QList<QByteArray>{""});
}

TEST_F(ReleaseDownload, NothingWrittenOutsideTheUpdateFolder) {
    ReleaseNotice n = notice();
    n.file = "../../outside.exe";
    EXPECT_EQ(download(n), folder() + "/.._.._outside.exe");
}
