// The review's rules without widgets: items read leniently, titles, notes,
// the add button's words and the notice after adding, and the edit
// dialog's record.
#include "quillbrook_desktop/teacher/pages/import/import_items.h"
#include "quillbrook/teacher/question_imports.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(ImportItemsTest, AFieldOfTheWrongKindReadsAsMissing) {
    const ImportItem item = ImportItem::fromJson(Json{{"row", 4}, {"status", 7}, {"type", "theory"}, {"number", "12b"},
                                                      {"view", "not a record"}, {"options", Json::array({"x"})},
                                                      {"answer", 1}, {"keep_order", "yes"}, {"accepted", Json{{"a", 1}}},
                                                      {"marks", "ten"}, {"problems", Json::array({"One", 2})}, {"group", 3}});
    EXPECT_EQ(item.row, 4);
    EXPECT_EQ(item.status, "");
    EXPECT_EQ(item.number, "12b");
    EXPECT_FALSE(item.viewStem.has_value());
    EXPECT_TRUE(item.options.isEmpty());
    EXPECT_FALSE(item.answer.has_value());
    EXPECT_FALSE(item.keepOrder);
    EXPECT_TRUE(item.accepted.isEmpty());
    EXPECT_FALSE(item.marks.has_value());
    EXPECT_EQ(item.problems, QStringList{"One"});
    EXPECT_FALSE(item.group.has_value());
    EXPECT_EQ(ImportItem::fromJson(Json::array()).row, 0);
}

TEST(ImportItemsTest, ARowThatIsNoWholeNumberMarksItsItemAndTheFileIsRefusedWhereItIsTaken) {
    struct Case {
        Json row;
        std::optional<qint64> read; // none with `fails` false: no row
        bool fails;
    };
    const Case cases[] = {
        {4, 4, false},
        {4.0, 4, false},
        {-3, -3, false},
        {nullptr, std::nullopt, false},
        {"4", std::nullopt, false},
        {1.5, std::nullopt, true}, // 1.5 and 1.7 would both be row 1
        {1e300, std::nullopt, true},
        {-1e300, std::nullopt, true},
        {Json(std::numeric_limits<std::uint64_t>::max()), std::nullopt, true},
    };
    for (const Case& c : cases) {
        const Json item{{"row", c.row}};
        const std::string name = dumpJson(c.row).toStdString();
        // The review's reader stays lenient: the item is marked, not thrown
        // out, and the file is refused where it is taken.
        ImportItem read;
        EXPECT_NO_THROW(read = ImportItem::fromJson(Json{{"row", c.row}, {"stem", "Name the gas."}})) << name;
        EXPECT_EQ(read.rowUnreadable, c.fails) << name;
        EXPECT_EQ(read.row, c.read.value_or(0)) << name;
        EXPECT_EQ(read.stem, "Name the gas.") << name;
        if (c.fails) {
            EXPECT_THROW(importRow(item), JsonError) << name;
            continue;
        }
        EXPECT_EQ(importRow(item), c.read) << name;
    }
    // A file with one such item among good ones reads whole.
    const Json file{{"items", Json::array({Json{{"row", 1}}, Json{{"row", 1.5}}, Json{{"row", 3}}})}};
    ImportFileView view;
    EXPECT_NO_THROW(view = ImportFileView::of(file));
    ASSERT_EQ(view.items.size(), 3);
    EXPECT_EQ(view.items[2].row, 3);
    EXPECT_TRUE(view.items[1].rowUnreadable);
}

TEST(ImportItemsTest, ACountThatIsNoCountAFileCouldHoldIsZero) {
    const std::pair<Json, qint64> cases[] = {
        {3, 3}, {3.9, 3}, {nullptr, 0}, {"3", 0}, {-2, 0}, {1e300, 0}, {-1e300, 0},
        {Json(std::numeric_limits<std::uint64_t>::max()), 0},
    };
    for (const auto& [value, count] : cases) {
        const AddedCounts c = AddedCounts::fromJson(Json{{"added", value}, {"drafts", value}, {"not_here", value}});
        EXPECT_EQ(c.added, count) << dumpJson(value).toStdString();
        EXPECT_EQ(c.drafts, count) << dumpJson(value).toStdString();
        EXPECT_EQ(c.notHere, count) << dumpJson(value).toStdString();
    }
}

