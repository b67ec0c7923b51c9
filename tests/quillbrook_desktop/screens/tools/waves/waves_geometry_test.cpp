#include "quillbrook_desktop/screens/tools/waves/waves_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::waves {
namespace {

TEST(WaveGeometry, AtTheStartTheRedParticleIsOnACrest) {
    const Wave w{0.3, 1.6, 1};
    EXPECT_NEAR(w.at(kRedParticle, 0), 0.3, 1e-12);
    EXPECT_NEAR(crestAt(w, 0), 0.4, 1e-12);
    EXPECT_NEAR(crestAt(w, 0) + w.wavelength, 2.0, 1e-12);
    // The crest moves on with time and stays at or beyond 0.3 m.
    for (double t : {0.1, 0.5, 0.99, 7.3}) {
        const double xc = crestAt(w, t);
        EXPECT_GE(xc, 0.3);
        EXPECT_LT(xc, 0.3 + w.wavelength);
        EXPECT_NEAR(w.at(xc, t), w.amplitude, 1e-9) << t;
    }
}

TEST(WaveGeometry, TheCrestWordNeedsAWavelengthOf150Px) {
    const Wave shortWave{0.3, 0.5, 1};
    // 1280 wide: u = 152.5 px/m, so 0.5 m is 76 px and 1 m is 152 px.
    const WaveBands wide = waveBands(1280, 800);
    ASSERT_TRUE(wide.drawn);
    EXPECT_FALSE(crestWordShown(wide, shortWave));
    EXPECT_TRUE(crestWordShown(wide, Wave{0.3, 1.0, 1}));
    EXPECT_FALSE(crestWordShown(waveBands(600, 800), Wave{0.3, 1.6, 1}));  // 108 px
}

TEST(WaveGeometry, LongitudinalParticlesSwingAtMost18PercentOfAWavelength) {
    const Wave w{0.5, 0.5, 1};
    EXPECT_NEAR(longitudinalSwing(w), 0.09, 1e-12);
    double widest = 0;
    for (double t = 0; t < 1; t += 0.01) widest = std::max(widest, std::fabs(longitudinalPlace(w, 2, t) - 2));
    EXPECT_NEAR(widest, 0.09, 1e-3);
    EXPECT_NEAR(longitudinalSwing(Wave{0.3, 3.5, 1}), 0.3, 1e-12);
}

TEST(WaveGeometry, NoCompressionOrRarefactionLetterNearAnEnd) {
    for (double lambda : {0.5, 1.6, 3.5})
        for (double t = 0; t < 2; t += 0.037) {
            const Wave w{0.3, lambda, 0.7};
            for (const auto& list : {compressions(w, t), rarefactions(w, t)}) {
                ASSERT_FALSE(list.empty());
                for (double x : list) {
                    EXPECT_GT(x, 0.15);
                    EXPECT_LT(x, 7.85);
                }
            }
        }
    // A compression at 0.1 m is left out; the next, λ on, is kept.
    const Wave w{0.3, 1.6, 1};
    const double t = (0.1 / 1.6 - 0.5 + 1);  // (f t + 0.5) λ ≡ 0.1 (mod λ)
    const auto c = compressions(w, t);
    ASSERT_FALSE(c.empty());
    EXPECT_NEAR(c.front(), 1.7, 1e-9);
    EXPECT_NEAR(firstCompression(w, t), 1.7, 1e-9);
}

TEST(WaveGeometry, TheLowerBandsMoments) {
    const Wave w{0.3, 1.6, 1};
    // 2/1.6 − 0.25 = 1: the red particle is highest at τ = 0.
    EXPECT_NEAR(firstPeakMoment(w), 0, 1e-12);
    const Wave slow{0.3, 0.7, 0.4};
    EXPECT_NEAR(slow.at(kRedParticle, firstPeakMoment(slow)), 0.3, 1e-9);
    EXPECT_NEAR(momentShown(w, 7.5), 1.5, 1e-12);
}

TEST(WaveGeometry, BandsNeedRoom) {
    for (auto [w, h] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {100.0, 60.0}, {60.0, 800.0}, {1280.0, 90.0}, {NAN, 800.0}})
        EXPECT_FALSE(waveBands(w, h).drawn) << w << "x" << h;
    const WaveBands b = waveBands(1280, 800);
    EXPECT_DOUBLE_EQ(b.u, 152.5);
    EXPECT_DOUBLE_EQ(b.rowGap, 13);
    EXPECT_FALSE(harmonicLayout(120, 800, Medium::string).drawn);
    EXPECT_FALSE(tubeLayout(1280, 150, 30).drawn);
    EXPECT_TRUE(tubeLayout(1280, 800, 30).drawn);
}

TEST(HarmonicGeometry, TheWavelengthArrowAndTexts) {
    struct Case {
        Harmonic h;
        bool arrow;
        const char* text;
    };
    const std::vector<Case> cases{
        {{Medium::string, 0.8, 200, 1}, false, "L = \u03BB/2, so \u03BB = 1.6 m"},
        {{Medium::string, 0.8, 200, 2}, true, "\u03BB = 0.8 m"},
        {{Medium::closedPipe, 0.5, 340, 1}, false, "L = \u03BB/4, so \u03BB = 2 m"},
        {{Medium::closedPipe, 0.5, 340, 3}, false, "L = 3\u03BB/4, so \u03BB = 0.6667 m"},
        {{Medium::closedPipe, 0.5, 340, 5}, true, "\u03BB = 0.4 m"},
        {{Medium::openPipe, 0.5, 340, 1}, false, "L = \u03BB/2, so \u03BB = 1 m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wavelengthArrow(c.h), c.arrow) << c.text;
        EXPECT_EQ(wavelengthText(c.h), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(harmonicHeading({Medium::string, 0.8, 200, 1}), QStringLiteral("1st harmonic (the fundamental): 125 Hz"));
    EXPECT_EQ(harmonicHeading({Medium::closedPipe, 0.5, 340, 3}), QStringLiteral("3rd harmonic: 510 Hz"));
    EXPECT_NEAR(standingSwing(0), 1, 1e-12);
    EXPECT_NEAR(standingSwing(1 / 1.4), -1, 1e-12);
}

TEST(TubeGeometry, SoundCurvesAndTheMeter) {
    const ResonanceTube tube{512, 340, 0.9};
    EXPECT_EQ(meterColour(tube.loudness(15.7)), 0xFF16A34Au);
    EXPECT_EQ(meterColour(tube.loudness(15.2)), 0xFFF59E0Bu);
    EXPECT_EQ(meterColour(tube.loudness(30)), 0xFF94A3B8u);
    EXPECT_TRUE(soundShown(tube.loudness(15.7 + 2.9)));
    EXPECT_FALSE(soundShown(tube.loudness(tube.resonance(0) + 2.94)));
    const TubeLayout l = tubeLayout(1000, 750, 30);
    EXPECT_DOUBLE_EQ(l.axis, 420);
    EXPECT_DOUBLE_EQ(l.scale, 6);
    EXPECT_DOUBLE_EQ(l.water, 704);
    EXPECT_DOUBLE_EQ(l.mouth, 524);
}

} // namespace
} // namespace qb::waves
