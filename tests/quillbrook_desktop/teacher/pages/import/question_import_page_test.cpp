// The import page against the stand-in reader and the fake servers: the
// start screen, the ways in, the wait and its failures, the review with
// its ticks, answers, joins and edits, setting a file aside and adding.
#include "quillbrook_desktop/teacher/pages/import/card_face.h"
#include "quillbrook_desktop/teacher/pages/import/edit_dialog.h"
#include "quillbrook_desktop/teacher/pages/import/question_import_page.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "testkit/teacher_records.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/link_opener.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/async.h"
#include "testkit/fake_reader.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qb {
namespace {

using test::FakeReader;
using test::runTask;
using test::waitUntil;

Json option(const char* a, const char* b, const char* c, const char* d) { return Json{{"A", a}, {"B", b}, {"C", c}, {"D", d}}; }

// A paper of our own: a passage of two questions broken by a gap question,
// a draft, one left out, a theory question, notes and lines not used.
Json paper(const char* source = "word") {
    const Json farm = option("Oxygen", "Carbon dioxide", "Nitrogen", "Helium");
    return Json{
        {"source", source},
        {"items",
         Json::array({
             Json{{"row", 1}, {"status", "ready"}, {"type", "single_choice"}, {"number", 1}, {"stem", "Which gas do the goats breathe out?"},
                  {"view", Json{{"stem", "Which gas do the goats breathe **out**?"}, {"options", farm}}}, {"options", farm},
                  {"answer", "B"}, {"group", "g1"}},
             Json{{"row", 2}, {"status", "draft"}, {"type", "single_choice"}, {"number", 2}, {"stem", "Where do the goats sleep?"},
                  {"view", Json{{"options", option("Barn", "Tree", "River", "Road")}}}, {"options", option("Barn", "Tree", "River", "Road")},
                  {"keep_order", true}, {"problems", Json::array({"No right option was found."})}, {"group", "g1"}},
             Json{{"row", 3}, {"status", "ready"}, {"type", "gap"}, {"number", 3}, {"stem", "Water turns to vapour by ____."},
                  {"accepted", Json::array({"evaporation", "boiling"})}},
             Json{{"row", 4}, {"status", "ready"}, {"type", "single_choice"}, {"number", 4}, {"stem", "How many goats?"},
                  {"view", Json{{"options", option("2", "3", "4", "5")}}}, {"options", option("2", "3", "4", "5")},
                  {"answer", "C"}, {"group", "g1"}, {"notes", Json::array({"Answer taken from the key."})}},
             Json{{"row", 5}, {"status", "skip"}, {"type", "theory"}, {"stem", "Describe a farm."}},
             Json{{"row", 6}, {"status", "ready"}, {"type", "theory"}, {"number", 6}, {"stem", "Explain grazing."}, {"marks", 10},
                  {"explanation", "Mention grass."}},
         })},
        {"groups", Json{{"g1", Json{{"title", "The Farm"}, {"instruction", "Read the passage and answer {questions}."},
                                    {"view_passage", "Mr Ade keeps goats behind the school."}}}}},
        {"pictures", Json::object()},
        {"notes", Json::array({"Two equations could not be read.", "Answers were taken from the key at the end."})},
        {"unused", Json::array({Json{{"text", "GREENFIELD COLLEGE"}, {"why", "header"}}, Json{{"text", "stray words"}, {"why", "unplaced"}}})},
        {"answer_any", Json{{"n", 1}}},
    };
}

Json ok(Json reply) {
    reply["ok"] = true;
    return Json{{"reply", dumpJson(reply).toStdString()}};
}

QStringList toastsIn(const QWidget& window) {
    QStringList out;
    for (QLabel* label : window.findChildren<QLabel*>("qbMessageToast")) out << label->text();
    return out;
}

WordClipboard htmlClipboard() { return WordClipboard{QStringLiteral("Version:0.9\r\n<p>1. Name a gas.</p>"), std::nullopt, QStringLiteral("1. Name a gas.")}; }

class ImportPageTest : public ::testing::Test {
protected:
    ImportPageTest() : installed(fake) { fake.scenario(ok(paper())); }
    void SetUp() override { host.storeRoster(); }
    void TearDown() override {
        FileChooser::setChooser({});
        LinkOpener::setOpener({});
    }

