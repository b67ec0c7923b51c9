#pragma once

#include "quillbrook_desktop/screens/tools/script_text.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

#include <vector>

namespace qb {

// The ten element families, in the order the periodic-table tool lists them.
enum class Family { alkali, alkaline, transition, post, metalloid, nonmetal, halogen, noble, lanthanide, actinide };

// How a family is shown: its plural name where families are listed, its
// singular name for one element, and the light fill and dark ink (ARGB,
// 0xAARRGGBB) of its cells, which read at a contrast of at least 4.5:1.
struct FamilyLook {
    QString plural;
    QString singular;
    quint32 fill;
    quint32 ink;
};
const FamilyLook& familyLook(Family family);

// One subshell of an electron configuration: 3d6 is shell 3, subshell 'd',
// 6 electrons.
struct ElectronTerm {
    int shell;
    char subshell;  // 's', 'p', 'd' or 'f'
    int electrons;
    friend bool operator==(const ElectronTerm&, const ElectronTerm&) = default;
};

// One chemical element, as read from the table the program carries.
struct ElementInfo {
    int z = 0;
    QString symbol;  // "Fe"
    QString name;    // "Iron"
    QString mass;    // as printed: "55.845", "[98]"; empty for 104 to 118
    Family family = Family::nonmetal;
    QString state;   // "s", "l", "g", or "?" when not known

    // The 118 elements by atomic number, read once per process.
    static const std::vector<ElementInfo>& all();
    // The elements by exact symbol ("Fe" only: not "fe" nor "FE").
    static const QHash<QString, const ElementInfo*>& bySymbol();

    // The ground-state configuration: the subshells filled in the usual
    // order (or a noble-gas core and the known exceptions), sorted by shell
    // and then s, p, d, f. Computed on each call.
    std::vector<ElectronTerm> configuration() const;
    // Electrons per shell, from shell 1 outwards.
    std::vector<int> shells() const;

    // The element's cell in the periodic table's layout: rows 0 to 6 are
    // the periods, row 7 is the gap, rows 8 and 9 the lanthanides and
    // actinides drawn below; columns 0 to 17 are the groups.
    std::pair<int, int> place() const;
    int row() const { return place().first; }
    int col() const { return place().second; }
    int period() const;
    // 1 to 18; none in the two f-block rows.
    std::optional<int> group() const;
    // The old group name ("I" to "VII", "0"); none for groups 3 to 12 and
    // the f-block rows.
    std::optional<QString> romanGroup() const;
    // "s", "p", "d" or "f".
    QString block() const;
    // The combining powers taught, as "3, 5"; none where there is no rule.
    std::optional<QString> valency() const;
    // Pauling scale; none where the table has no value.
    std::optional<double> electronegativity() const;
    // The configuration as text: "1s² 2s² 2p⁶ 3s¹".
    QString configText() const;
    // After the noble-gas core below the element: "[Ne] 3s¹"; the whole
    // configuration for hydrogen and helium.
    QString shortConfig() const;

    // A list of subshells as text, each written as shell, letter and
    // superscript count, joined by spaces.
    static QString termsText(const std::vector<ElectronTerm>& terms);
    // The elements by atomic number.
    static const QHash<int, const ElementInfo*>& byZ();
};

// The text with its digits written as subscript digits: H2SO4 gives H₂SO₄.
QString subscript(QStringView text);

} // namespace qb
