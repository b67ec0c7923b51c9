#include "exam_fixture.h"
#include "testkit/async.h"

#include "quillbrook/exam/exam_section.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::RoomFixture;
using test::ScreenHost;

// Biology (5): WAEC paper 50 over topics 501..507 (five questions each) and
// paper 51 over Osmosis (509, five questions) and Cells (510, four).
test::PackBuilder biology() {
    test::PackBuilder pack(5);
    pack.subject("Biology", "biology").paper(50, "WAEC", 2018).paper(51, "WAEC", 2017);
    for (int t = 1; t <= 7; ++t) pack.topic(500 + t, QStringLiteral("Topic %1").arg(t));
    pack.topic(509, "Osmosis").topic(510, "Cells");
    int number = 1;
    for (int t = 1; t <= 7; ++t)
        for (int i = 0; i < 5; ++i, ++number) pack.question(test::choiceQuestion(5000 + number, {500 + t}, 50, number));
    for (int i = 0; i < 9; ++i) pack.question(test::choiceQuestion(5100 + i, {i < 5 ? 509 : 510}, 51, i + 1));
    return pack;
}

QList<test::PackBuilder> packs() {
    QList<test::PackBuilder> all = test::utmePacks();
    all.append(biology());
    return all;
}

// Answers each listed index right ("B") and every other one wrong ("A").
void answer(RoomFixture& f, Sitting& s, const QList<int>& right) {
    for (int i = 0; i < s.questionIds.size(); ++i)
        s.answerFor(s.questionIds[i], 1, f.session.clock).chosenLabel = right.contains(i) ? "B" : "A";
}

QList<int> firstOf(int from, int count) {
    QList<int> out;
    for (int i = 0; i < count; ++i) out << from + i;
    return out;
}

Sitting handIn(RoomFixture& f, Sitting s, bool timeUp = false) {
    f.app->submitExam(s, timeUp);
    return f.app->examResult(s.id).value();
}

// A mock of the format with these numbers right in its sections, handed in.
Sitting mock(RoomFixture& f, const QString& format, const QList<int>& rightPerSection) {
    Sitting s = f.app->startUtme({2, 3, 7}, format);
    const QList<ExamSection> sections = ExamSection::listFrom(s.criteria["sections"]);
    QList<int> right;
    for (int i = 0; i < sections.size(); ++i) right += firstOf(sections[i].from, rightPerSection[i]);
    answer(f, s, right);
    return handIn(f, s);
}

TEST(ExamResultPage, APastPaperIsJudgedOnFixedThresholds) {
    RoomFixture f(packs());
    // The service's mastery rule asks for more than the headline does; only
    // the confetti follows it.
    Json progress = f.session.service.progress();
    progress["rules"]["ace_threshold"] = 0.9;
    progress["rules"]["ace_nearly_threshold"] = 0.7;
    f.session.service.setProgress(progress);
    test::runTask(f.app->sync());
    ASSERT_TRUE(test::waitUntil([&] { return f.app->progress().rules().aceThreshold == 0.9; }));

    const SubjectInfo maths = test::StudySession::subject(*f.app, 2);
    const struct {
        int right;
        const char* headline;
        bool celebrate;
    } rows[] = {{36, "You aced this paper!", true},      {34, "You aced this paper!", false},
                {32, "You aced this paper!", false},     {27, "Nearly there", false},
                {26, "Nearly there", false},             {25, "A good start: keep going", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.right);
        Sitting s = f.app->startPaperExam(maths, test::paperOf(*f.app, 2, 20));
        ASSERT_EQ(s.questionIds.size(), 40);
        answer(f, s, firstOf(0, row.right));
        const auto facts = ExamResultPage::workOut(*f.app, handIn(f, s, row.right == 25));
        EXPECT_EQ(facts.headline, row.headline);
        EXPECT_EQ(facts.celebrate, row.celebrate);
        EXPECT_EQ(facts.valueText, QString::number(row.right));
        EXPECT_EQ(facts.caption, "of 40 right");
        EXPECT_DOUBLE_EQ(facts.fraction, row.right / 40.0);
        EXPECT_TRUE(facts.subjects.isEmpty());
        const QString sentence = QStringLiteral("You answered 40 of 40.");
        EXPECT_EQ(facts.sentence, row.right == 25 ? "The time ran out, so it was handed in. " + sentence : sentence);
    }
}