    QuestionImportPage* open(QuestionImportPage::Setup setup = {}) {
        setup.readClipboard = [this] { return clip; };
        page = new QuestionImportPage(std::move(setup));
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    void readPaste() {
        page->findChild<QPushButton*>("pasteButton")->click();
        ASSERT_TRUE(waitUntil([&] { return page->state() == QuestionImportPage::State::review; }))
            << page->error().value_or("no error").toStdString() << " " << int(page->state());
        host.settle();
    }
    QStringList toasts() const { return toastsIn(host.root); }
    QStringList texts(const char* name) const {
        QStringList out;
        for (StyledLabel* l : page->findChildren<StyledLabel*>(name)) out << l->text();
        return out;
    }
    QList<Json> readerOps(const char* op) const {
        QList<Json> out;
        for (const Json& r : fake.requests())
            if (r["request"].is_object() && r["request"]["op"] == op) out << r["request"];
        return out;
    }

    FakeReader fake;
    FakeReader::Installed installed;
    test::TeacherViewHost host;
    WordClipboard clip = htmlClipboard();
    QuestionImportPage* page = nullptr;
};

TEST_F(ImportPageTest, TheStartScreenFromTheBankAndFromATest) {
    open();
    EXPECT_EQ(page->state(), QuestionImportPage::State::start);
    EXPECT_EQ(page->heading()->text(), "Add many questions at once");
    EXPECT_EQ(page->subtitle()->text(), "Into the question bank");
    auto* subjects = page->findChild<QComboBox*>("subjectBox");
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(subjects->currentText(), "Mathematics");
    EXPECT_EQ(page->subject(), 3);
    subjects->setCurrentIndex(1);
    emit subjects->activated(1);
    EXPECT_EQ(page->subject(), 5);
    EXPECT_EQ(page->findChild<QPushButton*>("addButton")->isVisible(), false);

    host.stack->pop();
    open({5, QStringLiteral("this test"), {}, {}, {}});
    EXPECT_EQ(page->findChild<QComboBox*>("subjectBox"), nullptr);
    EXPECT_EQ(page->subtitle()->text(), "Into \"this test\" and the question bank");
    EXPECT_EQ(page->subject(), 5);

    // The cards stand side by side only above 820 px.
    QWidget* ways = page->findChild<QWidget*>("ways");
    ways->resize(821, 300);
    EXPECT_TRUE(page->waysSideBySide());
    ways->resize(820, 300);
    EXPECT_FALSE(page->waysSideBySide());

    QStringList opened;
    LinkOpener::setOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    page->findChild<QPushButton*>("sampleButton")->click();
    page->findChild<QPushButton*>("templateButton")->click();
    const QString site = host.app->api().baseUrl();
    EXPECT_EQ(opened, (QStringList{site + "/templates/Quillbrook-Questions-Sample.docx", site + "/templates/Quillbrook-Questions-Template.xlsx"}));
}

// Without a browser the templates are offered as files, as slips and reports
// are: what is saved is what the browser would have been given.
TEST_F(ImportPageTest, WhenNoBrowserOpensATemplateIsSavedToAFile) {
    const QByteArray sheet = QByteArray("PK\x03\x04") + QByteArray(1, '\0') + "the template's cells";
    host.session.service.routeSite("GET", "/templates/Quillbrook-Questions-Template.xlsx",
                                   [sheet](const test::FakeHttpServer::Request&) {
                                       return test::FakeHttpServer::Reply::raw(sheet).withHeader(
                                           "Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
                                   });
    QStringList opened;
    LinkOpener::setOpener([&](const QUrl& url) {
        opened << url.toString();
        return false;
    });
    QTemporaryDir dir;
    QList<FileChoice> choices;
    FileChooser::setChooser([&](QWidget*, FileChoice choice) -> QCoro::Task<std::optional<QString>> {
        choices << choice;
        co_return dir.filePath("template.xlsx");
    });
    open();
    const struct {
        const char* button;
        const char* title;
    } cases[] = {{"sampleButton", "The Word sample paper could not be opened in the browser."},
                 {"templateButton", "The Excel template could not be opened in the browser."}};
    for (const auto& c : cases) {
        page->findChild<QPushButton*>(c.button)->click();
        ASSERT_TRUE(waitUntil([&] { return host.shownDialog("askDialog") != nullptr; })) << c.button;
        QDialog* asked = host.shownDialog("askDialog");
        EXPECT_EQ(asked->findChild<StyledLabel*>("askTitle")->text(), c.title);
        asked->findChild<QPushButton*>(c.button == std::string("sampleButton") ? "answerNo" : "answerYes")->click();
        host.settle();
    }
    ASSERT_TRUE(waitUntil([&] { return toasts().contains("Saved to template.xlsx."); })) << toasts().join('|').toStdString();
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].suggestedName, "Quillbrook-Questions-template.xlsx");
    QFile saved(dir.filePath("template.xlsx"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), sheet);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(ImportPageTest, ASchoolWithoutSubjectsReadsWithNoSubject) {
    host.app->db()->setJson(QStringLiteral("subjects"), Json{{"list", Json::array()}});
    open();
    EXPECT_EQ(page->findChild<QComboBox*>("subjectBox")->count(), 0);
    EXPECT_FALSE(page->subject().has_value());
    readPaste();
    ASSERT_EQ(readerOps("paste").size(), 1);
    EXPECT_TRUE(readerOps("paste")[0]["subject_id"].is_null());
}

TEST_F(ImportPageTest, PastingReadsAtOnceAndAnRtfOnlyClipboardIsEmpty) {
    clip = WordClipboard{std::nullopt, QStringLiteral("{\\rtf1 x}"), std::nullopt};
    open({3, {}, {}, {}, {}});
    page->findChild<QPushButton*>("pasteButton")->click();
    host.settle();
    EXPECT_EQ(page->state(), QuestionImportPage::State::start);
    EXPECT_EQ(page->error(), "Nothing is copied yet. In Word, select the questions (Ctrl+A) and copy them (Ctrl+C), then press this again.");
    EXPECT_NE(page->findChild<QWidget*>("errorPanel"), nullptr);
    EXPECT_TRUE(fake.requests().isEmpty());

    clip = htmlClipboard();
    page->findChild<QPushButton*>("pasteButton")->click();
    // The wait text is chosen before the reading starts.
    EXPECT_EQ(page->state(), QuestionImportPage::State::reading);
    EXPECT_EQ(page->busy(), "Reading the questions…");
    EXPECT_FALSE(page->error().has_value());
    ASSERT_TRUE(waitUntil([&] { return page->state() == QuestionImportPage::State::review; }));
    const Json request = readerOps("paste").at(0);
    EXPECT_EQ(request["html"], "Version:0.9\r\n<p>1. Name a gas.</p>");
    EXPECT_EQ(request["text"], "1. Name a gas.");
    EXPECT_EQ(request["subject_id"], 3);
    EXPECT_EQ(page->heading()->text(), "Check the questions");
}

TEST_F(ImportPageTest, AChosenFileIsReadByItsNameAndACancelReadsNothing) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Term 2 paper.docx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 our paper");
    file.close();
    std::optional<QString> answer;
    QStringList filters;
    FileChooser::setChooser([&](QWidget*, FileChoice choice) -> QCoro::Task<std::optional<QString>> {
        filters = choice.nameFilters;
        co_return answer;
    });
    open({3, {}, {}, {}, {}});
    runTask(page->chooseFile());
    EXPECT_EQ(filters, QStringList{"Word or Excel (*.docx *.doc *.xlsx)"});
    EXPECT_EQ(page->state(), QuestionImportPage::State::start);
    EXPECT_TRUE(fake.requests().isEmpty());

