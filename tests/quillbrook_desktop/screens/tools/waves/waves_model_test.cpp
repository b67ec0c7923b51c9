#include "quillbrook_desktop/screens/tools/waves/waves_geometry.h"
#include "quillbrook_desktop/screens/tools/waves/waves_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace qb::waves {
namespace {

const QString kMinus = QString(QChar(0x2212));

TEST(WavesNumbers, W3ChoosesPlacesBySizeAndDropsTrailingZeros) {
    const std::vector<std::pair<double, QString>> cases{
        {340, QStringLiteral("340")},       {0.15625, QStringLiteral("0.1563")}, {1.328125, QStringLiteral("1.328")},
        {0, QStringLiteral("0")},           {-0.5, kMinus + QStringLiteral("0.5")}, {1 / 0.3, QStringLiteral("3.333")},
        {0.7 * 3.5, QStringLiteral("2.45")}, {339.968, QStringLiteral("340")},    {12.345, QStringLiteral("12.35")},
        {-1e-7, QStringLiteral("0")},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(w3(x), text) << x;
    EXPECT_EQ(cm1(30), QStringLiteral("30.0"));
    EXPECT_EQ(cm1(15.7), QStringLiteral("15.7"));
}

TEST(WavesNumbers, SnapsToTheSliderSteps) {
    EXPECT_DOUBLE_EQ(snapTo(0.37, 0.05), 0.35);
    EXPECT_DOUBLE_EQ(snapTo(1.64, 0.1), 1.6);
    EXPECT_DOUBLE_EQ(snapTo(0.26, 0.1), 0.3);
    EXPECT_EQ(snapTo(NAN, 0.1), 0);
}

TEST(Wave, DisplacementTravelsTowardsPlusX) {
    const Wave w{0.3, 1.6, 1};
    // The red particle at 2 m starts on a crest.
    EXPECT_NEAR(w.at(2, 0), 0.3, 1e-12);
    // A quarter period later the crest has moved λ/4 along.
    EXPECT_NEAR(w.at(2 + 0.4, 0.25), 0.3, 1e-12);
    EXPECT_NEAR(w.speed(), 1.6, 1e-12);
}

TEST(Harmonic, WavelengthsFrequenciesAndPatterns) {
    struct Case {
        Harmonic h;
        double lambda, f;
        std::vector<double> nodes, antinodes;
    };
    const std::vector<Case> cases{
        {{Medium::string, 0.8, 200, 1}, 1.6, 125, {0, 0.8}, {0.4}},
        {{Medium::string, 0.8, 200, 2}, 0.8, 250, {0, 0.4, 0.8}, {0.2, 0.6}},
        {{Medium::closedPipe, 0.5, 340, 1}, 2, 170, {0}, {0.5}},
        {{Medium::closedPipe, 0.5, 340, 3}, 2.0 / 3, 510, {0, 1.0 / 3}, {1.0 / 6, 0.5}},
        {{Medium::openPipe, 0.5, 340, 1}, 1, 340, {0.25}, {0, 0.5}},
        {{Medium::string, 0.2, 50, 1}, 0.4, 125, {0, 0.2}, {0.1}},
        {{Medium::openPipe, 1.5, 340, 1}, 3, 340.0 / 3, {0.75}, {0, 1.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mediumKey(c.h.medium).toStdString() + " n=" + std::to_string(c.h.n));
        EXPECT_NEAR(c.h.wavelength(), c.lambda, 1e-12);
        EXPECT_NEAR(c.h.frequency(), c.f, 1e-9);
        const auto nodes = c.h.nodes(), antinodes = c.h.antinodes();
        ASSERT_EQ(nodes.size(), c.nodes.size());
        ASSERT_EQ(antinodes.size(), c.antinodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_NEAR(nodes[i], c.nodes[i], 1e-12);
            EXPECT_NEAR(c.h.shape(nodes[i]), 0, 1e-9);
        }
        for (std::size_t i = 0; i < antinodes.size(); ++i) {
            EXPECT_NEAR(antinodes[i], c.antinodes[i], 1e-12);
            EXPECT_NEAR(std::fabs(c.h.shape(antinodes[i])), 1, 1e-9);
        }
    }
    EXPECT_EQ(w3(Harmonic{Medium::openPipe, 1.5, 340, 1}.frequency()), QStringLiteral("113.3"));
}

TEST(Harmonic, OrdinalsAndWorking) {
    EXPECT_EQ(Harmonic::ordinal(1), QStringLiteral("1st"));
    EXPECT_EQ(Harmonic::ordinal(2), QStringLiteral("2nd"));
    EXPECT_EQ(Harmonic::ordinal(3), QStringLiteral("3rd"));
    EXPECT_EQ(Harmonic::ordinal(5), QStringLiteral("5th"));
    const auto string = Harmonic{Medium::string, 0.8, 200, 1}.working();
    EXPECT_EQ(string[0].first, QStringLiteral("Fixed ends are nodes: 1 loop fits, each half a wavelength, so \u03BB = 2L \u00F7 n"));
    EXPECT_EQ(string[0].second, QStringLiteral("2 \u00D7 0.8 \u00F7 1 = 1.6 m"));
    EXPECT_EQ(string[1].second, QStringLiteral("200 \u00F7 1.6 = 125 Hz"));
    const auto closed = Harmonic{Medium::closedPipe, 0.5, 340, 3}.working();
    EXPECT_EQ(closed[0].second, QStringLiteral("4 \u00D7 0.5 \u00F7 3 = 0.6667 m"));
    EXPECT_EQ(closed[1].second, QStringLiteral("340 \u00F7 0.6667 = 510 Hz"));
}

TEST(ResonanceTube, TheSixForksResonances) {
    const std::vector<std::array<double, 4>> table{
        {256, 32.303, 98.709, 165.116}, {288, 28.614, 87.642, 146.669}, {320, 25.663, 78.787, 131.912},
        {384, 21.235, 65.506, 109.777}, {480, 16.808, 52.225, 87.642},  {512, 15.702, 48.905, 82.108},
    };
    ASSERT_EQ(forks().size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ResonanceTube tube{table[i][0], 340, 0.9};
        EXPECT_EQ(forks()[i], table[i][0]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(tube.resonance(k), table[i][std::size_t(k) + 1], 0.001) << table[i][0];
    }
}

TEST(ResonanceTube, NearestAndLoudness) {
    const ResonanceTube tube{512, 340, 0.9};
    EXPECT_NEAR(tube.loudness(15.7), 1, 1e-5);
    EXPECT_NEAR(tube.loudness(15.2), 0.916, 0.0005);
    EXPECT_NEAR(tube.loudness(15.1), 0.882, 0.0005);
    EXPECT_EQ(tube.nearest(48.9), 1);
    EXPECT_EQ(tube.nearest(82.1), 2);
    EXPECT_EQ(tube.nearest(200), 3);
    // Midway between the first two resonances: the tie keeps the first.
    const double mid = (tube.resonance(0) + tube.resonance(1)) / 2;
    EXPECT_EQ(tube.nearest(mid), 0);
    EXPECT_LE(tube.loudness(tube.resonance(0) + 2.94), kAudible);
}

TEST(ResonanceTube, RecordingKeepsOnlyTheAskedResonance) {
    const ResonanceTube tube{512, 340, 0.9};
    const QString quiet = QStringLiteral("That is not a resonance: the sound is not at its loudest there. Move the tube a little.");
    const QString laterFirst = QStringLiteral("That is a later resonance. The first is at a shorter air column.");
    const QString firstAgain = QStringLiteral("That is the first resonance again. The second is at a longer air column.");
    const QString laterSecond = QStringLiteral("That is a later resonance. The second is at a shorter air column.");
    struct Case {
        double column;
        int which;
        std::optional<double> first, second;
        std::optional<QString> note;
    };
    // Each starts from a first length of 15.5 cm and the note "old".
    const std::vector<Case> cases{
        {15.7, 0, 15.7, std::nullopt, std::nullopt},
        {15.2, 0, 15.2, std::nullopt, std::nullopt},  // 0.916: amber, yet recordable
        {15.1, 0, 15.5, std::nullopt, quiet},
        {30.0, 0, 15.5, std::nullopt, quiet},
        {48.9, 0, 15.5, std::nullopt, laterFirst},
        {48.9, 1, 15.5, 48.9, std::nullopt},
        {15.7, 1, 15.5, std::nullopt, firstAgain},
        {82.1, 1, 15.5, std::nullopt, laterSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " as " + std::to_string(c.which));
        const TubeRecord r = record(tube, c.column, c.which, {15.5, std::nullopt, QStringLiteral("old")});
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.second, c.second);
        EXPECT_EQ(r.note, c.note);
    }
}

TEST(ResonanceTube, ResultsComeFromTheRecordedLengths) {
    const TubeResults r = tubeResults(512, 15.7, 48.9);
    EXPECT_EQ(w3(r.wavelength), QStringLiteral("66.4"));
    EXPECT_EQ(w3(r.speed), QStringLiteral("340"));
    EXPECT_NEAR(r.speed, 339.968, 1e-9);
    EXPECT_EQ(w3(r.endCorrection), QStringLiteral("0.9"));
    EXPECT_EQ(loudnessLine(1), QStringLiteral("Loudest: the air column is resonating."));
    EXPECT_EQ(soundReading(0.916), QStringLiteral("getting louder"));
    EXPECT_EQ(soundReading(0.5), QStringLiteral("quiet"));
}

// The first question of `kind` drawn from seeds 1, 2, … whose text holds all
// of `parts`.
WaveQuestion find(int kind, const QStringList& parts) {
    for (std::uint64_t seed = 1; seed < 20000; ++seed) {
        SeededRandom rng(seed);
        WaveQuestion q = WaveQuestion::make(kind, rng);
        bool all = true;
        for (const QString& p : parts) all = all && q.text.contains(p);
        if (all) return q;
    }
    ADD_FAILURE() << "no question of kind " << kind << " with " << parts.join(u'|').toStdString();
    return {};
}

TEST(WaveQuestion, JudgesWithinSixTenthsOfAPercent) {
    const WaveQuestion period = find(3, {QStringLiteral("of 8 Hz")});
    EXPECT_EQ(period.answerText(), QStringLiteral("0.125 s"));
    EXPECT_TRUE(period.check(QStringLiteral("0.125")));
    EXPECT_FALSE(period.check(QStringLiteral("0.13")));

    const WaveQuestion fork = find(1, {QStringLiteral("384 Hz"), QStringLiteral("340 m/s")});
    EXPECT_EQ(fork.answerText(), QStringLiteral("0.8854 m"));
    EXPECT_TRUE(fork.check(QStringLiteral("0.89")));
    EXPECT_FALSE(fork.check(QStringLiteral("0.88")));
    EXPECT_EQ(fork.working, (QStringList{QStringLiteral("v = f\u03BB, so \u03BB = v \u00F7 f"),
                                         QStringLiteral("= 340 \u00F7 384 = 0.8854 m")}));
}

TEST(WaveQuestion, ReadsTheFirstNumberTyped) {
    WaveQuestion q;
    q.unit = QStringLiteral("m/s");
    struct Case {
        double answer;
        const char* typed;
        bool right;
    };
    const std::vector<Case> cases{
        {1020, "1,020", true}, {-0.5, "\u22120.5", true}, {340, "about 340 m/s", true},
        {0.5, ".5", true},     {3.4, "3.4e2", true},     {340, "no idea", false}, {340, "", false},
    };
    for (const Case& c : cases) {
        q.answer = c.answer;
        EXPECT_EQ(q.check(QString::fromUtf8(c.typed)), c.right) << c.typed;
    }
}

TEST(WaveQuestion, TheResonanceTubeWorksFromTheWrittenLengths) {
    const WaveQuestion speed = WaveQuestion::tube(256, 330, 1.0, true);
    EXPECT_TRUE(speed.text.contains(QStringLiteral("air columns of 31.2 cm and 95.7 cm.")));
    EXPECT_TRUE(speed.text.endsWith(QStringLiteral(" Find the speed of sound.")));
    EXPECT_NEAR(*speed.answer, 330.24, 1e-9);
    EXPECT_EQ(speed.answerText(), QStringLiteral("330.2 m/s"));
    EXPECT_EQ(speed.working.size(), 3);
    EXPECT_EQ(speed.working[1], QStringLiteral("\u03BB = 2 \u00D7 (95.7 \u2212 31.2) = 129 cm = 1.29 m"));

    const WaveQuestion end = WaveQuestion::tube(256, 330, 1.0, false);
    EXPECT_NEAR(*end.answer, 1.05, 1e-9);
    EXPECT_TRUE(end.check(QStringLiteral("1.08")));
    EXPECT_FALSE(end.check(QStringLiteral("0.98")));
    EXPECT_EQ(end.working[1], QStringLiteral("e = (L\u2082 \u2212 3L\u2081) \u00F7 2 = (95.7 \u2212 3 \u00D7 31.2) \u00F7 2 = 1.05 cm"));

    const WaveQuestion sixteen = WaveQuestion::tube(512, 340, 0.6, true);
    EXPECT_TRUE(sixteen.text.contains(QStringLiteral("air columns of 16 cm and 49.2 cm."))) << sixteen.text.toStdString();
}

TEST(WaveQuestion, TextsOfTheOtherKinds) {
    const WaveQuestion echo = find(4, {QStringLiteral("340 m/s"), QStringLiteral("1.2 s")});
    EXPECT_EQ(echo.text, QStringLiteral("Sound travels at 340 m/s. A girl hears the echo of her shout from a cliff 1.2 s after she "
                                        "shouts. How far away is the cliff?"));
    EXPECT_EQ(echo.answerText(), QStringLiteral("204 m"));
    const WaveQuestion wall = find(4, {QStringLiteral("204 m from a tall wall")});
    EXPECT_EQ(wall.answerText(), QStringLiteral("340 m/s"));
    EXPECT_EQ(wall.working[0], QStringLiteral("The sound goes to the wall and back: it travels 2 \u00D7 204 = 408 m"));

    const WaveQuestion crests = find(5, {QStringLiteral("fourth compressions")});
    EXPECT_TRUE(crests.working[0].startsWith(QStringLiteral("From the first compression to the fourth there are 3 wavelengths")));
    const WaveQuestion string = find(6, {QStringLiteral("its 2nd harmonic")});
    EXPECT_TRUE(string.working[0].startsWith(QStringLiteral("The 2nd harmonic has 2 loops, each half a wavelength")));
    const WaveQuestion closed = find(7, {QStringLiteral("17 cm")});
    EXPECT_TRUE(closed.text.startsWith(QStringLiteral("A pipe closed at one end is 17 cm long.")));
    EXPECT_TRUE(closed.working[0].endsWith(QStringLiteral("4 \u00D7 0.17 = 0.68 m")));
    const WaveQuestion open = find(8, {QStringLiteral("68 cm")});
    EXPECT_TRUE(open.text.startsWith(QStringLiteral("A pipe open at both ends is 68 cm long.")));
}

TEST(WaveQuestion, NeverRepeatsTheKindAndEveryKindComes) {
    SeededRandom rng(11);
    std::set<int> kinds;
    WaveQuestion q = WaveQuestion::random(rng, std::nullopt);
    for (int i = 0; i < 500; ++i) {
        const WaveQuestion next = WaveQuestion::random(rng, q.kind);
        ASSERT_NE(next.kind, q.kind);
        ASSERT_TRUE(next.answer && std::isfinite(*next.answer));
        EXPECT_EQ(next.working.size() >= 2, true);
        kinds.insert(next.kind);
        q = next;
    }
    EXPECT_EQ(kinds.size(), 10u);
}

} // namespace
} // namespace qb::waves
