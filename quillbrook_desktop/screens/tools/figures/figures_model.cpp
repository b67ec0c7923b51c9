#include "quillbrook_desktop/screens/tools/figures/figures_model.h"

#include "quillbrook_desktop/screens/tools/oral/oral_model.h"

#include <QHash>

#include <algorithm>
#include <cassert>

namespace qb::figures {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }
QString quoted(const QString& s) { return u'"' + s + u'"'; }

Figure row(const char* key, const char* name, FigureFamily family, const char* definition, const char* spot,
           const char* first, const char* second, const char* confused, const char* near = nullptr) {
    Figure f{u8(key), u8(name), family, u8(definition), u8(spot), {u8(first), u8(second)}, u8(confused), {}};
    if (near) f.near << u8(near);
    return f;
}

const std::vector<Figure>& table() {
    using F = FigureFamily;
    static const std::vector<Figure> rows{
        row("simile", "Simile", F::comparison, "A comparison of two unlike things using \"like\" or \"as\".",
            "Look for like or as joining two different things.", "Her voice was [as sweet as honey].",
            "He ran [like the wind] to catch the bus.", "A metaphor makes the comparison without like or as."),
        row("metaphor", "Metaphor", F::comparison, "A comparison that says one thing is another, without \"like\" or \"as\".",
            "One thing is called another that it cannot literally be.", "The classroom [was a zoo] after the bell.",
            "My brother [is a walking dictionary].", "With like or as, it is a simile."),
        row("personification", "Personification", F::comparison,
            "Giving human qualities or actions to an animal, an object or an idea.",
            "A thing does what only people do: dances, groans, weeps, smiles.", "The palm trees [danced] in the storm.",
            "The old engine [groaned and died] at the junction.",
            "Apostrophe speaks to the thing; personification only describes it as human."),
        row("apostrophe", "Apostrophe", F::comparison, "Speaking directly to someone absent or dead, or to a thing or an idea.",
            "The speaker addresses someone or something that cannot answer, often with O.",
            "[O Moon], why do you hide tonight?", "[Sleep, come quickly] and take me away.",
            "Not the punctuation mark: this apostrophe is a way of speaking."),
        row("hyperbole", "Hyperbole", F::size, "Deliberate, obvious exaggeration for effect.",
            "Something no one could believe literally: a million times, a ton.", "I have told you [a million times].",
            "This bag [weighs a ton].", "Litotes does the opposite: it understates."),
        row("litotes", "Litotes", F::size, "Understatement, often by denying the opposite.",
            "not bad (meaning good), no small (meaning great).", "She is [not a bad] singer.",
            "Winning the cup was [no small] achievement.", "Hyperbole exaggerates; litotes plays a thing down."),
        row("euphemism", "Euphemism", F::size, "A mild or polite expression in place of a harsh or unpleasant one.",
            "Soft words for death, illness, losing a job, and the like.", "His grandfather [passed away] last night.",
            "The company [let him go] in May.", "Litotes plays down something good; a euphemism softens something bad."),
        row("alliteration", "Alliteration", F::sound, "The same consonant sound repeated at the start of nearby words.",
            "Say it aloud: the first sounds of several words match.", "[P]eter's [p]et [p]arrot [p]ecked the [p]epper.",
            "[S]ilent [s]tars [s]hone [s]oftly.",
            "Assonance repeats vowel sounds; consonance repeats consonants inside or at the end of words."),
        row("assonance", "Assonance", F::sound, "The same vowel sound repeated in nearby words.",
            "Listen for one vowel sound again and again, whatever the spelling.", "G[o] sl[o]w [o]ver the [o]ld r[oa]d.",
            "L[igh]t the f[i]re h[igh] at n[igh]t.", "Alliteration repeats consonant sounds at the start of words."),
        row("consonance", "Consonance", F::sound, "The same consonant sound repeated inside or at the end of nearby words.",
            "The repeated consonant is not at the start of the words.", "The bla[ck] tru[ck] stru[ck] the do[ck].",
            "A ki[ng] was si[ng]i[ng] a lo[ng] so[ng].", "Alliteration is the same consonant at the start of words.",
            "assonance"),
        row("onomatopoeia", "Onomatopoeia", F::sound, "A word whose sound imitates what it names.",
            "Words that sound like the noise: buzz, creak, boom, hiss.", "The flies [buzzed] in the kitchen.",
            "The gate [creaked] open and the drum went [boom].",
            "Alliteration is about repeated first sounds, not imitated noises."),
        row("oxymoron", "Oxymoron", F::contrast, "Two contradictory words side by side.",
            "Two words that should cancel each other out: deafening silence.", "There was a [deafening silence] in the hall.",
            "The ending was [bitter-sweet].",
            "A paradox is a whole statement that seems to contradict itself; an oxymoron is two words."),
        row("paradox", "Paradox", F::contrast, "A statement that seems to contradict itself but holds a truth.",
            "It sounds impossible, then makes sense when you think about it.",
            "[The more I learn, the more I find I do not know.]", "[Less is more.]",
            "An oxymoron is two contradictory words; a paradox is a whole idea."),
        row("antithesis", "Antithesis", F::contrast, "Contrasting ideas set side by side in balanced phrases.",
            "Two halves that mirror each other with opposite ideas.", "[To err is human; to forgive, divine.]",
            "[Man proposes; God disposes.]",
            "An oxymoron joins opposites in two words; antithesis balances them in parallel phrases."),
        row("irony", "Irony", F::contrast,
            "Saying the opposite of what is meant, or an outcome opposite to what is expected.",
            "The words or the events turn against what they seem to say.",
            "\"[What lovely weather],\" he said, as the rain poured.", "The [fire station burned down].",
            "Sarcasm is irony meant to mock or hurt."),
        row("synecdoche", "Synecdoche", F::substitution, "A part stands for the whole (or the whole for a part).",
            "Hands for workers, wheels for a car.", "All [hands] on deck!", "He finally bought his own [wheels].",
            "Metonymy uses something closely associated with the thing, not a part of it."),
        row("metonymy", "Metonymy", F::substitution,
            "Something closely associated with a thing stands for the thing itself.",
            "A place, an object or a symbol named instead: Aso Rock for the Presidency.",
            "[Aso Rock] has issued a statement.", "The [pen] is mightier than the [sword].",
            "Synecdoche uses a part of the thing itself."),
        row("allusion", "Allusion", F::substitution, "A brief reference to a well-known person, place, event or text.",
            "A name or story the reader is expected to know: Judas, Eden.", "He was a real [Judas] to his friends.",
            "Her kitchen garden was her [Garden of Eden].",
            "A metaphor compares; an allusion borrows the meaning of a known story.", "metaphor"),
        row("climax", "Climax", F::order, "Ideas arranged in rising order of importance.", "Each step bigger than the last.",
            "He served his village, then his state, [then the whole nation].",
            "She practised, she competed, [she became champion].", "Anticlimax drops suddenly at the end."),
        row("anticlimax", "Anticlimax", F::order,
            "A sudden drop from something important to something trivial, often for humour.",
            "A list of serious things that ends with a small one.", "He lost his house, his job and [his umbrella].",
            "The fire destroyed the school, the library and [a chair].", "Climax rises to the most important idea."),
        row("anaphora", "Anaphora (repetition)", F::order,
            "The same word or phrase repeated at the start of successive clauses.", "Each part begins the same way.",
            "[We will] work, [we will] build, [we will] rise.", "[Every] child, [every] teacher, [every] parent came.",
            "Alliteration repeats a sound, not a whole word.", "alliteration"),
        row("rhetorical", "Rhetorical question", F::other, "A question asked for effect, not for an answer.",
            "The answer is obvious or not expected.", "[Who does not love a holiday?]",
            "[Must we always sit and do nothing?]", "An ordinary question expects a reply."),
        row("pun", "Pun", F::other, "A play on words that sound alike or have two meanings.",
            "One word or sound doing two jobs, usually for a joke.",
            "The baker [kneads] the dough because he [needs] the money.", "The tailor's business is only [sew-sew].",
            "Irony turns meaning upside down; a pun doubles it."),
        row("enjambment", "Enjambment", F::other,
            "A sentence running on from one line of verse into the next without a pause.",
            "A line of poetry ends with no punctuation and the sense continues below.",
            "I watched the river [run / beneath] the bridge.", "The lamp that burned [all / night] went out at dawn.",
            "An end-stopped line finishes its sense at the line end, usually with punctuation. (The / marks the end of a "
            "line.)"),
    };
    return rows;
}