    answer = path;
    page->findChild<QPushButton*>("chooseButton")->click();
    ASSERT_TRUE(waitUntil([&] { return page->state() == QuestionImportPage::State::review; }));
    EXPECT_EQ(readerOps("read").at(0)["name"], "Term 2 paper.docx");
}

TEST_F(ImportPageTest, AFileOverTwentyMegabytesIsRefusedUnread) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("scanned.docx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(20 * 1024 * 1024 + 1));
    file.close();
    FileChooser::setChooser([&](QWidget*, FileChoice) -> QCoro::Task<std::optional<QString>> { co_return path; });
    open({3, {}, {}, {}, {}});
    page->findChild<QPushButton*>("chooseButton")->click();
    ASSERT_TRUE(waitUntil([&] { return page->error().has_value(); }));
    EXPECT_EQ(page->error(),
              "That file is larger than 20 MB. Save it with smaller pictures, or split it, and choose it again.");
    EXPECT_EQ(page->state(), QuestionImportPage::State::start);
    EXPECT_TRUE(fake.requests().isEmpty());

    // Exactly 20 MB is read.
    ASSERT_TRUE(file.resize(20 * 1024 * 1024));
    page->findChild<QPushButton*>("chooseButton")->click();
    ASSERT_TRUE(waitUntil([&] { return page->state() == QuestionImportPage::State::review; }));
    EXPECT_EQ(readerOps("read").size(), 1);
}

TEST_F(ImportPageTest, FailuresShowOnTheStartScreenAndASuccessClearsThem) {
    fake.scenario(Json{{"reply", R"({"ok": false, "message": "No questions in this file."})"}});
    open({3, {}, {}, {}, {}});
    runTask(page->paste());
    host.settle();
    EXPECT_EQ(page->state(), QuestionImportPage::State::start);
    EXPECT_EQ(page->error(), "No questions in this file.");
    auto* panel = page->findChild<QWidget*>("errorPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->findChild<StyledLabel*>()->text() == "No questions in this file.");

    fake.scenario(ok(paper()));
    runTask(page->paste());
    EXPECT_FALSE(page->error().has_value());
    EXPECT_EQ(page->state(), QuestionImportPage::State::review);
}

TEST_F(ImportPageTest, AReadingWhoseRowsAreNoWholeNumbersIsRefused) {
    Json read = paper();
    read["items"][0]["row"] = 1.5;
    read["items"][1]["row"] = 1.7;
    fake.scenario(ok(read));
    open({3, {}, {}, {}, {}});
    runTask(page->paste());
    host.settle();
    EXPECT_EQ(page->state(), QuestionImportPage::State::start);
    EXPECT_EQ(page->error(), "The file could not be read.");
}

TEST_F(ImportPageTest, AReadingThatEndsAfterThePageClosedIsDropped) {
    fake.scenario(Json{{"reply", dumpJson(Json{{"ok", true}, {"items", Json::array()}}).toStdString()}, {"delay_ms", 400}});
    open({3, {}, {}, {}, {}});
    page->findChild<QPushButton*>("pasteButton")->click();
    EXPECT_EQ(page->state(), QuestionImportPage::State::reading);
    host.stack->pop();
    ASSERT_TRUE(waitUntil([&] { return fake.requests().size() == 1; }));
    host.settle();
    EXPECT_EQ(host.stack->depth(), 1);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(ImportPageTest, TheReviewOfAWordPaper) {
    open({3, QStringLiteral("Week 4"), {}, {}, {}});
    readPaste();
    QStringList chips;
    for (Chip* chip : page->findChild<QWidget*>("countChips")->findChildren<Chip*>()) chips << chip->text();
    EXPECT_EQ(chips, (QStringList{"4 ready", "1 need attention", "1 left out", "Read on this computer"}));
    EXPECT_EQ(page->findChildren<QWidget*>("warningNote").size(), 1);
    EXPECT_EQ(page->findChildren<QWidget*>("adviceNote").size(), 1);
    // The passage's panel again after the gap question broke it.
    EXPECT_EQ(texts("groupHeading"), QStringList(2, "PASSAGE · THE FARM · STAYS TOGETHER WHEN SHUFFLED, ITS QUESTIONS IN THIS ORDER"));

    QStringList titles;
    for (ImportItemCard* card : page->cards()) titles << card->title()->text();
    EXPECT_EQ(titles, (QStringList{"Question 1 · Objective", "Question 2 · Objective", "Question 3 · Fill in the gap",
                                   "Question 4 · Objective", "Question with no number · Theory · 5 marks",
                                   "Question 6 · Theory · 10 marks"}));
    EXPECT_EQ(page->card(1)->joinButton(), nullptr);
    for (qint64 row : {2, 3, 4, 5, 6}) EXPECT_NE(page->card(row)->joinButton(), nullptr) << row;
    EXPECT_EQ(page->card(3)->findChild<StyledLabel*>("accepted")->text(), "Accepted answers: evaporation · boiling");

    ImportItemCard* skipped = page->card(5);
    EXPECT_FALSE(skipped->keepBox()->isChecked());
    EXPECT_FALSE(skipped->keepBox()->isEnabled());
    EXPECT_DOUBLE_EQ(skipped->opacity(), 0.55);
    EXPECT_EQ(page->addButton()->text(), "Add 5 questions to \"Week 4\"");

    // "Not chosen" brings back the file's answer.
    ImportItemCard* first = page->card(1);
    EXPECT_TRUE(first->marked("B"));
    first->answerBox()->setCurrentIndex(first->answerBox()->findData("D"));
    emit first->answerBox()->activated(first->answerBox()->currentIndex());
    EXPECT_EQ(page->answers().value(1), "D");
    EXPECT_TRUE(first->marked("D"));
    EXPECT_FALSE(first->marked("B"));
    first->answerBox()->setCurrentIndex(0);
    emit first->answerBox()->activated(0);
    EXPECT_FALSE(page->answers().contains(1));
    EXPECT_TRUE(first->marked("B"));
    EXPECT_EQ(first->answerBox()->currentText(), "B");

    auto* unused = page->findChild<QWidget*>("unusedPanel");
    ASSERT_NE(unused, nullptr);
    QStringList reasons;
    for (Chip* chip : unused->findChildren<Chip*>()) reasons << chip->text();
    EXPECT_EQ(reasons, (QStringList{"Heading of the paper", "Not in any question"}));
}

// A draft that lacked only its answer is ready once the teacher picks one:
// its chip, its problem line and the count chips say so at once, and
// "Not chosen" brings the attention back.
TEST_F(ImportPageTest, PickingTheMissingAnswerMakesADraftReady) {
    open();
    readPaste();
    const auto counts = [&] {
        QStringList out;
        for (Chip* chip : page->findChild<QWidget*>("countChips")->findChildren<Chip*>())
            if (!chip->isHidden()) out << chip->text();
        return out;
    };
    ImportItemCard* draft = page->card(2);
    const auto status = [&] { return draft->findChild<Chip*>("statusChip")->text(); };
    const auto problemShown = [&] {
        for (StyledLabel* l : draft->findChildren<StyledLabel*>("problemLine"))
            if (!l->isHidden()) return true;
        return false;
    };
    ASSERT_EQ(status(), "Needs attention");
    EXPECT_TRUE(problemShown());

    draft->answerBox()->setCurrentIndex(draft->answerBox()->findData("A"));
    emit draft->answerBox()->activated(draft->answerBox()->currentIndex());
    host.settle();
    EXPECT_EQ(status(), "Ready");
    EXPECT_FALSE(problemShown());
    EXPECT_EQ(counts(), (QStringList{"5 ready", "1 left out", "Read on this computer"}));

    draft->answerBox()->setCurrentIndex(0);
    emit draft->answerBox()->activated(0);
    host.settle();
    EXPECT_EQ(status(), "Needs attention");
    EXPECT_TRUE(problemShown());
    EXPECT_EQ(counts(), (QStringList{"4 ready", "1 need attention", "1 left out", "Read on this computer"}));
}

// A draft that lacks more than its answer still needs attention with one.
TEST_F(ImportPageTest, AnAnswerAloneDoesNotReadyADraftShortOfOptions) {
    Json short_ = paper();
    short_["items"] = Json::array({Json{{"row", 1}, {"status", "draft"}, {"type", "single_choice"}, {"number", 1},
                                        {"stem", "Pick one."}, {"options", Json{{"A", "Yes"}, {"B", "No"}}},
                                        {"view", Json{{"options", Json{{"A", "Yes"}, {"B", "No"}}}}},
                                        {"problems", Json::array({"Only two options were found."})}}});
    fake.scenario(ok(short_));
    open();
    readPaste();
    ImportItemCard* draft = page->card(1);
    draft->answerBox()->setCurrentIndex(draft->answerBox()->findData("A"));
    emit draft->answerBox()->activated(draft->answerBox()->currentIndex());
    host.settle();
    EXPECT_EQ(draft->findChild<Chip*>("statusChip")->text(), "Needs attention");
}

TEST_F(ImportPageTest, AnExcelSheetTitlesByRowWithoutJoins) {
    fake.scenario(ok(paper("excel")));
    open({3, {}, {}, {}, {}});
    readPaste();
    EXPECT_EQ(page->card(1)->title()->text(), "Row 1 · No. 1 · Objective");
    EXPECT_EQ(page->card(5)->title()->text(), "Row 5 · Theory · 5 marks");
    for (ImportItemCard* card : page->cards()) EXPECT_EQ(card->joinButton(), nullptr);
}

TEST_F(ImportPageTest, TicksCountTheAddButton) {
    open({3, {}, {}, {}, {}});
    readPaste();
    for (ImportItemCard* card : page->cards())
        if (card->keepBox()->isEnabled()) card->keepBox()->click();
    EXPECT_EQ(page->addButton()->text(), "Add 0 questions");
    EXPECT_FALSE(page->addButton()->isEnabled());
    EXPECT_DOUBLE_EQ(page->card(1)->opacity(), 0.55);
    page->card(3)->keepBox()->click();
    EXPECT_EQ(page->addButton()->text(), "Add 1 question");
    EXPECT_TRUE(page->addButton()->isEnabled());
    EXPECT_EQ(page->dropped(), (QSet<qint64>{1, 2, 4, 6}));
}

// What the window shows at a point of a widget: its backing store, as
// painted, not the widget painted anew.
QImage onScreen(QWidget* widget, const QRect& area) {
    QWidget* window = widget->window();
    const QRect at(widget->mapTo(window, area.topLeft()), area.size());
    return QGuiApplication::primaryScreen()->grabWindow(window->winId(), at.x(), at.y(), at.width(), at.height()).toImage();
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

// The page's colour over `c` at 45 %: a dropped card shows at 55 %.
QColor dimmed(QColor c) {
    const QColor page = QColor::fromRgba(0xFFF3F5FF);
    const auto mix = [](int x, int y) { return int(std::lround(x * 0.55 + y * 0.45)); };
    return QColor(mix(c.red(), page.red()), mix(c.green(), page.green()), mix(c.blue(), page.blue()));
}

// A card is painted from a picture of itself: the screen still follows a
// tick dimming all of it, a chosen answer and a disabled button at once.
TEST_F(ImportPageTest, TheScreenFollowsTicksAnswersAndButtonsOfAPicturedCard) {
    PlatformMotion::instance().setDisableAnimations(true);
    open({3, {}, {}, {}, {}});
    readPaste();
    ImportItemCard* card = page->card(1);
    for (QScrollArea* area : page->findChildren<QScrollArea*>())
        if (area->widget() && area->widget()->isAncestorOf(card)) area->ensureWidgetVisible(card);
    host.settle();
    QWidget* rowC = card->optionRow("C");
    const QRect blank(5, rowC->height() / 2, 1, 1); // inside the row's border, left of its letter
    const auto shows = [&](QColor want) {
        const bool shown = waitUntil([&] { return near(onScreen(rowC, blank).pixelColor(0, 0), want); });
        if (!shown) ADD_FAILURE() << onScreen(rowC, blank).pixelColor(0, 0).name().toStdString() << " for " << want.name().toStdString();
        return shown;
    };
    const QColor white(Qt::white), green = QColor::fromRgba(0xFFDCFCE7);

    EXPECT_TRUE(shows(white));
    auto* face = card->findChild<CardFace*>();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->pictured());
    // The tick box is drawn by the face: its box follows a tick at once.
    QCheckBox* box = card->keepBox();
    const QImage ticked = onScreen(box, box->rect());
    EXPECT_NE(ticked, [&] { QImage blank = ticked; blank.fill(ticked.pixel(0, 0)); return blank; }()) << "no tick box on screen";
    page->keep(1, false);
    EXPECT_TRUE(shows(dimmed(white)));
    EXPECT_TRUE(waitUntil([&] { return onScreen(box, box->rect()) != ticked; }));
    page->choose(1, QStringLiteral("C"));
    EXPECT_TRUE(shows(dimmed(green)));
    page->keep(1, true);
    EXPECT_TRUE(shows(green));
    EXPECT_TRUE(waitUntil([&] { return onScreen(box, box->rect()) == ticked; }));
    // Pressed, the box looks so; let go outside it, it looks as before.
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_TRUE(waitUntil([&] { return onScreen(box, box->rect()) != ticked; })) << "no pressed look";
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(waitUntil([&] { return onScreen(box, box->rect()) == ticked; }));
    EXPECT_TRUE(box->isChecked());
    page->choose(1, std::nullopt); // the file's answer, B, again
    EXPECT_TRUE(shows(white));

    QPushButton* edit = card->editButton();
    const QImage enabled = onScreen(edit, edit->rect());
    card->setBusy(true);
    EXPECT_TRUE(waitUntil([&] { return onScreen(edit, edit->rect()) != enabled; }));
    card->setBusy(false);
    EXPECT_TRUE(waitUntil([&] { return onScreen(edit, edit->rect()) == enabled; }));
}

TEST_F(ImportPageTest, JoiningAndEditingKeepTicksAndAnswersByRow) {
    open({3, {}, {}, {}, {}});
    readPaste();
    page->keep(3, false);
    page->choose(4, QStringLiteral("A"));
    Json joined = paper();
    joined["items"].erase(1); // row 2 went into row 1
    fake.scenario(ok(Json{{"items", joined["items"]}}));
    page->card(2)->joinButton()->click();
    EXPECT_EQ(page->state(), QuestionImportPage::State::reviewBusy);
    EXPECT_EQ(page->busy(), "Saving…");
    EXPECT_FALSE(page->addButton()->isEnabled());
    EXPECT_FALSE(page->card(1)->editButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return page->state() == QuestionImportPage::State::review; }));
    host.settle();
    const Json join = readerOps("join").at(0);
    EXPECT_EQ(join["row"], 2);
    EXPECT_EQ(join["items"].size(), 6u);
    EXPECT_EQ(page->card(2), nullptr);
    EXPECT_FALSE(page->card(3)->keepBox()->isChecked());
    EXPECT_TRUE(page->card(4)->marked("A"));

    // The edit dialog starts from the item's own values and its record goes to the reader.
    page->card(4)->editButton()->click();
    EditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = host.root.findChild<EditDialog*>()) && dialog->isVisible(); }));
    EXPECT_TRUE(dialog->answerButton("C")->isChecked()); // not the review's "A"
    EXPECT_EQ(dialog->explanationLabel()->text(), "Explanation (optional)");
    dialog->kindButton("theory")->click();
    EXPECT_EQ(dialog->explanationLabel()->text(), "Marking guide (optional)");
    EXPECT_FALSE(dialog->optionBox("A")->isVisible());
    dialog->kindButton("single_choice")->click();
    dialog->stemBox()->setPlainText("How many goats are there?");
    fake.scenario(ok(Json{{"items", joined["items"]}}));
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return readerOps("edit").size() == 1 && page->state() == QuestionImportPage::State::review; }));
    const Json edit = readerOps("edit").at(0);
    EXPECT_EQ(edit["row"], 4);
    EXPECT_EQ(edit["data"]["stem"], "How many goats are there?");
    EXPECT_EQ(edit["data"]["answer"], "C");
    EXPECT_EQ(edit["data"]["options"]["E"], "");
    EXPECT_EQ(page->answers().value(4), "A");

    // Cancelled: nothing is asked.
    page->card(4)->editButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        dialog = nullptr;
        for (EditDialog* d : host.root.findChildren<EditDialog*>())
            if (d->isVisible()) dialog = d;
        return dialog != nullptr;
    }));
    dialog->cancelButton()->click();
    host.settle();
    EXPECT_EQ(readerOps("edit").size(), 1);
}

