#include "quillbrook_desktop/screens/tools/venn/venn_model.h"

namespace qb::venn {

QList<Region> regions(int count) {
    QList<Region> list;
    for (bool a : {false, true})
        for (bool b : {false, true}) {
            list.append({a, b, false});
            if (count == 3) list.append({a, b, true});
        }
    return list;
}

QString regionName(const Region& region, int count, const QStringList& names) {
    const int sets = count == 3 ? 3 : 2;
    const bool in[3] = {region.a, region.b, region.c};
    QStringList collected;
    for (int i = 0; i < sets; ++i)
        if (in[i]) collected << names.value(i, QString(QChar(u'A' + i)));
    if (collected.isEmpty()) return sets == 2 ? QStringLiteral("neither") : QStringLiteral("none");
    if (collected.size() == sets) return sets == 2 ? QStringLiteral("both") : QStringLiteral("all three");
    return collected.join(QStringLiteral(" and ")) + QStringLiteral(" only");
}

const QList<SetExpr>& SetExpr::two() {
    static const QString deMorgan = QStringLiteral("De Morgan's law");
    static const QList<SetExpr> list{
        {QStringLiteral("A ∪ B"), 2, [](bool a, bool b, bool) { return a || b; }},
        {QStringLiteral("A ∩ B"), 2, [](bool a, bool b, bool) { return a && b; }},
        {QStringLiteral("A′"), 2, [](bool a, bool, bool) { return !a; }},
        {QStringLiteral("A ∩ B′"), 2, [](bool a, bool b, bool) { return a && !b; }},
        {QStringLiteral("A′ ∩ B"), 2, [](bool a, bool b, bool) { return !a && b; }},
        {QStringLiteral("(A ∪ B)′"), 2, [](bool a, bool b, bool) { return !(a || b); }, deMorgan},
        {QStringLiteral("A′ ∩ B′"), 2, [](bool a, bool b, bool) { return !a && !b; }, deMorgan},
        {QStringLiteral("(A ∩ B)′"), 2, [](bool a, bool b, bool) { return !(a && b); }, deMorgan},
        {QStringLiteral("A′ ∪ B′"), 2, [](bool a, bool b, bool) { return !a || !b; }, deMorgan},
        {QStringLiteral("A ∪ B′"), 2, [](bool a, bool b, bool) { return a || !b; }},
    };
    return list;
}

const QList<SetExpr>& SetExpr::three() {
    static const QString distributive = QStringLiteral("the distributive law");
    static const QList<SetExpr> list{
        {QStringLiteral("A ∩ B ∩ C"), 3, [](bool a, bool b, bool c) { return a && b && c; }},
        {QStringLiteral("A ∪ B ∪ C"), 3, [](bool a, bool b, bool c) { return a || b || c; }},
        {QStringLiteral("(A ∪ B) ∩ C"), 3, [](bool a, bool b, bool c) { return (a || b) && c; }, distributive},
        {QStringLiteral("(A ∩ C) ∪ (B ∩ C)"), 3, [](bool a, bool b, bool c) { return (a && c) || (b && c); },
         distributive},
        {QStringLiteral("A ∩ (B ∪ C)"), 3, [](bool a, bool b, bool c) { return a && (b || c); }},
        {QStringLiteral("A ∩ B ∩ C′"), 3, [](bool a, bool b, bool c) { return a && b && !c; }},
        {QStringLiteral("A ∩ B′ ∩ C′"), 3, [](bool a, bool b, bool c) { return a && !b && !c; }},
        {QStringLiteral("(A ∪ B ∪ C)′"), 3, [](bool a, bool b, bool c) { return !(a || b || c); }},
        {QStringLiteral("(A ∩ B) ∪ (A ∩ C) ∪ (B ∩ C)"), 3,
         [](bool a, bool b, bool c) { return int(a) + int(b) + int(c) >= 2; }},
        {QStringLiteral("A′ ∩ (B ∪ C)"), 3, [](bool a, bool b, bool c) { return !a && (b || c); }},
    };
    return list;
}

const QList<SetExpr>& SetExpr::listFor(int count) { return count == 2 ? two() : three(); }

QList<Region> SetExpr::shaded() const {
    QList<Region> kept;
    if (!test) return kept;
    for (const Region& r : regions(count))
        if (test(r.a, r.b, r.c)) kept.append(r);
    return kept;
}

const SetExpr* SetExpr::twin() const {
    const QList<Region> mine = shaded();
    for (const SetExpr& other : listFor(count)) {
        // Itself, whether the list's own entry or a copy of it.
        if (&other == this || other.name == name) continue;
        if (sameShading(mine, other.shaded())) return &other;
    }
    return nullptr;
}

bool sameShading(const QList<Region>& x, const QList<Region>& y) {
    if (x.size() != y.size()) return false;
    for (const Region& r : x)
        if (!y.contains(r)) return false;
    return true;
}

} // namespace qb::venn
