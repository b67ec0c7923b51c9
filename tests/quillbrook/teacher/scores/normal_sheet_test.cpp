// The normal sheets' model over the score book and its arithmetic.
#include "quillbrook/teacher/scores/normal_sheet.h"
#include "quillbrook/teacher/scores/score_book.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

Json name(const char* key) { return Json{{"t", std::string("Name ") + key}, {"k", key}}; }

Json part(const char* key, int half, Json weight, Json maxima = Json::array(), bool configured = true) {
    return Json{{"part", key}, {"half", half}, {"weight", std::move(weight)}, {"maxima", std::move(maxima)},
                {"short", std::string(key)}, {"label", std::string("Label ") + key}, {"configured", configured},
                {"columns", 2}};
}

// The worked example: CA1 and Clw1 in the first half, CA2 in the second.
Json exampleLayout() {
    return Json{{"parts", Json::array({part("CA1", 1, "10", {"20", "20"}), part("Clw1", 1, "10"),
                                       part("CA2", 2, 20, {"10"})})},
                {"sum1", "30"},
                {"sum2", 30},
                {"exam", 60},
                {"total", "100"}};
}

TEST(NormalSheetTest, TheWorkedExampleSumsLikeScoreloft) {
    const NormalLayout layout = NormalLayout::fromJson(exampleLayout());
    EXPECT_EQ(layout.sum2(), "30"); // numbers kept as their text
    EXPECT_EQ(layout.parts()[2].weight(), "20");
    EXPECT_EQ(layout.examMax(), 60);
    EXPECT_TRUE(layout.hasExam());
    const Json typed = {{"CA1", {"15", "12"}}, {"Clw1", {"7"}}, {"CA2", {"8"}}};
    EXPECT_EQ(layout.work(typed, u"35"), (NormalTotals{20.63, 24, 79.63}));
}

TEST(NormalSheetTest, EdgeCasesOfTheArithmetic) {
    struct Case {
        const char* what;
        Json layout;
        Json typed;
        QString exam;
        NormalTotals want;
    };
    const Json one = Json::array({part("CA1", 1, "10", {"20"})});
    const Case cases[] = {
        {"no parts: the exam alone", Json{{"sum1", "30"}, {"sum2", "30"}}, Json::object(), "12", {0, 0, 12}},
        {"empty sum1: the half is 0", Json{{"parts", one}, {"sum1", ""}}, Json{{"CA1", {"20"}}}, "", {0, 0, 0}},
        {"an empty weight adds marks unscaled but no weight: W is 0",
         Json{{"parts", Json::array({part("CA1", 1, "")})}, {"sum1", "30"}}, Json{{"CA1", {"7"}}}, "", {0, 0, 0}},
        {"an empty-weight part beside a weighted one",
         Json{{"parts", Json::array({part("CA1", 1, "10", {"20"}), part("Clw1", 1, "")})}, {"sum1", "40"}},
         Json{{"CA1", {"10"}}, {"Clw1", {"7"}}}, "", {48, 0, 48}}, // (5 + 7) / 10 * 40
        {"an empty maximum counts 0, \"abc\" typed counts 0",
         Json{{"parts", Json::array({part("CA1", 1, "10", {"20", ""})})}, {"sum1", "10"}},
         Json{{"CA1", {"10", "abc"}}}, "", {5, 0, 5}},
        {"blanks around typed values and an unreadable exam",
         Json{{"parts", one}, {"sum1", "10"}}, Json{{"CA1", {" 12 "}}}, "abc", {6, 0, 6}},
        {"an exam above the maximum is added as typed", Json{{"exam", "60"}}, Json::object(), " 75 ", {0, 0, 75}},
        {"parts not configured are ignored",
         Json{{"parts", Json::array({part("CA1", 1, "10", {"20"}, false)})}, {"sum1", "10"}},
         Json{{"CA1", {"20"}}}, "", {0, 0, 0}},
        {"halves of two decimals go away from zero",
         Json{{"parts", Json::array({part("CA1", 1, "1", {"8"})})}, {"sum1", "1"}}, Json{{"CA1", {"1"}}}, "",
         {0.13, 0, 0.13}}, // 0.125 rounds up
        {"typed marks for a part missing from the layout count nothing", Json{{"parts", one}, {"sum1", "10"}},
         Json{{"TT1", {"20"}}}, "", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NormalLayout::fromJson(c.layout).work(c.typed, c.exam), c.want);
    }
}