TEST(ExamResultPage, TheHeaderDateIsTheSchoolsDay) {
    RoomFixture f(packs());
    Sitting s = mock(f, QStringLiteral("short"), {5, 5, 5, 5});
    // Handed in at 00:35 on Thursday in Lagos, still Wednesday in UTC.
    s.submittedAt = QDateTime(QDate(2026, 3, 4), QTime(23, 35), Qt::UTC);
    EXPECT_TRUE(ExamResultPage::workOut(*f.app, s).overline.endsWith(QStringLiteral(" · THU 5 MAR")))
        << ExamResultPage::workOut(*f.app, s).overline.toStdString();
}

TEST(ExamResultPage, MocksAreScoredOutOf400AndComparedWithTheLastOfTheirFormat) {
    RoomFixture f(packs());
    const Sitting first = mock(f, "full", {45, 30, 20, 32}); // 75 + 75 + 50 + 80
    EXPECT_EQ(ExamResultPage::workOut(*f.app, first).headline, "Exam handed in");
    EXPECT_EQ(ExamResultPage::utmeOf(*f.app, first), 280);

    const auto second = ExamResultPage::workOut(*f.app, mock(f, "full", {45, 30, 20, 39}));
    EXPECT_EQ(second.valueText, "298");
    EXPECT_EQ(second.caption, "out of 400");
    EXPECT_EQ(second.headline, "18 more than last time");
    ASSERT_EQ(second.subjects.size(), 4);
    EXPECT_EQ(second.subjects[3].score, 98);
    EXPECT_EQ(second.subjects[3].right, 39);
    EXPECT_EQ(second.subjects[3].code, "chemistry");
    EXPECT_EQ(second.subjects[3].state, AceState::aced);
    EXPECT_EQ(second.subjects[2].state, AceState::notYet);

    mock(f, "full", {45, 30, 20, 40}); // 300
    EXPECT_EQ(ExamResultPage::workOut(*f.app, mock(f, "full", {45, 30, 20, 39})).headline,
              "Keep going: your last one was 2 higher");

    // A short mock meets no full one, nor itself; the next short one meets it.
    EXPECT_EQ(ExamResultPage::workOut(*f.app, mock(f, "short", {15, 10, 10, 10})).headline, "Exam handed in");
    EXPECT_EQ(ExamResultPage::workOut(*f.app, mock(f, "short", {15, 10, 10, 10})).headline, "The same as last time");
}

TEST(ExamResultPage, TopicsAreGroupedByMasteryBestSixFirst) {
    RoomFixture f(packs());
    const SubjectInfo bio = test::StudySession::subject(*f.app, 5);

    // Topics 1-6 all right, topic 7 four of five: seven aced, six shown.
    Sitting s = f.app->startPaperExam(bio, test::paperOf(*f.app, 5, 50));
    ASSERT_EQ(s.questionIds.size(), 35);
    QList<int> right = firstOf(0, 34);
    answer(f, s, right);
    const auto seven = ExamResultPage::workOut(*f.app, handIn(f, s));
    ASSERT_TRUE(seven.showTopics);
    ASSERT_EQ(seven.groups.size(), 3);
    EXPECT_EQ(seven.groups[0].title, "Aced");
    EXPECT_EQ(seven.groups[0].lines.size(), 6);
    EXPECT_FALSE(seven.groups[0].lines.contains("Topic 7 80%"));
    EXPECT_EQ(seven.groups[0].lines.first(), "Topic 1 100%");

    // Osmosis four of five: "Osmosis 80%" under Aced; Cells has four results
    // and is in no group, yet the row shows.
    Sitting t = f.app->startPaperExam(bio, test::paperOf(*f.app, 5, 51));
    answer(f, t, {0, 1, 2, 3, 5, 6, 7, 8});
    const auto facts = ExamResultPage::workOut(*f.app, handIn(f, t));
    EXPECT_TRUE(facts.showTopics);
    EXPECT_EQ(facts.groups[0].lines, QStringList{"Osmosis 80%"});
    EXPECT_TRUE(facts.groups[1].lines.isEmpty());
    EXPECT_TRUE(facts.groups[2].lines.isEmpty());
}

