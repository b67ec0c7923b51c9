#include "quillbrook/core/qbm/qbm_layout.h"

#include "quillbrook/core/qbm/font_cache.h"
#include "quillbrook/core/qbm/qbm_text_style.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <list>

namespace qb {

QImage decodeDiagram(const QByteArray& bytes) {
    struct Entry {
        QByteArray bytes;
        QImage image;
    };
    static std::list<Entry> recent;  // most recent first
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->bytes.size() == bytes.size() && (it->bytes.constData() == bytes.constData() || it->bytes == bytes)) {
            recent.splice(recent.begin(), recent, it);
            return recent.front().image;
        }
    }
    QImage image = QImage::fromData(bytes);
    recent.push_front({bytes, image});
    if (recent.size() > 48) recent.pop_back();
    return image;
}

namespace {

struct Atom {
    enum class Kind : quint8 { Word, Space, Box, Break };
    Kind kind = Kind::Word;
    qreal width = 0, ascent = 0, descent = 0;
    int font = -1;
    QString text;  // Word, Space: the characters; Box: the plain-text stand-in
    // Box
    QbmFragment::Kind box = QbmFragment::Kind::Math;
    std::shared_ptr<const MathBox> math;
    qreal scale = 1;
    QImage image;
    bool display = false;
};

struct Line {
    std::vector<int> atoms;
    qreal width = 0;
    bool display = false;
    bool hardEnd = false;
};

struct Paragraph {
    qreal height = 0;
    qreal firstBaseline = 0;
    qreal usedWidth = 0;
};

class DocLayout {
public:
    DocLayout(const QbmLayoutOptions& o, QbmLayout& out) : opt_(o), out_(out) {
        px_ = fontPx(o.font);
        MeasuredFont& body = measuredFont(o.font);
        MeasuredFont& math = measuredFont(mathFontAt(px_));
        // Match the formula's letters to the text's: between its capitals
        // and its small letters, never smaller than the text.
        qreal scale = 1;
        if (math.capHeight() > 0 && math.xHeight() > 0) {
            scale = (body.capHeight() / math.capHeight() + body.xHeight() / math.xHeight()) / 2;
        }
        mathScale_ = std::clamp<qreal>(scale, 1.0, 1.2);
        gap_ = std::round(px_ * 0.6);
    }

    qreal blocks(const std::vector<QbmBlock>& blocks, qreal x, qreal y, qreal w, qreal* firstBaseline, int depth,
                 bool tight = false) {
        const qreal gap = tight ? std::round(px_ * 0.25) : gap_;
        bool any = false;
        for (const QbmBlock& b : blocks) {
            const size_t before = out_.fragments.size();
            const int textBefore = int(out_.plainText.size());
            if (any) out_.plainText += "\n";
            qreal fb = 0;
            const qreal end = block(b, x, any ? y + gap : y, w, &fb, depth);
            if (out_.fragments.size() == before) {
                out_.plainText.truncate(textBefore);
                continue;
            }
            if (!any && firstBaseline) *firstBaseline = fb;
            any = true;
            y = end;
        }
        return y;
    }

private:
    const QbmLayoutOptions& opt_;
    QbmLayout& out_;
    qreal px_ = 16, mathScale_ = 1, gap_ = 10;

    static QFont mathFontAt(qreal px) {
        QFont f(mathFontFamily());
        setFontPx(f, px);
        return f;
    }

    int fontIndex(const QFont& f) {
        for (size_t k = 0; k < out_.fonts.size(); ++k) {
            if (out_.fonts[k] == f) return int(k);
        }
        out_.fonts.push_back(f);
        measures_.push_back(&measuredFont(f));
        return int(out_.fonts.size() - 1);
    }

    // The measurements of out_.fonts[index].
    MeasuredFont& measured(int index) const { return *measures_[size_t(index)]; }

    // The body font in a style, made and looked up once per layout: every
    // run of text asks for it. Only the bold, italic and underline bits
    // make a difference.
    struct Styled {
        QFont font;
        MeasuredFont* measured = nullptr;
        int index = -1;  // into out_.fonts, once a fragment uses it
    };
    Styled styled_[8];
    std::vector<MeasuredFont*> measures_;

