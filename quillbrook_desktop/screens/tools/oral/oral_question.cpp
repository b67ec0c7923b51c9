#include "quillbrook_desktop/screens/tools/oral/oral_question.h"

#include "quillbrook_desktop/screens/tools/oral/oral_model.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qb::oral {

namespace {

QString txt(const char* s) { return QString::fromUtf8(s); }
QString quoted(const QString& s) { return u'"' + s + u'"'; }

QStringList list(std::initializer_list<const char*> words) {
    QStringList out;
    for (const char* w : words) out << txt(w);
    return out;
}

// Kinds 0 and 1: a sound of the list, its prompt and model answer, and
// three distractors that differ in sound and in name.
OralQuestion sameSound(int kind, SeededRandom& rng) {
    const std::span<const Phoneme> sounds = kind == 0 ? vowels() : consonants();
    const auto usable = [kind](const Marked& m) {
        if (!m.clear()) return false;
        if (kind == 0) return true;
        const QString letters = m.letters().toLower();
        return std::none_of(letters.begin(), letters.end(), [](QChar c) { return QStringLiteral("aeiou").contains(c); });
    };
    const auto usableOf = [&](const Phoneme& p) {
        QList<Marked> out;
        for (const Marked& m : p.marked())
            if (usable(m)) out.append(m);
        return out;
    };
    std::vector<const Phoneme*> eligible;
    for (const Phoneme& p : sounds)
        if (usableOf(p).size() >= 2) eligible.push_back(&p);
    if (eligible.empty()) throw std::logic_error("no sound has two usable examples");
    const Phoneme& s = *pick(rng, eligible);
    QList<Marked> own = usableOf(s);
    rng.shuffle(own);
    const Marked prompt = own[0], model = own[1];

    struct Candidate {
        const Phoneme* sound;
        Marked word;
    };
    QList<Candidate> candidates;
    const QString promptPlain = prompt.plain().toLower(), modelPlain = model.plain().toLower();
    for (const Phoneme& t : sounds) {
        if (&t == &s) continue;
        for (const Marked& m : usableOf(t)) {
            const QString plain = m.plain().toLower();
            if (plain != promptPlain && plain != modelPlain) candidates.append({&t, m});
        }
    }
    rng.shuffle(candidates);
    const QChar first = prompt.letters().toLower().front();
    std::stable_partition(candidates.begin(), candidates.end(),
                          [first](const Candidate& c) { return c.word.letters().toLower().contains(first); });
    QList<Candidate> taken;
    for (const Candidate& c : candidates) {
        if (taken.size() >= 3) break;
        const bool distinct = std::all_of(taken.begin(), taken.end(), [&](const Candidate& t) {
            return t.sound != c.sound && t.word.named() != c.word.named();
        });
        if (distinct) taken.append(c);
    }

    const QString text = QStringLiteral("Choose the word that has the same ") +
                         (kind == 0 ? QStringLiteral("vowel") : QStringLiteral("consonant")) +
                         QStringLiteral(" sound as the letters ") + quoted(prompt.letters()) + QStringLiteral(" in ") +
                         quoted(prompt.plain()) + u'.';
    QStringList working{QStringLiteral("The ") + prompt.letters() + QStringLiteral(" in ") + prompt.plain() +
                            QStringLiteral(" is ") + s.slashed() + u'.',
                        model.plain() + QStringLiteral(" has ") + s.slashed() + QStringLiteral(" in ") +
                            quoted(model.letters()) + u'.'};
    QStringList choices{model.named()};
    for (const Candidate& c : taken) {
        working << c.word.plain() + QStringLiteral(": ") + quoted(c.word.letters()) + QStringLiteral(" is ") +
                       c.sound->slashed() + u'.';
        choices << c.word.named();
    }
    return choiceQuestion<OralQuestion>(kind, text, working, shuffledChoices(rng, choices), model.named());
}

QString stressLine(const StressWord& w) {
    return w.word() + QStringLiteral(": ") + w.dotted() + QStringLiteral(", stressed on the ") + ordinal(w.stressed) +
           QStringLiteral(": ") + w.pattern();
}

OralQuestion stressedOn(SeededRandom& rng) {
    const int n = int(rng.nextInt(3));
    QList<StressWord> words;
    for (const StressWord& w : StressGroup::every())
        if (w.syllables.size() >= 2 && w.syllables.size() <= 4) words.append(w);
    rng.shuffle(words);
    const auto target = std::find_if(words.begin(), words.end(),
                                     [n](const StressWord& w) { return w.stressed == n && w.syllables.size() > n; });
    if (target == words.end()) throw std::logic_error("no word is stressed on that syllable");
    QList<StressWord> others;
    for (const StressWord& w : words)
        if (others.size() < 3 && w.stressed != n && w.word() != target->word()) others.append(w);
    QStringList working{stressLine(*target)}, choices{target->word()};
    for (const StressWord& w : others) {
        working << stressLine(w);
        choices << w.word();
    }
    return choiceQuestion<OralQuestion>(
        2, QStringLiteral("Which word is stressed on the ") + ordinal(n) + QStringLiteral(" syllable?"), working,
        shuffledChoices(rng, choices), target->word());
}

OralQuestion rightPattern(SeededRandom& rng) {
    std::vector<StressWord> long_;
    for (const StressWord& w : StressGroup::every())
        if (w.syllables.size() >= 4) long_.push_back(w);
    const StressWord w = pick(rng, long_);
    QStringList wrong;
    for (int i = 0; i < int(w.syllables.size()); ++i)
        if (i != w.stressed) wrong << w.patternAt(i);
    rng.shuffle(wrong);
    QString rule;
    for (const StressGroup& g : stressGroups()) {
        const auto words = g.parsed();
        if (std::any_of(words.begin(), words.end(), [&](const StressWord& x) { return x.word() == w.word(); })) {
            rule = g.rule;
            break;
        }
    }
    QStringList choices{w.pattern()};
    choices << wrong.mid(0, 3);
    return choiceQuestion<OralQuestion>(
        3,
        QStringLiteral("Which shows the right stress for ") + quoted(w.word()) +
            QStringLiteral("? (The stressed syllable is in capitals.)"),
        {w.dotted() + QStringLiteral(": the stress falls on the ") + ordinal(w.stressed) + QStringLiteral(" syllable."), rule},
        shuffledChoices(rng, choices), w.pattern());
}

OralQuestion emphatic(SeededRandom& rng) {
    const EmphaticSentence& s = pick(rng, emphaticSentences());
    const EmphasisRecord& r = pick(rng, s.records);
    QStringList others;
    for (const EmphasisRecord& o : s.records)
        if (o.word != r.word) others << o.question;
    rng.shuffle(others);
    QStringList choices{r.question};
    choices << others.mid(0, 3);
    return choiceQuestion<OralQuestion>(
        4,
        QStringLiteral("In ") + quoted(s.withStress(r.word)) +
            QStringLiteral(", the word in capitals carries the emphatic stress. Which question does the sentence answer?"),
        {QStringLiteral("The stressed word is the new or contrasting information: ") + r.meaning},
        shuffledChoices(rng, choices), r.question);
}

OralQuestion silent(SeededRandom& rng) {
    const SilentLetter& row = pick(rng, silentLetters());
    const QString s = pick(rng, row.silent);
    QStringList sounded = row.sounded;
    rng.shuffle(sounded);
    sounded = sounded.mid(0, 3);
    QString first = quoted(row.letter) + QStringLiteral(" is silent in ") + s;
    if (row.silent.size() >= 2) {
        QStringList rest;
        for (const QString& w : row.silent)
            if (w != s && rest.size() < 2) rest << w;
        first += QStringLiteral(", as in ") + rest.join(QStringLiteral(" and "));
    }
    QStringList choices{s};
    choices << sounded;
    return choiceQuestion<OralQuestion>(
        5, QStringLiteral("In which word is the letter ") + quoted(row.letter) + QStringLiteral(" silent?"),
        {first + u'.', QStringLiteral("It is sounded in ") + sounded.join(QStringLiteral(", ")) + u'.'},
        shuffledChoices(rng, choices), s);
}

OralQuestion minimal(SeededRandom& rng) {
    const MinimalSet& row = pick(rng, minimalSets());
    QStringList working;
    if (const Phoneme* p = Phoneme::bySymbol(row.symbol)) working << p->slashed() + QStringLiteral(": ") + p->description;
    working << row.answer + QStringLiteral(" has /") + row.symbol + QStringLiteral("/; the others differ in that one sound.");
    return choiceQuestion<OralQuestion>(6, QStringLiteral("Which word contains the sound /") + row.symbol + QStringLiteral("/?"),
                                        working, shuffledChoices(rng, row.words), row.answer);
}

} // namespace

