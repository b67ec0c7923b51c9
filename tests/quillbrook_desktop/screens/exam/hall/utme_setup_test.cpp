#include "hall_fixture.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"
#include "quillbrook_desktop/screens/exam/hall/utme_setup_page.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/step_title.h"

#include <QAbstractButton>

namespace qb::test {
namespace {

class UtmeSetupTest : public HallFixture {
protected:
    UtmeSetupPage* openSetup(QList<PackBuilder> packs = hallPacks()) {
        open(QStringLiteral("SS3"), std::move(packs));
        page = new UtmeSetupPage;
        host->push(page);
        return page;
    }
    void tapTile(qint64 id) { tap(find<QWidget>(QStringLiteral("subjectTile:") + QString::number(id))); }
    // The summary as "label=value" lines.
    QStringList summary() {
        QStringList lines;
        for (QWidget* line : page->findChildren<QWidget*>("paperLine"))
            lines.append(text("lineLabel", line) + u'=' + text("lineValue", line));
        return lines;
    }
    QAbstractButton* continueButton() { return find<QAbstractButton>("continueButton"); }

    UtmeSetupPage* page = nullptr;
};

TEST(UtmeSetupTexts, minutesSquares) {
    EXPECT_EQ(UtmeSetupPage::minutesSquareText(30), "30m");
    EXPECT_EQ(UtmeSetupPage::minutesSquareText(59), "59m");
    EXPECT_EQ(UtmeSetupPage::minutesSquareText(90), "1h");
    EXPECT_EQ(UtmeSetupPage::minutesSquareText(120), "2h");
}

TEST_F(UtmeSetupTest, nothingChosenShowsEnglishOnly) {
    openSetup();
    EXPECT_EQ(summary(), (QStringList{"Use of English=60", "Total=60 questions", "Time=2 hr"}));
    EXPECT_EQ(text("chosenCount"), "Choose 3 more");
    EXPECT_FALSE(continueButton()->isEnabled());
    auto* english = find<ChoiceBox>("englishTile");
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->selected());
    EXPECT_EQ(find<Icon>("choiceMark", english)->name(), "lock");
    EXPECT_EQ(text("choiceSubtitle", english), "Always included");
    // The subjects with questions, each with its count; none for English.
    EXPECT_EQ(text("choiceSubtitle", find<QWidget>("subjectTile:8")), "20 questions");
    EXPECT_EQ(find<QWidget>("subjectTile:1"), nullptr);
    EXPECT_EQ(find<QWidget>("subjectTile:9"), nullptr) << "no questions for a senior student";
    EXPECT_EQ(find<StepTitle>(QString())->title(), "How long");
#if defined(Q_OS_LINUX)
    EXPECT_EQ(text("lockNote"), "The exam then fills the screen and locks until you submit: Alt+Tab, the Super key "
                                "and closing the window do nothing. The timer starts when you press Start exam.");
#endif
}

TEST_F(UtmeSetupTest, theFormatSetsThePaper) {
    openSetup();
    for (qint64 id : {2, 3, 7}) tapTile(id);
    EXPECT_EQ(text("chosenCount"), "3 of 3 chosen");
    EXPECT_TRUE(continueButton()->isEnabled());
    struct Case {
        QString key;
        QString square;
        QStringList lines;
    };
    const QList<Case> cases{
        {"full", "2h",
         {"Use of English=60", "Mathematics=40", "Physics=40", "Chemistry=40", "Total=180 questions", "Time=2 hr"}},
        {"short", "30m",
         {"Use of English=15", "Mathematics=10", "Physics=10", "Chemistry=10", "Total=45 questions", "Time=30 min"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        auto* tile = find<ChoiceBox>("formatTile:" + c.key);
        tap(tile);
        tile = find<ChoiceBox>("formatTile:" + c.key);
        EXPECT_TRUE(tile->selected());
        EXPECT_EQ(find<QWidget>("minutesSquare", tile)->accessibleName(), c.square);
        EXPECT_EQ(summary(), c.lines);
    }
}

TEST_F(UtmeSetupTest, choicesKeepTheirOrderAndStopAtThree) {
    openSetup();
    for (qint64 id : {7, 2, 3}) tapTile(id);
    tapTile(8);
    EXPECT_EQ(page->chosen(), (QList<qint64>{7, 2, 3}));
    EXPECT_FALSE(find<ChoiceBox>("subjectTile:8")->selected());
    EXPECT_EQ(summary().mid(0, 4), (QStringList{"Use of English=60", "Chemistry=40", "Mathematics=40", "Physics=40"}));
    tapTile(2);
    EXPECT_EQ(page->chosen(), (QList<qint64>{7, 3}));
    EXPECT_EQ(text("chosenCount"), "Choose 1 more");
    EXPECT_FALSE(continueButton()->isEnabled());
}

TEST_F(UtmeSetupTest, aSubjectShortOfItsCountIsSaidBeforeContinueAndTheShortFormatPasses) {
    openSetup();
    for (qint64 id : {2, 3, 8}) tapTile(id);
    EXPECT_EQ(text("shortText"),
              "Too few questions on this computer for the Full UTME: Biology has 20 of the 40 it needs. Try the short "
              "practice.");
    EXPECT_FALSE(continueButton()->isEnabled());
    EXPECT_EQ(host->top(), page);
    tap(find<QWidget>("formatTile:short"));
    EXPECT_EQ(find<QWidget>("shortText"), nullptr);
    EXPECT_TRUE(continueButton()->isEnabled());
    tap(continueButton());
    auto* ready = qobject_cast<JambReadyScreen*>(host->top());
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(text("subjectsValue", ready), "Use of English (15), Mathematics (10), Physics (10), Biology (10)");
    // Back on the set-up page the choices are as they were.
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_EQ(page->chosen(), (QList<qint64>{2, 3, 8}));
    EXPECT_EQ(page->formatKey(), "short");
}

TEST_F(UtmeSetupTest, everySectionShortOfItsCountIsNamedEnglishFirstBeforeAnyChoice) {
    QList<PackBuilder> packs = hallPacks();
    PackBuilder english(1, QStringLiteral("full"), freshPackVersion());
    english.subject("Use of English", "english").topic(1, "Lexis");
    english.paper(10, "JAMB", 2020);
    addPaperQuestions(english, 1001, 42, 10);
    packs[0] = english;
    openSetup(packs);
    EXPECT_EQ(text("shortText"),
              "Too few questions on this computer for the Full UTME: Use of English has 42 of the 60 it needs. Try the "
              "short practice.")
        << "English is in every paper, so it is said before any subject is chosen";
    for (qint64 id : {2, 3, 8}) tapTile(id);
    EXPECT_EQ(text("shortText"),
              "Too few questions on this computer for the Full UTME: Use of English has 42 of the 60 it needs, Biology "
              "20 of 40. Try the short practice.");
    EXPECT_FALSE(continueButton()->isEnabled());
    tap(find<QWidget>("formatTile:short"));
    EXPECT_EQ(find<QWidget>("shortText"), nullptr);
    EXPECT_TRUE(continueButton()->isEnabled());
}

TEST_F(UtmeSetupTest, withoutEnglishThePlannersRefusalShows) {
    openSetup(hallPacks(true, false));
    EXPECT_EQ(find<QWidget>("englishTile"), nullptr);
    for (qint64 id : {2, 3, 7}) tapTile(id);
    EXPECT_TRUE(continueButton()->isEnabled());
    tap(continueButton());
    EXPECT_FALSE(text("problemText").isEmpty());
    EXPECT_NE(text("problemText"), "<none>");
    EXPECT_EQ(host->top(), page);
}

TEST_F(UtmeSetupTest, aSyncThatTakesAChosenSubjectAwayDropsIt) {
    openSetup();
    for (qint64 id : {2, 3, 7}) tapTile(id);
    runTask(app->setHiddenSubjects({3}));
    ScreenHost::settle();
    EXPECT_EQ(page->chosen(), (QList<qint64>{2, 7}));
    EXPECT_EQ(find<QWidget>("subjectTile:3"), nullptr);
    EXPECT_EQ(text("chosenCount"), "Choose 1 more");
    EXPECT_EQ(summary().mid(0, 3), (QStringList{"Use of English=60", "Mathematics=40", "Chemistry=40"}));
}

} // namespace
} // namespace qb::test
