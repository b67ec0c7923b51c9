#pragma once

#include "quillbrook_desktop/screens/tools/venn/venn_model.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::venn {

namespace colours {
inline constexpr QRgb tool = 0xFFBE123C;
inline constexpr QRgb dark = 0xFF0E1233;
inline constexpr QRgb shade = 0xFFFDA4AF;
inline constexpr QRgb name = 0xFF9F1239;
} // namespace colours

// What the diagram shows: the sets with their names, the shaded regions, the
// values written in regions, a title and the size of the universal set.
struct VennDrawing {
    int sets = 2;
    QStringList names{"A", "B", "C"};
    QList<Region> shaded{};
    std::map<Region, QString> values{};
    std::optional<QString> title{};
    std::optional<int> universe{};
};

// Where the diagram's parts sit on a canvas: the universal rectangle (its top
// 44 px down with a title, else 12), the circles and each region's writing
// point. `radius` is 0 when there is no room.
struct VennLayout {
    QRectF universal;
    QList<QPointF> centres;
    double radius = 0;
    std::map<Region, QPointF> points;

    bool hasRoom() const { return universal.width() > 0 && universal.height() > 0 && radius > 0; }
};

VennLayout vennLayout(const QSizeF& size, int sets, bool titled);

// Paints the diagram; nothing without room.
void paintVenn(QPainter& p, const QSizeF& size, const VennDrawing& drawing);

// The catalogue tile: three white circles with their common region in gold.
void drawVennTile(ToolArtCanvas& canvas);

} // namespace qb::venn
