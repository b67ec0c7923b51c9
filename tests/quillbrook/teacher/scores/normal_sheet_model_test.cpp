// The normal mark sheet without widgets: the layout in force, the columns,
// the cells and typing into the draft.
#include "quillbrook/teacher/scores/normal_sheet_model.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

const FName kMaths{"Maths", "m"};
const FName kTerm{"First term", "t1"};

Json nameOf(const FName& name) { return Json{{"t", name.t}, {"k", name.k}}; }

Json sheetPart(const char* key, int half, Json weight, Json maxima, const char* label = "") {
    return Json{{"part", key},         {"half", half},         {"weight", std::move(weight)}, {"maxima", std::move(maxima)},
                {"short", key},        {"label", label},       {"configured", true},          {"editable", true},
                {"columns", 3}};
}

// The worked example's layout: CA1 (two tests) and Clw1 in the first half,
// CA2 in the second, an exam of 60.
Json workedExampleLayout() {
    return Json{{"parts", Json::array({sheetPart("CA1", 1, "10", {"20", "20"}, "Tests"), sheetPart("Clw1", 1, "10", Json::array()),
                                       sheetPart("CA2", 2, 20, {"10"})})},
                {"sum1", "30"}, {"sum2", 30}, {"exam", 60}, {"total", "100"}};
}

Json bookRowJson(const char* tag, Json parts, const char* exam, const char* total) {
    return Json{{"tag", tag},     {"position", "3rd"}, {"stamp", std::string("s-") + tag}, {"parts", std::move(parts)},
                {"sum1", "20.5"}, {"sum2", "19"},      {"total", total},                   {"exam", exam},
                {"targets", "Read &quot;more&quot;"},  {"strengths", "Neat&prime;s work"}};
}

NormalClass normalClassWith(Json layout, std::optional<QString> comment = QStringLiteral("Targets"), bool withSheet = true) {
    Json sheets = Json::array();
    if (withSheet)
        sheets.push_back(Json{{"subject", nameOf(kMaths)},
                              {"term", nameOf(kTerm)},
                              {"layout", layout},
                              {"rows", Json::array({bookRowJson("ada", Json{{"CA1", {"15", 12}}}, "35", "70.5"),
                                                    bookRowJson("bayo", Json::object(), "", "")})}});
    Json klass{{"template", workedExampleLayout()}, {"sheets", sheets}};
    if (comment) klass["comment"] = *comment;
    return NormalClass(klass);
}

ScoreDraft mathsDraft() {
    return ScoreDraft(QStringLiteral("normal"), FName{"JSS 1", "c"}, FName{"2026/2027", "s"}, kMaths, kTerm);
}

GridColumn columnOf(const NormalSheetModel& model, const QString& id) {
    for (const GridColumn& column : model.columns())
        if (column.id == id) return column;
    ADD_FAILURE() << "no column " << id.toStdString();
    return {};
}

// Types into a fresh model over the draft each time, as the editor does.
void typeInto(ScoreDraft& draft, const NormalClass& klass, const QString& tag, const QString& id, const QString& text) {
    const NormalSheetModel model(klass, kMaths, kTerm, draft);
    model.type(draft, tag, columnOf(model, id), text);
}

