#include "quillbrook/core/qbm/qbm_parser.h"

#include "quillbrook/core/qbm/tex_parser.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <list>

#include <md4c.h>

namespace qb {

bool isAssetKey(QStringView key) {
    if (key.isEmpty()) return false;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                        u == '.' || u == '_' || u == '-';
        if (!ok) return false;
    }
    return true;
}

namespace {

// qbm's own constructs are lifted out before md4c sees the text, so that
// Markdown cannot take them apart ("\ce{A_2}" is not emphasis, "++" is not a
// list marker): each becomes one private-use character indexing a table.
enum class PieceKind { Literal, Blank, Underline, Chem };

struct Piece {
    PieceKind kind;
    QString source;   // the text it stands for
    QString content;  // Chem: what is between the braces
};

constexpr char16_t kFirstSlot = 0xE000;
constexpr char16_t kLastSlot = 0xF8FF;

bool isSlot(QChar c) { return c.unicode() >= kFirstSlot && c.unicode() <= kLastSlot; }

// Where the single "$" at i is closed, or -1. Inline mathematics holds no
// "$" of its own, so the next "$" (before a blank line) must close it, with
// no space before it and no digit after: in "Pay $5 when $x = 2$." the
// first "$" is text and "$x = 2$" a formula.
qsizetype closingDollar(const QString& in, qsizetype i) {
    for (qsizetype k = i + 1; k < in.size(); ++k) {
        const QChar c = in[k];
        if (c == '\\') {
            ++k;
            continue;
        }
        if (c == '\n' && k + 1 < in.size() && in[k + 1] == '\n') return -1;
        if (c != '$') continue;
        if (k + 1 < in.size() && in[k + 1] == '$') return -1;
        const bool spaceBefore = in[k - 1].isSpace();
        const bool digitAfter = k + 1 < in.size() && in[k + 1].isDigit();
        return spaceBefore || digitAfter ? -1 : k;
    }
    return -1;
}

QString liftPieces(const QString& in, std::vector<Piece>& pieces) {
    QString out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    auto room = [&] { return pieces.size() < size_t(kLastSlot - kFirstSlot + 1); };
    auto slot = [&](PieceKind kind, QString source, QString content = {}) {
        out += QChar(char16_t(kFirstSlot + pieces.size()));
        pieces.push_back({kind, std::move(source), std::move(content)});
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = in[i];
        if (isSlot(c) && room()) {
            slot(PieceKind::Literal, QString(c));
            ++i;
            continue;
        }
        if (c == '\\' && QStringView(in).mid(i).startsWith(u"\\ce{") && room()) {
            int depth = 0;
            qsizetype k = i + 3;
            for (; k < n; ++k) {
                if (in[k] == '\\' && k + 1 < n) {
                    ++k;
                    continue;
                }
                if (in[k] == '{') ++depth;
                if (in[k] == '}' && --depth == 0) break;
            }
            if (k < n) {
                slot(PieceKind::Chem, in.mid(i, k + 1 - i), in.mid(i + 4, k - i - 4));
                i = k + 1;
                continue;
            }
        }
        if (c == '\\' && i + 1 < n && !isSlot(in[i + 1])) {
            // An escaped character stays as it is, for Markdown to read.
            out += c;
            out += in[i + 1];
            i += 2;
            continue;
        }
        if (c == '$' && room()) {
            if (i + 1 < n && in[i + 1] == '$') {
                out += "$$";  // display mathematics: md4c pairs these
                i += 2;
                continue;
            }
            // A lone "$" opens inline mathematics only when a non-space
            // follows and a closing "$" comes; "costs $5 and $10" is text.
            const qsizetype close = (i + 1 < n && !in[i + 1].isSpace()) ? closingDollar(in, i) : -1;
            if (close < 0) {
                slot(PieceKind::Literal, QStringLiteral("$"));
                ++i;
                continue;
            }
            for (qsizetype k = i; k <= close; ++k) {
                if (isSlot(in[k]) && room()) slot(PieceKind::Literal, QString(in[k]));
                else out += in[k];
            }
            i = close + 1;
            continue;
        }
        if (c == '{' && QStringView(in).mid(i).startsWith(u"{{blank}}") && room()) {
            slot(PieceKind::Blank, QStringLiteral("{{blank}}"));
            i += 9;
            continue;
        }
        if (c == '+' && i + 1 < n && in[i + 1] == '+' && room()) {
            slot(PieceKind::Underline, QStringLiteral("++"));
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString decodeEntity(const QString& entity) {
    // entity is "&...;"
    const QString body = entity.mid(1, entity.size() - 2);
    if (body.startsWith('#')) {
        bool ok = false;
        const uint code = (body.size() > 1 && (body[1] == 'x' || body[1] == 'X')) ? body.mid(2).toUInt(&ok, 16)
                                                                                   : body.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return QString(QChar(0xFFFD));
        const char32_t ch = code;
        return QString::fromUcs4(&ch, 1);
    }
    static const QHash<QString, QString> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", QString(QChar(0xA0))},
    };
    return named.value(body, entity);
}

constexpr unsigned kMarker = 0x80000000u;  // an underline marker awaiting its pair

class Builder {
public:
    explicit Builder(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {
        QbmBlock root;
        root.kind = QbmBlockKind::Quote;
        stack_.push_back(std::move(root));
    }

    QbmDocument finish() {
        QbmDocument doc;
        doc.blocks = std::move(stack_.front().children);
        return doc;
    }

    int enterBlock(MD_BLOCKTYPE type, void* detail) {
        closeImplicit();
        // Quotes and lists nested deeper than any question needs add no
        // further level: their content joins the deepest one kept.
        if (type == MD_BLOCK_QUOTE || type == MD_BLOCK_UL || type == MD_BLOCK_OL || type == MD_BLOCK_LI) {
            // An item is kept exactly when its list was.
            const bool keep = type == MD_BLOCK_LI ? stack_.back().kind == QbmBlockKind::List : stack_.size() < kMaxDepth;
            kept_.push_back(keep);
            if (!keep) return 0;
        }
        switch (type) {
            case MD_BLOCK_DOC:
            case MD_BLOCK_HR:
            case MD_BLOCK_HTML:
                break;
            case MD_BLOCK_QUOTE: push(QbmBlockKind::Quote); break;
            case MD_BLOCK_UL: push(QbmBlockKind::List); break;
            case MD_BLOCK_OL: {
                QbmBlock& list = push(QbmBlockKind::List);
                list.ordered = true;
                list.start = int(static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start);
                break;
            }
            case MD_BLOCK_LI: push(QbmBlockKind::ListItem); break;
            case MD_BLOCK_H:
                push(QbmBlockKind::Paragraph);
                headingDepth_++;
                break;
            case MD_BLOCK_CODE:
                push(QbmBlockKind::Paragraph);
                codeBlock_ = true;
                break;
            case MD_BLOCK_P: push(QbmBlockKind::Paragraph); break;
            case MD_BLOCK_TABLE: push(QbmBlockKind::Table); break;
            case MD_BLOCK_THEAD: inHead_ = true; break;
            case MD_BLOCK_TBODY: inHead_ = false; break;
            case MD_BLOCK_TR: {
                QbmBlock& table = stack_.back();
                table.rows.emplace_back();
                if (inHead_) table.headerRows++;
                break;
            }
            case MD_BLOCK_TH:
            case MD_BLOCK_TD: {
                QbmBlock& table = stack_.back();
                const size_t column = table.rows.back().size();
                if (table.rows.size() == 1) {
                    QbmCellAlign align = QbmCellAlign::Default;
                    switch (static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align) {
                        case MD_ALIGN_LEFT: align = QbmCellAlign::Left; break;
                        case MD_ALIGN_CENTER: align = QbmCellAlign::Center; break;
                        case MD_ALIGN_RIGHT: align = QbmCellAlign::Right; break;
                        default: break;
                    }
                    if (table.columns.size() <= column) table.columns.resize(column + 1);
                    table.columns[column] = align;
                }
                table.rows.back().emplace_back();
                inCell_ = true;
                break;
            }
        }
        return 0;
    }

    int leaveBlock(MD_BLOCKTYPE type) {
        closeImplicit();
        if (type == MD_BLOCK_QUOTE || type == MD_BLOCK_UL || type == MD_BLOCK_OL || type == MD_BLOCK_LI) {
            const bool kept = kept_.back();
            kept_.pop_back();
            if (!kept) return 0;
        }
        switch (type) {
            case MD_BLOCK_H:
                headingDepth_--;
                pop();
                break;
            case MD_BLOCK_CODE:
                codeBlock_ = false;
                pop();
                break;
            case MD_BLOCK_QUOTE:
            case MD_BLOCK_UL:
            case MD_BLOCK_OL:
            case MD_BLOCK_LI:
            case MD_BLOCK_P:
            case MD_BLOCK_TABLE:
                pop();
                break;
            case MD_BLOCK_TH:
            case MD_BLOCK_TD:
                finishInlines(stack_.back().rows.back().back());
                inCell_ = false;
                break;
            default: break;
        }
        return 0;
    }

    int enterSpan(MD_SPANTYPE type, void* detail) {
        switch (type) {
            case MD_SPAN_EM: emDepth_++; break;
            case MD_SPAN_STRONG: strongDepth_++; break;
            case MD_SPAN_IMG:
                if (imgDepth_++ == 0) {
                    alt_.clear();
                    const QString src = attribute(static_cast<MD_SPAN_IMG_DETAIL*>(detail)->src);
                    imgKey_ = src.startsWith(QLatin1String("asset:")) ? src.mid(6) : QString();
                }
                break;
            case MD_SPAN_LATEXMATH:
            case MD_SPAN_LATEXMATH_DISPLAY:
                inMath_ = true;
                math_.clear();
                break;
            default: break;  // links show as their text; code spans as plain text
        }
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type) {
        switch (type) {
            case MD_SPAN_EM: emDepth_--; break;
            case MD_SPAN_STRONG: strongDepth_--; break;
            case MD_SPAN_IMG:
                if (--imgDepth_ == 0) {
                    QbmInline image;
                    image.kind = QbmInlineKind::Image;
                    image.text = alt_.trimmed();
                    image.key = imgKey_;
                    target().push_back(std::move(image));
                }
                break;
            case MD_SPAN_LATEXMATH:
            case MD_SPAN_LATEXMATH_DISPLAY: {
                inMath_ = false;
                const bool display = type == MD_SPAN_LATEXMATH_DISPLAY;
                if (imgDepth_ > 0) {
                    alt_ += display ? "$$" + math_ + "$$" : "$" + math_ + "$";
                    break;
                }
                QbmInline m;
                m.kind = QbmInlineKind::Math;
                m.display = display;
                m.text = math_.trimmed();
                m.style = style();
                m.math = std::make_shared<const MathList>(parseTex(m.text));
                target().push_back(std::move(m));
                break;
            }
            default: break;
        }
        return 0;
    }

    int text(MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size) {
        const QString raw = QString::fromUtf8(data, qsizetype(size));
        QString plain;
        switch (type) {
            case MD_TEXT_NULLCHAR: plain = QString(QChar(0xFFFD)); break;
            case MD_TEXT_ENTITY: plain = decodeEntity(raw); break;
            case MD_TEXT_SOFTBR: plain = QStringLiteral(" "); break;
            case MD_TEXT_BR:
                if (imgDepth_ > 0) {
                    alt_ += ' ';
                } else {
                    QbmInline br;
                    br.kind = QbmInlineKind::LineBreak;
                    target().push_back(br);
                }
                return 0;
            case MD_TEXT_LATEXMATH:
                math_ += restore(raw);
                return 0;
            case MD_TEXT_CODE:
            case MD_TEXT_HTML:
                plain = restore(raw);
                break;
            case MD_TEXT_NORMAL:
                if (imgDepth_ > 0) {
                    alt_ += restore(raw);
                    return 0;
                }
                addNormal(raw);
                return 0;
        }
        if (inMath_) {
            math_ += plain;
        } else if (imgDepth_ > 0) {
            alt_ += plain;
        } else if (codeBlock_) {
            addCode(plain);
        } else {
            addText(plain);
        }
        return 0;
    }

private:
    static constexpr size_t kMaxDepth = 24;
    std::vector<Piece> pieces_;
    std::vector<QbmBlock> stack_;
    std::vector<bool> kept_;
    int emDepth_ = 0, strongDepth_ = 0, headingDepth_ = 0, imgDepth_ = 0;
    bool inMath_ = false, inHead_ = false, inCell_ = false, codeBlock_ = false;
    bool implicitOpen_ = false;
    QString math_, alt_, imgKey_;

    unsigned style() const {
        unsigned s = 0;
        if (strongDepth_ > 0 || headingDepth_ > 0) s |= QbmStyle::Bold;
        if (emDepth_ > 0) s |= QbmStyle::Italic;
        return s;
    }

    const Piece* pieceAt(QChar c) const {
        if (!isSlot(c)) return nullptr;
        const size_t index = c.unicode() - kFirstSlot;
        return index < pieces_.size() ? &pieces_[index] : nullptr;
    }

    QString restore(const QString& s) const {
        QString out;
        out.reserve(s.size());
        for (QChar c : s) {
            if (const Piece* p = pieceAt(c)) out += p->source;
            else out += c;
        }
        return out;
    }

    QString attribute(const MD_ATTRIBUTE& a) const {
        QString out;
        for (int k = 0; a.substr_offsets[k] < a.size; ++k) {
            const MD_OFFSET from = a.substr_offsets[k];
            const MD_OFFSET to = a.substr_offsets[k + 1];
            const QString part = QString::fromUtf8(a.text + from, qsizetype(to - from));
            switch (a.substr_types[k]) {
                case MD_TEXT_ENTITY: out += decodeEntity(part); break;
                case MD_TEXT_NULLCHAR: out += QChar(0xFFFD); break;
                default: out += part; break;
            }
        }
        return restore(out);
    }

    QbmBlock& push(QbmBlockKind kind) {
        QbmBlock b;
        b.kind = kind;
        stack_.push_back(std::move(b));
        return stack_.back();
    }

    void pop() {
        QbmBlock b = std::move(stack_.back());
        stack_.pop_back();
        if (b.kind == QbmBlockKind::Paragraph) {
            finishInlines(b.inlines);
            if (b.inlines.empty()) return;
        }
        if (b.kind == QbmBlockKind::Table && b.rows.empty()) return;
        stack_.back().children.push_back(std::move(b));
    }

    void closeImplicit() {
        if (!implicitOpen_) return;
        implicitOpen_ = false;
        auto& children = stack_.back().children;
        finishInlines(children.back().inlines);
        if (children.back().inlines.empty()) children.pop_back();
    }

    // Where inline content goes now: the paragraph or table cell being
    // built, or a paragraph opened for the text of a tight list item.
    QbmInlines& target() {
        QbmBlock& top = stack_.back();
        if (top.kind == QbmBlockKind::Paragraph) return top.inlines;
        if (top.kind == QbmBlockKind::Table && inCell_) return top.rows.back().back();
        if (!implicitOpen_) {
            QbmBlock p;
            p.kind = QbmBlockKind::Paragraph;
            top.children.push_back(std::move(p));
            implicitOpen_ = true;
        }
        return top.children.back().inlines;
    }

    void addText(const QString& s, unsigned extra = 0) {
        if (s.isEmpty()) return;
        QbmInlines& to = target();
        const unsigned st = style() | extra;
        if (!to.empty() && to.back().kind == QbmInlineKind::Text && to.back().style == st) {
            to.back().text += s;
            return;
        }
        QbmInline t;
        t.kind = QbmInlineKind::Text;
        t.style = st;
        t.text = s;
        to.push_back(std::move(t));
    }

    void addCode(const QString& s) {
        const QStringList lines = s.split('\n');
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (k > 0) {
                QbmInline br;
                br.kind = QbmInlineKind::LineBreak;
                target().push_back(br);
            }
            addText(lines[k]);
        }
    }

    void addNormal(const QString& s) {
        QString run;
        run.reserve(s.size());
        for (QChar c : s) {
            const Piece* p = pieceAt(c);
            if (!p) {
                run += c;
                continue;
            }
            if (p->kind == PieceKind::Literal) {
                run += p->source;
                continue;
            }
            addText(run);
            run.clear();
            QbmInline item;
            item.style = style();
            switch (p->kind) {
                case PieceKind::Blank: item.kind = QbmInlineKind::Blank; break;
                case PieceKind::Underline:
                    item.kind = QbmInlineKind::Text;
                    item.style |= kMarker;
                    break;
                case PieceKind::Chem:
                    item.kind = QbmInlineKind::Chem;
                    item.text = p->content.trimmed();
                    item.math = std::make_shared<const MathList>(parseChem(item.text));
                    break;
                case PieceKind::Literal: break;
            }
            target().push_back(std::move(item));
        }
        addText(run);
    }

    // Pairs the "++" markers (an unpaired last one shows as "++"), merges
    // neighbouring runs of one style and drops a paragraph of only spaces.
    static void finishInlines(QbmInlines& items) {
        int markers = 0;
        for (const auto& it : items) markers += (it.style & kMarker) ? 1 : 0;
        QbmInlines out;
        bool underline = false;
        int seen = 0;
        for (auto& it : items) {
            if (it.style & kMarker) {
                ++seen;
                if (markers % 2 == 1 && seen == markers) {
                    it.style &= ~kMarker;
                    it.text = QStringLiteral("++");
                } else {
                    underline = !underline;
                    continue;
                }
            }
            if (underline) it.style |= QbmStyle::Underline;
            if (it.kind == QbmInlineKind::Text && !out.empty() && out.back().kind == QbmInlineKind::Text &&
                out.back().style == it.style) {
                out.back().text += it.text;
                continue;
            }
            out.push_back(std::move(it));
        }
        // Trim the edges; a paragraph of nothing but spaces and breaks is empty.
        while (!out.empty() && out.back().kind == QbmInlineKind::LineBreak) out.pop_back();
        if (!out.empty() && out.front().kind == QbmInlineKind::Text) {
            QString& t = out.front().text;
            qsizetype k = 0;
            while (k < t.size() && t[k].isSpace()) ++k;
            t.remove(0, k);
            if (t.isEmpty()) out.erase(out.begin());
        }
        if (!out.empty() && out.back().kind == QbmInlineKind::Text) {
            QString& t = out.back().text;
            qsizetype k = t.size();
            while (k > 0 && t[k - 1].isSpace()) --k;
            t.truncate(k);
            if (t.isEmpty()) out.pop_back();
        }
        bool content = false;
        for (const auto& it : out) {
            if (it.kind != QbmInlineKind::LineBreak && !(it.kind == QbmInlineKind::Text && it.text.trimmed().isEmpty()))
                content = true;
        }
        if (!content) out.clear();
        items = std::move(out);
    }
};

int onEnterBlock(MD_BLOCKTYPE type, void* detail, void* user) {
    return static_cast<Builder*>(user)->enterBlock(type, detail);
}
int onLeaveBlock(MD_BLOCKTYPE type, void*, void* user) { return static_cast<Builder*>(user)->leaveBlock(type); }
int onEnterSpan(MD_SPANTYPE type, void* detail, void* user) {
    return static_cast<Builder*>(user)->enterSpan(type, detail);
}
int onLeaveSpan(MD_SPANTYPE type, void*, void* user) { return static_cast<Builder*>(user)->leaveSpan(type); }
int onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* user) {
    return static_cast<Builder*>(user)->text(type, text, size);
}

// ---- Dump ---------------------------------------------------------------------

QString styleTag(unsigned style) {
    QString tag;
    if (style & QbmStyle::Bold) tag += 'b';
    if (style & QbmStyle::Italic) tag += 'i';
    if (style & QbmStyle::Underline) tag += 'u';
    return tag.isEmpty() ? tag : tag + ':';
}

QString dumpInlines(const QbmInlines& items) {
    QStringList parts;
    for (const auto& it : items) {
        switch (it.kind) {
            case QbmInlineKind::Text: parts << styleTag(it.style) + "\"" + it.text + "\""; break;
            case QbmInlineKind::LineBreak: parts << "br"; break;
            case QbmInlineKind::Math:
                parts << QString(it.display ? "dmath{" : "math{") + dumpMath(*it.math) + "}";
                break;
            case QbmInlineKind::Chem: parts << "ce{" + dumpMath(*it.math) + "}"; break;
            case QbmInlineKind::Blank: parts << "blank"; break;
            case QbmInlineKind::Image: parts << "img[" + it.text + "](" + it.key + ")"; break;
        }
    }
    return parts.join(' ');
}

void dumpBlocks(QStringList& lines, const std::vector<QbmBlock>& blocks, int depth) {
    const QString indent(depth * 2, ' ');
    for (const auto& b : blocks) {
        switch (b.kind) {
            case QbmBlockKind::Paragraph: lines << indent + "p: " + dumpInlines(b.inlines); break;
            case QbmBlockKind::Quote:
                lines << indent + "quote";
                dumpBlocks(lines, b.children, depth + 1);
                break;
            case QbmBlockKind::List:
                lines << indent + (b.ordered ? QString("ol start=%1").arg(b.start) : QString("ul"));
                dumpBlocks(lines, b.children, depth + 1);
                break;
            case QbmBlockKind::ListItem:
                lines << indent + "li";
                dumpBlocks(lines, b.children, depth + 1);
                break;
            case QbmBlockKind::Table: {
                QStringList cols;
                for (auto a : b.columns) {
                    cols << (a == QbmCellAlign::Left     ? "l"
                             : a == QbmCellAlign::Center ? "c"
                             : a == QbmCellAlign::Right  ? "r"
                                                         : "-");
                }
                lines << indent + "table " + cols.join(',');
                for (size_t r = 0; r < b.rows.size(); ++r) {
                    QStringList cells;
                    for (const auto& cell : b.rows[r]) cells << dumpInlines(cell);
                    lines << indent + (int(r) < b.headerRows ? "  th: " : "  tr: ") + cells.join(" | ");
                }
                break;
            }
        }
    }
}

// ---- Cache --------------------------------------------------------------------

struct CacheState {
    QMutex mutex;
    std::list<std::pair<QString, std::shared_ptr<const QbmDocument>>> order;  // most recent first
    QHash<QString, decltype(order)::iterator> index;
};

CacheState& cacheState() {
    static CacheState state;
    return state;
}

}  // namespace

std::shared_ptr<const QbmDocument> parseQbm(const QString& markup) {
    std::vector<Piece> pieces;
    const QByteArray utf8 = liftPieces(markup, pieces).toUtf8();
    Builder builder(std::move(pieces));
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_FLAG_TABLES | MD_FLAG_LATEXMATHSPANS | MD_FLAG_NOHTML | MD_FLAG_NOINDENTEDCODEBLOCKS |
                   MD_FLAG_COLLAPSEWHITESPACE;
    parser.enter_block = onEnterBlock;
    parser.leave_block = onLeaveBlock;
    parser.enter_span = onEnterSpan;
    parser.leave_span = onLeaveSpan;
    parser.text = onText;
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &builder);
    return std::make_shared<const QbmDocument>(builder.finish());
}

