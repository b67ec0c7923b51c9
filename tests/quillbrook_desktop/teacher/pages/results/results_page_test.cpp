// The results page: listing, figures, rows, buttons, actions and analyses.
#include "quillbrook_desktop/teacher/pages/results/results_page.h"
#include "quillbrook_desktop/teacher/pages/results/assessment_list.h"
#include "quillbrook_desktop/teacher/pages/results/student_rows.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/link_opener.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/async.h"
#include "testkit/fake_result_routes.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::waitUntil;
using Reply = test::FakeHttpServer::Reply;

Json answer(const char* uuid, bool correct, const char* chosen = nullptr) {
    Json a{{"uuid", uuid}, {"correct", correct}};
    if (chosen) a["chosen"] = chosen;
    return a;
}

class ResultsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        TQuestion fractions = test::teacherQuestion("q1");
        fractions.topic = QStringLiteral("Fractions");
        fractions.stem = QStringLiteral("What is half of 8?");
        host.app->saveQuestion(fractions);
        TQuestion plain = test::teacherQuestion("q2");
        plain.stem = QStringLiteral("Name a prime.");
        plain.topic.reset(); // a question without a topic adds none
        host.app->saveQuestion(plain);
        TQuestion essay = test::theoryQuestion("t1", 10);
        essay.topic.reset();
        host.app->saveQuestion(essay);
        store("a1", 2, {3, 4}, {"q1", "q2", "t1"});
        store("a2", 0, {3}, {"q1"});
        store("a3", 3, {4}, {"q1"});
        // Ada's extra attempt scores higher but her first counts.
        result("h1", 11, 0.5, {{"late", true}, {"notes", {"Handed in late"}}},
               Json::array({answer("q1", false, "B"), answer("q2", true),
                            Json{{"uuid", "t1"}, {"answer_id", "h1-t1"}, {"text", "x"}}}));
        result("h2", 11, 0.9, {{"extra", true}, {"attempt_no", 2}}, Json::array({answer("q1", true)}));
        result("h3", 12, 0.625,
               {{"late", true}, {"notes", {"Handed in late", "Phone rang"}}, {"marks", 12.5}, {"marks_total", 25},
                {"total", 20}, {"to_mark", 2}},
               Json::array({answer("q1", false, "B"), answer("q2", false, "C")}));
        routes = std::make_unique<test::FakeResultRoutes>(host.session.service);
        routes->serve("a1");
        LinkOpener::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override {
        LinkOpener::setOpener({});
        FileChooser::setChooser({});
        ResultsView::setExportZone(std::nullopt);
    }

    void store(const QString& uuid, qint64 sat, QList<qint64> classes, QStringList questions) {
        TAssessment a = test::teacherAssessment(uuid);
        a.authorId = 900;
        a.version = 1;
        a.title = QStringLiteral("Maths: Test %1").arg(uuid);
        a.subjectId = 3;
        a.sat = sat;
        a.classIds = classes;
        a.questions.clear();
        for (const QString& q : questions) a.questions.append(QuestionRef::ofUuid(q));
        host.app->db()->takeAssessment(test::serverAssessment(a));
    }
    void result(const char* id, qint64 student, double score, Json extra, Json answers, const char* on = "a1") {
        Json r = test::handIn(id, on, student, score);
        for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
        r["answers"] = std::move(answers);
        host.app->db()->takeResult(r);
    }
    ResultsPage* open() {
        page = host.put(new ResultsPage);
        host.settle();
        return page;
    }
    ResultsView* view() const { return page->results(); }
    StudentRows* studentRows() const { return view()->findChild<StudentRows*>("studentRows"); }
    template <class W = QWidget>
    W* find(const char* name) const {
        return view()->findChild<W*>(name);
    }
    QStringList texts(const char* name, QWidget* in = nullptr) const {
        QStringList out;
        for (StyledLabel* l : (in ? in : view())->findChildren<StyledLabel*>(name)) out << l->text();
        return out;
    }
    QStringList shownButtons() const {
        QStringList out;
        for (QPushButton* b : find<QWidget>("resultActions")->findChildren<QPushButton*>())
            out << b->objectName() + (b->isEnabled() ? "" : "(off)");
        return out;
    }
    QDialog* dialog() { return host.shownDialog("resultsConfirm"); }
    QStringList toasts() const { return host.toasts(); }
    bool toastShown(const QString& text) {
        return waitUntil([&] { return toasts().contains(text); }, 20000);
    }
    void chooseFile(std::optional<QString> path) {
        FileChooser::setChooser([this, path](QWidget*, FileChoice choice) -> QCoro::Task<std::optional<QString>> {
            choices << choice;
            co_return path;
        });
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    test::TeacherViewHost host;
    std::unique_ptr<test::FakeResultRoutes> routes;
    ResultsPage* page = nullptr;
    QStringList opened;
    QList<FileChoice> choices;
    QTemporaryDir dir;
};

