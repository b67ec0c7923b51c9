#include "quillbrook_desktop/screens/tools/foodtests/foodtests_model.h"

#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace qb::foodtests {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const Food& food(const char* id) { return foods()[*foodIndex(QString::fromLatin1(id))]; }

TEST(FoodTestsModel, RunTestTable) {
    struct Row {
        const char* food;
        FoodTest test;
        bool positive;
        Argb colour;
        const char* inObservation;
        const char* inference;
    };
    const Row rows[] = {
        {"milk", FoodTest::benedict, true, 0xFFF97316, "an orange precipitate", "A reducing sugar is present."},
        {"honey", FoodTest::benedict, true, 0xFFB91C1C, "a brick-red precipitate", "A reducing sugar is present, a lot of it."},
        {"glucose", FoodTest::benedict, true, 0xFFB91C1C, "a brick-red precipitate", "A reducing sugar is present, a lot of it."},
        {"honey", FoodTest::nonReducing, true, 0xFFB91C1C, "It already gives a precipitate with Benedict's before boiling with acid.",
         "A reducing sugar is present, so this test cannot show a non-reducing one."},
        {"milk", FoodTest::nonReducing, true, 0xFFB91C1C, "already gives a precipitate",
         "A reducing sugar is present, so this test cannot show a non-reducing one."},
        {"sucrose", FoodTest::nonReducing, true, 0xFFB91C1C, "a brick-red precipitate",
         "A non-reducing sugar (such as sucrose) is present: the acid broke it into reducing sugars."},
        {"sucrose", FoodTest::benedict, false, 0xFF2563EB, "The solution stays blue.", "A reducing sugar is absent."},
        {"beans", FoodTest::iodine, true, 0xFF1E1B4B, "blue-black", "Starch is present."},
        {"beans", FoodTest::biuret, true, 0xFF7E22CE, "purple", "Protein is present."},
        {"yam", FoodTest::biuret, true, 0xFF7E22CE, "purple", "Protein is present."},
        {"milk", FoodTest::iodine, false, 0xFFB45309, "stays yellowish-brown", "Starch is absent."},
        {"oil", FoodTest::sudan, true, 0xFFEFF6FF, "red-stained oily layer", "Fat or oil is present."},
        {"milk", FoodTest::greaseSpot, true, 0xFFFFFBEB, "translucent spot", "Fat or oil is present."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.food) + " " + nameOf(row.test).toStdString());
        const FoodResult r = runTest(food(row.food), row.test);
        EXPECT_EQ(r.positive, row.positive);
        EXPECT_EQ(r.colour, row.colour);
        EXPECT_TRUE(r.observation.contains(u8(row.inObservation))) << r.observation.toStdString();
        EXPECT_EQ(r.inference, u8(row.inference));
        EXPECT_EQ(r.layer, row.test == FoodTest::sudan && row.positive);
        EXPECT_EQ(r.spot, row.test == FoodTest::greaseSpot && row.positive);
    }
}

TEST(FoodTestsModel, WhichTestsEachFoodPasses) {
    // Water is negative six times; milk positive in all but iodine; beans and
    // yam with iodine and biuret only; no food of the table is graded green.
    const std::map<const char*, std::set<FoodTest>> positives{
        {"water", {}},
        {"milk", {FoodTest::benedict, FoodTest::nonReducing, FoodTest::biuret, FoodTest::sudan, FoodTest::greaseSpot}},
        {"beans", {FoodTest::iodine, FoodTest::biuret}},
        {"yam", {FoodTest::iodine, FoodTest::biuret}},
    };
    for (const auto& [id, expected] : positives)
        for (FoodTest test : allTests())
            EXPECT_EQ(runTest(food(id), test).positive, expected.count(test) == 1) << id << " " << nameOf(test).toStdString();
    for (const Food& f : foods()) EXPECT_FALSE(runTest(f, FoodTest::benedict).observation.contains(u8("green")));
}

TEST(FoodTestsModel, BenedictGradesAreInclusiveFromBelow) {
    const struct {
        double amount;
        Argb colour;
        const char* words;
        bool lot;
    } rows[] = {{0.29, 0xFF65A30D, "green.", false},
                {0.3, 0xFFF97316, "an orange precipitate", false},
                {0.79, 0xFFF97316, "an orange precipitate", false},
                {0.8, 0xFFB91C1C, "a brick-red precipitate", true}};
    for (const auto& row : rows) {
        Food f;
        f.reducingSugar = row.amount;
        const FoodResult r = runTest(f, FoodTest::benedict);
        EXPECT_EQ(r.colour, row.colour) << row.amount;
        EXPECT_TRUE(r.observation.contains(u8(row.words))) << r.observation.toStdString();
        EXPECT_EQ(r.inference.contains(u8(", a lot of it")), row.lot) << row.amount;
    }
}

