// The question reader client against the stand-in interpreter.
#include "quillbrook/teacher/question_reader.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "testkit/async.h"
#include "testkit/fake_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

using namespace std::chrono_literals;
using test::FakeReader;
using test::runTask;

// The reader's failure as text: "unavailable: <detail>" or "refused <status>: <message>".
QString failureOf(const QuestionReader& reader, const Json& request = Json{{"op", "read"}}) {
    try {
        runTask(reader.call(request));
    } catch (const ReaderUnavailable& e) {
        return QStringLiteral("unavailable: ") + e.detail();
    } catch (const ApiException& e) {
        return QStringLiteral("refused %1: %2").arg(e.status()).arg(e.message());
    }
    return QStringLiteral("succeeded");
}

TEST(QuestionReaderTest, AvailableOnlyWhenTheInterpreterAndTheScriptExist) {
    QTemporaryDir dir;
    const QString php = dir.filePath("php");
    const QString script = dir.filePath("question-reader.php");
    EXPECT_FALSE(QuestionReader(php, script).available());
    QFile(script).open(QIODevice::WriteOnly);
    EXPECT_FALSE(QuestionReader(php, script).available());
    QFile(php).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QuestionReader(php, script).available());
    QFile::remove(script);
    EXPECT_FALSE(QuestionReader(php, script).available());
    EXPECT_FALSE(QuestionReader(dir.path(), dir.path()).available()); // folders are not files
}

TEST(QuestionReaderTest, BesideLooksInTheReaderFolderUnlessTheEnvironmentSays) {
    const QString base = QCoreApplication::applicationDirPath();
    const QuestionReader found = QuestionReader::beside();
    EXPECT_EQ(QDir::fromNativeSeparators(found.php()), base + "/reader/php/php");
    EXPECT_EQ(QDir::fromNativeSeparators(found.script()), base + "/reader/question-reader.php");
    EXPECT_EQ(found.limit(), 300s);
    EXPECT_FALSE(found.available());

    FakeReader fake;
    fake.scenario(Json::object());
    {
        FakeReader::Installed installed(fake);
        const QuestionReader reader = QuestionReader::beside(2s);
        EXPECT_EQ(reader.php(), FakeReader::program());
        EXPECT_EQ(reader.script(), fake.scriptPath());
        EXPECT_EQ(reader.limit(), 2s);
        EXPECT_TRUE(reader.available());
    }
    {
        FakeReader::Installed missing(fake, QDir::temp().filePath("qb-no-such-php"));
        const QuestionReader reader = QuestionReader::beside();
        EXPECT_FALSE(reader.available());
        EXPECT_TRUE(failureOf(reader).startsWith("unavailable: ")) << failureOf(reader).toStdString();
        EXPECT_NE(failureOf(reader), "unavailable: ");
    }
}

TEST(QuestionReaderTest, SendsTheRequestWithTheFixedArgumentsAndReturnsTheReplyWithoutOk) {
    FakeReader fake;
    // The exit code does not decide: a valid reply wins.
    const QuestionReader reader =
        fake.scenario({{"reply", R"({"items": [{"row": 1}], "ok": true, "notes": ["é"]})"}, {"exit", 3}});
    const Json request{{"subject_id", 4}, {"subjects", Json::array()}, {"op", "read"}, {"name", "Ẹ̀kọ́.docx"}};
    const Json reply = runTask(reader.call(request));
    EXPECT_EQ(reply, (Json{{"items", Json::array({Json{{"row", 1}}})}, {"notes", Json::array({"é"})}}));

    const QList<Json> requests = fake.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0]["request"], request);
    const QString folder = QFileInfo(FakeReader::program()).absolutePath();
    const Json args = Json::array({"-n", "-d", (QStringLiteral("extension_dir=") + folder + "/ext").toStdString(), "-d",
                                   "extension=gd", "-d", "extension=mbstring", "-d", "extension=zip",
                                   fake.scriptPath().toStdString()});
    EXPECT_EQ(requests[0]["args"], args);
    EXPECT_EQ(QDir(QString::fromStdString(requests[0]["cwd"].get<std::string>())), QDir(folder));
}

