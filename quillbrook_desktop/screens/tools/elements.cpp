#include "quillbrook_desktop/screens/tools/elements.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qb {

namespace {

// Atomic number, symbol, name, mass as printed ("-" for none), family code
// and state, one element a line.
constexpr const char* kElementTable = R"(
1 H Hydrogen 1.008 NM g
2 He Helium 4.0026 NG g
3 Li Lithium 6.94 AM s
4 Be Beryllium 9.0122 AE s
5 B Boron 10.81 MD s
6 C Carbon 12.011 NM s
7 N Nitrogen 14.007 NM g
8 O Oxygen 15.999 NM g
9 F Fluorine 18.998 HA g
10 Ne Neon 20.180 NG g
11 Na Sodium 22.990 AM s
12 Mg Magnesium 24.305 AE s
13 Al Aluminium 26.982 PM s
14 Si Silicon 28.085 MD s
15 P Phosphorus 30.974 NM s
16 S Sulphur 32.06 NM s
17 Cl Chlorine 35.45 HA g
18 Ar Argon 39.948 NG g
19 K Potassium 39.098 AM s
20 Ca Calcium 40.078 AE s
21 Sc Scandium 44.956 TM s
22 Ti Titanium 47.867 TM s
23 V Vanadium 50.942 TM s
24 Cr Chromium 51.996 TM s
25 Mn Manganese 54.938 TM s
26 Fe Iron 55.845 TM s
27 Co Cobalt 58.933 TM s
28 Ni Nickel 58.693 TM s
29 Cu Copper 63.546 TM s
30 Zn Zinc 65.38 TM s
31 Ga Gallium 69.723 PM s
32 Ge Germanium 72.630 MD s
33 As Arsenic 74.922 MD s
34 Se Selenium 78.971 NM s
35 Br Bromine 79.904 HA l
36 Kr Krypton 83.798 NG g
37 Rb Rubidium 85.468 AM s
38 Sr Strontium 87.62 AE s
39 Y Yttrium 88.906 TM s
40 Zr Zirconium 91.224 TM s
41 Nb Niobium 92.906 TM s
42 Mo Molybdenum 95.95 TM s
43 Tc Technetium [98] TM s
44 Ru Ruthenium 101.07 TM s
45 Rh Rhodium 102.91 TM s
46 Pd Palladium 106.42 TM s
47 Ag Silver 107.87 TM s
48 Cd Cadmium 112.41 TM s
49 In Indium 114.82 PM s
50 Sn Tin 118.71 PM s
51 Sb Antimony 121.76 MD s
52 Te Tellurium 127.60 MD s
53 I Iodine 126.90 HA s
54 Xe Xenon 131.29 NG g
55 Cs Caesium 132.91 AM s
56 Ba Barium 137.33 AE s
57 La Lanthanum 138.91 LA s
58 Ce Cerium 140.12 LA s
59 Pr Praseodymium 140.91 LA s
60 Nd Neodymium 144.24 LA s
61 Pm Promethium [145] LA s
62 Sm Samarium 150.36 LA s
63 Eu Europium 151.96 LA s
64 Gd Gadolinium 157.25 LA s
65 Tb Terbium 158.93 LA s
66 Dy Dysprosium 162.50 LA s
67 Ho Holmium 164.93 LA s
68 Er Erbium 167.26 LA s
69 Tm Thulium 168.93 LA s
70 Yb Ytterbium 173.05 LA s
71 Lu Lutetium 174.97 LA s
72 Hf Hafnium 178.49 TM s
73 Ta Tantalum 180.95 TM s
74 W Tungsten 183.84 TM s
75 Re Rhenium 186.21 TM s
76 Os Osmium 190.23 TM s
77 Ir Iridium 192.22 TM s
78 Pt Platinum 195.08 TM s
79 Au Gold 196.97 TM s
80 Hg Mercury 200.59 TM l
81 Tl Thallium 204.38 PM s
82 Pb Lead 207.2 PM s
83 Bi Bismuth 208.98 PM s
84 Po Polonium [209] PM s
85 At Astatine [210] HA s
86 Rn Radon [222] NG g
87 Fr Francium [223] AM ?
88 Ra Radium [226] AE s
89 Ac Actinium [227] AC s
90 Th Thorium 232.04 AC s
91 Pa Protactinium 231.04 AC s
92 U Uranium 238.03 AC s
93 Np Neptunium [237] AC s
94 Pu Plutonium [244] AC s
95 Am Americium [243] AC s
96 Cm Curium [247] AC s
97 Bk Berkelium [247] AC s
98 Cf Californium [251] AC s
99 Es Einsteinium [252] AC s
100 Fm Fermium [257] AC ?
101 Md Mendelevium [258] AC ?
102 No Nobelium [259] AC ?
103 Lr Lawrencium [266] AC ?
104 Rf Rutherfordium - TM ?
105 Db Dubnium - TM ?
106 Sg Seaborgium - TM ?
107 Bh Bohrium - TM ?
108 Hs Hassium - TM ?
109 Mt Meitnerium - TM ?
110 Ds Darmstadtium - TM ?
111 Rg Roentgenium - TM ?
112 Cn Copernicium - TM ?
113 Nh Nihonium - PM ?
114 Fl Flerovium - PM ?
115 Mc Moscovium - PM ?
116 Lv Livermorium - PM ?
117 Ts Tennessine - HA ?
118 Og Oganesson - NG ?
)";

