#include "quillbrook_desktop/teacher/views/pickers.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "teacher_view_host.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

QStringList rowTexts(const PickerDialog& picker) {
    QStringList out;
    for (QCheckBox* box : picker.rows()) out << box->text();
    return out;
}

void type(PickerDialog& picker, const QString& text) {
    picker.searchBox()->setText(text);
    test::TeacherViewHost::settle();
}

void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    button->click();
    test::TeacherViewHost::settle();
}

TEST(SearchWordsTest, WordsAreTrimmedLowerCasedAndAllMustMatch) {
    EXPECT_EQ(searchWords("  Ada   OBI "), (QStringList{"ada", "obi"}));
    EXPECT_TRUE(searchWords("   ").isEmpty());
    EXPECT_TRUE(matchesWords("Ada Obi GF/001", {"obi", "gf/0"}));
    EXPECT_FALSE(matchesWords("Ada Obi GF/001", {"obi", "bola"}));
    EXPECT_TRUE(matchesWords("anything", {}));
}

class PickersTest : public ::testing::Test {
protected:
    Roster roster = Roster::fromJson(test::TeacherViewHost::rosterJson());
    QWidget window;
};

TEST_F(PickersTest, StudentsShowByClassAndOnlyWithAKnownClass) {
    StudentPicker picker(roster, {}, &window);
    EXPECT_EQ(picker.windowTitle(), "Students by name");
    EXPECT_EQ(picker.headings(), (QStringList{"JSS 1A", "JSS 1B"}));
    EXPECT_EQ(rowTexts(picker), (QStringList{"Ada Obi", "Bola Ade", "Chidi Eze"}));
    EXPECT_EQ(picker.countLine()->text(), "0 chosen");
    EXPECT_EQ(picker.tickAllButton(), nullptr);
    EXPECT_EQ(picker.clearAllButton(), nullptr);
    EXPECT_EQ(picker.chooseButton()->text(), "Choose 0");

    // Dayo has no class and Efe's class is unknown: not even their names
    // find them.
    type(picker, "Dayo");
    EXPECT_TRUE(picker.rows().isEmpty());
    EXPECT_EQ(picker.emptyText(), "No student matches \"Dayo\".");
    type(picker, "  efe uko ");
    EXPECT_EQ(picker.emptyText(), "No student matches \"efe uko\".");
    // The admission number finds, in any case.
    type(picker, "gf/013");
    EXPECT_EQ(rowTexts(picker), (QStringList{"Chidi Eze"}));
    EXPECT_EQ(picker.headings(), (QStringList{"JSS 1B"}));
    EXPECT_EQ(picker.countLine()->text(), "0 chosen · 1 found");
    // Only spaces: no search at all.
    type(picker, "   ");
    EXPECT_EQ(picker.countLine()->text(), "0 chosen");
    EXPECT_EQ(picker.tickAllButton(), nullptr);
    EXPECT_EQ(picker.rows().size(), 3);
}

TEST_F(PickersTest, TickAllAddsAndClearAllClearsHiddenTicks) {
    StudentPicker picker(roster, {13}, &window);
    EXPECT_EQ(picker.countLine()->text(), "1 chosen");
    type(picker, "ad");
    ASSERT_NE(picker.tickAllButton(), nullptr);
    EXPECT_EQ(picker.tickAllButton()->text(), "Tick all 2"); // Ada Obi, Bola Ade
    click(picker.tickAllButton());
    EXPECT_EQ(picker.picked(), (QList<qint64>{13, 11, 12})); // adds, keeps Chidi
    EXPECT_EQ(picker.chooseButton()->text(), "Choose 3");
    EXPECT_EQ(picker.tickAllButton()->text(), "Untick all 2");
    // Unticking a row removes it; ticking adds it at the end.
    click(picker.rows().first());
    EXPECT_EQ(picker.picked(), (QList<qint64>{13, 12}));
    EXPECT_EQ(picker.tickAllButton()->text(), "Tick all 2");
    click(picker.rows().first());
    EXPECT_EQ(picker.picked(), (QList<qint64>{13, 12, 11}));
    // With all the found ticked, the button takes off only them.
    click(picker.tickAllButton());
    EXPECT_EQ(picker.picked(), (QList<qint64>{13}));
    // "Clear all" also clears Chidi, whom the search hides.
    click(picker.clearAllButton());
    EXPECT_TRUE(picker.picked().isEmpty());
    EXPECT_EQ(picker.clearAllButton(), nullptr);
}

