#include "quillbrook/core/qbm/font_cache.h"

#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace qb {
namespace {

constexpr int kMaxFonts = 256;
constexpr int kMaxStringsPerFont = 20000;

QHash<QFont, std::shared_ptr<MeasuredFont>>& fonts() {
    static QHash<QFont, std::shared_ptr<MeasuredFont>> table;
    return table;
}

// Set when some font's table has outgrown its bound, so that trimming at
// every layout does not have to look through every font.
bool overgrown = false;

template <class Table>
void noteSize(const Table& table) {
    if (table.size() > kMaxStringsPerFont) overgrown = true;
}

}  // namespace

MeasuredFont::MeasuredFont(const QFont& font)
    : font_(font),
      metrics_(font),
      ascent_(metrics_.ascent()),
      descent_(metrics_.descent()),
      capHeight_(metrics_.capHeight()),
      xHeight_(metrics_.xHeight()),
      spaceWidth_(metrics_.horizontalAdvance(QChar(' '))) {}

qreal MeasuredFont::advance(const QString& text) {
    auto found = advances_.constFind(text);
    if (found != advances_.constEnd()) return *found;
    const qreal w = metrics_.horizontalAdvance(text);
    advances_.insert(text, w);
    noteSize(advances_);
    return w;
}

const MeasuredFont::GlyphInk& MeasuredFont::glyphInk(const QRawFont& face, quint32 glyph) {
    auto inks = std::find_if(glyphInks_.begin(), glyphInks_.end(), [&](const FaceInks& f) { return f.face == face; });
    if (inks == glyphInks_.end()) inks = glyphInks_.insert(glyphInks_.end(), FaceInks{face, {}});
    auto found = inks->glyphs.constFind(glyph);
    if (found != inks->glyphs.constEnd()) return *found;
    const QRectF r = face.pathForGlyph(glyph).boundingRect();
    GlyphInk ink;
    if (!r.isNull()) ink = GlyphInk{r.top(), r.bottom(), false};
    return *inks->glyphs.insert(glyph, ink);
}

InkMetrics MeasuredFont::ink(const QString& text) {
    auto found = inks_.constFind(text);
    if (found != inks_.constEnd()) return *found;
    // The outline's own extent: the metrics' tight rectangle is rounded to
    // whole pixels, too coarse for placing scripts at small sizes.
    const ShapedText& shape = shaped(text);
    bool any = false;
    qreal top = 0, bottom = 0;
    if (shape.onBaseline && !font_.underline() && !font_.overline() && !font_.strikeOut()) {
        // Glyphs on one baseline: the string's outline is its glyphs'
        // outlines moved sideways, so its top and bottom are theirs, and a
        // glyph's outline is measured once for every string it is in.
        for (const QGlyphRun& run : shape.runs) {
            const QRawFont face = run.rawFont();
            for (quint32 g : run.glyphIndexes()) {
                const GlyphInk& gi = glyphInk(face, g);
                if (gi.empty) continue;
                top = any ? std::min(top, gi.top) : gi.top;
                bottom = any ? std::max(bottom, gi.bottom) : gi.bottom;
                any = true;
            }
        }
    } else {
        QPainterPath path;
        path.addText(0, 0, font_, text);
        const QRectF r = path.boundingRect();
        any = !r.isNull();
        top = r.top();
        bottom = r.bottom();
    }
    InkMetrics m{advance(text), any ? -top : 0, any ? bottom : 0};
    inks_.insert(text, m);
    noteSize(inks_);
    return m;
}

const ShapedText& MeasuredFont::shaped(const QString& text) {
    auto found = shapes_.constFind(text);
    if (found != shapes_.constEnd()) return *found;
    QTextLayout layout(text, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedText shaped;
    if (line.isValid()) {
        shaped.advance = line.horizontalAdvance();
        const qreal ascent = line.ascent();
        for (QGlyphRun run : layout.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions) {
                if (p.y() != ascent) shaped.onBaseline = false;
                p.ry() -= ascent;
            }
            run.setPositions(positions);
            // Qt would place a run's underline for positions measured from
            // the line's top; the layout draws underlines itself.
            run.setUnderline(false);
            run.setOverline(false);
            run.setStrikeOut(false);
            shaped.runs.push_back(std::move(run));
        }
    }
    const ShapedText& stored = *shapes_.insert(text, std::move(shaped));
    noteSize(shapes_);
    return stored;
}

void MeasuredFont::trim() {
    if (advances_.size() > kMaxStringsPerFont) advances_.clear();
    if (inks_.size() > kMaxStringsPerFont) inks_.clear();
    if (shapes_.size() > kMaxStringsPerFont) shapes_.clear();
    for (FaceInks& f : glyphInks_) {
        if (f.glyphs.size() > kMaxStringsPerFont) f.glyphs.clear();
    }
}

void GlyphRunBuilder::add(const ShapedText& shaped, qreal x) {
    for (const QGlyphRun& run : shaped.runs) add(run, QPointF(x, 0));
}

void GlyphRunBuilder::add(const QGlyphRun& run, QPointF offset) {
    if (parts_.empty() || !(parts_.back().proto.rawFont() == run.rawFont())) parts_.push_back({run, {}, {}});
    Part& part = parts_.back();
    part.glyphs += run.glyphIndexes();
    for (QPointF p : run.positions()) part.positions.push_back(QPointF(offset.x() + p.x(), offset.y() + p.y()));
}

std::vector<QGlyphRun> GlyphRunBuilder::take() {
    std::vector<QGlyphRun> runs;
    runs.reserve(parts_.size());
    for (Part& part : parts_) {
        QGlyphRun run = part.proto;
        run.setGlyphIndexes(part.glyphs);
        run.setPositions(part.positions);
        runs.push_back(std::move(run));
    }
    parts_.clear();
    return runs;
}

MeasuredFont& measuredFont(const QFont& font) {
    auto& table = fonts();
    auto found = table.constFind(font);
    if (found != table.constEnd()) return **found;
    auto made = std::make_shared<MeasuredFont>(font);
    table.insert(font, made);
    return *made;
}

void clearFontCache() {
    fonts().clear();
    overgrown = false;
}

void trimFontCache() {
    auto& table = fonts();
    if (table.size() > kMaxFonts) {
        table.clear();
        overgrown = false;
        return;
    }
    if (!overgrown) return;
    for (auto& f : table) f->trim();
    overgrown = false;
}

}  // namespace qb
