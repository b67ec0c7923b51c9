#include "shell_host.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/screens/practice/study_page.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/shell/shell_search.h"
#include "quillbrook_desktop/shell/shell_texts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/async.h"
#include "testkit/fake_clock.h"
#include "testkit/manual_animations.h"
#include "testkit/study_session.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QVariantAnimation>
#include <QPointer>

#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace qb {
namespace {

using test::FakeClock;
using test::StudySession;

QDateTime utc(int h, int m) { return QDateTime(QDate(2026, 3, 2), QTime(h, m), Qt::UTC); }

// ---- Nav -------------------------------------------------------------------------

TEST(NavTest, GoAlwaysNotifiesAndReplacesTheArgument) {
    Nav nav;
    QSignalSpy changed(&nav, &Nav::changed);
    nav.go(Section::study, StudyPreset{7, 3});
    nav.go(Section::study);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(nav.current(), Section::study);
    EXPECT_FALSE(nav.hasPending()) << "a go() without an argument clears the pending one";
}

TEST(NavTest, TakeConsumesOnceEvenOnATypeMismatch) {
    Nav nav;
    nav.go(Section::study, StudyPreset{7, 3});
    EXPECT_EQ(nav.take<StudyPreset>(), (StudyPreset{7, 3}));
    EXPECT_EQ(nav.take<StudyPreset>(), std::nullopt);

    nav.go(Section::study, QStringLiteral("mistakes"));
    EXPECT_EQ(nav.take<qint64>(), std::nullopt);
    EXPECT_EQ(nav.take<QString>(), std::nullopt) << "the mismatched take removed it";
}

TEST(NavTest, SectionsInSidebarOrderWithLabelsAndGroups) {
    QStringList labels;
    for (Section s : kAllSections) labels << sectionLabel(s);
    EXPECT_EQ(labels, (QStringList{"Home", "Study Mode", "Lessons", "Study guide", "Exam Mode", "School Tests",
                                   "Knowledge Base", "Tools", "My Progress", "History", "Achievements",
                                   "My Subjects", "Family", "Settings"}));
    EXPECT_EQ(sectionGroup(Section::tools), "LEARN");
    EXPECT_EQ(sectionGroup(Section::progress), "TRACK");
    EXPECT_EQ(sectionGroup(Section::achievements), "TRACK");
    EXPECT_EQ(sectionGroup(Section::subjects), "ME");
    QSet<QString> icons;
    for (Section s : kAllSections) icons.insert(sectionIcon(s));
    EXPECT_EQ(icons.size(), 14) << "every section has an icon of its own";
}

// ---- Texts -----------------------------------------------------------------------

TEST(ShellTextsTest, GreetingBoundariesInLagosTimeWhateverTheZone) {
    struct Case {
        int utcHour, utcMinute;
        const char* greeting;
    };
    // Lagos is UTC+1: 10:59 UTC is 11:59 there.
    const Case cases[] = {{10, 59, "Good morning"},   {11, 0, "Good afternoon"}, {15, 59, "Good afternoon"},
                          {16, 0, "Good evening"},    {22, 59, "Good evening"},  {23, 0, "Good morning"}};
    const QByteArray oldTz = qgetenv("TZ");
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "America/Los_Angeles"}) {
        qputenv("TZ", zone);
        tzset();
        for (const Case& c : cases) {
            const QDateTime moment = utc(c.utcHour, c.utcMinute);
            EXPECT_EQ(greetingAt(moment), c.greeting) << zone << " " << c.utcHour << ":" << c.utcMinute;
            // The same moment written in another zone.
            EXPECT_EQ(greetingAt(moment.toTimeZone(QTimeZone(14 * 3600))), c.greeting);
            EXPECT_EQ(greetingAt(moment.toLocalTime()), c.greeting);
        }
    }
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

