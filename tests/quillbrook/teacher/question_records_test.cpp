// The teacher's questions and passages: both JSON forms, the derived values
// the pages show, and the picture-line functions.
#include "quillbrook/teacher/question_records.h"

#include "testkit/teacher_records.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::teacherQuestion;

Json base() { return Json{{"uuid", "q-1"}}; }

TEST(RecordTimeTest, KeepsUtcOrLocalAndMicrosecondsAsTheTextSaid) {
    struct Case {
        const char* text;
        const char* written; // nullptr: does not read
    } cases[] = {
        {"2026-03-02T10:00:00Z", "2026-03-02T10:00:00.000Z"},
        {"2026-03-02T10:00:00.123456Z", "2026-03-02T10:00:00.123456Z"},
        {"2026-03-02T10:00:00.1234567Z", "2026-03-02T10:00:00.123456Z"},
        {"2026-03-02T10:00:00.5", "2026-03-02T10:00:00.500"},       // local stays local
        {"2026-03-02 07:30", "2026-03-02T07:30:00.000"},            // a blank for "T"
        {"2026-03-02", "2026-03-02T00:00:00.000"},                  // a date alone
        {"2026-03-02T00:30:00+01:00", "2026-03-01T23:30:00.000Z"},  // an offset is made UTC
        {"2026-03-02T23:30:00.000250-0130", "2026-03-03T01:00:00.000250Z"},
        {" 2026-03-02 10:00:00,25z ", "2026-03-02T10:00:00.250Z"},
        {"2026-03-02T10:00:00 Z", "2026-03-02T10:00:00.000Z"},
        {"2026-02-30T10:00:00Z", nullptr},
        {"2026-03-02T24:00:00Z", nullptr},
        {"2026-03-02T10:60:00.5Z", nullptr},
        {"2026-03-02T10:00:60Z", nullptr},
        {"2026-03-02T10:00:00.Z", nullptr},
        {"2026-03-02T10:00:0xZ", nullptr},
        {"2026-03-02t10:00:00Z", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto time = RecordTime::parse(QString::fromUtf8(c.text));
        if (!c.written) {
            EXPECT_FALSE(time) << c.text;
            continue;
        }
        ASSERT_TRUE(time) << c.text;
        EXPECT_EQ(time->text(), QString::fromUtf8(c.written)) << c.text;
        EXPECT_EQ(RecordTime::parse(time->text()), time) << c.text;
    }
    const auto local = RecordTime::parse(u"2026-03-02T10:00:00");
    EXPECT_EQ(local->toUtc(), QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::LocalTime).toUTC());
}

TEST(TQuestionTest, ReadsTheServersFormAndWritesTheStoredOne) {
    Json server = base();
    server["image"] = {{"key", "q1"}, {"alt", "A cell"}, {"data", "AAEC"}};
    server["image_key"] = "ignored";
    server["options"] = {{"A", "x"}, {"B", nullptr}, {"C", 7}};
    server["marks"] = 2.5;
    server["updated_at"] = "2026-03-02T10:00:00.123456";
    server["group"] = {{"uuid", "g-1"}, {"passage", "Once"}, {"shuffle_within", 1}};

    const TQuestion q = TQuestion::fromJson(server);
    EXPECT_EQ(q.imageKey, "q1");
    EXPECT_EQ(q.imageAlt, "A cell");
    EXPECT_EQ(q.options, (TQuestion::Options{{"A", "x"}, {"C", "7"}}));
    EXPECT_EQ(q.marks, 3);
    EXPECT_FALSE(q.group->shuffleWithin); // true only for true

    const Json stored = q.toJson();
    EXPECT_FALSE(stored.contains("image"));
    EXPECT_EQ(stored["image_key"], "q1");
    EXPECT_EQ(stored["updated_at"], "2026-03-02T10:00:00.123456"); // local, with its microseconds
    EXPECT_FALSE(stored.contains("group_changed"));
    EXPECT_FALSE(stored.contains("refused"));
    EXPECT_EQ(test::jsonKeys(stored), (std::vector<std::string>{"uuid", "version", "dirty", "deleted", "author_id", "subject_id",
                                              "class_level", "topic", "stem", "options", "correct", "explanation",
                                              "status", "image_key", "image_alt", "problems", "updated_at", "type",
                                              "marks", "answers", "group", "group_position", "keep_options"}));
    // The stored form reads back byte for byte.
    EXPECT_EQ(dumpJson(TQuestion::fromJson(stored).toJson()), dumpJson(stored));

    TQuestion flagged = q;
    flagged.groupChanged = true;
    flagged.refused = QStringLiteral("Duplicate");
    const Json withFlags = flagged.toJson();
    EXPECT_EQ(withFlags["group_changed"], true);
    EXPECT_EQ(withFlags["refused"], "Duplicate");
    EXPECT_EQ(dumpJson(TQuestion::fromJson(withFlags).toJson()), dumpJson(withFlags));
}

