#include "quillbrook_desktop/screens/tools/map/map_paint.h"

#include "quillbrook_desktop/screens/tools/map/map_geometry.h"
#include "quillbrook_desktop/screens/tools/map/map_texts.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_layers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"

#include <QPainter>
#include <QImage>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>

namespace qb::map {

namespace {

const QColor kInk = QColor::fromRgba(0xFF1B1F3B);
const QColor kSlate = QColor::fromRgba(0xFF64748B);
const QColor kPaper = QColor::fromRgba(0xFFFDF8EC);
const QColor kContour = QColor::fromRgba(0xFFB45309);
const QColor kRiver = QColor::fromRgba(0xFF2563EB);
const QColor kRoad = QColor::fromRgba(0xFFEF4444);
const QColor kViolet = QColor::fromRgba(0xFF7C3AED);
const QColor kProfile = QColor::fromRgba(0xFF92400E);
const QColor kWarning = QColor::fromRgba(0xFFDC2626);

QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}

QPen roundPen(const QColor& colour, double width)
{
    QPen pen = strokePaint(colour, width, true);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

bool usable(const QRectF& area)
{
    return std::isfinite(area.width()) && std::isfinite(area.height()) && area.width() > 0 && area.height() > 0;
}

// A label centred at a point.
void centredText(QPainter& p, const QString& text, const QColor& colour, double size, int weight, QPointF centre)
{
    const LabelPainter label = labelPainter(text, colour, size, weight);
    label.paint(p, QPointF(centre.x() - label.width() / 2, centre.y() - label.height() / 2));
}

void drawPieces(QPainter& p, const ContourPieces& pieces, const std::function<QPointF(QPointF)>& toScreen)
{
    for (const ContourPiece& piece : pieces)
        p.drawLine(toScreen(piece.start), toScreen(piece.end));
}

void drawPolyline(QPainter& p, const Polyline& line, const MapFrame& frame)
{
    QPainterPath path;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const QPointF at = frame.toCanvas(line[k]);
        if (k == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawFeature(QPainter& p, const MapFeature& f, QPointF at)
{
    const double u = at.x(), v = at.y();
    p.save();
    if (f.id == QLatin1String("trig")) {
        p.setPen(strokePaint(kInk, 1.4));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(u, v - 7), QPointF(u + 6, v + 4), QPointF(u - 6, v + 4)}));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(u, v + 1), 1.6, 1.6);
    } else if (f.id == QLatin1String("village")) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (QPointF c : {QPointF(u - 5, v - 3), QPointF(u + 2, v - 5), QPointF(u - 1, v + 3), QPointF(u + 5, v + 2)})
            p.drawRect(QRectF(c.x() - 2, c.y() - 2, 4, 4));
    } else if (f.id == QLatin1String("church")) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(u - 3.5, v + 2 - 3, 7, 6));
        p.setPen(strokePaint(kInk, 1.6));
        p.drawLine(QPointF(u, v - 8), QPointF(u, v - 1));
        p.drawLine(QPointF(u - 3, v - 5), QPointF(u + 3, v - 5));
    } else if (f.id == QLatin1String("school")) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(u - 4, v - 3, 8, 6));
        p.setPen(strokePaint(kInk, 1.2));
        p.drawLine(QPointF(u + 3, v - 3), QPointF(u + 3, v - 11));
        p.setPen(Qt::NoPen);
        p.setBrush(kRoad);
        p.drawPolygon(QPolygonF({QPointF(u + 3, v - 11), QPointF(u + 9, v - 9), QPointF(u + 3, v - 7)}));
    } else if (f.id == QLatin1String("bridge")) {
        p.setPen(strokePaint(kInk, 1.6));
        p.setBrush(Qt::NoBrush);
        // Half ellipses 8 wide, 14 high: the left one bulges right, the right one left.
        p.drawArc(QRectF(u - 5 - 4, v - 7, 8, 14), -90 * 16, 180 * 16);
        p.drawArc(QRectF(u + 5 - 4, v - 7, 8, 14), 90 * 16, 180 * 16);
    } else {
        p.setPen(strokePaint(kInk, 1.4));
        p.setBrush(Qt::white);
        p.drawEllipse(at, 6, 6);
        centredText(p, QStringLiteral("M"), kInk, 8, 900, at);
    }
    p.restore();
    const LabelPainter label = labelPainter(featureLabel(f), kInk, 10.5, 700);
    const bool bridge = f.id == QLatin1String("bridge");
    const QPointF topLeft(u + (bridge ? 10 : 9), bridge ? v + 2 : v - label.height() / 2 - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kPaper, 0.85));
    p.drawRoundedRect(QRectF(topLeft, label.size()).adjusted(-2, -2, 2, 2), 3, 3);
    label.paint(p, topLeft);
}