TEST_F(ResultsPageTest, ListsAssessmentsWithHandInsAndShowsTheFirst) {
    open();
    QStringList listed;
    for (const TAssessment& a : page->listed()) listed << a.uuid;
    EXPECT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed.contains("a1") && listed.contains("a3")) << listed.join(',').toStdString();
    EXPECT_FALSE(page->remembered());
    EXPECT_EQ(view()->assessment().uuid, listed.first());
    page->choose("a1");
    host.settle();
    EXPECT_EQ(view()->assessment().uuid, "a1");
    const auto* list = page->findChild<AssessmentList*>("assessmentList");
    ASSERT_TRUE(list);
    const int a1 = int(listed.indexOf("a1"));
    EXPECT_EQ(list->boxes()[a1].facts, "Test · Mathematics · 2 sat");
    EXPECT_EQ(list->chosen(), a1);

    EXPECT_EQ(find<StatTile>("satTile")->value(), "2");
    EXPECT_EQ(find<StatTile>("satTile")->caption(), "sat, of 3");
    EXPECT_EQ(find<StatTile>("averageTile")->value(), "56%");
    EXPECT_EQ(find<StatTile>("highestTile")->value(), "63%");
    EXPECT_EQ(find<StatTile>("lowestTile")->value(), "50%");

    // Bola, then Ada (her counted hand-in, one more kept), then Chidi who has not sat.
    QStringList rows;
    for (const StudentRow& r : studentRows()->rows())
        rows << QStringList{r.name, r.className, r.score, r.right, r.late ? "late" : "", r.notes,
                            QString::number(r.moreKept), r.sat ? "sat" : "not sat"}
                    .join('|');
    EXPECT_EQ(rows, (QStringList{"Bola Ade|JSS 1A|63%|12.5/25 · 2 to mark|late|Handed in late\nPhone rang|0|sat",
                                 "Ada Obi|JSS 1A|50%|2/3|late||1|sat", // her only note is the late one
                                 "Chidi Eze|JSS 1B|||||0|not sat"}));

    // q1 wrong twice with B, the theory answer unmarked, q2 right once of two.
    EXPECT_EQ(texts("itemShare"), (QStringList{"0%", "0%", "50%"}));
    const QList<Chip*> wrong = view()->findChildren<Chip*>("itemWrong");
    ASSERT_EQ(wrong.size(), 2);
    EXPECT_EQ(wrong.first()->text(), "2 chose B");
    ASSERT_TRUE(find("topicsSection"));
    EXPECT_EQ(texts("topicName"), QStringList{"Fractions"});
    EXPECT_EQ(texts("topicCount"), QStringList{"0/2"});
    ScoreBands* bands = find<ScoreBands>("scoreBands");
    EXPECT_EQ(bands->counts(), (std::array<int, 5>{0, 0, 1, 1, 0}));
    if (QVariantAnimation* growth = bands->growth()) { // unless it already ran its course
        growth->setCurrentTime(0);
        EXPECT_DOUBLE_EQ(bands->shownHeight(2), 4);
        growth->setCurrentTime(ScoreBands::kGrowMs);
    }
    EXPECT_DOUBLE_EQ(bands->shownHeight(2), 124);
    EXPECT_DOUBLE_EQ(bands->shownHeight(0), 4);
}

