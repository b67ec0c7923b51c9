#include "quillbrook_desktop/screens/tools/series/series_tool.h"

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::series {
namespace {

const QString kMinusSign = QStringLiteral("\u2212");

struct SeriesScene : test::HostedToolScene<SeriesTool> {
    SeriesScene()
        : HostedToolScene(QStringLiteral("series"), QStringLiteral("Sequences and series"), [] { return new SeriesTool(7); }) {}
    // The visible tiles as "label: value".
    QStringList tiles() const {
        QStringList out;
        for (ResultTile* tile : harness.view()->findChildren<ResultTile*>())
            if (tile->isVisibleTo(harness.view())) out << tile->label() + QStringLiteral(": ") + tile->value();
        return out;
    }
    QStringList lines() const {
        QStringList out;
        for (WorkingLine* line : harness.view()->findChildren<WorkingLine*>())
            if (line->isVisibleTo(harness.view()))
                out << line->labelView()->labRawText() + QStringLiteral(": ") + line->textView()->labRawText();
        return out;
    }
    QString terms() const { return harness.view()->findChildren<ScriptText*>().value(0)->labRawText(); }
    bool says(const QString& text) const {
        for (StyledLabel* label : harness.view()->findChildren<StyledLabel*>())
            if (label->isVisibleTo(harness.view()) && label->text() == text) return true;
        return false;
    }
};

TEST(SeriesTool, LabStateOfEachModeMatchesTheGoldenFile) {
    SeriesScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_SERIES_GOLDEN_DIR "/series_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(SeriesTool, OpensOnTheArithmeticProgression) {
    SeriesScene s;
    EXPECT_EQ(s.tool().screen()->mode(), QStringLiteral("ap"));
    EXPECT_EQ(s.tool().apTermsLine(), QStringLiteral("2, 5, 8, 11, 14, 17, ..., 29"));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("The 10th term: 29")));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Sum of 10 terms: 155")));
    EXPECT_TRUE(s.lines().contains(QStringLiteral("Or S_{n} = n/2 × (first + last): 10/2 × (2 + 29) = 155")));
    const std::pair<const char*, QString> readings[] = {
        {"ap_terms", QStringLiteral("2, 5, 8, 11, 14, 17, ...")},
        {"ap_term", QStringLiteral("29")},
        {"ap_sum", QStringLiteral("155")},
        {"gp_terms", QStringLiteral("8, 4, 2, 1, 1/2, 1/4")},
        {"gp_term", QStringLiteral("1/4")},
        {"gp_sum", QStringLiteral("63/4")},
        {"gp_infinity", QStringLiteral("16")},
        {"expansion", QStringLiteral("(1 + 2x)⁵ = 1 + 10x + 40x² + 80x³ + 80x⁴ + 32x⁵")},
        {"coefficient", QStringLiteral("80")},
    };
    for (const auto& [id, value] : readings) EXPECT_EQ(s.text(id), value) << id;
}

TEST(SeriesTool, ApPanelFollowsItsSliders) {
    SeriesScene s;
    ASSERT_TRUE(s.set("ap_a", 20));
    ASSERT_TRUE(s.set("ap_d", -2.5));
    EXPECT_EQ(s.tool().apTermsLine(), QStringLiteral("20, 35/2, 15, 25/2, 10, 15/2, ..., ") + kMinusSign +
                                          QStringLiteral("5/2"));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Sum of 10 terms: 175/2")));
    EXPECT_TRUE(s.lines().contains(QStringLiteral("The nth term: T₁₀ = 20 + 9 × (−5/2) = −5/2")));
    ASSERT_TRUE(s.set("ap_n", 3));
    EXPECT_EQ(s.tool().apTermsLine(), QStringLiteral("20, 35/2, 15"));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("The 3rd term: 15")));
}

TEST(SeriesTool, GpPanelShowsTheSumToInfinityOnlyWhenItExists) {
    SeriesScene s;
    ASSERT_TRUE(s.set("mode", "gp"));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Sum of 6 terms: 63/4")));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Sum to infinity: 16")));
    EXPECT_TRUE(s.lines().contains(QStringLiteral("S∞ = a ÷ (1 − r): 8 ÷ (1 − 1/2) = 16")));

    ASSERT_TRUE(s.set("gp_r", "2"));
    EXPECT_FALSE(s.tiles().join(u'|').contains(QStringLiteral("Sum to infinity")));
    EXPECT_FALSE(s.lines().join(u'|').contains(QStringLiteral("S∞")));
    EXPECT_TRUE(s.says(QStringLiteral("With r beyond −1 and 1 the terms grow without end, so there is no sum to infinity.")));
    for (const char* r : {"2", "3", "-2", "3/2"}) {
        ASSERT_TRUE(s.set("gp_r", r));
        EXPECT_EQ(s.text("gp_infinity"), QStringLiteral("none: r is not between −1 and 1")) << r;
    }
    ASSERT_TRUE(s.set("gp_r", "−1/2"));  // a label with "−" is accepted too
    EXPECT_EQ(s.text("gp_infinity"), QStringLiteral("16/3"));
    EXPECT_TRUE(s.says(QStringLiteral("With r between −1 and 1 each term is smaller than the last, so the sum settles "
                                      "towards a ÷ (1 − r), however many terms you add. The graph shows the sums "
                                      "creeping up to it, swinging above and below because r is negative.")));
    EXPECT_FALSE(s.set("gp_r", "5/7"));
    EXPECT_EQ(s.controlValue("gp_r"), Json("-1/2"));
    ASSERT_TRUE(s.set("gp_a", 3));
    ASSERT_TRUE(s.set("gp_r", "-2"));
    ASSERT_TRUE(s.set("gp_n", 7));
    EXPECT_TRUE(s.lines().contains(
        QStringLiteral("S_{n} = a(r^{n} − 1) ÷ (r − 1): S₇ = 3 × ((−2)⁷ − 1) ÷ (−2 − 1) = 129")));
    ASSERT_TRUE(s.set("gp_a", 1));
    ASSERT_TRUE(s.set("gp_r", "2"));
    ASSERT_TRUE(s.set("gp_n", 7));
    EXPECT_EQ(s.text("gp_sum"), QStringLiteral("127"));
    EXPECT_TRUE(s.lines().contains(QStringLiteral("S_{n} = a(r^{n} − 1) ÷ (r − 1): S₇ = 1 × (2⁷ − 1) ÷ (2 − 1) = 127")));
}

