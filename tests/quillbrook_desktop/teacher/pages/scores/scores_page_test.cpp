// The scores page, the normal mark sheet editor, its send bar and dialogs,
// over a signed-in session whose fake service serves the score book.
#include "quillbrook_desktop/teacher/pages/scores/normal_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/rubric_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"
#include "quillbrook_desktop/teacher/pages/scores/scores_page.h"
#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"
#include "quillbrook_desktop/teacher/pages/scores/special_sheet_editor.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/async.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeService;
using test::runTask;
using test::waitUntil;

const FName kMathsName{"Maths", "MTH"};
const FName kFirstTerm{"First term", "t1"};

class ScoresPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.session.routes->scoreBook = test::scoreBookJson();
        // A Scoreloft school: the score sync runs with every sync.
        const Json school{{"id", 7}, {"name", "Greenfield College"}, {"scoreloft", true}, {"scoreloft_scores", true}};
        host.session.routes->school = school;
        host.app->db()->setJson(QStringLiteral("school"), school);
    }

    void bringBook() { runTask(host.app->refreshScores()); }
    ScoresPage* openPage() {
        page = host.put(new ScoresPage);
        waitUntil([&] { return !page->busy(); });
        host.settle();
        return page;
    }
    void settle() {
        host.settle();
        host.settle();
    }
    NormalSheetEditor* editor() { return qobject_cast<NormalSheetEditor*>(page->editor()); }
    ScoreGrid* grid() { return editor() ? editor()->grid() : nullptr; }
    GridTextCell* cell(int row, const char* id) { return qobject_cast<GridTextCell*>(grid()->cell(row, id)); }
    QString computed(int row, const char* id) { return qobject_cast<StyledLabel*>(grid()->cell(row, id))->text(); }
    QString chipText(QWidget* in, const char* name) {
        auto* chip = in->findChild<Chip*>(name);
        return chip ? chip->text() : QString("<none>");
    }
    QStringList labels(QWidget* in, const char* name) {
        QStringList out;
        for (auto* label : in->findChildren<StyledLabel*>(name)) out << label->text();
        return out;
    }
    ScoreDraft draftOf(const QString& classKey, const FName& subject, const FName& term = kFirstTerm) {
        ScoreDraft draft(QStringLiteral("normal"), FName{"", classKey}, FName{"2026/2027", "s26"}, subject, term);
        return draft;
    }
    std::optional<ScoreDraft> stored(const QString& classKey = "c1", const FName& subject = kMathsName) {
        return host.app->scores()->draft(ScoreDraft::keyOf("normal", FName{"", classKey}, subject, kFirstTerm, "end"));
    }
    template <class D>
    D* dialog(const char* name) {
        D* found = nullptr;
        waitUntil([&] {
            found = host.root.findChild<D*>(name);
            return found && found->isVisible();
        });
        return found;
    }
    void type(GridTextCell* target, const QString& text) {
        target->setFocus();
        target->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(target, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(target, text);
        }
        settle();
    }

    test::TeacherViewHost host;
    ScoresPage* page = nullptr;
};

TEST_F(ScoresPageTest, WithoutABookOnlyTheWelcomeShowsAndAFailedRefreshSaysWhy) {
    FakeService::Reply dropped;
    dropped.dropConnection = true;
    host.session.service.route("GET", "/school/scores", dropped);
    openPage(); // never fetched: the page brings the book at once, and fails
    EXPECT_TRUE(page->welcomeShown());
    EXPECT_EQ(labels(page, "welcomeTitle"), QStringList{"Your scores, straight into Scoreloft"});
    EXPECT_EQ(labels(page, "welcomeText"),
              QStringList{"No internet. What you type is kept on this computer and goes to Scoreloft at the next sync."});
    auto* bring = page->findChild<QPushButton*>("bringClasses");
    ASSERT_NE(bring, nullptr);
    EXPECT_TRUE(bring->isEnabled());
    EXPECT_EQ(page->findChild<ScoreGrid*>(), nullptr);

    // A failure the session does not word still ends busy, and says so.
    host.session.service.route("GET", "/school/scores", FakeService::Reply::raw("<html>oops</html>", 500));
    bring->click();
    waitUntil([&] { return !page->busy(); });
    settle();
    const QStringList text = labels(page, "welcomeText");
    ASSERT_EQ(text.size(), 1);
    EXPECT_FALSE(text[0].startsWith("Enter your classes")) << text[0].toStdString();
}