// A question whose text this computer does not hold is named by its number,
// with what brings it: the next sync for the school's own, the subject's
// download for a Quillbrook past question.
TEST_F(ResultsPageTest, AQuestionNotOnThisComputerSaysWhichAndWhatBringsIt) {
    TAssessment a = test::teacherAssessment("a4");
    a.authorId = 900;
    a.version = 1;
    a.title = QStringLiteral("Maths: gaps");
    a.subjectId = 3;
    a.sat = 1;
    a.questions = {QuestionRef::ofUuid("q1"), QuestionRef::ofUuid("not-synced"), QuestionRef::ofId(987654)};
    host.app->db()->takeAssessment(test::serverAssessment(a));
    result("h9", 11, 0.5, {}, Json::array({answer("q1", true)}), "a4");
    open();
    page->choose("a4");
    host.settle();
    QStringList shown;
    for (QbmView* q : view()->findChildren<QbmView*>("itemText")) shown << q->plainText();
    EXPECT_TRUE(shown.contains("Question 2: its text is not on this computer yet. It comes with the next sync."))
        << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.contains("Question 3: a Quillbrook past question not on this computer yet. Tick its subject in "
                               "Settings and its past questions download at the next sync."))
        << shown.join('\n').toStdString();
}

// A notification that changes nothing stored keeps the page as it is; one
// after a sync stored a hand-in shows it.
TEST_F(ResultsPageTest, ARedrawKeepsTheViewUntilSomethingStoredChanges) {
    open();
    page->choose("a1");
    host.settle();
    QPointer<ResultsView> shown = view();
    const int builds = page->rebuildCount();
    host.app->notifyListeners();
    host.settle();
    EXPECT_GT(page->rebuildCount(), builds);
    EXPECT_EQ(view(), shown.data());
    EXPECT_EQ(find<StatTile>("satTile")->value(), "2");

    result("h4", 13, 0.75, {}, Json::array({answer("q1", true)}));
    host.app->notifyListeners();
    host.settle();
    EXPECT_FALSE(shown);
    EXPECT_EQ(view()->assessment().uuid, "a1");
    EXPECT_EQ(find<StatTile>("satTile")->value(), "3");
    EXPECT_EQ(studentRows()->rows().first().name, "Chidi Eze");

    // An assessment whose "sat" count is still 0 is listed once a hand-in is stored.
    result("h5", 11, 0.5, {}, Json::array({answer("q1", true)}), "a2");
    host.app->notifyListeners();
    host.settle();
    QStringList listed;
    for (const TAssessment& a : page->listed()) listed << a.uuid;
    EXPECT_TRUE(listed.contains("a2")) << listed.join(',').toStdString();
}

