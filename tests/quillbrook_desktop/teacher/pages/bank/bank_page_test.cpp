// The question bank section offscreen: what is loaded under each status,
// the subject chips' counts, the search as one piece, the 200-card limit,
// the columns and the subject a new question takes.
#include "quillbrook_desktop/teacher/pages/bank/question_bank_page.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/teacher/pages/bank/passages_page.h"
#include "quillbrook_desktop/teacher/pages/import/question_import_page.h"
#include "quillbrook/teacher/record_time.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_question_card.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

QStringList uuids(const QList<TQuestion>& list) {
    QStringList out;
    for (const TQuestion& q : list) out << q.uuid;
    return out;
}

TEST(BankRulesTest, FiltersAndNewSubject) {
    TQuestion photo = test::teacherQuestion("q1");
    photo.stem = "Define photosynthesis.";
    photo.topic = "Plants";
    photo.status = "approved";
    TQuestion newton = test::teacherQuestion("q2", 5);
    newton.topic = "Newton's laws";
    newton.authorId = 901;
    newton.status = "approved";
    TQuestion unfinished = test::teacherQuestion("q3");
    unfinished.status = "approved";
    unfinished.dirty = true;
    unfinished.correct.reset();
    TQuestion noTopic = test::teacherQuestion("q4");
    noTopic.topic.reset();
    TQuestion old = test::teacherQuestion("q5");
    old.status = "retired";
    const QList<TQuestion> all{photo, newton, unfinished, noTopic, old};

    struct Case {
        const char* name;
        BankFilters filters;
        QStringList shown;
    };
    const auto with = [](auto set) {
        BankFilters f;
        set(f);
        return f;
    };
    const QList<Case> cases{
        {"two words must occur whole", with([](auto& f) { f.search = "photo synthesis"; }), {}},
        {"a stem piece in any case", with([](auto& f) { f.search = " PHOTOSYN "; }), {"q1"}},
        {"the topic alone", with([](auto& f) { f.search = "newton"; }), {"q2"}},
        {"ready", with([](auto& f) { f.status = "ready"; }), {"q1", "q2"}},
        {"changed with a problem is a draft", with([](auto& f) { f.status = "draft"; }), {"q3", "q4"}},
        {"retired", with([](auto& f) { f.status = "retired"; }), {"q5"}},
        {"mine only", with([](auto& f) { f.mineOnly = true; }), {"q1", "q3", "q4", "q5"}},
        {"a subject", with([](auto& f) { f.subject = 5; }), {"q2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(uuids(shownBankQuestions(all, c.filters, 900)), c.shown) << c.name;

    const QList<SchoolSubject> school{{"ENG", 5, "English"}, {"MTH", 3, "Mathematics"}};
    EXPECT_EQ(newBankQuestionSubject(with([](auto& f) { f.subject = 8; }), {3}, school), 8);
    EXPECT_EQ(newBankQuestionSubject({}, {3, 5}, school), 3);
    EXPECT_EQ(newBankQuestionSubject({}, {}, school), 5);
    EXPECT_EQ(newBankQuestionSubject({}, {}, {}), 0);
    EXPECT_EQ(bankColumns(1000), 1);
    EXPECT_EQ(bankColumns(1001), 2);
}

class BankPageTest : public ::testing::Test {
protected:
    void SetUp() override { host.storeRoster(); }
    void take(TQuestion q, int minute = 0) {
        q.updatedAt = RecordTime::utc(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC).addSecs(60 * minute));
        host.app->db()->takeQuestion(test::serverQuestion(q));
    }
    QuestionBankPage* open() {
        host.app->notifyListeners();
        host.settle();
        return host.put(new QuestionBankPage);
    }
    static QStringList chips(QWidget* page) {
        QStringList out;
        for (ChoiceChip* chip : page->findChildren<ChoiceChip*>("subjectChip")) out << chip->text();
        return out;
    }
    static QString empty(QWidget* page) {
        auto* label = page->findChild<StyledLabel*>("emptyText");
        return label ? label->text() : QString();
    }
    void status(QWidget* page, const QString& key) {
        page->findChild<ChoiceChip*>("status-" + key)->click();
        host.settle();
    }
    test::TeacherViewHost host;
};

TEST_F(BankPageTest, AnEmptyBankUnderEveryFilter) {
    TQuestion old = test::teacherQuestion("q1");
    old.status = "retired";
    take(old);
    QuestionBankPage* page = open();
    const QString bankEmpty =
        "The bank is empty. Write your first question, or wait for the first sync to bring the school's.";
    for (const char* key : {"all", "ready", "draft"}) {
        status(page, key);
        EXPECT_EQ(empty(page), bankEmpty) << key;
        EXPECT_EQ(chips(page), QStringList{"All subjects · 0"}) << key;
    }
    status(page, "retired");
    EXPECT_EQ(uuids(page->shown()), QStringList{"q1"});
    EXPECT_EQ(chips(page), QStringList({"All subjects · 1", "Mathematics · 1"}));
}

TEST_F(BankPageTest, RetiredOnlyUnderRetiredAndChipsCountLoaded) {
    TQuestion english = test::teacherQuestion("e1", 5);
    english.status = "approved";
    take(english, 3);
    take(test::teacherQuestion("m1"), 2);
    TQuestion old = test::teacherQuestion("m2");
    old.status = "retired";
    take(old, 1);
    TQuestion unknown = test::teacherQuestion("x1", 77);
    take(unknown, 0);
    QuestionBankPage* page = open();
    EXPECT_EQ(uuids(page->shown()), QStringList({"e1", "m1", "x1"}));
    EXPECT_EQ(chips(page), QStringList({"All subjects · 3", "English · 1", "Mathematics · 1", "Subject · 1"}));
    status(page, "retired");
    EXPECT_EQ(uuids(page->shown()), QStringList{"m2"});
    EXPECT_EQ(chips(page), QStringList({"All subjects · 4", "English · 1", "Mathematics · 2", "Subject · 1"}));

    // A subject chip narrows; the search does not change the counts.
    status(page, "all");
    page->findChildren<ChoiceChip*>("subjectChip").at(2)->click();
    host.settle();
    EXPECT_EQ(page->filters().subject, 3);
    EXPECT_EQ(uuids(page->shown()), QStringList{"m1"});
    page->searchBox()->setText("nothing like it");
    host.settle();
    EXPECT_EQ(empty(page), "Nothing matches.");
    EXPECT_EQ(chips(page).first(), "All subjects · 3");
}

TEST_F(BankPageTest, AtMostTwoHundredCardsInTwoColumnsWhenWide) {
    for (int i = 0; i < 250; ++i) take(test::teacherQuestion(QStringLiteral("q%1").arg(i, 3, 10, QLatin1Char('0'))), i);
    QuestionBankPage* page = open();
    EXPECT_EQ(page->shown().size(), 250);
    const QList<TeacherQuestionCard*> cards = page->findChildren<TeacherQuestionCard*>();
    ASSERT_EQ(cards.size(), kMostBankCards);
    // The most recently changed first.
    EXPECT_EQ(page->shown().first().uuid, "q249");
    EXPECT_EQ(page->shown().at(199).uuid, "q050");
    // The host's 1280-pixel window leaves more than 1000 for the cards.
    EXPECT_EQ(page->cardColumns(), 2);
    host.root.resize(900, 800);
    host.stack->resize(900, 800);
    host.settle();
    EXPECT_EQ(page->cardColumns(), 1);
}

TEST_F(BankPageTest, TheThreeWaysIn) {
    QList<qint64> subjects;
    setQuestionEditor([&](const TQuestion& q, bool isNew) {
        EXPECT_TRUE(isNew);
        subjects.append(q.subjectId);
        return new QWidget;
    });
    QuestionBankPage* page = open();
    page->findChild<QPushButton*>("writeQuestion")->click();
    host.settle();
    take(test::teacherQuestion("e1", 5));
    host.app->notifyListeners();
    host.settle();
    page->findChild<QPushButton*>("writeQuestion")->click();
    host.settle();
    setQuestionEditor({});
    // The school's first subject while the bank is empty, then the bank's.
    EXPECT_EQ(subjects, QList<qint64>({3, 5}));

    host.stack->pop();
    host.stack->pop();
    host.settle();
    page->findChild<QPushButton*>("addMany")->click();
    host.settle();
    EXPECT_NE(qobject_cast<QuestionImportPage*>(host.stack->top()), nullptr);
    host.stack->pop();
    page->findChild<QPushButton*>("passages")->click();
    host.settle();
    EXPECT_NE(qobject_cast<PassagesPage*>(host.stack->top()), nullptr);
}

} // namespace
} // namespace qb
