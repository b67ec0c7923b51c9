#include "quillbrook_desktop/screens/tools/evolution/evolution_model.h"

#include <algorithm>
#include <array>

namespace qb::evolution {

namespace {

QStringList bins(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* b : list) out.append(QString::fromUtf8(b));
    return out;
}

} // namespace

QString ClassTrait::mode() const {
    const int top = largest();
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] == top) return bins[qsizetype(i)];
    return {};
}

int ClassTrait::largest() const { return counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end()); }

const std::vector<ClassTrait>& classTraits() {
    static const std::vector<ClassTrait> list{
        {QStringLiteral("height"), QStringLiteral("Height"), QStringLiteral("cm"),
         bins({"140–144", "145–149", "150–154", "155–159", "160–164", "165–169", "170–174", "175–179"}),
         {1, 3, 6, 9, 10, 6, 4, 1}, true,
         QStringLiteral("Many genes together and the environment (food, health) shape it, so every value in a range is "
                        "possible.")},
        {QStringLiteral("span"), QStringLiteral("Hand span"), QStringLiteral("cm"),
         bins({"16–17", "17–18", "18–19", "19–20", "20–21", "21–22", "22–23"}), {2, 4, 8, 11, 9, 4, 2}, true,
         QStringLiteral("Many genes and the environment: it varies smoothly from person to person.")},
        {QStringLiteral("blood"), QStringLiteral("Blood group"), QString(), bins({"O", "A", "B", "AB"}), {20, 9, 9, 2}, false,
         QStringLiteral("Set by genes alone (one gene with three alleles): nobody is between two groups, and food or exercise "
                        "cannot change it.")},
        {QStringLiteral("tongue"), QStringLiteral("Tongue rolling"), QString(), bins({"Can roll", "Cannot roll"}), {26, 14},
         false, QStringLiteral("Mostly genes: you either can or cannot.")},
        {QStringLiteral("finger"), QStringLiteral("Fingerprint pattern"), QString(), bins({"Loop", "Whorl", "Arch"}),
         {26, 11, 3}, false, QStringLiteral("Genes and the conditions in the womb set a few clear types.")},
    };
    return list;
}

const ClassTrait* classTrait(const QString& id) {
    for (const ClassTrait& t : classTraits())
        if (t.id == id) return &t;
    return nullptr;
}

void MothWorld::next() {
    const double s = sooty ? kHidden : kShowing;
    const double p = sooty ? kShowing : kHidden;
    dark = s * dark / (s * dark + p * (1 - dark));
    history.emplace_back(dark, sooty);
}

void MothWorld::reset() { *this = MothWorld{}; }

std::vector<double> MothWorld::curve() const {
    std::vector<double> points{kStart};
    for (const auto& [fraction, bark] : history) points.push_back(fraction);
    return points;
}

const std::vector<TitledText>& darwinSteps() {
    static const std::vector<TitledText> list{
        {QStringLiteral("Overproduction"), QStringLiteral("Living things produce far more young than can survive.")},
        {QStringLiteral("Variation"),
         QStringLiteral("The young are not all alike: giraffes are born with necks of different lengths.")},
        {QStringLiteral("Struggle for existence"), QStringLiteral("They compete for food, water and space; many die young.")},
        {QStringLiteral("Survival of the fittest"),
         QStringLiteral("Those best suited to their surroundings (the longer-necked giraffes, reaching more leaves) survive.")},
        {QStringLiteral("Inheritance"),
         QStringLiteral("The survivors breed and pass their features on; over many generations the population changes, and "
                        "new species can form.")},
    };
    return list;
}

const std::vector<TitledText>& lamarckSteps() {
    static const std::vector<TitledText> list{
        {QStringLiteral("Use and disuse"),
         QStringLiteral("An organ used often grows bigger and stronger; one not used weakens: a giraffe stretching for leaves "
                        "lengthens its neck.")},
        {QStringLiteral("Inheritance of acquired characteristics"),
         QStringLiteral("The longer neck it gained in its lifetime is passed to its young.")},
        {QStringLiteral("Why it fails"),
         QStringLiteral("Changes to the body in a lifetime do not alter the genes in the sex cells: a blacksmith's strong arms "
                        "are not inherited by his children.")},
    };
    return list;
}

