#include "quillbrook_desktop/screens/tools/atom/atom_model.h"

#include "quillbrook_desktop/screens/tools/script_text.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <map>

namespace qb::atom {

namespace {

const QString kMinus = QStringLiteral("\u2212");

QString num(int n) { return QString::number(n); }

QString joined(const std::vector<int>& values, const QString& separator) {
    QStringList parts;
    for (int v : values) parts << num(v);
    return parts.join(separator);
}

} // namespace

QString chargeOf(int charge, const QString& minus) {
    if (charge == 0) return {};
    const QString sign = charge >= 1 ? QStringLiteral("+") : minus;
    const int size = std::abs(charge);
    return size == 1 ? sign : num(size) + sign;
}

QString ionOf(const QString& symbol, int charge) { return symbol + superscript(chargeOf(charge)); }

QString listing(const QStringList& items) {
    if (items.size() <= 1) return items.isEmpty() ? QString() : items.first();
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

std::optional<double> ram(const Isotopes& isotopes) {
    double weighted = 0, total = 0;
    for (const Isotope& i : isotopes) {
        weighted += i.mass * i.abundance;
        total += i.abundance;
    }
    if (total == 0 || !std::isfinite(total) || !std::isfinite(weighted)) return std::nullopt;
    return weighted / total;
}

QString a2(double x) {
    if (!std::isfinite(x)) return QStringLiteral("\u2014");
    double scaled = x * 100;
    scaled += scaled < 0 ? -1e-7 : 1e-7;
    double rounded = std::round(scaled) / 100;  // std::round takes halves away from zero
    if (rounded == 0) rounded = 0;              // no "-0"
    QString text = QString::number(rounded, 'f', 2);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return text;
}

int commonMass(int z) {
    const auto& all = ElementInfo::all();
    if (z < 1 || z > int(all.size())) return 0;
    bool ok = false;
    const double mass = all[std::size_t(z - 1)].mass.toDouble(&ok);
    return ok ? int(std::lround(mass)) : 0;
}

std::optional<int> usualCharge(int z) {
    if (z == 1) return 1;
    if (z == 2 || z == 10 || z == 18) return 0;
    const std::vector<int> shells = Atom::shellsFor(z);
    const int e = shells.empty() ? 0 : shells.back();
    if (e > 4) return e - 8;
    if (e == 4 || z == 5) return std::nullopt;
    return e;
}

const std::vector<IsotopeRow>& isotopeTable() {
    static const std::vector<IsotopeRow> rows = {
        {QStringLiteral("Chlorine"), {{35, 75.0}, {37, 25.0}}},
        {QStringLiteral("Copper"), {{63, 69.0}, {65, 31.0}}},
        {QStringLiteral("Boron"), {{10, 20.0}, {11, 80.0}}},
        {QStringLiteral("Neon"), {{20, 90.0}, {22, 10.0}}},
        {QStringLiteral("Magnesium"), {{24, 79.0}, {25, 10.0}, {26, 11.0}}},
        {QStringLiteral("Lithium"), {{6, 7.5}, {7, 92.5}}},
    };
    return rows;
}

const IsotopeRow* isotopeRow(const QString& name) {
    for (const IsotopeRow& row : isotopeTable())
        if (row.name.compare(name, Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

const std::vector<int>& naturalMassNumbers(int z) {
    static const std::map<int, std::vector<int>> table = {
        {1, {1, 2, 3}},      {2, {3, 4}},         {3, {6, 7}},         {4, {9}},
        {5, {10, 11}},       {6, {12, 13, 14}},   {7, {14, 15}},       {8, {16, 17, 18}},
        {9, {19}},           {10, {20, 21, 22}},  {11, {23}},          {12, {24, 25, 26}},
        {13, {27}},          {14, {28, 29, 30}},  {15, {31}},          {16, {32, 33, 34, 36}},
        {17, {35, 37}},      {18, {36, 38, 40}},  {19, {39, 40, 41}},  {20, {40, 42, 43, 44, 46, 48}},
    };
    static const std::vector<int> none;
    const auto it = table.find(z);
    return it == table.end() ? none : it->second;
}

bool radioactiveIsotope(int z, int a) { return (z == 1 && a == 3) || (z == 6 && a == 14) || (z == 19 && a == 40); }

namespace {

const QHash<QString, QString>& anionNames() {
    static const QHash<QString, QString> names = {
        {QStringLiteral("Hydrogen"), QStringLiteral("Hydride")},
        {QStringLiteral("Nitrogen"), QStringLiteral("Nitride")},
        {QStringLiteral("Oxygen"), QStringLiteral("Oxide")},
        {QStringLiteral("Fluorine"), QStringLiteral("Fluoride")},
        {QStringLiteral("Phosphorus"), QStringLiteral("Phosphide")},
        {QStringLiteral("Sulphur"), QStringLiteral("Sulphide")},
        {QStringLiteral("Chlorine"), QStringLiteral("Chloride")},
    };
    return names;
}

} // namespace

const ElementInfo& Atom::element() const {
    const auto& all = ElementInfo::all();
    const int index = std::clamp(protons, 1, int(all.size())) - 1;
    return all[std::size_t(index)];
}

std::vector<int> Atom::shellsFor(int electrons) {
    std::vector<int> shells;
    int left = std::max(0, electrons);
    for (int capacity : {2, 8, 8, 2}) {
        if (left <= 0) break;
        const int here = std::min(left, capacity);
        shells.push_back(here);
        left -= here;
    }
    return shells;
}

QString Atom::shellsText() const {
    const std::vector<int> s = shells();
    return s.empty() ? QStringLiteral("none") : joined(s, QStringLiteral(", "));
}

QString Atom::chargeText() const { return chargeOf(charge(), kMinus); }

QString Atom::signedText() const {
    const int q = charge();
    if (q == 0) return QStringLiteral("0");
    return (q < 0 ? kMinus : QStringLiteral("+")) + num(std::abs(q));
}

QString Atom::isotope() const { return element().name + u'-' + num(massNumber()); }

QString Atom::name() const {
    const QString& elementName = element().name;
    if (electrons == protons) return isotope();
    if (electrons < protons) return elementName + QStringLiteral(" ion");
    return anionNames().value(elementName, elementName) + QStringLiteral(" ion");
}

QString Atom::what(bool capital) const {
    if (electrons == protons)
        return (capital ? QStringLiteral("A neutral atom: ") : QStringLiteral("a neutral atom: ")) + name();
    return (capital ? QStringLiteral("An ion: ") : QStringLiteral("an ion: ")) + ionOf(element().symbol, charge()) +
           QStringLiteral(", the ") + name().toLower();
}

bool Atom::natural() const {
    const auto& masses = naturalMassNumbers(protons);
    return std::find(masses.begin(), masses.end(), massNumber()) != masses.end();
}

QString Atom::found() const {
    const ElementInfo& e = element();
    const QString lower = e.name.toLower();
    const auto& masses = naturalMassNumbers(protons);
    QStringList list;
    for (int m : masses) list << num(m);
    const QString listText = listing(list);
    if (natural()) {
        if (radioactiveIsotope(protons, massNumber()))
            return isotope() + QStringLiteral(" is a natural isotope of ") + lower + QStringLiteral(", and radioactive.");
        if (masses.size() == 1) return isotope() + QStringLiteral(" is the only natural isotope of ") + lower + u'.';
        static const char* const kCounts[] = {"", "one", "two", "three", "four", "five", "six"};
        const QString count = masses.size() < 7 ? QString::fromLatin1(kCounts[masses.size()]) : num(int(masses.size()));
        return isotope() + QStringLiteral(" is one of ") + lower + QStringLiteral("'s ") + count +
               QStringLiteral(" natural isotopes, with mass numbers ") + listText + u'.';
    }
    return e.name + QStringLiteral(" with ") + num(neutrons) +
           (neutrons == 1 ? QStringLiteral(" neutron") : QStringLiteral(" neutrons")) +
           QStringLiteral(" is not found in nature: its natural ") +
           (masses.size() == 1 ? QStringLiteral("isotope has mass number") : QStringLiteral("isotopes have mass numbers")) +
           u' ' + listText + u'.';
}

QString Atom::tendency() const {
    const int z = protons;
    const ElementInfo& e = element();
    if (z == 1)
        return QStringLiteral("Hydrogen has 1 electron: it loses it to form H\u207A, or shares it in covalent bonds.");
    const std::optional<int> charge = usualCharge(z);
    if (charge == 0) return e.name + QStringLiteral("'s outer shell is full: it forms no ions and hardly reacts.");
    const std::vector<int> shells = shellsFor(z);
    const int outer = shells.empty() ? 0 : shells.back();
    QString text = e.name + QStringLiteral(" has ") + num(outer) + QStringLiteral(" outer ") +
                   (outer == 1 ? QStringLiteral("electron") : QStringLiteral("electrons"));
    if (!charge) return text + QStringLiteral(": it shares them in covalent bonds rather than forming ions.");
    const QString ion = ionOf(e.symbol, *charge);
    const auto& all = ElementInfo::all();
    const int gasZ = z - *charge;
    const QString gas = gasZ >= 1 && gasZ <= int(all.size()) ? all[std::size_t(gasZ - 1)].name.toLower() : QString();
    if (*charge < 0)
        return text + QStringLiteral(": it gains ") + num(-*charge) + QStringLiteral(" to form ") + ion +
               QStringLiteral(", with the full shells of ") + gas + u'.';
    return text + QStringLiteral(": it loses ") + (outer == 1 ? QStringLiteral("it") : QStringLiteral("them")) +
           QStringLiteral(" to form ") + ion + QStringLiteral(", with the full shells of ") + gas + u'.';
}

// Practice.

QString AtomQuestion::answerText() const {
    QString text = expected;
    text.replace(u',', QStringLiteral(", "));
    return text + unit;
}

bool AtomQuestion::check(const QString& typed) const {
    if (kind == 2) {
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        QStringList runs;
        for (auto it = digits.globalMatch(typed); it.hasNext();) runs << it.next().captured();
        return runs.join(u',') == expected;
    }
    if (!answer) return false;
    return numericCheck(typed, *answer, Tolerance{.fraction = 0.005, .floor = 0.01});
}

AtomQuestion AtomQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

namespace {

const ElementInfo& elementOf(int z) { return ElementInfo::all()[std::size_t(z - 1)]; }

} // namespace

AtomQuestion AtomQuestion::make(int kind, SeededRandom& rng) {
    int z = int(rng.nextInt(20)) + 1;
    AtomQuestion q;
    q.kind = kind;
    const auto numeric = [&q](double value, const QString& text) {
        q.answer = value;
        q.expected = text;
    };
    switch (kind) {
    case 0: {
        const ElementInfo& e = elementOf(z);
        const int a = pick(rng, naturalMassNumbers(z));
        q.text = QStringLiteral("How many neutrons are there in an atom of %1 with mass number %2? (Its atomic number is %3.)")
                     .arg(e.name.toLower(), num(a), num(z));
        q.working = {QStringLiteral("Neutrons = mass number \u2212 atomic number (the number of protons)"),
                     QStringLiteral("= %1 \u2212 %2 = %3").arg(num(a), num(z), num(a - z))};
        numeric(a - z, num(a - z));
        break;
    }
    case 1: {
        static const std::vector<std::pair<int, int>> ions = {{3, 1},  {11, 1}, {12, 2}, {13, 3}, {19, 1}, {20, 2},
                                                              {7, -3}, {8, -2}, {9, -1}, {16, -2}, {17, -1}};
        const auto [ionZ, charge] = pick(rng, ions);
        z = ionZ;
        const ElementInfo& e = elementOf(z);
        const int size = std::abs(charge);
        q.text = QStringLiteral("How many electrons are there in the ion %1? (The atomic number of %2 is %3.)")
                     .arg(ionOf(e.symbol, charge), e.name.toLower(), num(z));
        q.working = {QStringLiteral("A neutral atom has %1 electrons, as many as its protons.").arg(num(z)),
                     QStringLiteral("A charge of ") + chargeOf(charge, kMinus) + QStringLiteral(" means ") + num(size) +
                         (size == 1 ? QStringLiteral(" electron") : QStringLiteral(" electrons")) +
                         (charge < 0 ? QStringLiteral(" gained: ") + num(z) + QStringLiteral(" + ")
                                     : QStringLiteral(" lost: ") + num(z) + QStringLiteral(" \u2212 ")) +
                         num(size) + QStringLiteral(" = ") + num(z - charge)};
        numeric(z - charge, num(z - charge));
        break;
    }
    case 2: {
        const ElementInfo& e = elementOf(z);
        const std::vector<int> shells = Atom::shellsFor(z);
        q.text = QStringLiteral("Write the electron configuration (the electrons in each shell) of %1, atomic number %2.")
                     .arg(e.name.toLower(), num(z));
        q.working = {QStringLiteral("Fill the shells in order: 2 in the first, 8 in the second, 8 in the third, then the fourth."),
                     num(z) + QStringLiteral(" electrons: ") + joined(shells, QStringLiteral(", "))};
        q.expected = joined(shells, QStringLiteral(","));
        break;
    }
    case 3: {
        const auto& rows = isotopeTable();
        const IsotopeRow& row = pick(rng, rows);
        QStringList parts, products;
        for (const Isotope& i : row.isotopes) {
            parts << a2(i.abundance) + QStringLiteral("% of mass number ") + num(i.mass);
            products << num(i.mass) + QStringLiteral(" \u00D7 ") + a2(i.abundance);
        }
        const QString answer = a2(ram(row.isotopes).value_or(0));
        q.text = row.name + QStringLiteral(" is made of ") + listing(parts) + QStringLiteral(". Find its relative atomic mass.");
        q.working = {QStringLiteral("Relative atomic mass = the average mass, weighted by abundance"),
                     QStringLiteral("= (") + products.join(QStringLiteral(" + ")) + QStringLiteral(") \u00F7 100"),
                     QStringLiteral("= ") + answer};
        numeric(answer.toDouble(), answer);
        break;
    }
    case 4: {
        const auto [p, r] = pick(rng, {std::pair{35, 37}, std::pair{63, 65}, std::pair{10, 11}, std::pair{20, 22},
                                       std::pair{6, 7}});
        const int c = pick(rng, {20, 25, 40, 60, 75, 80, 90});
        const double big = double(p * c + r * (100 - c));  // 100 R, exactly
        const double mean = big / 100;
        q.text = QStringLiteral("An element has two isotopes, of mass numbers %1 and %2, and a relative atomic mass of %3. "
                                "What percentage of it is the isotope of mass %1?")
                     .arg(num(p), num(r), a2(mean));
        q.working = {QStringLiteral("Let x% have mass %1; the rest, (100 \u2212 x)%, mass %2.").arg(num(p), num(r)),
                     QStringLiteral("%1x + %2(100 \u2212 x) = 100 \u00D7 %3 = %4").arg(num(p), num(r), a2(mean), a2(big)),
                     QStringLiteral("%1 \u2212 %2x = %3, so x = %4").arg(num(100 * r), num(r - p), a2(big), a2(c))};
        q.unit = QStringLiteral("%");
        numeric(c, a2(c));
        break;
    }
    default: {
        q.kind = 5;
        const ElementInfo& e = elementOf(z);
        const std::vector<int> shells = Atom::shellsFor(z);
        q.text = QStringLiteral("The electron configuration of a neutral atom is ") + joined(shells, QStringLiteral(", ")) +
                 QStringLiteral(". What is the atomic number of the element?");
        q.working = {QStringLiteral("A neutral atom has as many protons as electrons: ") +
                         (shells.size() == 1 ? QString() : joined(shells, QStringLiteral(" + ")) + QStringLiteral(" = ")) +
                         num(z) + u'.',
                     QStringLiteral("Atomic number %1: %2 (%3).").arg(num(z), e.name.toLower(), e.symbol)};
        numeric(z, num(z));
        break;
    }
    }
    q.z = z;
    return q;
}

} // namespace qb::atom