TEST_F(ImportPageTest, AddingAFileReadHereClosesWithTheReadyUuids) {
    QStringList added;
    qint64 answerAny = 0;
    open({3, QStringLiteral("this test"), [&](const QStringList& uuids) { added = uuids; }, [&](qint64 n) { answerAny = n; }, {}});
    QVariant closed;
    readPaste();
    // Row 2 is a draft without an answer; choose one for it.
    page->choose(2, QStringLiteral("A"));
    page->keep(6, false);
    page->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return host.stack->top() != page; }));
    host.settle();
    EXPECT_EQ(added.size(), 4); // rows 1 to 4
    for (const QString& uuid : added) EXPECT_TRUE(host.app->question(uuid).has_value());
    EXPECT_EQ(answerAny, 1);
    EXPECT_TRUE(toasts().contains("4 questions added to \"this test\". They go up to the school at the next sync.")) << toasts().join("|").toStdString();
}

// Read by a server: the bodies it got, a failure to reach it, and adding
// questions that are not here yet.
class ServerImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        host.session.routes->importReply = paper();
    }
    QuestionImportPage* open(QuestionImportPage::Setup setup = {}) {
        setup.readClipboard = [] { return htmlClipboard(); };
        page = new QuestionImportPage(std::move(setup));
        (void)host.stack->push(page);
        host.settle();
        runTask(page->paste());
        host.settle();
        return page;
    }
    QStringList toasts() const { return toastsIn(host.root); }
    test::FakeHttpServer::Reply dropped() {
        test::FakeHttpServer::Reply reply;
        reply.dropConnection = true;
        return reply;
    }

    test::TeacherViewHost host;
    QuestionImportPage* page = nullptr;
};

