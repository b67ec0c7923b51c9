#include "quillbrook/core/qbm/math_layout.h"

#include "quillbrook/core/qbm/font_cache.h"
#include "quillbrook/core/qbm/qbm_text_style.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <deque>
#include <list>

namespace qb {

QString mathFontFamily() {
    static const QString family = [] {
        const QString file = QStringLiteral("latinmodern-math.otf");
        QStringList candidates;
        if (!qEnvironmentVariableIsEmpty("QB_FONTS_DIR"))
            candidates << QDir(qEnvironmentVariable("QB_FONTS_DIR")).filePath(file);
        if (QCoreApplication::instance())
            candidates << QDir(QCoreApplication::applicationDirPath()).filePath("data/fonts/" + file);
        candidates << "/usr/share/texmf/fonts/opentype/public/lm-math/" + file
                   << "/usr/share/fonts/opentype/lm-math/" + file;
        for (const QString& path : candidates) {
            if (!QFileInfo::exists(path)) continue;
            const int id = QFontDatabase::addApplicationFont(path);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) return families.first();
        }
        if (QFontDatabase::hasFamily("Latin Modern Math")) return QStringLiteral("Latin Modern Math");
        qWarning("qbm: the mathematics font Latin Modern Math was not found; using a serif face");
        return QStringLiteral("DejaVu Serif");
    }();
    return family;
}

namespace {

enum class Level { Display, Text, Script, ScriptScript };

Level fractionLevel(Level l) {
    switch (l) {
        case Level::Display: return Level::Text;
        case Level::Text: return Level::Script;
        default: return Level::ScriptScript;
    }
}

Level scriptLevel(Level l) { return (l == Level::Display || l == Level::Text) ? Level::Script : Level::ScriptScript; }

bool isScriptLevel(Level l) { return l == Level::Script || l == Level::ScriptScript; }

enum Cls { Ord = 0, Bin, Rel, OpenCls, CloseCls, PunctCls, Inner, NoCls };

// TeX's spacing between atoms, in mu (thin 3, medium 4, thick 5); a negative
// entry applies only outside script styles.
constexpr int kSpacing[7][7] = {
    //   Ord  Bin  Rel  Open Close Punct Inner
    {0, -4, -5, 0, 0, 0, -3},      // Ord
    {-4, 0, 0, -4, 0, 0, -4},      // Bin
    {-5, 0, 0, -5, 0, 0, -5},      // Rel
    {0, 0, 0, 0, 0, 0, 0},         // Open
    {0, -4, -5, 0, 0, 0, -3},      // Close
    {-3, 0, -3, -3, -3, -3, -3},   // Punct
    {-3, -4, -5, -3, 0, -3, -3},   // Inner
};

// Latin Modern Math's constants, in ems of the current size.
constexpr qreal kAxis = 0.25;
constexpr qreal kRule = 0.04;
constexpr qreal kSupShiftUp = 0.363;
constexpr qreal kSupBottomMin = 0.108;
constexpr qreal kSupDrop = 0.25;
constexpr qreal kSubShiftDown = 0.247;
constexpr qreal kSubTopMax = 0.344;
constexpr qreal kSubDrop = 0.2;
constexpr qreal kSubSupGapMin = 0.16;
constexpr qreal kSupBottomMaxWithSub = 0.344;
constexpr qreal kScriptSpace = 0.056;
// The least height of a fraction's digits, in logical pixels.
constexpr qreal kMinFractionDigitPx = 10;

// Letters of a formula are set in the mathematical italic alphabets.
QString italicOf(const QString& text) {
    if (text.size() != 1) return text;
    const char16_t c = text[0].unicode();
    char32_t out = 0;
    if (c >= 'a' && c <= 'z') out = c == 'h' ? 0x210E : 0x1D44E + (c - 'a');
    else if (c >= 'A' && c <= 'Z') out = 0x1D434 + (c - 'A');
    else if (c >= 0x03B1 && c <= 0x03C9) out = 0x1D6FC + (c - 0x03B1);
    else if (c == 0x03D1) out = 0x1D717;  // ϑ
    else if (c == 0x03D5) out = 0x1D719;  // ϕ
    else if (c == 0x03D6) out = 0x1D71B;  // ϖ
    else if (c == 0x03F1) out = 0x1D71A;  // ϱ
    else if (c == 0x03F5) out = 0x1D716;  // ϵ
    if (!out) return text;
    return QString::fromUcs4(&out, 1);
}

// A node's part, or an empty list when the node has none at that index.
const MathList& nodePart(const MathNode& n, size_t k) {
    static const MathList none;
    return k < n.parts.size() ? n.parts[k] : none;
}

// The space between two classes, in mu; 0 for a pair outside the table.
int spacingBetween(Cls left, Cls right) {
    if (left < Ord || left >= NoCls || right < Ord || right >= NoCls) return 0;
    return kSpacing[left][right];
}

Cls classOf(const MathNode& n) {
    switch (n.kind) {
        case MathKind::Bin: return Bin;
        case MathKind::Rel: return Rel;
        case MathKind::Open: return OpenCls;
        case MathKind::Close: return CloseCls;
        case MathKind::Punct: return PunctCls;
        case MathKind::Frac:
        case MathKind::Fenced:
        case MathKind::Matrix: return Inner;
        case MathKind::Space: return NoCls;
        case MathKind::Scripts: {
            // A script takes its base's class; on an empty base or a space it
            // is an ordinary atom.
            const Cls base = nodePart(n, 0).size() == 1 ? classOf(nodePart(n, 0)[0]) : Ord;
            return base == NoCls ? Ord : base;
        }
        default: return Ord;
    }
}

bool isSingleGlyph(const MathList& list) {
    if (list.size() != 1) return false;
    switch (list[0].kind) {
        case MathKind::Ord:
        case MathKind::Number:
        case MathKind::Bin:
        case MathKind::Rel:
        case MathKind::Open:
        case MathKind::Close:
        case MathKind::Punct: return true;
        default: return false;
    }
}

// The font size at which the mathematics font's digits stand
// kMinFractionDigitPx tall.
qreal fractionFloorPx() {
    static const qreal perPx = [] {
        const qreal probe = 100;
        QFont f(mathFontFamily());
        setFontPx(f, probe);
        const qreal h = QFontMetricsF(f).tightBoundingRect(QStringLiteral("0123456789")).height();
        return h > 0 ? h / probe : 0.7;
    }();
    return kMinFractionDigitPx / perPx;
}

class Engine {
public:
    explicit Engine(const MathOptions& o) : opt_(o), family_(mathFontFamily()) {}

