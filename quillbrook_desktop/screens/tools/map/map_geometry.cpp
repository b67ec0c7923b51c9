#include "quillbrook_desktop/screens/tools/map/map_geometry.h"

#include <algorithm>
#include <cmath>

namespace qb::map {

QPointF MapFrame::toCanvas(QPointF land) const
{
    return {rect.left() + (land.x() - 20) * scale, rect.bottom() - (land.y() - 40) * scale};
}

MapFrame mapFrame(double width, double height, bool withSection)
{
    MapFrame frame;
    if (!std::isfinite(width) || !std::isfinite(height))
        return frame;
    const double mapHeight = withSection ? 0.58 * height : height;
    const double s = std::min((width - 40) / 10, (mapHeight - 26) / 8);
    if (!(s > 0))
        return frame;
    frame.scale = s;
    const double left = 30 + (width - 40 - 10 * s) / 2;
    frame.rect = QRectF(QPointF(left, 4), QPointF(left + 10 * s, 4 + 8 * s));
    return frame;
}

QRectF gridSquareOf(QPointF land)
{
    return QRectF(std::floor(land.x()), std::floor(land.y()), 1, 1);
}

QRectF profileRect(double width, double height)
{
    return QRectF(QPointF(44, 0.58 * height + 8), QPointF(width - 12, height - 22));
}

QPointF profilePoint(const QRectF& rect, double t, double metres)
{
    return {rect.left() + t * rect.width(), rect.bottom() - metres * rect.height() / 600};
}

int verticalExaggeration(double width, double height, double lengthKm)
{
    if (!(width > 0) || !(height > 0) || !(lengthKm > 0))
        return 0;
    const double value = (height / 600) / (width / (lengthKm * 1000));
    return std::isfinite(value) ? static_cast<int>(std::llround(value)) : 0;
}

double reliefSide(double width, double height)
{
    const double side = std::min(height - 40, 0.46 * (width - 24));
    return std::isfinite(side) ? side : 0;
}

QPointF reliefPoint(double side, QPointF unit)
{
    return {unit.x() * side, 32 + side - unit.y() * side};
}

double drawnCentimetre(double width)
{
    const double c = std::min((width - 48) / 20.5, 34.0);
    return std::isfinite(c) ? c : 0;
}

} // namespace qb::map