QbmCache& QbmCache::instance() {
    static QbmCache cache(1024);
    return cache;
}

std::shared_ptr<const QbmDocument> QbmCache::get(const QString& markup) {
    CacheState& s = cacheState();
    {
        QMutexLocker lock(&s.mutex);
        auto found = s.index.constFind(markup);
        if (found != s.index.constEnd()) {
            s.order.splice(s.order.begin(), s.order, *found);
            return s.order.front().second;
        }
    }
    auto doc = parseQbm(markup);
    QMutexLocker lock(&s.mutex);
    if (auto again = s.index.constFind(markup); again != s.index.constEnd()) return (*again)->second;
    s.order.emplace_front(markup, doc);
    s.index.insert(markup, s.order.begin());
    while (int(s.order.size()) > capacity_) {
        s.index.remove(s.order.back().first);
        s.order.pop_back();
    }
    return doc;
}

void QbmCache::clear() {
    CacheState& s = cacheState();
    QMutexLocker lock(&s.mutex);
    s.order.clear();
    s.index.clear();
}

int QbmCache::size() const {
    CacheState& s = cacheState();
    QMutexLocker lock(&s.mutex);
    return int(s.order.size());
}

std::shared_ptr<const QbmDocument> cachedQbm(const QString& markup) { return QbmCache::instance().get(markup); }

QString dumpQbm(const QbmDocument& doc) {
    QStringList lines;
    dumpBlocks(lines, doc.blocks, 0);
    return lines.join('\n');
}

}  // namespace qb
