#include "testkit/demo/demo_service.h"
#include "testkit/demo/demo_imports.h"
#include "tests/testkit/demo/kept_demo.h"

#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/packs/pack_manifest.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/packs/update_packs.h"
#include "quillbrook/core/qbm/qbm_parser.h"
#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook/lessons/lesson_bank.h"
#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/study_day.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/data/summary.h"
#include "testkit/async.h"
#include "testkit/demo/demo_live.h"
#include "testkit/demo/demo_office.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_reminder_routes.h"
#include "testkit/fake_school_routes.h"
#include "testkit/teacher_records.h"
#include "testkit/test_keys.h"
#include "testkit/token_builder.h"

#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <set>

#include <memory>

namespace qb::test {
namespace {

// The value after `key` on the banner line that starts with `who`.
QString bannerValue(const QStringList& banner, const QString& who, const QString& key) {
    for (const QString& line : banner) {
        const QStringList words = line.simplified().split(u' ');
        if (words.value(0) != who) continue;
        const qsizetype at = words.indexOf(key);
        if (at >= 0 && at + 1 < words.size()) return words[at + 1];
    }
    return {};
}

// One computer talking to the demo: its X25519 key, its client and its
// installed packs.
struct Device {
    explicit Device(const QUrl& url) : client(url.toString()) {}

    Json signIn(const QString& login, const QString& password) {
        auto task = client.login(QStringLiteral("windows-0123456789abcdef0123456789abcdef"), login, password,
                                 QString::fromLatin1(qb::base64(key.publicKey)));
        Json reply = runTask(std::move(task));
        client.setToken(reply.at("token").get<QString>());
        return reply;
    }

    void installPacks() {
        PackProgress progress;
        runTask(updatePacks(client, key.secretKey, progress, {}, store, AppConfig::signingPublicKey()), 60000);
    }

    QTemporaryDir dir;
    X25519Pair key = newX25519();
    ApiClient client;
    PackStore store{dir.filePath(QStringLiteral("packs")), QbCrypto::randomBytes(32)};
};

class DemoServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        demo = std::make_unique<DemoService>(DemoOptions::onFreePorts());
        demo->start();
    }

    QString printed(const QString& who) const { return bannerValue(demo->banner(), who, QStringLiteral("password")); }

    std::unique_ptr<DemoService> demo;
};

// Every piece of markup must come out of the parser whole: no formula left as
// raw source, no "$", "\ce", "++" or "{{" left in the text.
void expectCleanMath(const MathList& list, const QString& where) {
    for (const MathNode& node : list) {
        EXPECT_NE(node.kind, MathKind::Raw) << where.toStdString() << ": " << node.text.toStdString();
        for (const MathList& part : node.parts) expectCleanMath(part, where);
        for (const auto& row : node.rows)
            for (const MathList& cell : row) expectCleanMath(cell, where);
    }
}

struct MarkupCount {
    int math = 0;
    int chemistry = 0;
};

void expectCleanInlines(const QbmInlines& inlines, const QString& where, MarkupCount& count) {
    for (const QbmInline& run : inlines) {
        if (run.kind == QbmInlineKind::Text)
            EXPECT_FALSE(run.text.contains(u'$') || run.text.contains(QLatin1String("\\"))
                         || run.text.contains(QLatin1String("++")) || run.text.contains(QLatin1String("{{")))
                << where.toStdString() << ": " << run.text.toStdString();
        if (run.kind == QbmInlineKind::Math || run.kind == QbmInlineKind::Chem) {
            ++(run.kind == QbmInlineKind::Math ? count.math : count.chemistry);
            ASSERT_TRUE(run.math) << where.toStdString();
            expectCleanMath(*run.math, where);
        }
    }
}

void expectCleanBlocks(const std::vector<QbmBlock>& blocks, const QString& where, MarkupCount& count) {
    for (const QbmBlock& block : blocks) {
        expectCleanInlines(block.inlines, where, count);
        expectCleanBlocks(block.children, where, count);
        for (const auto& row : block.rows)
            for (const QbmInlines& cell : row) expectCleanInlines(cell, where, count);
    }
}

void expectCleanQbm(const QString& markup, const QString& where, MarkupCount& count) {
    const auto doc = parseQbm(markup);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->isEmpty()) << where.toStdString();
    expectCleanBlocks(doc->blocks, where, count);
}

TEST_F(DemoServiceTest, StudentSignsInWithThePrintedPasswordAndEverySamplePackInstalls) {
    // The default build trusts the demo's key.
    ASSERT_EQ(demoServiceSigningKey().publicKey, AppConfig::signingPublicKey());

    Device device(demo->serviceUrl());
    const QString password = printed(QStringLiteral("student"));
    ASSERT_EQ(password, demo->options().studentPassword);
    const Json reply = device.signIn(QStringLiteral("  Demo.Student "), password);

    // What the account manager and the session read of the reply.
    EXPECT_EQ(reply.at("exam_server"), false);
    EXPECT_EQ(reply.at("account").at("kind"), "student");
    EXPECT_EQ(reply.at("student").at("id"), DemoService::student().at("id"));
    EXPECT_EQ(reply.at("student").at("class_level"), "SS3");
    EXPECT_EQ(reply.at("school"), DemoService::school());
    ASSERT_TRUE(qb::parseIso(reply.at("server_time").get<QString>()));
    const ProgressSnapshot snapshot = ProgressSnapshot::fromJson(reply.at("progress"));
    EXPECT_EQ(reply.at("progress").at("subject_ids"), (Json{1, 2, 3, 4}));

    // The student's sync answers as the service does.
    const Json synced = runTask(device.client.sync(Json{{"sittings", Json::array()}, {"reports", Json::array()}}));
    EXPECT_TRUE(synced.at("accepted").empty());
    ProgressSnapshot::fromJson(synced.at("progress"));

    // The manifest verifies with the default build's key, and every pack
    // installs through the installer.
    const auto list = PackList::check(runTask(device.client.packs()), AppConfig::signingPublicKey());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->packs.size(), 4);
    device.installPacks();
    QSet<qint64> installed;
    for (const InstalledPack& pack : device.store.installed()) installed.insert(pack.subjectId);
    EXPECT_EQ(installed, (QSet<qint64>{1, 2, 3, 4}));

    QuestionBank bank(device.store);
    QSet<QString> codes;
    for (const SubjectInfo& subject : bank.subjects()) codes.insert(subject.code);
    EXPECT_TRUE(codes.contains("english") && codes.contains("mathematics") && codes.contains("physics"));

    QList<qint64> ids;
    QSet<QString> examBodies;
    for (const QuestionMeta& meta : bank.metas()) {
        ids.append(meta.id);
        EXPECT_FALSE(meta.topicIds.isEmpty()) << meta.id;
        EXPECT_TRUE(meta.classLevel) << meta.id;
        if (meta.paperId) {
            EXPECT_TRUE(meta.year && meta.examBody) << meta.id;
            examBodies.insert(meta.examBody.value_or(QString()));
        }
    }
    EXPECT_GE(ids.size(), 150);
    EXPECT_EQ(ids.size(), demo->content().questionCount());
    EXPECT_EQ(examBodies, (QSet<QString>{"WAEC", "JAMB", "NECO"}));

    // Each item: four options, exactly one right, explained; all its markup
    // parses.
    MarkupCount count;
    int passages = 0;
    int whyWrong = 0;
    for (const Question& question : bank.loadMany(ids)) {
        const QString where = QStringLiteral("question %1").arg(question.id);
        ASSERT_EQ(question.options.size(), 4) << where.toStdString();
        int right = 0;
        for (const QuestionOption& option : question.options) {
            right += option.isCorrect ? 1 : 0;
            expectCleanQbm(option.bodyQbm, where + u' ' + option.label, count);
            if (option.whyWrongQbm) {
                EXPECT_FALSE(option.isCorrect) << where.toStdString();
                ++whyWrong;
                expectCleanQbm(*option.whyWrongQbm, where + QStringLiteral(" why-wrong"), count);
            }
        }
        EXPECT_EQ(right, 1) << where.toStdString();
        ASSERT_TRUE(question.summaryQbm && question.detailedQbm) << where.toStdString();
        expectCleanQbm(question.stemQbm, where, count);
        expectCleanQbm(*question.summaryQbm, where + QStringLiteral(" summary"), count);
        expectCleanQbm(*question.detailedQbm, where + QStringLiteral(" detail"), count);
        for (const auto& extra : {question.instructionQbm, question.passageBody, question.tipQbm})
            if (extra) expectCleanQbm(*extra, where + QStringLiteral(" extra"), count);
        if (question.passageBody) ++passages;
    }
    EXPECT_GE(passages, 5);
    EXPECT_GE(whyWrong, 50);
    EXPECT_GE(count.math, 100);
    EXPECT_GE(count.chemistry, 20);

    // Every subject brings lessons across the senior classes, and all their
    // markup parses.
    LessonBank lessons(device.store, QStringLiteral("SS3"));
    int expected = 0;
    for (const DemoSubject& subject : demo->content().subjects()) expected += subject.lessonCount;
    int listed = 0;
    for (const LessonSubject& subject : lessons.subjects()) listed += subject.count;
    EXPECT_EQ(lessons.subjects().size(), 4);
    EXPECT_EQ(listed, expected);
    QSet<QString> levels;
    MarkupCount lessonMarkup;
    for (const LessonInfo& info : lessons.list()) {
        levels.insert(info.classLevel);
        const std::optional<Lesson> lesson = lessons.load(info.id);
        ASSERT_TRUE(lesson);
        const QString where = QStringLiteral("lesson %1").arg(info.id);
        EXPECT_FALSE(lesson->body.at("key_points").empty()) << where.toStdString();
        for (const Json& block : lesson->body.at("blocks"))
            for (const char* key : {"qbm", "question", "answer"})
                if (block.contains(key)) expectCleanQbm(block.at(key).get<QString>(), where, lessonMarkup);
    }
    EXPECT_EQ(levels, (QSet<QString>{"SS1", "SS2", "SS3"}));
    EXPECT_GE(lessonMarkup.math, 20);
    EXPECT_GE(lessonMarkup.chemistry, 5);
}

