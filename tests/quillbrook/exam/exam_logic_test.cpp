#include "quillbrook/core/seeded_random.h"
#include "quillbrook/exam/exam_clock.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook/exam/utme_choice_exception.h"
#include "quillbrook/exam/utme_draw.h"
#include "quillbrook/exam/utme_planner.h"
#include "quillbrook/exam/utme_score.h"
#include "quillbrook/practice/engine/rules.h"
#include "testkit/fake_clock.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qb;

namespace {

SubjectInfo subjectOf(qint64 id, QString name, QString code) {
    SubjectInfo s;
    s.subjectId = id;
    s.name = std::move(name);
    s.code = std::move(code);
    return s;
}

const QList<SubjectInfo> kSubjects = {
    subjectOf(1, "Use of English", "english"), subjectOf(2, "Mathematics", "mathematics"),
    subjectOf(3, "Physics", "physics"),       subjectOf(4, "Chemistry", "chemistry"),
    subjectOf(5, "Biology", "biology"),
};

UtmePlanner plannerWith(QHash<qint64, int> counts, QList<SubjectInfo> subjects = kSubjects, QSet<qint64> hidden = {},
                        int* asked = nullptr) {
    return UtmePlanner(std::move(subjects), std::move(hidden), UtmeRules::builtIn(), [counts, asked](qint64 id) {
        if (asked) ++*asked;
        return counts.value(id);
    });
}

QString refusalOf(UtmePlanner& planner, const QList<qint64>& ids, const QString& format) {
    try {
        planner.check(ids, format);
    } catch (const UtmeChoiceException& e) {
        return e.message();
    }
    return QStringLiteral("(no refusal)");
}

} // namespace

TEST(UtmePlanner, RefusesInTheOrderOfItsChecks) {
    const QHash<qint64, int> plenty{{1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 100}};
    QList<SubjectInfo> noEnglish = kSubjects.mid(1);
    struct Case {
        const char* name;
        QHash<qint64, int> counts;
        QList<SubjectInfo> subjects;
        QList<qint64> ids;
        QString format;
        QString refusal;
    };
    const QList<Case> cases = {
        // An unknown format is refused before the subjects are looked at.
        {"format", plenty, kSubjects, {2}, "long", "Choose a length."},
        {"two", plenty, kSubjects, {2, 3}, "full", "Choose three subjects besides Use of English."},
        {"repeats", plenty, kSubjects, {2, 2, 3}, "full", "Choose three subjects besides Use of English."},
        {"four", plenty, kSubjects, {2, 3, 4, 5}, "full", "Choose three subjects besides Use of English."},
        {"english", plenty, kSubjects, {1, 2, 3}, "full", "Choose three subjects besides Use of English."},
        {"no english", plenty, noEnglish, {2, 3, 4}, "full",
         "Use of English is not on this phone. Sync, then choose again."},
        {"unknown", plenty, kSubjects, {2, 3, 99}, "full",
         "One of those subjects is not on this phone. Sync, then choose again."},
        // English is the first section: it is counted first.
        {"english short", {{1, 50}, {2, 0}, {3, 100}, {4, 100}}, kSubjects, {2, 3, 4}, "full",
         "Only 50 Use of English questions are available for you yet; this format needs 60. Try the short practice."},
        {"first short subject", {{1, 100}, {2, 100}, {3, 39}, {4, 0}}, kSubjects, {2, 3, 4}, "full",
         "Only 39 Physics questions are available for you yet; this format needs 40. Try the short practice."},
        {"short format", {{1, 15}, {2, 10}, {3, 10}, {4, 9}}, kSubjects, {2, 3, 4}, "short",
         "Only 9 Chemistry questions are available for you yet; this format needs 10."},
    };
    for (const Case& c : cases) {
        UtmePlanner planner = plannerWith(c.counts, c.subjects);
        EXPECT_EQ(refusalOf(planner, c.ids, c.format), c.refusal) << c.name;
    }
}

