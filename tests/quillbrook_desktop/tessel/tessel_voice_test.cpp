#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook/ui/icon.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_recorder.h"
#include "tessel_fixture.h"

#include <QFile>
#include <QLabel>
#include <QMediaDevices>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeHttpServer;
using test::FakeRecorder;
using test::FakeTesselRoutes;
using test::LabHarness;
using test::runTask;
using test::waitUntil;

// A panel whose microphone is the fake recorder, its stop rules on a fake
// clock, with a listener present so the "talking" hold can be seen.
class TesselVoiceTest : public ::testing::Test, public test::TesselFixture {
protected:
    void SetUp() override {
        TesselUi::setActive(ui.get());
        HeyTesselSeams seams;
        seams.digest = QString();
        listener = std::make_unique<HeyTessel>(QDir::tempPath(), seams);
        HeyTessel::setActive(listener.get());
        routes.setState(FakeTesselRoutes::availableState({{"listen", {{"server", true}}}}));
        service.route("POST", "/tessel/transcribe", [this](const FakeHttpServer::Request& r) {
            transcribed.append(r.body.size());
            return FakeHttpServer::Reply::json({{"text", transcript}});
        });
        runTask(ui->tessel().load());
        window.resize(440, 800);
        auto* layout = new QVBoxLayout(&window);
        panel = new TesselPanel(*ui);
        panel->setVoiceSeams(
            [this] {
                auto made = std::make_unique<FakeRecorder>();
                recorder = made.get();
                made->allowed = allowed;
                made->broken = broken;
                return made;
            },
            &clock);
        layout->addWidget(panel);
        window.show();
        LabHarness::settle();
    }
    void TearDown() override {
        HeyTessel::setActive(nullptr);
        TesselUi::setActive(nullptr);
    }

    // One 200-ms level sample at `db` after feeding that much sound.
    void beat(double db) {
        clock.advance(200);
        recorder->feed(FakeRecorder::tone(200, db <= -120 ? 0 : FakeRecorder::peakAt(db)));
        recorder->beatAt(db);
    }
    // A second of speech: enough for a file worth sending.
    void speak() {
        clock.advance(200);
        recorder->feed(FakeRecorder::tone(1000));
        recorder->beatAt(-20);
    }
    // Beats at `db` until the recording stops; how many it took.
    int beatUntilStopped(double db, int most = 300) {
        for (int i = 1; i <= most; ++i) {
            beat(db);
            if (!panel->recording()) return i;
        }
        return -1;
    }
    QString lastAsk() {
        const auto asks = routes.asks();
        return asks.isEmpty() ? QString() : QString::fromStdString(parseJson(asks.last().body).value("question", ""));
    }
    QStringList toasts() const {
        QStringList out;
        for (auto* l : window.window()->findChildren<QLabel*>(QStringLiteral("qbMessageToast"))) out << l->text();
        return out;
    }

    test::FakeClock clock;
    std::unique_ptr<HeyTessel> listener;
    QWidget window;
    TesselPanel* panel = nullptr;
    FakeRecorder* recorder = nullptr;
    bool allowed = true, broken = false;
    std::string transcript = "what is osmosis";
    QList<qsizetype> transcribed;
};

TEST_F(TesselVoiceTest, TheStopRulesAndTheirThresholds) {
    struct Case {
        const char* name;
        double loudDb;   // the level while speaking
        int loudBeats;   // how long the speech lasts (beats of 200 ms)
        int stopsAfter;  // the beat that stops it, counted from the start
        bool sent;
    };
    const Case cases[] = {
        {"silence from the start", -60, 0, 41, false},             // 8.2 s > 8 s
        {"exactly -38 dB is no speech", -38, 300, 41, false},
        {"speech then silence", -20, 5, 5 + 9, true},               // 1.8 s > 1.6 s after the last loud one
        {"continuous speech", -20, 300, 226, true},                 // 45.2 s > 45 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transcribed.clear();
        const int asksBefore = routes.asks().size();
        panel->toggleTalk();
        ASSERT_TRUE(panel->recording());
        EXPECT_EQ(listener->holds(), QSet<QString>{"talking"});
        int beats = 0;
        while (panel->recording() && beats < 400) {
            beat(beats < c.loudBeats ? c.loudDb : -60);
            ++beats;
        }
        EXPECT_EQ(beats, c.stopsAfter);
        ASSERT_TRUE(waitUntil([&] { return !panel->transcribing() && listener->holds().isEmpty(); }));
        if (c.sent) {
            ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == asksBefore + 1; }));
            EXPECT_EQ(lastAsk(), "what is osmosis");
            ASSERT_TRUE(waitUntil([&] { return !ui->tessel().thinking(); }));
        }
        EXPECT_EQ(transcribed.size(), c.sent ? 1 : 0);
        EXPECT_EQ(routes.asks().size(), asksBefore + (c.sent ? 1 : 0));
    }
}