    Styled& styled(unsigned style) {
        const int key = (style & QbmStyle::Bold ? 1 : 0) | (style & QbmStyle::Italic ? 2 : 0) |
                        (style & QbmStyle::Underline ? 4 : 0);
        Styled& s = styled_[key];
        if (!s.measured) {
            s.font = fontFor(style);
            s.measured = &measuredFont(s.font);
        }
        return s;
    }

    int styledIndex(unsigned style) {
        Styled& s = styled(style);
        if (s.index < 0) s.index = fontIndex(s.font);
        return s.index;
    }

    QFont fontFor(unsigned style) const {
        QFont f = opt_.font;
        if (style & QbmStyle::Bold) f.setWeight(f.weight() >= QFont::DemiBold ? QFont::ExtraBold : QFont::Bold);
        if (style & QbmStyle::Italic) f.setItalic(true);
        if (style & QbmStyle::Underline) f.setUnderline(true);
        return f;
    }

    // The line box a font asks for: its own ascent and descent, or the
    // style's line height shared out evenly above and below.
    std::pair<qreal, qreal> strut(MeasuredFont& m) const {
        qreal a = m.ascent(), d = m.descent();
        if (opt_.lineHeight) {
            const qreal extra = *opt_.lineHeight * fontPx(m.font()) - (a + d);
            a += extra / 2;
            d += extra / 2;
        }
        return {a, d};
    }

    std::vector<Atom> atomsOf(const QbmInlines& items, unsigned extraStyle, qreal width) {
        std::vector<Atom> atoms;
        for (const QbmInline& it : items) {
            const unsigned style = it.style | extraStyle;
            switch (it.kind) {
                case QbmInlineKind::Text: {
                    const int fi = styledIndex(style);
                    MeasuredFont& m = measured(fi);
                    const auto [a, d] = strut(m);
                    qsizetype start = 0;
                    const QString& t = it.text;
                    for (qsizetype k = 0; k <= t.size(); ++k) {
                        if (k < t.size() && t[k] != ' ') continue;
                        if (k > start) {
                            Atom w;
                            w.kind = Atom::Kind::Word;
                            w.text = t.mid(start, k - start);
                            w.width = m.shaped(w.text).advance;
                            w.ascent = a;
                            w.descent = d;
                            w.font = fi;
                            atoms.push_back(std::move(w));
                        }
                        if (k < t.size()) {
                            Atom s;
                            s.kind = Atom::Kind::Space;
                            s.text = QStringLiteral(" ");
                            s.width = m.spaceWidth();
                            s.ascent = a;
                            s.descent = d;
                            s.font = fi;
                            atoms.push_back(std::move(s));
                        }
                        start = k + 1;
                    }
                    break;
                }
                case QbmInlineKind::LineBreak: {
                    Atom b;
                    b.kind = Atom::Kind::Break;
                    atoms.push_back(b);
                    break;
                }
                case QbmInlineKind::Math:
                case QbmInlineKind::Chem: {
                    const bool chem = it.kind == QbmInlineKind::Chem;
                    MathOptions mo;
                    mo.size = chem ? px_ : px_ * mathScale_;
                    mo.display = it.display;
                    mo.textFont = styled(style & QbmStyle::Bold).font;
                    mo.chemistryInText = chem;
                    const QString key = chem ? "\\ce{" + it.text + "}" : (it.display ? "$$" : "$") + it.text;
                    Atom box;
                    box.kind = Atom::Kind::Box;
                    box.box = QbmFragment::Kind::Math;
                    box.math = layoutMathCached(key, *it.math, mo);
                    box.width = box.math->width;
                    box.ascent = box.math->ascent;
                    box.descent = box.math->descent;
                    if (box.width > width && width > 0) {
                        box.scale = std::max<qreal>(width / box.width, 0.5);
                        box.width *= box.scale;
                        box.ascent *= box.scale;
                        box.descent *= box.scale;
                    }
                    box.display = it.display;
                    box.text = chem ? "\\ce{" + it.text + "}" : (it.display ? "$$" + it.text + "$$" : "$" + it.text + "$");
                    atoms.push_back(std::move(box));
                    break;
                }
                case QbmInlineKind::Blank: {
                    MeasuredFont& m = *styled(style).measured;
                    const auto [a, d] = strut(m);
                    Atom box;
                    box.kind = Atom::Kind::Box;
                    box.box = QbmFragment::Kind::Fill;
                    box.width = std::round(px_ * 4.5);
                    box.ascent = a;
                    box.descent = d;
                    box.text = QStringLiteral("_____");
                    atoms.push_back(std::move(box));
                    break;
                }
                case QbmInlineKind::Image: {
                    // Only a plain key is looked up: never a path or anything else.
                    if (!isAssetKey(it.key)) break;
                    const Diagram* found = opt_.assets.find(it.key);
                    if (!found) break;
                    QImage image = decodeDiagram(found->bytes);
                    if (image.isNull()) break;
                    QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
                    if (width > 0 && size.width() > width) size *= width / size.width();
                    Atom box;
                    box.kind = Atom::Kind::Box;
                    box.box = QbmFragment::Kind::Image;
                    box.image = image;
                    box.width = size.width();
                    box.ascent = size.height();
                    box.text = it.text;
                    atoms.push_back(std::move(box));
                    break;
                }
            }
        }
        return atoms;
    }