TEST_F(ScoresPageTest, ABookAtMost600SecondsOldIsNotFetchedOnOpening) {
    EXPECT_FALSE(ScoresPage::needsRefresh(host.session.clock.nowUtc().addSecs(-600), host.session.clock.nowUtc()));
    EXPECT_TRUE(ScoresPage::needsRefresh(host.session.clock.nowUtc().addSecs(-601), host.session.clock.nowUtc()));
    EXPECT_TRUE(ScoresPage::needsRefresh(std::nullopt, host.session.clock.nowUtc()));

    bringBook();
    const int fetched = host.session.routes->bookFetches();
    host.session.clock.advance(600'000);
    openPage();
    EXPECT_EQ(host.session.routes->bookFetches(), fetched);
    delete page;
    host.session.clock.advance(1'000);
    openPage();
    EXPECT_TRUE(waitUntil([&] { return host.session.routes->bookFetches() == fetched + 1; }));
}

TEST_F(ScoresPageTest, ClassesTermsPendingSheetsAndTheStrip) {
    bringBook();
    // Pending for JSS 1A in the first term: Maths typed, English only a conflict;
    // not the second term's draft nor JSS 1B's draft without work.
    ScoreDraft maths = draftOf("c1", kMathsName);
    maths.setRow("a", "s-a", Json{{"exam", "40"}});
    host.app->scores()->save(maths);
    ScoreDraft english = draftOf("c1", FName{"English", "ENG"});
    english.conflicts = Json{{"a", "Student left"}};
    host.app->scores()->save(english);
    ScoreDraft later = draftOf("c1", kMathsName, FName{"Second term", "t2"});
    later.setRow("a", "s-a", Json{{"exam", "1"}});
    later.queued = true;
    host.app->scores()->save(later);
    host.app->scores()->save(draftOf("c2", kMathsName));
    openPage();

    auto* term = page->findChild<QComboBox*>("scoresTerm");
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->count(), 2);
    EXPECT_EQ(term->itemText(0), "First term (now)");
    EXPECT_EQ(term->currentIndex(), 0);
    QStringList classes;
    for (ChoiceBox* box : page->findChildren<ChoiceBox*>("scoresClass"))
        classes << box->property("classKey").toString() + (box->selected() ? "*" : "") + ":" + chipText(box, "classPending");
    EXPECT_EQ(classes, (QStringList{"c1*:2", "c2:<none>", "c3:<none>", "k1:<none>", "s1:<none>"}));
    EXPECT_EQ(page->findChildren<QWidget*>("subjectDot").size(), 2); // Maths and English

    QWidget* strip = page->findChild<QWidget*>("scoresStrip");
    EXPECT_EQ(chipText(strip, "stripEnabled"), "Scores go to Scoreloft");
    EXPECT_EQ(chipText(strip, "stripOnWay"), "1 sheet on the way");
    EXPECT_EQ(chipText(strip, "stripMessage"), "<none>");
    EXPECT_EQ(labels(strip, "stripAge"), QStringList{"Classes from Scoreloft just now"});

    // The second term: its own pending count; a book without it falls back to the current term.
    page->chooseTerm("t2");
    settle();
    EXPECT_EQ(page->shownTerm(), (FName{"Second term", "t2"}));
    EXPECT_EQ(chipText(page->findChildren<ChoiceBox*>("scoresClass")[0], "classPending"), "1");
    Json book = test::scoreBookJson();
    book["book"]["terms"] = Json::array({Json{{"t", "First term"}, {"k", "t1"}}});
    host.session.routes->scoreBook = book;
    bringBook();
    settle();
    EXPECT_EQ(page->shownTerm(), kFirstTerm);

    // Switched off: the classes stay, the strip says why.
    host.session.routes->scoreBook = Json{{"enabled", false}, {"message", "Sending is paused for the exams."}, {"book", nullptr}};
    bringBook();
    settle();
    EXPECT_EQ(page->findChildren<ChoiceBox*>("scoresClass").size(), 5);
    strip = page->findChild<QWidget*>("scoresStrip");
    EXPECT_EQ(chipText(strip, "stripOff"), "Sending is paused for the exams.");
    EXPECT_EQ(chipText(strip, "stripMessage"), "<none>"); // the book's own message shows once
}

TEST_F(ScoresPageTest, EachSheetHasItsOwnEditorAndOtherKindsWait) {
    bringBook();
    openPage();
    NormalSheetEditor* first = editor();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sheet().key(), "normal|c1|MTH|t1|end");
    host.app->notifyListeners();
    settle();
    EXPECT_EQ(editor(), first); // the same sheet keeps its editor

    page->chooseSubject("ENG");
    settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->sheet().key(), "normal|c1|ENG|t1|end");
    EXPECT_EQ(editor()->grid(), nullptr); // no English sheet yet: the first-scores panel
    EXPECT_EQ(labels(editor(), "sheetSubtitle"),
              QStringList{"First term · 2026/2027 session · 3 students (1 do not offer English)"});

    page->chooseClass("k1");
    settle();
    auto* rubricEditor = qobject_cast<RubricSheetEditor*>(page->editor());
    ASSERT_NE(rubricEditor, nullptr);
    EXPECT_EQ(rubricEditor->sheet().key(), "kinder|k1||t1|end");
    page->chooseWhich("mid");
    settle();
    ASSERT_NE(qobject_cast<RubricSheetEditor*>(page->editor()), nullptr);
    EXPECT_EQ(qobject_cast<RubricSheetEditor*>(page->editor())->sheet().key(), "kinder|k1||t1|mid");
    EXPECT_EQ(page->findChild<QWidget*>("scoresSubjects"), nullptr);

    page->chooseClass("s1");
    settle();
    auto* special = qobject_cast<SpecialSheetEditor*>(page->editor());
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->sheet().key(), "special|s1|MTH|t1|end");
}

// Chosen after a normal class, a pathway opens on a subject of its own.
TEST_F(ScoresPageTest, APathwayOpensOnASubjectItHas) {
    for (Json& klass : host.session.routes->scoreBook["book"]["classes"]) {
        if (klass.value("kind", std::string()) != "special") continue;
        Json kept = Json::array();
        for (const Json& s : klass["special"]["subjects"])
            if (s["subject"]["k"] != "MTH") kept.push_back(s);
        klass["special"]["subjects"] = kept;
    }
    bringBook();
    openPage();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->sheet().key(), "normal|c1|MTH|t1|end");
    page->chooseClass("s1");
    settle();
    auto* special = qobject_cast<SpecialSheetEditor*>(page->editor());
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->sheet().key(), "special|s1|ENG|t1|end");
    // The teacher's own choice still holds.
    page->chooseSubject("MTH");
    settle();
    EXPECT_EQ(qobject_cast<SpecialSheetEditor*>(page->editor())->sheet().key(), "special|s1|MTH|t1|end");
}

