#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_geometry.h"
#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qb::electrolysis {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(ElectrolysisNumbers, E3WritesThreeFiguresOrWholeNumbers) {
    const std::vector<std::pair<double, const char*>> table{
        {3600, "3600"}, {1.1938, "1.19"}, {1507.8125, "1507.8"}, {402.7, "403"}, {0.5, "0.5"},
        {999.5, "999.5"}, {2.5, "2.5"}, {0.018652, "0.0187"}, {64, "64"}, {0.0000123, "0.0000123"}, {3015.625, "3015.6"},
    };
    for (const auto& [x, text] : table) EXPECT_EQ(e3(x), QString::fromUtf8(text)) << x;
    EXPECT_EQ(fourPlaces(0.02), QStringLiteral("0.0200"));
    EXPECT_EQ(metalWords(metals()[0]), QStringLiteral("Copper (Cu = 64, ion charge 2+)"));
}

TEST(ElectrolysisFaraday, MassesOfTheFaradayPanel) {
    struct Row {
        const char* metal;
        double current, minutes;
        const char* mass;
    };
    for (const Row& r : std::vector<Row>{{"copper", 2, 30, "1.19"}, {"silver", 2, 30, "4.03"},
                                         {"aluminium", 2, 30, "0.336"}, {"copper", 2, 60, "2.39"}}) {
        const Faraday f = faraday(metals()[std::size_t(*metalIndex(QString::fromUtf8(r.metal)))], r.current, r.minutes);
        EXPECT_EQ(e3(f.mass), QString::fromUtf8(r.mass)) << r.metal << " " << r.minutes;
    }
    const Faraday copper = faraday(metals()[0], 2, 30);
    EXPECT_DOUBLE_EQ(copper.charge, 3600);
    EXPECT_EQ(fourPlaces(copper.electrons), QStringLiteral("0.0373"));
    EXPECT_EQ(fourPlaces(copper.moles), QStringLiteral("0.0187"));
    // Unrounded between the steps: 3600 / 96500 / 2 × 64 exactly.
    EXPECT_DOUBLE_EQ(copper.mass, 3600.0 / 96500 / 2 * 64);
}

TEST(ElectrolysisCells, TablesAndKeys) {
    ASSERT_EQ(cells().size(), 5u);
    EXPECT_EQ(cellIndex(QStringLiteral("brine")), 3);
    EXPECT_FALSE(cellIndex(QStringLiteral("seawater")));
    EXPECT_EQ(electrolyteColour(cells()[4]), 0xFFFDE68Au);
    EXPECT_EQ(electrolyteColour(cells()[1]), 0xFF93C5FDu);
    EXPECT_EQ(electrolyteColour(cells()[0]), 0xFFE0F2FEu);
    EXPECT_EQ(withoutRemarks(QStringLiteral("carbon or platinum (inert)")), QStringLiteral("carbon or platinum"));
    EXPECT_EQ(withoutRemarks(QStringLiteral("copper")), QStringLiteral("copper"));
}

TEST(ElectroQuestion, ChecksWithinOnePercentOrTheFloor) {
    ElectroQuestion time;
    time.answer = 3015.625;
    time.unit = QStringLiteral("s");
    EXPECT_TRUE(time.check(QStringLiteral("3,000")));
    EXPECT_FALSE(time.check(QStringLiteral("2980")));
    ElectroQuestion silver;  // silver, 0.5 A for 10 minutes
    silver.answer = faraday(metals()[1], 0.5, 10).mass;
    EXPECT_NEAR(*silver.answer, 0.3358, 1e-4);
    EXPECT_TRUE(silver.check(QStringLiteral("0.331")));
    EXPECT_FALSE(silver.check(QStringLiteral("0.330")));
    ElectroQuestion copper;
    copper.answer = faraday(metals()[0], 2, 30).mass;
    EXPECT_TRUE(copper.check(QStringLiteral("about 1.19 g")));
    EXPECT_FALSE(copper.check(QStringLiteral("about a gram")));
    EXPECT_FALSE(copper.check(QString()));
    copper.unit = QStringLiteral("g");
    EXPECT_EQ(copper.answerText(), QStringLiteral("1.19 g"));
}

// Kind-4 questions until one asks about this cell's electrode.
ElectroQuestion electrodeQuestion(int cell, bool anode) {
    const QString about = anode ? QStringLiteral("anode?") : QStringLiteral("cathode?");
    for (std::uint64_t seed = 1; seed < 2000; ++seed) {
        SeededRandom rng(seed);
        ElectroQuestion q = ElectroQuestion::make(4, rng);
        if (q.text.startsWith(QStringLiteral("In the electrolysis of ") + cells()[std::size_t(cell)].electrolyte + u' ') &&
            q.text.endsWith(about) &&
            q.text.contains(QStringLiteral(" using ") + withoutRemarks(cells()[std::size_t(cell)].electrodes) + QStringLiteral(" electrodes")))
            return q;
    }
    ADD_FAILURE() << "no such question drawn";
    return {};
}

