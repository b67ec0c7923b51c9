// The results page's tables: ranking, CSV files, score bands and tallies.
#include "quillbrook_desktop/teacher/pages/results/result_tables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

TResult handIn(qint64 student, double score, std::optional<qint64> attempt = std::nullopt, bool extra = false) {
    TResult r;
    r.studentId = student;
    r.score = score;
    r.attemptNo = attempt;
    r.extra = extra;
    return r;
}

TAnswer answer(QuestionRef ref, bool correct, std::optional<QString> chosen = std::nullopt) {
    TAnswer a;
    a.ref = std::move(ref);
    a.correct = correct;
    a.chosen = std::move(chosen);
    return a;
}

QByteArray bom() { return QByteArray("\xEF\xBB\xBF"); }

TEST(RankedResultsTest, OneHandInPerStudentHighestFirstEqualScoresInStoredOrder) {
    const QList<TResult> stored{handIn(7, 0.5), handIn(3, 0.9, 2, true), handIn(3, 0.4, 1), handIn(9, 0.5),
                                handIn(5, 0.8)};
    const QList<TResult> ranked = rankedResults(stored);
    QList<qint64> ids;
    for (const TResult& r : ranked) ids.append(r.studentId);
    EXPECT_EQ(ids, (QList<qint64>{5, 7, 9, 3}));
    EXPECT_DOUBLE_EQ(ranked.last().score, 0.4); // the extra attempt scored higher but is not counted
    EXPECT_EQ(moreKept(stored, 3), 1);
    EXPECT_EQ(moreKept(stored, 7), 0);
    EXPECT_EQ(moreKept(stored, 42), 0);
}

TEST(RightTextTest, MarksOnlyWhenTheTotalsDiffer) {
    TResult plain = handIn(1, 0.5);
    plain.correct = 7;
    plain.total = 20;
    plain.marksTotal = 20.0;
    plain.marks = 11.0;
    EXPECT_EQ(rightText(plain), "7/20");
    EXPECT_EQ(marksLine(plain), "7 of 20 right");

    TResult marked = plain;
    marked.marks = 12.5;
    marked.marksTotal = 25.0;
    marked.toMark = 2;
    EXPECT_EQ(rightText(marked), "12.5/25 · 2 to mark");
    EXPECT_EQ(marksLine(marked), "Marks 12.5 of 25.0");
    marked.marks.reset();
    marked.toMark = 0;
    EXPECT_EQ(rightText(marked), "0/25");
    EXPECT_EQ(marksLine(marked), "Marks 0.0 of 25.0");
}

TEST(PercentTextTest, HalvesAwayFromZero) {
    const std::vector<std::pair<double, QString>> cases{{0.125, "13%"}, {0.395, "40%"}, {0, "0%"}, {1, "100%"}};
    for (const auto& [fraction, text] : cases) EXPECT_EQ(scorePercent(fraction), text) << fraction;
    EXPECT_EQ(kindWord("test"), "Test");
    EXPECT_EQ(kindWord("practice"), "Practice");
    EXPECT_EQ(kindWord("quiz"), "Examination");
}

TEST(CsvBytesTest, QuotesEveryFieldAndSeparatesLinesWithCrLf) {
    EXPECT_EQ(csvBytes({}), bom());
    EXPECT_EQ(csvBytes({{"a", ""}, {"say \"hi\", then\nleave", "2"}}),
              bom() + "\"a\",\"\"\r\n\"say \"\"hi\"\", then\nleave\",\"2\"");
}

TEST(ResultsCsvTest, RowsCarryRosterTimesInTheZoneAndNotesWithoutTheLateOne) {
    Roster roster;
    roster.classes = {{4, "SS1 Gold", std::nullopt}};
    roster.students = {{11, "Ada Obi", QString("A/017"), 4}, {12, "Bayo", std::nullopt, std::nullopt}};

    TResult late = handIn(11, 0.625);
    late.correct = 5;
    late.total = 8;
    late.late = true;
    late.notes = {"Handed in late", "Left the room, \"twice\""};
    late.submittedAt = RecordTime::parse(u"2026-03-07T23:30:00Z");
    late.marks = 3.0;
    late.marksTotal = 9.0;
    TResult unknown = handIn(99, 0.5);
    unknown.correct = 4;
    unknown.total = 8;
    TResult noClass = handIn(12, 0.125);
    noClass.total = 8;
    noClass.correct = 1;
    noClass.submittedAt = RecordTime::parse(u"2026-03-07T09:05:00Z");

    const QTimeZone plusTwo(2 * 3600);
    const QByteArray bytes = csvBytes(resultsCsvRows({late, unknown, noClass}, roster, plusTwo));
    EXPECT_EQ(bytes, bom() +
                         "\"Student\",\"Admission no.\",\"Class\",\"Score %\",\"Right\",\"Questions\",\"Handed in\","
                         "\"Late\",\"Notes\"\r\n"
                         "\"Ada Obi\",\"A/017\",\"SS1 Gold\",\"63\",\"5\",\"8\",\"2026-03-08 01:30\",\"yes\","
                         "\"Left the room, \"\"twice\"\"\"\r\n"
                         "\"\",\"\",\"\",\"50\",\"4\",\"8\",\"\",\"\",\"\"\r\n"
                         "\"Bayo\",\"\",\"\",\"13\",\"1\",\"8\",\"2026-03-07 11:05\",\"\",\"\"");

    late.notes = {"Handed in late", "a", "b"};
    EXPECT_EQ(resultsCsvRows({late}, roster, plusTwo)[1][8], "a; b");
}