    // Splits a word wider than the line into pieces that fit, between
    // graphemes, with zero-width break chances between them.
    void splitLongWords(std::vector<Atom>& atoms, qreal width) {
        for (size_t k = 0; k < atoms.size(); ++k) {
            Atom& w = atoms[k];
            if (w.kind != Atom::Kind::Word || w.width <= width || w.text.size() < 2) continue;
            MeasuredFont& m = measured(w.font);
            std::vector<Atom> pieces;
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, w.text);
            qsizetype start = 0, lastFit = -1;
            for (qsizetype pos = finder.toNextBoundary(); pos != -1; pos = finder.toNextBoundary()) {
                if (m.advance(w.text.mid(start, pos - start)) > width && lastFit > start) {
                    Atom piece = w;
                    piece.text = w.text.mid(start, lastFit - start);
                    piece.width = m.shaped(piece.text).advance;
                    pieces.push_back(piece);
                    start = lastFit;
                }
                lastFit = pos;
            }
            Atom rest = w;
            rest.text = w.text.mid(start);
            rest.width = m.shaped(rest.text).advance;
            pieces.push_back(rest);
            std::vector<Atom> replaced;
            for (size_t p = 0; p < pieces.size(); ++p) {
                if (p > 0) {
                    Atom chance = w;
                    chance.kind = Atom::Kind::Space;
                    chance.text.clear();
                    chance.width = 0;
                    replaced.push_back(chance);
                }
                replaced.push_back(pieces[p]);
            }
            atoms.erase(atoms.begin() + qsizetype(k));
            atoms.insert(atoms.begin() + qsizetype(k), replaced.begin(), replaced.end());
            k += replaced.size() - 1;
        }
    }

    std::vector<Line> breakLines(const std::vector<Atom>& atoms, qreal width) {
        std::vector<Line> lines;
        Line line;
        std::vector<int> pendingSpaces;
        qreal pending = 0;
        bool afterDisplay = false;
        auto finish = [&](bool hard) {
            line.hardEnd = hard;
            lines.push_back(std::move(line));
            line = Line{};
            pendingSpaces.clear();
            pending = 0;
        };
        const int n = int(atoms.size());
        for (int i = 0; i < n;) {
            const Atom& a = atoms[i];
            if (a.kind == Atom::Kind::Break) {
                if (!(afterDisplay && line.atoms.empty())) finish(true);
                afterDisplay = false;
                ++i;
                continue;
            }
            if (a.kind == Atom::Kind::Space) {
                if (!line.atoms.empty()) {
                    pendingSpaces.push_back(i);
                    pending += a.width;
                }
                ++i;
                continue;
            }
            if (a.kind == Atom::Kind::Box && a.display) {
                if (!line.atoms.empty()) finish(true);
                line.atoms.push_back(i);
                line.width = a.width;
                line.display = true;
                finish(true);
                afterDisplay = true;
                ++i;
                continue;
            }
            afterDisplay = false;
            int j = i;
            qreal unit = 0;
            while (j < n && (atoms[j].kind == Atom::Kind::Word || (atoms[j].kind == Atom::Kind::Box && !atoms[j].display))) {
                unit += atoms[j].width;
                ++j;
            }
            if (!line.atoms.empty() && line.width + pending + unit > width + 0.01) finish(false);
            for (int s : pendingSpaces) line.atoms.push_back(s);
            line.width += pending;
            pendingSpaces.clear();
            pending = 0;
            for (int k = i; k < j; ++k) line.atoms.push_back(k);
            line.width += unit;
            i = j;
        }
        if (!line.atoms.empty()) finish(true);
        if (!lines.empty()) lines.back().hardEnd = false;
        return lines;
    }