TEST(ElectroQuestion, ElectrodeQuestionsOfferTheirSetsShuffled) {
    struct Row {
        int cell;
        bool anode;
        std::vector<const char*> options;
    };
    const std::vector<Row> table{
        {2, true, {"the copper anode dissolves", "copper, deposited", "oxygen gas", "hydrogen gas"}},
        {0, true, {"oxygen gas", "hydrogen gas", "chlorine gas", "copper, deposited"}},
        {4, false, {"lead, a silvery liquid", "bromine, red-brown vapour", "oxygen gas", "hydrogen gas"}},
    };
    for (const Row& r : table) {
        const ElectroQuestion q = electrodeQuestion(r.cell, r.anode);
        ASSERT_TRUE(q.choices);
        std::set<QString> got(q.choices->begin(), q.choices->end()), want;
        for (const char* o : r.options) want.insert(u8(o));
        EXPECT_EQ(got, want) << r.cell;
        EXPECT_EQ(q.choices->size(), 4);
        EXPECT_EQ(q.answerText(), u8(r.options[0]));
        EXPECT_EQ(q.choices->at(qsizetype(*q.answer)), u8(r.options[0]));
        EXPECT_EQ(q.working.size(), 2);
    }
    const ElectroQuestion lead = electrodeQuestion(4, false);
    EXPECT_TRUE(lead.text.contains(QStringLiteral(" using carbon electrodes, what is formed at the cathode?")));
    EXPECT_EQ(lead.working[0], u8("Cathode: Pb²⁺ + 2e⁻ → Pb"));

    // The right option lands in every place over many draws.
    std::set<int> places;
    for (std::uint64_t seed = 1; seed < 200; ++seed) {
        SeededRandom rng(seed);
        places.insert(int(*ElectroQuestion::make(4, rng).answer));
    }
    EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
}

TEST(ElectroQuestion, KindsDrawTheirValuesAndNeverRepeatTheLast) {
    SeededRandom rng(11);
    std::set<int> seen;
    std::optional<int> previous;
    for (int i = 0; i < 300; ++i) {
        const ElectroQuestion q = ElectroQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        seen.insert(q.kind);
        previous = q.kind;
        if (q.kind < 4) {
            ASSERT_TRUE(q.answer);
            EXPECT_TRUE(q.check(QString::number(*q.answer, 'g', 12))) << q.text.toStdString();
            EXPECT_TRUE(q.working.last().endsWith(e3(*q.answer) + u' ' + q.unit)) << q.working.last().toStdString();
        }
    }
    EXPECT_EQ(seen.size(), 5u);
    // Any kind outside 0 .. 3 is kind 4.
    EXPECT_EQ(ElectroQuestion::make(9, rng).kind, 4);

    // Kind 2's working carries the charge and the time.
    for (std::uint64_t seed = 1; seed < 500; ++seed) {
        SeededRandom r(seed);
        const ElectroQuestion q = ElectroQuestion::make(2, r);
        if (!q.text.contains(QStringLiteral("current of 2 A flow to deposit 2 g of copper"))) continue;
        EXPECT_EQ(q.working[0], u8("Charge needed = 2 ÷ 64 × 2 × 96,500 = 6031.3 C"));
        EXPECT_EQ(q.working[1], u8("t = Q ÷ I = 6031.3 ÷ 2 = 3015.6 s"));
        EXPECT_EQ(q.answerText(), QStringLiteral("3015.6 s"));
        return;
    }
    ADD_FAILURE() << "no 2 A, 2 g copper question drawn";
}

TEST(ElectrolysisGeometry, IonsNeedRoomAndBubblesKeepTheirPlaces) {
    EXPECT_FALSE(cellLayout(QSizeF(100, 60)).drawn);
    const CellLayout tall = cellLayout(QSizeF(800, 600));
    ASSERT_TRUE(tall.drawn);
    const auto ions = ionsAt(tall, 0);
    ASSERT_EQ(ions.size(), 12u);
    // Positive ions start at the anode side and drift to the cathode.
    const auto later = ionsAt(tall, 1);
    EXPECT_LT(later[0].centre.x(), ions[0].centre.x());
    EXPECT_GT(later[1].centre.x(), ions[1].centre.x());
    // A whole crossing later (1 ÷ 0.12 s) they are back where they began.
    EXPECT_NEAR(ionsAt(tall, 1 / 0.12)[2].centre.x(), ions[2].centre.x(), 1e-6);
    // A short panel: the rows' divisors are not above zero, so no ions.
    EXPECT_TRUE(ionsAt(cellLayout(QSizeF(800, 190)), 3).empty());
    EXPECT_TRUE(ionsAt(cellLayout(QSizeF(800, 200)), 3).empty());
    EXPECT_EQ(ionsAt(cellLayout(QSizeF(800, 220)), 3).size(), 12u);

    const auto a = bubblesAt(tall, tall.anode, 2, 0.3), b = bubblesAt(tall, tall.anode, 2, 0.3);
    ASSERT_EQ(a.size(), 8u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].centre, b[i].centre);
        EXPECT_GE(a[i].radius, 3);
        EXPECT_LT(a[i].radius, 6);
        EXPECT_LE(a[i].centre.y(), tall.rodBottom());
        EXPECT_GE(a[i].centre.y(), tall.b + 34);
    }
    // Two seconds on, every bubble is back in its place.
    const auto cycle = bubblesAt(tall, tall.anode, 2, 2.3);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(cycle[i].centre.y(), a[i].centre.y(), 1e-6);
    EXPECT_NE(bubblesAt(tall, tall.anode, 1, 0.3)[0].centre, a[0].centre);
}

} // namespace
} // namespace qb::electrolysis