TEST(ResultsCsvTest, CellsThatASpreadsheetWouldRunAsFormulasAreNeutralised) {
    const std::pair<const char*, const char*> cases[] = {
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {"+2348031234567", "'+2348031234567"},
        {"-1+1", "'-1+1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"\r=1", "'\r=1"},
        {"Ada = top", "Ada = top"},
        {"'quoted", "'quoted"},
        {"", ""},
    };
    for (const auto& [text, written] : cases) EXPECT_EQ(spreadsheetCell(text), written) << text;

    // In the results file: a roster name and a note from the server.
    Roster roster;
    roster.students = {{11, "=1+1", QString("@A1"), std::nullopt}};
    TResult r = handIn(11, 0.5);
    r.notes = {"-cmd|' /C calc'!A0"};
    const QList<QStringList> rows = resultsCsvRows({r}, roster, QTimeZone::utc());
    EXPECT_EQ(rows[1][0], "'=1+1");
    EXPECT_EQ(rows[1][1], "'@A1");
    EXPECT_EQ(rows[1][3], "50");
    EXPECT_EQ(rows[1][8], "'-cmd|' /C calc'!A0");
    // The parents' file goes to the text sender as the server wrote it.
    EXPECT_EQ(parentsCsvRows(Json{{"rows", Json::array({Json::array({"=1+1", "+234"})})}})[0],
              (QStringList{"=1+1", "+234"}));
}

TEST(ParentsCsvTest, CellsAsTheReplyWritesThem) {
    const Json reply = parseJson(R"({"rows": [["Phone", "Message", "Score"],
                                              ["0803", "Ada: 63%, \"good\"", 63],
                                              ["0805", null, 12.5]]})");
    const QList<QStringList> rows = parentsCsvRows(reply);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(csvBytes(rows), bom() + "\"Phone\",\"Message\",\"Score\"\r\n\"0803\",\"Ada: 63%, \"\"good\"\"\",\"63\"\r\n"
                                      "\"0805\",\"\",\"12.5\"");
    EXPECT_TRUE(parentsCsvRows(Json::object()).isEmpty());
    EXPECT_EQ(csvBytes(parentsCsvRows(Json{{"rows", nullptr}})), bom());
}

TEST(SuggestedNameTest, KeepsPlainCharactersAndHyphensSpaces) {
    const std::vector<std::pair<QString, QString>> cases{
        {"Maths: Test 2 (SS1)", "Maths-Test-2-SS1-results.csv"},
        {"???", "-results.csv"},
        {"Two  spaces", "Two--spaces-results.csv"},
        {"  Físíca_1 - end ", "Fsca_1---end-results.csv"},
    };
    for (const auto& [title, name] : cases) EXPECT_EQ(suggestedCsvName(title, "-results.csv"), name) << title.toStdString();
    EXPECT_EQ(suggestedCsvName("Test 1", "-parents-messages.csv"), "Test-1-parents-messages.csv");
}

TEST(ParentsFileTest, TheLineNamesTheRowsWithoutAPhoneNumber) {
    const QStringList header{"Phone", "Student", "Message"};
    const struct Case {
        QList<QStringList> rows;
        QString line;
    } cases[] = {
        {{}, ""},
        {{header, {"0803", "Ada Obi", "m"}}, ""},
        {{header, {" ", "Ada Obi", "m"}}, "Ada Obi has no phone number here, so their parents get no message."},
        {{header, {"", "Ada Obi", "m"}, {"0803", "Bola Ade", "m"}, {"", "Chidi Eze", "m"}, {"", "Dayo Ola", "m"}},
         "Ada Obi, Chidi Eze and Dayo Ola have no phone number here, so their parents get no message."},
        // Without a student column the line counts them; without a phone
        // column nothing can be said.
        {{{"phone", "Message"}, {"", "m"}, {"", "m"}}, "2 students have no phone number here, so their parents get no message."},
        {{{"Student", "Message"}, {"Ada Obi", "m"}}, ""},
        {{header, {"", "", "m"}}, "1 student has no phone number here, so their parents get no message."},
    };
    for (const Case& c : cases) EXPECT_EQ(noPhoneLine(c.rows), c.line) << c.rows.size();
}