TEST(NormalSheetTest, APartWithMoreColumnsThanASheetCanHoldKeepsTheFirstOnesAndSaysSo) {
    struct Case {
        Json columns;
        qint64 read;
        bool overWide;
    };
    const Case cases[] = {
        {1, 1, false},     {50, 50, false},     {50.9, 50, false}, {0, 0, false},
        {51, 50, true},    {1e7, 50, true},     {1e300, 50, true}, {Json(std::numeric_limits<std::uint64_t>::max()), 50, true},
    };
    for (const Case& c : cases) {
        const std::string name = dumpJson(c.columns).toStdString();
        const Json parts = Json::array({Json{{"part", "CA1"}, {"columns", c.columns}}, Json{{"part", "CA2"}, {"columns", 3}}});
        NormalLayout layout = NormalLayout::fromJson(Json{{"parts", parts}});
        ASSERT_EQ(layout.parts().size(), 2) << name;
        EXPECT_EQ(layout.parts()[0].columns(), c.read) << name;
        EXPECT_EQ(layout.parts()[0].overWide(), c.overWide) << name;
        EXPECT_EQ(layout.parts()[1].columns(), 3) << name; // the other parts read as sent
        EXPECT_EQ(layout.overWide().size(), c.overWide ? 1 : 0) << name;
        EXPECT_EQ(layout.withMaxima({}).overWide().size(), c.overWide ? 1 : 0) << name;
    }
    // A count of the wrong kind is still a book this computer cannot read.
    EXPECT_THROW(NormalPart::fromJson(Json{{"part", "CA1"}, {"columns", "many"}}), ScoreBookError);
}

TEST(NormalSheetTest, PartsTakeTheirDefaultsAndTruncateNumbers) {
    const NormalPart bare = NormalPart::fromJson(Json{{"part", "CA1"}});
    EXPECT_EQ(bare.half(), 1);
    EXPECT_EQ(bare.columns(), 1);
    EXPECT_EQ(bare.weight(), "");
    EXPECT_FALSE(bare.configured());
    const NormalPart odd = NormalPart::fromJson(
        Json{{"part", "TT2"}, {"half", 2.9}, {"columns", 3.7}, {"maxima", {15, 12.5, "x"}}, {"configured", "yes"},
             {"editable", true}, {"weight", 12.5}});
    EXPECT_EQ(odd.half(), 2);
    EXPECT_EQ(odd.columns(), 3);
    EXPECT_EQ(odd.maxima(), (QStringList{"15", "12.5", "x"}));
    EXPECT_EQ(odd.weight(), "12.5");
    EXPECT_FALSE(odd.configured());
    EXPECT_TRUE(odd.editable());
    EXPECT_TRUE(NormalLayout::fromJson(Json::object()).parts().isEmpty());
    EXPECT_FALSE(NormalLayout::fromJson(Json{{"advanced", 1}}).advanced());
    EXPECT_EQ(NormalLayout::fromJson(exampleLayout()).configured().size(), 3);
}

// Fourteen parts in Scoreloft's order; place 0 is CA1, place 6 TT1.
Json fourteen() {
    const char* keys[] = {"CA1", "Clw1", "Ass1", "A1", "B1", "Pro1", "TT1",
                          "CA2", "Clw2", "Ass2", "A2", "B2", "Pro2", "TT2"};
    Json parts = Json::array();
    for (int i = 0; i < 14; ++i) parts.push_back(part(keys[i], i < 7 ? 1 : 2, "", Json::array(), false));
    return parts;
}