    MathBox run(const MathList& list) { return layoutList(list, opt_.display ? Level::Display : Level::Text); }

private:
    MathOptions opt_;
    QString family_;

    qreal sizeAt(Level l) const {
        qreal size = opt_.size;
        switch (l) {
            case Level::Script: size = opt_.size * 0.7; break;
            case Level::ScriptScript: size = opt_.size * 0.5; break;
            default: break;
        }
        // A fraction's digits stay readable beside the text however small
        // its script size comes out, but never outgrow the formula's size.
        if (fractionDepth_ > 0) size = std::max(size, std::min(opt_.size, fractionFloorPx()));
        return size;
    }

    int fractionDepth_ = 0;

    qreal ruleAt(Level l) const { return std::max<qreal>(kRule * sizeAt(l), 1.0); }

    // A font at a size with its measurements: a formula asks for the same
    // few sizes at every glyph, so each is made and looked up once.
    struct SizedFont {
        qreal px;
        QFont font;
        MeasuredFont* measured;
    };
    std::deque<SizedFont> mathFonts_, textFonts_;  // a deque keeps references to its items

    template <class Make>
    static const SizedFont& sized(std::deque<SizedFont>& fonts, qreal px, Make make) {
        for (const SizedFont& f : fonts) {
            if (f.px == px) return f;
        }
        QFont font = make();
        MeasuredFont* measured = &measuredFont(font);
        fonts.push_back({px, std::move(font), measured});
        return fonts.back();
    }

    const SizedFont& mathFont(qreal px) {
        return sized(mathFonts_, px, [&] {
            QFont f(family_);
            f.setStyleStrategy(QFont::PreferAntialias);
            setFontPx(f, px);
            return f;
        });
    }