TEST(ShellTextsTest, TitlesAndInitials) {
    StudentInfo ada;
    ada.name = QStringLiteral("  Ada   Obi  ");
    const BarTitle home = barTitle(Section::home, utc(8, 0), ada, std::nullopt);
    EXPECT_EQ(home.title, "Good morning, Ada");
    EXPECT_EQ(home.subtitle, "Monday 2 March");
    EXPECT_EQ(barTitle(Section::home, utc(23, 30), std::nullopt, std::nullopt).subtitle, "Tuesday 3 March")
        << "the Lagos day, already the next one";
    EXPECT_EQ(barTitle(Section::home, utc(8, 0), std::nullopt, std::nullopt).title, "Good morning");

    const BarTitle school = barTitle(Section::school, utc(8, 0), ada, std::nullopt);
    EXPECT_EQ(school.title, "School Tests");
    EXPECT_EQ(school.subtitle, std::nullopt);
    EXPECT_EQ(barTitle(Section::school, utc(8, 0), ada, QStringLiteral("Sunrise College")).subtitle,
              "Set by your teachers at Sunrise College");
    EXPECT_EQ(barTitle(Section::history, utc(8, 0), ada, QStringLiteral("x")).subtitle, std::nullopt);

    EXPECT_EQ(initialsOf(ada.name), "AO");
    EXPECT_EQ(initialsOf(QStringLiteral("   ")), "?");
    EXPECT_EQ(initialsOf(QStringLiteral("chidi ada obi")), "CA");
}

TEST(ShellTextsTest, SyncPillLooksAndTooltip) {
    const QDateTime now = utc(9, 0);
    EXPECT_EQ(syncLook(SyncStatus::idle, 0, std::nullopt, now).text, "Not synced yet");
    EXPECT_EQ(syncLook(SyncStatus::idle, 0, now.addSecs(-5 * 60), now).text, "Synced 5 min ago");
    EXPECT_EQ(syncLook(SyncStatus::syncing, 0.426, std::nullopt, now).text, "Syncing 43%");
    EXPECT_EQ(syncLook(SyncStatus::offline, 0, std::nullopt, now).text, "Offline");
    EXPECT_EQ(syncLook(SyncStatus::offline, 0, now.addSecs(-3 * 3600), now).text, "Offline · synced 3 h ago");
    EXPECT_EQ(syncLook(SyncStatus::error, 0, now, now).text, "Sync did not finish");
    EXPECT_EQ(syncLook(SyncStatus::error, 0, now, now).icon, "error_outline");

    EXPECT_EQ(syncTooltip(SyncStatus::syncing, QStringLiteral("sending your answers"), std::nullopt, 4),
              "Now: sending your answers\n4 waiting to upload\n"
              "Click to sync now. Past questions download from Settings.");
    EXPECT_EQ(syncTooltip(SyncStatus::idle, QStringLiteral("done"), QStringLiteral("No internet."), 0),
              "No internet.\nClick to sync now. Past questions download from Settings.");
}

// ---- Search rules ----------------------------------------------------------------

SearchTool tool(QString title, QString words) {
    SearchTool t;
    t.title = title;
    t.subjectText = QStringLiteral("Chemistry");
    t.color = Qt::darkGreen;
    t.icon = QStringLiteral("science");
    t.matches = [words](const QString& q) {
        for (const QString& word : q.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!words.contains(word)) return false;
        return true;
    };
    return t;
}

SubjectInfo subjectInfo(qint64 id, QString name, QString code) {
    SubjectInfo s;
    s.subjectId = id;
    s.name = name;
    s.code = code;
    return s;
}

TEST(ShellSearchTest, HintBelowTwoCharactersAndNothingRow) {
    const auto rows = searchRows(QStringLiteral("  a  "), {tool("Balancer", "balancer equation")}, {}, nullptr);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].kind, SearchRow::Kind::hint);
    EXPECT_EQ(rows[0].title, "Type a topic or a tool, such as \"mole concept\" or \"balancer\"");

    const auto none = searchRows(QStringLiteral("zz"), {}, {subjectInfo(1, "Biology", "biology")}, nullptr);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].title, "Nothing on this computer matches that.");
}

