#pragma once

#include "quillbrook/core/seeded_random.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace qb::genetics {

// The five kinds of cross, in the order of the chips and the lab's options.
enum class CrossKind { monohybrid, incomplete, sickle, blood, sexLinked };

inline constexpr std::array<CrossKind, 5> kKinds{CrossKind::monohybrid, CrossKind::incomplete, CrossKind::sickle,
                                                  CrossKind::blood, CrossKind::sexLinked};

// The kind's label ("Sex-linked") and its key in the lab ("sexLinked").
QString kindLabel(CrossKind kind);
QString kindName(CrossKind kind);

// One monohybrid trait: the dominant and recessive forms and their alleles.
struct Trait {
    QString organism;
    QString dominant;
    QString recessive;
    QString dominantAllele;
    QString recessiveAllele;

    // "pea plants: tall (T) / short (t)".
    QString optionText() const;
};

// The five traits, in order; a trait is one of these and compared by address.
const std::array<Trait, 5>& traits();
int traitIndex(const Trait& trait);

// Two alleles ("T", "t", "XN", "Xn", "Y" ...), in the order written.
struct Genotype {
    QString first;
    QString second;

    // The plain code: the two texts run together ("XNXn").
    QString code() const { return first + second; }
    bool operator==(const Genotype&) const = default;
};

// Text and count, in order of first appearance.
using Tally = std::vector<std::pair<QString, int>>;

// One cross of two parents; parent 1's alleles are the square's rows,
// parent 2's its columns.
struct Cross {
    CrossKind kind = CrossKind::monohybrid;
    const Trait* trait = &traits()[0];
    Genotype parent1;
    Genotype parent2;

    // The genotypes a parent may pick, in the chips' order; `male` matters
    // only for the sex-linked kind.
    static std::vector<Genotype> genotypes(CrossKind kind, const Trait& trait, bool male = false);

    // A cell's two alleles in the order written: dominant first, A before
    // B before O, XN before Xn, Y last.
    Genotype order(const QString& a, const QString& b) const;
    std::array<std::array<Genotype, 2>, 2> square() const;
    std::array<Genotype, 4> offspring() const;

    // The shown text: XN as Xᴺ, Xn as Xⁿ, the rest unchanged.
    static QString text(const Genotype& genotype);
    static QString alleleText(const QString& allele);
    QString phenotype(const Genotype& genotype) const;

    static Tally tally(const QStringList& texts);
    Tally genotypeTally() const;
    Tally phenotypeTally() const;

    // Counts as a reduced ratio ("1 : 2 : 1"); a single count gives "1".
    static QString ratio(const std::vector<int>& counts);
    static int gcd(int a, int b);
    // A count out of a total as a reduced fraction: "0", "1", "3/4".
    static QString fraction(int count, int total = 4);
};

// The counts of a tally, in order.
std::vector<int> counts(const Tally& tally);

// The sentence on a sex-linked cross's sons and daughters.
QString sonsAndDaughters(const Cross& cross);
// The rule shown above the parents for a kind (and trait, for monohybrid).
QString ruleNote(CrossKind kind, const Trait& trait);

// One practice question: its options in a fixed order and the cross that
// explains the answer.
struct GeneticsQuestion {
    int kind = 0;  // 0 .. 4, for tests
    QString text;
    QStringList choices;
    QString answer;
    Cross cross;

    // A kind drawn uniformly from 0 .. 4; the same kind may come twice.
    static GeneticsQuestion random(SeededRandom& rng);
    // The question of a given kind, its further draws from rng.
    static GeneticsQuestion make(int kind, SeededRandom& rng);
};

} // namespace qb::genetics