QString lowerName(const Figure& f) { return f.name.toLower(); }

// "a simile", "an euphemism", and anaphora without an article.
QString withArticle(const Figure& f) {
    if (f.key == QLatin1String("anaphora")) return QStringLiteral("anaphora");
    const bool vowel = !f.name.isEmpty() && QStringLiteral("AEIOU").contains(f.name.front());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + lowerName(f);
}

QStringList names(const Figure& f, const std::vector<const Figure*>& wrong) {
    QStringList out{f.name};
    for (const Figure* g : wrong) out << g->name;
    return out;
}

FigureQuestion exampleKind(SeededRandom& rng) {
    const Figure& f = pick(rng, figureTable());
    const QString e = pick(rng, f.examples);
    const auto wrong = FigureQuestion::others(f, rng);
    return choiceQuestion<FigureQuestion>(
        0, QStringLiteral("Identify the figure of speech: ") + quoted(plainText(e)),
        {f.name + QStringLiteral(": ") + f.definition, f.spot, f.confusedWith}, shuffledChoices(rng, names(f, wrong)), f.name);
}

FigureQuestion definitionKind(SeededRandom& rng) {
    const Figure& f = pick(rng, figureTable());
    const auto wrong = FigureQuestion::others(f, rng);
    return choiceQuestion<FigureQuestion>(
        1, QStringLiteral("Which device is this? ") + f.definition,
        {QStringLiteral("That is ") + lowerName(f) + QStringLiteral(", as in: ") + plainText(f.examples.front())},
        shuffledChoices(rng, names(f, wrong)), f.name);
}