TEST(ShellSearchTest, ToolsByEveryWordSubjectsAndTopicsByTheWholeQuery) {
    const QList<SearchTool> tools = {tool("Balancer", "balancer equation chemistry"), tool("Grapher", "graph maths")};
    const QList<SubjectInfo> subjects = {subjectInfo(1, "Biology", "biology"), subjectInfo(2, "Chemistry", "chemistry")};
    auto topics = [](const SubjectInfo& s) -> QList<TopicInfo> {
        if (s.subjectId == 2) return {{11, "Chemical equation"}, {12, "Mole concept"}};
        return {{21, "Cell biology"}};
    };
    auto titles = [](const QList<SearchRow>& rows) {
        QStringList t;
        for (const SearchRow& r : rows) t << r.title;
        return t;
    };
    EXPECT_EQ(titles(searchRows(QStringLiteral("OLO"), tools, subjects, topics)),
              (QStringList{"Biology", "Cell biology"}));
    // Both words occur in the balancer's texts; no name holds the whole query.
    const auto rows = searchRows(QStringLiteral("equation balancer"), tools, subjects, topics);
    EXPECT_EQ(titles(rows), (QStringList{"Balancer"}));
    EXPECT_EQ(rows[0].subtitle, "Tool · Chemistry");
    const auto topicRows = searchRows(QStringLiteral("mole"), tools, subjects, topics);
    ASSERT_EQ(topicRows.size(), 1);
    EXPECT_EQ(topicRows[0].kind, SearchRow::Kind::topic);
    EXPECT_EQ(topicRows[0].subtitle, "Chemistry");
    EXPECT_EQ(topicRows[0].subjectId, 2);
    EXPECT_EQ(topicRows[0].topicId, 12);
}

TEST(ShellSearchTest, StopsAfterASubjectOnceOverThirtyRows) {
    QList<SearchTool> tools;
    for (int i = 0; i < 25; ++i) tools << tool(QStringLiteral("Tool %1").arg(i), QStringLiteral("alpha"));
    const QList<SubjectInfo> subjects = {subjectInfo(1, "Physics", "physics"), subjectInfo(2, "Alpha studies", "x")};
    QList<qint64> asked;
    auto topics = [&asked](const SubjectInfo& s) -> QList<TopicInfo> {
        asked << s.subjectId;
        QList<TopicInfo> list;
        for (int i = 0; i < 10; ++i) list << TopicInfo{s.subjectId * 100 + i, QStringLiteral("Alpha %1").arg(i)};
        return list;
    };
    const auto rows = searchRows(QStringLiteral("alpha"), tools, subjects, topics);
    EXPECT_EQ(rows.size(), 35) << "the first subject's matching topics are all kept";
    EXPECT_EQ(asked, QList<qint64>{1}) << "no second subject is examined";
}

// ---- The shell on a real session ---------------------------------------------------

class ShellTest : public ::testing::Test, protected test::ShellHost {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    void SetUp() override { open(); }

    // The window `width` wide with the bar showing `title` and `date`.
    void showTitle(int width, const QString& title, const QString& date) {
        root.resize(width, 700);
        stack->resize(root.size());
        shell->topBar()->setTitle(title, date);
        settle();
    }
};

TEST_F(ShellTest, SidebarGoesToSectionsAndTheTopBarFollows) {
    EXPECT_EQ(shell->topBar()->title(), "Good morning, Ada") << "09:00 UTC is 10:00 in Lagos";
    EXPECT_EQ(shell->sidebar()->item(Section::home)->selected(), true);
    EXPECT_EQ(shell->sidebar()->person()->name(), app->student()->name);

    QWidget* homePage = shell->page();
    QTest::mouseClick(shell->sidebar()->item(Section::history), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell->nav().current(), Section::history);
    EXPECT_EQ(shell->topBar()->title(), "History");
    EXPECT_EQ(shell->topBar()->subtitleShown(), "");
    EXPECT_TRUE(shell->sidebar()->item(Section::history)->selected());
    EXPECT_FALSE(shell->sidebar()->item(Section::home)->selected());
    EXPECT_NE(shell->page(), homePage);
    // Both items change colour over 140 ms, as hovering does: the newly
    // selected one starts from its unselected look.
    SidebarItem* history = shell->sidebar()->item(Section::history);
    EXPECT_EQ(history->selectAnimation()->duration(), 140);
    history->selectAnimation()->setCurrentTime(0);
    EXPECT_NE(history->fill().rgba(), palette::primary);
    for (SidebarItem* item : {history, shell->sidebar()->item(Section::home)})
        item->selectAnimation()->setCurrentTime(140);
    EXPECT_EQ(shell->sidebar()->item(Section::history)->fill().rgba(), palette::primary);
    EXPECT_EQ(shell->sidebar()->item(Section::history)->ink(), QColor(Qt::white));
    EXPECT_EQ(shell->sidebar()->item(Section::home)->fill().alpha(), 0);

    // Going to the section already shown keeps its page.
    QWidget* historyPage = shell->page();
    QTest::mouseClick(shell->sidebar()->item(Section::history), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell->page(), historyPage);
}

