#include "quillbrook_desktop/screens/tools/qualitative/qa_model.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::qa {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const Salt& salt(const char* formula) {
    for (const Salt& s : salts())
        if (s.formula == u8(formula)) return s;
    ADD_FAILURE() << formula;
    return salts().front();
}

TEST(QaRun, TrickyRows) {
    struct Row {
        const char* salt;
        QaTest test;
        const char* observation;
        const char* inference;
    };
    const Row rows[] = {
        // Lead: soluble in excess NaOH but not NH₃; HCl before BaCl₂ already precipitates.
        {"Pb(NO₃)₂", QaTest::naoh, "A white precipitate, soluble in excess to give a colourless solution.", "Zn²⁺, Al³⁺ or Pb²⁺ present"},
        {"Pb(NO₃)₂", QaTest::nh3, "A white precipitate, insoluble in excess.", "Al³⁺ or Pb²⁺ present"},
        {"Pb(NO₃)₂", QaTest::bacl2, "A white precipitate on adding dilute HCl, before any BaCl₂(aq).", "Pb²⁺ present (PbCl₂), not SO₄²⁻"},
        {"Pb(NO₃)₂", QaTest::agno3, "No visible change.", "Cl⁻ absent"},
        {"Pb(NO₃)₂", QaTest::ki, "A yellow precipitate.", "Pb²⁺ confirmed"},
        {"Pb(NO₃)₂", QaTest::acidSolid, "No effervescence; a white precipitate forms.", "Pb²⁺ present (PbCl₂); CO₃²⁻ absent"},
        {"Al₂(SO₄)₃", QaTest::nh3, "A white gelatinous precipitate, insoluble in excess.", "Al³⁺ or Pb²⁺ present"},
        {"ZnCl₂", QaTest::nh3, "A white gelatinous precipitate, soluble in excess to give a colourless solution.", "Zn²⁺ present"},
        {"Zn(NO₃)₂", QaTest::nh3, "A white gelatinous precipitate, soluble in excess to give a colourless solution.", "Zn²⁺ present"},
        // Calcium: a precipitate with NaOH, none with NH₃.
        {"CaCl₂", QaTest::naoh, "A white precipitate, insoluble in excess.", "Ca²⁺ present"},
        {"CaCl₂", QaTest::nh3, "No precipitate, even in excess.", "Ca²⁺, Na⁺ or NH₄⁺ may be present"},
        // Only NaOH on iron(II) browns on standing.
        {"FeSO₄·7H₂O", QaTest::naoh, "A dirty-green gelatinous precipitate, insoluble in excess (it turns brown on standing).", "Fe²⁺ present"},
        {"FeSO₄·7H₂O", QaTest::nh3, "A dirty-green gelatinous precipitate, insoluble in excess.", "Fe²⁺ confirmed"},
        {"FeCl₃", QaTest::ki, "A brown solution forms: iodine is set free.", "Fe³⁺ present (an oxidising agent)"},
        {"CuSO₄·5H₂O", QaTest::nh3, "A pale blue precipitate, which dissolves in excess to give a deep blue solution.", "Cu²⁺ confirmed"},
        {"NaNO₃", QaTest::naoh, "No precipitate, even in excess. No gas on warming.", "Na⁺ or K⁺ may be present"},
        {"NaNO₃", QaTest::flame, "A golden-yellow flame.", "Na⁺ present"},
        {"ZnCl₂", QaTest::flame, "No characteristic flame colour.", "Na⁺, Ca²⁺ and Cu²⁺ absent"},
        {"Na₂CO₃", QaTest::heat, "No visible change.", "Sodium carbonate is not decomposed by heat"},
    };
    for (const Row& r : rows) {
        const Outcome o = run(salt(r.salt), r.test);
        EXPECT_EQ(o.observation, u8(r.observation)) << r.salt << " " << nameOf(r.test).toStdString();
        EXPECT_EQ(o.inference, u8(r.inference)) << r.salt << " " << nameOf(r.test).toStdString();
    }
}

