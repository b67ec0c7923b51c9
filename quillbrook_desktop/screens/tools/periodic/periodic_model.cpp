#include "quillbrook_desktop/screens/tools/periodic/periodic_model.h"

#include "quillbrook_desktop/screens/tools/chemistry/formula_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::periodic {

Colours blockColours(const QString& block) {
    if (block == u"s") return {0xFFFFDCDC, 0xFFB42318};
    if (block == u"p") return {0xFFFFF2C2, 0xFF7A5300};
    if (block == u"d") return {0xFFDCE8FF, 0xFF1D3A8A};
    return {0xFFDDF3E6, 0xFF05603A};
}

Colours stateColours(const QString& state) {
    if (state == u"s") return {0xFFE9EBF5, 0xFF3B4170};
    if (state == u"l") return {0xFFD6ECFF, 0xFF0B5CAD};
    if (state == u"g") return {0xFFFFE0F0, 0xFFA0186A};
    return {0xFFF7F8FD, 0xFF8A92C9};
}

Colours coloursOf(const ElementInfo& element, const QString& colourBy) {
    if (colourBy == u"block") return blockColours(element.block());
    if (colourBy == u"state") return stateColours(element.state);
    const FamilyLook& look = familyLook(element.family);
    return {look.fill, look.ink};
}

const std::vector<Family>& families() {
    static const std::vector<Family> all = {Family::alkali,   Family::alkaline, Family::transition, Family::post,
                                            Family::metalloid, Family::nonmetal, Family::halogen,    Family::noble,
                                            Family::lanthanide, Family::actinide};
    return all;
}

QString familyKey(Family family) {
    switch (family) {
    case Family::alkali: return QStringLiteral("alkali");
    case Family::alkaline: return QStringLiteral("alkaline");
    case Family::transition: return QStringLiteral("transition");
    case Family::post: return QStringLiteral("post");
    case Family::metalloid: return QStringLiteral("metalloid");
    case Family::nonmetal: return QStringLiteral("nonmetal");
    case Family::halogen: return QStringLiteral("halogen");
    case Family::noble: return QStringLiteral("noble");
    case Family::lanthanide: return QStringLiteral("lanthanide");
    case Family::actinide: return QStringLiteral("actinide");
    }
    return {};
}

std::optional<Family> familyFromKey(const QString& key) {
    for (Family f : families())
        if (familyKey(f) == key) return f;
    return std::nullopt;
}

bool matches(const ElementInfo& element, std::optional<Family> filter, const QString& search) {
    if (filter && element.family != *filter) return false;
    const QString q = search.trimmed().toLower();
    return q.isEmpty() || q == element.symbol.toLower() || element.name.toLower().startsWith(q) ||
           q == QString::number(element.z);
}

const ElementInfo* findElement(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t.isEmpty()) return nullptr;
    bool isNumber = false;
    const int z = t.toInt(&isNumber);
    if (isNumber) {
        const auto& byZ = ElementInfo::byZ();
        const auto it = byZ.constFind(z);
        return it == byZ.constEnd() ? nullptr : *it;
    }
    for (const ElementInfo& e : ElementInfo::all())
        if (e.symbol.toLower() == t || e.name.toLower() == t) return &e;
    if (t.size() >= 3)
        for (const ElementInfo& e : ElementInfo::all())
            if (e.name.toLower().startsWith(t)) return &e;
    return nullptr;
}

const ElementInfo* selectionAfterSearch(const ElementInfo* selected, std::optional<Family> filter, const QString& search) {
    std::vector<const ElementInfo*> lit;
    for (const ElementInfo& e : ElementInfo::all())
        if (matches(e, filter, search)) lit.push_back(&e);
    if (lit.size() == 1) return lit.front();
    if (lit.empty()) return selected;
    if (search.trimmed().isEmpty()) return selected;
    if (std::find(lit.begin(), lit.end(), selected) != lit.end()) return selected;
    return lit.front();
}

QString litText(std::optional<Family> filter, const QString& search) {
    if (!filter) return QStringLiteral("every element");
    QStringList symbols;
    for (const ElementInfo& e : ElementInfo::all())
        if (matches(e, filter, search)) symbols << e.symbol;
    return symbols.join(QStringLiteral(", "));
}

int cellSize(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return 0;
    return int(std::floor(std::min(width / 18, height / 9.5)));
}

QRectF cellRect(const ElementInfo& element, int s) {
    const auto [row, col] = element.place();
    const double top = row >= 8 ? (row - 0.5) * s : row * s;
    return QRectF(col * s, top, s, s);
}

std::vector<Placeholder> placeholders(int s) {
    return {{QRectF(2 * s, 5 * s, s, s), QStringLiteral("57\u201371")},
            {QRectF(2 * s, 6 * s, s, s), QStringLiteral("89\u2013103")}};
}

