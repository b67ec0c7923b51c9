#include "quillbrook_desktop/screens/tools/figures/figures_model.h"

#include "quillbrook_desktop/screens/tools/oral/oral_model.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qb::figures {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

std::vector<FigureQuestion> draws(int kind, int count = 300) {
    std::vector<FigureQuestion> out;
    for (int seed = 1; seed <= count; ++seed) {
        SeededRandom rng(std::uint64_t(seed) * 104729);
        out.push_back(FigureQuestion::make(kind, rng));
    }
    return out;
}

TEST(FigureTable, FamiliesKeysAndNearPairs) {
    ASSERT_EQ(figureTable().size(), 24u);
    std::vector<int> counts;
    QStringList order;
    for (FigureFamily family : kFamilies) {
        int n = 0;
        for (const Figure& f : figureTable())
            if (f.family == family) ++n, order << f.key;
        counts.push_back(n);
    }
    EXPECT_EQ(counts, (std::vector<int>{4, 3, 4, 4, 3, 3, 3}));
    QStringList table;
    for (const Figure& f : figureTable()) {
        table << f.key;
        EXPECT_EQ(Figure::byKey(f.key), &f);
        EXPECT_EQ(f.examples.size(), 2);
    }
    EXPECT_EQ(order, table) << "the table lists the families in order";
    EXPECT_EQ(Figure::byKey("rhetorical")->name, "Rhetorical question");
    EXPECT_EQ(Figure::byKey("anaphora")->name, "Anaphora (repetition)");
    EXPECT_EQ(Figure::byKey("Simile"), nullptr);
    EXPECT_EQ(familyLabel(FigureFamily::size), "Size and softening");
    // Only three pairs are not apart, in both directions; no row with itself.
    const QSet<QString> near{"consonance/assonance", "allusion/metaphor", "anaphora/alliteration"};
    for (const Figure& f : figureTable())
        for (const Figure& g : figureTable()) {
            const bool close = &f == &g || near.contains(f.key + "/" + g.key) || near.contains(g.key + "/" + f.key);
            EXPECT_EQ(f.apart(g), !close) << f.key.toStdString() << " " << g.key.toStdString();
        }
}

TEST(FigureTable, ExamplesStripAndMark) {
    EXPECT_EQ(plainText("[P]eter's [p]et [p]arrot [p]ecked the [p]epper."), "Peter's pet parrot pecked the pepper.");
    const auto runs = oral::markedRuns("[S]ilent [s]tars [s]hone [s]oftly.", true);
    ASSERT_EQ(runs.size(), 8);
    EXPECT_EQ(runs[0], (oral::MarkedRun{"S", true}));
    EXPECT_EQ(runs[7], (oral::MarkedRun{"oftly.", false}));
    EXPECT_EQ(oral::markedRuns("[Less is more.]", true), (QList<oral::MarkedRun>{{"Less is more.", true}}));
}

TEST(MetreLines, ScanNameAndText) {
    const struct {
        const char* key;
        int syllables, feet;
        const char* name;
        const char* text;
    } rows[] = {
        {"pentameter", 10, 5, "iambic pentameter", "The farmer walks across the field at dawn"},
        {"tetrameter", 8, 4, "iambic tetrameter", "The morning sun comes up the hill"},
        {"trimeter", 6, 3, "iambic trimeter", "A song of long ago"},
        {"trochaic", 8, 4, "trochaic tetrameter", "Morning came and birds were singing"},
        {"anapaestic", 12, 4, "anapaestic tetrameter", "And the children came running across the green field"},
        {"dactylic", 9, 3, "dactylic trimeter", "Hurrying down to the riverside"},
    };
    ASSERT_EQ(metreLines().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const MetreLine& l = metreLines()[i];
        EXPECT_EQ(l.key, rows[i].key);
        EXPECT_EQ(int(l.syllables().size()), rows[i].syllables) << rows[i].key;
        EXPECT_EQ(l.feet(), rows[i].feet) << rows[i].key;
        EXPECT_EQ(l.name(), rows[i].name);
        EXPECT_EQ(l.text(), rows[i].text);
    }
    EXPECT_EQ(MetreLine::byKey("trimeter")->syllables(),
              (std::vector<Syllable>{{"a", false}, {"SONG", true}, {"of", false}, {"LONG", true}, {"a", false}, {"GO", true}}));
    EXPECT_EQ((MetreLine{"x", u8("at 12 ·? i·went"), Foot::iamb}.syllables()),
              (std::vector<Syllable>{{"at", false}, {"12", false}, {"", false}, {"?", false}, {"i", false}, {"went", false}}))
        << "digits and punctuation are never stressed";
    EXPECT_EQ((MetreLine{"x", u8("so i said i"), Foot::iamb}.text()), "So I said i");
    EXPECT_EQ(metreName(8), "octameter");
}