TEST(TQuestionTest, DefaultsAndWhatMakesARecordUnreadable) {
    const TQuestion q = TQuestion::fromJson(Json{{"uuid", "q-1"}, {"options", "not an object"}, {"image", 5},
                                                 {"group", "x"}, {"updated_at", "soon"}});
    EXPECT_EQ(q.marks, 5);
    EXPECT_EQ(q.status, "draft");
    EXPECT_EQ(q.type, "single_choice");
    EXPECT_TRUE(q.options.isEmpty());
    EXPECT_FALSE(q.imageKey);
    EXPECT_FALSE(q.group);
    EXPECT_FALSE(q.updatedAt);

    const std::pair<const char*, Json> broken[] = {
        {"uuid", 5},          {"version", "2"},  {"stem", 1},          {"problems", "x"},
        {"updated_at", 5},    {"marks", "five"}, {"image", Json{{"key", 3}}},
        {"group", Json{{"title", "no uuid"}}},   {"group_position", 1.5},
    };
    for (const auto& [key, value] : broken) {
        Json json = base();
        json[key] = value;
        EXPECT_THROW(TQuestion::fromJson(json), JsonError) << key;
    }
    EXPECT_THROW(TQuestion::fromJson(Json{{"stem", "no uuid"}}), JsonError);
}

TEST(TQuestionTest, ProblemsReadinessAndAnswerLine) {
    TQuestion gap = teacherQuestion("g");
    gap.type = QStringLiteral("gap");
    gap.answers = {QStringLiteral("  "), QString()};
    EXPECT_EQ(gap.localProblems(), QStringList{"Give at least one accepted answer."});
    EXPECT_EQ(gap.answerLine(), "Gap: ");
    gap.answers = {QStringLiteral("four"), QStringLiteral(" "), QStringLiteral("4")};
    EXPECT_EQ(gap.answerLine(), "Gap: four / 4");

    TQuestion wrongLetter = teacherQuestion("s");
    wrongLetter.correct = QStringLiteral("E");
    EXPECT_EQ(wrongLetter.localProblems(), QStringList{"Mark the right option."});
    TQuestion three = teacherQuestion("s");
    three.options[3].second = QStringLiteral("   ");
    EXPECT_EQ(three.localProblems(), QStringList{"Give at least four options."});
    TQuestion empty("e", 3, std::nullopt);
    EXPECT_EQ(empty.localProblems(),
              (QStringList{"Write the question.", "Give at least four options.", "Mark the right option."}));
    EXPECT_EQ(empty.answerLine(), "No right option yet");
    EXPECT_EQ(teacherQuestion("s").answerLine(), "A is right");

    TQuestion theory = test::theoryQuestion("t", 0);
    EXPECT_EQ(theory.localProblems(), QStringList{"Give it its marks."});
    theory.marks = 1;
    EXPECT_EQ(theory.answerLine(), "Theory · 1 mark");
    theory.marks = 4;
    EXPECT_EQ(theory.answerLine(), "Theory · 4 marks");

    // Readiness: a clean row waits for the server's approval, a dirty one for
    // its own problems; retired never.
    struct Case {
        bool dirty;
        const char* status;
        bool problems;
        bool ready;
    } cases[] = {
        {false, "draft", false, false}, {false, "approved", true, true}, {true, "draft", false, true},
        {true, "approved", true, false}, {true, "retired", false, false}, {false, "retired", false, false},
    };
    for (const Case& c : cases) {
        TQuestion q = c.problems ? empty : teacherQuestion("r");
        q.dirty = c.dirty;
        q.status = QString::fromUtf8(c.status);
        EXPECT_EQ(q.ready(), c.ready) << c.dirty << c.status << c.problems;
    }
}