TEST_F(ScoresPageTest, TypingDownAColumnWorksOutTotalsAndSends) {
    bringBook();
    openPage();
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(computed(0, "ca"), "44.63"); // Scoreloft's sums until typed
    EXPECT_EQ(computed(0, "total"), "74.63");
    EXPECT_EQ(computed(0, "pos"), "2nd");
    EXPECT_EQ(chipText(editor()->bar(), "sheetStatus"), "Nothing typed here yet");

    type(cell(0, "exam"), "35");
    EXPECT_EQ(computed(0, "total"), "79.63"); // the worked example
    EXPECT_EQ(computed(0, "pos"), "");
    EXPECT_EQ(stored()->rows["a"]["exam"], "35");
    EXPECT_EQ(chipText(editor()->bar(), "sheetStatus"), "1 student typed, not sent");
    EXPECT_TRUE(editor()->bar()->sendButton()->isEnabled());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), cell(1, "exam"));
    type(cell(1, "exam"), "70");
    EXPECT_TRUE(cell(1, "exam")->property("refused").toBool());
    EXPECT_EQ(cell(1, "exam")->toolTip(), "Above the maximum of 60");
    EXPECT_EQ(chipText(editor()->bar(), "sheetBad"), "1 score is above the maximum or not a number");
    EXPECT_FALSE(editor()->bar()->sendButton()->isEnabled());
    EXPECT_EQ(editor()->bar()->sendTooltip(), "Put right the scores in red first");

    type(cell(1, "exam"), "55");
    EXPECT_EQ(chipText(editor()->bar(), "sheetBad"), "<none>");
    editor()->bar()->sendButton()->click();
    EXPECT_TRUE(stored()->queued); // and the sync it started takes it from here
    QCoreApplication::processEvents();
    const QString sending = chipText(editor()->bar(), "sheetStatus");
    EXPECT_TRUE(sending == "Goes to Scoreloft at the next sync" || sending == "On its way to Scoreloft" ||
                sending.startsWith("Sent"))
        << sending.toStdString();
    EXPECT_TRUE(waitUntil([&] { return stored() && stored()->sentAt; }));
    host.session.settle(*host.app);
    settle();
    EXPECT_TRUE(chipText(editor()->bar(), "sheetStatus").startsWith("Sent to Scoreloft ")); // the fake's own time
    ASSERT_FALSE(host.session.routes->scorePosts().isEmpty());
    EXPECT_EQ(host.session.routes->scorePosts().last()["sheets"][0]["rows"].size(), 2);
}

TEST_F(ScoresPageTest, AfterKeystrokesTheGridShowsWhatTheDatabaseHolds) {
    bringBook();
    openPage();
    ASSERT_NE(grid(), nullptr);
    type(cell(0, "exam"), "35");
    type(cell(1, "exam"), "70");
    type(cell(0, "exam"), "3");
    type(cell(1, "exam"), "55");
    cell(0, "exam")->setFocus(); // the row typed last shows what the sheet gives it
    settle();
    // A model over teacher.db alone, as after a restart, gives every cell shown.
    const SheetRef& s = editor()->sheet();
    const NormalSheetModel fresh(*s.klass.normal(), *s.subject, s.term, host.app->db()->scoreDraft(s.key()));
    const ScoreGrid::Setup& shown = grid()->setup();
    for (int row = 0; row < shown.students.size(); ++row) {
        for (const GridColumn& column : shown.columns) {
            QWidget* view = grid()->cell(row, column.id);
            const auto* text = qobject_cast<GridTextCell*>(view);
            EXPECT_EQ(text ? text->text() : qobject_cast<StyledLabel*>(view)->text(),
                      fresh.value(shown.students[row].tag, column))
                << row << " " << column.id.toStdString();
        }
    }
    EXPECT_EQ(chipText(editor()->bar(), "sheetBad"), "<none>");
}

TEST_F(ScoresPageTest, ABookSwitchedOffBySyncBarsSending) {
    bringBook();
    openPage();
    ASSERT_NE(grid(), nullptr);
    type(cell(0, "exam"), "35");
    EXPECT_TRUE(editor()->bar()->sendButton()->isEnabled());
    host.session.routes->scoreBook = Json{{"enabled", false}, {"message", "Sending is paused for the exams."}, {"book", nullptr}};
    bringBook();
    settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->bar()->sendButton()->isEnabled());
    type(cell(0, "exam"), "36"); // and so it stays while typing
    EXPECT_FALSE(editor()->bar()->sendButton()->isEnabled());
}