TEST(UtmePlanner, ThePlanIsEnglishThenTheChoiceInOrderAndCountsAreAskedOnce) {
    int asked = 0;
    UtmePlanner planner = plannerWith({{1, 15}, {2, 10}, {3, 10}, {4, 12}, {5, 0}}, kSubjects, {}, &asked);
    const QList<UtmePlanEntry> plan = planner.check({4, 2, 3}, "short");
    ASSERT_EQ(plan.size(), 4);
    const QList<std::pair<int, qint64>> expected = {{15, 1}, {10, 4}, {10, 2}, {10, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plan[i].count, expected[i].first);
        EXPECT_EQ(plan[i].subject.subjectId, expected[i].second);
    }
    planner.check({2, 3, 4}, "short");
    planner.choices();
    EXPECT_EQ(asked, 5); // each subject once, whatever is asked later
}

TEST(UtmePlanner, ChoicesLeaveOutEnglishHiddenAndEmptySubjects) {
    UtmePlanner planner = plannerWith({{1, 50}, {2, 10}, {3, 0}, {4, 5}, {5, 7}}, kSubjects, {5});
    QList<qint64> ids;
    for (const SubjectInfo& s : planner.choices()) ids.append(s.subjectId);
    EXPECT_EQ(ids, (QList<qint64>{2, 4}));
    EXPECT_EQ(planner.english()->subjectId, 1);
    EXPECT_FALSE(plannerWith({}, kSubjects.mid(1)).english());
}

TEST(UtmeScore, ScoresEachSectionOutOfAHundred) {
    const QList<qint64> ids = {1, 2, 3, 4, 5, 6, 7, 8};
    const QSet<qint64> right = {1, 2, 4, 6, 7, 8};
    const QList<ExamSection> sections = {
        {10, "English", 0, 3},  // 2 of 3: 66.7 rounds to 67
        {11, "Maths", 3, 2},    // 1 of 2: 50
        {12, "Physics", 5, 5},  // cut at the end: 3 right of 5 counted
        {13, "Empty", 8, 0},    // 0
    };
    const QList<SectionScore> scores =
        UtmeScore::of(sections, ids, [&](qint64 id) { return right.contains(id); });
    ASSERT_EQ(scores.size(), 4);
    const QList<std::pair<int, int>> expected = {{2, 67}, {1, 50}, {3, 60}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scores[i].correct, expected[i].first) << i;
        EXPECT_EQ(scores[i].score, expected[i].second) << i;
        EXPECT_EQ(scores[i].section, sections[i]);
    }
    EXPECT_EQ(UtmeScore::aggregate(scores), 177);
    EXPECT_EQ(UtmeScore::max(sections), 400);
}

TEST(ExamSection, ReadsTheSectionsListAndNothingElse) {
    EXPECT_TRUE(ExamSection::listFrom(Json()).isEmpty());
    EXPECT_TRUE(ExamSection::listFrom(Json::object()).isEmpty());
    const QList<ExamSection> sections{{1, "Use of English", 0, 15}, {2, "Mathematics", 15, 10}};
    EXPECT_EQ(ExamSection::listFrom(ExamSection::listToJson(sections)), sections);
    const Json odd = Json::parse(R"([7, {"name": "Physics", "from": 3}])");
    ASSERT_EQ(ExamSection::listFrom(odd).size(), 1);
    EXPECT_EQ(ExamSection::listFrom(odd)[0], (ExamSection{0, "Physics", 3, 0}));
}

TEST(PaperMinutes, FollowTheSecondsPerQuestionOfTheRules) {
    struct Case {
        const char* body;
        const char* code;
        int count;
        int minutes;
    };
    const Rules& rules = Rules::builtIn();
    for (const Case& c : {Case{"WAEC", "mathematics", 50, 90}, Case{"WAEC", "physics", 50, 50},
                          Case{"JAMB", "physics", 40, 27}, Case{"Unknown", "x", 3, 5}})
        EXPECT_EQ(rules.paperMinutes(c.body, c.code, c.count), c.minutes) << c.body << "/" << c.code;
}