TEST(NormalSheetTest, WithMaximaFollowsTheFixedPlaces) {
    Json parts = fourteen();
    parts[1] = part("Clw1", 1, "10", {"5"}); // place 1: on while it keeps a weight
    parts[0] = part("CA1", 1, "10", {"", "30"});
    // parts[6] (TT1) stays unconfigured
    parts[7] = part("CA2", 2, "10", {"20"});
    const NormalLayout layout =
        NormalLayout::fromJson(Json{{"parts", parts}, {"sum1", "40"}, {"sum2", "40"}, {"exam", "60"}, {"advanced", true}});
    const NormalLayout changed = layout.withMaxima({{"Clw1", {" 15 ", "", "20"}}, {"CA1", {"25"}}});

    // The given maxima, trimmed, within the part's columns, the empty one dropped.
    const NormalPart& clw = changed.parts()[1];
    EXPECT_EQ(clw.maxima(), QStringList{"15"});
    EXPECT_EQ(clw.weight(), "10");
    EXPECT_EQ(clw.shortTitle(), "Clw1");
    EXPECT_TRUE(clw.configured());

    // Place 0 with an empty first maximum: off (no weight, short or label),
    // yet its old weight takes the given maxima, so it stays configured.
    const NormalPart& ca = changed.parts()[0];
    EXPECT_EQ(ca.weight(), "");
    EXPECT_EQ(ca.shortTitle(), "");
    EXPECT_EQ(ca.label(), "");
    EXPECT_EQ(ca.maxima(), QStringList{"25"});
    EXPECT_TRUE(ca.configured());

    // Place 6 not configured: still not, but it keeps its short and label.
    const NormalPart& tt = changed.parts()[6];
    EXPECT_EQ(tt.weight(), "");
    EXPECT_TRUE(tt.maxima().isEmpty());
    EXPECT_FALSE(tt.configured());
    EXPECT_EQ(tt.shortTitle(), "TT1");
    EXPECT_EQ(tt.label(), "Label TT1");

    // Place 0 of the second half with its first maximum: on, its own maxima.
    const NormalPart& ca2 = changed.parts()[7];
    EXPECT_EQ(ca2.weight(), "10");
    EXPECT_EQ(ca2.maxima(), QStringList{"20"});

    // An unconfigured middle part is off and loses everything.
    EXPECT_FALSE(changed.parts()[3].configured());
    EXPECT_EQ(changed.parts()[3].shortTitle(), "");
    EXPECT_EQ(changed.parts()[3].columns(), 2);
    EXPECT_EQ(changed.sum1(), "40");
    EXPECT_TRUE(changed.advanced());
}

Json normalClass() {
    return Json{
        {"template", exampleLayout()},
        {"sheets",
         Json::array({Json{{"subject", name("MTH")},
                           {"term", name("T1")},
                           {"layout", exampleLayout()},
                           {"rows", Json::array({Json{{"tag", "s1"},
                                                      {"parts", {{"CA1", {15, "12"}}}},
                                                      {"exam", 35},
                                                      {"strengths", "Pupil&prime;s &quot;best&quot; &amp; more"},
                                                      {"sum1", "20.63"}},
                                                 Json{{"tag", "s2"}}})}},
                      Json{{"subject", name("MTH")}, {"term", name("T1")}, {"layout", "none"}},
                      Json{{"subject", Json{{"t", "Maths (new)"}, {"k", "MTH"}}}, {"term", name("T2")}}})},
        {"hidden", Json::array({Json{{"subject", name("ENG")}, {"tags", {"s3", 4}}},
                                Json{{"subject", name("ENG")}, {"tags", {"s9"}}}})},
        {"locks", Json::array({Json{{"term", name("T1")},
                                    {"slots", Json::array({Json{{"subject", name("MTH")}, {"slots", 2}}})}}})},
        {"comment", "Strenghts"}};
}

