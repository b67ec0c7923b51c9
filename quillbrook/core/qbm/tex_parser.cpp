#include "quillbrook/core/qbm/tex_parser.h"

#include <QHash>
#include <QRegularExpression>

namespace qb {
namespace {

const QHash<QString, QString>& greekLetters() {
    static const QHash<QString, QString> table = {
        {"alpha", "α"},   {"beta", "β"},     {"gamma", "γ"},    {"delta", "δ"},
        {"epsilon", "ϵ"}, {"varepsilon", "ε"}, {"zeta", "ζ"},   {"eta", "η"},
        {"theta", "θ"},   {"vartheta", "ϑ"}, {"iota", "ι"},     {"kappa", "κ"},
        {"lambda", "λ"},  {"mu", "μ"},       {"nu", "ν"},       {"xi", "ξ"},
        {"omicron", "ο"}, {"pi", "π"},       {"varpi", "ϖ"},    {"rho", "ρ"},
        {"varrho", "ϱ"},  {"sigma", "σ"},    {"varsigma", "ς"}, {"tau", "τ"},
        {"upsilon", "υ"}, {"phi", "ϕ"},      {"varphi", "φ"},   {"chi", "χ"},
        {"psi", "ψ"},     {"omega", "ω"},
        {"Gamma", "Γ"},   {"Delta", "Δ"},    {"Theta", "Θ"},    {"Lambda", "Λ"},
        {"Xi", "Ξ"},      {"Pi", "Π"},       {"Sigma", "Σ"},    {"Upsilon", "Υ"},
        {"Phi", "Φ"},     {"Psi", "Ψ"},      {"Omega", "Ω"},
    };
    return table;
}

struct Symbol {
    MathKind kind;
    QString text;
};

const QHash<QString, Symbol>& symbols() {
    static const QHash<QString, Symbol> table = {
        {"times", {MathKind::Bin, "×"}},   {"div", {MathKind::Bin, "÷"}},
        {"pm", {MathKind::Bin, "±"}},      {"cdot", {MathKind::Bin, "⋅"}},
        {"le", {MathKind::Rel, "≤"}},      {"leq", {MathKind::Rel, "≤"}},
        {"ge", {MathKind::Rel, "≥"}},      {"geq", {MathKind::Rel, "≥"}},
        {"ne", {MathKind::Rel, "≠"}},      {"neq", {MathKind::Rel, "≠"}},
        {"approx", {MathKind::Rel, "≈"}},  {"to", {MathKind::Rel, "→"}},
        {"rightarrow", {MathKind::Rel, "→"}},
        {"infty", {MathKind::Ord, "∞"}},   {"degree", {MathKind::Ord, "°"}},
    };
    return table;
}

// Spacing commands, in ems.
const QHash<QString, double>& spaces() {
    static const QHash<QString, double> table = {
        {",", 3.0 / 18}, {":", 4.0 / 18}, {";", 5.0 / 18}, {"!", -3.0 / 18},
        {" ", 1.0 / 3},  {"quad", 1.0},   {"qquad", 2.0},
    };
    return table;
}

struct Delims {
    QString open, close;
};

const QHash<QString, Delims>& matrixEnvironments() {
    static const QHash<QString, Delims> table = {
        {"matrix", {"", ""}},   {"pmatrix", {"(", ")"}}, {"bmatrix", {"[", "]"}},
        {"Bmatrix", {"{", "}"}}, {"vmatrix", {"|", "|"}}, {"Vmatrix", {"‖", "‖"}},
    };
    return table;
}

bool isLetter(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(QChar c) { return c >= '0' && c <= '9'; }

// How many script nodes are nested through the bases from `n` down, counting
// no further than `cap`.
int scriptChain(const MathNode& n, int cap) {
    int chain = 0;
    for (const MathNode* at = &n; at && at->kind == MathKind::Scripts && chain < cap; ++chain)
        at = !at->parts.empty() && at->parts[0].size() == 1 ? &at->parts[0][0] : nullptr;
    return chain;
}

// What ended a list: the parser's caller decides what each means.
enum class Stop { End, Brace, Ampersand, RowBreak, Right, EndEnv, Bracket };

class TexParser {
public:
    explicit TexParser(const QString& src) : s_(src) {}

    MathList parseAll() { return parseList(false, false, false); }

private:
    static constexpr int kMaxDepth = 48;
    const QString& s_;
    qsizetype i_ = 0;
    int depth_ = 0;
    bool upright_ = false;
    Stop stop_ = Stop::End;

    static MathNode raw(const QString& source) { return MathNode::atom(MathKind::Raw, source); }

    bool atEnd() const { return i_ >= s_.size(); }
    QChar peek(qsizetype k = 0) const { return i_ + k < s_.size() ? s_[i_ + k] : QChar(); }

    void skipSpaces() {
        while (!atEnd() && s_[i_].isSpace()) ++i_;
    }

    // A control sequence name after a backslash at i_ (which is on the backslash).
    QString readCommandName() {
        ++i_;  // backslash
        if (atEnd()) return {};
        if (!isLetter(s_[i_])) return QString(s_[i_++]);
        qsizetype start = i_;
        while (!atEnd() && isLetter(s_[i_])) ++i_;
        return s_.mid(start, i_ - start);
    }

    // Parses items until the end or a closer. inBraces: "}" ends the list;
    // inMatrix: "&" and "\\" end it; inLeft: "\right" ends it.
    MathList parseList(bool inBraces, bool inMatrix, bool inLeft, bool inBracket = false) {
        MathList list;
        // Nesting deeper than any formula needs is shown as source, so that
        // no input can exhaust the stack.
        if (depth_ >= kMaxDepth) {
            list.push_back(restAsRaw(i_));
            return list;
        }
        ++depth_;
        MathList result = parseListItems(inBraces, inMatrix, inLeft, inBracket, std::move(list));
        --depth_;
        return result;
    }

    MathList parseListItems(bool inBraces, bool inMatrix, bool inLeft, bool inBracket, MathList list) {
        for (;;) {
            skipSpaces();
            if (atEnd()) {
                stop_ = Stop::End;
                return list;
            }
            const qsizetype start = i_;
            const QChar c = s_[i_];
            if (c == '}') {
                ++i_;
                if (inBraces) {
                    stop_ = Stop::Brace;
                    return list;
                }
                list.push_back(raw("}"));  // a stray closer shows as source
                continue;
            }
            if (inBracket && c == ']') {
                ++i_;
                stop_ = Stop::Bracket;
                return list;
            }
            if (c == '&') {
                ++i_;
                if (inMatrix) {
                    stop_ = Stop::Ampersand;
                    return list;
                }
                list.push_back(raw("&"));
                continue;
            }
            if (c == '\\' && peek(1) == '\\') {
                i_ += 2;
                if (inMatrix) {
                    stop_ = Stop::RowBreak;
                    return list;
                }
                list.push_back(raw("\\\\"));
                continue;
            }
            if (c == '\\') {
                const qsizetype save = i_;
                const QString name = readCommandName();
                if (name == "right") {
                    if (inLeft) {
                        stop_ = Stop::Right;
                        return list;
                    }
                    i_ = save;
                    list.push_back(rawCommand(save));
                    continue;
                }
                if (name == "end") {
                    if (inMatrix) {
                        i_ = save;
                        stop_ = Stop::EndEnv;
                        return list;
                    }
                    list.push_back(rawCommand(save, true));
                    continue;
                }
                i_ = save;
            }
            if (c == '^' || c == '_') {
                ++i_;
                attachScript(list, c == '^', start);
                continue;
            }
            if (c == '\'') {
                ++i_;
                MathList prime{MathNode::atom(MathKind::Ord, "′", true)};
                attach(list, true, std::move(prime), start);
                continue;
            }
            auto item = parseItem();
            if (item) list.push_back(std::move(*item));
        }
    }

    void attachScript(MathList& list, bool sup, qsizetype start) {
        auto arg = parseArgument();
        if (!arg) {
            list.push_back(raw(s_.mid(start, i_ - start)));
            return;
        }
        attach(list, sup, std::move(*arg), start);
    }

    // The rest of the source as one Raw node, where nesting has reached the
    // cap: shown as typed rather than taken apart any deeper.
    MathNode restAsRaw(qsizetype from) {
        const QString rest = s_.mid(from);
        i_ = s_.size();
        stop_ = Stop::End;
        return raw(rest);
    }

    // `start` is where the script's source begins, kept as text when one
    // more level of nested scripts would pass the cap.
    void attach(MathList& list, bool sup, MathList&& script, qsizetype start) {
        MathNode* target = nullptr;
        if (!list.empty() && list.back().kind == MathKind::Scripts) {
            MathNode& last = list.back();
            if (sup && !last.hasSup) target = &last;
            if (!sup && !last.hasSub) target = &last;
            // A prime followed by more superscript joins the same superscript.
            if (sup && last.hasSup && !last.parts[1].empty() && last.parts[1].back().text == "′")
                target = &last;
        }
        if (!target) {
            // "x^2^3" nests a script node in another's base; each level is a
            // level of the layout's recursion, so it counts towards the cap.
            if (!list.empty() && list.back().kind == MathKind::Scripts
                && depth_ + scriptChain(list.back(), kMaxDepth) >= kMaxDepth) {
                list.push_back(restAsRaw(start));
                return;
            }
            MathNode node;
            node.kind = MathKind::Scripts;
            node.parts.resize(3);
            // A script after a space has an empty base; the space stays a space.
            if (!list.empty() && list.back().kind != MathKind::Space) {
                node.parts[0].push_back(std::move(list.back()));
                list.pop_back();
            }
            list.push_back(std::move(node));
            target = &list.back();
        }
        MathList& slot = target->parts[sup ? 1 : 2];
        for (auto& n : script) slot.push_back(std::move(n));
        (sup ? target->hasSup : target->hasSub) = true;
    }


    // One argument of a command or script: a {group} or a single item.
    std::optional<MathList> parseArgument() {
        skipSpaces();
        if (atEnd()) return std::nullopt;
        const QChar c = s_[i_];
        if (c == '{') {
            ++i_;
            MathList body = parseList(true, false, false);
            return body;  // an unclosed group runs to the end
        }
        if (c == '}' || c == '&' || c == '^' || c == '_') return std::nullopt;
        if (c == '\\') {
            const qsizetype save = i_;
            const QString name = readCommandName();
            i_ = save;
            if (name == "right" || name == "end" || name == "\\") return std::nullopt;
        }
        // A bare command as an argument ("\vec\vec x") nests without a
        // list, so it counts towards the cap here.
        if (depth_ >= kMaxDepth) return MathList{restAsRaw(i_)};
        ++depth_;
        auto item = parseSingleToken();
        --depth_;
        if (!item) return std::nullopt;
        return MathList{std::move(*item)};
    }

    // A single-character item or a command, as argument: digits are taken
    // one at a time, as TeX does ("x^23" raises only the 2).
    std::optional<MathNode> parseSingleToken() {
        const QChar c = s_[i_];
        if (isDigit(c)) {
            ++i_;
            return MathNode::atom(MathKind::Number, QString(c));
        }
        return parseItem();
    }

    // The source of a command at `start` with any brace groups right after
    // it, as one Raw node (for commands outside the subset). withEnv reads on
    // to the matching \end{...} for environments.
    MathNode rawCommand(qsizetype start, bool single = false) {
        i_ = start;
        readCommandName();
        if (!single) {
            for (;;) {
                qsizetype k = i_;
                while (k < s_.size() && s_[k] == ' ') ++k;
                if (k < s_.size() && (s_[k] == '{' || s_[k] == '[')) {
                    i_ = k;
                    skipBalanced(s_[k], s_[k] == '{' ? '}' : ']');
                } else {
                    break;
                }
            }
        } else if (!atEnd() && s_[i_] == '{') {
            skipBalanced('{', '}');
        }
        return raw(s_.mid(start, i_ - start));
    }

    void skipBalanced(QChar open, QChar close) {
        int depth = 0;
        while (!atEnd()) {
            const QChar c = s_[i_++];
            if (c == '\\' && !atEnd()) {
                ++i_;
                continue;
            }
            if (c == open) ++depth;
            if (c == close && --depth == 0) return;
        }
    }

    // The text of a {...} group read verbatim (for \text and \ce).
    std::optional<QString> readVerbatimGroup() {
        skipSpaces();
        if (atEnd() || s_[i_] != '{') return std::nullopt;
        const qsizetype start = ++i_;
        int depth = 1;
        while (!atEnd()) {
            const QChar c = s_[i_];
            if (c == '\\' && i_ + 1 < s_.size()) {
                i_ += 2;
                continue;
            }
            if (c == '{') ++depth;
            if (c == '}' && --depth == 0) {
                ++i_;
                return s_.mid(start, i_ - 1 - start);
            }
            ++i_;
        }
        return s_.mid(start);
    }

    // A delimiter after \left or \right: "" for ".", else the glyph.
    std::optional<QString> readDelimiter() {
        skipSpaces();
        if (atEnd()) return std::nullopt;
        const QChar c = s_[i_];
        if (c == '(' || c == ')' || c == '[' || c == ']' || c == '|' || c == '/') {
            ++i_;
            return QString(c);
        }
        if (c == '.') {
            ++i_;
            return QString();
        }
        if (c == '\\') {
            const qsizetype save = i_;
            const QString name = readCommandName();
            if (name == "{") return QString("{");
            if (name == "}") return QString("}");
            if (name == "|") return QString("‖");
            i_ = save;
        }
        return std::nullopt;
    }

    std::optional<MathNode> parseItem() {
        const qsizetype start = i_;
        const QChar c = s_[i_];
        if (c == '{') {
            ++i_;
            MathNode g;
            g.kind = MathKind::Group;
            g.parts.push_back(parseList(true, false, false));
            return g;
        }
        if (c == '\\') return parseCommand();
        if (isLetter(c)) {
            ++i_;
            return MathNode::atom(MathKind::Ord, QString(c), upright_);
        }
        if (isDigit(c)) {
            while (!atEnd() && (isDigit(s_[i_]) || (s_[i_] == '.' && isDigit(peek(1))))) ++i_;
            return MathNode::atom(MathKind::Number, s_.mid(start, i_ - start));
        }
        ++i_;
        if (c.isHighSurrogate() && !atEnd() && s_[i_].isLowSurrogate()) {
            ++i_;
            return MathNode::atom(MathKind::Ord, s_.mid(start, 2), true);
        }
        switch (c.unicode()) {
            case '+': return MathNode::atom(MathKind::Bin, "+");
            case '-': return MathNode::atom(MathKind::Bin, "−");
            case '*': return MathNode::atom(MathKind::Bin, "∗");
            case '=': case '<': case '>': case ':':
                return MathNode::atom(MathKind::Rel, QString(c));
            case ',': case ';': return MathNode::atom(MathKind::Punct, QString(c));
            case '(': case '[': return MathNode::atom(MathKind::Open, QString(c));
            case ')': case ']': case '!': case '?':
                return MathNode::atom(MathKind::Close, QString(c));
            case '~': {
                MathNode sp;
                sp.kind = MathKind::Space;
                sp.em = 1.0 / 3;
                return sp;
            }
            case '#': case '$': case '%':
                return raw(QString(c));
            default: break;
        }
        // Unicode typed directly (from the symbol palette, say).
        static const QString bins = "×÷±·⋅−∓";
        static const QString rels = "≤≥≠≈→←⇌⇒↔≡∝";
        if (bins.contains(c)) return MathNode::atom(MathKind::Bin, c == QChar(0x00B7) ? QString("⋅") : QString(c));
        if (rels.contains(c)) return MathNode::atom(MathKind::Rel, QString(c));
        const bool lowerGreek = c.unicode() >= 0x03B1 && c.unicode() <= 0x03C9;
        return MathNode::atom(MathKind::Ord, QString(c), !lowerGreek || upright_);
    }

    std::optional<MathNode> parseCommand() {
        const qsizetype start = i_;
        const QString name = readCommandName();
        if (name.isEmpty()) return raw("\\");

        if (auto g = greekLetters().constFind(name); g != greekLetters().constEnd()) {
            const bool upper = name[0].isUpper();
            return MathNode::atom(MathKind::Ord, *g, upper || upright_);
        }
        if (auto sym = symbols().constFind(name); sym != symbols().constEnd())
            return MathNode::atom(sym->kind, sym->text, true);
        if (auto sp = spaces().constFind(name); sp != spaces().constEnd()) {
            MathNode n;
            n.kind = MathKind::Space;
            n.em = *sp;
            return n;
        }
        if (name == "{") return MathNode::atom(MathKind::Open, "{", true);
        if (name == "}") return MathNode::atom(MathKind::Close, "}", true);
        if (name == "|") return MathNode::atom(MathKind::Ord, "‖", true);
        if (name == "%" || name == "$" || name == "#" || name == "&" || name == "_")
            return MathNode::atom(MathKind::Ord, name, true);

        if (name == "frac" || name == "dfrac" || name == "tfrac") {
            auto num = parseArgument();
            auto den = num ? parseArgument() : std::nullopt;
            if (!num || !den) return raw(s_.mid(start, i_ - start));
            MathNode n;
            n.kind = MathKind::Frac;
            n.parts.push_back(std::move(*num));
            n.parts.push_back(std::move(*den));
            return n;
        }
        if (name == "sqrt") {
            MathNode n;
            n.kind = MathKind::Sqrt;
            MathList index;
            skipSpaces();
            if (!atEnd() && s_[i_] == '[') {
                ++i_;
                index = parseList(false, false, false, true);
                n.hasIndex = true;
            }
            auto body = parseArgument();
            if (!body) return raw(s_.mid(start, i_ - start));
            n.parts.push_back(std::move(*body));
            n.parts.push_back(std::move(index));
            return n;
        }
        if (name == "overline" || name == "vec") {
            auto body = parseArgument();
            if (!body) return raw(s_.mid(start, i_ - start));
            MathNode n;
            n.kind = name == "vec" ? MathKind::Vec : MathKind::Overline;
            n.parts.push_back(std::move(*body));
            return n;
        }
        if (name == "text" || name == "textrm" || name == "mbox") {
            auto text = readVerbatimGroup();
            if (!text) return raw(s_.mid(start, i_ - start));
            return MathNode::atom(MathKind::Text, *text, true);
        }
        if (name == "mathrm") {
            const bool saved = upright_;
            upright_ = true;
            auto body = parseArgument();
            upright_ = saved;
            if (!body) return raw(s_.mid(start, i_ - start));
            MathNode g;
            g.kind = MathKind::Group;
            g.parts.push_back(std::move(*body));
            return g;
        }
        if (name == "ce") {
            auto text = readVerbatimGroup();
            if (!text) return raw(s_.mid(start, i_ - start));
            MathNode g;
            g.kind = MathKind::Group;
            g.parts.push_back(parseChem(*text));
            return g;
        }
        if (name == "left") {
            auto open = readDelimiter();
            if (!open) return raw(s_.mid(start, i_ - start));
            MathNode n;
            n.kind = MathKind::Fenced;
            n.open = *open;
            n.parts.push_back(parseList(false, false, true));
            if (stop_ == Stop::Right) {
                auto close = readDelimiter();
                n.close = close.value_or(QString());
            }
            stop_ = Stop::End;
            return n;
        }
        if (name == "begin") return parseEnvironment(start);
        return rawCommand(start);
    }

    std::optional<MathNode> parseEnvironment(qsizetype start) {
        auto env = readVerbatimGroup();
        if (!env) return raw(s_.mid(start, i_ - start));
        auto found = matrixEnvironments().constFind(env->trimmed());
        if (found == matrixEnvironments().constEnd()) {
            // Unknown environment: its whole source up to the matching \end.
            const QString endTag = "\\end{" + *env + "}";
            const qsizetype end = s_.indexOf(endTag, i_);
            i_ = end < 0 ? s_.size() : end + endTag.size();
            return raw(s_.mid(start, i_ - start));
        }
        MathNode m;
        m.kind = MathKind::Matrix;
        m.open = found->open;
        m.close = found->close;
        std::vector<MathList> row;
        for (;;) {
            MathList cell = parseList(false, true, false);
            const Stop stop = stop_;
            row.push_back(std::move(cell));
            if (stop == Stop::Ampersand) continue;
            if (stop == Stop::RowBreak) {
                m.rows.push_back(std::move(row));
                row.clear();
                continue;
            }
            if (stop == Stop::EndEnv) {
                readCommandName();  // \end
                readVerbatimGroup();
            }
            break;  // \end, or the end of the source
        }
        // A trailing "\\" before \end leaves one empty cell: not a row.
        if (!(row.size() == 1 && row[0].empty())) m.rows.push_back(std::move(row));
        stop_ = Stop::End;
        return m;
    }
};

// ---- Chemistry ----------------------------------------------------------------

class ChemParser {
public:
    MathList parse(const QString& src) {
        // Made once: compiling the pattern cost more than the rest of a
        // formula's parse.
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList tokens = src.split(blanks, Qt::SkipEmptyParts);
        MathList out;
        bool lastWasSpecies = false;
        for (const QString& t : tokens) {
            auto op = operatorFor(t);
            if (op) {
                out.push_back(std::move(*op));
                lastWasSpecies = false;
                continue;
            }
            if (lastWasSpecies) {
                MathNode sp;
                sp.kind = MathKind::Space;
                sp.em = 0.25;
                out.push_back(sp);
            }
            species(t, out);
            lastWasSpecies = true;
        }
        return out;
    }

private:
    static std::optional<MathNode> operatorFor(const QString& t) {
        if (t == "->") return MathNode::atom(MathKind::Rel, "→", true);
        if (t == "<-") return MathNode::atom(MathKind::Rel, "←", true);
        if (t == "<=>") return MathNode::atom(MathKind::Rel, "⇌", true);
        if (t == "=") return MathNode::atom(MathKind::Rel, "=", true);
        if (t == "+") return MathNode::atom(MathKind::Bin, "+", true);
        if (t == "^") return MathNode::atom(MathKind::Ord, "↑", true);
        if (t == "v") return MathNode::atom(MathKind::Ord, "↓", true);
        return std::nullopt;
    }

    static bool isStateSymbol(const QString& t, qsizetype at, qsizetype* length) {
        static const char* states[] = {"(s)", "(l)", "(g)", "(aq)"};
        for (const char* st : states) {
            const QLatin1String s(st);
            if (QStringView(t).mid(at).startsWith(s)) {
                *length = s.size();
                return true;
            }
        }
        return false;
    }

    static QString chargeText(QStringView s) {
        QString out;
        for (QChar c : s) out += c == '-' ? QChar(0x2212) : c;
        return out;
    }

    static MathList chargeNodes(QStringView s) {
        MathList out;
        qsizetype k = 0;
        if (k < s.size() && isDigit(s[k])) {
            qsizetype d = k;
            while (d < s.size() && isDigit(s[d])) ++d;
            out.push_back(MathNode::atom(MathKind::Number, s.mid(k, d - k).toString(), true));
            k = d;
        }
        if (k < s.size()) out.push_back(MathNode::atom(MathKind::Ord, chargeText(s.mid(k)), true));
        return out;
    }

    // Scripts nested in one another's bases ("A^2^3^4") go no deeper than
    // this; further ones show as they stand.
    static constexpr int kMaxScriptChain = 8;

    static void addScript(MathList& out, bool sup, MathList&& script) {
        const bool nests = !out.empty() && out.back().kind == MathKind::Scripts
                           && ((sup && out.back().hasSup) || (!sup && out.back().hasSub));
        if (out.empty() || out.back().kind == MathKind::Number || out.back().kind == MathKind::Text
            || (nests && scriptChain(out.back(), kMaxScriptChain) >= kMaxScriptChain)) {
            // Nothing to attach to: show the script as it stands.
            for (auto& n : script) out.push_back(std::move(n));
            return;
        }
        if (out.back().kind == MathKind::Space) {
            // A script after the space between species has an empty base.
            MathNode s;
            s.kind = MathKind::Scripts;
            s.parts.resize(3);
            out.push_back(std::move(s));
        } else if (out.back().kind != MathKind::Scripts || nests) {
            MathNode s;
            s.kind = MathKind::Scripts;
            s.parts.resize(3);
            s.parts[0].push_back(std::move(out.back()));
            out.pop_back();
            out.push_back(std::move(s));
        }
        MathNode& s = out.back();
        s.parts[sup ? 1 : 2] = std::move(script);
        (sup ? s.hasSup : s.hasSub) = true;
    }

    static void species(const QString& t, MathList& out) {
        qsizetype k = 0;
        const qsizetype n = t.size();
        // Coefficient: leading digits before a formula.
        if (k < n && isDigit(t[k])) {
            qsizetype d = k;
            while (d < n && (isDigit(t[d]) || (t[d] == '.' && d + 1 < n && isDigit(t[d + 1])))) ++d;
            if (d < n) {
                out.push_back(MathNode::atom(MathKind::Number, t.mid(k, d - k), true));
                k = d;
            }
        }
        bool sawSymbol = false;
        while (k < n) {
            const QChar c = t[k];
            qsizetype stateLength = 0;
            if (c == '(' && isStateSymbol(t, k, &stateLength)) {
                out.push_back(MathNode::atom(MathKind::Text, t.mid(k, stateLength), true));
                k += stateLength;
                continue;
            }
            if (c.isUpper()) {
                qsizetype e = k + 1;
                while (e < n && t[e].isLower()) ++e;
                out.push_back(MathNode::atom(MathKind::Ord, t.mid(k, e - k), true));
                k = e;
                sawSymbol = true;
                continue;
            }
            if (isDigit(c)) {
                qsizetype e = k;
                while (e < n && isDigit(t[e])) ++e;
                MathList sub{MathNode::atom(MathKind::Number, t.mid(k, e - k), true)};
                if (sawSymbol) addScript(out, false, std::move(sub));
                else out.push_back(std::move(sub.front()));
                k = e;
                continue;
            }
            if (c == '^') {
                ++k;
                qsizetype e = k;
                if (e < n && t[e] == '{') {
                    e = t.indexOf('}', k);
                    if (e < 0) e = n;
                    addScript(out, true, chargeNodes(QStringView(t).mid(k + 1, e - k - 1)));
                    k = std::min(e + 1, n);
                    continue;
                }
                while (e < n && isDigit(t[e])) ++e;
                while (e < n && (t[e] == '+' || t[e] == '-')) ++e;
                if (e == k && e < n) ++e;  // a single character such as "^x"
                addScript(out, true, chargeNodes(QStringView(t).mid(k, e - k)));
                k = e;
                continue;
            }
            if ((c == '+' || c == '-') && sawSymbol) {
                // A charge when the signs run to the end of the species (or to a state symbol).
                qsizetype e = k;
                while (e < n && (t[e] == '+' || t[e] == '-')) ++e;
                qsizetype stateLength = 0;
                if (e == n || (t[e] == '(' && isStateSymbol(t, e, &stateLength))) {
                    addScript(out, true, chargeNodes(QStringView(t).mid(k, e - k)));
                    k = e;
                    continue;
                }
            }
            if (c == '(' || c == '[') {
                out.push_back(MathNode::atom(MathKind::Open, QString(c), true));
                ++k;
                continue;
            }
            if (c == ')' || c == ']') {
                out.push_back(MathNode::atom(MathKind::Close, QString(c), true));
                ++k;
                sawSymbol = true;
                continue;
            }
            const qsizetype len = c.isHighSurrogate() && k + 1 < n ? 2 : 1;
            QString glyph = t.mid(k, len);
            if (glyph == "-") glyph = QString(QChar(0x2212));
            out.push_back(MathNode::atom(MathKind::Ord, glyph, true));
            sawSymbol = c.isLetter();
            k += len;
        }
    }
};

QString fmtEm(double em) { return QString::number(em, 'g', 3); }

void dumpInto(QString& out, const MathList& list);

void dumpNode(QString& out, const MathNode& n) {
    switch (n.kind) {
        case MathKind::Ord: out += n.upright ? "rm:" + n.text : n.text; break;
        case MathKind::Number: out += n.text; break;
        case MathKind::Bin: out += "bin:" + n.text; break;
        case MathKind::Rel: out += "rel:" + n.text; break;
        case MathKind::Open: out += "open:" + n.text; break;
        case MathKind::Close: out += "close:" + n.text; break;
        case MathKind::Punct: out += "punct:" + n.text; break;
        case MathKind::Text: out += "text:\"" + n.text + "\""; break;
        case MathKind::Space: out += "space:" + fmtEm(n.em); break;
        case MathKind::Raw: out += "raw:\"" + n.text + "\""; break;
        case MathKind::Group:
            out += "{";
            dumpInto(out, n.parts[0]);
            out += "}";
            break;
        case MathKind::Frac:
            out += "frac[";
            dumpInto(out, n.parts[0]);
            out += " / ";
            dumpInto(out, n.parts[1]);
            out += "]";
            break;
        case MathKind::Sqrt:
            out += "sqrt[";
            dumpInto(out, n.parts[0]);
            if (n.hasIndex) {
                out += " ; ";
                dumpInto(out, n.parts[1]);
            }
            out += "]";
            break;
        case MathKind::Scripts:
            out += "S[";
            dumpInto(out, n.parts[0]);
            if (n.hasSup) {
                out += " ^ ";
                dumpInto(out, n.parts[1]);
            }
            if (n.hasSub) {
                out += " _ ";
                dumpInto(out, n.parts[2]);
            }
            out += "]";
            break;
        case MathKind::Fenced:
            out += "fenced(" + n.open + "," + n.close + ")[";
            dumpInto(out, n.parts[0]);
            out += "]";
            break;
        case MathKind::Overline:
        case MathKind::Vec:
            out += n.kind == MathKind::Vec ? "vec[" : "overline[";
            dumpInto(out, n.parts[0]);
            out += "]";
            break;
        case MathKind::Matrix: {
            out += "matrix(" + n.open + "," + n.close + ")[";
            for (size_t r = 0; r < n.rows.size(); ++r) {
                if (r) out += " ; ";
                for (size_t c = 0; c < n.rows[r].size(); ++c) {
                    if (c) out += " , ";
                    dumpInto(out, n.rows[r][c]);
                }
            }
            out += "]";
            break;
        }
    }
}

void dumpInto(QString& out, const MathList& list) {
    for (size_t k = 0; k < list.size(); ++k) {
        if (k) out += ' ';
        dumpNode(out, list[k]);
    }
}

}  // namespace

MathList parseTex(const QString& source) {
    TexParser parser(source);
    return parser.parseAll();
}

MathList parseChem(const QString& source) { return ChemParser().parse(source); }

QString dumpMath(const MathList& list) {
    QString out;
    dumpInto(out, list);
    return out;
}

}  // namespace qb