TEST_F(DemoServiceTest, TheSchoolSyncHandsOutTheSampleSchoolsTests) {
    Device device(demo->serviceUrl());
    device.signIn(DemoService::studentLogin(), printed(QStringLiteral("student")));
    const Json body = {{"hand_ins", Json::array()}, {"known", Json::array()}, {"sealed", Json::array()}};
    const Json reply = runTask(device.client.schoolSync(body));
    EXPECT_EQ(reply.at("school"), DemoService::school());
    // The one school interface's names, as the teacher's form has them.
    const Json& tests = reply.at("assessments");
    EXPECT_TRUE(reply.at("rejected").is_array());
    EXPECT_TRUE(reply.at("assessments_hidden").is_array());
    EXPECT_TRUE(reply.at("cursor").is_number_integer());
    ASSERT_EQ(tests.size(), size_t(demo->content().schoolTests().size()));
    ASSERT_GE(tests.size(), 2u);
    // Something for every tab: an open test, a coming one and a released result.
    ASSERT_FALSE(demo->content().schoolResults().isEmpty());
    EXPECT_EQ(reply.at("results").size(), size_t(demo->content().schoolResults().size()));

    const QDateTime now = QDateTime::currentDateTimeUtc();
    MarkupCount count;
    for (const DemoSchoolTest& sample : demo->content().schoolTests()) {
        const QString uuid = sample.meta.at("uuid").get<QString>();
        Json sent;
        for (const Json& test : tests)
            if (test.at("uuid").get<QString>() == uuid) sent = test;
        ASSERT_TRUE(sent.is_object()) << uuid.toStdString();
        // Opening and closing the sample's hours from now.
        EXPECT_NEAR(double(now.secsTo(*qb::parseIso(sent.at("opens_at").get<QString>()))), sample.opensInHours * 3600.0,
                    600);
        EXPECT_NEAR(double(now.secsTo(*qb::parseIso(sent.at("closes_at").get<QString>()))),
                    sample.closesInHours * 3600.0, 600);
        EXPECT_EQ(sent.contains("sealed_paper"), sample.sealed);
        EXPECT_EQ(sent.at("question_count"), sample.questions.size());
        for (const Json& question : sample.questions) {
            const QString where = uuid + u' ' + question.at("uuid").get<QString>();
            expectCleanQbm(question.at("stem").get<QString>(), where, count);
            if (question.at("type") != "single_choice") continue;
            int right = 0;
            for (const Json& option : question.at("options")) {
                right += option.at("right").get<bool>() ? 1 : 0;
                expectCleanQbm(option.at("body").get<QString>(), where, count);
            }
            EXPECT_EQ(right, 1) << where.toStdString();
        }
    }
}

TEST_F(DemoServiceTest, PackKeysAreSealedToTheDeviceOfEachSession) {
    Device first(demo->serviceUrl());
    Device second(demo->serviceUrl());
    first.signIn(DemoService::studentLogin(), printed(QStringLiteral("student")));
    second.signIn(DemoService::studentLogin(), printed(QStringLiteral("student")));
    // The first computer still gets keys it can open after the second signed in.
    first.installPacks();
    second.installPacks();
    EXPECT_EQ(first.store.installed().size(), 4);
    EXPECT_EQ(second.store.installed().size(), 4);
}

TEST_F(DemoServiceTest, TeacherSignsInAsStaffOfTheSampleSchool) {
    Device device(demo->serviceUrl());
    const Json reply = device.signIn(DemoService::teacherLogin(), printed(QStringLiteral("teacher")));
    const Json& account = reply.at("account");
    EXPECT_EQ(account.at("kind"), "staff");
    EXPECT_EQ(account.at("role"), "teacher");
    EXPECT_TRUE(account.at("id").is_number_integer());
    EXPECT_EQ(account.at("school").at("id"), DemoService::school().at("id"));
    EXPECT_EQ(account.at("school").at("name"), DemoService::school().at("name"));
    EXPECT_EQ(demo->signIns(), QStringList{DemoService::teacherLogin()});
}