    // Lays out a run of inline content within [x, x + width] from y.
    // With place false only the geometry is worked out.
    Paragraph paragraph(const QbmInlines& items, qreal x, qreal y, qreal width, Qt::Alignment align,
                        unsigned extraStyle, bool place) {
        std::vector<Atom> atoms = atomsOf(items, extraStyle, width);
        splitLongWords(atoms, width);
        const std::vector<Line> lines = breakLines(atoms, width);
        Paragraph p;
        if (lines.empty()) return p;
        MeasuredFont& base = *styled(extraStyle).measured;
        const auto [strutA, strutD] = strut(base);
        qreal top = y;
        bool first = true;
        // A display formula keeps clear of the lines above and below it.
        const qreal displayGap = std::round(px_ * 0.5);
        bool afterDisplay = false;
        for (const Line& line : lines) {
            if (!first && (line.display || afterDisplay)) top += displayGap;
            afterDisplay = line.display;
            // A line of nothing but pictures is as tall as they are; any
            // other line is at least as tall as the text's own.
            bool onlyPictures = !line.atoms.empty();
            for (int k : line.atoms) {
                const Atom& at = atoms[k];
                if (!(at.kind == Atom::Kind::Box && at.box == QbmFragment::Kind::Image) && at.kind != Atom::Kind::Space)
                    onlyPictures = false;
            }
            qreal a = onlyPictures ? 0 : strutA, d = onlyPictures ? 0 : strutD;
            for (int k : line.atoms) {
                a = std::max(a, atoms[k].ascent);
                d = std::max(d, atoms[k].descent);
            }
            const qreal baseline = std::round(top + a);
            if (first) p.firstBaseline = baseline;
            first = false;
            qreal offset = 0;
            if (line.display || (align & Qt::AlignHCenter)) offset = (width - line.width) / 2;
            else if (align & (Qt::AlignRight | Qt::AlignTrailing)) offset = width - line.width;
            offset = std::max<qreal>(offset, 0);
            p.usedWidth = std::max(p.usedWidth, line.width);
            if (place) emitLine(atoms, line, x + offset, baseline);
            top = baseline + d;
        }
        p.height = top - y;
        return p;
    }