    const SizedFont& textFont(qreal px) {
        return sized(textFonts_, px, [&] {
            QFont f = opt_.textFont;
            f.setItalic(false);
            f.setUnderline(false);
            setFontPx(f, px);
            return f;
        });
    }

    static MathBox glyph(const QString& text, const SizedFont& font, MathRole role = MathRole::None) {
        MathBox b;
        b.kind = MathBox::Kind::Glyph;
        b.role = role;
        b.text = text;
        b.font = font.font;
        b.glyphs = font.measured->shaped(text).runs;
        const InkMetrics m = font.measured->ink(text);
        b.width = m.advance;
        b.ascent = std::max<qreal>(m.ascent, 0);
        b.descent = std::max<qreal>(m.descent, 0);
        return b;
    }

    static MathBox rule(qreal x, qreal top, qreal width, qreal thickness, MathRole role) {
        MathBox b;
        b.kind = MathBox::Kind::Rule;
        b.role = role;
        b.pos = QPointF(x, 0);
        b.width = width;
        b.ascent = -top;
        b.descent = top + thickness;
        return b;
    }

    static MathBox path(QPainterPath p, qreal stroke, MathRole role) {
        MathBox b;
        b.kind = MathBox::Kind::Path;
        b.role = role;
        const QRectF r = p.boundingRect().adjusted(-stroke / 2, -stroke / 2, stroke / 2, stroke / 2);
        b.width = std::max<qreal>(r.right(), 0);
        b.ascent = std::max<qreal>(-r.top(), 0);
        b.descent = std::max<qreal>(r.bottom(), 0);
        b.path = std::move(p);
        b.stroke = stroke;
        return b;
    }

    // Grows a list box's extent to cover a child placed at its pos.
    static void include(MathBox& box, const MathBox& child) {
        box.ascent = std::max(box.ascent, child.ascent - child.pos.y());
        box.descent = std::max(box.descent, child.descent + child.pos.y());
        box.width = std::max(box.width, child.pos.x() + child.width);
    }

    static MathBox wrap(MathRole role) {
        MathBox b;
        b.role = role;
        return b;
    }

    MathBox layoutList(const MathList& list, Level level, MathRole role = MathRole::None) {
        MathBox out = wrap(role);
        if (list.empty()) return out;
        std::vector<Cls> cls(list.size());
        for (size_t k = 0; k < list.size(); ++k) cls[k] = classOf(list[k]);
        // A binary operator with nothing to bind on its left, or before a
        // relation or a closer, is an ordinary symbol (a sign).
        Cls prev = NoCls;
        for (size_t k = 0; k < list.size(); ++k) {
            if (cls[k] == NoCls) continue;
            if (cls[k] == Bin && (prev == NoCls || prev == Bin || prev == Rel || prev == OpenCls || prev == PunctCls))
                cls[k] = Ord;
            if ((cls[k] == Rel || cls[k] == CloseCls || cls[k] == PunctCls) && prev == Bin) {
                for (size_t j = k; j-- > 0;) {
                    if (cls[j] == NoCls) continue;
                    cls[j] = Ord;
                    break;
                }
            }
            prev = cls[k];
        }
        if (prev == Bin) {
            for (size_t j = list.size(); j-- > 0;) {
                if (cls[j] == NoCls) continue;
                cls[j] = Ord;
                break;
            }
        }
        const qreal mu = sizeAt(level) / 18.0;
        qreal x = 0;
        prev = NoCls;
        out.children.reserve(list.size());
        for (size_t k = 0; k < list.size(); ++k) {
            const MathNode& n = list[k];
            if (n.kind == MathKind::Space) {
                x += n.em * sizeAt(level);
                continue;
            }
            if (prev != NoCls) {
                const int s = spacingBetween(prev, cls[k]);
                if (s > 0 || (s < 0 && !isScriptLevel(level))) x += std::abs(s) * mu;
            }
            MathBox child = layoutNode(n, level);
            child.pos.rx() += x;
            x += child.width;
            include(out, child);
            out.children.push_back(std::move(child));
            prev = cls[k];
        }
        out.width = std::max(out.width, x);
        return out;
    }

