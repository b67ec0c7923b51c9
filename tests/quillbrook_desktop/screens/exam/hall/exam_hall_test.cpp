#include "hall_fixture.h"

#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/hall/exam_hall_page.h"
#include "quillbrook_desktop/screens/exam/hall/utme_setup_page.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace qb::test {
namespace {

PaperInfo paperWith(int count, qint64 id = 0) {
    PaperInfo p;
    p.paperId = id;
    p.examBody = QStringLiteral("WAEC");
    p.year = 2020;
    p.questionCount = count;
    return p;
}

TEST(HallTexts, partialPapersAreMeasuredAgainstTheUpperMiddleCount) {
    const QList<PaperInfo> four{paperWith(60), paperWith(60), paperWith(50), paperWith(20)};
    EXPECT_EQ(referenceCount(four), 60);
    EXPECT_TRUE(isPartialPaper(four[3], four));
    EXPECT_FALSE(isPartialPaper(four[2], four));
    const QList<PaperInfo> two{paperWith(40), paperWith(25)};
    EXPECT_EQ(referenceCount(two), 40);
    EXPECT_FALSE(isPartialPaper(two[1], two)); // 25 is not below 24
    const QList<PaperInfo> one{paperWith(3)};
    EXPECT_FALSE(isPartialPaper(one[0], one));
    EXPECT_EQ(referenceCount({}), 0);
}

TEST(HallTexts, chipsDropTheExamBodyOnce) {
    PaperInfo p = paperWith(10);
    p.series = QStringLiteral("Nov");
    p.paperNumber = 2;
    EXPECT_EQ(paperChipLabel(p), "2020 Nov Paper 2");
    p.examBody.clear();
    EXPECT_EQ(paperChipLabel(p), "2020 Nov Paper 2");
    EXPECT_EQ(yearsText(1), "1 year");
    EXPECT_EQ(yearsText(15), "15 years");
}

TEST(HallTexts, cbtPictureDrawsTheScreenItsGridAndStand) {
    QImage image(300, 198, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        paintCbtPicture(p, QRectF(0, 0, 300, 198));
    }
    EXPECT_EQ(image.pixel(3, 93), 0xFF2A3485u);  // the bezel
    EXPECT_EQ(image.pixel(150, 192), 0xFF2A3485u); // the stand
    EXPECT_EQ(qAlpha(image.pixel(20, 192)), 0);   // beside the stand
    // The first grid cell answered (green), the 13th the current one.
    EXPECT_EQ(image.pixel(300 - 7 - 8 - 84 + 6, 7 + 24 + 8 + 4), 0xFF2E7D32u);
    EXPECT_EQ(image.pixel(300 - 7 - 8 - 84 + 6, 7 + 24 + 8 + 2 * 11 + 4), 0xFF1F4E8Cu);
}

class ExamHallTest : public HallFixture {
protected:
    ExamHallPage* openHall(std::optional<QString> level = QStringLiteral("SS2"), QList<PackBuilder> packs = hallPacks()) {
        open(level, std::move(packs));
        page = new ExamHallPage;
        host->push(page);
        return page;
    }
    PapersCard* card(const QString& body) { return page->card(body); }
    QStringList cardBodies() {
        QStringList bodies;
        for (const PapersCard::Look& look : PapersCard::looks())
            if (card(look.examBody)) bodies.append(look.examBody);
        return bodies;
    }
    // Presses the card's button and answers the dialog.
    void sit(PapersCard* c, bool yes = true) {
        tap(find<QAbstractButton>(QStringLiteral("sitPaper"), c));
        QDialog* dialog = host->dialog(QStringLiteral("paperDialog"));
        ASSERT_NE(dialog, nullptr);
        tap(dialog->findChild<QAbstractButton*>(yes ? QStringLiteral("startExam") : QStringLiteral("notNow")));
    }
    // Starts and hands in a paper of the subject without the screens.
    Sitting handIn(qint64 subjectId, qint64 paperId) {
        const SubjectInfo s = subject(subjectId);
        for (const PaperInfo& p : app->bank()->papers(subjectId))
            if (p.paperId == paperId) {
                Sitting sitting = app->startPaperExam(s, p);
                session.clock.advance(60'000);
                return app->submitExam(sitting);
            }
        throw std::runtime_error("no such paper");
    }

    ExamHallPage* page = nullptr;
};

// A fixture of its own for each case of a table.
struct OneHall : HallFixture {
    void TestBody() override {}
    using HallFixture::find;
    using HallFixture::host;
    using HallFixture::open;
    using HallFixture::TearDown;
};

TEST(ExamHallStages, theStudentsStageDecidesTheCards) {
    struct Case {
        std::optional<QString> level;
        bool withJamb;
        QStringList bodies;
        bool senior;
    };
    const QList<Case> cases{
        {QStringLiteral("JSS2"), true, {"BECE"}, false},
        {QStringLiteral("SS3"), true, {"WAEC", "NECO", "JAMB"}, true},
        {std::nullopt, true, {"WAEC", "NECO", "JAMB"}, true},
        {QStringLiteral("SS3"), false, {"WAEC", "NECO"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.value_or("none").toStdString() + (c.withJamb ? "" : " without JAMB papers"));
        OneHall one;
        one.open(c.level, hallPacks(c.withJamb));
        auto* hall = new ExamHallPage;
        one.host->push(hall);
        QStringList bodies;
        for (const PapersCard::Look& look : PapersCard::looks())
            if (hall->card(look.examBody)) bodies.append(look.examBody);
        EXPECT_EQ(bodies, c.bodies);
        EXPECT_NE(one.find(QStringLiteral("hallRules"), hall), nullptr);
        EXPECT_NE(one.find(QStringLiteral("schoolTestsCard"), hall), nullptr);
        EXPECT_NE(one.find(QStringLiteral("recentResults"), hall), nullptr);
        EXPECT_EQ(one.find(QStringLiteral("utmeCard"), hall) != nullptr, c.senior);
        EXPECT_EQ(one.find(QStringLiteral("mocksLink"), hall) != nullptr, c.senior);
        EXPECT_EQ(one.find(QStringLiteral("hallRunning"), hall), nullptr);
        one.TearDown();
    }
}

TEST_F(ExamHallTest, cardsShowMinutesChipsAndYears) {
    openHall();
    // WAEC: Chemistry first, with 15 papers: 12 chips, the years counted
    // over all 15, the newest paper shown.
    PapersCard* waec = card("WAEC");
    ASSERT_NE(waec, nullptr);
    EXPECT_EQ(waec->shownSubject()->subjectId, 7);
    EXPECT_EQ(waec->shownPaper()->paperId, 714);
    EXPECT_EQ(waec->findChildren<ChoiceBox*>().size(), 12);
    EXPECT_EQ(text("subjectNote", waec), "15 years");
    EXPECT_EQ(find<QAbstractButton>("sitPaper", waec)->text(), "Sit the 2014 paper");

    // Mathematics: 50 WAEC questions at 108 s.
    waec->chooseSubject(2);
    ScreenHost::settle();
    EXPECT_EQ(waec->shownPaper()->paperId, 201);
    EXPECT_EQ(text("paperMeta", waec), "50 questions · 90 min");
    EXPECT_EQ(text("subjectNote", waec), "4 years");

    // JAMB minutes: 50 questions at 40 s; 3 questions give the least, 5.
    PapersCard* jamb = card("JAMB");
    jamb->chooseSubject(3);
    ScreenHost::settle();
    EXPECT_EQ(text("paperMeta", jamb), "50 questions · 34 min");
    tap(find<QWidget>("paperChip:31", jamb));
    EXPECT_EQ(jamb->shownPaper()->paperId, 31);
    EXPECT_TRUE(find<ChoiceBox>("paperChip:31", jamb)->selected());
    EXPECT_EQ(text("paperMeta", jamb), "3 questions · 5 min");
    EXPECT_EQ(find<QAbstractButton>("sitPaper", jamb)->text(), "Sit the 2015 paper");

    // One year of papers; a chip reads the series after the year.
    PapersCard* neco = card("NECO");
    neco->chooseSubject(8);
    ScreenHost::settle();
    EXPECT_EQ(text("subjectNote", neco), "1 year");
    auto* chip = find<ChoiceBox>("paperChip:801", neco);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->labKinds() ? chip->labLabel() : QString(), "2018 Jun");

    // The choice survives a rebuild of the page; another subject shows its
    // newest paper whatever was chosen before.
    page->markNeedsRebuild();
    ScreenHost::settle();
    EXPECT_EQ(card("JAMB"), jamb);
    EXPECT_EQ(jamb->shownPaper()->paperId, 31);
    jamb->chooseSubject(2);
    ScreenHost::settle();
    EXPECT_EQ(jamb->shownPaper()->paperId, 20);
}

TEST_F(ExamHallTest, theSubjectMenuListsTheCardsSubjects) {
    openHall();
    PapersCard* waec = card("WAEC");
    tap(find<QWidget>("subjectSwitch", waec));
    auto* menu = waec->findChild<QMenu*>("subjectMenu");
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (QAction* action : menu->actions()) names.append(action->text());
    EXPECT_EQ(names, (QStringList{"Chemistry", "Mathematics"}));
    EXPECT_EQ(static_cast<QWidgetAction*>(menu->actions()[1])->defaultWidget()->height(), 48);
    menu->actions()[1]->trigger();
    ScreenHost::settle();
    EXPECT_EQ(card("WAEC")->shownSubject()->subjectId, 2);
    EXPECT_EQ(card("WAEC")->shownPaper()->paperId, 201);
}

TEST_F(ExamHallTest, confirmingOpensThePageOfThePapersSkin) {
    openHall();
    PapersCard* waec = card("WAEC");
    waec->chooseSubject(2);
    ScreenHost::settle();
    // The partial warning: 20 questions against the 60 of most papers.
    tap(find<QWidget>("paperChip:204", waec));
    tap(find<QAbstractButton>("sitPaper", waec));
    QDialog* dialog = host->dialog("paperDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text("paperTitle", dialog), "WAEC Mathematics 2018");
    EXPECT_EQ(text("paperSize", dialog), "20 questions · 36 minutes");
    EXPECT_EQ(text("partialWarning", dialog), "Only part of this paper is in Quillbrook so far: 20 questions.");
    EXPECT_EQ(text("paperScreen", dialog),
              "You sit it on Quillbrook's exam screen, one question at a time, with every question a click away in the "
              "grid beside it. The screen fills the monitor and locks until you hand it in; the timer cannot pause.");
    tap(dialog->findChild<QAbstractButton*>("notNow"));
    EXPECT_FALSE(app->activeExam());
    EXPECT_EQ(host->top(), page);

    tap(find<QWidget>("paperChip:201", waec));
    sit(waec);
    auto* paperPage = qobject_cast<PaperExamPage*>(host->top());
    ASSERT_NE(paperPage, nullptr);
    const Sitting running = app->activeExam().value();
    EXPECT_EQ(running.criteria.value("paper_id", 0), 201);

    // While it runs, the JAMB card's button and the running card open it.
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_EQ(text("runningTitle"), running.title + " is running");
    EXPECT_EQ(text("runningText"), "90 minutes left. The timer kept going while you were away.");
    PapersCard* jamb = card("JAMB");
    tap(find<QAbstractButton>("sitPaper", jamb));
    EXPECT_EQ(host->dialog("paperDialog")->findChild<QLabel*>("partialWarning"), nullptr);
    EXPECT_TRUE(text("paperScreen", host->dialog("paperDialog")).startsWith("You sit it on the JAMB-style screen."));
    tap(host->dialog("paperDialog")->findChild<QAbstractButton*>("startExam"));
    ASSERT_NE(qobject_cast<PaperExamPage*>(host->top()), nullptr);
    EXPECT_EQ(app->activeExam()->id, running.id);
    host->stack().pop();
    ScreenHost::settle();
    tap(find<QAbstractButton>("carryOn"));
    ASSERT_NE(qobject_cast<PaperExamPage*>(host->top()), nullptr);
}

TEST_F(ExamHallTest, aJambPaperGoesStraightIntoTheExamRoom) {
    openHall();
    PapersCard* jamb = card("JAMB");
    jamb->chooseSubject(3);
    ScreenHost::settle();
    sit(jamb);
    auto* room = qobject_cast<JambExamScreen*>(host->top());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->sitting().skin, "jamb");
    // The running card names the minutes left on the exam clock.
    session.clock.advance(5 * 60'000);
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_EQ(text("runningText"), "29 minutes left. The timer kept going while you were away.");
    tap(find<QAbstractButton>("carryOn"));
    EXPECT_NE(qobject_cast<JambExamScreen*>(host->top()), nullptr);
}

TEST_F(ExamHallTest, aRefusedPaperToastsAndOpensNothing) {
    openHall();
    PaperInfo missing = paperWith(10, 999);
    spawn(confirmPaper(card("WAEC"), subject(2), missing, {missing}), "test");
    ScreenHost::settle();
    tap(host->dialog("paperDialog")->findChild<QAbstractButton*>("startExam"));
    EXPECT_EQ(toasts(), QStringList{"WAEC 2020 has no questions on this device yet."});
    EXPECT_EQ(host->top(), page);
    EXPECT_FALSE(app->activeExam());
}

TEST_F(ExamHallTest, recentResultsShowTheNewestFourAndTheLastMock) {
    openHall();
    EXPECT_EQ(text("recentEmpty"), "Your exams appear here once you hand them in.");
    EXPECT_EQ(find<QWidget>("lastTime"), nullptr);

    // A full mock with English answered right, then a JAMB past paper.
    Sitting mock = app->startUtme({2, 3, 7}, QStringLiteral("full"));
    for (int i = 0; i < 60; ++i) {
        const qint64 id = mock.questionIds[i];
        mock.answerFor(id, 1, session.clock).chosenLabel = app->bank()->load(id)->correctLabel();
    }
    app->saveExam(mock);
    app->submitExam(mock);
    handIn(3, 31);
    ScreenHost::settle();
    EXPECT_EQ(text("lastTime"), QStringLiteral("Last time: 100 / 400 (Mon 2 Mar)"));
    for (qint64 paper : {201, 202, 203}) handIn(2, paper);
    ScreenHost::settle();

    const QList<QAbstractButton*> rows = page->findChildren<QAbstractButton*>("recentRow");
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(find<QWidget>("recentEmpty"), nullptr);
    EXPECT_EQ(text("recentText", rows[0]), "WAEC Mathematics 2019 · Mon 2 Mar");
    EXPECT_EQ(text("recentScore", rows[0]), "0 / 60");
    EXPECT_EQ(text("recentScore", rows[3]), "0 / 3");
    EXPECT_TRUE(text("lastTime").startsWith("Last time: 100 / 400"));
    tap(rows[3]);
    auto* result = qobject_cast<ExamResultPage*>(host->top());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->sitting().title, "JAMB Physics 2015");
}

TEST_F(ExamHallTest, theLinksLeadToSchoolTestsTheWebSiteAndTheUtmeSetUp) {
    openHall();
    QList<QUrl> opened;
    WebLinks::setLauncher([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    tap(find<QWidget>("mocksLink"));
    WebLinks::setLauncher({});
    EXPECT_EQ(opened, QList<QUrl>{QUrl(WebLinks::sitePage("/mocks"))});

    tap(find<QWidget>("schoolTestsCard"));
    EXPECT_EQ(nav.current(), Section::school);

    tap(find<QAbstractButton>("setUpUtme"));
    EXPECT_NE(qobject_cast<UtmeSetupPage*>(host->top()), nullptr);
}

} // namespace
} // namespace qb::test