FigureQuestion containsKind(SeededRandom& rng) {
    const Figure& f = pick(rng, figureTable());
    const auto wrong = FigureQuestion::others(f, rng);
    const QString x = plainText(pick(rng, f.examples));
    QStringList choices{x};
    QStringList working{quoted(x) + QStringLiteral(": ") + f.spot};
    for (const Figure* g : wrong) choices << plainText(pick(rng, g->examples));
    for (const Figure* g : wrong)
        working << quoted(plainText(g->examples.front())) + QStringLiteral(" is ") + lowerName(*g) + u'.';
    return choiceQuestion<FigureQuestion>(2, QStringLiteral("Which of these contains ") + withArticle(f) + u'?', working,
                                          shuffledChoices(rng, choices), x);
}

FigureQuestion rhymeKind(SeededRandom& rng) {
    const Stanza& s = pick(rng, stanzas());
    const QString scheme = s.scheme();
    QStringList choices{scheme};
    for (const Stanza& o : stanzas())
        if (o.scheme() != scheme) choices << o.scheme();
    QStringList lines, working;
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        lines << s.lines[i].first;
        working << QStringLiteral("Line ") + QString::number(i + 1) + QStringLiteral(" ends \"") + QChar(0x2026) +
                       s.lines[i].second + QStringLiteral("\": ") + scheme.at(qsizetype(i));
    }
    working << s.note;
    return choiceQuestion<FigureQuestion>(3, QStringLiteral("What is the rhyme scheme of this stanza?\n") + lines.join(u'\n'),
                                          working, shuffledChoices(rng, choices), scheme);
}

FigureQuestion footKind(SeededRandom& rng) {
    const MetreLine& l = pick(rng, metreLines());
    const FootInfo& foot = footInfo(l.foot);
    QStringList choices{foot.adjective};
    for (Foot f : kFeet)
        if (f != l.foot && f != Foot::spondee && choices.size() < 4) choices << footInfo(f).adjective;
    return choiceQuestion<FigureQuestion>(
        4, QStringLiteral("What is the metre of this line? ") + quoted(l.text()),
        {QStringLiteral("Stressed syllables in capitals: ") + l.hyphenated() + u'.',
         QStringLiteral("Each foot is ") + foot.sound + QStringLiteral(": ") + foot.adjective + u'.'},
        shuffledChoices(rng, choices), foot.adjective);
}

