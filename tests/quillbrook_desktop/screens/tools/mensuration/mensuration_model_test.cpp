#include "quillbrook_desktop/screens/tools/mensuration/mensuration_model.h"

#include "quillbrook_desktop/screens/tools/expression.h"
#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

namespace qb::mensuration {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(MensurationNumbers, TwoPlacesDropsThePointOnlyForWholeNumbers) {
    struct Case { double x; const char* text; };
    for (const Case& c : {Case{1540, "1540"}, Case{38.5, "38.50"}, Case{10.997, "11.00"}, Case{513.3333, "513.33"},
                          Case{11 + 1e-10, "11"}, Case{-2.5, "-2.50"}, Case{-3, "-3"}, Case{0, "0"}})
        EXPECT_EQ(twoPlaces(c.x), u(c.text)) << c.x;
    EXPECT_EQ(nearestHalf(7.3), 7.5);
    EXPECT_EQ(nearestHalf(7.2), 7);
}

TEST(MensurationSolids, MeasuresAtSevenths) {
    struct Case { Solid s; std::array<double, 3> l; const char* volume; const char* surface; double slant; };
    for (const Case& c : {Case{Solid::Cuboid, {7, 10, 4}, "280", "276", 0}, Case{Solid::Cylinder, {7, 10, 4}, "1540", "748", 0},
                          Case{Solid::Cone, {7, 10, 4}, "513.33", "422.54", 12.21},
                          Case{Solid::Sphere, {7, 10, 4}, "1437.33", "616", 0},
                          Case{Solid::Hemisphere, {7, 10, 4}, "718.67", "462", 0},
                          Case{Solid::Pyramid, {7, 10, 4}, "163.33", "197.33", 10.59},
                          Case{Solid::Prism, {7, 10, 4}, "140", "182.76", 0}}) {
        const Measure m{c.s, c.l, Pi::Sevenths};
        EXPECT_EQ(twoPlaces(m.volume().value), u(c.volume)) << solidName(c.s).toStdString();
        EXPECT_EQ(twoPlaces(m.surface().value), u(c.surface)) << solidName(c.s).toStdString();
        EXPECT_EQ(twoPlaces(m.slant()), twoPlaces(c.slant));
    }
}

TEST(MensurationSolids, WorkingTextsUseTheExactSeparators) {
    const Measure cyl{Solid::Cylinder, {7, 10, 4}, Pi::Sevenths};
    EXPECT_EQ(cyl.volume().label, u("V = πr²h"));
    EXPECT_EQ(cyl.volume().working, u("22/7 × 7² × 10"));
    EXPECT_EQ(cyl.surface().label, u("A = 2πr² + 2πrh (closed)"));
    EXPECT_EQ(cyl.surface().working, u("2 × 22/7 × 7² + 2 × 22/7 × 7 × 10"));
    const Measure cone{Solid::Cone, {7, 10, 4}, Pi::Sevenths};
    EXPECT_EQ(cone.volume().working, u("⅓ × 22/7 × 7² × 10"));
    EXPECT_TRUE(cone.surface().label.endsWith(u("= 12.21")));
    EXPECT_EQ(Measure({Solid::Sphere, {7, 10, 4}, Pi::Sevenths}).volume().working, u("4/3 × 22/7 × 7³"));
    EXPECT_EQ(Measure({Solid::Prism, {7, 10, 4}, Pi::Sevenths}).volume().working, u("½ × 7 × 10 × 4"));
    EXPECT_EQ(Measure({Solid::Cuboid, {7, 10, 4}, Pi::Sevenths}).surface().working, u("2(70 + 28 + 40)"));
    EXPECT_EQ(Measure({Solid::Prism, {7, 10, 4}, Pi::Sevenths}).surface().working,
              u("2 × ½ × 7 × 10 + (7 + 2 × √(10² + 3.50²)) × 4"));

    const Measure decimal{Solid::Cylinder, {7, 10, 4}, Pi::Decimal};
    EXPECT_EQ(twoPlaces(decimal.volume().value), u("1539.58"));
    EXPECT_EQ(twoPlaces(decimal.surface().value), u("747.80"));
    EXPECT_EQ(decimal.volume().working, u("3.142 × 7² × 10"));
}

// A working worked out as printed gives the total printed after it: no
// figure in it stands for a rounded one while the total uses another.
TEST(MensurationSolids, EveryWorkingWorksOutToItsTotal) {
    const auto worked = [](QString working) {
        working.replace(u("⅓"), u("(1/3)")).replace(u("½"), u("(1/2)"));
        return Expression{working}.value();
    };
    for (const Solid solid : {Solid::Cuboid, Solid::Cylinder, Solid::Cone, Solid::Sphere, Solid::Hemisphere,
                              Solid::Pyramid, Solid::Prism})
        for (const Pi pi : {Pi::Sevenths, Pi::Decimal})
            for (const std::array<double, 3>& lengths :
                 {std::array<double, 3>{7, 10, 4}, {7.5, 10.5, 4}, {3, 4, 12}, {0.5, 21, 1.5}}) {
                const Measure m{solid, lengths, pi};
                for (const auto& [what, f] : {std::pair{"volume", m.volume()}, std::pair{"surface", m.surface()}})
                    EXPECT_NEAR(worked(f.working), f.value, 1e-9 * std::max(1.0, f.value))
                        << solidName(solid).toStdString() << " " << what << ": " << f.working.toStdString();
            }
}

TEST(MensurationSolids, ScaleAndSizeLabelsFollowTheLengthsUsed) {
    EXPECT_EQ(Measure({Solid::Cylinder, {7, 10, 4}}).largestUsed(), 10);
    EXPECT_EQ(Measure({Solid::Sphere, {7, 10, 4}}).largestUsed(), 7);
    EXPECT_EQ(Measure({Solid::Cuboid, {1, 1, 1}}).largestUsed(), 1);
    EXPECT_EQ(Measure({Solid::Sphere, {0.5, 20, 20}}).largestUsed(), 1) << "never below 1";
    EXPECT_EQ(sizeLabel(Solid::Sphere, 0), u("Radius r"));
    EXPECT_EQ(sizeLabel(Solid::Sphere, 1), u("Size 2 (not used by the sphere)"));
    EXPECT_EQ(sizeLabel(Solid::Pyramid, 2), u("Size 3 (not used by the square pyramid)"));
    EXPECT_EQ(sizeLabel(Solid::Prism, 1), u("Triangle height t"));
    for (int i = 0; i < kSolidCount; ++i) EXPECT_EQ(solidFromName(solidName(Solid(i))), Solid(i));
    EXPECT_FALSE(solidFromName(u("Cuboid")));
}

TEST(MensurationSectors, StartHalfAndDecimal) {
    const Sector start{7, 90, Pi::Sevenths};
    EXPECT_EQ(twoPlaces(start.arc()), u("11"));
    EXPECT_EQ(twoPlaces(start.area()), u("38.50"));
    EXPECT_EQ(twoPlaces(start.perimeter()), u("25"));
    EXPECT_EQ(twoPlaces(start.chord()), u("9.90"));
    EXPECT_EQ(twoPlaces(start.segment()), u("14"));
    const Sector half{7, 180, Pi::Sevenths};
    EXPECT_EQ(twoPlaces(half.arc()), u("22"));
    EXPECT_EQ(twoPlaces(half.area()), u("77"));
    EXPECT_EQ(twoPlaces(half.perimeter()), u("36"));
    EXPECT_FALSE(half.hasChord());
    EXPECT_TRUE(Sector({7, 175}).hasChord());
    EXPECT_EQ(twoPlaces(Sector({7, 90, Pi::Decimal}).arc()), u("11.00"));
    EXPECT_EQ(twoPlaces(Sector({7, 270}).perimeter()), u("47")) << "the major sector still adds both radii";
}

TEST(MensurationPractice, WorkingOfChosenQuestions) {
    const auto cyl = test::questionWith<SolidQuestion>(0, {u("radius 7 cm"), u("height 10 cm")});
    EXPECT_EQ(cyl.working, (QStringList{u("V = πr²h"), u("= 22/7 × 7² × 10"), u("= 1540 cm³")}));
    EXPECT_EQ(cyl.answerText(), u("1540 cm³"));

    const auto diag = test::questionWith<SolidQuestion>(7, {u(" 3 cm long"), u(" 4 cm wide"), u(" 12 cm high")});
    EXPECT_EQ(diag.working, (QStringList{u("Diagonal = √(l² + w² + h²)"), u("= √(9 + 16 + 144) = √169"), u("= 13 cm")}));
    EXPECT_EQ(diag.answerText(), u("13 cm"));

    const auto arc = test::questionWith<SolidQuestion>(5, {u("radius 3.50 cm"), u("angle of 45°")});
    EXPECT_EQ(arc.answerText(), u("2.75 cm"));
    EXPECT_TRUE(arc.text.endsWith(u("(Take π = 22/7.)")));

    const auto root29 = test::questionWith<SolidQuestion>(7, {u(" 3 cm long"), u(" 2 cm wide"), u(" 4 cm high")});
    // 9 + 4 + 16: √29 = 5.385…
    EXPECT_EQ(root29.answerText(), u("5.39 cm"));
    EXPECT_TRUE(root29.check(u("5.39")));
}

TEST(MensurationPractice, CheckReadsTheFirstNumberWithinHalfAPercent) {
    const auto cyl = test::questionWith<SolidQuestion>(0, {u("radius 7 cm"), u("height 10 cm")});
    struct Case { const char* typed; bool right; };
    for (const Case& c : {Case{"1,540", true}, Case{"1540 cm3", true}, Case{"1532.31", true}, Case{"1547.69", true},
                          Case{"1532.2", false}, Case{"1547.8", false}, Case{"", false}, Case{"cm", false},
                          Case{"about 1540", true}})
        EXPECT_EQ(cyl.check(u(c.typed)), c.right) << c.typed;

    const auto diag = test::questionWith<SolidQuestion>(7, {u(" 3 cm long"), u(" 4 cm wide"), u(" 12 cm high")});
    EXPECT_TRUE(diag.check(u("13")));
    EXPECT_FALSE(diag.check(u("−13"))) << "a typographic minus is a minus";
    EXPECT_FALSE(diag.check(u("-13")));
}

TEST(MensurationPractice, NeverTheSameKindTwiceAndEveryKindDrawn) {
    SeededRandom rng(79);
    SolidQuestion q = SolidQuestion::random(rng);
    std::array<int, SolidQuestion::kKinds> seen{};
    for (int i = 0; i < 400; ++i) {
        const SolidQuestion next = SolidQuestion::random(rng, q.kind);
        ASSERT_NE(next.kind, q.kind);
        ASSERT_TRUE(next.answer && *next.answer > 0);
        ASSERT_EQ(next.working.size(), 3);
        ++seen[std::size_t(next.kind)];
        q = next;
    }
    for (int count : seen) EXPECT_GT(count, 0);
}

} // namespace
} // namespace qb::mensuration