    void emitLine(const std::vector<Atom>& atoms, const Line& line, qreal x, qreal baseline) {
        QbmFragment* run = nullptr;
        MeasuredFont* runFont = nullptr;
        GlyphRunBuilder glyphs;
        auto close = [&] {
            if (run) run->glyphs = glyphs.take();
            run = nullptr;
        };
        for (int k : line.atoms) {
            const Atom& a = atoms[k];
            if (a.kind == Atom::Kind::Word || a.kind == Atom::Kind::Space) {
                if (!run || run->font != a.font) {
                    close();
                    MeasuredFont& m = measured(a.font);
                    runFont = &m;
                    QbmFragment f;
                    f.kind = QbmFragment::Kind::Text;
                    f.font = a.font;
                    f.color = opt_.color;
                    f.baseline = baseline;
                    f.rect = QRectF(x, baseline - m.ascent(), 0, m.ascent() + m.descent());
                    f.textStart = int(out_.plainText.size());
                    f.selectable = true;
                    out_.fragments.push_back(std::move(f));
                    run = &out_.fragments.back();
                }
                if (a.kind == Atom::Kind::Word) glyphs.add(runFont->shaped(a.text), run->rect.width());
                run->text += a.text;
                run->rect.setWidth(run->rect.width() + a.width);
                out_.plainText += a.text;
                x += a.width;
                continue;
            }
            close();
            QbmFragment f;
            f.kind = a.box;
            f.color = opt_.color;
            f.baseline = baseline;
            f.textStart = int(out_.plainText.size());
            f.selectable = true;
            f.text = a.text;
            out_.plainText += a.text;
            switch (a.box) {
                case QbmFragment::Kind::Math:
                    f.math = a.math;
                    f.scale = a.scale;
                    f.display = a.display;
                    f.rect = QRectF(x, baseline - a.ascent, a.width, a.ascent + a.descent);
                    break;
                case QbmFragment::Kind::Image:
                    f.image = a.image;
                    f.rect = QRectF(x, baseline - a.ascent, a.width, a.ascent);
                    break;
                case QbmFragment::Kind::Fill: {
                    // A blank: a rule under the gap, a little below the baseline.
                    const qreal t = std::max<qreal>(1.0, std::round(px_ / 14.0));
                    f.rect = QRectF(x + 1, baseline + std::round(px_ * 0.15), a.width - 2, t);
                    break;
                }
                case QbmFragment::Kind::Text: break;
            }
            out_.fragments.push_back(std::move(f));
            x += a.width;
        }
        close();
        out_.plainText += line.hardEnd ? "\n" : " ";
        out_.contentWidth = std::max(out_.contentWidth, line.width);
    }

    qreal block(const QbmBlock& b, qreal x, qreal y, qreal w, qreal* firstBaseline, int depth) {
        switch (b.kind) {
            case QbmBlockKind::Paragraph: {
                const Paragraph p = paragraph(b.inlines, x, y, w, opt_.alignment, 0, true);
                if (p.height > 0) {
                    out_.plainText.chop(1);  // the last line's separator
                    *firstBaseline = p.firstBaseline;
                }
                out_.contentWidth = std::max(out_.contentWidth, p.usedWidth + x);
                return y + p.height;
            }
            case QbmBlockKind::Quote: {
                const qreal bar = std::max<qreal>(2, std::round(px_ * 0.2));
                const qreal inset = std::round(px_ * 0.9);
                const size_t before = out_.fragments.size();
                const qreal end = blocks(b.children, x + inset, y, std::max<qreal>(w - inset, 1), firstBaseline, depth);
                if (out_.fragments.size() == before) return y;
                QbmFragment f;
                f.kind = QbmFragment::Kind::Fill;
                f.rect = QRectF(x, y, bar, end - y);
                f.color = opt_.color;
                f.color.setAlphaF(0.3f);
                out_.fragments.push_back(std::move(f));
                return end;
            }
            case QbmBlockKind::List: return list(b, x, y, w, firstBaseline, depth);
            case QbmBlockKind::ListItem: return blocks(b.children, x, y, w, firstBaseline, depth, true);
            case QbmBlockKind::Table: return table(b, x, y, w, firstBaseline);
        }
        return y;
    }

    qreal list(const QbmBlock& b, qreal x, qreal y, qreal w, qreal* firstBaseline, int depth) {
        static const QString bullets[] = {QStringLiteral("•"), QStringLiteral("◦"), QStringLiteral("▪")};
        const qreal indent = std::round(px_ * 1.6);
        const qreal itemGap = std::round(px_ * 0.25);
        bool any = false;
        int number = b.start;
        for (const QbmBlock& item : b.children) {
            const QString marker = b.ordered ? QString::number(number++) + "." : bullets[std::min(depth, 2)];
            const size_t before = out_.fragments.size();
            const int textBefore = int(out_.plainText.size());
            if (any) out_.plainText += "\n";
            out_.plainText += marker + " ";
            const int markerAt = int(out_.plainText.size()) - int(marker.size()) - 1;
            qreal fb = 0;
            const qreal top = any ? y + itemGap : y;
            const qreal end = blocks(item.children, x + indent, top, std::max<qreal>(w - indent, 1), &fb, depth + 1, true);
            if (out_.fragments.size() == before) {
                out_.plainText.truncate(textBefore);
                continue;
            }
            const QFont f = fontFor(0);
            MeasuredFont& m = measuredFont(f);
            const qreal mw = m.shaped(marker).advance;
            QbmFragment mark;
            mark.kind = QbmFragment::Kind::Text;
            mark.font = fontIndex(f);
            mark.color = opt_.color;
            mark.text = marker;
            mark.glyphs = m.shaped(marker).runs;
            mark.baseline = fb;
            const qreal mx = b.ordered ? x + indent - std::round(px_ * 0.4) - mw : x + (indent - mw) / 2 - px_ * 0.1;
            mark.rect = QRectF(std::max(mx, x), fb - m.ascent(), mw, m.ascent() + m.descent());
            mark.textStart = markerAt;
            out_.fragments.push_back(std::move(mark));
            if (!any) *firstBaseline = fb;
            any = true;
            y = end;
        }
        return y;
    }

