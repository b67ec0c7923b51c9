#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

namespace qb::venn {

// One region of a diagram: in A, in B, in C (C always false with two sets).
struct Region {
    bool a = false;
    bool b = false;
    bool c = false;

    friend auto operator<=>(const Region&, const Region&) = default;
};

// The regions of a diagram of `count` sets (any count but 3: two), A outer,
// then B, then C, each false before true.
QList<Region> regions(int count);

// "neither"/"none", "both"/"all three", else the names of the sets the region
// is in joined by " and " with " only" ("A only", "B and C only").
QString regionName(const Region& region, int count, const QStringList& names);

// A named set expression over two or three sets.
struct SetExpr {
    QString name;
    int count = 2;
    bool (*test)(bool a, bool b, bool c) = nullptr;
    std::optional<QString> law{};

    // The ten expressions over A and B, and the ten over A, B and C; made
    // once and shared, in the order the screen lists them.
    static const QList<SetExpr>& two();
    static const QList<SetExpr>& three();
    // The list for a count: two() for 2, three() otherwise.
    static const QList<SetExpr>& listFor(int count);

    // The regions of its diagram that belong to it, in region order.
    QList<Region> shaded() const;
    // The first other expression of its own list that shades the same
    // regions; none when there is none. Found by place in the list, so only
    // expressions of two() or three() have twins.
    const SetExpr* twin() const;
};

// Whether two shadings hold the same regions, whatever their order.
bool sameShading(const QList<Region>& x, const QList<Region>& y);

} // namespace qb::venn
