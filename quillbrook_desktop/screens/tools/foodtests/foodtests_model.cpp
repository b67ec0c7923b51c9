#include "quillbrook_desktop/screens/tools/foodtests/foodtests_model.h"

#include "quillbrook/core/number_text.h"

#include <array>

namespace qb::foodtests {
namespace {

QString t(const char* utf8) { return QString::fromUtf8(utf8); }

struct TestText {
    const char* name;
    const char* label;
    const char* looksFor;
    const char* inQuestion;
};
constexpr std::array<TestText, 6> kTests{{
    {"iodine", "Iodine solution", "starch", "iodine solution"},
    {"benedict", "Benedict's solution, heated", "a reducing sugar", "Benedict's solution, heated"},
    {"nonReducing", "Boil with dilute HCl, neutralise, then Benedict's", "a non-reducing sugar",
     "boil with dilute HCl, neutralise, then Benedict's"},
    {"biuret", "Biuret test (NaOH, then copper(II) sulphate)", "protein", "biuret test (NaOH, then copper(II) sulphate)"},
    {"sudan", "Sudan III", "fat or oil", "Sudan III"},
    {"greaseSpot", "Rub on paper (grease spot)", "fat or oil", "rub on paper (grease spot)"},
}};

struct PartText {
    const char* name;
    const char* label;
    const char* job;
    const char* clue;
};
constexpr std::array<PartText, 10> kParts{{
    {"eyepiece", "Eyepiece", "The lens you look through; it magnifies the image the objective forms (×10 here).",
     "the lens you look through"},
    {"objective", "Objective lenses", "The lenses nearest the slide, ×4, ×10, ×40 and ×100; start with the lowest.",
     "the lenses of different powers nearest the slide"},
    {"nosepiece", "Revolving nosepiece", "Turns to bring a different objective over the slide.",
     "what you turn to change the lens over the slide"},
    {"coarse", "Coarse adjustment knob",
     "Moves the tube (or stage) a long way to bring the specimen into focus; use it only with the low-power objective.",
     "what brings the specimen roughly into focus at low power"},
    {"fine", "Fine adjustment knob", "Moves it a little, to sharpen the focus at high power.",
     "what sharpens the focus at high power"},
    {"stage", "Stage and clips", "Holds the slide over the hole; the clips keep it still.", "where the slide is held"},
    {"diaphragm", "Diaphragm", "Controls how much light passes up through the specimen.",
     "what controls how much light reaches the specimen"},
    {"mirror", "Mirror (or lamp)", "Reflects light up through the diaphragm and the specimen.",
     "what sends light up through the specimen"},
    {"arm", "Arm", "Carry the microscope by the arm, with a hand under the base.",
     "the part held when it is carried, joining the tube to the base"},
    {"base", "Base", "The heavy foot that keeps it steady.", "the heavy foot that keeps it steady"},
}};

FoodResult result(Argb colour, const char* observation, const char* inference, bool positive) {
    FoodResult r;
    r.colour = colour;
    r.observation = t(observation);
    r.inference = t(inference);
    r.positive = positive;
    return r;
}

} // namespace

const QList<Food>& foods() {
    static const QList<Food> table{
        {t("glucose"), t("Glucose solution"), 0, 1, 0, 0, 0},
        {t("sucrose"), t("Sucrose (table sugar) solution"), 0, 0, 1, 0, 0},
        {t("starch"), t("Starch suspension"), 1, 0, 0, 0, 0},
        {t("egg"), t("Egg white (albumen)"), 0, 0, 0, 1, 0},
        {t("oil"), t("Groundnut oil"), 0, 0, 0, 0, 1},
        {t("milk"), t("Milk"), 0, 0.4, 0, 0.6, 0.5},
        {t("yam"), t("Yam"), 0.9, 0, 0, 0.1, 0},
        {t("beans"), t("Beans"), 0.7, 0, 0, 0.8, 0},
        {t("honey"), t("Honey"), 0, 0.9, 0.1, 0, 0},
        {t("water"), t("Distilled water (the control)"), 0, 0, 0, 0, 0},
    };
    return table;
}

std::optional<int> foodIndex(const QString& id) {
    for (int i = 0; i < foods().size(); ++i)
        if (foods()[i].id == id) return i;
    return std::nullopt;
}

const QList<FoodTest>& allTests() {
    static const QList<FoodTest> all{FoodTest::iodine, FoodTest::benedict, FoodTest::nonReducing,
                                     FoodTest::biuret, FoodTest::sudan,    FoodTest::greaseSpot};
    return all;
}
QString nameOf(FoodTest test) { return t(kTests[std::size_t(test)].name); }
QString labelOf(FoodTest test) { return t(kTests[std::size_t(test)].label); }
QString looksFor(FoodTest test) { return t(kTests[std::size_t(test)].looksFor); }
QString inQuestion(FoodTest test) { return t(kTests[std::size_t(test)].inQuestion); }
std::optional<FoodTest> testNamed(const QString& name) {
    for (FoodTest test : allTests())
        if (nameOf(test) == name) return test;
    return std::nullopt;
}

FoodResult runTest(const Food& food, FoodTest test) {
    switch (test) {
    case FoodTest::iodine:
        return food.starch > 0 ? result(0xFF1E1B4B, "The yellowish-brown iodine turns blue-black.", "Starch is present.", true)
                               : result(0xFFB45309, "The iodine stays yellowish-brown.", "Starch is absent.", false);
    case FoodTest::benedict: {
        const double a = food.reducingSugar;
        if (!(a > 0)) return result(0xFF2563EB, "The solution stays blue.", "A reducing sugar is absent.", false);
        const bool lot = a >= 0.8;
        FoodResult r;
        r.colour = lot ? 0xFFB91C1C : a >= 0.3 ? 0xFFF97316 : 0xFF65A30D;
        const QString grade = lot ? t("a brick-red precipitate") : a >= 0.3 ? t("an orange precipitate") : t("green");
        r.observation = t("On heating, the blue solution turns to ") + grade + t(".");
        r.inference = t("A reducing sugar is present") + (lot ? t(", a lot of it") : QString()) + t(".");
        r.positive = true;
        return r;
    }
    case FoodTest::nonReducing:
        if (food.reducingSugar > 0)
            return result(0xFFB91C1C, "It already gives a precipitate with Benedict's before boiling with acid.",
                          "A reducing sugar is present, so this test cannot show a non-reducing one.", true);
        if (food.nonReducingSugar > 0)
            return result(0xFFB91C1C,
                          "Negative with Benedict's at first; after boiling with acid and neutralising, a brick-red precipitate.",
                          "A non-reducing sugar (such as sucrose) is present: the acid broke it into reducing sugars.", true);
        return result(0xFF2563EB, "The solution stays blue, even after boiling with acid.", "No sugar is present.", false);
    case FoodTest::biuret:
        return food.protein > 0 ? result(0xFF7E22CE, "The blue solution turns purple (violet).", "Protein is present.", true)
                                : result(0xFF60A5FA, "The solution stays blue.", "Protein is absent.", false);
    case FoodTest::sudan: {
        if (!(food.fat > 0)) return result(0xFFEFF6FF, "No red-stained layer forms.", "Fat or oil is absent.", false);
        FoodResult r = result(0xFFEFF6FF, "A red-stained oily layer floats on the water.", "Fat or oil is present.", true);
        r.layer = true;
        return r;
    }
    case FoodTest::greaseSpot: {
        if (!(food.fat > 0)) return result(0xFFFFFBEB, "The spot dries and disappears.", "Fat or oil is absent.", false);
        FoodResult r =
            result(0xFFFFFBEB, "A translucent spot stays on the paper after it dries.", "Fat or oil is present.", true);
        r.spot = true;
        return r;
    }
    }
    return {};
}

QString containsText(const Food& food) {
    QStringList names;
    if (food.starch > 0) names << t("starch");
    if (food.reducingSugar > 0) names << t("reducing sugar");
    if (food.nonReducingSugar > 0) names << t("sucrose");
    if (food.protein > 0) names << t("protein");
    if (food.fat > 0) names << t("fat");
    return names.isEmpty() ? t("nothing tested for") : names.join(t(", "));
}

const QList<Part>& allParts() {
    static const QList<Part> all{Part::eyepiece, Part::objective, Part::nosepiece, Part::coarse, Part::fine,
                                 Part::stage,    Part::diaphragm, Part::mirror,    Part::arm,    Part::base};
    return all;
}
QString nameOf(Part part) { return t(kParts[std::size_t(part)].name); }
QString labelOf(Part part) { return t(kParts[std::size_t(part)].label); }
QString jobOf(Part part) { return t(kParts[std::size_t(part)].job); }
QString clueOf(Part part) { return t(kParts[std::size_t(part)].clue); }
std::optional<Part> partNamed(const QString& name) {
    for (Part part : allParts())
        if (nameOf(part) == name) return part;
    return std::nullopt;
}

const QList<double>& eyepieces() {
    static const QList<double> list{5, 10, 15};
    return list;
}
const QList<double>& objectives() {
    static const QList<double> list{4, 10, 40, 100};
    return list;
}

QString n(double value, int places) { return qb::fixedText(value, places); }

} // namespace qb::foodtests