constexpr std::array<const char*, 10> kFamilyCodes = {"AM", "AE", "TM", "PM", "MD", "NM", "HA", "NG", "LA", "AC"};

std::vector<ElementInfo> parseElementTable() {
    std::vector<ElementInfo> out;
    const QStringList lines = QString::fromUtf8(kElementTable).trimmed().split(u'\n');
    for (const QString& line : lines) {
        const QStringList f = line.trimmed().split(u' ');
        if (f.size() != 6) continue;
        ElementInfo e;
        e.z = f[0].toInt();
        e.symbol = f[1];
        e.name = f[2];
        e.mass = f[3] == QLatin1StringView("-") ? QString() : f[3];
        const auto code = std::find_if(kFamilyCodes.begin(), kFamilyCodes.end(),
                                       [&](const char* c) { return f[4] == QLatin1StringView(c); });
        if (code == kFamilyCodes.end()) throw std::logic_error("element table: unknown family code");
        e.family = static_cast<Family>(code - kFamilyCodes.begin());
        e.state = f[5];
        out.push_back(std::move(e));
    }
    return out;
}

// The subshells in the order they fill.
struct FillStep {
    int shell;
    char subshell;
};
constexpr std::array<FillStep, 19> kFillOrder{{{1, 's'}, {2, 's'}, {2, 'p'}, {3, 's'}, {3, 'p'}, {4, 's'}, {3, 'd'},
                                               {4, 'p'}, {5, 's'}, {4, 'd'}, {5, 'p'}, {6, 's'}, {4, 'f'}, {5, 'd'},
                                               {6, 'p'}, {7, 's'}, {5, 'f'}, {6, 'd'}, {7, 'p'}}};

int subshellRank(char s) { return s == 's' ? 0 : s == 'p' ? 1 : s == 'd' ? 2 : 3; }
int subshellCapacity(char s) { return 2 + 4 * subshellRank(s); }

// Elements whose configuration breaks the filling order: the terms after
// their noble-gas core.
struct ConfigException {
    int z;
    const char* terms;
};
constexpr std::array<ConfigException, 20> kConfigExceptions{{
    {24, "3d5 4s1"},       {29, "3d10 4s1"},      {41, "4d4 5s1"},     {42, "4d5 5s1"},     {44, "4d7 5s1"},
    {45, "4d8 5s1"},       {46, "4d10"},          {47, "4d10 5s1"},    {57, "5d1 6s2"},     {58, "4f1 5d1 6s2"},
    {64, "4f7 5d1 6s2"},   {78, "4f14 5d9 6s1"},  {79, "4f14 5d10 6s1"}, {89, "6d1 7s2"},   {90, "6d2 7s2"},
    {91, "5f2 6d1 7s2"},   {92, "5f3 6d1 7s2"},   {93, "5f4 6d1 7s2"}, {96, "5f7 6d1 7s2"}, {103, "5f14 7s2 7p1"},
}};

std::vector<ElectronTerm> configurationOf(int z) {
    std::vector<ElectronTerm> terms;
    const auto exception = std::find_if(kConfigExceptions.begin(), kConfigExceptions.end(),
                                        [z](const ConfigException& e) { return e.z == z; });
    if (exception != kConfigExceptions.end()) {
        for (const int core : {86, 54, 36, 18}) {
            if (core < z) {
                terms = configurationOf(core);
                break;
            }
        }
        for (const QString& term : QString::fromLatin1(exception->terms).split(u' ')) {
            terms.push_back({term[0].digitValue(), static_cast<char>(term[1].toLatin1()), term.mid(2).toInt()});
        }
    } else {
        int left = z;
        for (const FillStep& step : kFillOrder) {
            if (left <= 0) break;
            const int n = std::min(left, subshellCapacity(step.subshell));
            terms.push_back({step.shell, step.subshell, n});
            left -= n;
        }
    }
    std::stable_sort(terms.begin(), terms.end(), [](const ElectronTerm& a, const ElectronTerm& b) {
        return a.shell != b.shell ? a.shell < b.shell : subshellRank(a.subshell) < subshellRank(b.subshell);
    });
    return terms;
}

} // namespace