TEST(NormalSheetTest, TheClassReadsItsSheetsRowsHiddenStudentsAndLocks) {
    const ScoreClass klass(Json{{"class", name("JSS1")}, {"normal", normalClass()}, {"rubric", "text"}});
    ASSERT_TRUE(klass.normal());
    EXPECT_FALSE(klass.special());
    EXPECT_FALSE(klass.rubric());
    const NormalClass normal = *klass.normal();

    EXPECT_EQ(normal.sheets().size(), 3);
    const auto sheet = normal.sheet(FName{"", "MTH"}, FName{"", "T1"});
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->layout); // the first of the two for that subject and term
    ASSERT_EQ(sheet->rows.size(), 2);
    const NormalRow& row = sheet->rows[0];
    EXPECT_EQ(row.tag(), "s1");
    EXPECT_EQ(row.parts().value("CA1"), (QStringList{"15", "12"}));
    EXPECT_EQ(row.exam(), "35");
    EXPECT_EQ(row.strengths(), "Pupil's \"best\" &amp; more");
    EXPECT_EQ(row.json()["sum1"], "20.63");
    EXPECT_EQ(sheet->rows[1].position(), "");
    EXPECT_TRUE(sheet->rows[1].parts().isEmpty());
    EXPECT_EQ(sheet->layout->work(row.json()["parts"], row.exam()).first, 10.13); // Clw1 untyped: 6.75 / 20 * 30

    EXPECT_FALSE(normal.sheet(FName{"", "MTH"}, FName{"", "T3"}));
    EXPECT_FALSE(normal.sheets()[2].layout);
    EXPECT_EQ(normal.layoutTemplate(), NormalLayout::fromJson(exampleLayout()));
    EXPECT_EQ(normal.hidden(FName{"", "ENG"}), (QSet<QString>{"s3", "4"}));
    EXPECT_TRUE(normal.hidden(FName{"", "MTH"}).isEmpty());
    ASSERT_EQ(normal.locks().size(), 1);
    EXPECT_EQ(normal.locks()[0].subjectSlots.value("MTH"), 2);
    EXPECT_EQ(normal.comment(), "Strenghts");
    EXPECT_FALSE(NormalClass(Json::object()).comment());
    EXPECT_FALSE(NormalClass(Json{{"template", Json::array()}}).layoutTemplate());
}

TEST(NormalSheetTest, AStoredSheetsLayoutIsReadOncePerBook) {
    const Json sheet = {{"subject", Json{{"t", "Maths"}, {"k", "MTH"}}}, {"term", Json{{"t", "T1"}, {"k", "T1"}}},
                        {"layout", exampleLayout()}, {"rows", Json::array()}};
    const NormalClass normal(Json{{"sheets", Json::array({sheet})}});
    const auto first = normal.sheet(FName{"", "MTH"}, FName{"", "T1"});
    const auto again = normal.sheets().first();
    ASSERT_TRUE(first && first->layout && again.layout);
    EXPECT_EQ(*first->layout, NormalLayout::fromJson(exampleLayout()));
    EXPECT_EQ(first->layout->parts().constData(), again.layout->parts().constData()); // the same parts, shared

    // A layout that does not read fails every time: nothing is kept of it.
    Json broken = sheet;
    broken["layout"]["parts"] = "CA1";
    const NormalClass bad(Json{{"sheets", Json::array({broken})}});
    for (int i = 0; i < 2; ++i) EXPECT_THROW(bad.sheets(), ScoreBookError);
}