void paintProfile(QPainter& p, const QRectF& r, const MapSection& section)
{
    if (!(r.width() > 0) || !(r.height() > 0))
        return;
    for (int m = 0; m <= 600; m += 100) {
        const double y = profilePoint(r, 0, m).y();
        p.setPen(strokePaint(QColor::fromRgba(0xFFE2E8F0), 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        const LabelPainter n = labelPainter(QString::number(m), kSlate, 9.5, 600);
        n.paint(p, QPointF(r.left() - 5 - n.width(), y - n.height() / 2));
    }
    QPainterPath ground;
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        const QPointF at = profilePoint(r, t, section.heightAt(t));
        if (i == 0)
            ground.moveTo(at);
        else
            ground.lineTo(at);
    }
    QPainterPath fill = ground;
    fill.lineTo(r.bottomRight());
    fill.lineTo(r.bottomLeft());
    fill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFF5E1C0));
    p.drawPath(fill);
    p.setPen(strokePaint(kProfile, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ground);
    p.setPen(Qt::NoPen);
    p.setBrush(kViolet);
    for (const SectionCrossing& c : section.crossings())
        p.drawEllipse(profilePoint(r, c.t, c.level), 2.6, 2.6);
    p.setPen(strokePaint(kInk, 1.2));
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    const QPointF a = profilePoint(r, 0, section.heightAt(0));
    const QPointF b = profilePoint(r, 1, section.heightAt(1));
    QPen dashed = strokePaint(kViolet, 1.4);
    dashed.setDashPattern({5 / 1.4, 4 / 1.4});
    p.setPen(dashed);
    p.drawLine(a, b);
    if (const auto t = section.blockedAt()) {
        const QPointF at = profilePoint(r, *t, section.heightAt(*t));
        p.setPen(Qt::NoPen);
        p.setBrush(kWarning);
        p.drawEllipse(at, 5, 5);
        const LabelPainter warn = labelPainter(QStringLiteral("blocks the view"), kWarning, 10.5, 700);
        warn.paint(p, QPointF(at.x() - warn.width() / 2, at.y() - 6 - warn.height()));
    }
    const LabelPainter endA = labelPainter("A " + QString::number(section.heightA()) + " m", kInk, 10.5, 800);
    endA.paint(p, QPointF(r.left() + 4, a.y() - 4 - endA.height()));
    const LabelPainter endB = labelPainter("B " + QString::number(section.heightB()) + " m", kInk, 10.5, 800);
    endB.paint(p, QPointF(r.right() - 4 - endB.width(), b.y() - 4 - endB.height()));
    const LabelPainter length = labelPainter(mapKm(section.length()) + " km from A to B", kSlate, 10.5, 600);
    length.paint(p, QPointF(r.right() - length.width(), r.bottom() + 4));
    const LabelPainter ve = labelPainter(
        "height (m); drawn " + QString::number(verticalExaggeration(r.width(), r.height(), section.length()))
            + " times steeper than it is (vertical exaggeration)",
        kSlate, 10.5, 600);
    ve.paint(p, QPointF(r.left(), r.bottom() + 4));
}

} // namespace

bool shouldRepaint(const MapDrawing& now, const MapDrawing& old)
{
    if (now.index() != old.index())
        return true;
    return std::visit(
        [&old](const auto& picture) {
            using Picture = std::decay_t<decltype(picture)>;
            if constexpr (std::is_same_v<Picture, std::monostate>)
                return false;
            else
                return picture.shouldRepaint(std::get<Picture>(old));
        },
        now);
}