TEST(ExamResultPage, ConfettiIsTheSamePictureForTheSameMoment) {
    const auto paint = [](double t) {
        QImage image(400, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintConfetti(p, QSizeF(image.size()), t);
        return image;
    };
    const QImage once = paint(0.5);
    EXPECT_EQ(once, paint(0.5));
    EXPECT_NE(once, paint(0.6));
    QImage blank(400, 240, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_NE(once, blank);
    EXPECT_EQ(paint(0), blank);
    EXPECT_EQ(paint(1), blank);
}

TEST(ExamResultPage, ConfettiFallsOnlyWithMotionAndOnceWhileTheDialAlwaysGrows) {
    RoomFixture f(packs());
    QTemporaryDir dir;
    auto prefs = DeskPrefs::load(dir.path());
    PrefsScope::provide(f.host.get(), prefs.get());
    const SubjectInfo maths = test::StudySession::subject(*f.app, 2);
    Sitting s = f.app->startPaperExam(maths, test::paperOf(*f.app, 2, 20));
    answer(f, s, firstOf(0, 34));
    const Sitting done = handIn(f, s);

    prefs->update({.animations = false});
    auto* still = new ExamResultPage(done);
    f.host->push(still);
    auto* confetti = static_cast<ResultConfetti*>(still->confetti());
    auto* dial = static_cast<ResultDial*>(still->dial());
    EXPECT_EQ(confetti->starts(), 0);
    EXPECT_TRUE(dial->animating());
    EXPECT_LT(dial->painted(), 0.85);
    EXPECT_TRUE(test::waitUntil([&] { return !dial->animating(); }));
    EXPECT_DOUBLE_EQ(dial->painted(), 0.85);

    // Motion allowed while the page is open: it falls then, once; a rebuild
    // neither restarts it nor the dial.
    prefs->update({.animations = true});
    ScreenHost::settle();
    EXPECT_EQ(confetti->starts(), 1);
    emit f.app->changed();
    ScreenHost::settle();
    EXPECT_EQ(confetti->starts(), 1);
    EXPECT_FALSE(dial->animating());

    // The review, and back to the menu.
    QTest::mouseClick(still->findChild<QAbstractButton*>(QStringLiteral("reviewButton")), Qt::LeftButton);
    ScreenHost::settle();
    EXPECT_NE(qobject_cast<ReviewPage*>(f.host->top()), nullptr);
    f.host->stack().pop();
    ScreenHost::settle();
    QTest::mouseClick(still->findChild<QAbstractButton*>(QStringLiteral("backToMenu")), Qt::LeftButton);
    ScreenHost::settle();
    EXPECT_EQ(f.host->top(), f.host->first());
}

TEST(ExamResultPage, OnlyAnAcedResultIsCelebrated) {
    RoomFixture f(packs());
    QTemporaryDir dir;
    auto prefs = DeskPrefs::load(dir.path());
    PrefsScope::provide(f.host.get(), prefs.get());
    prefs->update({.animations = true});
    const SubjectInfo maths = test::StudySession::subject(*f.app, 2);
    const auto paper = [&](int right) {
        Sitting s = f.app->startPaperExam(maths, test::paperOf(*f.app, 2, 20));
        answer(f, s, firstOf(0, right));
        return handIn(f, s);
    };
    const struct {
        const char* name;
        std::function<Sitting()> sitting;
        bool celebrated;
    } rows[] = {
        {"a mock of 53 out of 400", [&] { return mock(f, "full", {8, 5, 5, 5}); }, false},
        {"a mock of 340 out of 400", [&] { return mock(f, "full", {51, 34, 34, 34}); }, true},
        {"a paper nearly there", [&] { return paper(30); }, false},
        {"a paper aced", [&] { return paper(32); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* page = new ExamResultPage(row.sitting());
        f.host->push(page);
        ScreenHost::settle();
        EXPECT_EQ(ExamResultPage::workOut(*f.app, page->sitting()).celebrate, row.celebrated);
        EXPECT_EQ(static_cast<ResultConfetti*>(page->confetti())->starts(), row.celebrated ? 1 : 0);
        f.host->stack().pop();
        ScreenHost::settle();
    }
}

} // namespace
} // namespace qb