TEST_F(ScoresPageTest, NoticesInPlaceOfAGrid) {
    Json book = test::scoreBookJson();
    book["book"]["classes"].push_back(Json{{"class", Json{{"t", "JSS 3A"}, {"k", "c4"}}}, {"kind", "normal"}});
    Json advanced = book["book"]["classes"][1];
    advanced["class"] = Json{{"t", "JSS 3B"}, {"k", "c5"}};
    advanced["normal"]["template"]["advanced"] = true;
    book["book"]["classes"].push_back(advanced);
    host.session.routes->scoreBook = book;
    bringBook();
    openPage();
    const std::pair<const char*, const char*> cases[] = {
        {"c3", "Your admin has not given JSS 2A a mark sheet template on Scoreloft. Ask them to set one (Results → Mark "
               "sheet), then press Refresh here."},
        {"c4", "Scoreloft sent something this computer cannot read. Refresh, and tell your admin if it stays."},
        {"c5", "JSS 3B's template uses Scoreloft's advanced layout, which Quillbrook does not enter. Use Scoreloft for "
               "this class."},
        {"c2", "The first scores for Maths in JSS 1B this term"},
    };
    for (const auto& [klass, text] : cases) {
        page->chooseClass(klass);
        settle();
        ASSERT_NE(editor(), nullptr) << klass;
        EXPECT_EQ(labels(editor(), "sheetNotice"), QStringList{text}) << klass;
        EXPECT_FALSE(editor()->bar()->sendButton()->isEnabled()) << klass;
    }

    // Making the sheet: the template's maxima, then the grid at once.
    editor()->findChild<QPushButton*>("checkMaxima")->click();
    auto* maxima = dialog<MaximaDialog>("maximaDialog");
    ASSERT_NE(maxima, nullptr);
    ASSERT_EQ(maxima->boxes("CA1").size(), 2);
    maxima->boxes("CA1")[1]->setText("25");
    maxima->mainButton()->click();
    settle();
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(chipText(editor()->bar(), "setupChip"), "New sheet: made on Scoreloft when you send");
    EXPECT_EQ(qobject_cast<GridTextCell*>(grid()->cell(0, "CA1#1"))->column().maximum, 25);
    EXPECT_EQ(chipText(editor()->bar(), "sheetStatus"), "Changes to the sheet, not sent");
}

// The maxima dialog as the teacher works it: the first box of a part,
// typed over, then Enter on the dialog's main button.
TEST_F(ScoresPageTest, NewMaximaWithTheSameColumnsShowInTheHeaderTheCellsAndTheSendBar) {
    bringBook();
    openPage();
    ASSERT_NE(grid(), nullptr);
    const auto hints = [&] { return labels(grid(), "gridHint"); };
    const auto newMaximum = [&](const char* text) {
        editor()->findChild<QPushButton*>("maximaButton")->click();
        auto* maxima = dialog<MaximaDialog>("maximaDialog");
        ASSERT_NE(maxima, nullptr);
        QLineEdit* box = maxima->boxes("CA1")[0];
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        maxima->mainButton()->setFocus();
        QTest::keyClick(maxima->mainButton(), Qt::Key_Space);
        settle();
    };
    ASSERT_TRUE(hints().contains("of 20"));
    type(cell(2, "CA1#0"), "18");
    EXPECT_FALSE(cell(2, "CA1#0")->property("refused").toBool());

    // Lowered below what is typed: red, explained, and sending waits.
    newMaximum("15");
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(cell(2, "CA1#0")->column().maximum, 15);
    EXPECT_EQ(hints().first(), "of 15");
    EXPECT_TRUE(cell(2, "CA1#0")->property("refused").toBool());
    EXPECT_EQ(cell(2, "CA1#0")->toolTip(), "Above the maximum of 15");
    EXPECT_EQ(chipText(editor()->bar(), "sheetBad"), "1 score is above the maximum or not a number");
    EXPECT_FALSE(editor()->bar()->sendButton()->isEnabled());

    // Raised again: the cell is right and the sheet may go.
    newMaximum("25");
    EXPECT_EQ(hints().first(), "of 25");
    EXPECT_FALSE(cell(2, "CA1#0")->property("refused").toBool());
    EXPECT_EQ(cell(2, "CA1#0")->toolTip(), "");
    EXPECT_EQ(chipText(editor()->bar(), "sheetBad"), "<none>");
    EXPECT_TRUE(editor()->bar()->sendButton()->isEnabled());

    // A score typed after the change is judged by the new maximum.
    type(cell(3, "CA1#0"), "24");
    EXPECT_FALSE(cell(3, "CA1#0")->property("refused").toBool());
    EXPECT_EQ(stored()->rows["d"]["parts"]["CA1"][0], "24");
}

// One part that states ten million columns leaves its sheet, and every
// other class, usable: the part is held to the most a sheet holds, and the
// sheet says which part that was.
TEST_F(ScoresPageTest, APartWithTenMillionColumnsIsHeldToFiftyAndTheSheetSaysWhich) {
    Json book = test::scoreBookJson();
    book["book"]["classes"][0]["normal"]["template"]["parts"][0]["columns"] = 10'000'000;
    book["book"]["classes"][0]["normal"]["sheets"][0]["layout"]["parts"][0]["columns"] = 10'000'000;
    host.session.routes->scoreBook = book;
    bringBook();
    openPage();
    EXPECT_TRUE(labels(page, "scoresProblem").isEmpty());
    ASSERT_NE(editor(), nullptr);
    ASSERT_NE(grid(), nullptr);
    EXPECT_TRUE(labels(editor(), "sheetNotice")
                    .contains("Scoreloft gives Tests more columns than the 50 a sheet holds: only its first 50 "
                              "can have a maximum score here. The rest of the sheet is as Scoreloft sent it."))
        << labels(editor(), "sheetNotice").join(" | ").toStdString();
    EXPECT_NE(editor()->findChild<QPushButton*>("maximaButton"), nullptr);
    type(cell(0, "CA1#0"), "7");
    EXPECT_EQ(stored()->rows["a"]["parts"]["CA1"][0], "7");
}

TEST_F(ScoresPageTest, ABookTheSheetsCannotReadSaysSoInPlaceOfTheClasses) {
    Json book = test::scoreBookJson();
    book["book"]["classes"][0]["class"] = "JSS 1A"; // a name must be a map
    host.session.routes->scoreBook = book;
    bringBook();
    openPage();
    EXPECT_EQ(labels(page, "scoresProblem"),
              QStringList{"Scoreloft sent something this computer cannot read. Refresh, and tell your admin if it stays."});
    EXPECT_EQ(page->editor(), nullptr);
}