// Far below the student rows, how each question went is made only when
// scrolled near: then it shows what a view made whole shows, and a redraw
// keeps the page scrolled down there.
TEST_F(ResultsPageTest, QuestionRowsFarDownAreMadeWhenScrolledNearAndShowTheirQuestions) {
    for (int i = 0; i < 60; ++i)
        result(QString("many-%1").arg(i).toUtf8().constData(), 2000 + i, 0.5, {},
               Json::array({answer("q1", true), answer("q2", i % 3 == 0, "D")}));
    open();
    page->choose("a1");
    host.settle();
    ASSERT_EQ(view()->assessment().uuid, "a1");
    EXPECT_FALSE(view()->questionRowsMade());
    EXPECT_TRUE(texts("itemShare").isEmpty());

    const auto shown = [](QWidget* in) {
        QStringList out;
        for (QWidget* row : in->findChildren<QWidget*>("itemRow")) {
            QStringList cells;
            for (StyledLabel* l : row->findChildren<StyledLabel*>("itemShare")) cells << l->text();
            for (QbmView* q : row->findChildren<QbmView*>("itemText")) cells << q->plainText();
            for (Chip* c : row->findChildren<Chip*>("itemWrong")) cells << c->text();
            out << cells.join('|');
        }
        return out;
    };
    auto* whole = host.put(new ResultsView(*host.app, view()->assessment()));
    host.settle();
    const QStringList expected = shown(whole);
    delete whole;
    ASSERT_EQ(expected.size(), 3);

    QScrollBar* bar = page->findChild<QScrollArea*>("resultsBody")->verticalScrollBar();
    bar->setValue(bar->maximum());
    host.settle();
    EXPECT_TRUE(view()->questionRowsMade());
    EXPECT_EQ(shown(view()), expected);
    bar->setValue(bar->maximum());
    host.settle();
    const int bottom = bar->value();

    // A new hand-in redraws the view; the page stays scrolled where it was.
    result("late-one", 3000, 0.25, {}, Json::array({answer("q1", false, "C")}));
    host.app->notifyListeners();
    host.settle();
    bar = page->findChild<QScrollArea*>("resultsBody")->verticalScrollBar();
    EXPECT_TRUE(view()->questionRowsMade());
    EXPECT_EQ(bar->value(), bottom);
    EXPECT_EQ(texts("itemShare").size(), 3);
}

// The list is painted as one widget: a box far down, scrolled to, is the
// one a click chooses, and the list stays where it was scrolled.
TEST_F(ResultsPageTest, AClickOnAFarBoxOfALongListOpensThatAssessment) {
    PlatformMotion::instance().setDisableAnimations(true);
    for (int i = 0; i < 40; ++i) {
        TAssessment a = test::teacherAssessment(QString("old-%1").arg(i, 2, 10, QLatin1Char('0')));
        a.authorId = 900;
        a.title = i == 37 ? QString("The end of year examination in further mathematics for the senior classes")
                          : QString("Old test %1").arg(i);
        a.kind = i == 37 ? "exam" : "practice";
        a.sat = 10 + i;
        a.opensAt = QDateTime(QDate(2025, 1, 5), QTime(8, 0), Qt::UTC).addDays(-i);
        host.app->db()->takeAssessment(test::serverAssessment(a));
    }
    open();
    auto* list = page->findChild<AssessmentList*>("assessmentList");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->boxes().size(), page->listed().size());
    EXPECT_EQ(list->chosen(), 0);
    int far = -1;
    for (int i = 0; i < page->listed().size(); ++i)
        if (page->listed()[i].uuid == "old-37") far = i;
    ASSERT_GE(far, 30);
    const ListedBox& box = list->boxes()[far];
    EXPECT_EQ(box.facts, "Examination · Mathematics · 47 sat");
    EXPECT_TRUE(box.unread);
    EXPECT_FALSE(list->boxes()[far - 1].unread); // practice never waits for a release
    // The long title is cut in the middle within its box, its end kept; the
    // facts line fits whole.
    EXPECT_TRUE(list->shownTitle(far).contains(QChar(0x2026))) << list->shownTitle(far).toStdString();
    EXPECT_TRUE(list->shownTitle(far).endsWith("classes")) << list->shownTitle(far).toStdString();
    EXPECT_EQ(list->shownFacts(far), box.facts);

    // Scrolled to it, the pointer lifts it; a click in the gap below it
    // chooses nothing, one on it opens it.
    auto* scroll = qobject_cast<QScrollArea*>(list->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    scroll->ensureVisible(0, list->boxRect(far).center().y(), 0, list->boxRect(far).height());
    host.settle();
    const int scrolled = scroll->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const QPoint on = list->boxRect(far).center();
    ASSERT_TRUE(scroll->viewport()->rect().contains(list->mapTo(scroll->viewport(), on)));
    QTest::mouseMove(list, on);
    EXPECT_EQ(list->hovered(), far);
    EXPECT_DOUBLE_EQ(list->liftProgress(far), 1);
    EXPECT_EQ(list->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(on.x(), list->boxRect(far).bottom() + 4));
    host.settle();
    EXPECT_EQ(view()->assessment().uuid, page->listed().first().uuid);
    QTest::mouseClick(list, Qt::LeftButton, {}, on);
    host.settle();
    EXPECT_EQ(page->remembered(), "old-37");
    EXPECT_EQ(view()->assessment().uuid, "old-37");
    EXPECT_EQ(find<StatTile>("satTile")->value(), "0");
    list = page->findChild<AssessmentList*>("assessmentList");
    EXPECT_EQ(list->chosen(), far);
    scroll = qobject_cast<QScrollArea*>(list->parentWidget()->parentWidget());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
}