TEST_F(TesselVoiceTest, AFileBelow16000BytesIsDroppedAndTheRecordingNeverOutlivesItsReading) {
    // The file is the 44-byte header and the samples.
    for (const qsizetype data : {qsizetype(16000 - 44 - 2), qsizetype(16000 - 44)}) {
        SCOPED_TRACE(data);
        transcribed.clear();
        panel->toggleTalk();
        QByteArray pcm(data, '\0');
        pcm[1] = char(0x40); // one sample at -6 dB: speech was heard
        recorder->feed(pcm);
        recorder->beat();
        panel->toggleTalk(); // a second tap stops at once
        ASSERT_TRUE(waitUntil([&] { return !panel->transcribing() && !panel->recording(); }));
        EXPECT_EQ(transcribed.size(), data + 44 >= 16000 ? 1 : 0);
        if (!transcribed.isEmpty()) EXPECT_GE(transcribed[0], 16000);
        EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"quillbrook-speech-*.wav"}).isEmpty());
        ASSERT_TRUE(waitUntil([&] { return !ui->tessel().thinking(); }));
    }
}

TEST_F(TesselVoiceTest, TypedTextLeadsTheTranscription) {
    panel->input()->setPlainText("About plants:");
    panel->toggleTalk();
    speak();
    panel->toggleTalk();
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 1; }));
    EXPECT_EQ(lastAsk(), "About plants: what is osmosis");
    EXPECT_TRUE(panel->input()->toPlainText().isEmpty());
}

TEST_F(TesselVoiceTest, HandsFreeTurnsAndTheirEnd) {
    // The panel answers the hands-free hook; "End" drops the running turn.
    ui->startConversation();
    ASSERT_TRUE(ui->onHandsFree);
    ui->onHandsFree();
    ASSERT_TRUE(panel->recording());
    LabHarness::settle();
    EXPECT_EQ(panel->input()->placeholderText(), "Listening… just talk");
    EXPECT_EQ(panel->bannerIcon()->name(), "graphic_eq");
    EXPECT_EQ(panel->micButton()->toolTip(), "Stop and send");
    beat(-20);
    ui->endConversation();
    ASSERT_TRUE(waitUntil([&] { return !panel->recording() && listener->holds().isEmpty(); }));
    EXPECT_TRUE(transcribed.isEmpty());

    // A turn that hears nothing ends the conversation (no reply yet).
    ui->startConversation();
    ui->onHandsFree();
    EXPECT_EQ(beatUntilStopped(-60), 41);
    ASSERT_TRUE(waitUntil([&] { return !ui->conversation(); }));
    EXPECT_TRUE(routes.asks().isEmpty());

    // A spoken turn goes up as spoken.
    ui->startConversation();
    ui->onHandsFree();
    speak();
    panel->toggleTalk();
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 1; }));
    EXPECT_EQ(parseJson(routes.asks().last().body).value("talk", ""), "turn");
}