TEST_F(ShellTest, APageMayLeaveItsSectionFromItsOwnHandler) {
    QPointer<QWidget> page = shell->page();
    // As a button of the page would: go elsewhere, then carry on in the page.
    QMetaObject::invokeMethod(page, [this, page] {
        shell->nav().go(Section::progress);
        EXPECT_TRUE(page) << "the page outlives its own call";
    });
    settle();
    EXPECT_EQ(shell->nav().current(), Section::progress);
    EXPECT_TRUE(test::waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page.isNull();
        },
        5000))
        << "and goes afterwards";
}

TEST_F(ShellTest, ASectionChangeFadesTheNewPageInAndTheOldOneOut) {
    PlatformMotion::instance().setDisableAnimations(false);
    ASSERT_TRUE(PrefsScope::motion(shell));
    test::ManualAnimations animations;
    QPointer<QWidget> old = shell->page();
    QTest::mouseClick(shell->sidebar()->item(Section::history), Qt::LeftButton);
    settle();
    QWidget* page = shell->page();
    ASSERT_NE(page, old.data());
    // Mid-way both are there: the new page on its way in, the old one out.
    animations.advanceBy(60);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->isHidden());
    auto* in = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
    ASSERT_TRUE(in);
    EXPECT_GT(in->opacity(), 0.0);
    EXPECT_LT(in->opacity(), 1.0);
    animations.advanceBy(5000);
    EXPECT_TRUE(test::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return old.isNull() && !page->graphicsEffect();
    }));
    EXPECT_EQ(page->y(), 0) << "the rise ends in its place";

    // Without motion the switch is immediate.
    PlatformMotion::instance().setDisableAnimations(true);
    QTest::mouseClick(shell->sidebar()->item(Section::progress), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shell->page()->graphicsEffect());
    PlatformMotion::instance().setDisableAnimations(false);
}

TEST_F(ShellTest, ASecondChangeDuringTheFadeTakesOverThePageOnItsWayIn) {
    PlatformMotion::instance().setDisableAnimations(false);
    // The fades run on a hand-driven clock, so each change lands part-way
    // through the one before however loaded the machine is.
    test::ManualAnimations animations;
    QTest::mouseClick(shell->sidebar()->item(Section::history), Qt::LeftButton);
    settle();
    QPointer<QWidget> halfIn = shell->page();
    animations.advanceBy(60);
    QTest::mouseClick(shell->sidebar()->item(Section::progress), Qt::LeftButton);
    settle();
    QPointer<QWidget> secondHalfIn = shell->page();
    animations.advanceBy(60);
    QTest::mouseClick(shell->sidebar()->item(Section::achievements), Qt::LeftButton);
    QWidget* last = shell->page();
    settle();
    animations.advanceBy(5000);
    EXPECT_TRUE(test::waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return halfIn.isNull() && secondHalfIn.isNull() && !last->graphicsEffect() && last->y() == 0;
        },
        5000))
        << "the pages cut short on their way in go, and the last one settles in its place";
}

TEST_F(ShellTest, NarrowTopBarHidesTheSubtitleAndNarrowsTheSearch) {
    TopBar* bar = shell->topBar();
    bar->setTitle(QStringLiteral("Title"), QStringLiteral("Sub"));
    root.resize(Sidebar::kWidth + 819, 800);
    stack->resize(root.size());
    settle();
    ASSERT_EQ(bar->width(), 819);
    EXPECT_EQ(bar->subtitleShown(), "");
    EXPECT_EQ(bar->searchBox()->width(), 250);
    root.resize(Sidebar::kWidth + 820, 800);
    stack->resize(root.size());
    settle();
    EXPECT_EQ(bar->subtitleShown(), "Sub");
    EXPECT_EQ(bar->searchBox()->width(), 320);
    // The assistant's button shows its face alone below 1200.
    EXPECT_TRUE(bar->askTessel()->compact());
    root.resize(Sidebar::kWidth + 1200, 800);
    stack->resize(root.size());
    settle();
    EXPECT_FALSE(bar->askTessel()->compact());

    // The subtitle stands on the title's baseline.
    auto* title = bar->findChild<StyledLabel*>(QStringLiteral("barTitle"));
    auto* subtitle = bar->findChild<StyledLabel*>(QStringLiteral("barSubtitle"));
    ASSERT_TRUE(title && subtitle);
    const double titleLine = title->mapTo(bar, QPoint(0, 0)).y() + title->firstBaseline();
    const double subtitleLine = subtitle->mapTo(bar, QPoint(0, 0)).y() + subtitle->firstBaseline();
    EXPECT_NEAR(subtitleLine, titleLine, 0.5);
    EXPECT_GT(title->mapTo(bar, QPoint(0, 0)).y(), 0) << "centred in the bar, not at its top";
}