TEST_F(DemoServiceTest, TheTeachersFirstSyncBringsTheSampleSchoolAndItsScoreBook) {
    Device device(demo->serviceUrl());
    device.signIn(DemoService::teacherLogin(), printed(QStringLiteral("teacher")));
    const Json first = runTask(device.client.schoolSync(Json{{"cursor", 0}, {"roster_hash", nullptr},
                                                             {"questions", Json::array()},
                                                             {"assessments", Json::array()}}));
    ASSERT_EQ(first.at("questions").size(), 5);
    int withPassage = 0, withPicture = 0;
    for (const Json& question : first.at("questions")) {
        if (question.at("group").is_object() && question.at("group").at("passage").is_string()) ++withPassage;
        if (question.contains("image") && question.at("image").contains("data")) {
            const auto png = qb::fromBase64(question.at("image").at("data").get<QString>().toLatin1());
            ASSERT_TRUE(png);
            EXPECT_TRUE(png->startsWith("\x89PNG"));
            ++withPicture;
        }
    }
    EXPECT_EQ(withPassage, 2);
    EXPECT_EQ(withPicture, 1);
    EXPECT_EQ(first.at("assessments").size(), 2);
    EXPECT_EQ(first.at("results").size(), 3);
    EXPECT_EQ(first.at("roster").at("students").size(), 3);
    // The timetable's rule and the rules of the teacher's two reminders.
    EXPECT_EQ(first.at("reminders").size(), 3);
    EXPECT_EQ(first.at("materials").size(), 4);
    EXPECT_EQ(first.at("now").at("term"), 2);
    EXPECT_EQ(first.at("school").at("scoreloft"), true);
    EXPECT_TRUE(first.at("roster_hash").is_string());

    // A later sync brings only what changed.
    const Json later = runTask(device.client.schoolSync(Json{{"cursor", first.at("cursor")}, {"roster_hash", first.at("roster_hash")},
                                                             {"questions", Json::array()},
                                                             {"assessments", Json::array()}}));
    EXPECT_TRUE(later.at("questions").empty());

    const Json book = runTask(device.client.scoreBook());
    EXPECT_EQ(book.at("enabled"), true);
    // Normal classes in each state: a stored sheet with rows, a template
    // without a sheet, no template, and a term lock with one slot.
    const Json& classes = book.at("book").at("classes");
    ASSERT_EQ(classes.size(), 6);
    EXPECT_EQ(classes[0].at("normal").at("sheets")[0].at("rows").size(), 2);
    EXPECT_FALSE(classes[1].at("normal").contains("sheets"));
    EXPECT_TRUE(classes[1].at("normal").contains("template"));
    EXPECT_FALSE(classes[2].at("normal").contains("template"));
    EXPECT_EQ(classes[3].at("normal").at("locks")[0].at("slots")[0].at("slots"), 1);
    // A special class (numbers, letters, a group) and a nursery rubric with
    // items for the present term only.
    const Json& subjects = classes[4].at("special").at("subjects");
    ASSERT_EQ(subjects.size(), 3);
    EXPECT_EQ(subjects[0].at("sheets")[1].at("columns").size(), 3);
    EXPECT_EQ(subjects[1].at("type"), "ABCDE");
    EXPECT_EQ(subjects[2].at("enterable"), false);
    const Json& rubric = classes[5].at("rubric");
    EXPECT_EQ(rubric.at("advanced"), true);
    ASSERT_EQ(rubric.at("sheets").size(), 1); // the second term's items; none for the third
    EXPECT_EQ(rubric.at("sheets")[0].at("term").at("k"), "t2");
    EXPECT_FALSE(rubric.at("scale").empty());
}

TEST_F(DemoServiceTest, TheTeachersRemindersAreKeptAndTheirRulesFollowWithTheNextSync) {
    Device device(demo->serviceUrl());
    device.signIn(DemoService::teacherLogin(), printed(QStringLiteral("teacher")));
    const Json listed = runTask(device.client.teacherReminders());
    ASSERT_EQ(listed.at("reminders").size(), 2);
    EXPECT_EQ(listed.at("reminders")[1].at("when"), "Mon at 14:00");

    runTask(device.client.setTeacherReminder(Json{{"title", "Quiz"}, {"time", "09:05"}, {"starts_on", "2026-03-13"},
                                                  {"repeat", "weekly"}, {"days", Json::array({"fri", "mon"})}}));
    EXPECT_EQ(demo->reminderRoutes().setBodies().back().at("days"), Json::array({"fri", "mon"}));
    const Json sync = Json{{"cursor", 0}, {"roster_hash", nullptr}, {"questions", Json::array()}, {"assessments", Json::array()}};
    Json rules = runTask(device.client.schoolSync(sync)).at("reminders");
    ASSERT_EQ(rules.size(), 4);
    EXPECT_EQ(rules[3].at("days"), Json::array({5, 1}));
    EXPECT_EQ(rules[3].at("time"), "09:05");

    const QString first = runTask(device.client.teacherReminders()).at("reminders")[0].at("uuid").get<QString>();
    runTask(device.client.stopTeacherReminder(first));
    EXPECT_EQ(runTask(device.client.teacherReminders()).at("reminders").size(), 2);
    EXPECT_EQ(runTask(device.client.schoolSync(sync)).at("reminders").size(), 3);
}

namespace {

// A ZIP archive of one part, deflated as Word writes its parts.
QByteArray deflatedZip(const QByteArray& name, const QByteArray& plain) {
    QByteArray packed(int(compressBound(uLong(plain.size()))) + 64, Qt::Uninitialized);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    z.avail_in = uInt(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    const quint32 crc = quint32(::crc32(0, reinterpret_cast<const Bytef*>(plain.constData()), uInt(plain.size())));
    const auto le = [](QByteArray& out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xff));
    };
    QByteArray zip;
    le(zip, 0x04034b50, 4); le(zip, 20, 2); le(zip, 0, 2); le(zip, 8, 2); le(zip, 0, 4);
    le(zip, crc, 4); le(zip, quint32(packed.size()), 4); le(zip, quint32(plain.size()), 4);
    le(zip, quint32(name.size()), 2); le(zip, 0, 2);
    zip += name + packed;
    const quint32 directory = quint32(zip.size());
    le(zip, 0x02014b50, 4); le(zip, 20, 2); le(zip, 20, 2); le(zip, 0, 2); le(zip, 8, 2); le(zip, 0, 4);
    le(zip, crc, 4); le(zip, quint32(packed.size()), 4); le(zip, quint32(plain.size()), 4);
    le(zip, quint32(name.size()), 2); le(zip, 0, 2); le(zip, 0, 2); le(zip, 0, 2); le(zip, 0, 2); le(zip, 0, 4);
    le(zip, 0, 4);
    zip += name;
    const quint32 size = quint32(zip.size()) - directory;
    le(zip, 0x06054b50, 4); le(zip, 0, 2); le(zip, 0, 2); le(zip, 1, 2); le(zip, 1, 2);
    le(zip, size, 4); le(zip, directory, 4); le(zip, 0, 2);
    return zip;
}

} // namespace