TEST(NormalSheetModelTest, ColumnsFollowTheLayout) {
    const NormalSheetModel model(normalClassWith(workedExampleLayout()), kMaths, kTerm, std::nullopt);
    QStringList ids, headings, hints, groups;
    for (const GridColumn& c : model.columns()) {
        ids << c.id;
        headings << c.heading;
        hints << c.hint.value_or("-");
        groups << c.group.value_or("-");
    }
    EXPECT_EQ(ids, (QStringList{"CA1#0", "CA1#1", "Clw1#0", "CA2#0", "ca", "exam", "total", "pos", "comment"}));
    EXPECT_EQ(headings, (QStringList{"1", "2", "Clw1", "CA2", "CA", "EXAM", "TOTAL", "POS.", "TARGETS"}));
    // Clw1 has no maximum: its weight stands in.
    EXPECT_EQ(hints, (QStringList{"of 20", "of 20", "of 10", "of 10", "of 60", "of 60", "of 100", "-", "-"}));
    EXPECT_EQ(groups, (QStringList{"Tests (10)", "Tests (10)", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_TRUE(columnOf(model, "comment").freeText);
    EXPECT_EQ(columnOf(model, "pos").width, 54);

    EXPECT_EQ(NormalSheetModel::columnsOf(NormalLayout::fromJson(workedExampleLayout()), QStringLiteral("Strenghts")).last().heading,
              "COMMENT");
    EXPECT_EQ(NormalSheetModel::columnsOf(NormalLayout::fromJson(workedExampleLayout()), std::nullopt).last().id, "pos");
}

TEST(NormalSheetModelTest, UntypedRowsShowScoreloftsValues) {
    const NormalSheetModel model(normalClassWith(workedExampleLayout()), kMaths, kTerm, std::nullopt);
    EXPECT_EQ(model.value("ada", columnOf(model, "CA1#1")), "12");
    EXPECT_EQ(model.value("ada", columnOf(model, "CA2#0")), "");
    EXPECT_EQ(model.value("ada", columnOf(model, "ca")), "39.5");
    EXPECT_EQ(model.value("ada", columnOf(model, "total")), "70.5");
    EXPECT_EQ(model.value("ada", columnOf(model, "pos")), "3rd");
    EXPECT_EQ(model.value("ada", columnOf(model, "comment")), "Read \"more\"");
    EXPECT_EQ(model.value("zed", columnOf(model, "ca")), ""); // no stored row
    EXPECT_EQ(model.theirs("ada"), "total 70.5, exam 35");
    EXPECT_EQ(model.theirs("bayo"), "total ");
    EXPECT_EQ(model.theirs("zed"), std::nullopt);

    const NormalSheetModel strengths(normalClassWith(workedExampleLayout(), QStringLiteral("Strenghts")), kMaths, kTerm, std::nullopt);
    EXPECT_EQ(strengths.value("ada", columnOf(strengths, "comment")), "Neat's work");
}

TEST(NormalSheetModelTest, TypedRowsAreWorkedOutHere) {
    const NormalClass klass = normalClassWith(workedExampleLayout());
    ScoreDraft draft = mathsDraft();
    // The worked example through the cells: 15 and 12, 7, 8 and an exam of 35.
    typeInto(draft, klass, "ada", "Clw1#0", "7");
    typeInto(draft, klass, "ada", "CA2#0", "8");
    typeInto(draft, klass, "ada", "exam", "35");
    const NormalSheetModel model(klass, kMaths, kTerm, draft);
    EXPECT_EQ(model.value("ada", columnOf(model, "total")), "79.63");
    EXPECT_EQ(model.value("ada", columnOf(model, "ca")), "44.63");
    EXPECT_EQ(model.value("ada", columnOf(model, "pos")), ""); // Scoreloft's to work out
    EXPECT_EQ(model.value("ada", columnOf(model, "CA1#0")), "15"); // kept from Scoreloft's row

    const Json row = draft.rows["ada"];
    EXPECT_EQ(row["stamp"], "s-ada");
    EXPECT_EQ(row["edits"], 3);
    EXPECT_EQ(row["parts"].size(), 14u); // every part key, empty where Scoreloft has nothing
    EXPECT_EQ(row["parts"]["CA2"], Json({"8", "", "", "", "", ""}));
    EXPECT_EQ(row["comment"], "Read \"more\"");
}

TEST(NormalSheetModelTest, HalfSumsAndWeights) {
    struct Case {
        const char* what;
        Json weight;
        QString ca;
    };
    // 18 and 6 of 20 and 10 with weight 15 and sum1 30: 12 for the part, 24 for the half.
    const Case cases[] = {{"weighted", "15", "24"}, {"weight 0: the raw sum, no weight", "0", "0"},
                          {"weight not a number", "x", "0"}};
    for (const Case& c : cases) {
        const Json layout{{"parts", Json::array({sheetPart("CA1", 1, c.weight, {"20", "10"})})}, {"sum1", "30"}};
        const NormalClass klass = normalClassWith(layout);
        ScoreDraft draft = mathsDraft();
        typeInto(draft, klass, "new", "CA1#0", "18");
        typeInto(draft, klass, "new", "CA1#1", "6");
        const NormalSheetModel model(klass, kMaths, kTerm, draft);
        EXPECT_EQ(model.value("new", columnOf(model, "ca")), c.ca) << c.what;
        EXPECT_EQ(draft.rows["new"]["stamp"], "") << c.what; // no stored row
    }
    // A weightless part adds its raw sum beside a weighted one: (5 + 7) / 10 * 40.
    const Json mixed{{"parts", Json::array({sheetPart("CA1", 1, "10", {"20"}), sheetPart("Clw1", 1, "", {"10"})})}, {"sum1", "40"}};
    ScoreDraft draft = mathsDraft();
    typeInto(draft, normalClassWith(mixed), "new", "CA1#0", "10");
    typeInto(draft, normalClassWith(mixed), "new", "Clw1#0", "7");
    const NormalSheetModel model(normalClassWith(mixed), kMaths, kTerm, draft);
    EXPECT_EQ(model.value("new", columnOf(model, "ca")), "48");
}

TEST(NormalSheetModelTest, RefusedValuesAreKeptCountedAndUnqueue) {
    const NormalClass klass = normalClassWith(workedExampleLayout());
    ScoreDraft draft = mathsDraft();
    draft.queued = true;
    typeInto(draft, klass, "ada", "CA1#0", "20");
    EXPECT_TRUE(draft.queued);
    typeInto(draft, klass, "ada", "CA1#0", "21");
    EXPECT_FALSE(draft.queued);
    typeInto(draft, klass, "bayo", "exam", "7.");
    typeInto(draft, klass, "cy", "exam", "abc");
    draft.conflicts = Json{{"cy", "Changed on Scoreloft"}}; // not sendable: not counted
    const NormalSheetModel model(klass, kMaths, kTerm, draft);
    EXPECT_EQ(model.value("ada", columnOf(model, "CA1#0")), "21");
    EXPECT_EQ(model.bad(model.columns()), 1);
}

// Every cell and the red count, to compare two models of the same draft.
QStringList cellsOf(const NormalSheetModel& model) {
    QStringList out;
    for (const char* tag : {"ada", "bayo", "cy", "zed"})
        for (const GridColumn& column : model.columns()) out << model.value(tag, column);
    out << QString::number(model.bad(model.columns()));
    return out;
}

TEST(NormalSheetModelTest, AModelAfterAKeystrokeShowsWhatAWholeModelShows) {
    const NormalClass klass = normalClassWith(workedExampleLayout());
    ScoreDraft draft = mathsDraft();
    typeInto(draft, klass, "ada", "exam", "35");
    auto model = std::make_shared<const NormalSheetModel>(klass, kMaths, kTerm,
                                                          std::make_shared<const std::optional<ScoreDraft>>(draft));
    cellsOf(*model); // every row worked out once, as a build does
    struct Keystroke {
        const char* tag;
        const char* column;
        const char* text;
        std::optional<Json> setup; // a setup saved with it: nothing carries over
    };
    const Keystroke keystrokes[] = {
        {"ada", "CA2#0", "8", std::nullopt},          // a typed row again
        {"bayo", "exam", "70", std::nullopt},         // a first typed row, refused
        {"bayo", "exam", "", std::nullopt},           // put right
        {"cy", "comment", "Good", std::nullopt},      // a student without a stored row
        {"ada", "CA2#0", "9", Json{{"op", "update"}, {"maxima", Json{{"CA2", {"5"}}}}}}, // 9 of a new 5
    };
    for (const Keystroke& k : keystrokes) {
        SCOPED_TRACE(std::string(k.tag) + " " + k.column + " " + k.text);
        model->type(draft, k.tag, columnOf(*model, k.column), k.text);
        if (k.setup) draft.setSetup(k.setup);
        const auto saved = std::make_shared<const std::optional<ScoreDraft>>(draft);
        model = std::make_shared<const NormalSheetModel>(*model, saved, QString::fromUtf8(k.tag));
        EXPECT_EQ(cellsOf(*model), cellsOf(NormalSheetModel(klass, kMaths, kTerm, draft)));
    }
    EXPECT_EQ(model->bad(model->columns()), 1); // the 9 above its new maximum of 5
}

TEST(NormalSheetModelTest, ASeventhExerciseHasItsPlace) {
    Json layout = workedExampleLayout();
    layout["parts"][0]["maxima"] = {"5", "5", "5", "5", "5", "5", "5"};
    layout["parts"][0]["columns"] = 7;
    const NormalClass klass = normalClassWith(layout);
    ScoreDraft draft = mathsDraft();
    typeInto(draft, klass, "ada", "CA1#6", "4");
    EXPECT_EQ(draft.rows["ada"]["parts"]["CA1"], Json({"15", "12", "", "", "", "", "4"}));
    const NormalSheetModel model(klass, kMaths, kTerm, draft);
    EXPECT_EQ(model.value("ada", columnOf(model, "CA1#6")), "4");
}

TEST(NormalSheetModelTest, TheLayoutInForce) {
    const Json stored{{"parts", Json::array({sheetPart("CA1", 1, "10", {"20"})})}, {"sum1", "30"}};
    const auto idsOf = [](const NormalSheetModel& model) {
        QStringList ids;
        for (const GridColumn& c : model.columns())
            if (c.id.contains('#')) ids << c.id + "/" + scoreNumber(c.maximum.value_or(-1));
        return ids;
    };
    const auto withSetup = [](std::optional<Json> setup) {
        ScoreDraft draft = mathsDraft();
        draft.setSetup(std::move(setup));
        return draft;
    };
    const Json maxima{{"CA1", {"25", "15", ""}}};
    // No setup: Scoreloft's.
    EXPECT_EQ(idsOf(NormalSheetModel(normalClassWith(stored), kMaths, kTerm, std::nullopt)), QStringList{"CA1#0/20"});
    // Update: Scoreloft's with the new maxima.
    EXPECT_EQ(idsOf(NormalSheetModel(normalClassWith(stored), kMaths, kTerm, withSetup(Json{{"op", "update"}, {"maxima", maxima}}))),
              (QStringList{"CA1#0/25", "CA1#1/15"}));
    // Reset: the template.
    EXPECT_EQ(idsOf(NormalSheetModel(normalClassWith(stored), kMaths, kTerm, withSetup(Json{{"op", "reset"}}))),
              (QStringList{"CA1#0/20", "CA1#1/20", "Clw1#0/10", "CA2#0/10"}));
    // Create before Scoreloft made it: the template with the maxima; after: Scoreloft's.
    const ScoreDraft create = withSetup(Json{{"op", "create"}, {"maxima", maxima}});
    const NormalSheetModel making(normalClassWith(stored, "Targets", false), kMaths, kTerm, create);
    EXPECT_EQ(idsOf(making), (QStringList{"CA1#0/25", "CA1#1/15", "Clw1#0/10", "CA2#0/10"}));
    EXPECT_EQ(making.op(), "create");
    EXPECT_EQ(idsOf(NormalSheetModel(normalClassWith(stored), kMaths, kTerm, create)), QStringList{"CA1#0/20"});
    // No sheet and no setup, or an update without a sheet: nothing to type on.
    EXPECT_FALSE(NormalSheetModel(normalClassWith(stored, "Targets", false), kMaths, kTerm, std::nullopt).layout());
    EXPECT_FALSE(NormalSheetModel(normalClassWith(stored, "Targets", false), kMaths, kTerm,
                                  withSetup(Json{{"op", "update"}, {"maxima", maxima}}))
                     .layout());
}

} // namespace
} // namespace qb