void labelContours(QPainter& painter, const std::vector<std::pair<int, const ContourPieces*>>& labels,
                   QPointF anchor, const std::function<QPointF(QPointF)>& toScreen)
{
    std::vector<QRectF> placed;
    for (const auto& [level, pieces] : labels) {
        if (!pieces || pieces->empty())
            continue;
        // The 60 piece midpoints nearest the anchor, nearest first; each
        // distance worked out once.
        std::vector<std::pair<double, QPointF>> candidates;
        candidates.reserve(pieces->size());
        for (const ContourPiece& piece : *pieces) {
            const QPointF c = toScreen((piece.start + piece.end) / 2);
            const QPointF d = c - anchor;
            candidates.emplace_back(d.x() * d.x() + d.y() * d.y(), c);
        }
        const auto nearer = [](const auto& l, const auto& r) { return l.first < r.first; };
        const std::size_t kept = std::min<std::size_t>(candidates.size(), 60);
        std::partial_sort(candidates.begin(), candidates.begin() + kept, candidates.end(), nearer);
        candidates.resize(kept);
        const LabelPainter text = labelPainter(QString::number(level), kContour, 10, 700);
        for (const auto& [distance, c] : candidates) {
            const QSizeF size(text.width() + 6, text.height() + 2);
            const QRectF box(c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(), size.height());
            const bool clash = std::any_of(placed.begin(), placed.end(), [&](const QRectF& other) {
                const QRectF grown = other.adjusted(-2, -2, 2, 2);
                return box.left() < grown.right() && grown.left() < box.right() && box.top() < grown.bottom()
                    && grown.top() < box.bottom();
            });
            if (clash)
                continue;
            painter.setPen(Qt::NoPen);
            painter.setBrush(kPaper);
            painter.drawRoundedRect(box, 3, 3);
            text.paint(painter, QPointF(c.x() - text.width() / 2, c.y() - text.height() / 2));
            placed.push_back(box);
            break;
        }
    }
}

