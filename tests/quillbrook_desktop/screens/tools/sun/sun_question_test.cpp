#include "quillbrook_desktop/screens/tools/sun/sun_question.h"

#include "quillbrook_desktop/screens/tools/sun/sun_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace qb::sun {
namespace {

QString q8(const char* s) { return QString::fromUtf8(s); }

// The first question of `kind` over seeds 1, 2, … that `wanted` accepts.
SunQuestion findSunQuestion(int kind, const std::function<bool(const SunQuestion&)>& wanted) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        SunQuestion q = SunQuestion::make(kind, rng);
        if (wanted(q)) return q;
    }
    ADD_FAILURE() << "no such question of kind " << kind;
    return {};
}

TEST(SunQuestion, NeverTheSameKindTwiceAndEveryOneAnswerable) {
    SeededRandom rng(3);
    std::optional<int> previous;
    for (int i = 0; i < 300; ++i) {
        const SunQuestion q = SunQuestion::random(rng, previous);
        if (previous) ASSERT_NE(q.kind, *previous);
        EXPECT_EQ(q.isChoice(), q.kind >= 1 && q.kind <= 4) << q.kind;
        EXPECT_FALSE(q.working.isEmpty());
        if (q.isChoice()) {
            EXPECT_EQ(q.choices->size(), 4);
            EXPECT_TRUE(q.choices->contains(q.correct));
            EXPECT_TRUE(q.check(q.correct));
        } else {
            EXPECT_TRUE(q.check(q.answerText())) << q.answerText().toStdString();
        }
        previous = q.kind;
    }
}

TEST(SunQuestion, TheKindsExamples) {
    const SunQuestion lagos = findSunQuestion(0, [](const SunQuestion& q) { return q.text.contains(q8("Lagos (6.5°N) on 21 June")); });
    EXPECT_EQ(lagos.text, q8("What is the angle of the midday sun above the horizon at Lagos (6.5°N) on 21 June?"));
    EXPECT_EQ(lagos.working[0], q8("On 21 June the midday sun is overhead at 23.5°N."));
    EXPECT_TRUE(lagos.working[1].endsWith(q8("90° − 17° = 73°")));
    EXPECT_EQ(lagos.answerText(), q8("73°"));
    EXPECT_EQ(*findSunQuestion(0, [](const SunQuestion& q) { return q.text.contains(q8("London (51.5°N) on 22 December")); }).answer, 15);
    EXPECT_EQ(*findSunQuestion(0, [](const SunQuestion& q) { return q.text.contains(q8("a town at 15°S on 22 December")); }).answer, 81.5);

    for (const char* date : {"21 March", "23 September"}) {
        const SunQuestion q = findSunQuestion(1, [date](const SunQuestion& q) { return q.text.contains(q8(date)); });
        EXPECT_EQ(q.correct, q8("Equator (0°)"));
        EXPECT_TRUE(q.working[0].contains(q8("0° (the equator)")));
    }
    EXPECT_EQ(findSunQuestion(1, [](const SunQuestion& q) { return q.text.contains(q8("21 June")); }).correct,
              q8("Tropic of Cancer (23.5°N)"));

    const SunQuestion spring = findSunQuestion(2, [](const SunQuestion& q) {
        return q.text.contains(q8("southern")) && q.text.contains(q8("23 September"));
    });
    EXPECT_EQ(spring.correct, q8("Spring"));
    EXPECT_EQ(*spring.choices, (QStringList{"Spring", "Summer", "Autumn", "Winter"}));
    EXPECT_EQ(spring.working[0],
              q8("On 23 September the neither hemisphere leans towards the sun: the sun is overhead at the equator."));

    // Kind 3: the moon between is a solar eclipse, the earth between a lunar one.
    const struct {
        Eclipse eclipse;
        const char* text;
    } eclipses[] = {{Eclipse::solar, "What happens when the moon passes directly between the sun and the earth?"},
                    {Eclipse::lunar, "What happens when the earth passes directly between the sun and the moon?"}};
    for (const auto& e : eclipses) {
        const SunQuestion q = findSunQuestion(3, [&](const SunQuestion& q) { return q.correct == eclipseLabel(e.eclipse); });
        EXPECT_EQ(q.text, q8(e.text));
        EXPECT_EQ(q.working, QStringList{eclipseNote(e.eclipse)});
        QStringList offered = *q.choices;
        offered.sort();
        EXPECT_EQ(offered, (QStringList{"Equinox", "Lunar eclipse", "Solar eclipse", "Solstice"}));
    }

    // Kind 5: only altitudes that land in the asked hemisphere.
    std::set<double> south;
    for (std::uint64_t seed = 1; seed < 600; ++seed) {
        SeededRandom rng(seed);
        const SunQuestion q = SunQuestion::make(5, rng);
        if (q.text.startsWith(q8("On 21 June")) && q.text.contains(q8("southern"))) south.insert(*q.answer);
    }
    EXPECT_EQ(south, (std::set<double>{26.5, 14.5, 6.5}));
    const SunQuestion north = findSunQuestion(5, [](const SunQuestion& q) {
        return q.text.startsWith(q8("On 21 June the midday sun is 80°")) && q.text.contains(q8("northern"));
    });
    EXPECT_EQ(*north.answer, 33.5);
    EXPECT_EQ(north.working[2], q8("So it is at 23.5 + 10 = 33.5°N."));
    const SunQuestion far = findSunQuestion(5, [](const SunQuestion& q) {
        return q.text.startsWith(q8("On 22 December the midday sun is 40°")) && q.text.contains(q8("southern"));
    });
    EXPECT_EQ(far.working[2], q8("So it is at -23.5 − 50 = 73.5°S."));

    const struct {
        const char* place;
        double hours;
        const char* first;
    } daylight[] = {{"the Arctic Circle", 24, "The sun does not set"},
                    {"the Antarctic Circle", 0, "The sun does not rise"},
                    {"London", 12, "At an equinox"},
                    {"the equator", 12, "The circle of illumination always"}};
    for (const auto& d : daylight) {
        const SunQuestion q = findSunQuestion(6, [&](const SunQuestion& q) { return q.text.contains(q8(d.place)); });
        EXPECT_EQ(*q.answer, d.hours) << d.place;
        EXPECT_TRUE(q.working[0].startsWith(q8(d.first))) << d.place;
        EXPECT_EQ(q.answerText(), QString::number(d.hours) + q8(" hours"));
    }
}

TEST(SunQuestion, TypedAnswers) {
    const SunQuestion q = numericQuestion<SunQuestion>(0, {}, {}, 73, q8("°"));
    const std::pair<const char*, bool> cases[] = {{"73", true},       {"73.05", true},  {"73.06", false}, {"72.95", true},
                                                  {"about 73 degrees", true}, {"", false}, {"seventy", false},
                                                  {"minus 73", true}, {"-73", true}};
    for (const auto& [typed, right] : cases) EXPECT_EQ(q.check(q8(typed)), right) << typed;
    EXPECT_TRUE(numericQuestion<SunQuestion>(0, {}, {}, 1200, {}).check(q8("1,200")));
    EXPECT_TRUE(numericQuestion<SunQuestion>(0, {}, {}, 15, {}).check(q8("minus 15")));
    EXPECT_FALSE(q.check(QString(400, u'7')));
    const SunQuestion choice = choiceQuestion<SunQuestion>(1, {}, {}, {q8("A"), q8("B")}, q8("B"));
    EXPECT_TRUE(choice.check(q8("B")));
    EXPECT_FALSE(choice.check(q8("b")));
}

} // namespace
} // namespace qb::sun