TEST_F(ScoresPageTest, AConflictNoteSettlesTheRowAndResetGoesBackToTheTemplate) {
    bringBook();
    ScoreDraft draft = draftOf("c1", kMathsName);
    draft.setRow("a", "old", Json{{"exam", "44"}});
    draft.setRow("b", "s-b", Json{{"exam", "41"}});
    draft.conflicts = Json{{"a", "Changed on Scoreloft by Mr Musa."}, {"b", "Bola left the class."}};
    host.app->scores()->save(draft);
    openPage();
    ASSERT_NE(grid()->note(0), nullptr);
    EXPECT_EQ(labels(grid()->note(0), "rowNoteText"),
              QStringList{"Changed on Scoreloft by Mr Musa. Scoreloft now has total 74.63, exam 30."});
    EXPECT_EQ(grid()->mark(0), nullptr);
    EXPECT_EQ(grid()->note(1)->findChild<QPushButton*>("keepMine"), nullptr);
    ASSERT_NE(grid()->note(1)->findChild<QPushButton*>("removeRow"), nullptr);
    EXPECT_EQ(chipText(editor()->bar(), "sheetStatus"), "2 rows need you: see below");

    grid()->note(0)->findChild<QPushButton*>("keepMine")->click();
    settle();
    EXPECT_EQ(stored()->rows["a"]["stamp"], "s-a");
    EXPECT_FALSE(stored()->conflicts.contains("a"));
    EXPECT_EQ(grid()->note(0), nullptr);
    ASSERT_NE(grid()->mark(0), nullptr);
    EXPECT_EQ(grid()->mark(0)->toolTip(), "Typed here, not sent yet");
    grid()->note(1)->findChild<QPushButton*>("removeRow")->click();
    settle();
    EXPECT_FALSE(stored()->rows.contains("b"));

    editor()->bar()->findChild<QPushButton*>("resetButton")->click();
    auto* confirm = dialog<QDialog>("sheetConfirm");
    ASSERT_NE(confirm, nullptr);
    confirm->findChild<QPushButton*>("confirmYes")->click();
    settle();
    EXPECT_EQ(chipText(editor()->bar(), "setupChip"), "Back to the admin's template when you send");
    EXPECT_EQ(stored()->setup, (Json{{"op", "reset"}}));
}

TEST_F(ScoresPageTest, ThrowingAwayAsksFirst) {
    bringBook();
    openPage();
    EXPECT_EQ(editor()->bar()->throwAwayButton(), nullptr);
    type(cell(2, "CA2#0"), "9");
    ASSERT_NE(editor()->bar()->throwAwayButton(), nullptr);
    editor()->bar()->throwAwayButton()->click();
    auto* confirm = dialog<QDialog>("sheetConfirm");
    confirm->findChild<QPushButton*>("confirmNo")->click();
    settle();
    EXPECT_TRUE(stored().has_value());
    editor()->bar()->throwAwayButton()->click();
    dialog<QDialog>("sheetConfirm")->findChild<QPushButton*>("confirmYes")->click();
    settle();
    EXPECT_FALSE(stored().has_value());
    EXPECT_EQ(cell(2, "CA2#0")->text(), "9"); // focused: what was typed stays
}

TEST(MaximaDialogTest, BoxesAndAnswer) {
    const auto part = [](const char* key, Json weight, Json maxima, bool editable, qint64 columns) {
        return Json{{"part", key}, {"weight", std::move(weight)}, {"maxima", std::move(maxima)}, {"editable", editable},
                    {"configured", true}, {"columns", columns}};
    };
    const NormalLayout none = NormalLayout::fromJson(
        Json{{"parts", Json::array({part("CA1", "0", {"10"}, true, 1), part("CA2", "10", {"10"}, false, 1)})}});
    MaximaDialog empty(none, {}, true, "JSS 1A · Maths · First term");
    EXPECT_NE(empty.findChild<StyledLabel*>("maximaNone"), nullptr);
    EXPECT_TRUE(empty.mainButton()->isEnabled());
    EXPECT_EQ(empty.mainButton()->text(), "Use these");
    EXPECT_TRUE(empty.answer().isEmpty());

    const NormalLayout layout = NormalLayout::fromJson(
        Json{{"parts", Json::array({part("CA1", "15", {"20"}, true, 3), part("Clw1", "5", {"10", "10"}, true, 2)})}});
    MaximaDialog dialog(layout, {{"Clw1", {"8"}}}, false, "line");
    EXPECT_EQ(dialog.mainButton()->text(), "Change them");
    ASSERT_EQ(dialog.boxes("CA1").size(), 3);
    EXPECT_EQ(dialog.boxes("CA1")[0]->text(), "20");
    EXPECT_EQ(dialog.boxes("CA1")[2]->text(), "");
    EXPECT_EQ(dialog.boxes("Clw1")[0]->text(), "8"); // the draft's maxima come first
    EXPECT_EQ(dialog.boxes("Clw1")[1]->text(), "");
    for (const char* refused : {"0", "x", "-2"}) {
        dialog.boxes("CA1")[1]->setText(refused);
        EXPECT_FALSE(dialog.mainButton()->isEnabled()) << refused;
    }
    dialog.boxes("CA1")[1]->setText(" 12.5 ");
    EXPECT_TRUE(dialog.mainButton()->isEnabled());
    EXPECT_EQ(dialog.answer(), (QMap<QString, QStringList>{{"CA1", {"20", "12.5", ""}}, {"Clw1", {"8", ""}}}));
}