    qreal table(const QbmBlock& b, qreal x, qreal y, qreal w, qreal* firstBaseline) {
        size_t columns = b.columns.size();
        for (const auto& row : b.rows) columns = std::max(columns, row.size());
        if (columns == 0) return y;
        const qreal padH = std::round(px_ * 0.5), padV = std::round(px_ * 0.3);
        // Each column's narrowest (longest word) and natural (one line) width.
        std::vector<qreal> minW(columns, 0), prefW(columns, 0);
        for (size_t r = 0; r < b.rows.size(); ++r) {
            const unsigned extra = int(r) < b.headerRows ? unsigned(QbmStyle::Bold) : 0u;
            for (size_t c = 0; c < b.rows[r].size(); ++c) {
                const std::vector<Atom> atoms = atomsOf(b.rows[r][c], extra, 0);
                qreal unit = 0, widest = 0, line = 0;
                for (const Atom& a : atoms) {
                    if (a.kind == Atom::Kind::Word || a.kind == Atom::Kind::Box) {
                        unit += a.kind == Atom::Kind::Box && a.box == QbmFragment::Kind::Image ? std::min<qreal>(a.width, 120)
                                                                                               : a.width;
                        widest = std::max(widest, unit);
                    } else {
                        unit = 0;
                    }
                    line += a.kind == Atom::Kind::Break ? 0 : a.width;
                }
                minW[c] = std::max(minW[c], widest + 2 * padH);
                prefW[c] = std::max(prefW[c], line + 2 * padH);
            }
        }
        qreal sumMin = 0, sumPref = 0;
        for (size_t c = 0; c < columns; ++c) {
            sumMin += minW[c];
            sumPref += prefW[c];
        }
        std::vector<qreal> colW = prefW;
        if (sumPref > w) {
            if (sumMin >= w) {
                colW = minW;
            } else {
                const qreal room = w - sumMin, want = sumPref - sumMin;
                for (size_t c = 0; c < columns; ++c) colW[c] = minW[c] + (prefW[c] - minW[c]) * room / want;
            }
        }
        qreal tableW = 0;
        for (qreal cw : colW) tableW += std::ceil(cw);
        QColor grid = opt_.color;
        grid.setAlphaF(0.22f);
        QColor headFill = opt_.color;
        headFill.setAlphaF(0.05f);
        std::vector<QbmFragment> lines;
        auto hline = [&](qreal yy) {
            QbmFragment f;
            f.kind = QbmFragment::Kind::Fill;
            f.color = grid;
            f.rect = QRectF(x, yy, tableW, 1);
            lines.push_back(std::move(f));
        };
        const qreal top = y;
        hline(y);
        bool first = true;
        for (size_t r = 0; r < b.rows.size(); ++r) {
            const bool header = int(r) < b.headerRows;
            const unsigned extra = header ? unsigned(QbmStyle::Bold) : 0u;
            // Measure the row first: its height is the tallest cell's.
            qreal rowH = 0;
            for (size_t c = 0; c < b.rows[r].size(); ++c) {
                const Paragraph p = paragraph(b.rows[r][c], 0, 0, std::max<qreal>(std::ceil(colW[c]) - 2 * padH, 1),
                                              Qt::AlignLeft, extra, false);
                rowH = std::max(rowH, p.height);
            }
            rowH += 2 * padV;
            if (header) {
                QbmFragment fill;
                fill.kind = QbmFragment::Kind::Fill;
                fill.color = headFill;
                fill.rect = QRectF(x, y + 1, tableW, rowH - 1);
                out_.fragments.push_back(std::move(fill));
            }
            qreal cx = x;
            for (size_t c = 0; c < columns; ++c) {
                const qreal cw = std::ceil(colW[c]);
                if (c < b.rows[r].size()) {
                    const QbmCellAlign ca = c < b.columns.size() ? b.columns[c] : QbmCellAlign::Default;
                    const Qt::Alignment align = ca == QbmCellAlign::Center  ? Qt::AlignHCenter
                                                : ca == QbmCellAlign::Right ? Qt::AlignRight
                                                                            : Qt::AlignLeft;
                    if (c > 0) out_.plainText += "\t";
                    const Paragraph p = paragraph(b.rows[r][c], cx + padH, y + padV, std::max<qreal>(cw - 2 * padH, 1),
                                                  align, extra, true);
                    if (p.height > 0) out_.plainText.chop(1);
                    if (first && p.height > 0) {
                        *firstBaseline = p.firstBaseline;
                        first = false;
                    }
                }
                cx += cw;
            }
            out_.plainText += "\n";
            y += rowH;
            hline(y);
        }
        out_.plainText.chop(1);
        // Column rules, then the grid over the cells.
        qreal cx = x;
        for (size_t c = 0; c <= columns; ++c) {
            QbmFragment f;
            f.kind = QbmFragment::Kind::Fill;
            f.color = grid;
            f.rect = QRectF(std::min(cx, x + tableW - 1), top, 1, y - top + 1);
            lines.push_back(std::move(f));
            if (c < columns) cx += std::ceil(colW[c]);
        }
        for (auto& f : lines) out_.fragments.push_back(std::move(f));
        out_.contentWidth = std::max(out_.contentWidth, x + tableW);
        return y + 1;
    }
};

}  // namespace