TEST(FoodTestsModel, ContainsText) {
    EXPECT_EQ(containsText(food("milk")), u8("reducing sugar, protein, fat"));
    EXPECT_EQ(containsText(food("honey")), u8("reducing sugar, sucrose"));
    EXPECT_EQ(containsText(food("water")), u8("nothing tested for"));
}

TEST(FoodQuestions, NumericKinds) {
    const FoodQuestion real = test::questionWith<FoodQuestion>(1, {u8("measures 30 mm"), u8("×400")});
    EXPECT_DOUBLE_EQ(*real.answer, 0.075);
    EXPECT_EQ(real.answerText(), u8("0.075 mm"));
    EXPECT_TRUE(real.working[1].endsWith(u8("0.075 mm")));
    for (const char* typed : {"0.075", "0.075 mm", "0.075mm", "0.0749", "0.07575"}) EXPECT_TRUE(real.check(u8(typed))) << typed;
    for (const QString& typed : {u8("0.074"), u8("0.0758"), u8("mm"), QString(), u8("−0.075")})
        EXPECT_FALSE(real.check(typed)) << typed.toStdString();

    const FoodQuestion total = test::questionWith<FoodQuestion>(0, {u8("×15 eyepiece"), u8("×100 objective")});
    EXPECT_DOUBLE_EQ(*total.answer, 1500);
    EXPECT_EQ(total.answerText(), u8("1500"));
    for (const char* typed : {"1500", "×1500", "1,500"}) EXPECT_TRUE(total.check(u8(typed))) << typed;

    const FoodQuestion drawing = test::questionWith<FoodQuestion>(2, {u8("0.05 mm long"), u8("40 mm long")});
    EXPECT_DOUBLE_EQ(*drawing.answer, 800);
    EXPECT_EQ(drawing.working[1], u8("= 40 ÷ 0.05 = ×800"));
    EXPECT_TRUE(drawing.unit.isEmpty());
}

TEST(FoodQuestions, ReadingATestAndNamingAPart) {
    std::set<QString> asked;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SeededRandom rng(seed);
        const FoodQuestion q3 = FoodQuestion::make(3, rng);
        asked.insert(q3.text);
        ASSERT_EQ(q3.choices->size(), 4);
        EXPECT_EQ(q3.choices->count(q3.correct), 1);
        for (const char* never : {"Distilled", "Milk", "Beans", "grease", "rub on paper"})
            EXPECT_FALSE(q3.text.contains(u8(never))) << q3.text.toStdString();

        const FoodQuestion q5 = FoodQuestion::make(5, rng);
        const std::set<QString> distinct(q5.choices->begin(), q5.choices->end());
        EXPECT_EQ(distinct.size(), 4u);
        EXPECT_EQ(distinct.count(q5.correct), 1u);
    }
    // Seven foods, five sentences: glucose and honey read alike with
    // Benedict's, starch and yam with iodine.
    EXPECT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked.count(u8("A food sample was tested with boil with dilute HCl, neutralise, then Benedict's. Negative with "
                             "Benedict's at first; after boiling with acid and neutralising, a brick-red precipitate. What "
                             "does the sample contain?")),
              1u);
    EXPECT_EQ(asked.count(u8("A food sample was tested with biuret test (NaOH, then copper(II) sulphate). The blue solution "
                             "turns purple (violet). What does the sample contain?")),
              1u);
}

TEST(FoodQuestions, NeverThePreviousKind) {
    SeededRandom rng(11);
    std::set<int> seen;
    int previous = FoodQuestion::random(rng).kind;
    for (int i = 0; i < 400; ++i) {
        const FoodQuestion q = FoodQuestion::random(rng, previous);
        ASSERT_NE(q.kind, previous);
        seen.insert(q.kind);
        EXPECT_TRUE(q.check(q.isChoice() ? q.correct : n(*q.answer, 3))) << q.text.toStdString();
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 6u);
}

} // namespace
} // namespace qb::foodtests
