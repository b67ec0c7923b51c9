#include "quillbrook_desktop/screens/tools/oral/oral_model.h"

#include <QRegularExpression>

#include <algorithm>
#include <cassert>

namespace qb::oral {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* w : list) out << u8(w);
    return out;
}

Phoneme vowel(const char* key, const char* symbol, SoundKind kind, const char* description,
              std::initializer_list<const char*> examples, const char* note = "") {
    return Phoneme{u8(key), u8(symbol), kind, u8(description), words(examples), u8(note)};
}

Phoneme consonant(const char* key, const char* symbol, bool voiced, const char* place, const char* manner,
                  const char* description, std::initializer_list<const char*> examples, const char* note = "") {
    return Phoneme{u8(key), u8(symbol), SoundKind::consonant, u8(description), words(examples), u8(note),
                   voiced, u8(place), u8(manner)};
}

const std::vector<Phoneme>& table() {
    using K = SoundKind;
    static const std::vector<Phoneme> all{
        vowel("ee", "iː", K::pure, "Long, front and close: the tongue high at the front, the lips spread.",
              {"s[ea]t", "k[ey]", "p[eo]ple", "rec[ei]ve", "f[ie]ld", "mach[i]ne", "s[ee]"}),
        vowel("i", "ɪ", K::pure, "Short, front and nearly close, more relaxed than /iː/: ship, not sheep.",
              {"s[i]t", "b[u]sy", "w[o]men", "pr[e]tty", "b[ui]ld", "vill[a]ge", "m[y]th"}),
        vowel("e", "e", K::pure, "Short, front and half-open.",
              {"b[e]d", "h[ea]d", "s[ai]d", "fr[ie]nd", "[a]ny", "b[u]ry", "l[eo]pard"}),
        vowel("ae", "æ", K::pure, "Short, front and open: the jaw drops.", {"c[a]t", "b[a]d", "pl[ai]t", "h[a]ppy", "m[a]n"}),
        vowel("ar", "ɑː", K::pure, "Long, back and open. In RP the r of car and farm is not sounded.",
              {"c[ar]", "f[a]ther", "h[ear]t", "cl[er]k", "l[au]gh", "c[al]m", "[au]nt"}),
        vowel("o", "ɒ", K::pure, "Short, back and open, the lips rounded.",
              {"h[o]t", "w[a]nt", "wh[a]t", "kn[o]wledge", "c[ou]gh", "s[au]sage", "y[ach]t"}),
        vowel("or", "ɔː", K::pure, "Long, back and half-open, the lips rounded.",
              {"l[aw]", "c[augh]t", "b[ough]t", "d[oor]", "f[our]", "w[ar]m", "b[oar]d", "t[al]k"}),
        vowel("u", "ʊ", K::pure, "Short, back and nearly close, the lips rounded.",
              {"b[oo]k", "p[u]t", "w[o]man", "c[oul]d", "w[o]lf", "g[oo]d", "b[u]sh", "s[u]gar"}),
        vowel("oo", "uː", K::pure, "Long, back and close, the lips rounded.",
              {"f[oo]d", "bl[ue]", "sh[oe]", "tw[o]", "fr[ui]t", "thr[ough]", "m[o]ve", "r[u]le"}),
        vowel("uh", "ʌ", K::pure, "Short, open and towards the back: cut, not cart or cot.",
              {"c[u]p", "l[o]ve", "s[o]n", "bl[oo]d", "fl[oo]d", "y[ou]ng", "d[oe]s", "c[ou]ntry"}),
        vowel("er", "ɜː", K::pure, "Long, central and half-open, the lips spread. The r is not sounded in RP.",
              {"b[ir]d", "w[or]d", "[ear]th", "n[ur]se", "j[our]ney", "h[er]", "c[olo]nel"}),
        vowel("schwa", "ə", K::pure,
              "The schwa: short, central and weak. It comes only in unstressed syllables, and is the commonest vowel in English.",
              {"[a]bout", "sof[a]", "teach[er]", "doct[or]", "p[o]lice", "t[o]day"}),
        vowel("ei", "eɪ", K::diphthong, "Glides from /e/ towards /ɪ/.",
              {"d[ay]", "r[ai]n", "[eigh]t", "gr[ea]t", "th[ey]", "br[ea]k", "v[ei]n"}),
        vowel("ai", "aɪ", K::diphthong, "Glides from an open /a/ towards /ɪ/.",
              {"m[y]", "h[igh]", "b[uy]", "[eye]", "[i]sland", "h[eigh]t", "d[ie]"}),
        vowel("oi", "ɔɪ", K::diphthong, "Glides from /ɔ/ towards /ɪ/.", {"b[oy]", "[oi]l", "n[oi]se", "t[oy]", "c[oi]n"}),
        vowel("ou", "əʊ", K::diphthong, "Glides from /ə/ towards /ʊ/.",
              {"g[o]", "b[oa]t", "th[ough]", "s[ew]", "t[oe]", "kn[ow]", "s[ou]l"}),
        vowel("au", "aʊ", K::diphthong, "Glides from an open /a/ towards /ʊ/.",
              {"n[ow]", "h[ou]se", "b[ough]", "pl[ough]", "c[ow]", "dr[ough]t"}),
        vowel("ia", "ɪə", K::diphthong, "Glides from /ɪ/ towards /ə/: a centring diphthong.",
              {"h[ere]", "[ear]", "b[eer]", "id[ea]", "p[ier]", "w[eir]d"}),
        vowel("ea", "eə", K::diphthong, "Glides from /e/ towards /ə/.",
              {"h[air]", "c[are]", "th[ere]", "th[eir]", "w[ear]", "p[ear]", "sc[ar]ce"}),
        vowel("ua", "ʊə", K::diphthong, "Glides from /ʊ/ towards /ə/.", {"t[our]", "c[ure]", "p[ure]", "j[u]ry"},
              "Many speakers now say /ɔː/ in poor and sure; tour, cure, pure and jury keep /ʊə/."),
        consonant("p", "p", false, "bilabial", "plosive", "Voiceless bilabial plosive: the lips close, then burst open.",
                  {"[p]en", "ha[pp]y", "cu[p]"}, "Silent in psychology, receipt and cupboard."),
        consonant("b", "b", true, "bilabial", "plosive", "Voiced bilabial plosive.", {"[b]at", "ru[bb]er", "ca[b]"},
                  "Silent in comb, debt, doubt, climb and thumb."),
        consonant("t", "t", false, "alveolar", "plosive",
                  "Voiceless alveolar plosive: the tongue against the ridge behind the top teeth.",
                  {"[t]en", "bu[tt]er", "walk[ed]", "[Th]omas"},
                  "The -ed of the past is /t/ after a voiceless sound: walked, laughed, kissed."),
        consonant("d", "d", true, "alveolar", "plosive", "Voiced alveolar plosive.", {"[d]og", "la[dd]er", "play[ed]"},
                  "The -ed of the past is /d/ after a voiced sound (played, begged), and /ɪd/ after t or d (wanted, needed)."),
        consonant("k", "k", false, "velar", "plosive",
                  "Voiceless velar plosive: the back of the tongue against the soft palate.",
                  {"[c]at", "[k]ite", "[ch]emistry", "s[ch]ool", "ba[ck]"}, "Silent in knife, know and knee."),
        consonant("g", "ɡ", true, "velar", "plosive", "Voiced velar plosive.", {"[g]o", "[gh]ost", "[gu]est", "e[gg]"},
                  "Silent in sign, gnaw, foreign and reign."),
        consonant("ch", "tʃ", false, "palato-alveolar", "affricate",
                  "Voiceless palato-alveolar affricate: a plosive that opens into a fricative.",
                  {"[ch]urch", "ca[tch]", "na[t]ure", "ques[t]ion", "[c]ello"}),
        consonant("j", "dʒ", true, "palato-alveolar", "affricate", "Voiced palato-alveolar affricate.",
                  {"[j]udge", "[g]em", "sol[d]ier", "a[g]e", "bri[dge]"}),
        consonant("f", "f", false, "labiodental", "fricative",
                  "Voiceless labiodental fricative: the top teeth on the lower lip.", {"[f]an", "[ph]one", "lau[gh]", "o[ff]"}),
        consonant("v", "v", true, "labiodental", "fricative", "Voiced labiodental fricative.",
                  {"[v]an", "o[f]", "Ste[ph]en", "lo[v]e"}),
        consonant("th", "θ", false, "dental", "fricative", "Voiceless dental fricative: the tongue tip between the teeth.",
                  {"[th]ink", "[th]in", "ba[th]", "me[th]od"}),
        consonant("dh", "ð", true, "dental", "fricative", "Voiced dental fricative.",
                  {"[th]is", "[th]ey", "mo[th]er", "brea[th]e", "wi[th]"}),
        consonant("s", "s", false, "alveolar", "fricative", "Voiceless alveolar fricative.",
                  {"[s]un", "[c]ity", "[sc]ience", "cat[s]", "[ps]alm"}),
        consonant("z", "z", true, "alveolar", "fricative", "Voiced alveolar fricative.",
                  {"[z]oo", "dog[s]", "ro[s]e", "[x]ylophone", "bu[zz]"},
                  "A plural s is /z/ after a voiced sound (dogs, bags), /s/ after a voiceless one (cats)."),
        consonant("sh", "ʃ", false, "palato-alveolar", "fricative", "Voiceless palato-alveolar fricative.",
                  {"[sh]ip", "[s]ugar", "na[t]ion", "ma[ch]ine", "o[c]ean"}),
        consonant("zh", "ʒ", true, "palato-alveolar", "fricative",
                  "Voiced palato-alveolar fricative: the rarest English consonant, never at the start of an English word.",
                  {"mea[s]ure", "plea[s]ure", "vi[s]ion", "bei[g]e", "u[s]ual", "televi[s]ion"}),
        consonant("h", "h", false, "glottal", "fricative", "Voiceless glottal fricative: breath through the open throat.",
                  {"[h]at", "be[h]ind", "[wh]o"}, "Silent in hour, honest and heir."),
        consonant("m", "m", true, "bilabial", "nasal", "Voiced bilabial nasal: the lips closed, air through the nose.",
                  {"[m]an", "su[mm]er", "co[m]b"}),
        consonant("n", "n", true, "alveolar", "nasal", "Voiced alveolar nasal.",
                  {"[n]o", "[kn]ow", "[gn]aw", "[pn]eumonia", "si[gn]"},
                  "Silent after m at the end of a word: autumn, column, hymn."),
        consonant("ng", "ŋ", true, "velar", "nasal",
                  "Voiced velar nasal: the back of the tongue against the soft palate, air through the nose.",
                  {"si[ng]", "tha[n]k", "fi[n]ger", "to[ngue]", "a[n]chor"},
                  "Never at the start of an English word. Finger has /ŋɡ/; singer has /ŋ/ alone."),
        consonant("l", "l", true, "alveolar", "lateral", "Voiced alveolar lateral: air flows round the sides of the tongue.",
                  {"[l]eg", "ba[ll]", "fee[l]"}, "Silent in calm, talk, half, salmon and could."),
        consonant("r", "r", true, "palato-alveolar", "approximant",
                  "Voiced post-alveolar approximant (a frictionless continuant).", {"[r]ed", "[wr]ite", "[rh]ythm", "so[rr]y"},
                  "In RP r is sounded only before a vowel: car and farm have no /r/."),
        consonant("y", "j", true, "palatal", "approximant", "Voiced palatal approximant, a semi-vowel.",
                  {"[y]es", "[y]ou", "[u]se", "on[i]on", "[Eu]rope"}, "The symbol is j, but the sound is the y of yes."),
        consonant("w", "w", true, "bilabial", "approximant",
                  "Voiced labial-velar approximant, a semi-vowel: the lips rounded, the back of the tongue raised.",
                  {"[w]in", "[wh]en", "q[u]ick", "[o]ne", "ch[o]ir"}),
    };
    return all;
}