// A hand-in stored again with a new score, and an assessment whose "sat"
// count changed, show at the next redraw.
TEST_F(ResultsPageTest, AChangedHandInAndSatCountShowAtTheNextRedraw) {
    open();
    page->choose("a1");
    host.settle();
    EXPECT_EQ(find<StatTile>("highestTile")->value(), "63%");
    result("h3", 12, 0.95, {{"late", true}, {"notes", {"Handed in late", "Phone rang"}}},
           Json::array({answer("q1", true), answer("q2", true)}));
    TAssessment a3 = *host.app->assessment("a3");
    a3.sat = 7;
    host.app->db()->takeAssessment(test::serverAssessment(a3));
    host.app->notifyListeners();
    host.settle();
    EXPECT_EQ(find<StatTile>("highestTile")->value(), "95%");
    EXPECT_EQ(studentRows()->rows().first().name, "Bola Ade");
    EXPECT_EQ(studentRows()->rows().first().score, "95%");
    auto* list = page->findChild<AssessmentList*>("assessmentList");
    ASSERT_TRUE(list);
    QStringList facts;
    for (const ListedBox& b : list->boxes()) facts << b.uuid + ": " + b.facts;
    EXPECT_TRUE(facts.contains("a3: Test · Mathematics · 7 sat")) << facts.join(" | ").toStdString();
}

TEST_F(ResultsPageTest, AStudentRowOpensTheirAnswersByPointerOrKeyboard) {
    open();
    page->choose("a1");
    host.settle();
    StudentRows* list = studentRows();
    ASSERT_TRUE(list);
    PageStack* stack = host.stack;
    const auto openedTitle = [&]() -> QString {
        if (stack->depth() != 2) return QString("depth %1").arg(stack->depth());
        auto* title = stack->top()->findChild<StyledLabel*>("answersTitle");
        return title ? title->text() : QString("no title");
    };
    const auto back = [&] {
        stack->pop();
        host.settle();
    };

    // The note chip alone carries the notes; Chidi's row opens nothing.
    EXPECT_EQ(list->toolTipAt(list->partsOf(0).note.center()), "Handed in late\nPhone rang");
    EXPECT_EQ(list->toolTipAt(list->partsOf(0).name.center()), "");
    EXPECT_TRUE(list->partsOf(1).note.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->partsOf(2).row.center());
    host.settle();
    EXPECT_EQ(stack->depth(), 1);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->partsOf(1).name.center());
    host.settle();
    EXPECT_TRUE(openedTitle().startsWith("Ada Obi")) << openedTitle().toStdString();
    back();

    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    host.settle();
    EXPECT_TRUE(openedTitle().startsWith("Bola Ade")) << openedTitle().toStdString();
    back();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    host.settle();
    EXPECT_TRUE(openedTitle().startsWith("Ada Obi")) << openedTitle().toStdString();
}