    MathBox layoutNode(const MathNode& n, Level level) {
        const qreal size = sizeAt(level);
        switch (n.kind) {
            case MathKind::Ord:
            case MathKind::Number:
            case MathKind::Open:
            case MathKind::Close:
            case MathKind::Punct: {
                const bool useText = opt_.chemistryInText && n.upright;
                const QString text = n.upright || n.kind != MathKind::Ord ? n.text : italicOf(n.text);
                return glyph(text, useText ? textFont(size) : mathFont(size));
            }
            case MathKind::Bin:
            case MathKind::Rel: return glyph(n.text, mathFont(size));
            case MathKind::Text: return glyph(n.text, textFont(size));
            case MathKind::Raw: return source(n.text, size);
            case MathKind::Space: return MathBox{};
            case MathKind::Group: return layoutList(nodePart(n, 0), level);
            case MathKind::Frac: return fraction(n, level);
            case MathKind::Sqrt: return radical(n, level);
            case MathKind::Scripts: return scripts(n, level);
            case MathKind::Fenced: return fenced(layoutList(nodePart(n, 0), level), n.open, n.close, level);
            case MathKind::Overline: return overline(n, level);
            case MathKind::Vec: return vec(n, level);
            case MathKind::Matrix: return matrix(n, level);
        }
        return MathBox{};
    }

    MathBox source(const QString& text, qreal size) {
        MathBox b;
        b.kind = MathBox::Kind::Source;
        b.role = MathRole::Source;
        b.text = text;
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        setFontPx(mono, size * 0.8);
        b.font = mono;
        MeasuredFont& m = measuredFont(mono);
        const qreal pad = size * 0.15;
        GlyphRunBuilder glyphs;
        glyphs.add(m.shaped(text), pad);
        b.glyphs = glyphs.take();
        b.width = m.shaped(text).advance + 2 * pad;
        b.ascent = m.ascent() + pad * 0.5;
        b.descent = m.descent() + pad * 0.5;
        return b;
    }

    MathBox fraction(const MathNode& n, Level level) {
        const qreal em = sizeAt(level);
        const Level inner = fractionLevel(level);
        ++fractionDepth_;
        MathBox num = layoutList(nodePart(n, 0), inner, MathRole::Numerator);
        MathBox den = layoutList(nodePart(n, 1), inner, MathRole::Denominator);
        --fractionDepth_;
        const bool display = level == Level::Display;
        const qreal t = ruleAt(level);
        const qreal axis = kAxis * em;
        const qreal gap = display ? 3 * t : t;
        const qreal u = std::max(display ? 0.677 * em : 0.394 * em, axis + t / 2 + gap + num.descent);
        const qreal v = std::max(display ? 0.686 * em : 0.345 * em, den.ascent + gap + t / 2 - axis);
        const qreal pad = 0.12 * em;
        const qreal inside = std::max(num.width, den.width);
        MathBox out;
        num.pos = QPointF(pad + (inside - num.width) / 2, -u);
        den.pos = QPointF(pad + (inside - den.width) / 2, v);
        MathBox bar = rule(pad, -(axis + t / 2), inside, t, MathRole::FractionBar);
        include(out, num);
        include(out, den);
        include(out, bar);
        out.width = inside + 2 * pad;
        out.children.push_back(std::move(num));
        out.children.push_back(std::move(bar));
        out.children.push_back(std::move(den));
        return out;
    }

