#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"
#include "quillbrook_desktop/tessel/hey_worker/hey_worker.h"
#include "testkit/async.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_recorder.h"
#include "testkit/lying_http_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qb;
using namespace qb::test;

namespace {

// Waits of the listener that end only when the test says so: those of
// 30 s at most (the stall check, the worker's answer), and the longer ones
// (the download's deadline) apart, with how long each was.
struct ManualWaits {
    using List = std::vector<std::pair<int, Completer<bool>>>;
    std::shared_ptr<List> waits = std::make_shared<List>();
    std::shared_ptr<List> longWaits = std::make_shared<List>();
    static QCoro::Task<void> wait(std::shared_ptr<List> list, int ms) {
        Completer<bool> c;
        list->push_back({ms, c});
        co_await c.future();
    }
    LabSleeper sleeper() {
        return [shorter = waits, longer = longWaits](int ms) {
            return wait(ms <= HeyTessel::kStallMs ? shorter : longer, ms);
        };
    }
    static void fire(const std::shared_ptr<List>& list) {
        auto now = *list;
        list->clear();
        for (auto& [ms, c] : now) c.complete(true);
    }
    void fireAll() { fire(waits); }
    void fireLonger() { fire(longWaits); }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The speech bundle's layout with the stand-in library; `am` false leaves
// the model's "am" folder out.
void layBundle(const QString& dir, const QByteArray& script, bool am = true) {
    QDir().mkpath(dir + "/lib");
    QFile::remove(dir + "/lib/libvosk.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QB_STAND_IN_VOSK), dir + "/lib/libvosk.so"));
    QDir().mkpath(dir + "/model");
    if (am) QDir().mkpath(dir + "/model/am");
    writeFile(dir + "/model/script.txt", script);
}

QByteArray zipOf(const QString& folder, const QString& zip) {
    QProcess tar;
    tar.start("bsdtar", {"-a", "-cf", zip, "-C", folder, "lib", "model"});
    EXPECT_TRUE(tar.waitForFinished(30000));
    EXPECT_EQ(tar.exitCode(), 0);
    return readAll(zip);
}

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

struct Listener {
    QTemporaryDir base;
    FakeClock clock;
    ManualWaits waits;
    FakeRecorder* recorder = nullptr;
    std::unique_ptr<HeyTessel> hey;
    QList<std::pair<QString, std::optional<QString>>> heard;

    explicit Listener(HeyTesselSeams seams = {}) {
        if (!seams.site) seams.site = QStringLiteral("http://127.0.0.1:1");
        if (!seams.digest) seams.digest = QString(64, u'0');
        if (seams.worker.isEmpty()) seams.worker = QStringLiteral(QB_HEY_WORKER);
        seams.clock = &clock;
        seams.sleeper = waits.sleeper();
        seams.recorders = [this] {
            auto made = std::make_unique<FakeRecorder>();
            recorder = made.get();
            return made;
        };
        hey = std::make_unique<HeyTessel>(base.path(), seams);
        hey->onHeard = [this](QString wake, std::optional<QString> greeting) { heard.append({wake, greeting}); };
    }
    QString log() const { return QString::fromUtf8(readAll(hey->dir() + "/model/calls.log")); }
    void install(const QByteArray& script) { layBundle(hey->dir(), script); }
    // Switches on and waits until the listener settled in `state`.
    void enableUntil(HeyState state) {
        spawn(hey->enable());
        ASSERT_TRUE(waitUntil([&] { return hey->state() == state; })) << int(hey->state());
    }
};

} // namespace

TEST(HeyWords, FindTheWakePhraseAndItsGreeting) {
    struct Case {
        QString text;
        std::optional<QString> heard, greeting;
    };
    const Case cases[] = {
        {"hey tessel", "", std::nullopt},
        {"good  morning tessel what is osmosis", "what is osmosis", "Good morning"},
        {"hi friends", "", "Hi"},
        {"Hello Tessels Explain Photosynthesis ", "Explain Photosynthesis", "Hello"},
        {"so ok tessel then hey tessel again", "then hey tessel again", std::nullopt},
        {"good evening friend", "", "Good evening"},
        {"okay friend tell me", "tell me", std::nullopt},
        {"they tessel", std::nullopt, std::nullopt},      // "hey" inside a word
        {"hey tesselate", std::nullopt, std::nullopt},    // the name inside a word
        {"good tessel", std::nullopt, std::nullopt},      // "good" alone greets nobody
        {"what is osmosis", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeyTessel::heard(c.text), c.heard) << c.text.toStdString();
        EXPECT_EQ(HeyTessel::greetingIn(c.text), c.greeting) << c.text.toStdString();
    }
}

TEST(HeyWorker, BufferGrowsToExactlyALongerChunk) {
    NativeAudioBuffer buffer;
    EXPECT_EQ(buffer.capacity(), 16000);
    buffer.fit(12000);
    EXPECT_EQ(buffer.capacity(), 16000);
    buffer.fit(16002);
    EXPECT_EQ(buffer.capacity(), 16002);
    buffer.fit(16001);
    EXPECT_EQ(buffer.capacity(), 16002);
}

// ---- Installing -------------------------------------------------------------------

struct Bundle {
    QTemporaryDir work;
    QByteArray zip;
    explicit Bundle(bool am = true) {
        layBundle(work.path() + "/src", "", am);
        zip = zipOf(work.path() + "/src", work.path() + "/bundle.zip");
    }
};

TEST(HeyTesselInstall, DownloadsChecksUnpacksAndRenamesIntoPlace) {
    Bundle bundle;
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("GET", "/hey-tessel/hey-tessel-linux-1.zip", FakeHttpServer::Reply::raw(bundle.zip));
    HeyTesselSeams seams;
    seams.site = server.baseUrl().toString();
    seams.digest = sha256(bundle.zip);
    Listener l(seams);
    QList<double> progress;
    QObject::connect(l.hey.get(), &Notifier::changed, [&] {
        if (l.hey->state() == HeyState::downloading) progress.append(l.hey->progress());
    });
    writeFile(l.hey->dir() + "/model/script.txt", "fail\n"); // an old, broken install is replaced whole
    l.enableUntil(HeyState::listening);
    EXPECT_TRUE(l.hey->installed());
    EXPECT_FALSE(QFile::exists(l.hey->archive()));
    EXPECT_FALSE(QFile::exists(l.hey->dir() + ".unpacking"));
    EXPECT_FALSE(QFile::exists(l.hey->marker()));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), 0.0);
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // Off while paused, then on again: no second download.
    l.hey->hold("exam", true);
    ASSERT_TRUE(waitUntil([&] { return l.hey->state() == HeyState::paused; }));
    runTask(l.hey->disable());
    EXPECT_EQ(l.hey->state(), HeyState::off);
    l.hey->hold("exam", false);
    server.clearRequests();
    l.enableUntil(HeyState::listening);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(HeyTesselInstall, ProgressWithoutAContentLengthIsAgainst55MiB) {
    Bundle bundle;
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    QByteArray chunked;
    for (qsizetype at = 0; at < bundle.zip.size(); at += 4096) {
        const QByteArray piece = bundle.zip.mid(at, 4096);
        chunked += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    chunked += "0\r\n\r\n";
    server.route("GET", "/hey-tessel/hey-tessel-linux-1.zip",
                 FakeHttpServer::Reply::raw(chunked).withHeader("Transfer-Encoding", "chunked"));
    HeyTesselSeams seams;
    seams.site = server.baseUrl().toString();
    seams.digest = sha256(bundle.zip);
    Listener l(seams);
    double last = 0;
    QObject::connect(l.hey.get(), &Notifier::changed, [&] {
        if (l.hey->state() == HeyState::downloading) last = l.hey->progress();
    });
    l.enableUntil(HeyState::listening);
    EXPECT_DOUBLE_EQ(last, double(bundle.zip.size()) / HeyTessel::kExpectedSize);
}

TEST(HeyTesselInstall, FailuresSayWhyAndLeaveNothingBehind) {
    Bundle good;
    Bundle noModel(false);
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    const QString offline =
        "\"Hey Tessel\" needs the internet once to download. Try again when you are online.";
    const QString broken = "The download did not work. Please try again.";
    struct Case {
        const char* name;
        std::optional<QByteArray> served; // none: 404
        QString digestOf;                 // "good" or "other"
        bool closedPort;
        QString message;
    };
    const Case cases[] = {
        {"bad digest", good.zip, "other", false, broken},
        {"404", std::nullopt, "good", false, offline},
        {"closed port", std::nullopt, "good", true, offline},
        {"no model/am", noModel.zip, "noModel", false, broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.served) server.route("GET", "/hey-tessel/hey-tessel-linux-1.zip", FakeHttpServer::Reply::raw(*c.served));
        else server.route("GET", "/hey-tessel/hey-tessel-linux-1.zip", FakeHttpServer::Reply::raw("gone", 404));
        HeyTesselSeams seams;
        seams.site = c.closedPort ? QString("http://127.0.0.1:%1").arg(closedPort()) : server.baseUrl().toString();
        seams.digest = c.digestOf == "good" ? sha256(good.zip) : c.digestOf == "noModel" ? sha256(noModel.zip)
                                                                                          : sha256("other");
        Listener l(seams);
        runTask(l.hey->enable());
        EXPECT_EQ(l.hey->state(), HeyState::failed);
        EXPECT_EQ(l.hey->message(), c.message);
        EXPECT_FALSE(l.hey->installed());
        EXPECT_FALSE(QFile::exists(l.hey->archive()));
        EXPECT_FALSE(QFile::exists(l.hey->dir()));
        EXPECT_FALSE(QFile::exists(l.hey->dir() + ".unpacking"));
    }
}

TEST(HeyTesselInstall, SwitchedOffDuringTheDownloadItEndsInstalledButOff) {
    Bundle bundle;
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("GET", "/hey-tessel/hey-tessel-linux-1.zip",
                 FakeHttpServer::Reply{.body = bundle.zip, .delayMs = 300});
    HeyTesselSeams seams;
    seams.site = server.baseUrl().toString();
    seams.digest = sha256(bundle.zip);
    Listener l(seams);
    spawn(l.hey->enable());
    spawn(l.hey->enable()); // a second switch-on joins the running download
    ASSERT_EQ(l.hey->state(), HeyState::downloading);
    runTask(l.hey->disable());
    ASSERT_TRUE(waitUntil([&] { return l.hey->installed(); }));
    runTask(l.hey->settled());
    EXPECT_EQ(l.hey->state(), HeyState::off);
    EXPECT_FALSE(l.hey->workerReady());
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(HeyTesselInstall, AStalledTransferTimesOutAndALongerBodyIsCutOff) {
    Bundle bundle;
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    const QString offline =
        "\"Hey Tessel\" needs the internet once to download. Try again when you are online.";
    const QString broken = "The download did not work. Please try again.";

    // A server that never answers: two stall checks without a byte end it.
    server.route("GET", "/hey-tessel/hey-tessel-linux-1.zip",
                 FakeHttpServer::Reply{.held = [](std::function<void()>) {}});
    HeyTesselSeams seams;
    seams.site = server.baseUrl().toString();
    seams.digest = sha256(bundle.zip);
    {
        Listener l(seams);
        spawn(l.hey->enable());
        ASSERT_EQ(l.hey->state(), HeyState::downloading);
        ASSERT_TRUE(waitUntil([&] { return !l.waits.waits->empty(); }));
        l.waits.fireAll(); // the first look: nothing yet, noted
        ASSERT_TRUE(waitUntil([&] { return !l.waits.waits->empty(); }));
        EXPECT_EQ(l.hey->state(), HeyState::downloading);
        l.waits.fireAll(); // the second: still nothing, cut off
        ASSERT_TRUE(waitUntil([&] { return l.hey->state() == HeyState::failed; }));
        EXPECT_EQ(l.hey->message(), offline);
        EXPECT_FALSE(QFile::exists(l.hey->archive()));
    }

    // Bytes that keep coming keep it alive; past the bound it is cut off,
    // and what came is not kept. A stated length does not raise the bound.
    for (const bool stated : {false, true}) {
        SCOPED_TRACE(stated);
        FakeHttpServer::Reply endless = FakeHttpServer::Reply::raw(QByteArray(400'000, 'x'));
        if (!stated) {
            QByteArray chunked;
            for (int i = 0; i < 100; ++i) chunked += "1000\r\n" + QByteArray(4096, 'x') + "\r\n";
            chunked += "0\r\n\r\n";
            endless = FakeHttpServer::Reply::raw(chunked).withHeader("Transfer-Encoding", "chunked");
        }
        server.route("GET", "/hey-tessel/hey-tessel-linux-1.zip", endless);
        seams.size = 64 * 1024;
        Listener l(seams);
        runTask(l.hey->enable());
        EXPECT_EQ(l.hey->state(), HeyState::failed);
        EXPECT_EQ(l.hey->message(), broken);
        EXPECT_FALSE(QFile::exists(l.hey->archive()));
        EXPECT_FALSE(l.hey->installed());
    }
}

TEST(HeyTesselInstall, ATricklingTransferEndsAtItsDeadlineAndTheBoundIsThePublishedSize) {
    Bundle bundle;
    const QString offline =
        "\"Hey Tessel\" needs the internet once to download. Try again when you are online.";
    // Bytes came, and every stall check would see more: the deadline, from
    // the bundle's size at the floor rate, ends it all the same.
    LyingHttpServer::Script trickle;
    trickle.statedLength = bundle.zip.size();
    trickle.bodyBytes = bundle.zip.size();
    trickle.holdAfter = 1000;
    LyingHttpServer slow(trickle);
    ASSERT_TRUE(slow.listen());
    HeyTesselSeams seams;
    seams.site = slow.url({});
    seams.digest = sha256(bundle.zip);
    seams.size = bundle.zip.size();
    {
        Listener l(seams);
        spawn(l.hey->enable());
        ASSERT_TRUE(waitUntil([&] { return l.hey->progress() > 0; }));
        ASSERT_EQ(l.waits.longWaits->size(), 1u);
        EXPECT_EQ(l.waits.longWaits->front().first, HeyTessel::downloadDeadlineMs(bundle.zip.size()));
        EXPECT_EQ(HeyTessel::downloadDeadlineMs(HeyTessel::kExpectedSize), 60'000 + 3'520'000); // an hour at 16 KiB/s
        l.waits.fireLonger();
        ASSERT_TRUE(waitUntil([&] { return l.hey->state() == HeyState::failed; }));
        EXPECT_EQ(l.hey->message(), offline);
        EXPECT_FALSE(QFile::exists(l.hey->archive()));
    }

    // The bound is the bundle's published size, not a size once expected:
    // the bundle at it installs, and one byte past it is not the bundle.
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("GET", "/hey-tessel/hey-tessel-linux-1.zip", FakeHttpServer::Reply::raw(bundle.zip));
    seams.site = server.baseUrl().toString();
    {
        Listener l(seams);
        runTask(l.hey->enable());
        EXPECT_TRUE(l.hey->installed()) << l.hey->message().value_or("").toStdString();
    }
    seams.size = bundle.zip.size() - 1;
    {
        Listener l(seams);
        runTask(l.hey->enable());
        EXPECT_EQ(l.hey->state(), HeyState::failed);
        EXPECT_FALSE(l.hey->installed());
    }
}

TEST(HeyTesselInstall, ARefusalsBodyIsNeverHeldHoweverLong) {
    // A 404 whose body never ends: the refusal is read from its status, and
    // the connection let go of before its body can fill the memory.
    LyingHttpServer::Script refusal = LyingHttpServer::endlessWithoutLength();
    refusal.status = "404 Not Found";
    LyingHttpServer server(refusal);
    ASSERT_TRUE(server.listen());
    HeyTesselSeams seams;
    seams.site = server.url({});
    Listener l(seams);
    spawn(l.hey->enable());
    // (Waiting also ends once far more was sent than any bound, so a listener
    // that holds the body fails here rather than filling the machine.)
    ASSERT_TRUE(waitUntil([&] { return l.hey->state() == HeyState::failed || server.sent() > (64 << 20); }));
    ASSERT_EQ(l.hey->state(), HeyState::failed);
    EXPECT_EQ(l.hey->message(),
              "\"Hey Tessel\" needs the internet once to download. Try again when you are online.");
    EXPECT_LT(server.sent(), 4 * LyingHttpServer::kSocketSlack);
    EXPECT_FALSE(QFile::exists(l.hey->archive()));
}

TEST(HeyTesselInstall, ABuildWithoutTheDigestNeverSwitchesOn) {
    HeyTesselSeams seams;
    seams.digest = QString();
    Listener l(seams);
    EXPECT_FALSE(l.hey->offered());
    runTask(l.hey->enable());
    EXPECT_EQ(l.hey->state(), HeyState::off);
    EXPECT_FALSE(l.hey->enabled());
    EXPECT_FALSE(QFile::exists(l.hey->folder()));
}

// ---- The worker and the microphone -------------------------------------------------

TEST(HeyTesselWorker, HearsTheWakePhraseWithItsGreetingAndDropsHalfUtterancesOnReset) {
    Listener l;
    l.install("6400 good morning tessel what is osmosis\n6400 the weather is fine\n6400 hey tessel\n");
    l.enableUntil(HeyState::listening);
    ASSERT_NE(l.recorder, nullptr);
    l.recorder->feed(FakeRecorder::tone(100)); // 3200 bytes
    l.recorder->feed(FakeRecorder::tone(100));
    ASSERT_TRUE(waitUntil([&] { return l.heard.size() == 1; }));
    EXPECT_EQ(l.heard[0].first, "what is osmosis");
    EXPECT_EQ(l.heard[0].second, "Good morning");

    // Half an utterance, then a hold: the worker drops it.
    l.recorder->feed(FakeRecorder::tone(100));
    l.hey->hold("talking", true);
    ASSERT_TRUE(waitUntil([&] { return l.log().endsWith("reset\n"); }));
    EXPECT_EQ(l.hey->state(), HeyState::paused);
    EXPECT_TRUE(l.hey->workerReady()); // a hold keeps the worker
    l.hey->hold("talking", false);
    ASSERT_TRUE(waitUntil([&] { return l.hey->state() == HeyState::listening; }));
    // A long chunk: the utterance without the wake phrase says nothing,
    // the next one wakes without a greeting.
    l.recorder->feed(FakeRecorder::tone(1000)); // 32000 bytes
    l.recorder->feed(FakeRecorder::tone(200));
    ASSERT_TRUE(waitUntil([&] { return l.heard.size() == 2; }));
    EXPECT_EQ(l.heard[1].first, "");
    EXPECT_EQ(l.heard[1].second, std::nullopt);
    EXPECT_TRUE(l.log().contains("accept 32000\n"));
}

TEST(HeyTesselWorker, ErrorsSilenceAndAnUnaskedEndFailTheStart) {
    {
        Listener l;
        l.install("fail\n");
        l.enableUntil(HeyState::failed);
        EXPECT_EQ(l.hey->message(), "\"Hey Tessel\" could not start on this computer.");
        EXPECT_FALSE(QFile::exists(l.hey->marker()));
        EXPECT_FALSE(l.hey->micRunning());
    }
    {
        Listener l;
        l.install("hang\n");
        spawn(l.hey->enable());
        ASSERT_TRUE(waitUntil([&] { return !l.waits.waits->empty(); }));
        EXPECT_TRUE(l.hey->crashedLastTime()); // the marker stands while it loads
        l.waits.fireAll();                     // 30 s without an answer
        ASSERT_TRUE(waitUntil([&] { return l.hey->state() == HeyState::failed; }));
        EXPECT_EQ(l.hey->message(), std::nullopt);
        EXPECT_FALSE(l.hey->crashedLastTime());
        EXPECT_FALSE(l.hey->workerReady());
    }
    {
        HeyTesselSeams seams;
        seams.worker = QStringLiteral("/bin/false");
        Listener l(seams);
        l.install("");
        l.enableUntil(HeyState::failed);
        EXPECT_EQ(l.hey->message(), "\"Hey Tessel\" could not start on this computer.");
    }
}

TEST(HeyTesselWorker, TheRealLibraryWithoutAModelAnswersError) {
    const QString real = QStringLiteral(QB_REAL_VOSK);
    if (!QFile::exists(real)) GTEST_SKIP() << "scripts/setup fetches the speech library";
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/lib");
    ASSERT_TRUE(QFile::copy(real, dir.path() + "/lib/libvosk.so"));
    QProcess worker;
    worker.start(QStringLiteral(QB_HEY_WORKER), {dir.path()});
    ASSERT_TRUE(worker.waitForFinished(60000));
    const auto line = QJsonDocument::fromJson(worker.readAllStandardOutput().trimmed()).object();
    EXPECT_EQ(line.value("error").toString(), "model");
    EXPECT_EQ(worker.exitCode(), 1);
}

TEST(HeyTesselMic, AStaleMicrophoneIsRestartedAndAMissingOneFails) {
    Listener l;
    l.install("");
    l.enableUntil(HeyState::listening);
    ASSERT_EQ(l.recorder->starts, 1);
    l.clock.advance(4000);
    l.hey->rearm(); // 4 s without a chunk: not yet stale
    runTask(l.hey->settled());
    EXPECT_EQ(l.recorder->starts, 1);
    l.clock.advance(1);
    l.hey->rearm();
    ASSERT_TRUE(waitUntil([&] { return l.recorder->starts == 2; }));
    EXPECT_TRUE(waitUntil([&] { return l.log().contains("reset\n"); }));
    EXPECT_EQ(l.hey->state(), HeyState::listening);

    // A chunk keeps it fresh.
    l.clock.advance(3000);
    l.recorder->feed(FakeRecorder::tone(20));
    l.clock.advance(3000);
    l.hey->rearm();
    runTask(l.hey->settled());
    EXPECT_EQ(l.recorder->starts, 2);

    // The device goes: the start fails, and every rearm tries again.
    l.hey->hold("hidden", true);
    runTask(l.hey->settled());
    l.recorder->broken = true;
    l.hey->hold("hidden", false);
    ASSERT_TRUE(waitUntil([&] { return l.hey->state() == HeyState::failed; }));
    EXPECT_EQ(l.hey->message(), "The microphone could not start. Is one plugged in?");
    l.recorder->broken = false;
    l.hey->rearm();
    ASSERT_TRUE(waitUntil([&] { return l.hey->state() == HeyState::listening; }));
    EXPECT_EQ(l.hey->message(), std::nullopt);
}

TEST(HeyTesselHolds, OnlyARealChangeAppliesAndQuietKnowsWhenTheMicWasOpen) {
    Listener l;
    EXPECT_FALSE(runTask(l.hey->quiet())); // never ran
    l.hey->hold("speaking", false);
    l.install("");
    l.enableUntil(HeyState::listening);
    int changes = 0;
    QObject::connect(l.hey.get(), &Notifier::changed, [&] { ++changes; });
    EXPECT_TRUE(runTask(l.hey->quiet())); // open at the call
    EXPECT_EQ(l.hey->state(), HeyState::paused);
    EXPECT_EQ(changes, 1);
    l.hey->hold("speaking", true); // already held: no step
    l.hey->hold("exam", false);    // not held: no step
    runTask(l.hey->settled());
    EXPECT_EQ(changes, 1);

    l.clock.advance(1000);
    EXPECT_TRUE(runTask(l.hey->quiet()));  // closed 1 s before
    l.clock.advance(1000);
    EXPECT_FALSE(runTask(l.hey->quiet())); // closed 2 s before
    l.hey->hold("speaking", false);
    ASSERT_TRUE(waitUntil([&] { return l.hey->state() == HeyState::listening; }));
    EXPECT_EQ(l.recorder->starts, 2);
}
