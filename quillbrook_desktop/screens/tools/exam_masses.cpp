#include "quillbrook_desktop/screens/tools/exam_masses.h"

#include <QHash>

namespace qb {

namespace {

struct Entry {
    const char* symbol;
    double mass;
};

constexpr Entry kMasses[] = {
    {"H", 1},     {"He", 4},    {"Li", 7},    {"Be", 9},    {"B", 11},    {"C", 12},    {"N", 14},
    {"O", 16},    {"F", 19},    {"Ne", 20},   {"Na", 23},   {"Mg", 24},   {"Al", 27},   {"Si", 28},
    {"P", 31},    {"S", 32},    {"Cl", 35.5}, {"Ar", 40},   {"K", 39},    {"Ca", 40},   {"Sc", 45},
    {"Ti", 48},   {"V", 51},    {"Cr", 52},   {"Mn", 55},   {"Fe", 56},   {"Co", 59},   {"Ni", 59},
    {"Cu", 64},   {"Zn", 65},   {"Ga", 70},   {"Ge", 73},   {"As", 75},   {"Se", 79},   {"Br", 80},
    {"Kr", 84},   {"Rb", 85.5}, {"Sr", 88},   {"Y", 89},    {"Zr", 91},   {"Nb", 93},   {"Mo", 96},
    {"Tc", 98},   {"Ru", 101},  {"Rh", 103},  {"Pd", 106},  {"Ag", 108},  {"Cd", 112},  {"In", 115},
    {"Sn", 119},  {"Sb", 122},  {"Te", 128},  {"I", 127},   {"Xe", 131},  {"Cs", 133},  {"Ba", 137},
    {"La", 139},  {"Pt", 195},  {"Au", 197},  {"Hg", 201},  {"Pb", 207},  {"Bi", 209},  {"Ra", 226},
    {"U", 238},
};

const QHash<QString, double>& table() {
    static const QHash<QString, double> masses = [] {
        QHash<QString, double> made;
        for (const Entry& e : kMasses) made.insert(QString::fromLatin1(e.symbol), e.mass);
        return made;
    }();
    return masses;
}

} // namespace

std::optional<double> examMass(const QString& symbol) {
    const auto it = table().constFind(symbol);
    if (it == table().constEnd()) return std::nullopt;
    return *it;
}

QString examMassText(const QString& symbol) {
    const auto mass = examMass(symbol);
    return mass ? QString::number(*mass, 'g', 6) : QString();
}

int examMassCount() { return int(table().size()); }

} // namespace qb