    MathBox radical(const MathNode& n, Level level) {
        const qreal em = sizeAt(level);
        MathBox body = layoutList(nodePart(n, 0), level, MathRole::Radicand);
        const qreal t = ruleAt(level);
        const qreal gap = level == Level::Display ? 0.15 * em : 0.06 * em + t / 4;
        const qreal top = std::min(-(body.ascent + gap + t), -0.78 * em);  // top edge of the bar
        const qreal bottom = std::max(body.descent + 0.06 * em, 0.2 * em);
        const qreal h = bottom - top;
        const qreal sw = std::min(0.56 * em + std::max<qreal>(0, h - 1.2 * em) * 0.1, 1.0 * em);

        MathBox index;
        qreal sx = 0;
        if (n.hasIndex && !nodePart(n, 1).empty()) {
            index = layoutList(nodePart(n, 1), Level::ScriptScript, MathRole::RootIndex);
            const qreal ix = 0.3 * sw - index.width;
            if (ix < 0) sx = -ix;
            index.pos = QPointF(sx + ix, bottom - 0.6 * h);
        }
        // The sign: a short tick, a heavy down stroke and a light up stroke.
        const QPointF a(sx + 0.02 * sw, bottom - std::min<qreal>(0.45 * h, 0.5 * em));
        const QPointF b(sx + 0.2 * sw, a.y() - 0.08 * em);
        const QPointF c(sx + 0.5 * sw, bottom);
        const QPointF d(sx + sw, top + t / 2);
        QPainterPath tick(a);
        tick.lineTo(b);
        QPainterPath down(b);
        down.lineTo(c);
        QPainterPath up(c);
        up.lineTo(d);

        MathBox out;
        MathBox sign = wrap(MathRole::Radical);
        for (auto* part : {&tick, &down, &up}) {
            MathBox piece = path(*part, part == &down ? 2.2 * t : t, MathRole::None);
            include(sign, piece);
            sign.children.push_back(std::move(piece));
        }
        const qreal bodyX = sx + sw + 0.04 * em;
        body.pos = QPointF(bodyX, 0);
        MathBox bar = rule(sx + sw - t / 2, top, body.width + 0.08 * em + t / 2 + 0.04 * em, t, MathRole::Radical);
        include(out, sign);
        include(out, bar);
        include(out, body);
        out.ascent += t;  // a little air above the bar
        if (n.hasIndex && !nodePart(n, 1).empty()) {
            include(out, index);
            out.children.push_back(std::move(index));
        }
        out.children.push_back(std::move(sign));
        out.children.push_back(std::move(bar));
        out.children.push_back(std::move(body));
        out.width = bodyX + out.children.back().width + 0.08 * em;
        return out;
    }

    MathBox scripts(const MathNode& n, Level level) {
        const qreal em = sizeAt(level);
        MathBox base = layoutList(nodePart(n, 0), level, MathRole::Base);
        const bool character = isSingleGlyph(nodePart(n, 0));
        const Level sl = scriptLevel(level);
        MathBox out;
        qreal supShift = 0, subShift = 0;
        MathBox sup, sub;
        if (n.hasSup) sup = layoutList(nodePart(n, 1), sl, MathRole::Superscript);
        if (n.hasSub) sub = layoutList(nodePart(n, 2), sl, MathRole::Subscript);
        if (n.hasSup) {
            const qreal u0 = character ? 0 : base.ascent - kSupDrop * em;
            supShift = std::max({u0, kSupShiftUp * em, sup.descent + kSupBottomMin * em});
        }
        if (n.hasSub) {
            const qreal v0 = character ? 0 : base.descent + kSubDrop * em;
            subShift = std::max(v0, kSubShiftDown * em);
            if (!n.hasSup) subShift = std::max(subShift, sub.ascent - kSubTopMax * em);
        }
        if (n.hasSup && n.hasSub) {
            const qreal gap = (supShift - sup.descent) - (sub.ascent - subShift);
            if (gap < kSubSupGapMin * em) {
                const qreal need = kSubSupGapMin * em - gap;
                const qreal raise = std::clamp(kSupBottomMaxWithSub * em - (supShift - sup.descent), 0.0, need);
                supShift += raise;
                subShift += need - raise;
            }
        }
        const qreal x = base.width;
        include(out, base);
        out.children.push_back(std::move(base));
        qreal right = x;
        if (n.hasSup) {
            sup.pos = QPointF(x, -supShift);
            right = std::max(right, x + sup.width);
            include(out, sup);
            out.children.push_back(std::move(sup));
        }
        if (n.hasSub) {
            sub.pos = QPointF(x, subShift);
            right = std::max(right, x + sub.width);
            include(out, sub);
            out.children.push_back(std::move(sub));
        }
        out.width = right + kScriptSpace * em;
        return out;
    }