FigureQuestion lengthKind(SeededRandom& rng) {
    const MetreLine& l = pick(rng, metreLines());
    const FootInfo& foot = footInfo(l.foot);
    const int n = l.feet();
    QStringList held{metreName(n)};
    for (int offset : {1, -1, 2, -2, 3}) {
        const int m = n + offset;
        if (m >= 1 && m <= 8 && held.size() < 4 && !held.contains(metreName(m))) held << metreName(m);
    }
    return choiceQuestion<FigureQuestion>(
        5,
        QStringLiteral("How long is this line? ") + quoted(l.text()) + QStringLiteral(" (It is ") + foot.adjective +
            QStringLiteral(".)"),
        {QString::number(l.syllables().size()) + QStringLiteral(" syllables in ") + foot.noun + QStringLiteral("s of ") +
             QString::number(foot.pattern.size()) + QStringLiteral(": ") + QString::number(n) + QStringLiteral(" feet."),
         QString::number(n) + QStringLiteral(" feet make a ") + metreName(n) + QStringLiteral(": ") + l.name() + u'.'},
        shuffledChoices(rng, held), metreName(n));
}

} // namespace

QString familyLabel(FigureFamily family) {
    switch (family) {
    case FigureFamily::comparison: return QStringLiteral("Comparison");
    case FigureFamily::size: return QStringLiteral("Size and softening");
    case FigureFamily::sound: return QStringLiteral("Sound");
    case FigureFamily::contrast: return QStringLiteral("Contrast and contradiction");
    case FigureFamily::substitution: return QStringLiteral("Substitution and reference");
    case FigureFamily::order: return QStringLiteral("Order and repetition");
    case FigureFamily::other: return QStringLiteral("Questions, puns and lines");
    }
    return {};
}

bool Figure::apart(const Figure& other) const {
    return this != &other && !near.contains(other.key) && !other.near.contains(key);
}

const Figure* Figure::byKey(const QString& key) { return oral::firstWithKey(figureTable(), key); }

std::span<const Figure> figureTable() { return table(); }

QString plainText(const QString& text) { return oral::withoutBrackets(text); }

const FootInfo& footInfo(Foot foot) {
    static const FootInfo feet[] = {
        {QStringLiteral("iamb"), QStringLiteral("iambic"), {false, true}, QStringLiteral("da-DUM")},
        {QStringLiteral("trochee"), QStringLiteral("trochaic"), {true, false}, QStringLiteral("DUM-da")},
        {QStringLiteral("anapaest"), QStringLiteral("anapaestic"), {false, false, true}, QStringLiteral("da-da-DUM")},
        {QStringLiteral("dactyl"), QStringLiteral("dactylic"), {true, false, false}, QStringLiteral("DUM-da-da")},
        {QStringLiteral("spondee"), QStringLiteral("spondaic"), {true, true}, QStringLiteral("DUM-DUM")},
    };
    return feet[int(foot)];
}

QString metreName(int feet) {
    static const QStringList names{QString(),
                                   QStringLiteral("monometer"),
                                   QStringLiteral("dimeter"),
                                   QStringLiteral("trimeter"),
                                   QStringLiteral("tetrameter"),
                                   QStringLiteral("pentameter"),
                                   QStringLiteral("hexameter"),
                                   QStringLiteral("heptameter"),
                                   QStringLiteral("octameter")};
    assert(feet >= 0 && feet <= 8 && "a line of 0 to 8 feet");
    return feet >= 0 && feet < names.size() ? names[feet] : QString();
}

std::vector<Syllable> MetreLine::syllables() const {
    std::vector<Syllable> out;
    for (const QString& word : marked.split(u' '))
        for (const QString& s : word.split(QChar(0x00B7))) out.push_back({s, s == s.toUpper() && s != s.toLower()});
    return out;
}

int MetreLine::feet() const {
    const auto length = footInfo(foot).pattern.size();
    return int(syllables().size() / length);
}

QString MetreLine::name() const { return footInfo(foot).adjective + u' ' + metreName(feet()); }

QString MetreLine::text() const {
    QStringList words = marked.split(u' ');
    for (QString& w : words) w = w.remove(QChar(0x00B7)).toLower();
    if (!words.isEmpty() && !words.front().isEmpty()) words.front()[0] = words.front()[0].toUpper();
    return words.join(u' ').replace(QStringLiteral(" i "), QStringLiteral(" I "));
}

QString MetreLine::hyphenated() const {
    QString out = marked;
    return out.replace(QChar(0x00B7), u'-');
}

