#include "quillbrook_desktop/screens/tools/oral/oral_model.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qb::oral {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(OralSounds, TheTableAndItsLookups) {
    ASSERT_EQ(sounds().size(), 44u);
    ASSERT_EQ(vowels().size(), 20u);
    ASSERT_EQ(consonants().size(), 24u);
    EXPECT_EQ(vowels().front().key, "ee");
    EXPECT_EQ(consonants().front().key, "p");
    QSet<QString> keys, symbols;
    for (const Phoneme& p : sounds()) {
        EXPECT_EQ(Phoneme::byKey(p.key), &p) << p.key.toStdString();
        EXPECT_EQ(Phoneme::bySymbol(p.symbol), &p) << p.symbol.toStdString();
        keys.insert(p.key);
        symbols.insert(p.symbol);
        // Vowels carry no voicing, place or manner at all.
        EXPECT_EQ(p.voiced.has_value(), p.isConsonant()) << p.key.toStdString();
        EXPECT_EQ(p.place.isEmpty(), !p.isConsonant()) << p.key.toStdString();
    }
    EXPECT_EQ(keys.size(), 44);
    EXPECT_EQ(symbols.size(), 44);
    EXPECT_EQ(Phoneme::byKey("nope"), nullptr);
    EXPECT_EQ(Phoneme::bySymbol("x"), nullptr);
    EXPECT_EQ(Phoneme::byKey("w")->place, "bilabial");
    EXPECT_EQ(Phoneme::byKey("r")->place, "palato-alveolar");
    EXPECT_EQ(Phoneme::byKey("g")->symbol, u8("ɡ")) << "the IPA g, not the letter";
    for (const Phoneme& p : vowels())
        EXPECT_EQ(p.note.isEmpty(), p.key != "ua") << p.key.toStdString();
}

TEST(OralSounds, TheConsonantTableFillsSixteenCellsVoicelessFirst) {
    QStringList filled;
    int count = 0;
    for (const QString& manner : manners())
        for (const QString& place : places()) {
            const auto cell = consonantsAt(place, manner);
            if (cell.empty()) continue;
            QStringList symbols;
            for (const Phoneme* p : cell) symbols << p->symbol;
            filled << manner + " " + place + ": " + symbols.join(' ');
            count += int(cell.size());
            if (cell.size() == 2) {
                EXPECT_FALSE(*cell[0]->voiced);
                EXPECT_TRUE(*cell[1]->voiced);
            }
        }
    EXPECT_EQ(count, 24);
    EXPECT_EQ(filled, QStringList({"plosive bilabial: p b", "plosive alveolar: t d", u8("plosive velar: k ɡ"),
                                   u8("affricate palato-alveolar: tʃ dʒ"), "fricative labiodental: f v",
                                   u8("fricative dental: θ ð"), "fricative alveolar: s z",
                                   u8("fricative palato-alveolar: ʃ ʒ"), "fricative glottal: h", "nasal bilabial: m",
                                   "nasal alveolar: n", u8("nasal velar: ŋ"), "lateral alveolar: l",
                                   "approximant bilabial: w", "approximant palato-alveolar: r", "approximant palatal: j"}));
}

TEST(OralMarked, LettersNamesAndClearness) {
    EXPECT_EQ(Marked{"[Th]omas"}.letters(), "Th");
    EXPECT_EQ(Marked{"seat"}.letters(), "");
    EXPECT_EQ(Marked{"bri[dge]"}.named(), "bridge (dge)");
    EXPECT_EQ(Marked{"s[ea]t"}.plain(), "seat");
    const struct {
        const char* text;
        bool clear;
    } cases[] = {{"[ch]urch", false}, {"ca[tch]", true}, {"[eye]", true}, {"s[ee]", true}, {"ha[pp]y", true},
                 {"[Th]omas", true},  {"seat", false},   {"[a]b[a]", false}, {"[]x", false}};
    for (const auto& c : cases) EXPECT_EQ(Marked{c.text}.clear(), c.clear) << c.text;
}