    MathBox delimiter(const QString& d, qreal needed, Level level) {
        const qreal em = sizeAt(level);
        if (d.isEmpty()) {
            MathBox b;
            b.width = 0.12 * em;
            return b;
        }
        MathBox g = glyph(d, mathFont(em), MathRole::Delimiter);
        if (g.height() >= needed * 0.95 || needed <= 1.2 * em) return g;

        const qreal axis = kAxis * em;
        const qreal top = -(axis + needed / 2);
        const qreal bottom = top + needed;
        const qreal t = ruleAt(level);
        const qreal heavy = std::max(1.8 * t, 0.07 * em);
        QPainterPath p;
        qreal stroke = 0;
        qreal w = 0;
        const bool mirror = d == ")" || d == "]" || d == "}";
        if (d == "(" || d == ")") {
            w = std::min(0.4 * em + 0.03 * needed, 0.9 * em);
            const qreal tip = 0.85 * w, bow = 0.08 * w;
            p.moveTo(tip, top);
            p.cubicTo(bow, top + 0.25 * needed, bow, bottom - 0.25 * needed, tip, bottom);
            p.cubicTo(bow + heavy / 0.75, bottom - 0.25 * needed, bow + heavy / 0.75, top + 0.25 * needed, tip, top);
            p.closeSubpath();
        } else if (d == "[" || d == "]") {
            w = 0.38 * em;
            const qreal stem = std::max(1.4 * t, 0.05 * em);
            p.addRect(QRectF(0.3 * w, top, stem, needed));
            p.addRect(QRectF(0.3 * w, top, 0.6 * w, t));
            p.addRect(QRectF(0.3 * w, bottom - t, 0.6 * w, t));
        } else if (d == "{" || d == "}") {
            w = 0.5 * em;
            stroke = std::max(1.4 * t, 0.05 * em);
            const qreal mid = (top + bottom) / 2;
            const qreal c = std::min(0.1 * needed, 0.3 * em);
            const qreal xm = 0.45 * w;
            p.moveTo(0.9 * w, top);
            p.quadTo(xm, top, xm, top + c);
            p.lineTo(xm, mid - c);
            p.quadTo(xm, mid, 0.08 * w, mid);
            p.quadTo(xm, mid, xm, mid + c);
            p.lineTo(xm, bottom - c);
            p.quadTo(xm, bottom, 0.9 * w, bottom);
        } else if (d == "|" || d == "‖") {
            w = d == "|" ? 0.28 * em : 0.45 * em;
            const qreal s = std::max(1.2 * t, 0.05 * em);
            if (d == "|") {
                p.addRect(QRectF(0.5 * w - s / 2, top, s, needed));
            } else {
                p.addRect(QRectF(0.3 * w - s / 2, top, s, needed));
                p.addRect(QRectF(0.7 * w - s / 2, top, s, needed));
            }
        } else {
            return g;  // no drawn form: the glyph at its own size
        }
        if (mirror) {
            QTransform flip(-1, 0, 0, 1, w, 0);
            p = flip.map(p);
        }
        MathBox b = path(p, stroke, MathRole::Delimiter);
        b.width = w;
        return b;
    }

    MathBox fenced(MathBox body, const QString& open, const QString& close, Level level) {
        const qreal em = sizeAt(level);
        const qreal axis = kAxis * em;
        const qreal delta = std::max(body.ascent - axis, body.descent + axis);
        const qreal needed = std::max(2 * delta * 0.901, 2 * delta - 0.5 * em);
        MathBox l = delimiter(open, needed, level);
        MathBox r = delimiter(close, needed, level);
        MathBox out;
        qreal x = 0;
        l.pos.setX(x);
        x += l.width;
        body.pos.setX(x);
        x += body.width;
        r.pos.setX(x);
        x += r.width;
        include(out, l);
        include(out, body);
        include(out, r);
        out.children.push_back(std::move(l));
        out.children.push_back(std::move(body));
        out.children.push_back(std::move(r));
        out.width = x;
        return out;
    }

