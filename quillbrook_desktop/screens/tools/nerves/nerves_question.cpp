#include "quillbrook_desktop/screens/tools/nerves/nerves_model.h"

namespace qb::nerves {
namespace {

QString w(const char* utf8) { return QString::fromUtf8(utf8); }

struct Item {
    const char* stem;
    const char* answer;
    std::array<const char*, 3> wrong;
};

constexpr std::array<Item, 3> kNear{{
    {"When the eye focuses on a near object, the ciliary muscles", "contract", {"relax", "disappear", "pull the lens thin"}},
    {"When the eye focuses on a near object, the lens becomes", "thicker and more curved",
     {"thinner and flatter", "opaque", "smaller and harder"}},
    {"When the eye focuses on a near object, the suspensory ligaments", "slacken", {"become taut", "break", "contract"}},
}};
constexpr std::array<Item, 3> kDistant{{
    {"When the eye focuses on a distant object, the ciliary muscles", "relax", {"contract", "disappear", "pull the iris"}},
    {"When the eye focuses on a distant object, the lens becomes", "thinner and flatter",
     {"thicker and more curved", "opaque", "larger and rounder"}},
    {"When the eye focuses on a distant object, the suspensory ligaments", "become taut", {"slacken", "break", "relax"}},
}};

struct General {
    Item item;
    const char* why;
};
constexpr std::array<General, 5> kGeneral{{
    {{"Which is a reflex action?", "Pulling your hand from a hot object",
      {"Writing a letter", "Riding a bicycle you are learning to ride", "Choosing a song"}},
     "A reflex is fast, automatic and not thought out: it goes through the spinal cord."},
    {{"Compared with hormones, nerves carry messages", "faster, and to exact places",
      {"more slowly, and all over the body", "through the blood", "only while we sleep"}},
     "Nerve impulses are electrical, quick and targeted; hormones travel in the blood, slower, with longer-lasting effects."},
    {{"The gap between two neurones is a", "synapse", {"dendrite", "axon", "myelin sheath"}},
     "A chemical (a neurotransmitter) carries the impulse across the synapse."},
    {{"The brain and the spinal cord make up the", "central nervous system",
      {"peripheral nervous system", "endocrine system", "autonomic nervous system"}},
     "The nerves outside them form the peripheral nervous system."},
    {{"The fatty sheath round many axons", "speeds up the impulse",
      {"stores the impulse", "makes the hormone", "detects the stimulus"}},
     "The myelin sheath insulates the axon, so the impulse jumps along faster."},
}};

// The right choice before three wrong ones, shuffled.
NerveQuestion question(int kind, QString text, QStringList working, QString correct, QStringList wrong, SeededRandom& rng) {
    QStringList options{correct};
    options << wrong.mid(0, 3);
    return choiceQuestion<NerveQuestion>(kind, std::move(text), std::move(working), shuffledChoices(rng, options),
                                         std::move(correct));
}

// Wrong choices from a longer list: shuffled, the first three serve.
QStringList shuffledWrong(SeededRandom& rng, QStringList wrong) {
    rng.shuffle(wrong);
    return wrong;
}

QStringList wrongOf(const Item& item) { return {w(item.wrong[0]), w(item.wrong[1]), w(item.wrong[2])}; }

// A job as a question asks about it: first letter lowered, cut at its first
// colon, one trailing full stop or comma dropped.
QString asClue(QString job) {
    if (!job.isEmpty()) job[0] = job[0].toLower();
    const qsizetype colon = job.indexOf(u':');
    if (colon >= 0) job.truncate(colon);
    if (job.endsWith(u'.') || job.endsWith(u',')) job.chop(1);
    return job;
}

} // namespace

NerveQuestion NerveQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kinds, previous), rng);
}