TEST(ExamClock, ASittingsTimeRunsOnTheSteadyClockAndResumesFromItsMark) {
    test::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    const QDateTime start = clock.nowUtc();
    ExamClock exam(clock);
    const QString id = QStringLiteral("s-1");
    EXPECT_EQ(exam.nowFor(id), start) << "a sitting starts on the wall clock";

    // While the program runs, only the steady clock moves a sitting's time.
    struct Step {
        const char* name;
        qint64 wallJumpSecs; // the computer's clock set by hand
        qint64 passMs;       // real time passing
        QDateTime expected;
    };
    for (const Step& step : {Step{"a minute passes", 0, 60'000, start.addSecs(60)},
                             Step{"set back an hour", -3600, 30'000, start.addSecs(90)},
                             Step{"set forward two hours", 7200, 0, start.addSecs(90)},
                             Step{"and on", 0, 10'000, start.addSecs(100)}}) {
        clock.setNow(clock.nowUtc().addSecs(step.wallJumpSecs));
        clock.advance(step.passMs);
        EXPECT_EQ(exam.nowFor(id), step.expected) << step.name;
    }
    // Another sitting starts on the wall clock as it stands.
    EXPECT_EQ(exam.nowFor(QStringLiteral("s-2")), clock.nowUtc());

    // The next run resumes from the mark; the time the program was closed
    // counts as the wall clock says, never as less than none.
    const ExamClock::Mark mark = exam.markFor(id);
    EXPECT_EQ(mark.at, start.addSecs(100));
    EXPECT_EQ(mark.wall, clock.nowUtc());
    struct Reopen {
        const char* name;
        qint64 closedWallSecs; // how far the wall clock moved while closed
        QDateTime expected;
    };
    for (const Reopen& r : {Reopen{"closed twenty minutes", 1200, start.addSecs(1300)},
                            Reopen{"the clock set back while closed", -3600, start.addSecs(100)}}) {
        clock.setNow(mark.wall.addSecs(r.closedWallSecs));
        ExamClock reopened(clock);
        EXPECT_EQ(reopened.nowFor(id, mark), r.expected) << r.name;
        clock.advance(5000);
        EXPECT_EQ(reopened.nowFor(id, mark), r.expected.addSecs(5)) << r.name;
    }
    // A mark kept as a plain time (its wall clock unknown) never runs back.
    clock.setNow(start);
    ExamClock older(clock);
    EXPECT_EQ(older.nowFor(id, ExamClock::Mark{start.addSecs(600), start.addSecs(600)}), start.addSecs(600));
}

TEST(UtmeDraw, TakesThePreferredBodyFirstAndRecordsTheSections) {
    QHash<qint64, QList<PoolQuestion>> pools;
    for (qint64 id = 100; id < 110; ++id) pools[1].append({id, id < 104 ? QString("JAMB") : QString("WAEC")});
    for (qint64 id = 200; id < 205; ++id) pools[2].append({id, QString("JAMB")});
    const QList<UtmePlanEntry> plan = {{6, subjectOf(1, "Use of English", "english")},
                                       {3, subjectOf(2, "Mathematics", "mathematics")}};
    auto pool = [&](qint64 id) { return pools.value(id); };

    SeededRandom random(7);
    const UtmeDraw draw = drawUtme(plan, pool, "JAMB", random);
    ASSERT_EQ(draw.questionIds.size(), 9);
    // The four JAMB questions lead the English section, in some order.
    QList<qint64> lead = draw.questionIds.mid(0, 4);
    std::sort(lead.begin(), lead.end());
    EXPECT_EQ(lead, (QList<qint64>{100, 101, 102, 103}));
    for (int i = 4; i < 6; ++i) EXPECT_GE(draw.questionIds[i], 104);
    for (int i = 6; i < 9; ++i) EXPECT_GE(draw.questionIds[i], 200);
    EXPECT_EQ(draw.sections, (QList<ExamSection>{{1, "Use of English", 0, 6}, {2, "Mathematics", 6, 3}}));

    SeededRandom again(7);
    EXPECT_EQ(drawUtme(plan, pool, "JAMB", again).questionIds, draw.questionIds);

    SeededRandom short_(7);
    const QList<UtmePlanEntry> tooMany = {{6, subjectOf(2, "Mathematics", "mathematics")}};
    EXPECT_THROW(drawUtme(tooMany, pool, "JAMB", short_), UtmeChoiceException);
}

TEST(CandidateNumber, IsTwelveCharactersStableForTheDay) {
    const QString today = candidateNumber("41", "2026-03-02");
    EXPECT_TRUE(QRegularExpression("^QB[0-9]{8}PR$").match(today).hasMatch()) << today.toStdString();
    EXPECT_EQ(candidateNumber("41", "2026-03-02"), today);
    EXPECT_NE(candidateNumber("41", "2026-03-03"), today);
    EXPECT_NE(candidateNumber("42", "2026-03-02"), today);
}