TEST_F(ServerImportTest, TheWaitTextFollowsWhereTheFileWillBeRead) {
    auto* empty = new QuestionImportPage({});
    (void)host.stack->push(empty);
    host.settle();
    EXPECT_EQ(empty->waitText(), "Reading the questions on Quillbrook online…");
    runTask(host.app->adoptExamServer(host.session.link()));
    EXPECT_EQ(empty->waitText(), "Reading the questions on the school's exam server…");
}

TEST_F(ServerImportTest, AnOfflineJoinChangesNothingAndSettingAsideOfflineStillCloses) {
    open({3, {}, {}, {}, {}});
    ASSERT_EQ(page->state(), QuestionImportPage::State::review);
    EXPECT_EQ(page->findChild<Chip*>("placeChip")->text(), "Read on Quillbrook online");
    const Json before = page->file()->data();
    host.session.service.route("POST", "/school/question-imports/import-1/questions/2/join", dropped());
    runTask(page->join(2));
    host.settle();
    EXPECT_EQ(page->file()->data(), before);
    EXPECT_TRUE(toasts().contains("The server that read this file cannot be reached now. Try again when connected."));
    EXPECT_EQ(page->state(), QuestionImportPage::State::review);

    host.session.service.route("DELETE", "/school/question-imports/import-1", dropped());
    page->asideButton()->click();
    ASSERT_TRUE(waitUntil([&] { return host.stack->top() != page; }));
    EXPECT_TRUE(host.session.routes->importDiscards().isEmpty());
}