// The shell inside the assistant's host: its card, its button and the tour's
// marks on the sidebar.
class ShellWithAssistantTest : public ::testing::Test, protected test::ShellHost {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }
    void SetUp() override {
        TesselScope::provide(&root, &ui);
        open();
        ui.shellContext = shell;
    }

    ApiClient client{QStringLiteral("http://127.0.0.1:9")};
    TesselUi ui{new Tessel(client), false};
};

TEST_F(ShellWithAssistantTest, SidebarCardTopBarButtonAndTourTargets) {
    auto* card = shell->sidebar()->findChild<TesselMenuCard*>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->title(), QStringLiteral("Ask Tessel"));
    AskTesselButton* button = shell->topBar()->askTessel();
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->compact()) << "a 1280 window leaves the bar 1032 wide";
    // Between the search box and the sync pill.
    const int x = button->mapTo(shell->topBar(), QPoint(0, 0)).x();
    EXPECT_GT(x, shell->topBar()->searchBox()->mapTo(shell->topBar(), QPoint(0, 0)).x());
    EXPECT_LT(x, shell->topBar()->syncPill()->mapTo(shell->topBar(), QPoint(0, 0)).x());

    EXPECT_EQ(shell->sidebar()->item(Section::home)->property("tourId").toString(), sectionTourId(Section::home));
    ASSERT_TRUE(ui.rectOf(sectionTourId(Section::home)));
    ASSERT_TRUE(ui.rectOf(QStringLiteral("ask-tessel")));
    QTest::mouseClick(card->box(), Qt::LeftButton);
    EXPECT_TRUE(ui.open());
}

// At 1280 the longest date stands whole beside the greeting: the search box
// gives up the room it needs.
TEST_F(ShellWithAssistantTest, TheDateBesideTheGreetingIsNotCutAt1280) {
    TopBar* bar = shell->topBar();
    auto* subtitle = bar->findChild<StyledLabel*>(QStringLiteral("barSubtitle"));
    ASSERT_TRUE(subtitle);
    ASSERT_TRUE(bar->askTessel()->isVisible());
    bar->setTitle(QStringLiteral("Good morning, Ada"), QStringLiteral("Wednesday 30 September"));
    settle();
    EXPECT_EQ(bar->subtitleShown(), "Wednesday 30 September");
    EXPECT_GE(subtitle->width(), subtitle->sizeHint().width()) << "the date is cut";
    EXPECT_EQ(bar->searchBox()->width(), 250);
    // A short title leaves the search box its full width.
    bar->setTitle(QStringLiteral("Tools"), std::nullopt);
    settle();
    EXPECT_EQ(bar->searchBox()->width(), 320);
}

TEST_F(ShellTest, OneLineTextsOfTheTopBarEndInAnEllipsis) {
    TopBar* bar = shell->topBar();
    const QString longTitle = QStringLiteral("Good afternoon, Oluwaseyifunmi-Adebayo-Oluwatobiloba");
    const QString date = QStringLiteral("Wednesday 17 December");
    struct Row {
        const char* name;
        int windowWidth;
        QString title;
        const char* label;
    };
    const Row rows[] = {
        {"the greeting at 1024", 1024, longTitle, "barTitle"},
        {"the search hint at 1024", 1024, QStringLiteral("Home"), "searchHint"},
        // At 1280 the search box gives up its hint before the title is cut.
        {"the greeting at 1280", 1280, longTitle + QStringLiteral("-Oluwaseyifunmi-Adebayo"), "barTitle"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        showTitle(row.windowWidth, row.title, date);
        auto* label = bar->findChild<StyledLabel*>(QString::fromLatin1(row.label));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible());
        const QString shown = label->shownText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(shown), label->contentsRect().width() + 0.5);
        // Nothing of the titles runs under the search box.
        if (!bar->searchBox()->isAncestorOf(label)) {
            const QRect labelBox(label->mapTo(bar, QPoint(0, 0)), label->size());
            EXPECT_LE(labelBox.right(), bar->searchBox()->geometry().left() - 1) << "touches the search box";
        }
    }
}

