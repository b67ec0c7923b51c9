#include "quillbrook_desktop/screens/tools/separation/separation_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace qb::separation {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const SepMixture& mixture(const char* key) { return mixtures()[*mixtureIndex(QString::fromLatin1(key))]; }

TEST(SeparationMixtures, TableShape) {
    ASSERT_EQ(mixtures().size(), 11);
    for (const SepMixture& m : mixtures()) {
        ASSERT_FALSE(m.works.isEmpty());
        EXPECT_EQ(m.works.first().first, m.best) << m.key.toStdString();
        EXPECT_TRUE(m.tryWith(m.best).first);
    }
    EXPECT_EQ(mixture("ethanol").best, mixture("crude").best);
}

TEST(SeparationMixtures, TryWithVerdicts) {
    struct Row {
        const char* key;
        SepMethod method;
        bool works;
        const char* text;
    };
    const Row rows[] = {
        // Listed in neither map: the summary and the reason, its full stop dropped.
        {"ink", SepMethod::decanting, false,
         "Decanting pours a liquid off a heavy solid that has settled. It is several dyes dissolved together."},
        {"sand", SepMethod::evaporation, false,
         "Evaporation drives off the solvent and leaves a dissolved solid behind. Sand does not dissolve in water."},
        {"salt", SepMethod::filtration, false,
         "Filtration separates a solid that does not dissolve from a liquid. Salt is dissolved in the water: there is no "
         "solid to hold back, and we want the salt."},
        // A second working method works, though it is not the best.
        {"salt", SepMethod::crystallisation, true, "Heat until it is saturated and leave it to cool: salt crystals form."},
        {"sea", SepMethod::filtration, false,
         "The salts are dissolved: they pass straight through the filter paper, so the filtrate is still salty."},
        {"ink", SepMethod::chromatography, true,
         "As the solvent soaks up the paper, each dye travels its own distance and the ink splits into coloured spots."},
        {"blood", SepMethod::magnet, false,
         "Magnetic separation pulls a magnetic solid out of a mixture. Tiny blood cells are suspended in the plasma, too fine "
         "to settle quickly."},
    };
    for (const Row& r : rows) {
        const auto [works, text] = mixture(r.key).tryWith(r.method);
        EXPECT_EQ(works, r.works) << r.key;
        EXPECT_EQ(text, u8(r.text)) << r.key;
    }
    // Only one final full stop is dropped before the closing one.
    SepMixture dots = mixture("sand");
    dots.why = QStringLiteral("Sand sinks..");
    EXPECT_EQ(dots.tryWith(SepMethod::magnet).second,
              u8("Magnetic separation pulls a magnetic solid out of a mixture. Sand sinks.."));
}

TEST(SeparationChroma, SpotsAtFronts) {
    int dyes = 0;
    for (const ChromaSample& s : chromaSamples()) dyes += int(s.dyes.size());
    EXPECT_EQ(dyes, 9);
    const Dye& red = chromaSamples()[3].dyes[0];
    const Dye& green = chromaSamples()[4].dyes[0];
    const Dye& yellow = chromaSamples()[1].dyes[0];
    EXPECT_EQ(spotRowText(red, 0), u8("on the base line"));
    EXPECT_EQ(spotRowText(red, 10), u8("8 cm ÷ 10 cm = Rf 0.8"));
    EXPECT_EQ(spotRowText(green, 10), u8("6.5 cm ÷ 10 cm = Rf 0.65"));
    EXPECT_EQ(spotRowText(yellow, 7.5), u8("2.25 cm ÷ 7.5 cm = Rf 0.3"));
    EXPECT_EQ(spotsReading(0), u8("still on the base line"));
    EXPECT_EQ(spotsReading(10),
              u8("X: yellow 3 cm (Rf 0.3), red 8 cm (Rf 0.8); P: yellow 3 cm (Rf 0.3); Q: blue 5 cm (Rf 0.5); R: red 8 cm (Rf "
                 "0.8); S: green 6.5 cm (Rf 0.65); Ink: yellow 3 cm (Rf 0.3), blue 5 cm (Rf 0.5), red 8 cm (Rf 0.8)"));
}