StressGroup group(const char* key, const char* title, std::initializer_list<const char*> markings, const char* rule) {
    return {u8(key), u8(title), words(markings), u8(rule)};
}

} // namespace

QList<MarkedRun> markedRuns(const QString& text, bool keepEmptyMarks) {
    static const QRegularExpression groupPattern(QStringLiteral(R"(\[([^\]]*)\])"));
    QList<MarkedRun> runs;
    qsizetype at = 0;
    for (auto it = groupPattern.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (match.capturedStart() > at) runs.append({text.mid(at, match.capturedStart() - at), false});
        const QString letters = match.captured(1);
        if (!letters.isEmpty() || keepEmptyMarks) runs.append({letters, true});
        at = match.capturedEnd();
    }
    if (at < text.size()) runs.append({text.mid(at), false});
    return runs;
}

QString withoutBrackets(const QString& text) {
    QString out = text;
    out.remove(u'[');
    out.remove(u']');
    return out;
}

QString Marked::letters() const {
    static const QRegularExpression groupPattern(QStringLiteral(R"(\[([^\]]*)\])"));
    const auto match = groupPattern.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool Marked::clear() const {
    if (text.count(u'[') != 1) return false;
    const QString marks = letters().toLower();
    if (marks.isEmpty()) return false;
    return plain().toLower().split(marks).size() == 2;
}

QList<Marked> Phoneme::marked() const {
    QList<Marked> out;
    for (const QString& e : examples) out.append(Marked{e});
    return out;
}

const Phoneme* Phoneme::byKey(const QString& key) { return firstWithKey(sounds(), key); }

const Phoneme* Phoneme::bySymbol(const QString& symbol) {
    for (const Phoneme& p : table())
        if (p.symbol == symbol) return &p;
    return nullptr;
}

std::span<const Phoneme> sounds() { return table(); }
std::span<const Phoneme> vowels() { return sounds().first(20); }
std::span<const Phoneme> consonants() { return sounds().subspan(20); }

const Phoneme& sound(const QString& key) {
    const Phoneme* p = Phoneme::byKey(key);
    assert(p && "a key of the sound table");
    return p ? *p : table().front();
}

const QStringList& places() {
    static const QStringList list = words(
        {"bilabial", "labiodental", "dental", "alveolar", "palato-alveolar", "palatal", "velar", "glottal"});
    return list;
}

const QStringList& manners() {
    static const QStringList list = words({"plosive", "affricate", "fricative", "nasal", "lateral", "approximant"});
    return list;
}

std::vector<const Phoneme*> consonantsAt(const QString& place, const QString& manner) {
    std::vector<const Phoneme*> cell;
    for (const Phoneme& p : consonants())
        if (p.place == place && p.manner == manner) cell.push_back(&p);
    std::stable_partition(cell.begin(), cell.end(), [](const Phoneme* p) { return !p->voiced.value_or(false); });
    return cell;
}

std::optional<StressWord> StressWord::parse(const QString& marking) {
    const QStringList parts = marking.split(u':');
    if (parts.size() != 2) return std::nullopt;
    bool ok = false;
    const int index = parts[1].toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return StressWord{parts[0].split(u'|'), index};
}

StressWord StressWord::of(const QString& marking) {
    const auto word = parse(marking);
    assert(word && "a stress marking of the tables");
    return word.value_or(StressWord{{marking}, 0});
}

QString StressWord::patternAt(int i) const {
    QString out;
    for (qsizetype k = 0; k < syllables.size(); ++k) out += k == i ? syllables[k].toUpper() : syllables[k].toLower();
    return out;
}

QString ordinal(int index) {
    static const QStringList names = words({"first", "second", "third", "fourth", "fifth"});
    return index >= 0 && index < names.size() ? names[index] : QString::number(index + 1) + QStringLiteral("th");
}

std::vector<StressWord> StressGroup::parsed() const {
    std::vector<StressWord> out;
    for (const QString& marking : words) out.push_back(StressWord::of(marking));
    return out;
}

std::vector<StressWord> StressGroup::every() {
    std::vector<StressWord> out;
    for (const StressGroup& g : stressGroups())
        for (StressWord& w : g.parsed()) out.push_back(std::move(w));
    return out;
}

const StressGroup* StressGroup::byKey(const QString& key) { return firstWithKey(stressGroups(), key); }

std::span<const StressGroup> stressGroups() {
    static const std::vector<StressGroup> groups{
        group("two", "Two syllables",
              {"ta|ble:0", "wa|ter:0", "mo|ther:0", "tea|cher:0", "win|dow:0", "doc|tor:0", "mar|ket:0", "ques|tion:0",
               "a|bout:1", "be|gin:1", "ho|tel:1", "po|lice:1", "ma|chine:1", "de|cide:1", "ex|plain:1", "be|lieve:1",
               "gui|tar:1", "a|gree:1"},
              "Most two-syllable nouns and adjectives are stressed on the first syllable; most two-syllable verbs on the "
              "second."),
        group("three", "Three syllables",
              {"beau|ti|ful:0", "dif|fi|cult:0", "fam|i|ly:0", "hos|pi|tal:0", "pho|to|graph:0", "yes|ter|day:0",
               "char|ac|ter:0", "pres|i|dent:0", "to|mor|row:1", "ba|na|na:1", "com|pu|ter:1", "de|vel|op:1",
               "im|por|tant:1", "po|ta|to:1", "re|mem|ber:1", "to|geth|er:1", "ex|am|ple:1", "un|der|stand:2",
               "en|ter|tain:2", "Jap|a|nese:2", "in|tro|duce:2", "ref|u|gee:2", "mag|a|zine:2", "af|ter|noon:2",
               "vol|un|teer:2", "dis|a|gree:2", "cig|a|rette:2"},
              "Endings that take the stress themselves: -ee (refugee), -eer (volunteer), -ese (Japanese), -ette "
              "(cigarette), -oon (afternoon)."),
        group("long", "Longer words",
              {"pho|tog|ra|phy:1", "e|con|o|my:1", "tech|nol|o|gy:1", "bi|ol|o|gy:1", "ge|og|ra|phy:1",
               "a|rith|me|tic:1", "ed|u|ca|tion:2", "in|for|ma|tion:2", "pho|to|graph|ic:2", "ec|o|nom|ic:2",
               "pol|i|ti|cian:2", "sci|en|tif|ic:2", "sat|is|fac|tion:2", "per|son|al|i|ty:2", "u|ni|ver|si|ty:2",
               "op|por|tu|ni|ty:2", "ex|am|i|na|tion:3", "com|mu|ni|ca|tion:3", "ad|min|is|tra|tion:3"},
              "Words ending -tion, -sion, -ic, -ical, -ity and -ian are stressed on the syllable just before the ending; "
              "-graphy, -logy and -nomy on the syllable before those."),
    };
    return groups;
}

std::span<const StressPair> stressPairs() {
    const auto pair = [](const char* noun, const char* verb, const char* ns, const char* vs) {
        return StressPair{u8(noun), u8(verb), u8(ns), u8(vs)};
    };
    static const std::vector<StressPair> pairs{
        pair("rec|ord:0", "re|cord:1", "She broke the world record.", "They will record the song."),
        pair("pres|ent:0", "pre|sent:1", "He gave me a present.", "She will present the prizes."),
        pair("ob|ject:0", "ob|ject:1", "What is that object?", "I object to the plan."),
        pair("con|duct:0", "con|duct:1", "His conduct was good.", "Who will conduct the choir?"),
        pair("im|port:0", "im|port:1", "Rice is an import.", "We import rice."),
        pair("ex|port:0", "ex|port:1", "Cocoa is an export.", "Ghana exports cocoa."),
        pair("in|crease:0", "in|crease:1", "There was an increase in price.", "They will increase the price."),
        pair("per|mit:0", "per|mit:1", "You need a permit.", "They do not permit smoking."),
        pair("prog|ress:0", "pro|gress:1", "She made good progress.", "The work will progress slowly."),
        pair("reb|el:0", "re|bel:1", "The rebels fled.", "They rebel against the rules."),
        pair("pro|test:0", "pro|test:1", "There was a protest.", "They protest every year."),
        pair("con|test:0", "con|test:1", "She won the contest.", "He will contest the election."),
        pair("prod|uce:0", "pro|duce:1", "Farm produce is cheap.", "Farms produce food."),
        pair("sus|pect:0", "sus|pect:1", "The police caught the suspect.", "I suspect him."),
    };
    return pairs;
}

QString EmphaticSentence::withStress(const QString& word) const {
    const QRegularExpression pattern(QStringLiteral(R"(\b)") + QRegularExpression::escape(word) + QStringLiteral(R"(\b)"));
    const auto match = pattern.match(sentence);
    if (!match.hasMatch() || word.isEmpty()) return sentence;
    QString out = sentence;
    out.replace(match.capturedStart(), match.capturedLength(), word.toUpper());
    return out;
}

const EmphasisRecord& EmphaticSentence::recordFor(const QString& word) const {
    for (const EmphasisRecord& r : records)
        if (r.word == word) return r;
    return records.front();
}

std::optional<EmphaticSentence::Found> EmphaticSentence::find(const QString& word) {
    for (const EmphaticSentence& s : emphaticSentences())
        for (const EmphasisRecord& r : s.records)
            if (r.word == word) return Found{&s, &r};
    return std::nullopt;
}

const EmphaticSentence* EmphaticSentence::byKey(const QString& key) { return firstWithKey(emphaticSentences(), key); }

std::span<const EmphaticSentence> emphaticSentences() {
    const auto r = [](const char* w, const char* q, const char* m) { return EmphasisRecord{u8(w), u8(q), u8(m)}; };
    static const std::vector<EmphaticSentence> sentences{
        {u8("car"), u8("Ade bought a new car yesterday."),
         {r("Ade", "Who bought a new car yesterday?", "Ade, and not someone else, bought it."),
          r("bought", "Did Ade borrow a new car yesterday?", "He bought it; he did not borrow it."),
          r("new", "Did Ade buy an old car yesterday?", "The car is new, not used."),
          r("car", "Did Ade buy a new bus yesterday?", "It was a car, not something else."),
          r("yesterday", "Did Ade buy a new car last week?", "It was yesterday, not on another day.")}},
        {u8("sister"), u8("My sister teaches English in Kano."),
         {r("My", "Whose sister teaches English in Kano?", "My sister, not someone else's."),
          r("sister", "Does your brother teach English in Kano?", "My sister, not another relative."),
          r("teaches", "Does your sister study English in Kano?", "She teaches it; she is not a student of it."),
          r("English", "Does your sister teach French in Kano?", "English, not another subject."),
          r("Kano", "Does your sister teach English in Kaduna?", "In Kano, not another town.")}},
        {u8("boys"), u8("The boys played football in the rain."),
         {r("boys", "Did the girls play football in the rain?", "The boys, not the girls."),
          r("played", "Did the boys watch football in the rain?", "They played; they did not just watch."),
          r("football", "Did the boys play volleyball in the rain?", "Football, not another game."),
          r("rain", "Did the boys play football in the sun?", "In the rain, not in fine weather.")}},
    };
    return sentences;
}

const SpellingGroup* SpellingGroup::byKey(const QString& key) { return firstWithKey(spellingGroups(), key); }

std::span<const SpellingGroup> spellingGroups() {
    const auto g = [](const char* key, const char* letters, std::initializer_list<std::pair<const char*, const char*>> list,
                      const char* note) {
        SpellingGroup out{u8(key), u8(letters), {}, u8(note)};
        for (const auto& [word, symbol] : list) out.sounds.emplace_back(u8(word), u8(symbol));
        return out;
    };
    static const std::vector<SpellingGroup> groups{
        g("ea", "ea",
          {{"s[ea]t", "iː"}, {"h[ea]d", "e"}, {"gr[ea]t", "eɪ"}, {"h[ea]rt", "ɑː"}, {"[ea]rth", "ɜː"}, {"[ea]r", "ɪə"},
           {"b[ea]r", "eə"}},
          "Seven sounds from two letters: the commonest is /iː/, but never guess."),
        g("oo", "oo", {{"f[oo]d", "uː"}, {"b[oo]k", "ʊ"}, {"bl[oo]d", "ʌ"}, {"d[oo]r", "ɔː"}, {"br[oo]ch", "əʊ"}},
          "Food and book differ in length and tongue position: long /uː/, short /ʊ/."),
        g("ough", "ough",
          {{"th[ough]", "əʊ"}, {"thr[ough]", "uː"}, {"c[ough]", "ɒf"}, {"b[ough]t", "ɔː"}, {"b[ough]", "aʊ"},
           {"t[ough]", "ʌf"}},
          "The most irregular spelling in English: in cough and tough the gh is /f/."),
        g("ou", "ou",
          {{"h[ou]se", "aʊ"}, {"s[ou]l", "əʊ"}, {"t[ou]ch", "ʌ"}, {"f[ou]r", "ɔː"}, {"c[ou]ld", "ʊ"}, {"j[ou]rney", "ɜː"},
           {"t[ou]r", "ʊə"}, {"gr[ou]p", "uː"}},
          "Eight sounds: house is the commonest."),
        g("o", "o",
          {{"h[o]t", "ɒ"}, {"g[o]", "əʊ"}, {"l[o]ve", "ʌ"}, {"w[o]man", "ʊ"}, {"m[o]ve", "uː"}, {"w[o]men", "ɪ"},
           {"w[o]rd", "ɜː"}, {"t[o]day", "ə"}},
          "Woman has /ʊ/ but women has /ɪ/: the change is in the first syllable."),
        g("a", "a",
          {{"c[a]t", "æ"}, {"f[a]ther", "ɑː"}, {"w[a]nt", "ɒ"}, {"t[a]lk", "ɔː"}, {"c[a]ke", "eɪ"}, {"[a]ny", "e"},
           {"vill[a]ge", "ɪ"}, {"[a]bout", "ə"}},
          "After w, a is often /ɒ/: want, what, watch."),
        g("ch", "ch", {{"[ch]urch", "tʃ"}, {"[ch]emistry", "k"}, {"ma[ch]ine", "ʃ"}},
          "Ch is /k/ in words from Greek (chemistry, chorus, school) and /ʃ/ in words from French (machine, chef)."),
        g("s", "s", {{"[s]un", "s"}, {"ro[s]e", "z"}, {"[s]ugar", "ʃ"}, {"mea[s]ure", "ʒ"}},
          "Between vowels s is often /z/: rose, music, easy."),
        g("th", "th", {{"[th]ink", "θ"}, {"[th]is", "ð"}, {"[Th]omas", "t"}},
          "Little grammar words have /ð/: the, this, that, they, there, with."),
        g("c", "c", {{"[c]at", "k"}, {"[c]ity", "s"}, {"o[c]ean", "ʃ"}, {"[c]ello", "tʃ"}},
          "Before e, i or y, c is usually /s/: city, cent, cycle."),
        g("g", "g", {{"[g]o", "ɡ"}, {"[g]em", "dʒ"}, {"bei[g]e", "ʒ"}},
          "Before e, i or y, g is often /dʒ/: gem, giant, gym (but get and give have /ɡ/)."),
        g("ed", "-ed", {{"walk[ed]", "t"}, {"play[ed]", "d"}, {"want[ed]", "ɪd"}},
          "The past -ed: /t/ after a voiceless sound, /d/ after a voiced one, /ɪd/ after t or d."),
    };
    return groups;
}

} // namespace qb::oral