const FamilyLook& familyLook(Family family) {
    static const std::array<FamilyLook, 10> looks{{
        {QStringLiteral("Alkali metals"), QStringLiteral("Alkali metal"), 0xFFFFDCDC, 0xFFB42318},
        {QStringLiteral("Alkaline earth metals"), QStringLiteral("Alkaline earth metal"), 0xFFFFE6CC, 0xFFB54708},
        {QStringLiteral("Transition metals"), QStringLiteral("Transition metal"), 0xFFFFF2C2, 0xFF7A5300},
        {QStringLiteral("Other metals"), QStringLiteral("Metal"), 0xFFDDF3E6, 0xFF05603A},
        {QStringLiteral("Metalloids"), QStringLiteral("Metalloid"), 0xFFD5F4F0, 0xFF0E6E64},
        {QStringLiteral("Other non-metals"), QStringLiteral("Non-metal"), 0xFFDCE8FF, 0xFF1D3A8A},
        {QStringLiteral("Halogens"), QStringLiteral("Halogen"), 0xFFE9E2FF, 0xFF5A35C8},
        {QStringLiteral("Noble gases"), QStringLiteral("Noble gas"), 0xFFFFE0F0, 0xFFA0186A},
        {QStringLiteral("Lanthanides"), QStringLiteral("Lanthanide"), 0xFFDDF2FB, 0xFF0B6A8A},
        {QStringLiteral("Actinides"), QStringLiteral("Actinide"), 0xFFF1E6FF, 0xFF7E22CE},
    }};
    return looks[static_cast<std::size_t>(family)];
}

const std::vector<ElementInfo>& ElementInfo::all() {
    static const std::vector<ElementInfo> elements = parseElementTable();
    return elements;
}

const QHash<QString, const ElementInfo*>& ElementInfo::bySymbol() {
    static const QHash<QString, const ElementInfo*> map = [] {
        QHash<QString, const ElementInfo*> m;
        for (const ElementInfo& e : all()) m.insert(e.symbol, &e);
        return m;
    }();
    return map;
}

std::vector<ElectronTerm> ElementInfo::configuration() const { return configurationOf(z); }

std::vector<int> ElementInfo::shells() const {
    std::vector<int> out;
    for (const ElectronTerm& t : configuration()) {
        if (static_cast<int>(out.size()) < t.shell) out.resize(static_cast<std::size_t>(t.shell), 0);
        out[static_cast<std::size_t>(t.shell - 1)] += t.electrons;
    }
    return out;
}

namespace {

struct ZText {
    int z;
    const char* text;
};

// The combining powers taught where the group rule does not give them.
constexpr ZText kValencies[] = {
    {1, "1"},       {6, "4"},          {7, "3, 5"},       {8, "2"},       {9, "1"},       {15, "3, 5"},
    {16, "2, 4, 6"}, {17, "1, 3, 5, 7"}, {21, "3"},        {22, "3, 4"},   {23, "2, 3, 4, 5"}, {24, "2, 3, 6"},
    {25, "2, 4, 7"}, {26, "2, 3"},      {27, "2, 3"},      {28, "2"},      {29, "1, 2"},   {30, "2"},
    {33, "3, 5"},   {34, "2, 4, 6"},   {42, "4, 6"},      {46, "2"},      {47, "1"},      {48, "2"},
    {50, "2, 4"},   {51, "3, 5"},      {52, "2, 4, 6"},   {74, "6"},      {78, "2, 4"},   {79, "1, 3"},
    {80, "1, 2"},   {81, "1, 3"},      {82, "2, 4"},      {83, "3"},      {90, "4"},      {92, "4, 6"},
};

struct ZValue {
    int z;
    double value;
};

constexpr ZValue kElectronegativities[] = {
    {1, 2.2},   {3, 0.98},  {4, 1.57},  {5, 2.04},  {6, 2.55},  {7, 3.04},  {8, 3.44},  {9, 3.98},  {11, 0.93},
    {12, 1.31}, {13, 1.61}, {14, 1.9},  {15, 2.19}, {16, 2.58}, {17, 3.16}, {19, 0.82}, {20, 1.0},  {21, 1.36},
    {22, 1.54}, {23, 1.63}, {24, 1.66}, {25, 1.55}, {26, 1.83}, {27, 1.88}, {28, 1.91}, {29, 1.9},  {30, 1.65},
    {31, 1.81}, {32, 2.01}, {33, 2.18}, {34, 2.55}, {35, 2.96}, {36, 3.0},  {37, 0.82}, {38, 0.95}, {39, 1.22},
    {40, 1.33}, {41, 1.6},  {42, 2.16}, {43, 1.9},  {44, 2.2},  {45, 2.28}, {46, 2.2},  {47, 1.93}, {48, 1.69},
    {49, 1.78}, {50, 1.96}, {51, 2.05}, {52, 2.1},  {53, 2.66}, {54, 2.6},  {55, 0.79}, {56, 0.89}, {74, 2.36},
    {78, 2.28}, {79, 2.54}, {80, 2.0},  {81, 1.62}, {83, 2.02},
};

constexpr int kNobleCores[] = {86, 54, 36, 18, 10, 2};

} // namespace