TEST(OralMarked, SpansDropBracketsAndNeverMakeEmptyRuns) {
    using R = MarkedRun;
    const struct {
        const char* text;
        QList<MarkedRun> runs;
    } cases[] = {
        {"[Th]omas", {R{"Th", true}, R{"omas", false}}},
        {"walk[ed]", {R{"walk", false}, R{"ed", true}}},
        {"seat", {R{"seat", false}}},
        {"s[ea", {R{"s[ea", false}}},
        {"a[]b", {R{"a", false}, R{"b", false}}},
        {"[a]b[c]", {R{"a", true}, R{"b", false}, R{"c", true}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Marked{c.text}.spans(), c.runs) << c.text;
    EXPECT_EQ(markedRuns("a[]b", true), (QList<MarkedRun>{R{"a", false}, R{"", true}, R{"b", false}}));
}

TEST(OralStress, ParsingAndPatterns) {
    const auto table = StressWord::parse("ta|ble:0");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->syllables, QStringList({"ta", "ble"}));
    EXPECT_EQ(table->word(), "table");
    EXPECT_EQ(table->pattern(), "TAble");
    EXPECT_EQ(table->patternAt(1), "taBLE");
    EXPECT_EQ(table->patternAt(7), "table");
    const auto exam = StressWord::parse("ex|am|i|na|tion:3");
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->syllables.size(), 5);
    EXPECT_EQ(exam->pattern(), "examiNAtion");
    for (const char* bad : {"ta|ble", "ta|ble:0:1", "ta|ble:x", "ta|ble:"}) EXPECT_FALSE(StressWord::parse(bad)) << bad;
    EXPECT_EQ(ordinal(4), "fifth");
}

TEST(OralStress, EverySpecOfTheTablesParses) {
    int markings = 0;
    for (const StressGroup& g : stressGroups())
        for (const QString& marking : g.words) {
            const auto w = StressWord::parse(marking);
            ASSERT_TRUE(w) << marking.toStdString();
            EXPECT_GE(w->stressed, 0);
            EXPECT_LT(w->stressed, w->syllables.size()) << marking.toStdString();
            ++markings;
        }
    for (const StressPair& p : stressPairs()) {
        for (const QString& marking : {p.noun, p.verb}) {
            EXPECT_TRUE(StressWord::parse(marking)) << marking.toStdString();
            ++markings;
        }
        EXPECT_EQ(p.nounWord().stressed, 0);
        EXPECT_EQ(p.verbWord().stressed, 1);
    }
    EXPECT_EQ(markings, 92);
    EXPECT_EQ(StressGroup::every().size(), 64u);
    const int sizes[][2] = {{2, 2}, {3, 3}, {4, 5}};
    for (std::size_t g = 0; g < 3; ++g)
        for (const StressWord& w : stressGroups()[g].parsed()) {
            EXPECT_GE(w.syllables.size(), sizes[g][0]);
            EXPECT_LE(w.syllables.size(), sizes[g][1]);
        }
    EXPECT_EQ(stressPairs()[0].word(), "record");
    EXPECT_EQ(stressPairs().size(), 14u);
}

TEST(OralEmphasis, WithStressAndFind) {
    const EmphaticSentence& car = emphaticSentences()[0];
    EXPECT_EQ(car.withStress("car"), "Ade bought a new CAR yesterday.");
    EXPECT_EQ(car.withStress("a"), "Ade bought A new car yesterday.") << "whole words only";
    EXPECT_EQ(car.withStress("ade"), car.sentence) << "letter case counts";
    EXPECT_EQ(car.withStress("c.r"), car.sentence) << "the word is no pattern";
    EXPECT_EQ(car.withStress("yesterday"), "Ade bought a new car YESTERDAY.");
    EXPECT_EQ(car.recordFor("nothing").word, "Ade");
    const auto english = EmphaticSentence::find("English");
    ASSERT_TRUE(english);
    EXPECT_EQ(english->sentence->key, "sister");
    EXPECT_EQ(english->record->meaning, "English, not another subject.");
    EXPECT_FALSE(EmphaticSentence::find("english"));
    EXPECT_EQ(emphaticSentences()[2].records.size(), 4u);
}

TEST(OralSpellings, GroupsAndTheirCounts) {
    ASSERT_EQ(spellingGroups().size(), 12u);
    EXPECT_EQ(SpellingGroup::byKey("ough")->sounds.size(), 6u);
    EXPECT_EQ(SpellingGroup::byKey("ed")->sounds.size(), 3u);
    EXPECT_EQ(SpellingGroup::byKey("ed")->letters, "-ed");
    for (const SpellingGroup& g : spellingGroups())
        if (g.key != "ed") EXPECT_EQ(g.letters, g.key);
}

} // namespace
} // namespace qb::oral