std::span<const SilentLetter> silentLetters() {
    static const std::vector<SilentLetter> table{
        {txt("b"), list({"comb", "debt", "doubt", "climb", "thumb", "tomb"}), list({"number", "rubber", "about", "robe", "cab"})},
        {txt("k"), list({"knife", "know", "knee", "knock"}), list({"kite", "back", "bake", "keep"})},
        {txt("w"), list({"write", "wrong", "sword", "answer"}), list({"water", "swing", "away", "wet"})},
        {txt("h"), list({"honest", "hour", "heir"}), list({"house", "behind", "hat", "happy"})},
        {txt("p"), list({"psychology", "receipt", "cupboard"}), list({"paper", "happy", "deep", "sport"})},
        {txt("t"), list({"listen", "castle", "fasten"}), list({"tea", "water", "after", "stand"})},
        {txt("n"), list({"autumn", "column", "hymn", "solemn"}), list({"name", "funny", "ten", "under"})},
        {txt("l"), list({"calm", "talk", "half", "salmon", "could"}), list({"lamp", "hill", "play", "old"})},
        {txt("g"), list({"sign", "foreign", "gnaw", "reign"}), list({"go", "big", "glass", "angry"})},
        {txt("d"), list({"Wednesday", "handkerchief"}), list({"dog", "ladder", "sad", "idea"})},
        {txt("s"), list({"island", "aisle"}), list({"sun", "bus", "rest", "sister"})},
    };
    return table;
}