// A Word file's parts are deflated: its paragraphs read all the same, runs
// joined; a damaged archive reads as none rather than as something.
TEST(DemoOfficeFiles, ADeflatedWordFileReadsForItsParagraphs) {
    const QByteArray document =
        "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p><w:r><w:t>1. Which gas </w:t></w:r><w:r><w:t>puts out a flame?</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>A. Oxygen</w:t><w:tab/><w:t>B. Carbon dioxide</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>Ans: B</w:t></w:r></w:p></w:body></w:document>";
    const QByteArray zip = deflatedZip("word/document.xml", document);
    const auto parts = zipParts(zip);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->value(QStringLiteral("word/document.xml")), document);
    const auto paragraphs = docxParagraphs(*parts);
    ASSERT_TRUE(paragraphs);
    EXPECT_EQ(*paragraphs, (QStringList{QStringLiteral("1. Which gas puts out a flame?"),
                                        QStringLiteral("A. Oxygen\tB. Carbon dioxide"), QStringLiteral("Ans: B")}));
    const Json paper = paperFromLines(*paragraphs, QStringLiteral("word"));
    ASSERT_EQ(paper["items"].size(), 1u);
    EXPECT_EQ(paper["items"][0]["options"], (Json{{"A", "Oxygen"}, {"B", "Carbon dioxide"}}));
    EXPECT_EQ(paper["items"][0]["answer"], "B");

    QByteArray damaged = zip;
    damaged[30 + 17 + 12] = char(damaged[30 + 17 + 12] ^ 0x5a); // inside the deflated data
    EXPECT_FALSE(zipParts(damaged));
    EXPECT_FALSE(zipParts(QByteArray("PK not really")));
}

// A pasted paper is read for its lines: numbered questions with their
// options and answers, a gap and a theory question; what is not a question
// is listed as such, and a file that is neither Word nor Excel is refused.
TEST_F(DemoServiceTest, APastedPaperIsReadForItsQuestionsAndItsRowsComeDownAsQuestions) {
    Device device(demo->serviceUrl());
    device.signIn(DemoService::teacherLogin(), printed(QStringLiteral("teacher")));
    const Json first = runTask(device.client.schoolSync(Json{{"cursor", 0}, {"roster_hash", nullptr},
                                                             {"questions", Json::array()},
                                                             {"assessments", Json::array()}}));
    QuestionImportInput paste;
    paste.html = QStringLiteral("<p>HILLTOP COLLEGE: SECOND TERM TEST</p>"
                                "<p>1. What does Mama Ngozi sell first?</p><p>A. Fish B. Yams C. Cloth D. Salt</p>"
                                "<p>Ans: B</p><p>2. When does the market open?</p><p>A. At dawn</p><p>B. At noon</p>"
                                "<p>3. The plural of <i>child</i> is ____.</p><p>Answer: children</p>"
                                "<p>4. Write a short letter to a friend about a market day. (10 marks)</p>");
    paste.subjectId = 1;
    const Json paper = runTask(device.client.questionImportRead(paste));
    ASSERT_EQ(paper.at("items").size(), 4u) << paper.dump();
    const Json& items = paper.at("items");
    EXPECT_EQ(items[0].at("options"), (Json{{"A", "Fish"}, {"B", "Yams"}, {"C", "Cloth"}, {"D", "Salt"}}));
    EXPECT_EQ(items[0].at("answer"), "B");
    EXPECT_EQ(items[1].at("status"), "draft");
    EXPECT_EQ(items[2].at("type"), "gap");
    EXPECT_EQ(items[2].at("accepted"), Json::array({"children"}));
    EXPECT_EQ(items[3].at("type"), "theory");
    EXPECT_EQ(items[3].at("marks"), 10);
    EXPECT_EQ(items[3].at("stem"), "Write a short letter to a friend about a market day.");
    EXPECT_EQ(paper.at("unused").size(), 1u);
    EXPECT_TRUE(paper.at("notes")[0].get<QString>().startsWith("Read by the demo service"));

    // Row 2 has no answer of its own: with one chosen it is ready; row 4 is left out.
    const Json added = runTask(device.client.questionImportAccept(paper.at("uuid").get<QString>(), {1, 2, 3}, {{2, "A"}}));
    EXPECT_EQ(added.at("added"), 3);
    EXPECT_EQ(added.at("drafts"), 0);
    const Json later = runTask(device.client.schoolSync(Json{{"cursor", first.at("cursor")}, {"roster_hash", first.at("roster_hash")},
                                                             {"questions", Json::array()},
                                                             {"assessments", Json::array()}}));
    ASSERT_EQ(later.at("questions").size(), 3u);
    EXPECT_EQ(later.at("questions").at(1).at("correct"), "A");
    EXPECT_EQ(later.at("questions").at(1).at("subject_id"), 1);
    EXPECT_EQ(added.at("ready").at(2), later.at("questions").at(2).at("uuid"));

    QuestionImportInput notOffice;
    notOffice.bytes = QByteArray("%PDF-1.4 not a Word file");
    notOffice.fileName = QStringLiteral("paper.pdf");
    try {
        runTask(device.client.questionImportRead(notOffice));
        ADD_FAILURE() << "a PDF was read";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.status(), 422);
    }
}

TEST_F(DemoServiceTest, AQuestionSentUpComesBackApprovedUnlessSomethingIsMissing) {
    Device device(demo->serviceUrl());
    device.signIn(DemoService::teacherLogin(), printed(QStringLiteral("teacher")));
    const Json first = runTask(device.client.schoolSync(Json{{"cursor", 0}, {"roster_hash", nullptr},
                                                             {"questions", Json::array()},
                                                             {"assessments", Json::array()}}));
    TQuestion unfinished = teacherQuestion(QStringLiteral("walk-unfinished"));
    unfinished.stem.clear();
    const Json reply = runTask(device.client.schoolSync(
        Json{{"cursor", first.at("cursor")}, {"roster_hash", first.at("roster_hash")},
             {"questions", Json::array({serverQuestion(teacherQuestion(QStringLiteral("walk-ready"))),
                                        serverQuestion(unfinished)})},
             {"assessments", Json::array()}}));
    QHash<QString, Json> back;
    for (const Json& question : reply.at("questions")) back.insert(question.at("uuid").get<QString>(), question);
    ASSERT_TRUE(back.contains(QStringLiteral("walk-ready")));
    ASSERT_TRUE(back.contains(QStringLiteral("walk-unfinished")));
    EXPECT_EQ(back[QStringLiteral("walk-ready")].at("status"), "approved");
    EXPECT_EQ(back[QStringLiteral("walk-ready")].at("author_id"), DemoService::teacherAccount().at("id"));
    EXPECT_NE(back[QStringLiteral("walk-unfinished")].value("status", std::string()), "approved");
}

TEST_F(DemoServiceTest, RefusesWrongPasswordsAndUnknownTokens) {
    Device device(demo->serviceUrl());
    const QString student = printed(QStringLiteral("student"));
    const QString teacher = printed(QStringLiteral("teacher"));
    const QList<std::pair<QString, QString>> wrong = {
        {DemoService::studentLogin(), teacher},
        {DemoService::teacherLogin(), student},
        {DemoService::studentLogin(), student + u' '},
        {QStringLiteral("ada"), QStringLiteral("secret")}, // the test fixture's account is not in the demo
        {DemoService::studentLogin(), QString()},
    };
    for (const auto& [login, password] : wrong)
        EXPECT_THROW(device.signIn(login, password), SignedOutException) << login.toStdString();

    // Only a session's own token opens the student routes.
    for (const QString& token : {QStringLiteral("test-token"), QStringLiteral("made-up")}) {
        device.client.setToken(token);
        EXPECT_THROW(runTask(device.client.packs()), SignedOutException);
    }
    EXPECT_TRUE(demo->signIns().isEmpty());
}