TEST_F(PickersTest, ChoosingGivesTheTicksAndCancellingNothing) {
    window.show();
    auto* chosen = new StudentPicker(roster, {12}, &window);
    std::optional<std::optional<QList<qint64>>> first;
    auto run = [](StudentPicker* p, std::optional<std::optional<QList<qint64>>>* out) -> QCoro::Task<void> {
        *out = co_await p->ask();
    };
    auto task = run(chosen, &first);
    test::TeacherViewHost::settle();
    EXPECT_TRUE(chosen->searchBox()->hasFocus());
    click(chosen->rows().first()); // Ada
    click(chosen->chooseButton());
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (QList<qint64>{12, 11}));

    auto* cancelled = new StudentPicker(roster, {12}, &window);
    std::optional<std::optional<QList<qint64>>> second;
    auto task2 = run(cancelled, &second);
    test::TeacherViewHost::settle();
    click(cancelled->cancelButton());
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, std::nullopt);

    // Nothing picked still chooses: an empty set.
    auto* empty = new StudentPicker(roster, {}, &window);
    std::optional<std::optional<QList<qint64>>> third;
    auto task3 = run(empty, &third);
    test::TeacherViewHost::settle();
    click(empty->chooseButton());
    ASSERT_TRUE(third && *third);
    EXPECT_TRUE((*third)->isEmpty());
}

TEST_F(PickersTest, AnEmptyRosterSaysTheListsComeWithTheFirstSync) {
    StudentPicker picker(Roster{}, {}, &window);
    for (const QString& text : {QString(), QStringLiteral("Ada")}) {
        type(picker, text);
        EXPECT_EQ(picker.emptyText(), "The class lists come with the first sync.");
    }
}

TEST_F(PickersTest, MultiPickerGroupsInOrderOfFirstMatch) {
    const QList<PickItem> items = {
        {"Algebra", "Week 1", "Term 2", 1},
        {"Loose one", std::nullopt, std::nullopt, 2},
        {"Angles", std::nullopt, "Geometry", 3},
        {"Area", "Week 2", "Term 2", 4},
        {"Loose two", std::nullopt, std::nullopt, 5},
    };
    MultiPicker picker("Choose topics", items, {}, "Find a topic", "Nothing to choose yet.", &window);
    EXPECT_EQ(picker.windowTitle(), "Choose topics");
    EXPECT_EQ(picker.searchBox()->placeholderText(), "Find a topic");
    EXPECT_EQ(rowTexts(picker), (QStringList{"Algebra", "Area", "Loose one", "Loose two", "Angles"}));
    EXPECT_EQ(picker.headings(), (QStringList{"Term 2", "Geometry"}));
    // The group and the detail are searched too.
    type(picker, "geometry");
    EXPECT_EQ(rowTexts(picker), (QStringList{"Angles"}));
    type(picker, "week");
    EXPECT_EQ(rowTexts(picker), (QStringList{"Algebra", "Area"}));
    type(picker, "zzz");
    EXPECT_EQ(picker.emptyText(), "Nothing matches \"zzz\".");

    MultiPicker none("Choose", {}, {}, "Find", "Nothing to choose yet.", &window);
    type(none, "x");
    EXPECT_EQ(none.emptyText(), "Nothing to choose yet.");
}

} // namespace
} // namespace qb