namespace {

// The map's layers that no control changes: from the contours to the
// features' labels (under the point and the section), and the frame, grid
// numbers and north arrow (over them). `painter` is at the canvas origin.
void paintFixedUnder(QPainter& painter, const MapFrame& frame)
{
    const auto toScreen = [&frame](QPointF land) { return frame.toCanvas(land); };
    painter.save();
    painter.setClipRect(frame.rect, Qt::IntersectClip);
    std::vector<std::pair<int, const ContourPieces*>> labels;
    for (int level : MapLand::levels()) {
        const ContourPieces& pieces = MapLand::contour(level);
        const bool index = MapLand::isIndexLevel(level);
        painter.setPen(roundPen(withAlpha(kContour, index ? 0.9 : 0.6), index ? 1.5 : 0.8));
        drawPieces(painter, pieces, toScreen);
        if (index && !pieces.empty())
            labels.emplace_back(level, &pieces);
    }
    painter.setPen(strokePaint(withAlpha(kSlate, 0.45), 0.8));
    for (int e = 21; e <= 29; ++e)
        painter.drawLine(toScreen({double(e), 40}), toScreen({double(e), 48}));
    for (int n = 41; n <= 47; ++n)
        painter.drawLine(toScreen({20, double(n)}), toScreen({30, double(n)}));
    painter.setPen(strokePaint(kRiver, 2.6, true));
    drawPolyline(painter, MapLand::riverLine(), frame);
    painter.setPen(strokePaint(kInk, 4.5, true));
    drawPolyline(painter, MapLand::roadLine(), frame);
    painter.setPen(strokePaint(kRoad, 2.6, true));
    drawPolyline(painter, MapLand::roadLine(), frame);
    labelContours(painter, labels, toScreen({24.4, 44.5}), toScreen);
    for (const MapFeature& f : MapLand::features())
        drawFeature(painter, f, toScreen(f.position));
    painter.restore();
}

void paintFixedOver(QPainter& painter, const MapFrame& frame)
{
    const auto toScreen = [&frame](QPointF land) { return frame.toCanvas(land); };
    const QRectF map = frame.rect;
    painter.setPen(strokePaint(kInk, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(map);
    for (int e = 20; e <= 30; ++e) {
        const LabelPainter n = labelPainter(QString::number(e), kSlate, 10, 700);
        const QPointF at = toScreen({double(e), 40});
        n.paint(painter, QPointF(at.x() - n.width() / 2, map.bottom() + 3));
    }
    for (int n = 40; n <= 48; ++n) {
        const LabelPainter t = labelPainter(QString::number(n), kSlate, 10, 700);
        const QPointF at = toScreen({20, double(n)});
        t.paint(painter, QPointF(map.left() - 4 - t.width(), at.y() - t.height() / 2));
    }
    const double right = map.right();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawPolygon(QPolygonF({QPointF(right - 16, 16), QPointF(right - 10, 34), QPointF(right - 16, 30),
                                   QPointF(right - 22, 34)}));
    const LabelPainter north = labelPainter(QStringLiteral("N"), kInk, 10, 900);
    north.paint(painter, QPointF(right - 16 - north.width() / 2, 2));
}

// The fixed layers, kept as transparent pictures of the canvas until the
// canvas size, its pixel ratio or the layout (with or without the section)
// changes: a slider step then blits them instead of stroking thousands of
// contour pieces again. One kept pair for the map alone and one for the map
// above a section.
struct FixedLayers {
    CachedLayer under;
    CachedLayer over;
};

FixedLayers& fixedLayers(bool withSection)
{
    static FixedLayers kept[2];
    return kept[withSection ? 1 : 0];
}

// The point's grid square on the canvas.
QRectF crossSquare(const MapFrame& frame, QPointF cross)
{
    const QRectF square = gridSquareOf(cross);
    return QRectF(frame.toCanvas(square.topLeft() + QPointF(0, 1)), frame.toCanvas(square.topLeft() + QPointF(1, 0)));
}

// The ring around the point, its lines' and ring's pens.
constexpr double kRingRadius = 8;
constexpr double kLinePen = 1.4;
constexpr double kRingPen = 2.4;

} // namespace

QRegion crossChange(const QSizeF& size, QPointF from, QPointF to)
{
    const MapFrame frame = mapFrame(size.width(), size.height(), false);
    if (!frame.drawable())
        return QRegion(QRect(QPoint(), size.toSize()));
    // Antialiased edges spill a pixel or two past each shape.
    const double pad = 3;
    const QRectF map = frame.rect;
    QRegion changed;
    const auto add = [&](const QRectF& r) { changed += r.adjusted(-pad, -pad, pad, pad).toAlignedRect(); };
    for (const QPointF cross : {from, to}) {
        const QPointF at = frame.toCanvas(cross);
        add(crossSquare(frame, cross));
        add(QRectF(at.x() - kLinePen, map.top(), 2 * kLinePen, map.height()));
        add(QRectF(map.left(), at.y() - kLinePen, map.width(), 2 * kLinePen));
        const double ring = kRingRadius + kRingPen;
        add(QRectF(at.x() - ring, at.y() - ring, 2 * ring, 2 * ring));
    }
    return changed;
}

void paintMap(QPainter& painter, const QRectF& area, std::optional<QPointF> cross, const MapSection* section)
{
    if (!usable(area))
        return;
    const double W = area.width(), H = area.height();
    const MapFrame frame = mapFrame(W, H, section != nullptr);
    if (!frame.drawable())
        return;
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(0, 0, W, H));
    const QRectF map = frame.rect;
    const auto toScreen = [&frame](QPointF land) { return frame.toCanvas(land); };
    // Kept pictures only where the painter draws pixels anyway; a vector
    // device (a printer, a recording) gets the lines themselves.
    FixedLayers& layers = fixedLayers(section != nullptr);
    const QSizeF canvas(W, H);
    painter.fillRect(map, kPaper);
    painter.save();
    painter.setClipRect(map, Qt::IntersectClip);
    if (cross) {
        const QRectF onCanvas = crossSquare(frame, *cross);
        painter.fillRect(onCanvas, withAlpha(QColor::fromRgba(0xFFFEF08A), 0.55));
        painter.setPen(strokePaint(kSlate, 1));
        for (int i = 1; i <= 9; ++i) {
            const double len = i == 5 ? 7 : 4;
            const double x = onCanvas.left() + onCanvas.width() * i / 10;
            painter.drawLine(QPointF(x, onCanvas.bottom()), QPointF(x, onCanvas.bottom() - len));
            const double y = onCanvas.bottom() - onCanvas.height() * i / 10;
            painter.drawLine(QPointF(onCanvas.left(), y), QPointF(onCanvas.left() + len, y));
        }
    }
    layers.under.paint(painter, QRectF(QPointF(), canvas), QString(), [&frame](QPainter& p) { paintFixedUnder(p, frame); });
    if (cross) {
        const QPointF at = toScreen(*cross);
        painter.setPen(strokePaint(withAlpha(kViolet, 0.55), kLinePen));
        painter.drawLine(QPointF(at.x(), map.top()), QPointF(at.x(), map.bottom()));
        painter.drawLine(QPointF(map.left(), at.y()), QPointF(map.right(), at.y()));
        painter.setPen(strokePaint(kViolet, kRingPen));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, kRingRadius, kRingRadius);
    }
    if (section) {
        const QPointF a = toScreen(section->a), b = toScreen(section->b);
        painter.setPen(strokePaint(kViolet, 2.2));
        painter.drawLine(a, b);
        const QPointF along = b - a;
        const double len = std::hypot(along.x(), along.y());
        if (len > 0) {
            const QPointF normal(-along.y() / len * 4, along.x() / len * 4);
            painter.setPen(strokePaint(kViolet, 1.6));
            for (const SectionCrossing& c : section->crossings()) {
                const QPointF at = a + along * c.t;
                painter.drawLine(at - normal, at + normal);
            }
        }
        for (const auto& [end, letter] : {std::pair{a, QStringLiteral("A")}, std::pair{b, QStringLiteral("B")}}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kViolet);
            painter.drawEllipse(end, 9, 9);
            centredText(painter, letter, Qt::white, 11, 900, end);
        }
    }
    painter.restore();
    layers.over.paint(painter, QRectF(QPointF(), canvas), QString(), [&frame](QPainter& p) { paintFixedOver(p, frame); });
    if (section)
        paintProfile(painter, profileRect(W, H), *section);
    painter.restore();
}