TEST_F(DemoServiceTest, TheSampleBookAndTheVideoPlayersAreServedHere) {
    Device device(demo->serviceUrl());
    device.signIn(DemoService::studentLogin(), printed(QStringLiteral("student")));
    const Json books = runTask(device.client.knowledgeBooks(QString()));
    const Json videos = runTask(device.client.knowledgeVideos(QString(), false, std::nullopt));
    const QString book = books.at("books").at(0).at("download_url").get<QString>();
    const QString player = videos.at("videos").at(0).at("play_url").get<QString>();
    for (const QString& address : {book, player})
        EXPECT_EQ(QUrl(address).host(), QStringLiteral("127.0.0.1")) << address.toStdString();

    // Both open as a browser asks for them: without the app's token.
    QNetworkAccessManager web;
    auto fetch = [&](const QString& address) {
        QNetworkReply* reply = web.get(QNetworkRequest(QUrl(address)));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        reply->deleteLater();
        return std::pair{reply->error(), reply->readAll()};
    };
    const auto [bookError, pdf] = fetch(book);
    EXPECT_EQ(bookError, QNetworkReply::NoError);
    EXPECT_TRUE(pdf.startsWith("%PDF-1.4"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(books.at("books").at(0).at("bytes").get<qint64>(), pdf.size());
    const auto [playerError, page] = fetch(player);
    EXPECT_EQ(playerError, QNetworkReply::NoError);
    EXPECT_TRUE(page.contains("requestFullscreen"));
}

TEST(DemoLearning, ProgressFollowsTheSyncedAnswersAndSurvivesARestart) {
    KeptDemo folder;
    std::unique_ptr<DemoService>& demo = folder.demo;
    const DemoOptions& options = folder.options;

    // Two answers wrong, one right, in a sitting of questions the demo has.
    const QHash<qint64, DemoAnswerKey> keys = demo->content().answerKeys();
    QList<qint64> ids = keys.keys();
    std::sort(ids.begin(), ids.end());
    ASSERT_GE(ids.size(), 3);
    const auto wrongFor = [](const QString& answer) { return answer == u"A" ? QStringLiteral("B") : QStringLiteral("A"); };
    const QDateTime submitted = QDateTime::currentDateTimeUtc().addSecs(-3600);
    Json answers = Json::object();
    const QString labels[] = {wrongFor(keys[ids[0]].answer), wrongFor(keys[ids[1]].answer), keys[ids[2]].answer};
    for (int i = 0; i < 3; ++i)
        answers[std::to_string(ids[i])] = Json{{"id", QStringLiteral("a-%1").arg(i)}, {"question_id", ids[i]},
                                               {"chosen_label", labels[i]}, {"checked", true}, {"tip_used", false}};
    const Json sitting = {{"id", "0190a1b2-demo-sitting"}, {"mode", "practice"}, {"title", "Practice"},
                          {"started_at", qb::isoUtc(submitted.addSecs(-600))}, {"submitted_at", qb::isoUtc(submitted)},
                          {"question_ids", {ids[0], ids[1], ids[2]}}, {"answers", answers}};

    Device device(demo->serviceUrl());
    const ProgressSnapshot before =
        ProgressSnapshot::fromJson(device.signIn(DemoService::studentLogin(), options.studentPassword).at("progress"));
    const Json reply = runTask(device.client.sync(Json{{"sittings", {sitting}}}));
    const ProgressSnapshot after = ProgressSnapshot::fromJson(reply.at("progress"));
    // Wrong answers come back after the first interval; the right one
    // clears nothing it did not have.
    const int firstInterval = after.rules().mistakeIntervals.value(0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ids[i]);
        ASSERT_TRUE(after.mistakes().contains(ids[i]));
        EXPECT_EQ(after.mistakes()[ids[i]].dueAt, submitted.addDays(firstInterval));
        EXPECT_GE(after.seen(ids[i]), 1);
    }
    EXPECT_FALSE(after.mistakes().contains(ids[2]));
    for (qint64 topic : keys[ids[0]].topicIds)
        EXPECT_GT(after.topicResults(topic).size(), before.topicResults(topic).size()) << "topic " << topic;

    // The summary as the progress page reads it: this week's questions grow
    // by the three answers when they fall in this week, their day is in the
    // calendar, and every subject is found by its id.
    const std::optional<Summary> was = Summary::ofRaw(before.raw());
    const std::optional<Summary> is = Summary::ofRaw(after.raw());
    ASSERT_TRUE(was && is);
    EXPECT_GT(was->weekQuestions(), 0);
    EXPECT_EQ(was->weeks().size(), 4);
    const int dayStart = after.rules().streakDayStartHour;
    const QDate today = studyDayOf(QDateTime::currentDateTimeUtc(), dayStart);
    const QDate answered = studyDayOf(submitted, dayStart);
    const bool thisWeek = answered >= today.addDays(1 - today.dayOfWeek());
    EXPECT_EQ(is->weekQuestions(), was->weekQuestions() + (thisWeek ? 3 : 0));
    EXPECT_TRUE(is->calendar().contains(answered.toString(Qt::ISODate)));
    if (thisWeek) EXPECT_GE(is->weekDays(), 1);
    const auto subjects = is->subjects();
    ASSERT_FALSE(demo->content().subjects().isEmpty());
    // The answered subject's figures follow the answers (one right of three
    // brings its accuracy down); this week's row of the trend counts them.
    const qint64 practised = keys[ids[0]].subjectId;
    EXPECT_LT(subjects.at(practised).accuracy.value_or(1), was->subjects().at(practised).accuracy.value_or(0));
    if (thisWeek) EXPECT_EQ(is->weeks().last().questions, was->weeks().last().questions + 3);
    // Today's Daily Tessel starts with the mistakes that are due.
    ASSERT_TRUE(after.daily());
    EXPECT_EQ(after.daily()->questionIds.mid(0, 2), (QList<qint64>{2009, 3021}));
    for (const DemoSubject& subject : demo->content().subjects()) {
        SCOPED_TRACE(subject.id);
        ASSERT_EQ(subjects.count(subject.id), 1u);
        EXPECT_GT(subjects.at(subject.id).coverage, 0.0);
        EXPECT_TRUE(subjects.at(subject.id).state.has_value());
    }

    // Restarted on the same data folder: the same token still syncs, the
    // mistakes are still there, and the exam server is the same machine
    // with the same sign-ins. The starting history stays where the first
    // start laid it, also when the restart comes days later.
    const QByteArray serverKey = demo->examServer().key().publicKey;
    const QString examToken = demo->examServer().token();
    folder.restart(2);
    ASSERT_FALSE(HasFatalFailure());
    ApiClient client(demo->serviceUrl().toString());
    client.setToken(*device.client.token());
    const Json later = runTask(client.sync(Json{{"sittings", Json::array()}}));
    const ProgressSnapshot kept = ProgressSnapshot::fromJson(later.at("progress"));
    EXPECT_TRUE(kept.mistakes().contains(ids[0]));
    EXPECT_TRUE(kept.mistakes().contains(ids[1]));
    EXPECT_TRUE(demo->signIns().isEmpty()) << "no second sign-in was needed";
    EXPECT_EQ(demo->examServer().key().publicKey, serverKey);
    EXPECT_EQ(demo->examServer().token(), examToken);
    const QDate seededLast = studyDayOf(QDateTime::currentDateTimeUtc().addDays(-2), dayStart).addDays(-1);
    const std::optional<Summary> restarted = Summary::ofRaw(kept.raw());
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(restarted->calendar().contains(seededLast.toString(Qt::ISODate)));
    EXPECT_FALSE(restarted->calendar().contains(today.addDays(-1).toString(Qt::ISODate)) && answered != today.addDays(-1));
}

// The sample school's tests open and close, and its results were handed
// in, at times laid out at the data folder's first start: a restart days
// later finds them where they were.
TEST(DemoLearning, TheSampleDeadlinesStayPutAcrossARestart) {
    const auto times = [](DemoService& demo) {
        QStringList out;
        for (FakeSchoolRoutes* routes : {&demo.schoolRoutes(), &demo.examServerSchoolRoutes()}) {
            const Json& meta = routes->testMeta(QStringLiteral("demo-maths-class-test-1"));
            out << meta.value("opens_at", QString()) << meta.value("closes_at", QString());
            for (const Json& result : routes->results)
                if (result.value("id", QString()) == "demo-result-english-1") out << result.value("submitted_at", QString());
        }
        return out;
    };
    KeptDemo kept;
    const QStringList first = times(*kept.demo);
    ASSERT_EQ(first.size(), 6);
    kept.restart(2);
    ASSERT_FALSE(HasFatalFailure());
    QStringList expected;
    for (const QString& at : first) expected << isoUtc(QDateTime::fromString(at, Qt::ISODateWithMs).addDays(-2));
    EXPECT_EQ(times(*kept.demo), expected);
}

// Today's set is made when the student's computer asks for the progress,
// so the mistakes due by then lead it: from the first sign-in on, and for a
// mistake that came due after the last sitting the demo took.
TEST(DemoLearning, TodaysSetStartsWithTheMistakesDueWhenItIsAskedFor) {
    const DemoOptions options = DemoOptions::onFreePorts();
    DemoService demo(options);
    demo.start();
    const QDateTime start = QDateTime::currentDateTimeUtc();
    demo.service().setNow(start);
    Device device(demo.serviceUrl());
    const ProgressSnapshot first =
        ProgressSnapshot::fromJson(device.signIn(DemoService::studentLogin(), options.studentPassword).at("progress"));
    ASSERT_TRUE(first.daily());
    EXPECT_EQ(first.daily()->questionIds.mid(0, 2), (QList<qint64>{2009, 3021}));

    // A wrong answer now comes due a day later; then a sync with nothing in it.
    const QHash<qint64, DemoAnswerKey> keys = demo.content().answerKeys();
    const qint64 missed = 1005;
    ASSERT_TRUE(keys.contains(missed));
    const QString wrong = keys[missed].answer == u"A" ? QStringLiteral("B") : QStringLiteral("A");
    const Json sitting = {{"id", "demo-due-later"}, {"mode", "practice"}, {"title", "Practice"},
                          {"started_at", qb::isoUtc(start.addSecs(-300))}, {"submitted_at", qb::isoUtc(start)},
                          {"question_ids", {missed}},
                          {"answers", {{std::to_string(missed), {{"question_id", missed}, {"chosen_label", wrong}}}}}};
    runTask(device.client.sync(Json{{"sittings", {sitting}}}));
    const int interval = first.rules().mistakeIntervals.value(0);
    demo.service().setNow(start.addDays(interval).addSecs(60));
    const ProgressSnapshot later =
        ProgressSnapshot::fromJson(runTask(device.client.sync(Json{{"sittings", Json::array()}})).at("progress"));
    ASSERT_TRUE(later.daily());
    EXPECT_EQ(later.daily()->day, studyDayOf(start.addDays(interval).addSecs(60), later.rules().streakDayStartHour));
    EXPECT_TRUE(later.daily()->questionIds.mid(0, 3).contains(missed));
}

TEST(DemoLearning, TheRepliesTheStudentsPagesReadHoldWhatTheDemoKnows) {
    const DemoOptions options = DemoOptions::onFreePorts();
    DemoService demo(options);
    demo.start();
    Device device(demo.serviceUrl());
    const Json signedIn = device.signIn(DemoService::studentLogin(), options.studentPassword);
    const ProgressSnapshot snapshot = ProgressSnapshot::fromJson(signedIn.at("progress"));
    const std::optional<Summary> summary = Summary::ofRaw(snapshot.raw());
    ASSERT_TRUE(summary);

    // Settings names the school and class; the study guide counts down.
    EXPECT_EQ(summary->school(), DemoService::school().at("name").get<QString>());
    EXPECT_EQ(summary->className(), DemoService::student().at("class_level").get<QString>());
    EXPECT_FALSE(snapshot.countdowns().isEmpty());

    // The achievements page: what the streak so far has earned.
    const QList<SummaryAchievement> earned = summary->achievements();
    ASSERT_FALSE(earned.isEmpty());
    for (const SummaryAchievement& a : earned) {
        EXPECT_FALSE(a.type.isEmpty());
        EXPECT_FALSE(a.title.isEmpty());
        EXPECT_TRUE(a.earnedAt.isValid());
        if (a.type == u"streak_7") EXPECT_GE(snapshot.streak().longest, 7);
    }

    // The history page: a row on practised days, every one readable.
    const QList<HistoryRow> before = summary->history();
    ASSERT_FALSE(before.isEmpty());
    for (const HistoryRow& row : before) {
        SCOPED_TRACE(row.id.toStdString());
        // The school's marked test has no review here: its marks are the
        // school's (they are on School Tests).
        if (row.mode == u"school_exam") continue;
        EXPECT_GT(row.questions, 0);
        EXPECT_LE(row.correct, row.questions);
        EXPECT_TRUE(summary->calendar().contains(row.submittedAt.addSecs(3600).date().toString(Qt::ISODate)));
        // Its review opens: the service still has the sitting.
        const Json held = runTask(device.client.sitting(row.id));
        EXPECT_EQ(int(held.at("question_ids").size()), row.questions);
    }

    // A synced sitting heads the history with its marks.
    const QHash<qint64, DemoAnswerKey> keys = demo.content().answerKeys();
    QList<qint64> ids = keys.keys();
    std::sort(ids.begin(), ids.end());
    const QDateTime submitted = QDateTime::currentDateTimeUtc().addSecs(-60);
    Json answers = Json::object();
    answers[std::to_string(ids[0])] = Json{{"question_id", ids[0]}, {"chosen_label", keys[ids[0]].answer}};
    const Json sitting = {{"id", "demo-history-sitting"}, {"mode", "practice"}, {"title", "Mixed practice"},
                          {"started_at", qb::isoUtc(submitted.addSecs(-300))}, {"submitted_at", qb::isoUtc(submitted)},
                          {"question_ids", {ids[0], ids[1]}}, {"answers", answers}};
    const Json synced = runTask(device.client.sync(Json{{"sittings", {sitting}}}));
    const QList<HistoryRow> after = Summary::ofRaw(synced.at("progress"))->history();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after[0].id, QStringLiteral("demo-history-sitting"));
    EXPECT_EQ(after[0].title, QStringLiteral("Mixed practice"));
    EXPECT_EQ(after[0].questions, 2);
    EXPECT_EQ(after[0].correct, 1);

    // A saved exam date is the countdown from then on.
    const QDate examDay = QDateTime::currentDateTimeUtc().addSecs(3600).date().addDays(40);
    const Json target = runTask(device.client.setExamTarget(QStringLiteral("JAMB"), examDay.toString(Qt::ISODate)));
    const QList<Countdown> countdowns = ProgressSnapshot::fromJson(target.at("progress")).countdowns();
    ASSERT_EQ(countdowns.size(), 1);
    EXPECT_EQ(countdowns[0].examBody, QStringLiteral("JAMB"));
    EXPECT_EQ(countdowns[0].days, 40);
    const Json later = runTask(device.client.sync(Json{{"sittings", Json::array()}}));
    EXPECT_EQ(ProgressSnapshot::fromJson(later.at("progress")).countdowns().size(), 1) << "the service keeps it";

    // The knowledge page: books of a demo subject, videos on a named demo topic.
    QSet<qint64> subjects, topics;
    for (const DemoSubject& s : demo.content().subjects()) subjects.insert(s.id);
    for (const DemoAnswerKey& key : keys) for (qint64 t : key.topicIds) topics.insert(t);
    const Json books = runTask(device.client.knowledgeBooks(QString()));
    for (const Json& json : books.at("books")) {
        const KbBook book = KbBook::fromJson(json);
        if (book.subjectId) EXPECT_TRUE(subjects.contains(*book.subjectId)) << book.title.toStdString();
    }
    const Json videos = runTask(device.client.knowledgeVideos(QString(), false, std::nullopt));
    const VideoResults results = VideoResults::fromJson(videos);
    ASSERT_FALSE(results.videos.isEmpty());
    for (qsizetype i = 0; i < results.videos.size(); ++i) {
        SCOPED_TRACE(results.videos[i].title.toStdString());
        for (const QString& name : results.videos[i].topics) EXPECT_FALSE(name.isEmpty());
        for (const Json& topic : videos.at("videos").at(size_t(i)).value("topics", Json::array()))
            EXPECT_TRUE(topics.contains(topic.at("id").get<qint64>()));
    }
}

