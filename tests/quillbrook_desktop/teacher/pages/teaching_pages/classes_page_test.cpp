#include "quillbrook_desktop/teacher/pages/teaching_pages/classes_page.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/page_texts.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(TeacherPercent, RoundsHalvesAwayFromZeroAndShowsADashWithoutAValue) {
    EXPECT_EQ(teacherPercent(0.625), "63%");
    EXPECT_EQ(teacherPercent(0.005), "1%");
    EXPECT_EQ(teacherPercent(0.0), "0%");
    EXPECT_EQ(teacherPercent(1.0), "100%");
    EXPECT_EQ(teacherPercent(std::nullopt), "—");
}

TEST(ShownValue, WritesEachKindOfValueAsText) {
    const std::pair<Json, QString> cases[] = {
        {Json("JSS 1A"), "JSS 1A"},       {Json(12), "12"},       {Json(2.5), "2.5"},
        {Json(nullptr), ""},              {Json(true), "true"},   {Json::array({"Fractions", 3}), "Fractions, 3"},
        {Json{{"a", 1}}, "{\"a\":1}"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(shownValue(value), text) << value.dump();
    EXPECT_EQ(shownField(Json{{"name", "Ada"}}, "level"), "");
    EXPECT_EQ(shownField(Json::array(), "name"), "");
}

TEST(ClassChoice, FallsBackToTheFirstClassAndSortsNamesByCode) {
    Roster roster = Roster::fromJson(test::TeacherViewHost::rosterJson());
    EXPECT_EQ(shownClass(roster, std::nullopt)->id, 3);
    EXPECT_EQ(shownClass(roster, 4)->id, 4);
    EXPECT_EQ(shownClass(roster, 77)->id, 3); // gone from the roster
    EXPECT_FALSE(shownClass(Roster{}, 3));

    QList<RosterStudent> students = {{1, "ada"}, {2, "Zainab"}, {3, "Bola"}, {4, "ada"}};
    QList<qint64> ids;
    for (const RosterStudent& s : byName(students)) ids << s.id;
    EXPECT_EQ(ids, (QList<qint64>{3, 2, 1, 4})); // capitals first; one name keeps roster order
}

class ClassesPageTest : public ::testing::Test {
protected:
    // Stores an assessment of `kind` with hand-ins of (student, score).
    void store(const QString& uuid, const QString& kind, const QList<std::pair<qint64, double>>& handIns,
               bool deleted = false) {
        TAssessment a = test::teacherAssessment(uuid, kind);
        a.deleted = deleted;
        host.app->db()->takeAssessment(test::serverAssessment(a));
        int n = 0;
        for (const auto& [student, score] : handIns) {
            ++n;
            host.app->db()->takeResult(
                test::handIn(uuid + "-h" + QString::number(n), uuid, student, score, n > 1 && student == 11));
        }
    }
    void refresh() {
        host.app->notifyListeners();
        host.settle();
    }
    QStringList cells(const char* name) const {
        QStringList out;
        for (auto* row : page->findChildren<QWidget*>("studentRow"))
            out << row->findChild<StyledLabel*>(name)->text();
        return out;
    }
    ChoiceBox* box(qint64 classId) const { return page->findChild<ChoiceBox*>("class-" + QString::number(classId)); }

    test::TeacherViewHost host;
    ClassesPage* page = nullptr;
};

TEST_F(ClassesPageTest, AnEmptyRosterShowsOnlyTheFirstSyncPanel) {
    page = host.put(new ClassesPage(host.page));
    auto* text = page->findChild<StyledLabel*>("emptyText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Your school's classes come with the first sync. Connect to the internet, then press the "
                            "sync button at the top.");
    EXPECT_EQ(page->findChild<QWidget*>("classesColumns"), nullptr);
}

TEST_F(ClassesPageTest, CountsEveryHandInOfExamsAndTestsOnly) {
    host.storeRoster();
    // Ada: 0.5, then an extra attempt at 0.75; Bola sat only practice and a
    // deleted test; Chidi sat an exam.
    store("t1", "test", {{11, 0.5}, {11, 0.75}});
    store("p1", "practice", {{11, 1.0}, {12, 1.0}});
    store("gone", "test", {{11, 0.0}, {12, 0.0}}, true);
    store("e1", "exam", {{13, 0.9}});
    const QHash<qint64, HandInTally> tallies = tallyHandIns(*host.app);
    EXPECT_EQ(tallies.value(11).sat, 2);
    EXPECT_EQ(teacherPercent(tallies.value(11).average()), "63%");
    EXPECT_FALSE(tallies.contains(12));
    EXPECT_EQ(tallies.value(13).sat, 1);

    page = host.put(new ClassesPage(host.page));
    EXPECT_EQ(cells("studentName"), (QStringList{"Ada Obi", "Bola Ade"}));
    EXPECT_EQ(cells("admissionNo"), (QStringList{"GF/001", ""}));
    EXPECT_EQ(cells("sat"), (QStringList{"2", "0"}));
    EXPECT_EQ(cells("average"), (QStringList{"63%", "—"}));
}

TEST_F(ClassesPageTest, TheListCountsStudentsPerClassAndAClickChoosesOne) {
    host.storeRoster();
    page = host.put(new ClassesPage(host.page));
    ASSERT_TRUE(box(3) && box(4));
    EXPECT_TRUE(box(3)->selected());
    EXPECT_EQ(box(3)->findChild<StyledLabel*>("classCount")->text(), "2");
    EXPECT_EQ(box(4)->findChild<StyledLabel*>("classCount")->text(), "1");
    EXPECT_EQ(page->findChild<QWidget*>("classSide")->width(), ClassesPage::kListWidth);

    QTest::mouseClick(box(4), Qt::LeftButton);
    host.settle();
    EXPECT_EQ(page->chosen(), 4);
    EXPECT_TRUE(box(4)->selected());
    EXPECT_FALSE(box(3)->selected());
    EXPECT_EQ(page->findChild<QWidget*>("classBody")->findChild<StyledLabel*>("className")->text(), "JSS 1B");
    EXPECT_EQ(page->findChild<Chip*>("studentCount")->text(), "1 student");
    // Dayo (no class) and Efe (an unknown class) are under no class.
    EXPECT_EQ(cells("studentName"), QStringList{"Chidi Eze"});
}

TEST_F(ClassesPageTest, AChosenClassGoneAfterASyncFallsBackToTheFirstAndAnEmptyClassHasOnlyTheHeader) {
    host.storeRoster();
    page = host.put(new ClassesPage(host.page));
    page->choose(4);
    host.settle();
    Json roster = test::TeacherViewHost::rosterJson();
    roster["classes"] = Json::array({Json{{"id", 5}, {"name", "SS 2"}}, Json{{"id", 3}, {"name", "JSS 1A"}}});
    host.app->db()->setJson("roster", roster);
    refresh();
    EXPECT_TRUE(box(5)->selected());
    EXPECT_EQ(box(4), nullptr);
    EXPECT_EQ(page->findChild<Chip*>("studentCount")->text(), "0 students");
    EXPECT_NE(page->findChild<QWidget*>("tableHeader"), nullptr);
    EXPECT_TRUE(cells("studentName").isEmpty());
}

TEST_F(ClassesPageTest, NamesSortByCodeInTheTable) {
    Json roster = test::TeacherViewHost::rosterJson();
    roster["students"] = Json::array({Json{{"id", 21}, {"name", "ada"}, {"class_id", 3}},
                                      Json{{"id", 22}, {"name", "Zainab"}, {"class_id", 3}}});
    host.app->db()->setJson("roster", roster);
    page = host.put(new ClassesPage(host.page));
    EXPECT_EQ(cells("studentName"), (QStringList{"Zainab", "ada"}));
}

} // namespace
} // namespace qb