QRectF legendRect(int s) { return QRectF(2.2 * s, 2, 9.6 * s, 2.9 * s); }

bool radioactive(int z) { return z == 43 || z == 61 || z > 83; }

QString groupText(const ElementInfo& element) {
    const std::optional<int> group = element.group();
    if (!group) return familyLook(element.family).plural + QStringLiteral(", in the f-block");
    const std::optional<QString> roman = element.romanGroup();
    return roman ? QStringLiteral("%1 (Group %2)").arg(*group).arg(*roman) : QString::number(*group);
}

QString stateText(const ElementInfo& element) {
    if (element.state == u"s") return QStringLiteral("Solid");
    if (element.state == u"l") return QStringLiteral("Liquid");
    if (element.state == u"g") return QStringLiteral("Gas");
    return QStringLiteral("Not known: never seen in bulk");
}

QString electronegativityText(double value) {
    QString text = QString::number(value, 'g', 6);
    if (!text.contains(u'.')) text += QStringLiteral(".0");
    return text;
}

QString massText(const ElementInfo& element, const QString& gap, const QString& missing) {
    if (element.mass.isEmpty()) return missing;
    // The masses exam papers use: the chemistry tools' one table.
    const auto& exams = chem::examMasses();
    const auto exam = exams.constFind(element.symbol);
    if (exam == exams.constEnd()) return element.mass;
    return element.mass + gap + QStringLiteral("(exams use ") + QString::number(*exam, 'g', 6) + u')';
}

namespace {
QString configValue(const ElementInfo& e) {
    return e.configText() + (e.z >= 104 ? QStringLiteral(" (predicted)") : QString());
}
QString shellsValue(const ElementInfo& e) {
    QStringList parts;
    for (int n : e.shells()) parts << QString::number(n);
    return parts.join(QStringLiteral(", "));
}
} // namespace

std::vector<Fact> facts(const ElementInfo& e) {
    std::vector<Fact> list;
    list.push_back({QStringLiteral("Relative atomic mass"),
                    massText(e, QStringLiteral("  "), QStringLiteral("Not set: only a few atoms have ever been made"))});
    list.push_back({QStringLiteral("Group"), groupText(e)});
    list.push_back({QStringLiteral("Period"), QString::number(e.period())});
    list.push_back({QStringLiteral("Block"), e.block() + QStringLiteral("-block")});
    list.push_back({QStringLiteral("Electron configuration"), configValue(e)});
    if (e.z > 2) list.push_back({QStringLiteral("Short form"), e.shortConfig()});
    list.push_back({QStringLiteral("Electrons per shell"), shellsValue(e)});
    if (const auto valency = e.valency()) list.push_back({QStringLiteral("Common valency"), *valency});
    if (const auto en = e.electronegativity())
        list.push_back({QStringLiteral("Electronegativity"), electronegativityText(*en) + QStringLiteral(" (Pauling)")});
    list.push_back({QStringLiteral("At room temperature"), stateText(e)});
    list.push_back({QStringLiteral("Protons and electrons"), QString::number(e.z) + QStringLiteral(" each, in a neutral atom")});
    if (radioactive(e.z))
        list.push_back({QStringLiteral("Radioactive"),
                        e.z < 104 ? QStringLiteral("Yes: it has no stable isotope")
                                  : QStringLiteral("Yes: only a few atoms have ever been made, and they decay quickly")});
    return list;
}

ShellsLayout shellsLayout(const ElementInfo& element, double width, double height, double t) {
    ShellsLayout layout;
    if (!std::isfinite(width) || !std::isfinite(height) || width < 76 || height < 76) return layout;
    if (!std::isfinite(t)) t = 0;
    const std::vector<int> shells = element.shells();
    const int n = int(shells.size());
    layout.centre = QPointF(width / 2, height / 2);
    layout.drawn = true;
    const double g = n <= 1 ? 0 : (height / 2 - 38) / (n - 1);
    for (int i = 0; i < n; ++i) {
        ShellRing ring;
        ring.radius = 32 + g * i;
        ring.outer = i == n - 1;
        const int m = shells[std::size_t(i)];
        ring.dot = m >= 25 ? 2.6 : 3.6;
        const double d = i % 2 == 0 ? 1 : -1;
        for (int j = 0; j < m; ++j) {
            const double angle = (double(j) / m + d * t / (0.6 * i + 1)) * 2 * std::numbers::pi - std::numbers::pi / 2;
            ring.electrons.push_back(layout.centre + QPointF(ring.radius * std::cos(angle), ring.radius * std::sin(angle)));
        }
        layout.rings.push_back(std::move(ring));
    }
    return layout;
}

} // namespace qb::periodic