TEST(Stanzas, Schemes) {
    QStringList schemes;
    for (const Stanza& s : stanzas()) schemes << s.scheme();
    EXPECT_EQ(schemes, QStringList({"ABAB", "AABB", "ABCB", "ABBA"}));
    EXPECT_EQ((Stanza{"x", "x", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}, ""}.scheme()), "ABCDE");
}

TEST(FigureQuestion, EveryKindGivesFourDistinctChoicesHoldingTheAnswer) {
    for (int kind = 0; kind < FigureQuestion::kKinds; ++kind)
        for (const FigureQuestion& q : draws(kind)) {
            ASSERT_TRUE(q.isChoice());
            EXPECT_EQ(q.choices->size(), 4) << kind;
            EXPECT_EQ(QSet<QString>(q.choices->begin(), q.choices->end()).size(), 4) << kind;
            EXPECT_TRUE(q.choices->contains(q.correct));
            EXPECT_FALSE(q.text.contains(u'[')) << "examples are shown without brackets";
        }
}

TEST(FigureQuestion, WrongChoicesStandApart) {
    for (int seed = 1; seed < 200; ++seed) {
        SeededRandom rng(seed);
        for (const Figure& f : figureTable()) {
            const auto wrong = FigureQuestion::others(f, rng);
            ASSERT_EQ(wrong.size(), 3u);
            int own = 0;
            for (const Figure* g : wrong) {
                EXPECT_TRUE(f.apart(*g));
                own += g->family == f.family;
            }
            EXPECT_LE(own, 2);
        }
        const auto pun = FigureQuestion::others(*Figure::byKey("pun"), rng);
        EXPECT_EQ(pun[0]->family, FigureFamily::other);
        EXPECT_EQ(pun[1]->family, FigureFamily::other);
        EXPECT_NE(pun[2]->family, FigureFamily::other);
        const auto simile = FigureQuestion::others(*Figure::byKey("simile"), rng);
        EXPECT_EQ(simile[0]->family, FigureFamily::comparison);
        EXPECT_EQ(simile[1]->family, FigureFamily::comparison);
        EXPECT_NE(simile[2]->family, FigureFamily::comparison);
    }
}