std::span<const MinimalSet> minimalSets() {
    const auto row = [](const char* symbol, std::initializer_list<const char*> words, const char* answer) {
        return MinimalSet{txt(symbol), list(words), txt(answer)};
    };
    static const std::vector<MinimalSet> table{
        row("iː", {"sheep", "ship", "shop", "shape"}, "sheep"),
        row("ɪ", {"ship", "sheep", "shape", "shop"}, "ship"),
        row("æ", {"man", "men", "mine", "moon"}, "man"),
        row("ʌ", {"cut", "cart", "cot", "caught"}, "cut"),
        row("ɜː", {"bird", "bed", "bud", "bad"}, "bird"),
        row("ɔː", {"port", "pot", "put", "pat"}, "port"),
        row("ʊ", {"full", "fool", "fall", "fell"}, "full"),
        row("uː", {"pool", "pull", "pole", "pal"}, "pool"),
        row("eɪ", {"late", "let", "light", "lot"}, "late"),
        row("aɪ", {"fine", "fun", "fan", "fern"}, "fine"),
        row("əʊ", {"coat", "cot", "caught", "cut"}, "coat"),
        row("aʊ", {"town", "tone", "tin", "ton"}, "town"),
        row("ɪə", {"fear", "fair", "fur", "far"}, "fear"),
        row("eə", {"hair", "here", "her", "hire"}, "hair"),
        row("ɔɪ", {"coin", "cone", "can", "cane"}, "coin"),
        row("θ", {"thin", "then", "tin", "fin"}, "thin"),
        row("ð", {"breathe", "breath", "bread", "brave"}, "breathe"),
        row("ʃ", {"machine", "mark", "Mexico", "magic"}, "machine"),
        row("ʒ", {"measure", "mention", "messy", "master"}, "measure"),
        row("tʃ", {"catch", "cash", "cats", "cage"}, "catch"),
        row("dʒ", {"badge", "bash", "batch", "bag"}, "badge"),
        row("ŋ", {"sing", "sin", "sign", "singe"}, "sing"),
        row("j", {"use", "us", "bus", "up"}, "use"),
    };
    return table;
}

OralQuestion OralQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0:
    case 1: return sameSound(kind, rng);
    case 2: return stressedOn(rng);
    case 3: return rightPattern(rng);
    case 4: return emphatic(rng);
    case 5: return silent(rng);
    default: return minimal(rng);
    }
}

OralQuestion OralQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

} // namespace qb::oral