TEST_F(DemoServiceTest, ExamServerIsGenuineAndFoundOnLoopback) {
    const QByteArray key = AppConfig::signingPublicKey();
    const ExamServer server = runTask(ExamServer::check(demo->examServerUrl(), key));
    EXPECT_EQ(server.schoolName(), DemoService::school().at("name").get<QString>());
    EXPECT_EQ(server.schoolId(), DemoService::school().at("id").get<qint64>());

    ExamServerDiscovery discovery;
    discovery.broadcastTargets = {QHostAddress(QHostAddress::LocalHost)};
    discovery.port = demo->discoveryPort();
    discovery.bindAddress = QHostAddress(QHostAddress::LocalHost);
    discovery.interfaces = QList<QHostAddress>{};
    const QList<ExamServer> found = runTask(ExamServer::nearby(key, discovery));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].url(), demo->examServerUrl());

    // Both demo accounts sign in on the exam server with the same passwords.
    ApiClient client(demo->examServerUrl());
    const Json reply = runTask(client.login(QStringLiteral("windows-0123456789abcdef0123456789abcdef"),
                                            DemoService::studentLogin(), printed(QStringLiteral("student")),
                                            QString::fromLatin1(qb::base64(newX25519().publicKey))));
    EXPECT_EQ(reply.at("exam_server"), true);
    EXPECT_EQ(reply.at("student").at("id"), DemoService::student().at("id"));
}

