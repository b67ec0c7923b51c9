#include "quillbrook_desktop/screens/tools/nerves/nerves_model.h"

namespace qb::nerves {
namespace {

QString t(const char* utf8) { return QString::fromUtf8(utf8); }

struct PartText {
    const char* name;
    const char* label;
    const char* job;
};
constexpr std::array<PartText, 14> kEyeParts{{
    {"cornea", "Cornea", "The clear front of the eye: it bends (refracts) most of the light entering."},
    {"iris", "Iris", "The coloured ring of muscle that changes the size of the pupil, controlling how much light gets in."},
    {"pupil", "Pupil", "The hole in the iris that lets light into the eye."},
    {"lens", "Lens", "Changes shape to focus light from near or far objects onto the retina."},
    {"ciliary", "Ciliary muscle", "Contracts or relaxes to change the shape of the lens (accommodation)."},
    {"ligament", "Suspensory ligaments", "Hold the lens in place, joined to the ciliary muscle; taut, they pull the lens thin."},
    {"aqueous", "Aqueous humour", "Watery fluid in front of the lens that keeps the front of the eye in shape."},
    {"vitreous", "Vitreous humour", "Jelly that fills the eyeball behind the lens and keeps it round."},
    {"retina", "Retina",
     "The light-sensitive layer at the back: rods (dim light, black and white) and cones (colour, bright light)."},
    {"fovea", "Fovea (yellow spot)", "The part of the retina with most cones, where the image is sharpest."},
    {"blindSpot", "Blind spot", "Where the optic nerve leaves the eye: no rods or cones, so no image is seen there."},
    {"opticNerve", "Optic nerve", "Carries impulses from the retina to the brain."},
    {"sclera", "Sclera", "The tough white outer coat that protects the eye."},
    {"choroid", "Choroid",
     "The dark layer under the sclera, rich in blood vessels; it feeds the retina and stops light reflecting inside the eye."},
}};

constexpr std::array<PartText, 3> kSights{{
    {"normal", "Normal sight", "Both near and distant objects are focused on the retina."},
    {"short", "Short sight (myopia)",
     "Near objects are clear but distant ones blurred: the eyeball is too long or the lens too strong, so light from a "
     "distant object focuses in front of the retina. A concave (diverging) lens corrects it."},
    {"long", "Long sight (hypermetropia)",
     "Distant objects are clear but near ones blurred: the eyeball is too short or the lens too weak, so light from a near "
     "object would focus behind the retina. A convex (converging) lens corrects it."},
}};

} // namespace

const QList<ReflexStep>& reflexSteps() {
    static const QList<ReflexStep> steps{
        {t("Stimulus"), t("The finger touches a hot object: the stimulus.")},
        {t("Receptor"), t("Heat and pain receptors in the skin turn the stimulus into nerve impulses.")},
        {t("Sensory neurone"), t("Carries the impulse from the receptor into the spinal cord through the dorsal root; its cell "
                                 "body lies in the dorsal root ganglion, outside the cord.")},
        {t("Relay neurone"), t("In the grey matter of the spinal cord it passes the impulse, across synapses, to the motor "
                               "neurone, and sends word up to the brain, which feels the pain a moment later.")},
        {t("Motor neurone"), t("Carries the impulse out through the ventral root to the effector; its cell body lies in the "
                               "grey matter.")},
        {t("Effector"), t("The biceps muscle (the effector) contracts.")},
        {t("Response"), t("The arm bends and the hand is pulled away, before the brain feels the pain: fast, automatic and "
                          "protective.")},
    };
    return steps;
}

const QList<EyePart>& allEyeParts() {
    static const QList<EyePart> all = [] {
        QList<EyePart> list;
        for (int i = 0; i < int(kEyeParts.size()); ++i) list << EyePart(i);
        return list;
    }();
    return all;
}
QString nameOf(EyePart part) { return t(kEyeParts[std::size_t(part)].name); }
QString labelOf(EyePart part) { return t(kEyeParts[std::size_t(part)].label); }
QString jobOf(EyePart part) { return t(kEyeParts[std::size_t(part)].job); }
std::optional<EyePart> eyePartNamed(const QString& name) {
    for (EyePart part : allEyeParts())
        if (nameOf(part) == name) return part;
    return std::nullopt;
}

const QList<Sight>& allSights() {
    static const QList<Sight> all{Sight::normal, Sight::shortSight, Sight::longSight};
    return all;
}
QString nameOf(Sight sight) { return t(kSights[std::size_t(sight)].name); }
QString labelOf(Sight sight) { return t(kSights[std::size_t(sight)].label); }
QString detailOf(Sight sight) { return t(kSights[std::size_t(sight)].job); }
std::optional<Sight> sightNamed(const QString& name) {
    for (Sight sight : allSights())
        if (nameOf(sight) == name) return sight;
    return std::nullopt;
}

const QList<BrainPart>& brainParts() {
    static const QList<BrainPart> parts{
        {t("cerebrum"), t("Cerebrum"),
         t("The largest part: thinking, memory, intelligence, speech, and voluntary actions; it receives the senses.")},
        {t("cerebellum"), t("Cerebellum"), t("Balance, posture, and the smooth coordination of muscle movements.")},
        {t("medulla"), t("Medulla oblongata"),
         t("Involuntary actions: breathing, heartbeat, blood pressure, swallowing, coughing and sneezing.")},
        {t("hypothalamus"), t("Hypothalamus"), t("Body temperature, thirst, hunger and sleep; it controls the pituitary gland.")},
        {t("pituitary"), t("Pituitary gland"),
         t("The \"master\" endocrine gland under the brain: its hormones control other glands and growth.")},
        {t("spinal"), t("Spinal cord"), t("Carries impulses between the brain and the body, and handles spinal reflexes on its own.")},
    };
    return parts;
}

std::optional<int> brainIndex(const QString& key) {
    for (int i = 0; i < brainParts().size(); ++i)
        if (brainParts()[i].key == key) return i;
    return std::nullopt;
}

const QList<std::array<QString, 3>>& coordinationTable() {
    static const QList<std::array<QString, 3>> rows{
        {QString(), t("Nervous coordination"), t("Hormonal coordination")},
        {t("Message"), t("Electrical impulses (chemical at synapses)"), t("Chemicals (hormones)")},
        {t("Carried by"), t("Neurones"), t("The blood")},
        {t("Speed"), t("Very fast"), t("Slower")},
        {t("Effect lasts"), t("A short time"), t("Longer")},
        {t("Reaches"), t("Exact places (a muscle, a gland)"), t("Many parts of the body")},
        {t("Example"), t("Pulling the hand from a flame"), t("Adrenaline in fright; insulin after a meal")},
    };
    return rows;
}

Focus focusOf(Sight sight, bool near, bool glasses) {
    Focus f;
    const bool corrected = glasses && sight != Sight::normal;
    if (!corrected && sight == Sight::shortSight && !near) f.ratio = 0.5;
    if (!corrected && sight == Sight::longSight && near) f.ratio = 1.45;
    if (f.ratio > 1) {
        f.place = t("Behind the retina");
        f.text = t("behind the retina: the image on the retina is blurred");
    } else if (f.ratio < 1) {
        f.place = t("In front of the retina");
        f.text = t("in front of the retina: the image on the retina is blurred");
    } else {
        f.place = t("On the retina");
        f.text = corrected ? t("on the retina, thanks to the ")
                                 + (sight == Sight::shortSight ? t("concave (diverging)") : t("convex (converging)"))
                                 + t(" lens: a clear image")
                           : t("on the retina: a clear image");
    }
    return f;
}

} // namespace qb::nerves