TEST_F(ResultsPageTest, AnAssessmentNobodyHandedInYetShowsDashesAndTheTargets) {
    Json roster = test::TeacherViewHost::rosterJson();
    for (int i = 0; i < 35; ++i)
        roster["students"].push_back(Json{{"id", 100 + i}, {"name", QString("Pupil %1").arg(i)}, {"class_id", 4}});
    host.app->db()->setJson("roster", roster);
    host.nav.go(TeacherSection::results, QVariant(QString("a3")));
    open();
    EXPECT_EQ(page->remembered(), "a3");
    EXPECT_EQ(view()->assessment().uuid, "a3");
    EXPECT_EQ(find<StatTile>("satTile")->value(), "0");
    for (const char* tile : {"averageTile", "highestTile", "lowestTile"})
        EXPECT_EQ(find<StatTile>(tile)->value(), "—") << tile;
    EXPECT_EQ(studentRows()->rows().size(), 30);
    for (const StudentRow& r : studentRows()->rows()) EXPECT_FALSE(r.sat) << r.name.toStdString();
    EXPECT_EQ(shownButtons(), (QStringList{"releaseResults", "saveCsv(off)", "printSlips(off)", "printPaper",
                                           "parentsSms(off)"}));
    EXPECT_FALSE(find("topicsSection"));
    EXPECT_EQ(texts("itemShare"), QStringList{"—"});
    EXPECT_EQ(find<ScoreBands>("scoreBands")->shownHeight(0), 4);
}

TEST_F(ResultsPageTest, AHandedOverAssessmentWithoutHandInsShowsTheFirst) {
    host.nav.go(TeacherSection::results, QVariant(QString("a2")));
    open();
    EXPECT_EQ(page->remembered(), "a2");
    EXPECT_EQ(view()->assessment().uuid, page->listed().first().uuid);
}

TEST_F(ResultsPageTest, ButtonsFollowMarkingRightsKindAndRelease) {
    struct Case {
        const char* name;
        std::function<void(TAssessment&)> change;
        QStringList buttons;
    };
    const QStringList exports{"saveCsv", "printSlips", "printPaper", "parentsSms"};
    const std::vector<Case> cases{
        {"own test", [](TAssessment&) {},
         QStringList{"markTheory", "releaseResults"} + exports + QStringList{"markAgain"}},
        {"someone else's", [](TAssessment& a) { a.authorId = 901; }, exports},
        {"practice", [](TAssessment& a) { a.kind = "practice"; }, QStringList{"markTheory"} + exports + QStringList{"markAgain"}},
        {"released", [](TAssessment& a) { a.release = true; }, QStringList{"markTheory"} + exports + QStringList{"markAgain"}},
        {"no theory", [](TAssessment& a) { a.questions = {QuestionRef::ofUuid("q1")}; },
         QStringList{"releaseResults"} + exports + QStringList{"markAgain"}},
    };
    for (const Case& c : cases) {
        TAssessment a = *host.app->assessment("a1");
        c.change(a);
        auto* shown = host.put(new ResultsView(*host.app, a));
        QStringList names;
        for (QPushButton* b : shown->findChild<QWidget*>("resultActions")->findChildren<QPushButton*>()) names << b->objectName();
        EXPECT_EQ(names, c.buttons) << c.name;
        EXPECT_EQ(bool(shown->findChild<Chip*>("releasedChip")), a.released()) << c.name;
        if (c.buttons.contains("markTheory"))
            EXPECT_EQ(shown->findChild<QPushButton*>("markTheory")->text(), "Mark theory answers · 1 waiting") << c.name;
        delete shown;
    }
}

TEST_F(ResultsPageTest, ReleaseAsksFirstWhileTheoryAnswersWait) {
    open();
    page->choose("a1");
    host.settle();
    find<QPushButton>("releaseResults")->click();
    QDialog* asked = dialog();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->findChild<StyledLabel*>("confirmText")->text(),
              "1 theory answer is not marked yet and will count nothing until you mark it.");
    asked->findChild<QPushButton*>("confirmNo")->click();
    host.settle();
    EXPECT_FALSE(host.app->assessment("a1")->released());

    find<QPushButton>("releaseResults")->click();
    dialog()->findChild<QPushButton*>("confirmYes")->click();
    EXPECT_TRUE(toastShown("Results released. Students see their scores after the next sync."));
    EXPECT_TRUE(host.app->assessment("a1")->released());
    host.settle();
    EXPECT_TRUE(find<Chip>("releasedChip"));
}