// Every destination a search tried to reach, through the discovery's gate.
struct Traffic {
    struct Sent {
        QHostAddress host;
        quint16 port;
        ExamServerDiscovery::Step step;
    };
    QList<Sent> sent;

    // Lets probes and checks through; refuses the scan's connections when
    // asked, so the scan's range is seen without touching the ports.
    ExamServerDiscovery::Gate gate(bool connect) {
        return [this, connect](const QHostAddress& host, quint16 port, ExamServerDiscovery::Step step) {
            sent.append({host, port, step});
            return connect || step != ExamServerDiscovery::Step::Connect;
        };
    }
    QList<Sent> of(ExamServerDiscovery::Step step) const {
        QList<Sent> some;
        for (const Sent& s : sent)
            if (s.step == step) some << s;
        return some;
    }
    // Everything that left 127.0.0.0/8.
    QStringList outside() const {
        QStringList far;
        for (const Sent& s : sent)
            if (!s.host.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8)) far << s.host.toString();
        return far;
    }
};

TEST_F(DemoServiceTest, ADemoBuildsSearchStaysOnThisComputerAndFindsTheDemosExamServer) {
    // A real build keeps the network-wide search.
    const ExamServerDiscovery school = ExamServerDiscovery::forBuild(false);
    EXPECT_EQ(school.broadcastTargets, QList<QHostAddress>{QHostAddress(QHostAddress::Broadcast)});
    EXPECT_FALSE(school.interfaces.has_value());

    const QByteArray key = AppConfig::signingPublicKey();
    Traffic traffic;
    ExamServerDiscovery discovery = ExamServerDiscovery::forBuild(true);
    discovery.port = demo->discoveryPort();
    discovery.gate = traffic.gate(true);
    const QList<ExamServer> found = runTask(ExamServer::find(key, discovery));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].url(), demo->examServerUrl());
    EXPECT_EQ(traffic.outside(), QStringList{});
    const QList<Traffic::Sent> probes = traffic.of(ExamServerDiscovery::Step::Probe);
    ASSERT_EQ(probes.size(), 1);
    EXPECT_EQ(probes[0].host, QHostAddress(QStringLiteral("127.255.255.255")));
    EXPECT_FALSE(traffic.of(ExamServerDiscovery::Step::Check).isEmpty());

    // Nothing answers the probe: the scan covers 127.0.0.1 to 127.0.0.254 on
    // both ports, and nothing beyond.
    demo->examServer().setResponderSilent(true);
    Traffic scanned;
    discovery.gate = scanned.gate(false);
    EXPECT_TRUE(runTask(ExamServer::find(key, discovery)).isEmpty());
    EXPECT_EQ(scanned.outside(), QStringList{});
    QSet<QString> hosts;
    for (const Traffic::Sent& s : scanned.of(ExamServerDiscovery::Step::Connect)) {
        EXPECT_TRUE(s.port == 80 || s.port == 8080) << s.port;
        hosts.insert(s.host.toString());
    }
    EXPECT_EQ(hosts.size(), 254);
    EXPECT_TRUE(hosts.contains(QStringLiteral("127.0.0.1")) && hosts.contains(QStringLiteral("127.0.0.254")));
    EXPECT_EQ(scanned.of(ExamServerDiscovery::Step::Connect).size(), 254 * 2);
}

TEST(DemoServiceStart, RefusesWithoutPasswordsOrWhenThePortIsTaken) {
    DemoOptions noPassword = DemoOptions::onFreePorts();
    noPassword.teacherPassword.clear();
    EXPECT_THROW(DemoService(noPassword).start(), DemoServiceError);

    DemoService first(DemoOptions::onFreePorts());
    first.start();
    DemoOptions samePort = DemoOptions::onFreePorts();
    samePort.servicePort = quint16(first.serviceUrl().port());
    EXPECT_THROW(DemoService(samePort).start(), DemoServiceError);
}