TEST_F(ServerImportTest, SettingAsideDiscardsTheServersImport) {
    open({3, {}, {}, {}, {}});
    page->asideButton()->click();
    ASSERT_TRUE(waitUntil([&] { return host.stack->top() != page; }));
    EXPECT_EQ(host.session.routes->importDiscards(), QStringList{"import-1"});
}

TEST_F(ServerImportTest, ThreeAddedOnTheServerThatAreNotHereYet) {
    host.session.routes->acceptReply = Json{{"added", 3}, {"drafts", 1}, {"ready", Json::array({"r-1", "r-2", "r-3"})}};
    QStringList added;
    open({3, {}, [&](const QStringList& uuids) { added = uuids; }, {}, {}});
    page->keep(4, false);
    page->choose(1, QStringLiteral("C"));
    runTask(page->add());
    host.settle();
    EXPECT_EQ(added, (QStringList{"r-1", "r-2", "r-3"}));
    ASSERT_EQ(host.session.routes->importAccepts().size(), 1);
    EXPECT_EQ(host.session.routes->importAccepts()[0]["body"],
              (Json{{"rows", Json::array({1, 2, 3, 6})}, {"answers", Json{{"1", "C"}}}}));
    EXPECT_TRUE(toasts().contains("3 questions added to the bank, and 1 draft to finish in the bank. They are on Quillbrook "
                                  "online and come to this computer at the next sync."))
        << toasts().join("|").toStdString();
}