TEST_F(ResultsPageTest, MarkAgainAsksThenTellsTheServersCountsOrItsRefusal) {
    open();
    page->choose("a1");
    host.settle();
    routes->remarkReply = Reply::json(Json{{"sittings", 2}, {"answers", 5}});
    find<QPushButton>("markAgain")->click();
    dialog()->findChild<QPushButton*>("confirmYes")->click();
    EXPECT_TRUE(toastShown("Marked 2 hand-ins again: 5 answers changed."));
    ASSERT_EQ(routes->remarks().size(), 1);
    EXPECT_EQ(routes->remarks().first(), Json::object());

    routes->remarkReply = Reply::json(Json{{"message", "Marking is closed for this test."}}, 422);
    find<QPushButton>("markAgain")->click();
    dialog()->findChild<QPushButton*>("confirmYes")->click();
    EXPECT_TRUE(toastShown("Marking is closed for this test."));

    find<QPushButton>("markAgain")->click();
    dialog()->findChild<QPushButton*>("confirmNo")->click();
    host.settle();
    EXPECT_EQ(routes->remarks().size(), 2);
}

TEST_F(ResultsPageTest, SavesTheResultsFileWhereChosen) {
    ResultsView::setExportZone(QTimeZone(2 * 3600));
    open();
    page->choose("a1");
    host.settle();
    const QString path = dir.filePath("out.csv");
    chooseFile(path);
    test::runTask(view()->exportResults());
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].mode, FileChoice::Mode::save);
    EXPECT_EQ(choices[0].nameFilters, QStringList{"CSV (*.csv)"});
    EXPECT_EQ(choices[0].suggestedName, "Maths-Test-a1-results.csv");
    const QByteArray bytes = read(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF\"Student\","));
    EXPECT_TRUE(bytes.contains("\"Bola Ade\",\"\",\"JSS 1A\",\"63\",\"2\",\"20\",\"2026-01-05 12:00\",\"yes\",\"Phone rang\""))
        << bytes.toStdString();
    EXPECT_TRUE(toastShown("Saved 2 results."));

    chooseFile(std::nullopt); // cancelled: the file stays
    test::runTask(view()->exportResults());
    EXPECT_EQ(read(path), bytes);

    chooseFile(dir.filePath("no/such/folder/out.csv"));
    test::runTask(view()->exportResults());
    EXPECT_TRUE(toastShown("The file could not be saved there. Choose another place and try again."));
}

TEST_F(ResultsPageTest, ParentsFileHoldsTheServersRows) {
    open();
    page->choose("a1");
    host.settle();
    const QString path = dir.filePath("sms.csv");
    chooseFile(path);
    routes->smsReply = Reply::json(Json{{"rows", Json::array({Json::array({"Phone", "Text"}), Json::array({"0803", 63})})}});
    test::runTask(view()->saveParentsFile());
    EXPECT_EQ(read(path), "\xEF\xBB\xBF\"Phone\",\"Text\"\r\n\"0803\",\"63\"");
    EXPECT_EQ(choices.last().suggestedName, "Maths-Test-a1-parents-messages.csv");
    EXPECT_TRUE(toastShown("Saved 1 message for parents. Send them from Scoreloft."));

    // The rows without a phone number are named: no message reaches them.
    routes->smsReply = Reply::json(Json{{"rows", Json::array({Json::array({"Phone", "Student", "Message"}),
                                                              Json::array({"0803", "Ada Obi", "Ada scored 63%."}),
                                                              Json::array({"", "Bola Ade", "Bola scored 50%."}),
                                                              Json::array({nullptr, "Chidi Eze", "Chidi scored 40%."})})}});
    test::runTask(view()->saveParentsFile());
    EXPECT_TRUE(toastShown("Saved 3 messages for parents. Send them from Scoreloft. Bola Ade and Chidi Eze have no "
                           "phone number here, so their parents get no message."));

    routes->smsReply = Reply::json(Json::object());
    test::runTask(view()->saveParentsFile());
    EXPECT_EQ(read(path), "\xEF\xBB\xBF");
    EXPECT_TRUE(toastShown("Saved 0 messages for parents. Send them from Scoreloft."));

    routes->smsReply = Reply::json(Json{{"message", "No phone numbers."}}, 422);
    const qsizetype asked = choices.size();
    test::runTask(view()->saveParentsFile());
    EXPECT_TRUE(toastShown("No phone numbers."));
    EXPECT_EQ(choices.size(), asked); // no dialog after a failed request
}