TEST(SeparationDistil, HeatingTable) {
    struct Row {
        double minutes, temperature, ethanol, water;
    };
    const Row rows[] = {{0, 25, 0, 0},       {4, 78, 0, 0},        {9, 78, 25, 0},       {14, 78, 50, 0},  {15.5, 89, 50, 0},
                        {17, 100, 50, 0},    {22, 100, 50, 25},    {27, 100, 50, 50},    {30, 100, 50, 50}};
    for (const Row& r : rows) {
        const DistilState d = distilAt(r.minutes);
        EXPECT_DOUBLE_EQ(d.temperature, r.temperature) << r.minutes;
        EXPECT_DOUBLE_EQ(d.ethanol, r.ethanol) << r.minutes;
        EXPECT_DOUBLE_EQ(d.water, r.water) << r.minutes;
    }
    EXPECT_EQ(distilAt(9).distilling, u8("ethanol (about 95% pure)"));
    const DistilState dry = distilAt(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(dry.distilling, u8("nothing: the flask is dry, stop heating"));
    EXPECT_EQ(dry.temperature, 100);
    EXPECT_EQ(n(distilAt(1).temperature, 1), u8("38.3"));
    EXPECT_EQ(n(8.0), u8("8"));
    EXPECT_EQ(n(7.5), u8("7.5"));
    EXPECT_EQ(n(0.65), u8("0.65"));
    EXPECT_EQ(crudeFractions().size(), 7);
    EXPECT_EQ(toHalf(7.25), 7.5);
    EXPECT_EQ(toHalf(7.2), 7.0);
}

// The first question of a kind over seeds 0, 1, 2 … whose text holds every part.
SeparationQuestion questionWith(int kind, const QStringList& parts) {
    for (quint64 seed = 0; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        SeparationQuestion q = makeQuestion(kind, rng);
        bool all = true;
        for (const QString& part : parts) all = all && q.text.contains(part);
        if (all) return q;
    }
    ADD_FAILURE() << kind;
    return {};
}

TEST(SeparationPractice, NumericChecks) {
    const SeparationQuestion rf = questionWith(0, {u8("moved 12 cm"), u8("dye moved 3 cm")});
    EXPECT_DOUBLE_EQ(*rf.answer, 0.25);
    EXPECT_EQ(questionAnswerText(rf), u8("0.25"));
    struct Case {
        const char* typed;
        bool right;
    };
    for (const Case& c : {Case{"0.25", true}, Case{"0.252", true}, Case{"0.255", true}, Case{"Rf = 0.25", true},
                          Case{"0.26", false}, Case{"−0.25", false}, Case{"about a quarter", false}})
        EXPECT_EQ(checkAnswer(rf, u8(c.typed)), c.right) << c.typed;

    const SeparationQuestion d = questionWith(1, {u8("Rf value of 0.75"), u8("moves 16 cm")});
    EXPECT_DOUBLE_EQ(*d.answer, 12);
    EXPECT_EQ(questionAnswerText(d), u8("12 cm"));
    for (const Case& c : {Case{"12.1", true}, Case{"11.9", true}, Case{"11.88", true}, Case{"1,2", true}, Case{"12.2", false}})
        EXPECT_EQ(checkAnswer(d, u8(c.typed)), c.right) << c.typed;
    EXPECT_EQ(d.working.last(), u8("= 0.75 × 16 = 12 cm"));
}

TEST(SeparationPractice, ChoiceKinds) {
    // The best method: never a method the mixture lists as working as a wrong choice.
    for (quint64 seed = 0; seed < 400; ++seed) {
        SeededRandom rng(seed);
        const SeparationQuestion q = makeQuestion(2, rng);
        ASSERT_TRUE(q.isChoice());
        EXPECT_EQ(q.choices->size(), 4);
        EXPECT_TRUE(q.choices->contains(q.correct));
        for (const SepMixture& m : mixtures()) {
            if (!q.text.contains(m.name.toLower())) continue;
            for (const auto& note : m.works)
                if (note.first != m.best) EXPECT_FALSE(q.choices->contains(labelOf(note.first))) << q.text.toStdString();
        }
    }
    const SeparationQuestion copper = questionWith(2, {u8("copper(ii) sulphate")});
    EXPECT_EQ(copper.correct, u8("Crystallisation"));
    EXPECT_FALSE(checkAnswer(copper, u8("crystallisation")));
    EXPECT_TRUE(checkAnswer(copper, u8("Crystallisation")));

    SeededRandom rng(5);
    const SeparationQuestion principle = makeQuestion(5, rng);
    EXPECT_TRUE(principle.text.endsWith(u8(" …")));
    EXPECT_EQ(principle.choices->size(), 4);
    EXPECT_EQ(questionAnswerText(principle), principle.correct);
    const SeparationQuestion thermo = makeQuestion(4, rng);
    EXPECT_EQ(thermo.correct, u8("78 °C"));
}

TEST(SeparationPractice, NeverTheSameKindTwice) {
    SeededRandom rng(11);
    std::set<int> seen;
    SeparationQuestion q = randomQuestion(rng, std::nullopt);
    for (int i = 0; i < 200; ++i) {
        const SeparationQuestion next = randomQuestion(rng, q.kind);
        EXPECT_NE(next.kind, q.kind);
        seen.insert(next.kind);
        q = next;
    }
    EXPECT_EQ(seen.size(), std::size_t(kQuestionKinds));
}

} // namespace
} // namespace qb::separation