TEST_F(ShellTest, TheTitleKeepsItsWordsAndTheDateIsWholeOrGone) {
    TopBar* bar = shell->topBar();
    auto* title = bar->findChild<StyledLabel*>(QStringLiteral("barTitle"));
    auto* subtitle = bar->findChild<StyledLabel*>(QStringLiteral("barSubtitle"));
    ASSERT_TRUE(title && subtitle);
    const QString date = QStringLiteral("Wednesday 17 December");
    struct Row {
        const char* name;
        int windowWidth;
        QString title;
        bool dateShown;
        bool pillCompact;
    };
    const Row rows[] = {
        {"a short title at 1280", 1280, QStringLiteral("Tools"), true, false},
        {"the greeting at 1024", 1024, QStringLiteral("Good afternoon, Oluwaseyifunmi"), false, true},
        {"a section at 1024", 1024, QStringLiteral("Settings"), false, false},
        {"a title longer than the bar at 1280", 1280,
         QStringLiteral("Good afternoon, Oluwaseyifunmi-Adebayo-Oluwatobiloba-Oluwaseyifunmi-Adebayo"), false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        showTitle(row.windowWidth, row.title, date);
        EXPECT_EQ(bar->subtitleShown(), row.dateShown ? date : QString());
        if (row.dateShown) EXPECT_EQ(subtitle->shownText(), date) << "the date is cut";
        EXPECT_EQ(bar->syncPill()->compact(), row.pillCompact);
        if (title->sizeHint().width() < bar->width() / 2) EXPECT_EQ(title->shownText(), row.title);
    }
}

// In the smallest windows at the largest text, a greeting with a longer name
// still shows whole: the search box gives way down to its icon.
TEST_F(ShellTest, AtLargeTextTheGreetingIsWholeInTheSmallestWindows) {
    TopBar* bar = shell->topBar();
    auto* title = bar->findChild<StyledLabel*>(QStringLiteral("barTitle"));
    ASSERT_NE(title, nullptr);
    TextScale::instance().set(DeskPrefs::kTextScaleMax);
    for (const int width : {1000, 1024})
        for (const QString& text : {QStringLiteral("Good afternoon, Chukwuemeka"), QStringLiteral("Knowledge Base")}) {
            showTitle(width, text, QStringLiteral("Wednesday 17 December"));
            EXPECT_EQ(title->shownText(), text) << width;
            const QRect titleBox(title->mapTo(bar, QPoint(0, 0)), title->size());
            EXPECT_LE(titleBox.right(), bar->searchBox()->geometry().left() - 1) << width;
        }
    TextScale::instance().set(1.0);
    settle();
}

TEST_F(ShellTest, CtrlKSearchesAndATopicHandsTheStudyPageItsPresetEvenWhenShown) {
    QApplication::setActiveWindow(&root);
    shell->setFocus();
    QTest::keyClick(shell, Qt::Key_K, Qt::ControlModifier);
    settle();
    ASSERT_NE(shell->searchView(), nullptr);
    ASSERT_TRUE(shell->searchView()->isVisible());
    QTest::keyClicks(shell->searchView()->field(), QStringLiteral("mole"));
    settle();
    const auto rows = shell->searchView()->rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].title, "Mole concept");

    // Already on the Study section: the page is made anew for the argument.
    shell->nav().go(Section::study);
    settle();
    QWidget* studyPage = shell->page();
    QTest::mouseClick(shell->searchView()->rowWidget(0), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shell->searchView()->isVisible());
    EXPECT_EQ(shell->nav().current(), Section::study);
    EXPECT_NE(shell->page(), studyPage) << "the shown page takes the new argument";
    auto* page = qobject_cast<StudyPage*>(shell->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->subjectId(), 7);
    EXPECT_EQ(page->topicId(), 2);
    EXPECT_FALSE(shell->nav().hasPending()) << "no stale argument waits for a later page";

    // The query stays between openings.
    shell->openSearch();
    EXPECT_EQ(shell->searchView()->field()->text(), "mole");
}