    MathBox overline(const MathNode& n, Level level) {
        MathBox body = layoutList(nodePart(n, 0), level);
        const qreal t = ruleAt(level);
        MathBox out;
        MathBox bar = rule(0, -(body.ascent + 3 * t + t), body.width, t, MathRole::Accent);
        include(out, body);
        include(out, bar);
        out.ascent += t;
        out.children.push_back(std::move(body));
        out.children.push_back(std::move(bar));
        return out;
    }

    MathBox vec(const MathNode& n, Level level) {
        const qreal em = sizeAt(level);
        MathBox body = layoutList(nodePart(n, 0), level);
        const qreal t = ruleAt(level);
        const qreal w = std::max(body.width, 0.5 * em);
        const qreal y = -(std::max(body.ascent, 0.45 * em) + 0.2 * em);
        const qreal x0 = (body.width - w) / 2 + 0.04 * em, x1 = x0 + w;
        const qreal head = 0.12 * em;
        QPainterPath p(QPointF(x0, y));
        p.lineTo(x1, y);
        p.moveTo(x1 - head, y - head);
        p.lineTo(x1, y);
        p.lineTo(x1 - head, y + head);
        MathBox arrow = path(p, t, MathRole::Accent);
        MathBox out;
        include(out, body);
        include(out, arrow);
        out.ascent += 0.05 * em;
        out.width = body.width;
        out.children.push_back(std::move(body));
        out.children.push_back(std::move(arrow));
        return out;
    }

    MathBox matrix(const MathNode& n, Level level) {
        const Level cellLevel = level == Level::Display ? Level::Text : level;
        const qreal em = sizeAt(cellLevel);
        size_t columns = 0;
        for (const auto& row : n.rows) columns = std::max(columns, row.size());
        std::vector<std::vector<MathBox>> cells;
        std::vector<qreal> widths(columns, 0);
        for (const auto& row : n.rows) {
            cells.emplace_back();
            for (size_t c = 0; c < row.size(); ++c) {
                cells.back().push_back(layoutList(row[c], cellLevel, MathRole::Cell));
                widths[c] = std::max(widths[c], cells.back().back().width);
            }
        }
        const qreal colSep = 1.0 * em;
        std::vector<qreal> xs(columns, 0);
        qreal totalW = 0;
        for (size_t c = 0; c < columns; ++c) {
            xs[c] = totalW;
            totalW += widths[c] + (c + 1 < columns ? colSep : 0);
        }
        std::vector<qreal> asc(cells.size()), desc(cells.size());
        qreal totalH = 0;
        for (size_t r = 0; r < cells.size(); ++r) {
            asc[r] = 0.84 * em;
            desc[r] = 0.36 * em;
            for (const auto& cell : cells[r]) {
                asc[r] = std::max(asc[r], cell.ascent);
                desc[r] = std::max(desc[r], cell.descent);
            }
            totalH += asc[r] + desc[r];
        }
        MathBox grid;
        qreal y = -(kAxis * sizeAt(level) + totalH / 2);
        for (size_t r = 0; r < cells.size(); ++r) {
            const qreal baseline = y + asc[r];
            for (size_t c = 0; c < cells[r].size(); ++c) {
                MathBox& cell = cells[r][c];
                cell.pos = QPointF(xs[c] + (widths[c] - cell.width) / 2, baseline);
                include(grid, cell);
                grid.children.push_back(std::move(cell));
            }
            y += asc[r] + desc[r];
        }
        grid.width = totalW;
        grid.ascent = std::max(grid.ascent, kAxis * sizeAt(level) + totalH / 2);
        grid.descent = std::max(grid.descent, totalH / 2 - kAxis * sizeAt(level));
        if (n.open.isEmpty() && n.close.isEmpty()) return grid;
        return fenced(std::move(grid), n.open, n.close, level);
    }
};

struct MathCacheKey {
    QString source;
    QString textFamily;
    int size64;
    int textWeight;
    int textSpacing64;
    bool display;
    bool chemistry;
    bool operator==(const MathCacheKey&) const = default;
};

size_t qHash(const MathCacheKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.source, k.textFamily, k.size64, k.textWeight, k.textSpacing64, k.display, k.chemistry);
}

struct MathCache {
    static constexpr int kCapacity = 4096;
    std::list<std::pair<MathCacheKey, std::shared_ptr<const MathBox>>> order;
    QHash<MathCacheKey, decltype(order)::iterator> index;
};