TEST(WriteWholeFileTest, ReplacesAnEarlierFileAndKeepsItWhenTheWriteFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    ASSERT_TRUE(writeWholeFile(path, "first, and longer"));
    ASSERT_TRUE(writeWholeFile(path, "second"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    file.close();

    EXPECT_FALSE(writeWholeFile(dir.filePath("missing/out.csv"), "x"));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool wrote = writeWholeFile(path, "third");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!wrote) { // root may write anyway; when refused, the earlier file stays whole
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "second");
    }
}

TEST(ScoreBandsTest, BandsOnTheUnroundedScoreAndBarHeights) {
    const std::vector<std::pair<double, int>> bands{{0.395, 0}, {0.396, 0}, {0.4, 1}, {0.599, 2},
                                                    {0.6, 3},   {0.7, 4},   {1.0, 4}};
    for (const auto& [score, band] : bands) EXPECT_EQ(scoreBand(score), band) << score;
    EXPECT_EQ(bandCounts({0.395, 0.4, 0.7, 0.71}), (std::array<int, 5>{1, 1, 0, 0, 2}));
    EXPECT_EQ(bandCounts({}), (std::array<int, 5>{}));
    EXPECT_DOUBLE_EQ(bandBarHeight(3, 6), 64);
    EXPECT_DOUBLE_EQ(bandBarHeight(0, 0), 4);
    EXPECT_DOUBLE_EQ(bandBarHeight(6, 6), 124);
    EXPECT_EQ(bandLabels()[0], "0–39");
}

TEST(QuestionTallyTest, SharesWrongLabelsAndOrder) {
    const QuestionRef q1 = QuestionRef::ofId(1), q2 = QuestionRef::ofUuid("t-2"), q3 = QuestionRef::ofId(3);
    TResult a = handIn(1, 0.5), b = handIn(2, 0.4), c = handIn(3, 0.3);
    a.answers = {answer(q1, false, "C"), answer(q2, true)};
    b.answers = {answer(q1, false, "B"), answer(q2, false)}; // a typed wrong answer: no label
    c.answers = {answer(q1, false, "B"), answer(q2, true), answer(q1, true)};
    const auto tallies = tallyQuestions({a, b, c});

    const QuestionTally& t1 = tallies[q1];
    EXPECT_EQ(t1.all, 4);
    EXPECT_EQ(t1.right, 1);
    EXPECT_EQ(t1.mostWrong(), (std::pair<QString, int>{"B", 2}));
    EXPECT_EQ(tallies[q2].all, 3);
    EXPECT_TRUE(tallies[q2].wrong.isEmpty());
    EXPECT_FALSE(tallies[q2].mostWrong());

    QuestionTally tie;
    tie.wrong = {{"D", 1}, {"A", 1}};
    EXPECT_EQ(tie.mostWrong()->first, "D");

    EXPECT_DOUBLE_EQ(questionShare(tallies, q3), 2);
    EXPECT_EQ(questionsWeakestFirst({q3, q2, q1}, tallies), (QList<QuestionRef>{q1, q2, q3}));
}

TEST(TopicTallyTest, EveryAnswerCountsForEachTopicWeakestFirst) {
    const QuestionRef algebra = QuestionRef::ofId(1), mixed = QuestionRef::ofUuid("t"), missing = QuestionRef::ofId(9);
    const auto topicsOf = [&](const QuestionRef& ref) -> QStringList {
        if (ref == algebra) return {"Algebra"};
        if (ref == mixed) return {"Algebra", "Graphs"};
        return {};
    };
    TResult a = handIn(1, 0.5);
    a.answers = {answer(algebra, true), answer(algebra, true), answer(mixed, false), answer(missing, false)};
    const QList<TopicTally> topics = tallyTopics({a}, topicsOf);
    ASSERT_EQ(topics.size(), 2);
    EXPECT_EQ(topics[0].name, "Graphs");
    EXPECT_EQ(topics[0].all, 1);
    EXPECT_EQ(topics[1].name, "Algebra");
    EXPECT_EQ(topics[1].all, 3); // both answers to one question of one hand-in count
    EXPECT_EQ(topics[1].right, 2);

    TResult none = handIn(2, 0.5);
    none.answers = {answer(missing, true)};
    EXPECT_TRUE(tallyTopics({none}, topicsOf).isEmpty());
}

} // namespace
} // namespace qb
