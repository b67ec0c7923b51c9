// The nursery rubric without widgets: typed items and their keys, area
// names, the items in force, a child's row, and the items dialog's answer.
#include "quillbrook/teacher/scores/rubric_sheet_model.h"

#include <gtest/gtest.h>

namespace qb {
namespace rubric_model_test {

const FName kTerm{"First term", "t1"};
const FName kOtherTerm{"Second term", "t2"};

Json named(const QString& text, const QString& key) { return Json{{"t", text}, {"k", key}}; }
Json itemJson(const char* area, const char* areaKey, const char* item, const char* itemKey) {
    return Json{{"area", named(area, areaKey)}, {"item", named(item, itemKey)}};
}

// Two areas, a template of three items and the first term's own two.
Rubric rubricWith(bool advanced = true) {
    return Rubric(Json{
        {"advanced", advanced},
        {"areas", Json::array({named("Social", "soc"), named("Language", "lan")})},
        {"template", Json::array({itemJson("Social", "soc", "Shares", "i1"), itemJson("Language", "lan", "Speaks", "i2"),
                                  itemJson("Motor", "mot", "Hops", "i3")})},
        {"sheets", Json::array({Json{{"term", named("First term", "t1")},
                                     {"items", Json::array({itemJson("Language", "lan", "Speaks &quot;clearly&quot;", "i2"),
                                                            itemJson("Social", "soc", "Shares", "i1")})}},
                                Json{{"term", named("Second term", "t2")}}})},
        {"results", Json::array({Json{{"tag", "ada"}, {"term", named("First term", "t1")}, {"which", "mid"}, {"age", "4"},
                                      {"grades", Json::array({Json{{"item", named("", "i1")}, {"grade", named("Good", "g")},
                                                                   {"comment", "Kind"}}})}},
                                 Json{{"tag", "ada"}, {"term", named("First term", "t1")}, {"age", "5"},
                                      {"grades", Json::array({Json{{"item", named("", "i2")}, {"grade", named("", "")}}})}}})}});
}

ScoreDraft kinderDraft(const QString& which) {
    return ScoreDraft(QStringLiteral("kinder"), FName{"Nursery 1", "k1"}, FName{"2026", "s"}, std::nullopt, kTerm, which);
}

QString b64(const QByteArray& utf8) { return QString::fromLatin1(utf8.toBase64()); }

TEST(RubricSheetModelTest, TypedItemsAreKeyedAsScoreloftKeysThem) {
    struct Case {
        const char* words;
        const char* text;
        QByteArray keyed;
    };
    const Case cases[] = {
        {"  Sings a song ", "Sings a song", "Sings a song"},
        {"Line one\r\nline two\rthree", "Line one\nline two\nthree", "Line one\nline two\nthree"},
        {"Tom's cup > Ada's", "Tom's cup > Ada's", "Tom&prime;s cup &gt; Ada&prime;s"},
        {"a < b \"quoted\" & more", "a < b \"quoted\" & more", "a &lt; b &quot;quoted&quot; & more"},
        {"Écrit", "Écrit", "Écrit"},
    };
    for (const Case& c : cases) {
        const FName name = typedItem(QString::fromUtf8(c.words));
        EXPECT_EQ(name.t, QString::fromUtf8(c.text)) << c.words;
        EXPECT_EQ(name.k, b64(c.keyed)) << c.words;
    }
    EXPECT_EQ(typedItem("Hops\r\nhigh").k, typedItem("Hops\nhigh").k);
    EXPECT_EQ(typedItem("ab").k, "YWI="); // padded
    EXPECT_EQ(itemText("Tom&prime;s &quot;cup&quot; &gt; &lt;x&amp;"), "Tom's \"cup\" > <x&amp;");
    EXPECT_EQ((SheetItem{FName{"", "a"}, FName{"Hop", "i"}, false}.toSetup()), Json({{"area_k", "a"}, {"item_k", "i"}}));
    EXPECT_EQ((SheetItem{FName{"", "a"}, FName{"Hop", "i"}, true}.toSetup()), Json({{"area_k", "a"}, {"text", "Hop"}}));
}

TEST(RubricSheetModelTest, AreaNames) {
    const Rubric rubric = rubricWith();
    EXPECT_EQ(rubric::areaName(rubric, "lan"), "Language");
    EXPECT_EQ(rubric::areaName(rubric, "mot"), "Motor"); // from the template
    EXPECT_EQ(rubric::areaName(rubric, b64("Play & rest")), "Play & rest");
    EXPECT_EQ(rubric::areaName(rubric, "not base64!"), "not base64!");
    EXPECT_EQ(rubric::areaName(rubric, ""), "");
}

TEST(RubricSheetModelTest, TheSetupInForceComesFromEitherHalf) {
    ScoreDraft mid = kinderDraft("mid");
    ScoreDraft end = kinderDraft("end");
    EXPECT_FALSE(rubric::pendingSetup(end, mid));
    mid.setSetup(Json{{"items", Json::array({Json{{"area_k", "soc"}, {"item_k", "i1"}}})}});
    EXPECT_EQ(rubric::pendingSetup(end, mid), mid.setup->at("items"));
    end.setSetup(Json{{"items", Json::array()}});
    EXPECT_EQ(rubric::pendingSetup(end, mid), Json::array()) << "this half's first";
    EXPECT_EQ(rubric::pendingSetup(std::nullopt, mid), mid.setup->at("items"));
    EXPECT_EQ(rubric::otherHalf("end"), "mid");
    EXPECT_EQ(rubric::otherHalf("mid"), "end");
    EXPECT_EQ(rubric::draftKey(FName{"", "k1"}, kTerm, "mid"), "kinder|k1||t1|mid");
}

TEST(RubricSheetModelTest, ItemsInForce) {
    const Rubric rubric = rubricWith();
    // Scoreloft's own, in Scoreloft's order; none for a term without items.
    QStringList keys;
    for (const SheetItem& item : rubric::items(rubric, kTerm, std::nullopt)) keys << item.item.k;
    EXPECT_EQ(keys, (QStringList{"i2", "i1"}));
    EXPECT_TRUE(rubric::items(rubric, kOtherTerm, std::nullopt).isEmpty());

    // A setup: sorted by area text then item text; names from the term over the template.
    const Json setup = Json::array({Json{{"area_k", "soc"}, {"item_k", "i1"}}, Json{{"area_k", "lan"}, {"item_k", "i2"}},
                                    Json{{"area_k", "lan"}, {"text", "Counts to ten"}}, Json{{"area_k", "soc"}, {"item_k", "gone"}},
                                    Json{{"item_k", "i3"}}});
    QStringList shown;
    for (const SheetItem& item : rubric::items(rubric, kTerm, setup))
        shown << item.area.t + "/" + item.item.t + (item.typed ? "*" : "");
    EXPECT_EQ(shown, (QStringList{"/Hops", "Language/Counts to ten*", "Language/Speaks &quot;clearly&quot;", "Social/Shares",
                                  "Social/gone"}));
}

TEST(RubricSheetModelTest, AChildsRowGradesCommentsAndDone) {
    const Rubric rubric = rubricWith();
    const auto result = rubric::resultOf(rubric, kTerm, "mid", "ada");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->age(), "4");
    const Json row = rubric::current(std::nullopt, result, "ada");
    EXPECT_EQ(row, Json({{"age", "4"}, {"grades", {{"i1", {{"grade", "g"}, {"comment", "Kind"}}}}}}));
    const QList<SheetItem> items = rubric::items(rubric, kTerm, std::nullopt);
    EXPECT_EQ(rubric::done(row, items), QStringList{"i1"});
    // An empty grade name is no grade.
    EXPECT_EQ(rubric::current(std::nullopt, rubric::resultOf(rubric, kTerm, "end", "ada"), "ada")["grades"]["i2"]["grade"], nullptr);
    EXPECT_EQ(rubric::current(std::nullopt, std::nullopt, "bo"), Json({{"age", ""}, {"grades", Json::object()}}));

