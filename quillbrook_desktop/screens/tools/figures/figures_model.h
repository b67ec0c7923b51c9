#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qb::figures {

// The figures-of-speech tool's tables: 24 devices in seven families, the
// feet of verse, six scanned lines and four stanzas, and the practice
// questions drawn from them. Everything here is constant.

enum class FigureFamily { comparison, size, sound, contrast, substitution, order, other };
inline constexpr FigureFamily kFamilies[] = {FigureFamily::comparison, FigureFamily::size,         FigureFamily::sound,
                                             FigureFamily::contrast,   FigureFamily::substitution, FigureFamily::order,
                                             FigureFamily::other};
QString familyLabel(FigureFamily family);

struct Figure {
    QString key;
    QString name;
    FigureFamily family = FigureFamily::comparison;
    QString definition;
    QString spot;
    QStringList examples;  // two; the words that carry the device in brackets
    QString confusedWith;
    QStringList near;  // keys of devices too close to be offered beside it

    // Whether the two may stand side by side as choices: not the same row,
    // and neither names the other in its near list.
    bool apart(const Figure& other) const;
    // The row with exactly this key; null for none.
    static const Figure* byKey(const QString& key);
};
std::span<const Figure> figureTable();

// The text with every "[" and "]" removed.
QString plainText(const QString& text);

enum class Foot { iamb, trochee, anapaest, dactyl, spondee };
inline constexpr Foot kFeet[] = {Foot::iamb, Foot::trochee, Foot::anapaest, Foot::dactyl, Foot::spondee};
struct FootInfo {
    QString noun;       // iamb
    QString adjective;  // iambic
    std::vector<bool> pattern;  // true: stressed
    QString sound;      // da-DUM
};
const FootInfo& footInfo(Foot foot);

// The metre's name for 0 to 8 feet (asserted): "", "monometer" ... "octameter".
QString metreName(int feet);

struct Syllable {
    QString text;
    bool stressed = false;
    friend bool operator==(const Syllable&, const Syllable&) = default;
};

// A scanned line: words apart by single spaces, syllables by "·", stressed
// syllables in capitals.
struct MetreLine {
    QString key;
    QString marked;
    Foot foot = Foot::iamb;

    std::vector<Syllable> syllables() const;
    int feet() const;
    // "iambic pentameter".
    QString name() const;
    // The line as plain verse.
    QString text() const;
    // The marked text with "·" made "-".
    QString hyphenated() const;
    static const MetreLine* byKey(const QString& key);
};
std::span<const MetreLine> metreLines();

struct Stanza {
    QString key;
    QString name;
    std::vector<std::pair<QString, QString>> lines;  // text, end sound
    QString note;

    // One capital per line: a new end sound takes the next letter.
    QString scheme() const;
    static const Stanza* byKey(const QString& key);
};
std::span<const Stanza> stanzas();

// One multiple-choice question of six kinds: 0 the figure in an example, 1
// the figure by its definition, 2 the example that holds a figure, 3 a
// stanza's rhyme scheme, 4 a line's foot, 5 a line's length.
struct FigureQuestion : PracticeQuestion {
    static constexpr int kKinds = 6;

    static FigureQuestion make(int kind, SeededRandom& rng);
    static FigureQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    // The three wrong choices beside `figure`: at most two of its family,
    // the rest of the others, none of them near it.
    static std::vector<const Figure*> others(const Figure& figure, SeededRandom& rng);
};

} // namespace qb::figures
