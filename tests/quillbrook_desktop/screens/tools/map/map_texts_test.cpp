#include "quillbrook_desktop/screens/tools/map/map_texts.h"

#include <gtest/gtest.h>

namespace qb::map {
namespace {

TEST(MapTexts, ScaleReadings) {
    const struct {
        int scale;
        double cm;
        const char *label, *words, *perKm, *ground, *working;
    } rows[] = {
        {50000, 7.4, "1:50 000", "1 cm to 0.5 km", "2 cm to 1 km", "3.7 km", "7.4 cm × 50 000 = 370 000 cm = 3.7 km"},
        {25000, 7.4, "1:25 000", "1 cm to 0.25 km", "4 cm to 1 km", "1.85 km", "7.4 cm × 25 000 = 185 000 cm = 1.85 km"},
        {10000, 0.5, "1:10 000", "1 cm to 0.1 km", "10 cm to 1 km", "0.05 km", "0.5 cm × 10 000 = 5 000 cm = 0.05 km"},
        {100000, 1, "1:100 000", "1 cm to 1 km", "1 cm to 1 km", "1 km", "1 cm × 100 000 = 100 000 cm = 1 km"},
        {250000, 20, "1:250 000", "1 cm to 2.5 km", "0.4 cm to 1 km", "50 km",
         "20 cm × 250 000 = 5 000 000 cm = 50 km"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(scaleLabel(r.scale), r.label);
        EXPECT_EQ(scaleInWords(r.scale), r.words);
        EXPECT_EQ(scalePerKm(r.scale), r.perKm);
        EXPECT_EQ(groundDistance(r.cm, r.scale), r.ground);
        EXPECT_EQ(groundWorking(r.cm, r.scale), QString::fromUtf8(r.working));
    }
}

TEST(MapTexts, GridWorkingAndHeight) {
    EXPECT_EQ(gridWorking(23.2, 45.8),
              "Eastings first: 23 and 2 tenths = 232. Then northings: 45 and 8 tenths = 458. The square: 2345.");
    EXPECT_EQ(gridWorking(24.0, 41.6),
              "Eastings first: 24 and 0 tenths = 240. Then northings: 41 and 6 tenths = 416. The square: 2441.");
    // A contour height counts as on or above that contour.
    EXPECT_EQ(heightHere(250.0), "About 250 m above sea level, between the 250 m and 300 m contours");
    EXPECT_EQ(heightHere(249.6), "About 250 m above sea level, between the 200 m and 250 m contours");
}

TEST(MapTexts, SectionWorkings) {
    const struct {
        const char *id, *gradient;
    } rows[] = {
        {"hill", "A 180 m, B 111 m: a fall of 69 m over 4.4 km (4400 m). 4400 ÷ 69 = 64."},
        {"valley", "A 240 m, B 169 m: a fall of 71 m over 3.3 km (3300 m). 3300 ÷ 71 = 46."},
        {"scarp", "A 151 m, B 362 m: a rise of 211 m over 3.6 km (3600 m). 3600 ÷ 211 = 17."},
        {"road", "A 138 m, B 363 m: a rise of 225 m over 7.35 km (7350 m). 7350 ÷ 225 = 33."},
    };
    for (const auto& r : rows)
        EXPECT_EQ(gradientWorking(*MapSection::find(r.id)), QString::fromUtf8(r.gradient)) << r.id;
    EXPECT_EQ(sightWorking(*MapSection::find("valley")),
              "Nothing between them rises above the line of sight from A to B.");
    EXPECT_EQ(sightWorking(*MapSection::find("hill")),
              "The land 2.2 km from A (560 m) rises above the line of sight from A to B.");
}

TEST(MapTexts, Readings) {
    EXPECT_EQ(scaleWordsReading(50000), "1:50 000 is 1 cm to 0.5 km, or 2 cm to 1 km");
    EXPECT_EQ(linearScaleReading(50000), "drawn with each main division 2 cm long, 1 km on the ground");
    EXPECT_EQ(linearScaleReading(25000), "drawn with each main division 2 cm long, 0.5 km on the ground");
    EXPECT_TRUE(mapReading().contains("the hill's top (the trigonometrical station) 560 m"));
    // On the map the trig station is labelled with its spot height (559.6 m), the rest by name.
    EXPECT_EQ(featureLabel(*MapLand::findFeature("trig")), "560");
    EXPECT_EQ(featureLabel(*MapLand::findFeature("market")), "Market");
    // The caption's side: the ridge and the slopes are drawn from the east.
    EXPECT_EQ(landReading(*Landform::find("ridge")),
              "The contour map on the left and the land itself, seen from the east (north to the right), on the right");
    EXPECT_EQ(landReading(*Landform::find("cone")),
              "The contour map on the left and the land itself, seen from the south, on the right");
    EXPECT_EQ(sectionLineReading(*MapSection::find("scarp")),
              "Up the escarpment: from A (260466) to B (296466), 3.6 km, crossing 6 contours");
}

} // namespace
} // namespace qb::map