TEST_F(ScoresPageTest, FillingAColumnFromATest) {
    host.storeRoster(); // JSS 1A is class 3, Maths subject 3
    TAssessment test = test::teacherAssessment("quiz");
    test.title = "Fractions quiz";
    test.kind = "test";
    test.subjectId = 3;
    test.classIds = {3};
    host.app->db()->takeAssessment(test::serverAssessment(test));
    host.app->db()->takeResult(test::handIn("h1", "quiz", 11, 0.875));
    host.app->db()->takeResult(test::handIn("h2", "quiz", 12, 0.5));
    host.app->db()->takeResult(test::handIn("h3", "quiz", 12, 0.95, true)); // an extra attempt does not count over the first
    host.app->db()->takeResult(test::handIn("h4", "quiz", 99, 1));        // not on the sheet
    bringBook();
    openPage();

    editor()->bar()->findChild<QPushButton*>("fillButton")->click();
    auto* fill = dialog<FillDialog>("fillDialog");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->testBox()->itemText(0), "Fractions quiz · Test");
    QStringList columns;
    for (int i = 0; i < fill->columnBox()->count(); ++i) columns << fill->columnBox()->itemText(i);
    EXPECT_EQ(columns, (QStringList{"Tests (10) · 1  (of 20)", "Tests (10) · 2  (of 20)", "Clw1  (of 10)", "CA2  (of 10)",
                                    "EXAM  (of 60)"}));
    EXPECT_TRUE(fill->countText().startsWith("2 of 4 students sat it. Each score is scaled to 20 and rounded"));
    fill->fillButton()->click();
    settle();
    EXPECT_EQ(cell(0, "CA1#0")->text(), "18");
    EXPECT_EQ(cell(1, "CA1#0")->text(), "10");
    EXPECT_EQ(cell(2, "CA1#0")->text(), "");
    EXPECT_EQ(stored()->rows["a"]["parts"]["CA1"], Json({"18", "12", "", "", "", ""}));
}

TEST_F(ScoresPageTest, NothingToFillSaysSo) {
    bringBook();
    openPage();
    editor()->bar()->findChild<QPushButton*>("fillButton")->click();
    auto* info = dialog<QDialog>("fillNothing");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->findChild<StyledLabel*>("fillNothingText")->text(),
              "No Quillbrook test of Maths for JSS 1A has results on this computer yet. Tests show here once students "
              "have sat them and this computer has synced.");
    info->findChild<QPushButton*>("fillNothingOk")->click();
    settle();
    EXPECT_FALSE(stored().has_value());
}

} // namespace
} // namespace qb

namespace qb {
namespace {

class SpecialSheetTest : public ScoresPageTest {
protected:
    SpecialSheetEditor* special() { return qobject_cast<SpecialSheetEditor*>(page->editor()); }
    ScoreGrid* specialGrid() { return special() ? special()->grid() : nullptr; }
    QString shown(int row, const char* id) { return qobject_cast<StyledLabel*>(specialGrid()->cell(row, id))->text(); }
    GridTextCell* textCell(int row, const char* id) { return qobject_cast<GridTextCell*>(specialGrid()->cell(row, id)); }
    std::optional<ScoreDraft> specialDraft(const FName& subject = kMathsName) {
        return host.app->scores()->draft(ScoreDraft::keyOf("special", FName{"", "s1"}, subject, kFirstTerm, "end"));
    }
    void openSpecial() {
        bringBook();
        openPage();
        page->chooseClass("s1");
        settle();
        ASSERT_NE(specialGrid(), nullptr);
    }
};

TEST_F(SpecialSheetTest, TypingWorksOutCaAndTotalAndRedCellsBarSending) {
    openSpecial();
    EXPECT_EQ(labels(special(), "sheetSubtitle"), QStringList{"First term · 2026/2027 session · special mark sheet · 2 students"});
    EXPECT_EQ(chipText(special()->bar(), "groupChip"), "Part of Sciences");
    // Scoreloft's figures until the row is typed.
    EXPECT_EQ(shown(0, "ca"), "32");
    EXPECT_EQ(shown(0, "total"), "82");
    EXPECT_EQ(textCell(0, "c2")->text(), "15");

    type(textCell(1, "c0"), "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), textCell(1, "c0")) << "the last row stays";
    type(textCell(1, "c2"), "25");
    EXPECT_TRUE(textCell(1, "c2")->property("refused").toBool());
    EXPECT_EQ(shown(1, "ca"), "32");
    EXPECT_EQ(shown(1, "total"), "32");
    EXPECT_FALSE(special()->bar()->sendButton()->isEnabled());
    const std::optional<ScoreDraft> draft = specialDraft();
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->rows["h"]["scores"], Json({"7", "", "25", "", "", "", ""}));

    type(textCell(1, "c2"), "20");
    type(textCell(1, "exam"), "33");
    EXPECT_EQ(shown(1, "total"), "60");
    EXPECT_TRUE(special()->bar()->sendButton()->isEnabled());
}

TEST_F(SpecialSheetTest, NewMaximaMoveTheExamMaximumAndStartTheGridAfresh) {
    openSpecial();
    const QString before = special()->gridKey();
    EXPECT_TRUE(before.startsWith("special|s1|MTH|t1|end|c010,c110,c220,ca,exam60"));
    special()->findChild<QPushButton*>("maximaButton")->click();
    auto* box = dialog<SpecialMaximaDialog>("specialMaximaDialog");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->fields().size(), 3);
    for (const char* wrong : {"", "-1", "x"}) {
        box->fields()[0]->setText(wrong);
        EXPECT_FALSE(box->mainButton()->isEnabled()) << wrong;
    }
    box->fields()[0]->setText(" 20 ");
    EXPECT_TRUE(box->mainButton()->isEnabled());
    box->mainButton()->click();
    settle();
    ASSERT_TRUE(specialDraft() && specialDraft()->maxima);
    EXPECT_EQ((*specialDraft()->maxima)[0], Json({{"name", "Test 1"}, {"max", "20"}}));
    EXPECT_NE(special()->gridKey(), before);
    EXPECT_TRUE(special()->gridKey().contains("exam50")) << "100 less 20, 10 and 20";
    EXPECT_EQ(chipText(special()->bar(), "setupChip"), "New maximum scores: changed when you send");
}

TEST_F(SpecialSheetTest, LetterSheetsAndSubjectsWithoutASheet) {
    openSpecial();
    page->chooseSubject("ENG");
    settle();
    ASSERT_NE(specialGrid(), nullptr);
    EXPECT_EQ(specialGrid()->cell(0, "ca"), nullptr);
    EXPECT_EQ(specialGrid()->cell(0, "total"), nullptr);
    EXPECT_NE(qobject_cast<GridLetterCell*>(specialGrid()->cell(0, "exam")), nullptr);
    EXPECT_EQ(special()->findChild<QPushButton*>("maximaButton"), nullptr);
    EXPECT_EQ(special()->findChild<QPushButton*>("fillButton"), nullptr);

    page->chooseTerm("t2");
    settle();
    EXPECT_EQ(specialGrid(), nullptr);
    EXPECT_EQ(labels(special(), "sheetNotice"), QStringList{"Scoreloft has no special mark sheet for English in SS 1 Arts."});
    EXPECT_FALSE(special()->bar()->sendButton()->isEnabled());
}

} // namespace
} // namespace qb