std::pair<int, int> ElementInfo::place() const {
    if (z == 1) return {0, 0};
    if (z == 2) return {0, 17};
    const auto shortRow = [](int i) { return i < 2 ? i : i + 10; };
    if (z <= 10) return {1, shortRow(z - 3)};
    if (z <= 18) return {2, shortRow(z - 11)};
    if (z <= 36) return {3, z - 19};
    if (z <= 54) return {4, z - 37};
    if (z <= 56) return {5, z - 55};
    if (z <= 71) return {8, z - 55};
    if (z <= 86) return {5, z - 69};
    if (z <= 88) return {6, z - 87};
    if (z <= 103) return {9, z - 87};
    return {6, z - 101};
}

int ElementInfo::period() const {
    const int r = row();
    return r <= 6 ? r + 1 : r - 2;
}

std::optional<int> ElementInfo::group() const {
    if (row() > 7) return std::nullopt;
    return col() + 1;
}

std::optional<QString> ElementInfo::romanGroup() const {
    switch (group().value_or(0)) {
    case 1: return QStringLiteral("I");
    case 2: return QStringLiteral("II");
    case 13: return QStringLiteral("III");
    case 14: return QStringLiteral("IV");
    case 15: return QStringLiteral("V");
    case 16: return QStringLiteral("VI");
    case 17: return QStringLiteral("VII");
    case 18: return QStringLiteral("0");
    default: return std::nullopt;
    }
}

QString ElementInfo::block() const {
    if (row() > 7) return QStringLiteral("f");
    if (col() < 2 || z == 2) return QStringLiteral("s");
    if (col() >= 12) return QStringLiteral("p");
    return QStringLiteral("d");
}

std::optional<QString> ElementInfo::valency() const {
    for (const ZText& entry : kValencies)
        if (entry.z == z) return QString::fromLatin1(entry.text);
    if (z >= 104) return std::nullopt;
    if (family == Family::lanthanide) return QStringLiteral("3");
    switch (group().value_or(0)) {
    case 1:
    case 17: return QStringLiteral("1");
    case 2:
    case 16: return QStringLiteral("2");
    case 13: return QStringLiteral("3");
    case 14: return QStringLiteral("4");
    case 15: return QStringLiteral("3, 5");
    case 18: return QStringLiteral("0");
    default: return std::nullopt;
    }
}

std::optional<double> ElementInfo::electronegativity() const {
    for (const ZValue& entry : kElectronegativities)
        if (entry.z == z) return entry.value;
    return std::nullopt;
}

QString ElementInfo::termsText(const std::vector<ElectronTerm>& terms) {
    QStringList parts;
    for (const ElectronTerm& t : terms)
        parts << QString::number(t.shell) + QLatin1Char(t.subshell) + superscript(t.electrons);
    return parts.join(QLatin1Char(' '));
}

QString ElementInfo::configText() const { return termsText(configuration()); }

QString ElementInfo::shortConfig() const {
    int core = 0;
    for (int candidate : kNobleCores)
        if (candidate < z) {
            core = candidate;
            break;
        }
    if (core == 0) return configText();
    const ElementInfo* coreElement = byZ().value(core);
    QHash<QString, int> coreCounts;
    for (const ElectronTerm& t : coreElement->configuration())
        coreCounts.insert(QString::number(t.shell) + QLatin1Char(t.subshell), t.electrons);
    std::vector<ElectronTerm> kept;
    for (const ElectronTerm& t : configuration()) {
        const auto it = coreCounts.constFind(QString::number(t.shell) + QLatin1Char(t.subshell));
        if (it == coreCounts.constEnd() || *it != t.electrons) kept.push_back(t);
    }
    return QLatin1Char('[') + coreElement->symbol + QStringLiteral("] ") + termsText(kept);
}

const QHash<int, const ElementInfo*>& ElementInfo::byZ() {
    static const QHash<int, const ElementInfo*> map = [] {
        QHash<int, const ElementInfo*> m;
        for (const ElementInfo& e : all()) m.insert(e.z, &e);
        return m;
    }();
    return map;
}

QString subscript(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? QChar(0x2080 + (c.unicode() - '0')) : c;
    return out;
}

} // namespace qb