NerveQuestion NerveQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const int i = int(rng.nextInt(5)) + 1;
        const QList<ReflexStep>& steps = reflexSteps();
        QStringList wrong, names;
        for (int k = 0; k < steps.size(); ++k) {
            names << steps[k].name;
            if (k != i && k != i + 1) wrong << steps[k].name;
        }
        return question(0, w("In a reflex arc, what comes straight after the ") + steps[i].name.toLower() + w("?"),
                        {names.join(w(" → ")), steps[i + 1].detail}, steps[i + 1].name, shuffledWrong(rng, wrong), rng);
    }
    case 1: {
        const EyePart part = pick(rng, allEyeParts());
        QStringList wrong;
        for (EyePart other : allEyeParts())
            if (other != part) wrong << labelOf(other);
        return question(1, w("Which part of the eye: ") + asClue(jobOf(part)) + w("?"), {jobOf(part)}, labelOf(part),
                        shuffledWrong(rng, wrong), rng);
    }
    case 2: {
        const bool near = rng.nextBool();
        const Item& item = near ? pick(rng, kNear) : pick(rng, kDistant);
        const QString how =
            near ? w("Near object: the ciliary muscles contract, the suspensory ligaments slacken, and the elastic lens "
                     "thickens to bend light more.")
                 : w("Distant object: the ciliary muscles relax, the suspensory ligaments are pulled taut, and they pull the "
                     "lens thin.");
        return question(2, w(item.stem) + w(":"), {how, w("Changing the lens shape to focus is called accommodation.")},
                        w(item.answer), wrongOf(item), rng);
    }
    case 3: {
        const Sight sight = pick(rng, {Sight::shortSight, Sight::longSight});
        const bool askLens = rng.nextBool();
        const bool isShort = sight == Sight::shortSight;
        const QString label = labelOf(sight).toLower();
        NerveQuestion q;
        q.kind = 3;
        q.working = {detailOf(sight)};
        if (askLens) {
            q.text = w("Which lens corrects ") + label + w("?");
            q.choices = shuffledChoices(rng, {w("A concave (diverging) lens"), w("A convex (converging) lens"),
                                              w("A cylindrical lens"), w("No lens: eye drops")});
            q.correct = isShort ? w("A concave (diverging) lens") : w("A convex (converging) lens");
        } else {
            q.text = w("In ") + label + w(", light from a ") + (isShort ? w("distant") : w("near")) + w(" object focuses");
            q.choices = shuffledChoices(
                rng, {w("in front of the retina"), w("behind the retina"), w("on the blind spot"), w("on the fovea")});
            q.correct = isShort ? w("in front of the retina") : w("behind the retina");
        }
        return q;
    }
    case 4: {
        const BrainPart& part = pick(rng, brainParts());
        QStringList wrong;
        for (const BrainPart& other : brainParts())
            if (other.key != part.key) wrong << other.name;
        return question(4, w("Which part controls this? ") + part.job, {part.name + w(": ") + part.job}, part.name,
                        shuffledWrong(rng, wrong), rng);
    }
    case 5: {
        const General& g = pick(rng, kGeneral);
        return question(5, w(g.item.stem), {w(g.why)}, w(g.item.answer), wrongOf(g.item), rng);
    }
    default: {
        const bool intoLight = rng.nextBool();
        NerveQuestion q;
        q.kind = 6;
        q.text = w("What happens to the pupil when you go from ")
                 + (intoLight ? w("a dark room into bright sunlight") : w("bright sunlight into a dark room")) + w("?");
        q.choices = shuffledChoices(rng, {w("The pupil gets smaller"), w("The pupil gets larger"), w("The lens gets thicker"),
                                          w("The retina moves forward")});
        q.correct = intoLight ? w("The pupil gets smaller") : w("The pupil gets larger");
        q.working = {intoLight ? w("Bright light: the circular muscles of the iris contract and the radial ones relax, so the "
                                   "pupil narrows and protects the retina.")
                               : w("Dim light: the radial muscles of the iris contract and the circular ones relax, so the "
                                   "pupil widens to let in more light."),
                     w("This is the pupil reflex.")};
        return q;
    }
    }
}

} // namespace qb::nerves