namespace qb {
namespace {

class RubricSheetTest : public ScoresPageTest {
protected:
    RubricSheetEditor* rubricEditor() { return qobject_cast<RubricSheetEditor*>(page->editor()); }
    RubricCard* card() { return rubricEditor() ? rubricEditor()->card() : nullptr; }
    std::optional<ScoreDraft> kinderDraft(const QString& which = "end") {
        return host.app->scores()->draft(ScoreDraft::keyOf("kinder", FName{"", "k1"}, std::nullopt, kFirstTerm, which));
    }
    void openRubric(const QString& which = "end") {
        bringBook();
        openPage();
        page->chooseClass("k1");
        page->chooseWhich(which);
        settle();
        ASSERT_NE(rubricEditor(), nullptr);
    }
    ChoiceChip* chip(const QString& item, const QString& grade) {
        for (ChoiceChip* c : card()->chips(item))
            if (c->property("grade").toString() == grade) return c;
        return nullptr;
    }
    QStringList childCounts() {
        QStringList out;
        for (auto* label : rubricEditor()->findChildren<StyledLabel*>("childDone")) out << label->text();
        return out;
    }
};

TEST_F(RubricSheetTest, GradesCommentsAndAgeGoIntoTheDraftAndFieldsSurviveSaves) {
    openRubric();
    EXPECT_EQ(labels(rubricEditor(), "sheetTitle"), QStringList{"Nursery 1 · End of term rubric"});
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(rubricEditor()->selected(), "k");
    // Scoreloft's order, its entities turned back, areas as headings.
    EXPECT_EQ(labels(card(), "itemText"), (QStringList{"Speaks \"clearly\"", "Shares"}));
    EXPECT_EQ(labels(card(), "areaHeading"), (QStringList{"LANGUAGE", "SOCIAL"}));
    EXPECT_EQ(card()->ageField()->text(), "4");
    EXPECT_TRUE(chip("i1", "g")->isChecked());
    EXPECT_EQ(chip("i2", "f")->text(), "Fair") << "no short name: the full one";
    EXPECT_EQ(chip("i2", "g")->toolTip(), "Good");
    EXPECT_EQ(labels(card(), "itemsDone"), QStringList{"1 of 2 items done"});
    EXPECT_EQ(childCounts(), (QStringList{"1/2", "0/2"}));

    // A comment typed key by key: the same field, keeping its focus.
    QLineEdit* comment = card()->commentField("i2");
    comment->setFocus();
    QTest::keyClicks(comment, "Loud");
    settle();
    EXPECT_EQ(card()->commentField("i2"), comment);
    EXPECT_TRUE(comment->hasFocus());
    EXPECT_EQ(comment->text(), "Loud");
    ASSERT_TRUE(kinderDraft());
    EXPECT_EQ(kinderDraft()->rows["k"]["grades"]["i2"], Json({{"grade", nullptr}, {"comment", "Loud"}}));
    EXPECT_EQ(kinderDraft()->rows["k"]["stamp"], "s-k");
    EXPECT_EQ(labels(card(), "itemsDone"), QStringList{"2 of 2 items done"}) << "a comment alone counts";
    EXPECT_EQ(childCounts(), QStringList{"0/2"}) << "the typed child shows its sign";
    // Further keystrokes leave every sign of the list as it is: the list stays.
    QWidget* list = rubricEditor()->findChild<QWidget*>("childList");
    QTest::keyClicks(comment, "er");
    settle();
    EXPECT_EQ(rubricEditor()->findChild<QWidget*>("childList"), list);
    EXPECT_EQ(kinderDraft()->rows["k"]["grades"]["i2"]["comment"], "Louder");

    // A chip chosen, then chosen again: no grade.
    chip("i2", "f")->click();
    settle();
    EXPECT_EQ(kinderDraft()->rows["k"]["grades"]["i2"]["grade"], "f");
    EXPECT_TRUE(chip("i2", "f")->isChecked());
    chip("i2", "f")->click();
    settle();
    EXPECT_EQ(kinderDraft()->rows["k"]["grades"]["i2"]["grade"], nullptr);

    // The next child starts from its own values.
    card()->findChild<QPushButton*>("nextChild")->click();
    settle();
    EXPECT_EQ(rubricEditor()->selected(), "l");
    EXPECT_EQ(card()->ageField()->objectName(), "age|l");
    EXPECT_EQ(card()->ageField()->text(), "");
    QTest::keyClicks(card()->ageField(), "5");
    settle();
    EXPECT_EQ(kinderDraft()->rows["l"]["age"], "5");
    EXPECT_TRUE(childCounts().isEmpty()) << "a first keystroke shows the child's sign";
    EXPECT_EQ(card()->findChild<QPushButton*>("nextChild"), nullptr);
    EXPECT_TRUE(rubricEditor()->bar()->sendButton()->isEnabled());
}

TEST_F(RubricSheetTest, ATermWithoutItemsIsCheckedFirstAndTheSetupServesBothHalves) {
    bringBook();
    openPage();
    page->chooseClass("k1");
    page->chooseTerm("t2");
    settle();
    ASSERT_NE(rubricEditor(), nullptr);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(labels(rubricEditor(), "sheetNotice"), QStringList{"The first results for Nursery 1 this term"});
    EXPECT_FALSE(rubricEditor()->bar()->sendButton()->isEnabled());

    rubricEditor()->findChild<QPushButton*>("checkItems")->click();
    auto* box = dialog<RubricItemsDialog>("rubricItemsDialog");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(labels(box, "itemsTitle"), QStringList{"The rubric's items for this term"});
    EXPECT_EQ(labels(box, "itemsArea"), (QStringList{"SOCIAL", "LANGUAGE"}));
    ASSERT_EQ(box->fields(0).size(), 1);
    EXPECT_EQ(box->addButton(1)->text(), "Add an item to language");
    box->fields(1)[0]->setText("Speaks well");
    box->addButton(0)->click();
    box->fields(0)[1]->setText("Tidies up");
    box->useButton()->click();
    settle();

    const auto mine = host.app->scores()->draft(ScoreDraft::keyOf("kinder", FName{"", "k1"}, std::nullopt, FName{"", "t2"}, "end"));
    ASSERT_TRUE(mine && mine->setup);
    EXPECT_EQ((*mine->setup)["items"],
              Json::array({Json{{"area_k", "soc"}, {"item_k", "i1"}}, Json{{"area_k", "soc"}, {"text", "Tidies up"}},
                           Json{{"area_k", "lan"}, {"text", "Speaks well"}}}));
    ASSERT_NE(card(), nullptr);
    // Sorted by area, then item.
    EXPECT_EQ(labels(card(), "itemText"), (QStringList{"Speaks well", "Shares", "Tidies up"}));
    EXPECT_EQ(chipText(rubricEditor()->bar(), "setupChip"), "Rubric changed: copied to Scoreloft when you send");

    // The mid-term shows the same items, without a setup of its own.
    page->chooseWhich("mid");
    settle();
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(labels(card(), "itemText"), (QStringList{"Speaks well", "Shares", "Tidies up"}));
    EXPECT_EQ(chipText(rubricEditor()->bar(), "setupChip"), "<none>");

    // Changing them there moves the setup to the mid-term.
    rubricEditor()->findChild<QPushButton*>("editItems")->click();
    box = dialog<RubricItemsDialog>("rubricItemsDialog");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(labels(box, "itemsTitle"), QStringList{"The rubric's items for this term"});
    for (QLineEdit* field : box->fields(0)) field->clear();
    for (QLineEdit* field : box->fields(1)) field->clear();
    box->useButton()->click(); // nothing left: the dialog stays
    EXPECT_TRUE(box->isVisible());
    box->fields(0)[0]->setText("Shares");
    box->useButton()->click();
    settle();
    const auto end = host.app->scores()->draft(ScoreDraft::keyOf("kinder", FName{"", "k1"}, std::nullopt, FName{"", "t2"}, "end"));
    EXPECT_FALSE(end->setup);
    EXPECT_EQ(labels(card(), "itemText"), QStringList{"Shares"});
}

TEST(RubricItemsDialogTest, APlainRubricHasOneUnnamedArea) {
    const Rubric plain(Json{{"template", Json::array({Json{{"area", Json{{"t", "Social"}, {"k", "soc"}}},
                                                           {"item", Json{{"t", "Shares"}, {"k", "i1"}}}}})}});
    RubricItemsDialog box(plain, rubric::templateItems(plain), "Nursery 1 · First term", false);
    EXPECT_TRUE(box.findChildren<StyledLabel*>("itemsArea").isEmpty());
    EXPECT_EQ(box.addButton(0)->text(), "Add an item");
    EXPECT_EQ(box.findChild<StyledLabel*>("itemsTitle")->text(), "Edit the rubric's items");
    ASSERT_EQ(box.result().size(), 1);
    EXPECT_TRUE(box.result()[0].area.k.isEmpty());
    EXPECT_EQ(box.result()[0].item.k, "i1");
}

} // namespace
} // namespace qb

namespace qb {
namespace {

TEST(StudentCount, OneStudentIsNotStudents) {
    EXPECT_EQ(studentCount(0), "0 students");
    EXPECT_EQ(studentCount(1), "1 student");
    EXPECT_EQ(studentCount(2), "2 students");
}

} // namespace
} // namespace qb