TEST_F(ServerImportTest, ThreeAddedOnTheExamServerThatAreNotHereYet) {
    runTask(host.app->adoptExamServer(host.session.link()));
    runTask(host.app->acceptExamServerLogin(Json{{"token", host.session.examServer().token()}, {"exam_server", true}}));
    host.session.serverRoutes().importReply = paper();
    host.session.serverRoutes().acceptReply = Json{{"added", 3}, {"ready", Json::array({"x-1", "x-2", "x-3"})}};
    open({3, QStringLiteral("Week 4"), {}, {}, {}});
    ASSERT_TRUE(page->file() && page->file()->onExamServer());
    EXPECT_EQ(page->findChild<Chip*>("placeChip")->text(), "Read on the school's exam server");
    runTask(page->add());
    host.settle();
    ASSERT_EQ(host.session.serverRoutes().importAccepts().size(), 1);
    EXPECT_TRUE(host.session.routes->importAccepts().isEmpty());
    EXPECT_TRUE(toasts().contains("3 questions added to \"Week 4\". They are on the school's exam server and come to this "
                                  "computer at the next sync."))
        << toasts().join("|").toStdString();
}

TEST_F(ServerImportTest, AFailedAddKeepsTheReviewAndCallsNothingBack) {
    bool called = false;
    open({3, {}, [&](const QStringList&) { called = true; }, {}, {}});
    host.session.service.route("POST", "/school/question-imports/import-1/accept", dropped());
    runTask(page->add());
    host.settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(host.stack->top(), page);
    EXPECT_EQ(page->state(), QuestionImportPage::State::review);
    EXPECT_TRUE(toasts().contains("The server that read this file cannot be reached now. Try again when connected."));
}

} // namespace
} // namespace qb