TEST(FigureQuestion, ArticlesAdjectivesAndLengths) {
    QSet<QString> asked;
    for (const FigureQuestion& q : draws(2, 1500)) asked.insert(q.text);
    for (const char* text : {"Which of these contains anaphora?", "Which of these contains an euphemism?",
                             "Which of these contains an oxymoron?", "Which of these contains a rhetorical question?"})
        EXPECT_TRUE(asked.contains(text)) << text;
    for (const FigureQuestion& q : draws(4)) {
        EXPECT_EQ(QSet<QString>(q.choices->begin(), q.choices->end()),
                  (QSet<QString>{"iambic", "trochaic", "anapaestic", "dactylic"}));
    }
    QMap<QString, QSet<QString>> sets;
    for (const FigureQuestion& q : draws(5)) sets[q.correct] = QSet<QString>(q.choices->begin(), q.choices->end());
    EXPECT_EQ(sets["pentameter"], (QSet<QString>{"pentameter", "hexameter", "tetrameter", "heptameter"}));
    EXPECT_EQ(sets["tetrameter"], (QSet<QString>{"tetrameter", "pentameter", "trimeter", "hexameter"}));
    EXPECT_EQ(sets["trimeter"], (QSet<QString>{"trimeter", "tetrameter", "dimeter", "pentameter"}));
    for (const FigureQuestion& q : draws(5))
        if (q.text.contains("The farmer walks")) {
            EXPECT_EQ(q.working, QStringList({"10 syllables in iambs of 2: 5 feet.", "5 feet make a pentameter: iambic pentameter."}));
            break;
        }
    for (const FigureQuestion& q : draws(3))
        if (q.correct == "ABCB") {
            EXPECT_EQ(q.working[0], u8("Line 1 ends \"…ire\": A"));
            EXPECT_EQ(q.working[2], u8("Line 3 ends \"…all\": C"));
            EXPECT_EQ(q.text.count(u'\n'), 4);
            break;
        }
}

// The working of the three device kinds: the figure's own texts, and for
// kind 2 a line per wrong choice naming its first example, whichever example
// stands among the choices.
TEST(FigureQuestion, TheDeviceKindsExplainThemselves) {
    const auto byName = [](const QString& name) -> const Figure* {
        for (const Figure& f : figureTable())
            if (f.name == name) return &f;
        return nullptr;
    };
    for (const FigureQuestion& q : draws(0)) {
        const Figure* f = byName(q.correct);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(q.working, QStringList({f->name + ": " + f->definition, f->spot, f->confusedWith}));
        const QString lead = "Identify the figure of speech: \"";
        ASSERT_TRUE(q.text.startsWith(lead) && q.text.endsWith(u'"'));
        const QString shown = q.text.mid(lead.size()).chopped(1);
        EXPECT_TRUE(shown == plainText(f->examples[0]) || shown == plainText(f->examples[1])) << q.text.toStdString();
        for (const QString& c : *q.choices) EXPECT_TRUE(c == f->name || f->apart(*byName(c)));
    }
    for (const FigureQuestion& q : draws(1)) {
        const Figure* f = byName(q.correct);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(q.text, "Which device is this? " + f->definition);
        EXPECT_EQ(q.working, QStringList({"That is " + f->name.toLower() + ", as in: " + plainText(f->examples[0])}));
    }
    bool namedAnother = false;
    for (const FigureQuestion& q : draws(2, 600)) {
        ASSERT_EQ(q.working.size(), 4);
        EXPECT_TRUE(q.working[0].startsWith('"' + q.correct + "\": ")) << q.working[0].toStdString();
        for (qsizetype i = 1; i < 4; ++i) {
            const QString line = q.working[i];
            // "<example>" is <name>. (an example may hold quotation marks)
            const QString example = line.mid(1, line.lastIndexOf(QStringLiteral("\" is ")) - 1);
            const Figure* g = nullptr;
            for (const Figure& f : figureTable())
                if (plainText(f.examples[0]) == example) g = &f;
            ASSERT_NE(g, nullptr) << line.toStdString();
            EXPECT_EQ(line, '"' + example + "\" is " + g->name.toLower() + ".");
            // Its choice is one of its two examples, not always the first.
            const QString second = plainText(g->examples[1]);
            EXPECT_TRUE(q.choices->contains(example) || q.choices->contains(second));
            namedAnother = namedAnother || (!q.choices->contains(example) && q.choices->contains(second));
        }
    }
    EXPECT_TRUE(namedAnother) << "a wrong figure's second example stands among the choices";
}

TEST(FigureQuestion, RandomNeverRepeatsTheKind) {
    SeededRandom rng(5);
    std::optional<int> previous;
    QSet<int> kinds;
    for (int i = 0; i < 300; ++i) {
        const FigureQuestion q = FigureQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        kinds.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(kinds.size(), 6);
}

} // namespace
} // namespace qb::figures