// What the window shows over an area of the root: its backing store, as
// painted, not the window painted anew.
QImage onScreen(QWidget* window, const QRect& at) {
    return QGuiApplication::primaryScreen()->grabWindow(window->winId(), at.x(), at.y(), at.width(), at.height()).toImage();
}

TEST_F(ShellTest, TheSearchCardLeavesNoShadowBehindWhenItShrinks) {
    QList<SearchTool> tools;
    for (int i = 0; i < 8; ++i)
        tools << SearchTool{QStringLiteral("Balancer %1").arg(i), QStringLiteral("Chemistry"), QColor(Qt::darkGreen),
                            QStringLiteral("flask"), [](const QString& q) { return q == QStringLiteral("bal"); }, nullptr};
    shell->setTools(tools);
    shell->openSearch();
    QTest::keyClicks(shell->searchView()->field(), QStringLiteral("bal"));
    settle();
    QWidget* card = shell->searchView()->field()->parentWidget();
    const QRect tall = QRect(card->mapTo(&root, QPoint(0, 0)), card->size());
    ASSERT_EQ(shell->searchView()->rows().size(), 8);
    ASSERT_TRUE(test::waitUntil([&] { return onScreen(&root, tall) == root.grab(tall).toImage(); }));

    QTest::keyClick(shell->searchView()->field(), Qt::Key_Backspace);  // "ba": the hint row alone
    settle();
    const QRect small = QRect(card->mapTo(&root, QPoint(0, 0)), card->size());
    ASSERT_LT(small.height() + 60, tall.height());
    // Below the shrunk card's edge, where the tall one and its shadow were.
    const QRect band(tall.left() - 20, small.bottom() + 3, tall.width() + 40, tall.bottom() + 50 - small.bottom());
    EXPECT_TRUE(test::waitUntil([&] { return onScreen(&root, band) == root.grab(band).toImage(); }))
        << "the screen still shows the tall card's shadow";
}

TEST_F(ShellTest, TheToolsSectionShowsTheToolsPageAfreshOnEachVisit) {
    QTest::mouseClick(shell->sidebar()->item(Section::tools), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell->topBar()->title(), "Tools");
    QPointer<ToolsPage> page = qobject_cast<ToolsPage*>(shell->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownTiles().size(), 62);
    page->searchField()->setText(QStringLiteral("lens"));
    page->chooseSubject(QStringLiteral("Physics"));
    settle();

    // Leaving and coming back starts again from every tool.
    QTest::mouseClick(shell->sidebar()->item(Section::home), Qt::LeftButton);
    settle();
    QTest::mouseClick(shell->sidebar()->item(Section::tools), Qt::LeftButton);
    settle();
    auto* again = qobject_cast<ToolsPage*>(shell->page());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, page.data());
    EXPECT_EQ(again->subject(), "All tools");
    EXPECT_EQ(again->searchField()->text(), "");
    EXPECT_EQ(again->shownTiles().size(), 62);
}

TEST_F(ShellTest, SyncPillSyncsOnClickButNotWhileSyncing) {
    SyncPill* pill = shell->topBar()->syncPill();
    EXPECT_TRUE(pill->text().startsWith("Synced")) << pill->text().toStdString();
    EXPECT_TRUE(pill->toolTip().endsWith("Click to sync now. Past questions download from Settings."));
    const int before = session.service.requests().size();
    QTest::mouseClick(pill, Qt::LeftButton);
    settle();
    ASSERT_TRUE(pill->text().startsWith("Syncing")) << pill->text().toStdString();
    EXPECT_FALSE(pill->clickable());
    test::waitUntil([&] { return app->syncStatus() != SyncStatus::syncing; });
    settle();
    EXPECT_GT(session.service.requests().size(), before);
    EXPECT_TRUE(pill->clickable());
}

TEST_F(ShellTest, WorkPutAsideIsSaidPlainlyUnderTheTopBarNotOnlyInTheSyncPillsTooltip) {
    const QString notice = QStringLiteral(
        "The work kept only on this computer could not be read (its file is damaged), so it was put aside. It held 3 "
        "sittings that had not gone up yet; they stay in the copy put aside. Everything that reached Quillbrook "
        "online is here.");
    app->noteDataReset(notice);
    settle();
    auto* shown = shell->findChild<QLabel*>(QStringLiteral("dataNotice"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), notice);
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width())) << "every line of it";
}

} // namespace
} // namespace qb