// One lesson of each subject links a study tool, so its "Try it yourself"
// row shows.
TEST(DemoContentTest, OneLessonOfEachSubjectLinksATool) {
    const QSet<QString> tools = {QStringLiteral("figures"), QStringLiteral("quadratic"), QStringLiteral("circuit"),
                                 QStringLiteral("balancer")};
    for (const QString& path : DemoContent::files()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const Json subject = parseJson(file.readAll());
        int linked = 0;
        for (const Json& lesson : subject.value("lessons", Json::array()))
            for (const Json& block : lesson["blocks"])
                if (block.value("type", QString()) == QLatin1String("tool")) {
                    EXPECT_TRUE(tools.contains(block.value("tool", QString()))) << block.dump();
                    EXPECT_FALSE(block.value("qbm", QString()).isEmpty());
                    ++linked;
                }
        EXPECT_GE(linked, 1) << path.toStdString();
    }
}

TEST(DemoContentTest, RefusesMalformedItems) {
    const Json good = {
        {"subject_id", 9}, {"name", "Biology"}, {"code", "biology"}, {"version", 1},
        {"papers", {{{"id", 1}, {"exam_body", "WAEC"}, {"year", 2020}}}},
        {"topics", {{{"id", 5}, {"name", "Cells"}}}},
        {"passages", Json::array()},
        {"questions",
         {{{"id", 1}, {"paper", 1}, {"class_level", "SS1"}, {"topics", {5}}, {"stem", "Which is a cell part?"},
           {"options", {"Nucleus", "Rock", "Sand", "Glass"}}, {"answer", "A"},
           {"why_wrong", {{"B", "A rock is not alive."}}}, {"summary", "s"}, {"detailed", "d"}}}},
    };
    const DemoSubject subject = DemoContent::subjectFrom(good, QStringLiteral("good.json"));
    EXPECT_EQ(subject.questionCount, 1);

    const QList<std::pair<const char*, Json>> faults = {
        {"answer", "E"},
        {"options", {"Nucleus", "Rock", "Sand"}},
        {"topics", {6}},
        {"paper", 2},
        {"passage", "missing"},
        {"why_wrong", {{"A", "The right answer cannot be wrong."}}},
        {"detailed", ""},
    };
    for (const auto& [key, value] : faults) {
        Json bad = good;
        bad["questions"][0][key] = value;
        EXPECT_THROW(DemoContent::subjectFrom(bad, QStringLiteral("bad.json")), DemoContentError) << key;
    }

    Json withLesson = good;
    withLesson["lessons"] = Json::array({Json{{"id", 7}, {"uuid", "u-7"}, {"topic", 5}, {"class_level", "SS1"},
                                              {"title", "Cells"}, {"intro", "What cells are"},
                                              {"blocks", Json::array()}, {"key_points", Json::array()}}});
    EXPECT_EQ(DemoContent::subjectFrom(withLesson, QStringLiteral("good.json")).lessonCount, 1);
    for (const auto& [key, value] : QList<std::pair<const char*, Json>>{{"topic", 6}, {"title", ""}, {"blocks", "x"}}) {
        Json bad = withLesson;
        bad["lessons"][0][key] = value;
        EXPECT_THROW(DemoContent::subjectFrom(bad, QStringLiteral("bad.json")), DemoContentError) << key;
    }
}

} // namespace
} // namespace qb::test

namespace qb::test {
namespace {

TEST_F(DemoServiceTest, TheSampleExamUnderWayMovesOnAndSendsPictures) {
    Device device(demo->serviceUrl());
    device.signIn(DemoService::teacherLogin(), printed(QStringLiteral("teacher")));
    const Json list = runTask(device.client.liveExams());
    ASSERT_EQ(list.at("assessments").size(), 1);
    EXPECT_EQ(list.at("assessments")[0].at("writing"), 6);
    const QString uuid = DemoLive::examUuid();
    const Json before = runTask(device.client.liveRows(uuid));
    EXPECT_EQ(before.at("rows").size(), 8);
    EXPECT_EQ(before.at("proctor").at("watch"), "camera");

    const std::optional<QByteArray> screen = runTask(device.client.liveFrame(uuid, 201, QStringLiteral("screen")));
    ASSERT_TRUE(screen);
    QImage picture;
    EXPECT_TRUE(picture.loadFromData(*screen, "JPEG"));
    // Not started: no picture yet.
    EXPECT_FALSE(runTask(device.client.liveFrame(uuid, 206, QStringLiteral("screen"))));

    for (int i = 0; i < 3; ++i) demo->live().step();
    const Json after = runTask(device.client.liveRows(uuid));
    qint64 answeredBefore = 0, answeredAfter = 0;
    for (const Json& r : before.at("rows")) answeredBefore += r.at("answered").get<qint64>();
    for (const Json& r : after.at("rows")) answeredAfter += r.at("answered").get<qint64>();
    EXPECT_GT(answeredAfter, answeredBefore);
    EXPECT_EQ(after.at("rows")[5].at("status"), "writing"); // Farouk has started

    // The teacher's actions take effect.
    runTask(device.client.liveAct(uuid, Json{{"student_id", 201}, {"action", "pause"}}));
    EXPECT_EQ(runTask(device.client.liveRows(uuid)).at("rows")[0].at("status"), "paused");
}

TEST_F(DemoServiceTest, TheSampleTestsResultActionsAnswerAndTheirPagesOpenHere) {
    Device device(demo->serviceUrl());
    device.signIn(DemoService::teacherLogin(), printed(QStringLiteral("teacher")));
    const QString uuid = QStringLiteral("demo-ta-1");
    // The sample hand-ins were marked when the demo started: marking again changes nothing.
    EXPECT_EQ(runTask(device.client.remarkAssessment(uuid)), (Json{{"sittings", 3}, {"answers", 0}}));
    // Chidi's wrong objective answer given its mark by hand.
    const Json regraded = runTask(device.client.regradeAnswers(
        uuid, Json{{"student_id", 5002}, {"marks", Json::array({Json{{"uuid", "demo-tq-4"}, {"marks", 1}}})}, {"reason", ""}}));
    EXPECT_EQ(regraded.at("changed"), 1);
    EXPECT_NEAR(regraded.at("score").get<double>(), 2.0 / 7, 1e-6);
    const Json rows = runTask(device.client.parentsSmsRows(uuid)).at("rows");
    ASSERT_EQ(rows.size(), 4u); // the header and one row per student
    EXPECT_EQ(rows[2][2], "Chidi scored 29% in SS2 Chemistry week 4 test.");
    QNetworkAccessManager web;
    for (const Json& link : {runTask(device.client.resultSlipsLink(uuid)), runTask(device.client.printPaperLink(uuid))}) {
        const QUrl address(link.at("url").get<QString>());
        EXPECT_EQ(address.host(), QStringLiteral("127.0.0.1"));
        QNetworkReply* reply = web.get(QNetworkRequest(address));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        reply->deleteLater();
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        EXPECT_TRUE(reply->readAll().contains("SS2 Chemistry week 4 test"));
    }
}

} // namespace
} // namespace qb::test