TEST(QuestionReaderTest, JudgesWhatTheReaderPrinted) {
    struct Case {
        const char* name;
        Json script;
        QString failure;
    };
    const QList<Case> cases{
        {"nothing printed", {{"stderr", "  Fatal: no zip \n"}}, "unavailable: exit 0: Fatal: no zip"},
        {"not JSON, own exit code", {{"reply", "{\"ok\": tr"}, {"exit", 2}, {"stderr", "cut"}}, "unavailable: exit 2: cut"},
        {"an array", {{"reply", "[]"}}, "unavailable: exit 0: no answer"},
        {"a number", {{"reply", "7"}, {"exit", 1}}, "unavailable: exit 1: no answer"},
        {"null", {{"reply", "null"}}, "unavailable: exit 0: no answer"},
        {"crashed", {{"crash", true}, {"stderr", "killed"}}, "unavailable: exit -1: killed"},
        {"ok false", {{"reply", R"({"ok": false})"}}, "refused 422: The file could not be read."},
        {"ok as text", {{"reply", R"({"ok": "true"})"}}, "refused 422: The file could not be read."},
        {"null message", {{"reply", R"({"ok": false, "message": null})"}}, "refused 422: The file could not be read."},
        {"own message", {{"reply", R"({"ok": false, "message": "This file has no questions."})"}},
         "refused 422: This file has no questions."},
        {"numeric message", {{"reply", R"({"message": 12})"}}, "refused 422: 12"},
    };
    FakeReader fake;
    for (const Case& c : cases) EXPECT_EQ(failureOf(fake.scenario(c.script)), c.failure) << c.name;
}

TEST(QuestionReaderTest, MuchOutputBeforeReadingDoesNotStall) {
    FakeReader fake;
    const QuestionReader reader =
        fake.scenario({{"before", 10 * 1024 * 1024}, {"reply", R"({"ok": true, "items": []})"}});
    Json request{{"op", "paste"}, {"text", std::string(2 * 1024 * 1024, 'x')}};
    EXPECT_EQ(runTask(reader.call(request)), (Json{{"items", Json::array()}}));
    ASSERT_EQ(fake.requests().size(), 1);
    EXPECT_EQ(fake.requests()[0]["request"], request);
}

TEST(QuestionReaderTest, AnAnswerLongerThanAServerMayGiveStopsTheReader) {
    FakeReader fake;
    // Past the limit before it even reads the request, and it would never end.
    const QuestionReader endless =
        fake.scenario({{"before", 17 * 1024 * 1024}, {"hang", true}, {"reply", R"({"ok": true})"}});
    EXPECT_EQ(failureOf(endless), "unavailable: answered with more than 16 MB");
    // The same length of blanks around a reply that ends is refused too.
    const QuestionReader padded = fake.scenario({{"before", 17 * 1024 * 1024}, {"reply", R"({"ok": true})"}});
    EXPECT_EQ(failureOf(padded), "unavailable: answered with more than 16 MB");
}

TEST(QuestionReaderTest, AHangIsKilledAtTheLimit) {
    FakeReader fake;
    EXPECT_EQ(failureOf(fake.scenario({{"hang", true}, {"stderr", "busy"}}, 300ms)),
              "unavailable: took longer than 0.3 seconds");
    // A complete reply printed before the hang is judged as any other (a
    // limit long enough for a loaded machine to start the reader).
    const QuestionReader answered = fake.scenario({{"hang", true}, {"reply", R"({"ok": true, "n": 1})"}}, 3s);
    EXPECT_EQ(runTask(answered.call(Json::object())), (Json{{"n", 1}}));
}

TEST(QuestionReaderTest, TwoCallsRunAtOnce) {
    FakeReader fake;
    const QuestionReader reader = fake.scenario({{"delay_ms", 50}, {"reply", R"({"ok": true})"}});
    auto both = [&]() -> QCoro::Task<int> {
        auto first = reader.call(Json{{"n", 1}});
        auto second = reader.call(Json{{"n", 2}});
        const Json a = co_await std::move(first);
        const Json b = co_await std::move(second);
        co_return int(a.size() + b.size());
    };
    EXPECT_EQ(runTask(both()), 0);
    EXPECT_EQ(fake.requests().size(), 2);
}

TEST(QuestionReaderTest, UnavailableSaysWhyInItsText) {
    EXPECT_STREQ(ReaderUnavailable("exit 1: x").what(), "The question reader could not run here: exit 1: x");
}

} // namespace
} // namespace qb