void paintRelief(QPainter& painter, const QRectF& area, const Landform& landform)
{
    if (!usable(area))
        return;
    const double W = area.width(), H = area.height();
    const double S = reliefSide(W, H);
    if (!(S > 0))
        return;
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(0, 0, W, H));
    const LabelPainter title = labelPainter(landform.name + ": the contours and the land", kInk, 15, 800);
    title.paint(painter, QPointF(W / 2 - title.width() / 2, 2));
    const QRectF square(0, 32, S, S);
    const auto toScreen = [S](QPointF unit) { return reliefPoint(S, unit); };
    painter.fillRect(square, kPaper);
    painter.save();
    painter.setClipRect(square, Qt::IntersectClip);
    std::vector<std::pair<int, const ContourPieces*>> labels;
    for (int level = 50; level <= 550; level += 50) {
        const ContourPieces& pieces = landform.contour(level);
        if (pieces.empty())
            continue;
        const bool index = level % 100 == 0;
        painter.setPen(roundPen(withAlpha(kContour, index ? 0.95 : 0.65), index ? 1.8 : 1));
        drawPieces(painter, pieces, toScreen);
        if (index)
            labels.emplace_back(level, &pieces);
    }
    if (landform.river) {
        painter.setPen(strokePaint(kRiver, 2.6));
        painter.drawLine(toScreen({0.5, 1}), toScreen({0.5, 0}));
    }
    labelContours(painter, labels, toScreen(landform.labelAt), toScreen);
    painter.restore();
    painter.setPen(strokePaint(kInk, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawPolygon(QPolygonF({QPointF(S - 14, 44), QPointF(S - 9, 60), QPointF(S - 14, 56), QPointF(S - 19, 60)}));
    const LabelPainter north = labelPainter(QStringLiteral("N"), kInk, 9.5, 900);
    north.paint(painter, QPointF(S - 14 - north.width() / 2, 31));

    const double L = S + 24, B = 32 + S;
    const double d = 0.16 * (W - L), lift = 0.38 * S;
    const double sliceWidth = W - L - d;
    const double scale = (B - 32 - lift - 12) / 600;
    if (sliceWidth > 0 && scale > 0) {
        const QColor back = QColor::fromRgba(0xFFF7EBD6), front = QColor::fromRgba(0xFFE7CFA6);
        for (int n = 26; n >= 0; --n) {
            const double e = n / 26.0;
            const double baseline = B - e * lift;
            const auto at = [&](double pos) {
                const double metres = landform.fromEast ? landform.height(1 - e, pos) : landform.height(pos, e);
                return QPointF(L + pos * sliceWidth + e * d, baseline - metres * scale);
            };
            QPainterPath outline;
            for (int i = 0; i <= 90; ++i) {
                const QPointF pt = at(i / 90.0);
                if (i == 0)
                    outline.moveTo(pt);
                else
                    outline.lineTo(pt);
            }
            QPainterPath body = outline;
            body.lineTo(L + sliceWidth + e * d, baseline);
            body.lineTo(L + e * d, baseline);
            body.closeSubpath();
            const double f = 1 - e;
            const QColor fill = QColor::fromRgbF(back.redF() + (front.redF() - back.redF()) * f,
                                                 back.greenF() + (front.greenF() - back.greenF()) * f,
                                                 back.blueF() + (front.blueF() - back.blueF()) * f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPath(body);
            painter.setPen(strokePaint(withAlpha(kProfile, 0.35 + 0.55 * f), n == 0 ? 2 : 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(outline);
            if (landform.river) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(kRiver);
                const double r = n == 0 ? 3 : 1.8;
                painter.drawEllipse(at(0.5), r, r);
            }
        }
        const LabelPainter caption = labelPainter(landform.fromEast
                                                      ? QStringLiteral("The land seen from the east (north to the right)")
                                                      : QStringLiteral("The land seen from the south"),
                                                  kSlate, 11, 600);
        caption.paint(painter, QPointF(L + (W - L) / 2 - caption.width() / 2, B + 6));
    }
    painter.restore();
}

void paintScale(QPainter& painter, const QRectF& area, int scale, double mapCm)
{
    if (!usable(area) || scale <= 0 || !std::isfinite(mapCm))
        return;
    const double W = area.width();
    const double c = drawnCentimetre(W);
    if (!(c > 0))
        return;
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(0, 0, W, area.height()));
    const double wrap = std::max(1.0, W - 48);
    const LabelPainter title = labelPainter(QStringLiteral("Three ways to show a scale"), kInk, 15, 800);
    title.paint(painter, QPointF(W / 2 - title.width() / 2, 4));
    const double y1 = title.height() + 20;
    const LabelPainter fraction = labelPainter("1 : " + mapScaleText(scale), kInk, 26, 800, {}, Qt::AlignLeft);
    fraction.paint(painter, QPointF(24, y1));
    const LabelPainter fractionCaption = labelPainter(
        "Representative fraction: 1 unit on the map stands for " + mapScaleText(scale)
            + " of the same units on the ground",
        kSlate, 12, 500, wrap, Qt::AlignLeft);
    fractionCaption.paint(painter, QPointF(24, y1 + fraction.height() + 2));
    const double y2 = y1 + fraction.height() + fractionCaption.height() + 18;
    const LabelPainter statement = labelPainter("1 cm to " + mapKm(scale / 100000.0) + " km", kInk, 20, 800, {},
                                                Qt::AlignLeft);
    statement.paint(painter, QPointF(24, y2));
    const LabelPainter statementCaption = labelPainter(
        "Statement (or " + mapKm(100000.0 / scale) + " cm to 1 km)", kSlate, 12, 500, {}, Qt::AlignLeft);
    statementCaption.paint(painter, QPointF(24, y2 + statement.height() + 2));
    const double y3 = y2 + statement.height() + statementCaption.height() + 22;
    const LabelPainter linear = labelPainter(QStringLiteral("Linear scale"), kSlate, 12, 500, {}, Qt::AlignLeft);
    linear.paint(painter, QPointF(24, y3));
    const double y4 = y3 + linear.height() + 6;
    const double zero = 24 + 2 * c;
    const double D = 2.0 * scale / 100000;
    painter.setPen(strokePaint(kInk, 1));
    for (int k = 0; k < 5; ++k) {
        painter.setBrush(k % 2 == 0 ? QBrush(kInk) : QBrush(Qt::white));
        painter.drawRect(QRectF(zero + k * 2 * c, y4, 2 * c, 8));
    }
    for (int k = 0; k < 5; ++k) {
        painter.setBrush(k % 2 == 0 ? QBrush(kInk) : QBrush(Qt::white));
        painter.drawRect(QRectF(24 + k * 2 * c / 5, y4, 2 * c / 5, 8));
    }
    const auto number = [&](const QString& text, double x) {
        const LabelPainter n = labelPainter(text, kInk, 11, 600);
        n.paint(painter, QPointF(x - n.width() / 2, y4 + 11));
    };
    number(mapKm(D), 24);
    for (int k = 0; k <= 5; ++k)
        number(mapKm(k * D), zero + k * 2 * c);
    labelPainter(QStringLiteral("km"), kInk, 11, 600).paint(painter, QPointF(zero + 10 * c + 14, y4 - 2));
    const LabelPainter measured = labelPainter("Measured on the map: " + mapKm(mapCm) + " cm", kSlate, 12, 500, {},
                                               Qt::AlignLeft);
    measured.paint(painter, QPointF(24, y4 + 42));
    const double y5 = y4 + 42 + measured.height() + 8;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPaper);
    painter.drawRoundedRect(QRectF(24, y5, 20.5 * c, 34), 6, 6);
    const double ax = 24 + 0.25 * c, bx = ax + safeClamp(mapCm, 0, 20) * c;
    painter.setPen(strokePaint(kContour, 2.5));
    painter.drawLine(QPointF(ax, y5 + 17), QPointF(bx, y5 + 17));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kContour);
    for (const auto& [x, letter] : {std::pair{ax, QStringLiteral("A")}, std::pair{bx, QStringLiteral("B")}}) {
        painter.drawEllipse(QPointF(x, y5 + 17), 5, 5);
        const LabelPainter l = labelPainter(letter, kInk, 11, 800);
        l.paint(painter, QPointF(x - l.width() / 2, y5 + 17 - 7 - l.height()));
    }
    const double y6 = y5 + 40;
    painter.setPen(strokePaint(QColor::fromRgba(0xFFD97706), 1));
    painter.setBrush(QColor::fromRgba(0xFFFEF3C7));
    painter.drawRect(QRectF(24, y6, 20.5 * c, 26));
    for (int i = 0; i <= 200; ++i) {
        const double x = ax + i * c / 10;
        const bool whole = i % 10 == 0, half = i % 5 == 0;
        painter.setPen(strokePaint(kInk, whole ? 1.2 : 0.7));
        painter.drawLine(QPointF(x, y6), QPointF(x, y6 + (whole ? 12 : half ? 8 : 5)));
        if (i % 20 == 0) {
            const LabelPainter n = labelPainter(QString::number(i / 10), kInk, 9.5, 600);
            n.paint(painter, QPointF(x - n.width() / 2, y6 + 13));
        }
    }
    const LabelPainter working = labelPainter(mapKm(mapCm) + QString::fromUtf8(" cm × ") + mapScaleText(scale) + " = "
                                                  + mapScaleText(std::llround(mapCm * scale)) + " cm = "
                                                  + mapKm(mapCm * scale / 100000) + " km",
                                              kInk, 14, 700, wrap, Qt::AlignLeft);
    working.paint(painter, QPointF(24, y6 + 34));
    const double y7 = y6 + 34 + working.height() + 22;
    painter.setPen(strokePaint(kInk, 1.2));
    painter.setBrush(withAlpha(QColor::fromRgba(0xFFFEF08A), 0.6));
    painter.drawRect(QRectF(24, y7, 2 * c, 2 * c));
    const LabelPainter areaText = labelPainter(
        "Area: a grid square 2 cm across on this map is " + mapKm(D) + QString::fromUtf8(" km × ") + mapKm(D)
            + " km = " + mapKm(D * D)
            + QString::fromUtf8(" km² on the ground. Count the squares (part squares as halves) and multiply."),
        kInk, 12.5, 600, std::max(1.0, W - (24 + 2 * c) - 40), Qt::AlignLeft);
    areaText.paint(painter, QPointF(24 + 2 * c + 16, y7 + c - areaText.height() / 2));
    painter.restore();
}

} // namespace qb::map