TEST_F(ResultsPageTest, SlipsAndPaperOpenOnlyWebAddresses) {
    open();
    page->choose("a1");
    host.settle();
    struct Case {
        Json reply;
        bool opens;
    };
    for (const Case& c : {Case{Json{{"url", "https://school.test/slips/a1"}}, true},
                          Case{Json{{"url", "javascript:alert(1)"}}, false}, Case{Json::object(), false}}) {
        opened.clear();
        routes->slipsReply = Reply::json(c.reply);
        test::runTask(view()->openSlips());
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.reply.dump();
        if (!c.opens) EXPECT_TRUE(toastShown("The slips could not be opened in the browser."));
    }
    host.session.routes->answerPrint("a1", Reply::json(Json{{"url", "file:///etc/passwd"}}));
    test::runTask(view()->openPaper());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(toastShown("The paper could not be opened in the browser."));
}

// A browser that does not open: the teacher is told so and offered the file
// instead, which holds exactly what the browser would have been given.
TEST_F(ResultsPageTest, WhenNoBrowserOpensTheSlipsAreSavedToAFile) {
    open();
    page->choose("a1");
    host.settle();
    const QByteArray slips = QByteArray("%PDF-1.4\n") + QByteArray(1, '\0') + "\x01\xFF slips of Maths\r\n%%EOF\n";
    host.session.service.routeSite("GET", "/files/slips-a1", [slips](const test::FakeHttpServer::Request&) {
        return Reply::raw(slips).withHeader("Content-Type", "application/pdf");
    });
    LinkOpener::setOpener([this](const QUrl& url) {
        opened << url.toString();
        return false; // no browser on this computer
    });
    const QString address = host.session.service.baseUrl().toString() + "/files/slips-a1";
    routes->slipsReply = Reply::json(Json{{"url", address}});
    const QString path = dir.filePath("saved-slips.pdf");
    chooseFile(path);

    bool done = false;
    const auto run = [](ResultsView* view, bool paper, bool* done) -> QCoro::Task<void> {
        // Started before the co_await: GCC 12 destroys a task chosen by ?: in
        // one before it ends.
        auto opening = paper ? view->openPaper() : view->openSlips();
        co_await std::move(opening);
        *done = true;
    };
    spawn(run(view(), false, &done), "slips");
    QDialog* asked = host.shownDialog("askDialog");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(opened, QStringList{address});
    EXPECT_EQ(asked->findChild<StyledLabel*>("askTitle")->text(), "The slips could not be opened in the browser.");
    asked->findChild<QPushButton*>("answerYes")->click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].mode, FileChoice::Mode::save);
    EXPECT_EQ(choices[0].suggestedName, "Maths-Test-a1-slips.pdf");
    // The chooser starts where the last file was chosen, else at home.
    EXPECT_TRUE(choices[0].folder.isEmpty());
    EXPECT_EQ(read(path), slips);
    EXPECT_TRUE(toastShown("Saved to saved-slips.pdf."));

    // "Not now" leaves it at the telling: nothing is fetched or saved.
    done = false;
    host.session.routes->answerPrint("a1", Reply::json(Json{{"url", address}}));
    spawn(run(view(), true, &done), "paper");
    asked = host.shownDialog("askDialog");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->findChild<StyledLabel*>("askTitle")->text(), "The paper could not be opened in the browser.");
    asked->findChild<QPushButton*>("answerNo")->click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(choices.size(), 1);
}

} // namespace
} // namespace qb