TEST_F(TesselVoiceTest, WhileThinkingOrWithoutAMicrophoneNothingRecords) {
    LabHarness::settle();
    EXPECT_TRUE(panel->micButton()->isVisible());
    EXPECT_EQ(panel->micButton()->toolTip(), "Talk to " + ui->tessel().name());
    EXPECT_EQ(panel->input()->placeholderText(), "Ask " + ui->tessel().name() + " anything…");

    broken = true;
    ui->startConversation();
    panel->handsFree();
    EXPECT_FALSE(panel->recording());
    EXPECT_TRUE(listener->holds().isEmpty());
    EXPECT_FALSE(ui->conversation());
    EXPECT_TRUE(toasts().contains("The microphone could not start. Is one plugged in?"));

    // The question of a turn is with the service: the microphone waits.
    broken = false;
    recorder = nullptr;
    service.route("POST", "/tessel/ask", FakeHttpServer::Reply{.delayMs = 400, .dropConnection = true});
    auto asked = start(ui->send("slow"));
    ASSERT_TRUE(waitUntil([&] { return ui->tessel().thinking(); }));
    LabHarness::settle();
    EXPECT_FALSE(panel->micButton()->isEnabled());
    panel->toggleTalk();
    EXPECT_FALSE(panel->recording());
    ASSERT_TRUE(waitUntil([&] { return *asked; }));
}

TEST_F(TesselVoiceTest, TheNewestPanelAnswersHandsFreeAndHandsItBack) {
    auto* second = new TesselPanel(*ui);
    second->setVoiceSeams([] { return std::make_unique<FakeRecorder>(); }, &clock);
    window.layout()->addWidget(second);
    LabHarness::settle();
    ui->startConversation();
    ui->onHandsFree();
    EXPECT_TRUE(second->recording());
    EXPECT_FALSE(panel->recording());
    ui->endConversation();
    ASSERT_TRUE(waitUntil([&] { return !second->recording(); }));
    delete second;
    ui->startConversation();
    ui->onHandsFree();
    EXPECT_TRUE(panel->recording());
    ui->endConversation();
    ASSERT_TRUE(waitUntil([&] { return !panel->recording() && listener->holds().isEmpty(); }));
}

TEST_F(TesselVoiceTest, TheRealRecorderWithoutAnInputSaysSo) {
    if (!QMediaDevices::defaultAudioInput().isNull()) GTEST_SKIP() << "this computer has a microphone";
    auto* real = new TesselPanel(*ui);
    window.layout()->addWidget(real);
    LabHarness::settle();
    real->toggleTalk();
    EXPECT_FALSE(real->recording());
    EXPECT_TRUE(listener->holds().isEmpty());
    EXPECT_TRUE(toasts().contains("The microphone could not start. Is one plugged in?"));
}

TEST(AudioRecorderTest, TheRealRecorderWithoutAnInputFailsToStart) {
    if (!QMediaDevices::defaultAudioInput().isNull()) GTEST_SKIP() << "this computer has a microphone";
    QtAudioRecorder recorder;
    EXPECT_TRUE(recorder.mayUse());
    EXPECT_THROW(recorder.startFile(), AudioRecorderError);
    EXPECT_THROW(recorder.startStream(), AudioRecorderError);
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"quillbrook-speech-*.wav"}).isEmpty());
}

TEST(AudioRecorderTest, AFileRecordingIsAPrivateWavWithItsPeakLevel) {
    FakeRecorder recorder;
    recorder.startFile();
    recorder.feed(FakeRecorder::tone(100, FakeRecorder::peakAt(-20)));
    QList<double> levels;
    QObject::connect(&recorder, &AudioRecorder::level, [&](double db) { levels.append(db); });
    recorder.beat();
    recorder.beat();
    const auto path = recorder.stop();
    ASSERT_TRUE(path);
    ASSERT_EQ(levels.size(), 2);
    EXPECT_NEAR(levels[0], -20, 0.01);
    EXPECT_EQ(levels[1], AudioRecorder::kSilenceDb);
    QFile file(*path);
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    EXPECT_EQ(wav.size(), 44 + 3200);
    EXPECT_EQ(wav.left(44), AudioRecorder::wavHeader(3200));
    file.close();
    recorder.startFile();
    const auto second = recorder.stop();
    EXPECT_NE(second, path) << "a new name each time";
    EXPECT_FALSE(QFile::exists(*path));
}

} // namespace
} // namespace qb