QbmLayout layoutQbm(const QbmDocument& doc, const QbmLayoutOptions& options, qreal width) {
    trimFontCache();
    QbmLayout out;
    out.width = width;
    if (doc.isEmpty()) return out;
    DocLayout layout(options, out);
    qreal firstBaseline = 0;
    const qreal end = layout.blocks(doc.blocks, 0, 0, std::max<qreal>(width, 1), &firstBaseline, 0);
    out.height = out.fragments.empty() ? 0 : std::ceil(end);
    return out;
}

void paint(QPainter& painter, QRectF rect, const QbmLayout& layout) {
    if (layout.isEmpty()) return;
    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF visible =
        painter.hasClipping() ? painter.clipBoundingRect() : QRectF(0, 0, layout.width + 1e6, layout.height + 1e6);
    for (const QbmFragment& f : layout.fragments) {
        if (!f.rect.adjusted(-4, -4, 4, 4).intersects(visible)) continue;
        switch (f.kind) {
            case QbmFragment::Kind::Text: {
                painter.setPen(f.color);
                const QPointF origin(f.rect.left(), f.baseline);
                for (const QGlyphRun& run : f.glyphs) painter.drawGlyphRun(origin, run);
                const QFont& font = layout.fonts[f.font];
                if (font.underline()) {
                    const QFontMetricsF m(font);
                    const qreal t = std::max<qreal>(1.0, m.lineWidth());
                    painter.fillRect(QRectF(f.rect.left(), f.baseline + m.underlinePos(), f.rect.width(), t), f.color);
                }
                break;
            }
            case QbmFragment::Kind::Math:
                painter.setPen(f.color);
                if (f.scale != 1) {
                    painter.save();
                    painter.translate(f.rect.left(), f.baseline);
                    painter.scale(f.scale, f.scale);
                    paintMath(painter, QPointF(0, 0), *f.math);
                    painter.restore();
                } else {
                    paintMath(painter, QPointF(f.rect.left(), f.baseline), *f.math);
                }
                break;
            case QbmFragment::Kind::Image: painter.drawImage(f.rect, f.image); break;
            case QbmFragment::Kind::Fill: painter.fillRect(f.rect, f.color); break;
        }
    }
    painter.restore();
}

}  // namespace qb
