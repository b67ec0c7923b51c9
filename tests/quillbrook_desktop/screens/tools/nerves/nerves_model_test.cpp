#include "quillbrook_desktop/screens/tools/nerves/nerves_model.h"

#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::nerves {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(NervesModel, FocusRule) {
    const struct {
        Sight sight;
        bool near, glasses;
        double ratio;
        const char* place;
        const char* text;
    } rows[] = {
        {Sight::normal, true, false, 1, "On the retina", "on the retina: a clear image"},
        {Sight::normal, false, true, 1, "On the retina", "on the retina: a clear image"},
        {Sight::shortSight, true, false, 1, "On the retina", "on the retina: a clear image"},
        {Sight::shortSight, false, false, 0.5, "In front of the retina", "in front of the retina: the image on the retina is blurred"},
        {Sight::shortSight, false, true, 1, "On the retina", "on the retina, thanks to the concave (diverging) lens: a clear image"},
        {Sight::longSight, false, false, 1, "On the retina", "on the retina: a clear image"},
        {Sight::longSight, true, false, 1.45, "Behind the retina", "behind the retina: the image on the retina is blurred"},
        {Sight::longSight, true, true, 1, "On the retina", "on the retina, thanks to the convex (converging) lens: a clear image"},
    };
    for (const auto& row : rows) {
        const Focus f = focusOf(row.sight, row.near, row.glasses);
        SCOPED_TRACE(nameOf(row.sight).toStdString() + (row.near ? " near" : " far") + (row.glasses ? " lens" : ""));
        EXPECT_DOUBLE_EQ(f.ratio, row.ratio);
        EXPECT_EQ(f.place, u8(row.place));
        EXPECT_EQ(f.text, u8(row.text));
    }
}

TEST(NerveQuestions, EveryQuestionHasFourDistinctChoices) {
    for (std::uint64_t seed = 0; seed < 200; ++seed)
        for (int kind = -1; kind <= 7; ++kind) {
            SeededRandom rng(seed);
            const NerveQuestion q = NerveQuestion::make(kind, rng);
            ASSERT_TRUE(q.choices);
            const std::set<QString> distinct(q.choices->begin(), q.choices->end());
            EXPECT_EQ(distinct.size(), 4u) << q.text.toStdString();
            EXPECT_EQ(distinct.count(q.correct), 1u) << q.text.toStdString();
            EXPECT_TRUE(q.check(q.correct));
            EXPECT_FALSE(q.check(q.correct.toUpper()));
            EXPECT_FALSE(q.check(q.correct + u8(" ")));
            if (kind == 0) {
                // Never the Stimulus or the Response asked about.
                EXPECT_FALSE(q.text.contains(u8("stimulus")));
                EXPECT_FALSE(q.text.contains(u8("response")));
                EXPECT_FALSE(q.choices->contains(q.text.section(u8("after the "), 1).chopped(1), Qt::CaseInsensitive));
            }
            if (kind == 3) EXPECT_FALSE(q.text.contains(u8("normal")));
            if (kind < 0 || kind > 5) {
                EXPECT_EQ(q.kind, 6);
                EXPECT_TRUE(q.text.startsWith(u8("What happens to the pupil when you go from ")));
            }
        }
}

TEST(NerveQuestions, EyePartTexts) {
    const struct {
        const char* label;
        const char* text;
    } rows[] = {
        {"Cornea", "Which part of the eye: the clear front of the eye?"},
        {"Blind spot", "Which part of the eye: where the optic nerve leaves the eye?"},
        {"Iris", "Which part of the eye: the coloured ring of muscle that changes the size of the pupil, controlling how much "
                 "light gets in?"},
        {"Pupil", "Which part of the eye: the hole in the iris that lets light into the eye?"},
    };
    for (const auto& row : rows) {
        const NerveQuestion q = test::questionWith<NerveQuestion>(1, {u8(row.text)});
        EXPECT_EQ(q.text, u8(row.text));
        EXPECT_EQ(q.correct, u8(row.label));
    }
}

TEST(NerveQuestions, ReflexAndAccommodationTexts) {
    const NerveQuestion relay = test::questionWith<NerveQuestion>(0, {u8("after the relay neurone?")});
    EXPECT_EQ(relay.correct, u8("Motor neurone"));
    EXPECT_EQ(relay.working[0],
              u8("Stimulus → Receptor → Sensory neurone → Relay neurone → Motor neurone → Effector → Response"));
    const NerveQuestion lens = test::questionWith<NerveQuestion>(3, {u8("Which lens corrects long sight (hypermetropia)?")});
    EXPECT_EQ(lens.correct, u8("A convex (converging) lens"));
    const NerveQuestion focus = test::questionWith<NerveQuestion>(3, {u8("In long sight (hypermetropia), light from a near")});
    EXPECT_EQ(focus.text, u8("In long sight (hypermetropia), light from a near object focuses"));
    EXPECT_EQ(focus.correct, u8("behind the retina"));
    const NerveQuestion near = test::questionWith<NerveQuestion>(2, {u8("near object, the ciliary muscles:")});
    EXPECT_EQ(near.correct, u8("contract"));
    EXPECT_EQ(near.working.size(), 2);
    const NerveQuestion dark = test::questionWith<NerveQuestion>(6, {u8("into a dark room")});
    EXPECT_EQ(dark.correct, u8("The pupil gets larger"));
}

TEST(NerveQuestions, NeverThePreviousKind) {
    SeededRandom rng(5);
    std::set<int> seen;
    int previous = NerveQuestion::random(rng).kind;
    for (int i = 0; i < 500; ++i) {
        const NerveQuestion q = NerveQuestion::random(rng, previous);
        ASSERT_NE(q.kind, previous);
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 7u);
}

} // namespace
} // namespace qb::nerves