    // A grade, the same grade cleared, and a comment alone still counts as done.
    Json typed = rubric::changed(row, "i2", {.grade = QStringLiteral("v")});
    EXPECT_EQ(typed["grades"]["i2"], Json({{"grade", "v"}, {"comment", ""}}));
    EXPECT_EQ(rubric::done(typed, items), (QStringList{"i2", "i1"}));
    typed = rubric::changed(typed, "i2", {.clearGrade = true});
    EXPECT_EQ(rubric::done(typed, items), QStringList{"i1"});
    typed = rubric::changed(typed, "i2", {.comment = QStringLiteral("Tries")});
    EXPECT_EQ(typed["grades"]["i2"], Json({{"grade", nullptr}, {"comment", "Tries"}}));
    EXPECT_EQ(rubric::done(typed, items), (QStringList{"i2", "i1"}));
    EXPECT_EQ(row["grades"].size(), 1u) << "changes go to a copy";
}

TEST(RubricSheetModelTest, TheItemsDialogsAreasAndAnswer) {
    const Rubric rubric = rubricWith();
    QList<SheetItem> start = rubric::items(rubric, kTerm, std::nullopt);
    start.append(SheetItem{FName{"Play", "pl"}, typedItem("Runs"), true});
    QList<rubric::DialogArea> areas = rubric::dialogAreas(rubric, start);
    QStringList shown;
    for (const auto& area : areas) {
        QStringList lines;
        for (const auto& line : area.lines) lines << line.text + (line.original ? "" : "*");
        shown << area.area.t + ": " + lines.join(", ");
    }
    EXPECT_EQ(shown, (QStringList{"Social: Shares", "Language: Speaks \"clearly\"", "Play: Runs*"}));

    // Unchanged lines keep Scoreloft's items; the words turned back count as unchanged.
    QList<SheetItem> answer = rubric::dialogResult(areas);
    ASSERT_EQ(answer.size(), 3);
    EXPECT_EQ(answer[1].item.k, "i2");
    EXPECT_FALSE(answer[1].typed);
    EXPECT_TRUE(answer[2].typed);

    // One changed character gives a new key; changing it back restores it.
    areas[1].lines[0].text = "Speaks \"clearly\"!";
    answer = rubric::dialogResult(areas);
    EXPECT_EQ(answer[1].item, typedItem("Speaks \"clearly\"!"));
    EXPECT_TRUE(answer[1].typed);
    areas[1].lines[0].text = "  Speaks \"clearly\" ";
    EXPECT_EQ(rubric::dialogResult(areas)[1].item.k, "i2");

    // Duplicates in an area merge; the same words in another area stay.
    areas[0].lines.append({std::nullopt, "Shares"});
    areas[0].lines.append({std::nullopt, "Hugs"});
    areas[0].lines.append({std::nullopt, " Hugs"});
    areas[2].lines.append({std::nullopt, "Hugs"});
    shown.clear();
    for (const SheetItem& item : rubric::dialogResult(areas)) shown << item.area.k + "|" + item.item.t;
    EXPECT_EQ(shown, (QStringList{"soc|Shares", "soc|Shares", "soc|Hugs", "lan|Speaks &quot;clearly&quot;", "pl|Runs", "pl|Hugs"}))
        << "Scoreloft's Shares and typed Shares have different keys";

    // Every line cleared: no items.
    for (auto& area : areas)
        for (auto& line : area.lines) line.text = " ";
    EXPECT_TRUE(rubric::dialogResult(areas).isEmpty());
}

TEST(RubricSheetModelTest, APlainRubricHasOneUnnamedArea) {
    const Rubric rubric = rubricWith(false);
    const QList<rubric::DialogArea> areas = rubric::dialogAreas(rubric, rubric::templateItems(rubric));
    ASSERT_EQ(areas.size(), 1);
    EXPECT_TRUE(areas[0].area.t.isEmpty());
    EXPECT_EQ(areas[0].lines.size(), 3);
    for (const SheetItem& item : rubric::dialogResult(areas)) EXPECT_TRUE(item.area.k.isEmpty());
}

} // namespace rubric_model_test
} // namespace qb