namespace qb {
namespace {

TEST_F(ServerImportTest, TheEditorTakesTheReadyQuestionsAndAnswerAny) {
    TQuestion held = test::teacherQuestion("held");
    host.app->saveQuestion(held);
    TAssessment a = test::teacherAssessment("t1");
    a.authorId = 900;
    a.title.clear();
    a.questions = {QuestionRef::ofUuid("held")};
    host.app->saveAssessment(a);
    auto* editor = new AssessmentEditorPage(*host.app->assessment("t1"), false);
    (void)host.stack->push(editor);
    host.settle();
    host.session.routes->acceptReply = Json{{"added", 2}, {"ready", Json::array({"held", "new-1"})}};
    host.session.routes->questions = Json::array({test::serverQuestion(test::teacherQuestion("new-1"))});

    editor->questionSection()->findChild<QPushButton*>("addMany")->click();
    host.settle();
    page = qobject_cast<QuestionImportPage*>(host.stack->top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->subtitle()->text(), "Into \"this test\" and the question bank");
    EXPECT_EQ(page->subject(), 3);
    // The editor passes the real clipboard reader: put the paste there.
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p>1. Name a gas.</p>"));
    QGuiApplication::clipboard()->setMimeData(data);
    runTask(page->paste());
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(page->state(), QuestionImportPage::State::review);
    EXPECT_TRUE(host.session.routes->importReads()[0].body.contains("Version:0.9"));
    page->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return host.stack->top() == editor; }));
    host.settle();
    EXPECT_EQ(editor->working().questions, (QList<QuestionRef>{QuestionRef::ofUuid("held"), QuestionRef::ofUuid("new-1")}));
    EXPECT_EQ(host.app->assessment("t1")->questions, editor->working().questions); // saved quietly
    EXPECT_EQ(editor->working().settings["answer_any"], 1);
}

} // namespace
} // namespace qb
