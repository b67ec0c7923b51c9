// The special mark sheet without widgets: maxima and the exam maximum in
// force, the columns, the cells and typing into the draft.
#include "quillbrook/teacher/scores/special_sheet_model.h"

#include <gtest/gtest.h>

namespace qb {
namespace special_model_test {

const FName kArt{"Art", "art"};
const FName kTerm{"First term", "t1"};

Json nameOf(const FName& name) { return Json{{"t", name.t}, {"k", name.k}}; }

Json columnsJson(std::initializer_list<const char*> maxima) {
    Json out = Json::array();
    int i = 1;
    for (const char* max : maxima) out.push_back(Json{{"name", "T" + std::to_string(i++)}, {"max", max}});
    return out;
}

struct Book {
    Json columns = columnsJson({"10", "10", "20"});
    Json examMax = "60";
    Json score = "100";
    bool letters = false;
    bool enterable = true;
};

SpecialClass classWith(const Book& setup) {
    Json sheet{{"term", nameOf(kTerm)}, {"columns", setup.columns}};
    if (!setup.examMax.is_null()) sheet["exam_max"] = setup.examMax;
    Json subject{{"subject", nameOf(kArt)}, {"enterable", setup.enterable}, {"score", setup.score},
                 {"sheets", Json::array({sheet})}};
    if (setup.letters) subject["type"] = "ABCDE";
    const Json marks = Json::array({Json{{"tag", "ada"}, {"subject", nameOf(kArt)}, {"term", nameOf(kTerm)}, {"stamp", "s-ada"},
                                         {"scores", {"8", "B", "15"}}, {"exam", "40"}, {"comment", "Good"},
                                         {"ca_total", "23.456"}, {"total", "63.005"}},
                                    Json{{"tag", "bayo"}, {"subject", nameOf(FName{"Music", "mus"})}, {"term", nameOf(kTerm)},
                                         {"scores", {"1"}}, {"total", "9"}}});
    return SpecialClass(Json{{"subjects", Json::array({subject})}, {"marks", marks}});
}

ScoreDraft artDraft() { return ScoreDraft(QStringLiteral("special"), FName{"Sp 1", "c"}, FName{"2026", "s"}, kArt, kTerm); }

ScoreDraft draftWithMaxima(std::initializer_list<const char*> maxima) {
    ScoreDraft draft = artDraft();
    draft.setMaxima(columnsJson(maxima));
    return draft;
}

GridColumn columnOf(const SpecialSheetModel& model, const QString& id) {
    for (const GridColumn& column : model.gridColumns())
        if (column.id == id) return column;
    ADD_FAILURE() << "no column " << id.toStdString();
    return {};
}

void typeInto(ScoreDraft& draft, const SpecialClass& klass, const QString& tag, const QString& id, const QString& text) {
    const SpecialSheetModel model(klass, kArt, kTerm, draft);
    model.type(draft, tag, columnOf(model, id), text);
}

TEST(SpecialSheetModelTest, TheExamMaximumInForce) {
    struct Case {
        const char* what;
        Book setup;
        std::optional<ScoreDraft> draft;
        double examMax;
    };
    const auto noExamMax = [](Json columns, Json score = "100") {
        Book s;
        s.columns = std::move(columns);
        s.examMax = nullptr;
        s.score = std::move(score);
        return s;
    };
    const Case cases[] = {
        {"the sheet's while nothing is pending", Book{}, std::nullopt, 60},
        {"the sheet's with a draft without maxima", Book{}, artDraft(), 60},
        {"a sheet's unreadable maximum counts 0", Book{.examMax = "lots"}, std::nullopt, 0},
        {"pending maxima leave 60 of 100", Book{}, draftWithMaxima({"10", "10", "20"}), 60},
        {"no sheet maximum: derived too", noExamMax(columnsJson({"10", "10", "20"})), std::nullopt, 60},
        {"exactly the full score gives 20", Book{}, draftWithMaxima({"50", "30", "20"}), 20},
        {"past the full score gives 100 less the columns", Book{}, draftWithMaxima({"50", "50", "20"}), -20},
        {"an unreadable full score counts 100", noExamMax(columnsJson({"30"}), "full"), std::nullopt, 70},
        {"a full score of 120", noExamMax(columnsJson({"30"}), "120"), std::nullopt, 90},
        {"an unreadable column maximum counts 0", Book{}, draftWithMaxima({"x", "10", "20"}), 70},
    };
    for (const Case& c : cases) {
        const SpecialSheetModel model(classWith(c.setup), kArt, kTerm, c.draft);
        EXPECT_EQ(model.examMax(), c.examMax) << c.what;
    }
}

TEST(SpecialSheetModelTest, PendingMaximaMatchColumnsByPosition) {
    const SpecialSheetModel shorter(classWith({}), kArt, kTerm, draftWithMaxima({"5"}));
    QStringList maxima;
    for (const SpecialColumn& c : shorter.columnsInForce()) maxima << c.name + "=" + c.max;
    EXPECT_EQ(maxima, (QStringList{"T1=5", "T2=10", "T3=20"}));

    // Names in the maxima do not matter: the third entry is the third column.
    ScoreDraft renamed = artDraft();
    renamed.setMaxima(Json::array({Json{{"name", "T3"}, {"max", "1"}}, Json{{"name", "T1"}, {"max", "2"}}, Json{{"max", 3}}}));
    const SpecialSheetModel model(classWith({}), kArt, kTerm, renamed);
    EXPECT_EQ(model.columnsInForce()[0].max, "1");
    EXPECT_EQ(model.columnsInForce()[2].max, "3");
    EXPECT_EQ(columnOf(model, "c2").hint, "of 3");
    EXPECT_EQ(columnOf(model, "exam").maximum, 94);
}

TEST(SpecialSheetModelTest, TheColumnsOfNumberAndLetterSheets) {
    const SpecialSheetModel numbers(classWith({}), kArt, kTerm, std::nullopt);
    QStringList ids, headings, hints;
    for (const GridColumn& c : numbers.gridColumns()) {
        ids << c.id;
        headings << c.heading;
        hints << c.hint.value_or("-");
    }
    EXPECT_EQ(ids, (QStringList{"c0", "c1", "c2", "ca", "exam", "total", "comment"}));
    EXPECT_EQ(headings, (QStringList{"T1", "T2", "T3", "CA", "EXAM", "TOTAL %", "COMMENT"}));
    EXPECT_EQ(hints, (QStringList{"of 10", "of 10", "of 20", "-", "of 60", "-", "-"}));
    EXPECT_EQ(columnOf(numbers, "c2").maximum, 20);
    EXPECT_TRUE(columnOf(numbers, "ca").computed);
    EXPECT_EQ(columnOf(numbers, "total").width, 72);
    EXPECT_TRUE(columnOf(numbers, "comment").freeText);
    EXPECT_EQ(columnOf(numbers, "comment").width, 240);

    Book abc;
    abc.letters = true;
    const SpecialSheetModel letters(classWith(abc), kArt, kTerm, std::nullopt);
    ids.clear();
    for (const GridColumn& c : letters.gridColumns()) {
        ids << c.id;
        if (c.id != "comment") {
            EXPECT_TRUE(c.letters) << c.id.toStdString();
            EXPECT_EQ(c.hint, "A–E");
            EXPECT_EQ(c.width, 74);
            EXPECT_FALSE(c.maximum);
        }
    }
    EXPECT_EQ(ids, (QStringList{"c0", "c1", "c2", "exam", "comment"}));
    // Only upper-case letters, blanks around them ignored.
    const GridColumn exam = columnOf(letters, "exam");
    EXPECT_TRUE(exam.takes(" B "));
    EXPECT_FALSE(exam.takes("b"));
    EXPECT_FALSE(exam.takes("50"));
}

TEST(SpecialSheetModelTest, NoticesWhenTheSheetCannotBeTyped) {
    Book group;
    group.enterable = false;
    const SpecialSheetModel grouped(classWith(group), kArt, kTerm, std::nullopt);
    EXPECT_EQ(grouped.notice("Art", "Sp 1"),
              "Art is a group of subjects on Scoreloft: enter its subjects one by one. Scoreloft adds them up into Art.");
    EXPECT_TRUE(grouped.gridColumns().isEmpty());
    const QString missing = "Scoreloft has no special mark sheet for Art in Sp 1.";
    EXPECT_EQ(SpecialSheetModel(classWith({}), kArt, FName{"", "t9"}, std::nullopt).notice("Art", "Sp 1"), missing);
    EXPECT_EQ(SpecialSheetModel(classWith({}), FName{"", "x"}, kTerm, std::nullopt).notice("Art", "Sp 1"), missing);
    EXPECT_FALSE(SpecialSheetModel(classWith({}), kArt, kTerm, std::nullopt).notice("Art", "Sp 1"));
}

TEST(SpecialSheetModelTest, CellsOfStoredAndTypedRows) {
    const SpecialClass klass = classWith({});
    ScoreDraft draft = artDraft();
    // Ada's stored mark: "ca_total" and total rounded to two decimals.
    const SpecialSheetModel stored(klass, kArt, kTerm, draft);
    EXPECT_EQ(stored.value("ada", columnOf(stored, "c1")), "B");
    EXPECT_EQ(stored.value("ada", columnOf(stored, "ca")), "23.46");
    EXPECT_EQ(stored.value("ada", columnOf(stored, "total")), "63.01");
    EXPECT_EQ(stored.value("ada", columnOf(stored, "comment")), "Good");
    // Bayo's mark is of another subject: nothing.
    EXPECT_EQ(stored.value("bayo", columnOf(stored, "c0")), "");
    EXPECT_EQ(stored.value("bayo", columnOf(stored, "total")), "");

    // Typing starts from the stored mark; "B" in a number column counts 80.
    typeInto(draft, klass, "ada", "c0", "9");
    const SpecialSheetModel typed(klass, kArt, kTerm, draft);
    EXPECT_EQ(typed.current("ada")["scores"], Json({"9", "B", "15", "", "", "", ""}));
    EXPECT_EQ(draft.rows["ada"]["stamp"], "s-ada");
    EXPECT_EQ(typed.value("ada", columnOf(typed, "ca")), "104");
    // (104 + 40) / (40 + 60) * 100
    EXPECT_EQ(typed.value("ada", columnOf(typed, "total")), "144");
    EXPECT_EQ(typed.bad(typed.gridColumns()), 1) << "the B is red";

    // A row with only an exam typed shows no CA nor total.
    typeInto(draft, klass, "cy", "exam", "50");
    const SpecialSheetModel examOnly(klass, kArt, kTerm, draft);
    EXPECT_EQ(examOnly.current("cy")["scores"], Json({"", "", "", "", "", "", ""}));
    EXPECT_EQ(examOnly.value("cy", columnOf(examOnly, "ca")), "");
    EXPECT_EQ(examOnly.value("cy", columnOf(examOnly, "total")), "");
    typeInto(draft, klass, "cy", "c2", " 7 ");
    const SpecialSheetModel one(klass, kArt, kTerm, draft);
    // (7 + 50) / 100 * 100
    EXPECT_EQ(one.value("cy", columnOf(one, "total")), "57");
}

TEST(SpecialSheetModelTest, TotalsRoundAndOutOfZeroGivesZero) {
    Book thirds;
    thirds.columns = columnsJson({"3"});
    thirds.examMax = "0";
    ScoreDraft draft = artDraft();
    typeInto(draft, classWith(thirds), "cy", "c0", "1");
    const SpecialSheetModel model(classWith(thirds), kArt, kTerm, draft);
    EXPECT_EQ(model.value("cy", columnOf(model, "total")), "33.33");

    Book zero;
    zero.columns = columnsJson({"0"});
    zero.examMax = "0";
    ScoreDraft none = artDraft();
    typeInto(none, classWith(zero), "ada", "c0", "0");
    const SpecialSheetModel nothing(classWith(zero), kArt, kTerm, none);
    EXPECT_EQ(nothing.value("ada", columnOf(nothing, "total")), "0");
}

TEST(SpecialSheetModelTest, TypingPadsKeepsAsTypedAndUnqueuesRefusals) {
    Book eight;
    eight.columns = columnsJson({"5", "5", "5", "5", "5", "5", "5", "5", "5"});
    const SpecialClass klass = classWith(eight);
    ScoreDraft draft = artDraft();
    draft.queued = true;
    typeInto(draft, klass, "cy", "c8", "4");
    EXPECT_EQ(draft.rows["cy"]["scores"].size(), 9u);
    EXPECT_EQ(draft.rows["cy"]["scores"][8], "4");
    EXPECT_EQ(draft.rows["cy"]["stamp"], "");
    EXPECT_TRUE(draft.queued);
    typeInto(draft, klass, "cy", "c0", "6");
    EXPECT_EQ(draft.rows["cy"]["scores"][0], "6") << "kept as typed, though above 5";
    EXPECT_FALSE(draft.queued);
    const SpecialSheetModel model(klass, kArt, kTerm, draft);
    EXPECT_EQ(model.bad(model.gridColumns()), 1);

    // An exam of 1 is red where the derived maximum is below 0; 0 too.
    ScoreDraft over = draftWithMaxima({"50", "50", "20"});
    typeInto(over, classWith({}), "ada", "exam", "0");
    const SpecialSheetModel negative(classWith({}), kArt, kTerm, over);
    EXPECT_EQ(negative.bad(negative.gridColumns()), 2) << "the exam 0 and the stored B";
}

TEST(SpecialSheetModelTest, ChangingTheMaxima) {
    EXPECT_TRUE(SpecialSheetModel::maximaTake({"10", " 0 ", "2.5"}));
    for (const char* wrong : {"", " ", "-1", "x", "1e"})
        EXPECT_FALSE(SpecialSheetModel::maximaTake({"10", wrong})) << wrong;
    const QList<SpecialColumn> columns{{"T1", "10"}, {"T2", "10"}};
    EXPECT_EQ(SpecialSheetModel::maximaJson(columns, {" 12 ", "8"}),
              Json::array({Json{{"name", "T1"}, {"max", "12"}}, Json{{"name", "T2"}, {"max", "8"}}}));
}

} // namespace special_model_test
} // namespace qb