TEST(QaRun, TubesAndFlagsCarryTheChemistry) {
    // Soluble in excess: the second tube turns colourless and clear.
    const Outcome zinc = run(salt("ZnSO₄·7H₂O"), QaTest::naoh);
    ASSERT_EQ(zinc.tubes.size(), 2);
    EXPECT_EQ(zinc.tubes[0].precipitate, kWhitePrecipitate);
    EXPECT_EQ(zinc.tubes[1].liquid, kColourless);
    EXPECT_FALSE(zinc.tubes[1].precipitate);
    // Insoluble: the blue solution keeps its precipitate.
    const Outcome copper = run(salt("CuSO₄·5H₂O"), QaTest::naoh);
    EXPECT_EQ(copper.tubes[1].liquid, 0xFF7DB4ECu);
    EXPECT_EQ(copper.tubes[1].precipitate, 0xFF3F86D6u);

    const Outcome ammonium = run(salt("NH₄Cl"), QaTest::naoh);
    ASSERT_EQ(ammonium.tubes.size(), 1);
    EXPECT_TRUE(ammonium.tubes[0].bubbles);
    EXPECT_TRUE(ammonium.litmus);
    EXPECT_FALSE(ammonium.limeWater);

    // Both carbonates effervesce into lime water in four tests; no brown ring.
    for (const char* carbonate : {"(NH₄)₂CO₃", "Na₂CO₃"}) {
        for (QaTest test : {QaTest::hcl, QaTest::agno3, QaTest::bacl2, QaTest::acidSolid}) {
            const Outcome o = run(salt(carbonate), test);
            EXPECT_EQ(o.inference, u8("CO₃²⁻ present (CO₂ given off)")) << carbonate;
            EXPECT_TRUE(o.limeWater);
            ASSERT_EQ(o.tubes.size(), 1);
            EXPECT_TRUE(o.tubes[0].bubbles);
        }
        const Outcome ring = run(salt(carbonate), QaTest::brownRing);
        EXPECT_EQ(ring.observation, u8("No brown ring."));
        EXPECT_FALSE(ring.tubes[0].ring);
    }
    const Outcome nitrate = run(salt("NaNO₃"), QaTest::brownRing);
    EXPECT_EQ(nitrate.tubes[0].liquid, 0xFFDDEFCFu);
    EXPECT_EQ(nitrate.tubes[0].ring, 0xFF6B3410u);
    EXPECT_EQ(run(salt("Pb(NO₃)₂"), QaTest::bacl2).tubes[0].label, u8("Dilute HCl"));

    // Heating: H1 is one record shared by zinc and aluminium sulfate.
    const Outcome zs = run(salt("ZnSO₄·7H₂O"), QaTest::heat);
    const Outcome as = run(salt("Al₂(SO₄)₃"), QaTest::heat);
    EXPECT_EQ(zs.heating, as.heating);
    EXPECT_TRUE(zs.heating->water);
    EXPECT_TRUE(zs.tubes.isEmpty());
    const Outcome h9 = run(salt("(NH₄)₂CO₃"), QaTest::heat);
    EXPECT_TRUE(h9.litmus);
    EXPECT_TRUE(h9.limeWater);
    EXPECT_EQ(run(salt("CuCl₂"), QaTest::flame).flame, 0xFF2BB3A0u);
    EXPECT_FALSE(run(salt("CuCl₂"), QaTest::ki).flame);
}

TEST(QaRun, HeatingAChlorideIsNeverOffered) {
    for (const Salt& s : salts()) {
        const bool chloride = s.formula == u8("ZnCl₂") || s.formula == u8("CuCl₂") || s.formula == u8("FeCl₃")
                              || s.formula == u8("CaCl₂");
        const QList<QaTest> tests = testsFor(s);
        EXPECT_EQ(tests.size(), chloride ? 9 : 10) << s.formula.toStdString();
        EXPECT_EQ(tests.contains(QaTest::heat), !chloride);
        EXPECT_EQ(tests.first(), QaTest::naoh);
    }
}

TEST(QaChoices, HoldTheInferenceAndSameTestAlternatives) {
    // Choices per test: naoh nh3 ki hcl agno3 bacl2 brownRing acidSolid flame heat.
    const int expected[] = {4, 4, 4, 3, 3, 4, 2, 3, 4, 4};
    for (QaTest test : allTests()) {
        std::set<QString> everyInference;
        for (const Salt& s : salts())
            if (test != QaTest::heat || s.heating) everyInference.insert(run(s, test).inference);
        for (quint64 seed : {1ull, 2ull, 99ull}) {
            for (const Salt& s : salts()) {
                if (test == QaTest::heat && !s.heating) continue;
                SeededRandom rng(seed);
                const QStringList offered = choices(s, test, rng);
                EXPECT_EQ(offered.size(), expected[int(test)]) << nameOf(test).toStdString();
                EXPECT_TRUE(offered.contains(run(s, test).inference));
                EXPECT_EQ(std::set<QString>(offered.begin(), offered.end()).size(), std::size_t(offered.size()));
                for (const QString& c : offered) EXPECT_TRUE(everyInference.count(c)) << c.toStdString();
            }
        }
    }
    // The right inference is not always first: it is shuffled in.
    std::set<qsizetype> places;
    for (quint64 seed = 0; seed < 40; ++seed) {
        SeededRandom rng(seed);
        const QStringList offered = choices(salt("NaNO₃"), QaTest::naoh, rng);
        places.insert(offered.indexOf(u8("Na⁺ or K⁺ may be present")));
    }
    EXPECT_GT(places.size(), 1u);
}

TEST(QaNames, AsciiFormulasAndActionIds) {
    EXPECT_EQ(asciiFormula(u8("CuSO₄·5H₂O")), u8("CuSO4.5H2O"));
    EXPECT_EQ(asciiFormula(u8("(NH₄)₂CO₃")), u8("(NH4)2CO3"));
    std::set<QString> keys;
    for (const Salt& s : salts()) keys.insert(asciiFormula(s.formula));
    EXPECT_EQ(keys.size(), 17u);
    EXPECT_EQ(actionId(QaTest::naoh), u8("do_naoh"));
    EXPECT_EQ(actionId(QaTest::brownRing), u8("do_brown_ring"));
    EXPECT_EQ(actionId(QaTest::acidSolid), u8("do_acid_solid"));
}

} // namespace
} // namespace qb::qa