TEST(NormalSheetTest, NumbersReadAsDecimalsAndAnythingElseCountsZero) {
    const std::pair<const char*, double> cases[] = {
        {"12", 12},   {" -3.25 ", -3.25}, {"+5", 5},  {".5", 0.5},   {"5.", 5},      {"1e2", 100},
        {"0.1", 0.1}, {"0.30000000000000004", 0.30000000000000004}, {"abc", 0}, {"12abc", 0}, {"", 0},
        {"-", 0},     {"1.2.3", 0},       {"inf", 0}, {"nan", 0},    {"+-5", 0},     {"1e999", 0},
        {".", 0},     {"-.5", -0.5},      {"--5", 0}, {"5-", 0},     {"007.50", 7.5},
        // Fifteen digits are read exactly; longer texts by the full reading.
        {"123456789012345", 123456789012345}, {"12345678901234.5", 12345678901234.5},
        {"1234567890123456", 1234567890123456}, {"0.1234567890123456", 0.1234567890123456}};
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(sheets::number(QStringView(QString::fromUtf8(text))), want) << text;
        EXPECT_EQ(sheets::number(Json(text)), want) << text;
    }
    EXPECT_EQ(sheets::number(QStringView(u"\u0661\u0662")), 0); // digits of another script
    EXPECT_EQ(sheets::number(Json(12.5)), 12.5);
    EXPECT_EQ(sheets::number(Json(true)), 0);
}

TEST(NormalSheetTest, RoundingToTwoDecimalsMatchesStdRound) {
    for (const double v : {0.125, -0.125, 2.675, 20.625, 1.005, -1.005, 0.0049999, 123456.785, -0.004, 1e17, 0.0}) {
        EXPECT_EQ(sheets::round2(v), std::round(v * 100) / 100) << v;
    }
    EXPECT_TRUE(std::isnan(sheets::round2(std::nan(""))));
}

TEST(NormalSheetTest, UnquotingTurnsPrimeFirst) {
    EXPECT_EQ(unquoteRemark("&prime;quot; &quot;hi&quot; &lt;"), "'quot; \"hi\" &lt;");
    EXPECT_EQ(unquoteRemark("&amp;prime;"), "&amp;prime;");
}

TEST(NormalSheetTest, AMalformedBookFailsWithOneSentence) {
    const auto fails = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const ScoreBookError& e) {
            return e.message() ==
                   "Scoreloft sent something this computer cannot read. Refresh, and tell your admin if it stays.";
        }
        return false;
    };
    EXPECT_TRUE(fails([] { NormalClass(Json{{"sheets", "x"}}).sheets(); }));
    EXPECT_TRUE(fails([] { NormalClass(Json{{"sheets", Json::array({1})}}).sheets(); }));
    EXPECT_TRUE(fails([] {
        NormalClass(Json{{"sheets", Json::array({Json{{"rows", Json::array({Json{{"tag", 5}}})}}})}}).sheets()[0].rows[0].tag();
    }));
    EXPECT_TRUE(fails([] {
        NormalClass(Json{{"template", Json{{"parts", Json::array({Json{{"half", 1}}})}}}}).layoutTemplate();
    }));
    EXPECT_TRUE(fails([] { NormalClass(Json{{"template", Json{{"parts", Json::object()}}}}).layoutTemplate(); }));
    EXPECT_TRUE(fails([] { NormalClass(Json{{"hidden", Json::object()}}).hidden(FName{}); }));
    EXPECT_TRUE(fails([] {
        NormalClass(Json{{"locks", Json::array({Json{{"slots", Json::array({Json{{"slots", "2"}}})}}})}}).locks();
    }));
    EXPECT_TRUE(fails([] { NormalClass(Json{{"sheets", Json::array({Json{{"subject", "MTH"}}})}}).sheets(); }));
    EXPECT_TRUE(fails([] { ScoreClass(Json{{"students", Json::array({Json{{"name", "Ada"}}})}}).students(); }));
    EXPECT_TRUE(TermLock::list(Json()).isEmpty());
}

} // namespace
} // namespace qb
