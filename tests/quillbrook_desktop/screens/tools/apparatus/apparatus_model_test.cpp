#include "quillbrook_desktop/screens/tools/apparatus/apparatus_model.h"

#include <gtest/gtest.h>

namespace qb::apparatus {
namespace {

const LabScale& scale(const char* id) { return labScales()[std::size_t(*scaleIndex(QString::fromUtf8(id)))]; }
const LabGas& gas(const char* id) { return labGases()[std::size_t(*gasIndex(QString::fromUtf8(id)))]; }

TEST(ApparatusGallery, EveryPieceHasItsOwnCellAndTheEmptyCellsHitNothing) {
    ASSERT_EQ(apparatusTable().size(), 27u);
    const QSizeF canvas(600, 500);  // cells of 100 × 100
    struct Cell {
        const char* id;
        QRectF rect;
    };
    for (const Cell& c : {Cell{"beaker", {0, 0, 100, 100}}, Cell{"burette", {100, 100, 100, 100}},
                          Cell{"dropper", {200, 400, 100, 100}}}) {
        const int i = *apparatusIndex(QString::fromUtf8(c.id));
        EXPECT_EQ(galleryCell(canvas, i), c.rect) << c.id;
        EXPECT_EQ(galleryHit(canvas, c.rect.center()), i) << c.id;
    }
    EXPECT_EQ(apparatusTable().back().id, QStringLiteral("dropper"));

    struct Hit {
        QPointF at;
        std::optional<int> piece;
    };
    for (const Hit& h : {Hit{{350, 450}, std::nullopt},  // the three empty cells
                         Hit{{450, 450}, std::nullopt},
                         Hit{{599.9, 499.9}, std::nullopt},
                         Hit{{600, 50}, std::nullopt},   // the right edge of the grid
                         Hit{{50, 500}, std::nullopt},   // its bottom edge
                         Hit{{-1, 50}, std::nullopt},
                         Hit{{0, 0}, 0},                 // the left and top edges belong to the cell
                         Hit{{101, 198}, 7},             // a card's 3-px margin still picks it
                         Hit{{100, 100}, 7},
                         Hit{{99.99, 100}, 6},
                         Hit{{299.9, 499.9}, 26}}) {
        EXPECT_EQ(galleryHit(canvas, h.at), h.piece) << h.at.x() << ',' << h.at.y();
    }
}

TEST(LabScales, ReadingsFromEachEyeWithTheirParallaxNotes) {
    struct Case {
        const char* scale;
        double level;
        const char* eye;
        const char* seen;
        const char* note;
    };
    for (const Case& c : std::vector<Case>{
             {"cylinder", 30, "level", "30.0 cm³", "Eye level with the bottom of the meniscus: the reading is right."},
             {"cylinder", 30, "above", "31.0 cm³", "Eye above the level: the reading is too high by 1.0 cm³. This is parallax error."},
             {"cylinder", 30, "below", "29.0 cm³", "Eye below the level: the reading is too low by 1.0 cm³. This is parallax error."},
             {"burette", 23.45, "above", "23.25 cm³", "Eye above the level: the reading is too low by 0.20 cm³. This is parallax error."},
             {"burette", 23.45, "below", "23.65 cm³", "Eye below the level: the reading is too high by 0.20 cm³. This is parallax error."},
             {"thermometer", 36.5, "below", "35.5 °C", "Eye below the level: the reading is too low by 1.0 °C. This is parallax error."},
             {"thermometer", 36.5, "level", "36.5 °C", "Eye level with the top of the mercury: the reading is right."},
             {"thermometer", -4.5, "level", "−4.5 °C", "Eye level with the top of the mercury: the reading is right."},
         }) {
        const LabScale& s = scale(c.scale);
        EXPECT_EQ(s.show(s.read(utf8(c.eye), c.level)), utf8(c.seen)) << c.scale << ' ' << c.eye;
        EXPECT_EQ(readingNote(s, utf8(c.eye), c.level), utf8(c.note)) << c.scale << ' ' << c.eye;
    }
    EXPECT_EQ(scale("burette").how(), utf8("Read the bottom of the meniscus (the curved surface of the water), with your eye "
                                          "level with it. A burette reads 0 at the top and is read to 0.05 cm³."));
    EXPECT_EQ(scale("thermometer").how(), utf8("Read the top of the mercury's curved surface, with your eye level with it."));
}

TEST(LabScales, LevelsAreStoredOnTheirStepWithinTheSliderRange) {
    struct Case {
        const char* scale;
        double given, stored;
    };
    for (const Case& c : std::vector<Case>{{"burette", 23.4673, 23.45},
                                           {"burette", 23.47, 23.45},
                                           {"burette", 0.1, 0.5},
                                           {"burette", 60, 49.5},
                                           {"cylinder", 30.26, 30.5},
                                           {"cylinder", 30.25, 30.5},  // halves away from zero
                                           {"cylinder", 1, 2},
                                           {"thermometer", -4.74, -4.5},
                                           {"thermometer", -4.75, -5},
                                           {"thermometer", 200, 105},
                                           {"thermometer", std::nan(""), -5}}) {
        EXPECT_DOUBLE_EQ(storedLevel(scale(c.scale), c.given), c.stored) << c.scale << ' ' << c.given;
    }
    EXPECT_EQ(scale("burette").show(storedLevel(scale("burette"), 23.4673)), utf8("23.45 cm³"));
}

TEST(LabGases, CollectionDriedAndNotFollowsSolubilityThenDensity) {
    struct Case {
        const char* gas;
        Collect wet, dried;
    };
    for (const Case& c : {Case{"hydrogen", Collect::water, Collect::upward}, Case{"oxygen", Collect::water, Collect::downward},
                          Case{"co2", Collect::downward, Collect::downward}, Case{"ammonia", Collect::upward, Collect::upward},
                          Case{"chlorine", Collect::downward, Collect::downward},
                          Case{"hcl", Collect::downward, Collect::downward}, Case{"so2", Collect::downward, Collect::downward},
                          Case{"nitrogen", Collect::water, Collect::syringe}}) {
        EXPECT_EQ(gas(c.gas).collect(), c.wet) << c.gas;
        EXPECT_EQ(gas(c.gas).collect(true), c.dried) << c.gas;
    }
    EXPECT_EQ(densityWords(26), utf8("about as dense as"));
    EXPECT_EQ(densityWords(31), utf8("about as dense as"));
    EXPECT_EQ(densityWords(25.9), utf8("lighter than"));
    EXPECT_EQ(densityWords(31.1), utf8("denser than"));
}

TEST(LabGases, MethodNotesAndTestHeadlines) {
    EXPECT_EQ(gasMethodNote(gas("hydrogen"), false),
              utf8("Hydrogen is almost insoluble in water and lighter than air (Mr 2 against about 29): for gases that do not "
                 "dissolve much in water."));
    EXPECT_EQ(gasMethodNote(gas("hydrogen"), true),
              utf8("Hydrogen is almost insoluble in water and lighter than air (Mr 2 against about 29): for soluble gases "
                 "lighter than air. Collected over water it would be wet."));
    EXPECT_EQ(gasMethodNote(gas("hcl"), true),
              utf8("Hydrogen chloride is very soluble in water and denser than air (Mr 36.5 against about 29): for soluble "
                 "gases denser than air.")) << "a gas that never goes over water is not called wet";
    EXPECT_TRUE(gasMethodNote(gas("nitrogen"), true).contains(utf8("(Mr 28 against about 29): when the gas is about as dense")));

    struct Headline {
        const char* gas;
        const char* value;
    };
    for (const Headline& h : {Headline{"so2", "Turns orange acidified potassium dichromate"},
                              Headline{"nitrogen", "No positive test"},
                              Headline{"hcl", "Dense white fumes with ammonia"},
                              Headline{"chlorine", "Bleaches damp litmus paper"},
                              Headline{"oxygen", "Relights a glowing splint."}}) {
        EXPECT_EQ(testHeadline(gas(h.gas).test), utf8(h.value)) << h.gas;
    }
    EXPECT_EQ(firstUpper(gas("ammonia").drier), utf8("Quicklime (calcium oxide)"));
}

} // namespace
} // namespace qb::apparatus