TEST(TQuestionTest, MatchesEveryWordInAnyCase) {
    TQuestion q = teacherQuestion("m");
    q.stem = QStringLiteral("Which gas do plants take in?");
    q.topic = QStringLiteral("Photosynthesis");
    EXPECT_TRUE(q.matches(""));
    EXPECT_TRUE(q.matches("   "));
    EXPECT_TRUE(q.matches("PLANTS  photoSYNTHESIS"));
    EXPECT_TRUE(q.matches("gas 22")); // an option's text
    EXPECT_FALSE(q.matches("plants oxygen"));
}

TEST(TGroupTest, LabelsAndInstructions) {
    TGroup g;
    g.uuid = QStringLiteral("g-1");
    g.instruction = QStringLiteral("![map](asset:m1) Use the map to answer {questions}");
    EXPECT_EQ(g.label(), "Use the map to answer the questions");
    EXPECT_EQ(g.instructionShown(), "![map](asset:m1) Use the map to answer the questions that follow");
    g.instruction = QString();
    g.passage = QStringLiteral("A long passage");
    EXPECT_EQ(g.label(), "A passage"); // an empty instruction is still the instruction
    g.instruction.reset();
    g.passage = QString(70, QLatin1Char('x'));
    EXPECT_EQ(g.label(), QString(60, QLatin1Char('x')) + "…");
    g.title = QStringLiteral("  Comprehension 1 ");
    EXPECT_EQ(g.label(), "Comprehension 1");
    EXPECT_FALSE(TGroup{}.instructionShown());
    EXPECT_EQ(dumpJson(TGroup::fromJson(g.toJson()).toJson()), dumpJson(g.toJson()));
}

TEST(PictureLinesTest, PictureLineMatchesItsKeyLiterally) {
    const QString stem = QStringLiteral("  ![A cell](asset:fig.1)  \r\n\nWhat is shown?\n![B](asset:figx1)\n");
    EXPECT_EQ(QString(stem).remove(pictureLine(QStringLiteral("fig.1"))),
              "\nWhat is shown?\n![B](asset:figx1)\n");
    EXPECT_FALSE(pictureLine(QStringLiteral("fig.1")).match(QStringLiteral("![B](asset:figx1)")).hasMatch());
    EXPECT_FALSE(pictureLine(QStringLiteral("a+b")).match(QStringLiteral("![B](asset:aab)")).hasMatch());
    EXPECT_TRUE(pictureLine(QStringLiteral("a+b")).match(QStringLiteral("x\n![B](asset:a+b)")).hasMatch());
    EXPECT_FALSE(pictureLine(QStringLiteral("k")).match(QStringLiteral("see ![B](asset:k)")).hasMatch());
}

TEST(PictureLinesTest, FiguresFirstMovesOnlyPicturesOnTheirOwnLines) {
    EXPECT_EQ(figuresFirst(QStringLiteral("First\n\n ![a](asset:k_1-2.png)\n\n\n\nLast")),
              "![a](asset:k_1-2.png)\n\nFirst\n\nLast");
    EXPECT_EQ(figuresFirst(QStringLiteral("![a](asset:a)\r\n![b](asset:b)\r\n")), "![a](asset:a)\n\n![b](asset:b)");
    for (const char* unmoved : {"See ![a](asset:k) here\n", "![a](asset:my key)\nText", "![a](asset:dir/k)\nText"})
        EXPECT_EQ(figuresFirst(QString::fromUtf8(unmoved)), QString::fromUtf8(unmoved)) << unmoved;
}

} // namespace
} // namespace qb