MathCache& mathCache() {
    static MathCache cache;
    return cache;
}

void paintBox(QPainter& p, QPointF origin, const MathBox& b, const QColor& color) {
    const QPointF o = origin + b.pos;
    switch (b.kind) {
        case MathBox::Kind::List: break;
        case MathBox::Kind::Glyph:
            for (const QGlyphRun& run : b.glyphs) p.drawGlyphRun(o, run);
            break;
        case MathBox::Kind::Rule: {
            QRectF r(o.x(), o.y() - b.ascent, b.width, b.height());
            // Keep thin rules on whole device pixels so they stay sharp.
            const QTransform& t = p.deviceTransform();
            if (t.type() <= QTransform::TxScale) {
                QRectF d = t.mapRect(r);
                const qreal h = std::max<qreal>(1.0, std::round(d.height()));
                d = QRectF(d.left(), std::round(d.top()), d.width(), h);
                r = t.inverted().mapRect(d);
            }
            p.fillRect(r, color);
            break;
        }
        case MathBox::Kind::Path:
            if (b.stroke > 0) {
                p.strokePath(b.path.translated(o), QPen(color, b.stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            } else {
                p.fillPath(b.path.translated(o), color);
            }
            break;
        case MathBox::Kind::Source: {
            const QRectF r(o.x(), o.y() - b.ascent, b.width, b.height());
            QColor fill = color;
            fill.setAlphaF(0.07f);
            QColor edge = color;
            edge.setAlphaF(0.35f);
            p.save();
            p.setPen(QPen(edge, 1));
            p.setBrush(fill);
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            p.restore();
            for (const QGlyphRun& run : b.glyphs) p.drawGlyphRun(o, run);
            break;
        }
    }
    for (const MathBox& child : b.children) paintBox(p, o, child, color);
}

void collect(const MathBox& b, QPointF origin, MathRole role, std::vector<std::pair<QPointF, const MathBox*>>& out) {
    const QPointF o = origin + b.pos;
    if (b.role == role) out.emplace_back(o, &b);
    for (const MathBox& child : b.children) collect(child, o, role, out);
}

}  // namespace

std::shared_ptr<const MathBox> layoutMath(const MathList& math, const MathOptions& options) {
    return std::make_shared<const MathBox>(Engine(options).run(math));
}

std::shared_ptr<const MathBox> layoutMathCached(const QString& cacheKey, const MathList& math,
                                                const MathOptions& options) {
    MathCache& cache = mathCache();
    const MathCacheKey key{cacheKey,
                           options.textFont.family(),
                           int(std::round(options.size * 64)),
                           int(options.textFont.weight()),
                           int(std::round(options.textFont.letterSpacing() * 64)),
                           options.display,
                           options.chemistryInText};
    auto found = cache.index.constFind(key);
    if (found != cache.index.constEnd()) {
        cache.order.splice(cache.order.begin(), cache.order, *found);
        return cache.order.front().second;
    }
    auto box = layoutMath(math, options);
    cache.order.emplace_front(key, box);
    cache.index.insert(key, cache.order.begin());
    while (int(cache.order.size()) > MathCache::kCapacity) {
        cache.index.remove(cache.order.back().first);
        cache.order.pop_back();
    }
    return box;
}

void clearMathLayoutCache() {
    MathCache& cache = mathCache();
    cache.index.clear();
    cache.order.clear();
}

void paintMath(QPainter& painter, QPointF origin, const MathBox& box) {
    const QColor color = painter.pen().color();
    // Drawing leaves the painter as it found it: only the hint needs setting,
    // and saving the whole state for it costs more than a small formula.
    if (painter.testRenderHint(QPainter::Antialiasing)) {
        paintBox(painter, origin, box, color);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintBox(painter, origin, box, color);
    painter.restore();
}

std::vector<std::pair<QPointF, const MathBox*>> mathBoxesWithRole(const MathBox& root, MathRole role) {
    std::vector<std::pair<QPointF, const MathBox*>> out;
    collect(root, QPointF(0, 0) - root.pos, role, out);
    return out;
}

}  // namespace qb