TEST(ImportItemsTest, TitlesNotesAndLabels) {
    ImportItem word = ImportItem::fromJson(Json{{"row", 7}, {"type", "single_choice"}, {"number", 3}});
    EXPECT_EQ(importCardTitle(word, true), "Question 3 · Objective");
    EXPECT_EQ(importCardTitle(word, false), "Row 7 · No. 3 · Objective");
    ImportItem theory = ImportItem::fromJson(Json{{"row", 9}, {"type", "theory"}});
    EXPECT_EQ(importCardTitle(theory, true), "Question with no number · Theory · 5 marks");
    EXPECT_EQ(importCardTitle(theory, false), "Row 9 · Theory · 5 marks");
    theory.marks = 12;
    EXPECT_EQ(importCardTitle(theory, true), "Question with no number · Theory · 12 marks");
    EXPECT_EQ(importCardTitle(ImportItem::fromJson(Json{{"type", "essay"}, {"number", 1}}), true), "Question 1 · essay");

    for (const char* warning : {"Two equations could not be read", "A table DID NOT COME ACROSS", "no questions found",
                                "3 lines are not in any question", "Row 4 was left out"})
        EXPECT_TRUE(importNoteWarns(QString::fromUtf8(warning))) << warning;
    EXPECT_FALSE(importNoteWarns("Answers were taken from the key at the end."));

    EXPECT_EQ(unusedLabel("guide"), "Marking guide, not matched to a question");
    EXPECT_FALSE(unusedLabel("other").has_value());

    ImportGroup group = ImportGroup::fromJson(Json{{"title", "The Harmattan"}, {"shuffle_within", "true"}});
    EXPECT_EQ(group.heading(), "PASSAGE · THE HARMATTAN · STAYS TOGETHER WHEN SHUFFLED, ITS QUESTIONS IN THIS ORDER");
    group = ImportGroup::fromJson(Json{{"label", "Synonyms"}, {"title", ""}, {"shuffle_within", true}});
    EXPECT_EQ(group.heading(), "SYNONYMS · STAYS TOGETHER WHEN SHUFFLED, ITS QUESTIONS SHUFFLED AMONG THEMSELVES");
}

TEST(ImportItemsTest, KeptAnswersAndTheAddButton) {
    const ImportItem skip = ImportItem::fromJson(Json{{"row", 1}, {"status", "skip"}});
    const ImportItem ready = ImportItem::fromJson(Json{{"row", 2}, {"status", "ready"}, {"answer", "B"}});
    EXPECT_FALSE(importKept(skip, {}));
    EXPECT_TRUE(importKept(ready, {}));
    EXPECT_FALSE(importKept(ready, {2}));
    EXPECT_EQ(importAnswer(ready, {}), "B");
    EXPECT_EQ(importAnswer(ready, {{2, "D"}}), "D");
    EXPECT_EQ(importAddText(1, std::nullopt), "Add 1 question");
    EXPECT_EQ(importAddText(0, QStringLiteral("this test")), "Add 0 questions to \"this test\"");
}

TEST(ImportItemsTest, TheNoticeAfterAdding) {
    const struct {
        const char* name;
        Json reply;
        std::optional<QString> into;
        ReadPlace place;
        std::optional<QString> sync;
        const char* notice;
    } rows[] = {
        {"one, here, into the bank", Json{{"added", 1}}, {}, ReadPlace::here, {},
         "1 question added to the bank. They go up to the school at the next sync."},
        {"drafts into a test", Json{{"added", 4}, {"drafts", 1}}, QStringLiteral("Week 4"), ReadPlace::online, {},
         "4 questions added to \"Week 4\", and 1 draft to finish in the bank."},
        {"all 3 on the exam server", Json{{"added", 3}, {"not_here", 3}, {"drafts", 2}}, {}, ReadPlace::examServer, {},
         "3 questions added to the bank, and 2 drafts to finish in the bank. They are on the school's exam server and "
         "come to this computer at the next sync."},
        {"some not here, with the sync's message", Json{{"added", 3}, {"not_here", 2}}, {}, ReadPlace::online,
         QStringLiteral("Quillbrook online cannot be reached."),
         "3 questions added to the bank. 2 of them are on Quillbrook online and come to this computer at the next sync: "
         "Quillbrook online cannot be reached."},
        {"nothing here added", Json{{"added", "x"}}, {}, ReadPlace::here, {}, "0 questions added to the bank."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(importAddedNotice(AddedCounts::fromJson(row.reply), row.into, row.place, row.sync),
                  QString::fromUtf8(row.notice));
    }
}

TEST(ImportItemsTest, TheEditRecord) {
    const ImportItem item = ImportItem::fromJson(
        Json{{"row", 3}, {"type", "single_choice"}, {"stem", "Pick **one**"}, {"options", Json{{"A", "x²"}, {"C", "z"}}},
             {"answer", "C"}, {"accepted", Json::array({"H2O", "water"})}, {"marks", 4}, {"explanation", "Because."}});
    const EditFields start = EditFields::of(item);
    EXPECT_EQ(start.accepted, "H2O | water");
    EXPECT_EQ(start.marks, "4");
    const Json unchanged = start.result();
    EXPECT_EQ(unchanged, (Json{{"type", "single_choice"}, {"stem", "Pick **one**"},
                               {"options", Json{{"A", "x²"}, {"B", ""}, {"C", "z"}, {"D", ""}, {"E", ""}}},
                               {"answer", "C"}, {"accepted", "H2O | water"}, {"marks", 4}, {"explanation", "Because."}}));

    const struct {
        const char* marks;
        Json want;
    } marks[] = {{" 7 ", 7}, {"seven", nullptr}, {"2.5", nullptr}, {"", nullptr}, {"12", 12}};
    for (const auto& m : marks) {
        EditFields f = start;
        f.marks = QString::fromUtf8(m.marks);
        EXPECT_EQ(f.result()["marks"], m.want) << m.marks;
    }
    EditFields theory = start;
    theory.type = QStringLiteral("theory");
    const Json asTheory = theory.result();
    EXPECT_TRUE(asTheory["answer"].is_null());
    EXPECT_EQ(asTheory["options"]["A"], "x²");
    EXPECT_FALSE(EditFields::of(ImportItem::fromJson(Json{{"type", "single_choice"}})).answer.has_value());
}

} // namespace
} // namespace qb