TEST(SeriesTool, KFollowsThePowerAndTheExpansionItsChips) {
    SeriesScene s;
    ASSERT_TRUE(s.set("mode", "binomial"));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Coefficient of x³ (the 4th term): 80")));
    EXPECT_TRUE(s.lines().contains(QStringLiteral("The term in x^{k} is ^{n}C_{k} p^{n−k} (qx)^{k}: "
                                                  "5C3 × 1² × 2³ = 10 × 1 × 8 = 80")));
    ASSERT_TRUE(s.set("k", 9));
    EXPECT_EQ(s.tool().k(), 5);
    ASSERT_TRUE(s.set("n", 3));
    EXPECT_EQ(s.tool().power(), 3);
    EXPECT_EQ(s.tool().k(), 3);
    ASSERT_TRUE(s.set("k", 0));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Coefficient of x⁰ (the 1st term): 1")));
    ASSERT_TRUE(s.set("n", 5));
    ASSERT_TRUE(s.set("k", 3));
    ASSERT_TRUE(s.set("q", "-1"));
    EXPECT_EQ(s.text("expansion"), QStringLiteral("(1 − x)⁵ = 1 − 5x + 10x² − 10x³ + 5x⁴ − x⁵"));
    EXPECT_EQ(s.text("coefficient"), kMinusSign + QStringLiteral("10"));
    EXPECT_TRUE(s.lines().contains(QStringLiteral("The term in x^{k} is ^{n}C_{k} p^{n−k} (qx)^{k}: "
                                                  "5C3 × 1² × (−1)³ = 10 × 1 × (−1) = −10")));
}

TEST(SeriesTool, DemonstrationsReplayToTheirEnds) {
    SeriesScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    SeriesScene ap;
    ap.harness.play(demos[0].steps);
    EXPECT_EQ(ap.text("ap_terms"), QStringLiteral("20, 35/2, 15, 25/2, 10, 15/2, ..."));
    EXPECT_EQ(ap.text("ap_term"), kMinusSign + QStringLiteral("5/2"));
    SeriesScene gp;
    gp.harness.play({demos[1].steps[0], demos[1].steps[1]});
    EXPECT_EQ(gp.text("gp_term"), QStringLiteral("1/4"));
    gp.harness.play({demos[1].steps[2]});
    EXPECT_EQ(gp.text("gp_infinity"), QStringLiteral("16"));
    gp.harness.play({demos[1].steps[3]});
    EXPECT_EQ(gp.text("gp_sum"), QStringLiteral("262136"));
    SeriesScene b;
    b.harness.play({demos[2].steps[0], demos[2].steps[1]});
    EXPECT_EQ(b.text("expansion"), QStringLiteral("(1 + 2x)⁵ = 1 + 10x + 40x² + 80x³ + 80x⁴ + 32x⁵"));
    EXPECT_EQ(b.text("coefficient"), QStringLiteral("80"));
    b.harness.play({demos[2].steps[2]});
    EXPECT_EQ(b.text("expansion"), QStringLiteral("(1 − x)⁵ = 1 − 5x + 10x² − 10x³ + 5x⁴ − x⁵"));
}

TEST(SeriesTool, PracticeTakesFractionsAndForgetsTheVerdictOnANewQuestion) {
    SeriesScene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    EXPECT_TRUE(s.says(QStringLiteral("A fraction like 63/4 is fine")));
    auto& practice = s.tool().practice();
    const auto& q = practice.questionAs<SeriesQuestion>();
    EXPECT_TRUE(practice.judge(q.answerText()));
    practice.setTyped(q.answerText());
    practice.check();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("right"));
    ASSERT_TRUE(s.press("new_question"));
    EXPECT_TRUE(s.reading("their_answer").is_null());
}

TEST(SeriesTool, IsRegisteredWithItsTile) {
    const auto* make = toolViewFor(QStringLiteral("series"));
    ASSERT_NE(make, nullptr);
    std::unique_ptr<QWidget> view((*make)());
    EXPECT_NE(dynamic_cast<SeriesTool*>(view.get()), nullptr);
    QImage banner(320, 128, QImage::Format_ARGB32);
    banner.fill(QColor::fromRgba(0xFFCA8A04));
    {
        QPainter p(&banner);
        ToolArtCanvas canvas(p, banner.size());
        drawSeriesTile(canvas);
    }
    // The gold last bar: left cx − 100 + 174, bottom at h − 22.
    EXPECT_EQ(banner.pixel(160 - 100 + 174 + 10, 128 - 30), 0xFFFFD27A);
    EXPECT_EQ(banner.pixel(160 - 100 + 10, 128 - 30), 0xFFFFFFFF);
}

} // namespace
} // namespace qb::series
