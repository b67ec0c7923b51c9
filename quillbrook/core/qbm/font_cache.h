// Measured fonts shared by the qbm layouts: advances and ink extents of
// strings, kept per font so that laying out the same words again costs a
// hash lookup. Used on the GUI thread only.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <vector>

namespace qb {

struct InkMetrics {
    qreal advance = 0;
    qreal ascent = 0;   // ink above the baseline
    qreal descent = 0;  // ink below the baseline
};

// A string shaped once: its advance and its glyphs, positioned from the
// left end of the baseline. Painting glyph runs skips shaping at paint time.
struct ShapedText {
    qreal advance = 0;
    std::vector<QGlyphRun> runs;
    // True when every glyph sits on the baseline, so that the string's ink
    // is the union of its glyphs' ink.
    bool onBaseline = true;
};

class MeasuredFont {
public:
    explicit MeasuredFont(const QFont& font);

    const QFont& font() const { return font_; }
    const QFontMetricsF& metrics() const { return metrics_; }

    qreal advance(const QString& text);
    InkMetrics ink(const QString& text);
    const ShapedText& shaped(const QString& text);

    qreal ascent() const { return ascent_; }
    qreal descent() const { return descent_; }
    qreal capHeight() const { return capHeight_; }
    qreal xHeight() const { return xHeight_; }
    qreal spaceWidth() const { return spaceWidth_; }

    void trim();

private:
    QFont font_;
    QFontMetricsF metrics_;
    qreal ascent_, descent_, capHeight_, xHeight_, spaceWidth_;
    QHash<QString, qreal> advances_;
    QHash<QString, InkMetrics> inks_;
    QHash<QString, ShapedText> shapes_;
    // The vertical ink extent of single glyphs, per face of this font (a
    // string may fall back to other faces for some of its glyphs).
    struct GlyphInk {
        qreal top = 0, bottom = 0;
        bool empty = true;
    };
    struct FaceInks {
        QRawFont face;
        QHash<quint32, GlyphInk> glyphs;
    };
    std::vector<FaceInks> glyphInks_;
    const GlyphInk& glyphInk(const QRawFont& face, quint32 glyph);
};

// The measured form of a font; the reference stays valid until
// trimFontCache() runs.
MeasuredFont& measuredFont(const QFont& font);

// Drops cached measurements when they have grown large. Called at the start
// of a layout, never while one holds references.
void trimFontCache();

// Drops every cached measurement (benchmarks of a cold start).
void clearFontCache();

// Joins shaped strings into glyph runs: one run per stretch of one font.
class GlyphRunBuilder {
public:
    // Adds a shaped string's glyphs moved right by x.
    void add(const ShapedText& shaped, qreal x);
    // Adds a glyph run's glyphs moved by offset.
    void add(const QGlyphRun& run, QPointF offset);
    std::vector<QGlyphRun> take();
    bool isEmpty() const { return parts_.empty(); }

private:
    struct Part {
        QGlyphRun proto;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Part> parts_;
};

}  // namespace qb