const std::vector<TitledText>& evidence() {
    static const std::vector<TitledText> list{
        {QStringLiteral("Fossils"), QStringLiteral("Rock layers hold simpler forms in older rocks and show life changing over time.")},
        {QStringLiteral("Comparative anatomy"),
         QStringLiteral("Homologous structures: the same five-fingered limb plan in a bat, a whale and a human.")},
        {QStringLiteral("Comparative embryology"), QStringLiteral("The early embryos of fish, birds and mammals look alike.")},
        {QStringLiteral("Molecular biology"), QStringLiteral("Close relatives have more similar DNA and proteins.")},
        {QStringLiteral("Geographical distribution"),
         QStringLiteral("Island species resemble those of the nearest mainland but differ from them.")},
    };
    return list;
}

QStringList countOptions(int count) {
    QStringList options{QString::number(count)};
    for (int delta : {2, -2, 4, 5, -3, 7}) {
        if (options.size() == 4) break;
        const int v = count + delta;
        if (v >= 0 && !options.contains(QString::number(v))) options.append(QString::number(v));
    }
    return options;
}

EvolutionQuestion EvolutionQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

EvolutionQuestion EvolutionQuestion::make(int kind, SeededRandom& rng) {
    EvolutionQuestion q;
    q.kind = kind;
    QStringList options;
    switch (kind) {
    case 0: {
        struct Pair {
            const char* trait;
            bool continuous;
        };
        static const std::vector<Pair> pairs{{"height", true},
                                             {"body mass", true},
                                             {"hand span", true},
                                             {"the length of a leaf", true},
                                             {"skin colour", true},
                                             {"blood group", false},
                                             {"tongue rolling", false},
                                             {"the ABO blood group of a cow", false},
                                             {"sex (male or female)", false},
                                             {"fingerprint pattern", false}};
        const Pair& p = pick(rng, pairs);
        q.text = QStringLiteral("What kind of variation is ") + QString::fromUtf8(p.trait) + u'?';
        options = {QStringLiteral("Continuous: a range of values"), QStringLiteral("Discontinuous: a few clear groups"),
                   QStringLiteral("Continuous: a few clear groups"), QStringLiteral("Discontinuous: a range of values")};
        q.correct = p.continuous ? options[0] : options[1];
        q.working = {p.continuous
                         ? QStringLiteral("It can take any value in a range, and a chart of it is a smooth hill (a normal "
                                          "distribution); many genes and the environment shape it.")
                         : QStringLiteral("Each person falls in one of a few clear groups, with nothing between; it is set by "
                                          "genes, usually one or two.")};
        break;
    }
    case 1: {
        const bool soot = rng.nextBool();
        q.text = QStringLiteral("Peppered moths rest on tree bark by day. ") +
                 (soot ? QStringLiteral("Factory soot blackens the bark")
                       : QStringLiteral("The air is cleaned and lichen grows back on the bark")) +
                 QStringLiteral(". Over many generations,");
        options = {QStringLiteral("Dark moths become commoner"), QStringLiteral("Pale moths become commoner"),
                   QStringLiteral("All the moths turn dark in their lifetime"), QStringLiteral("The moths stop resting on bark")};
        q.correct = soot ? options[0] : options[1];
        q.working = {soot ? QStringLiteral("On black bark the pale moths stand out: birds eat more of them. More dark moths "
                                           "survive to breed and pass on their colour.")
                          : QStringLiteral("On pale, lichen-covered bark the dark moths stand out: birds eat more of them, and "
                                           "the pale ones survive to breed."),
                     QStringLiteral("This is natural selection: the better-camouflaged variety survives and reproduces more.")};
        break;
    }
    case 2: {
        static const QStringList lamarck{QStringLiteral("Characteristics acquired in a lifetime are passed to the young"),
                                         QStringLiteral("Organs used often grow larger; unused ones waste away")};
        static const QStringList darwin{QStringLiteral("Organisms produce more young than can survive"),
                                        QStringLiteral("Individuals that are better adapted survive and breed more")};
        const bool isLamarck = rng.nextBool();
        const QString idea = pick(rng, isLamarck ? lamarck : darwin);
        const QStringList& other = isLamarck ? darwin : lamarck;
        q.text = QStringLiteral("Which idea is ") + (isLamarck ? QStringLiteral("Lamarck's") : QStringLiteral("Darwin's")) + u'?';
        options = {idea, other[0], other[1], QStringLiteral("Species never change")};
        q.correct = idea;
        q.working = {QStringLiteral("Lamarck: use and disuse, and the inheritance of acquired characteristics (the giraffe "
                                    "stretched its neck and its young were born with longer necks)."),
                     QStringLiteral("Darwin: overproduction, variation, a struggle for existence, survival of the fittest, and "
                                    "inheritance (giraffes born with longer necks reached more food, lived and bred).")};
        break;
    }
    case 3: {
        struct Item {
            const char* statement;
            const char* answer;
            const char* why;
        };
        static const std::vector<Item> items{
            {"The forelimbs of a bat, a whale and a human have the same set of bones. This is evidence from",
             "comparative anatomy",
             "Homologous structures: the same basic plan (the pentadactyl limb) adapted for flying, swimming and grasping "
             "points to a common ancestor."},
            {"Remains of extinct animals in rock layers, simpler in the older layers, are evidence from", "fossils",
             "The fossil record shows life changing over time, from simple to complex."},
            {"The early embryos of a fish, a chicken and a human look alike. This is evidence from", "comparative embryology",
             "Similar early stages suggest a shared ancestry."},
            {"Similar sequences in the DNA and proteins of chimpanzees and humans are evidence from", "molecular biology",
             "The more alike the molecules, the more recently two species shared an ancestor."}};
        const Item& item = pick(rng, items);
        q.text = QString::fromUtf8(item.statement) + u':';
        options = {QStringLiteral("comparative anatomy"), QStringLiteral("fossils"), QStringLiteral("comparative embryology"),
                   QStringLiteral("molecular biology")};
        q.correct = QString::fromUtf8(item.answer);
        q.working = {QString::fromUtf8(item.why)};
        break;
    }
    case 4: {
        static const std::vector<QString> ids{QStringLiteral("blood"), QStringLiteral("tongue"), QStringLiteral("finger")};
        const ClassTrait& t = *classTrait(pick(rng, ids));
        const int index = int(rng.nextInt(std::uint32_t(t.bins.size())));
        const int count = t.counts[std::size_t(index)];
        q.text = QStringLiteral("In the class of 40 on the Variation page, how many students have ") + t.name.toLower() +
                 QStringLiteral(": ") + t.bins[index] + u'?';
        options = countOptions(count);
        q.correct = QString::number(count);
        QStringList parts;
        for (qsizetype i = 0; i < t.bins.size(); ++i)
            parts.append(t.bins[i] + u' ' + QString::number(t.counts[std::size_t(i)]));
        q.working = {t.name + QStringLiteral(": ") + parts.join(QStringLiteral(", ")) + u'.'};
        break;
    }
    case 5: {
        struct Item {
            const char* stem;
            const char* answer;
            std::array<const char*, 3> distractors;
            const char* why;
        };
        static const std::vector<Item> items{
            {"\"Survival of the fittest\" means that", "the best-adapted individuals survive and reproduce more",
             {"the strongest animals always win fights", "only the largest species survive", "organisms try hard to change"},
             "Fittest means best suited to the surroundings, not strongest."},
            {"Bacteria that survive an antibiotic and multiply show", "natural selection",
             {"acquired characteristics", "artificial selection", "continuous variation"},
             "The few resistant bacteria survive the drug and pass on the resistance: the population becomes resistant."},
            {"Farmers breeding cows that give the most milk is", "artificial selection",
             {"natural selection", "mutation", "evolution by use and disuse"},
             "People, not nature, choose which individuals breed."},
            {"The main source of new variation in a population is", "mutation",
             {"exercise", "learning", "the environment alone"},
             "Mutations make new alleles; sexual reproduction mixes them."}};
        const Item& item = pick(rng, items);
        q.text = QString::fromUtf8(item.stem);
        options = {QString::fromUtf8(item.answer)};
        for (const char* d : item.distractors) options.append(QString::fromUtf8(d));
        q.correct = options[0];
        q.working = {QString::fromUtf8(item.why)};
        break;
    }
    default: {
        q.kind = 6;
        static const QStringList steps{QStringLiteral("More young are produced than can survive"), QStringLiteral("The young vary"),
                                       QStringLiteral("They compete: a struggle for existence"),
                                       QStringLiteral("The best adapted survive and breed"),
                                       QStringLiteral("They pass their features to their young")};
        const int i = int(rng.nextInt(4));
        q.text = QStringLiteral("In Darwin's theory, what follows: \"") + steps[i] + QStringLiteral("\"?");
        QStringList others;
        for (int j = 0; j < int(steps.size()); ++j)
            if (j != i && j != i + 1) others.append(steps[j]);
        others = shuffledChoices(rng, others);
        options = QStringList{steps[i + 1]} + others;
        q.correct = steps[i + 1];
        QStringList numbered;
        for (int j = 0; j < int(steps.size()); ++j) numbered.append(QString::number(j + 1) + QStringLiteral(". ") + steps[j]);
        q.working = {numbered.join(QStringLiteral("  "))};
        break;
    }
    }
    q.choices = shuffledChoices(rng, options);
    return q;
}

} // namespace qb::evolution