const MetreLine* MetreLine::byKey(const QString& key) { return oral::firstWithKey(metreLines(), key); }

std::span<const MetreLine> metreLines() {
    static const std::vector<MetreLine> lines{
        {QStringLiteral("pentameter"), u8("the FAR·mer WALKS a·CROSS the FIELD at DAWN"), Foot::iamb},
        {QStringLiteral("tetrameter"), u8("the MORN·ing SUN comes UP the HILL"), Foot::iamb},
        {QStringLiteral("trimeter"), u8("a SONG of LONG a·GO"), Foot::iamb},
        {QStringLiteral("trochaic"), u8("MORN·ing CAME and BIRDS were SING·ing"), Foot::trochee},
        {QStringLiteral("anapaestic"), u8("and the CHIL·dren came RUN·ning a·CROSS the green FIELD"), Foot::anapaest},
        {QStringLiteral("dactylic"), u8("HUR·ry·ing DOWN to the RIV·er·side"), Foot::dactyl},
    };
    return lines;
}

QString Stanza::scheme() const {
    QHash<QString, QChar> letters;
    QString out;
    for (const auto& [text, sound] : lines) {
        if (!letters.contains(sound)) letters.insert(sound, QChar(char16_t(u'A' + letters.size())));
        out += letters.value(sound);
    }
    return out;
}

const Stanza* Stanza::byKey(const QString& key) { return oral::firstWithKey(stanzas(), key); }

std::span<const Stanza> stanzas() {
    const auto s = [](const char* key, const char* name, std::initializer_list<std::pair<const char*, const char*>> lines,
                      const char* note) {
        Stanza out{u8(key), u8(name), {}, u8(note)};
        for (const auto& [text, sound] : lines) out.lines.emplace_back(u8(text), u8(sound));
        return out;
    };
    static const std::vector<Stanza> list{
        s("alternate", "Alternate rhyme",
          {{"The morning sun comes up the hill,", "ill"},
           {"And wakes the village from its sleep;", "eep"},
           {"The cockerels crow, the air is still,", "ill"},
           {"The farmers rise to sow and reap.", "eep"}},
          "Lines 1 and 3 rhyme, and 2 and 4: alternate (cross) rhyme."),
        s("couplets", "Rhyming couplets",
          {{"The rain came down upon the town", "own"},
           {"And washed the dusty pathways down;", "own"},
           {"The children laughed and ran to play", "ay"},
           {"Through puddles bright at end of day.", "ay"}},
          "Two pairs of lines that rhyme together: couplets."),
        s("ballad", "Ballad stanza",
          {{"My mother sang beside the fire", "ire"},
           {"A song of long ago,", "ow"},
           {"Of rivers wide and mountains tall", "all"},
           {"And lands of rain and snow.", "ow"}},
          "Only lines 2 and 4 rhyme, as in the ballads: the long lines are tetrameter, the short ones trimeter."),
        s("enclosed", "Enclosed rhyme",
          {{"The lamp burns low upon the stand,", "and"},
           {"The night is deep, the house is still,", "ill"},
           {"Outside, the wind runs down the hill,", "ill"},
           {"And sleep comes softly through the land.", "and"}},
          "The outer lines rhyme and enclose a rhyming pair: enclosed rhyme."),
    };
    return list;
}

std::vector<const Figure*> FigureQuestion::others(const Figure& figure, SeededRandom& rng) {
    QList<const Figure*> own, rest;
    for (const Figure& g : figureTable()) {
        if (!figure.apart(g)) continue;
        (g.family == figure.family ? own : rest).append(&g);
    }
    rng.shuffle(own);
    rng.shuffle(rest);
    std::vector<const Figure*> out(own.begin(), own.begin() + std::min<qsizetype>(2, own.size()));
    out.insert(out.end(), rest.begin(), rest.end());
    if (out.size() > 3) out.resize(3);
    return out;
}

FigureQuestion FigureQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return exampleKind(rng);
    case 1: return definitionKind(rng);
    case 2: return containsKind(rng);
    case 3: return rhymeKind(rng);
    case 4: return footKind(rng);
    default: return lengthKind(rng);
    }
}

FigureQuestion FigureQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

} // namespace qb::figures
