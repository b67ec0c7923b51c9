#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>

#include <cmath>

namespace qb::test {

// A paint device that keeps nothing but checks every coordinate, size and
// transform a painter hands it, and counts the shapes and texts drawn: for
// tests that a drawing stays finite on tiny and odd canvases. Being no
// raster device, it also gets every line of a drawing that keeps raster
// pictures of its own.
class CheckingPaintEngine : public QPaintEngine {
public:
    CheckingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    int notFinite = 0;
    int texts = 0;
    int shapes = 0;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform) {
            const QTransform t = state.transform();
            for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) check(v);
        }
        if (state.state() & DirtyClipPath) path(state.clipPath());
        if (state.state() & DirtyClipRegion) rect(QRectF(state.clipRegion().boundingRect()));
        if (state.state() & DirtyPen) check(state.pen().widthF());
    }
    void drawPath(const QPainterPath& p) override { ++shapes, path(p); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        ++shapes;
        for (int k = 0; k < count; ++k) point(points[k]);
    }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++shapes; }
    void drawLines(const QLineF* lines, int count) override {
        ++shapes;
        for (int k = 0; k < count; ++k) point(lines[k].p1()), point(lines[k].p2());
    }
    void drawRects(const QRectF* rects, int count) override {
        ++shapes;
        for (int k = 0; k < count; ++k) rect(rects[k]);
    }
    void drawEllipse(const QRectF& r) override { ++shapes, rect(r); }
    void drawPoints(const QPointF* points, int count) override {
        for (int k = 0; k < count; ++k) point(points[k]);
    }
    void drawTextItem(const QPointF& at, const QTextItem&) override { ++texts, point(at); }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { rect(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { rect(r); }

private:
    void check(double v) { notFinite += std::isfinite(v) ? 0 : 1; }
    void point(QPointF p) { check(p.x()), check(p.y()); }
    void rect(const QRectF& r) { point(r.topLeft()), point(r.bottomRight()); }
    void path(const QPainterPath& p) {
        for (int k = 0; k < p.elementCount(); ++k) point(p.elementAt(k));
    }
};

class CheckingPaintDevice : public QPaintDevice {
public:
    mutable CheckingPaintEngine engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 1280;
        case PdmHeight: return 900;
        case PdmWidthMM: return 338;
        case PdmHeightMM: return 238;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }
};

} // namespace qb::test
