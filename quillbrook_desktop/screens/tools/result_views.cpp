#include "quillbrook_desktop/screens/tools/result_views.h"

#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qb {

namespace {

constexpr double kGroupSize = 0.64;
constexpr double kLowered = 0.24;
constexpr double kRaised = 0.42;
constexpr double kLineHeight = 1.6;

const QRegularExpression& groupPattern() {
    static const QRegularExpression pattern(QStringLiteral("([_^])\\{([^}]*)\\}"));
    return pattern;
}

// A stretch of the laid-out string: ordinary text (kind 0) or a group's
// characters (kind '_' or '^').
struct Run {
    int start = 0;
    int length = 0;
    char kind = 0;
};

struct Parsed {
    QString plain;
    std::vector<Run> runs;
};

Parsed parseGroups(const QString& marked) {
    Parsed out;
    auto add = [&out](const QString& text, char kind) {
        if (text.isEmpty()) return;
        out.runs.push_back({int(out.plain.size()), int(text.size()), kind});
        out.plain += text;
    };
    qsizetype at = 0;
    auto it = groupPattern().globalMatch(marked);
    while (it.hasNext()) {
        const auto m = it.next();
        add(marked.mid(at, m.capturedStart() - at), 0);
        add(m.captured(2), m.captured(1) == QLatin1String("_") ? '_' : '^');
        at = m.capturedEnd();
    }
    add(marked.mid(at), 0);
    return out;
}

} // namespace

// ---- ScriptText -------------------------------------------------------------

struct ScriptText::Laid {
    std::unique_ptr<QTextLayout> layout;
    Parsed parsed;
    struct Line {
        QTextLine line;
        double baseline = 0;
    };
    std::vector<Line> lines;
    double height = 0;
    double width = 0;
    double baseSize = 0;  // pixels, after the text scale
};

ScriptText::ScriptText(const QString& text, QWidget* parent)
    : QWidget(parent), colour_(QColor::fromRgba(palette::ink)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&TextScale::instance(), &TextScale::changed, this, &ScriptText::changed);
    setText(text);
}

QString ScriptText::spokenText(const QString& text) {
    if (!text.contains(QLatin1String("_{")) && !text.contains(QLatin1String("^{"))) return text;
    QString marked = markup(text);
    QString out;
    qsizetype at = 0;
    auto it = groupPattern().globalMatch(marked);
    while (it.hasNext()) {
        const auto m = it.next();
        out += marked.mid(at, m.capturedStart() - at);
        out += (m.captured(1) == QLatin1String("_") ? QStringLiteral(" base ") : QStringLiteral(" to the power ")) +
               m.captured(2);
        at = m.capturedEnd();
    }
    out += marked.mid(at);
    return out;
}

void ScriptText::setText(const QString& text) {
    if (text == text_ && !accessibleName().isNull()) return;
    text_ = text;
    setAccessibleName(spokenText(text));
    changed();
}

void ScriptText::setSize(double size) {
    size_ = size;
    changed();
}

void ScriptText::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void ScriptText::setWeight(int weight) {
    weight_ = weight;
    changed();
}

void ScriptText::setAlign(Qt::Alignment align) {
    align_ = align;
    update();
}

void ScriptText::setStyle(std::optional<TextStyle> style) {
    style_ = std::move(style);
    changed();
}

void ScriptText::changed() {
    measured_.clear();
    updateGeometry();
    update();
}

TextStyle ScriptText::baseStyle() const {
    if (style_) return *style_;
    return TextStyle{size_, weight_, kLineHeight, std::nullopt, {}, colour_};
}

ScriptText::Laid ScriptText::lay(double width) const {
    Laid laid;
    const TextStyle base = baseStyle();
    const QFont baseFont = base.font();
    laid.baseSize = base.scaledSize();
    QFont groupFont = baseFont;
    setPixelSizeF(groupFont, laid.baseSize * kGroupSize);

    laid.parsed = parseGroups(markup(text_));
    laid.layout = std::make_unique<QTextLayout>(laid.parsed.plain, baseFont);
    QList<QTextLayout::FormatRange> formats;
    for (const Run& run : laid.parsed.runs) {
        if (!run.kind) continue;
        QTextCharFormat format;
        format.setFont(groupFont, QTextCharFormat::FontPropertiesAll);
        formats.append({run.start, run.length, format});
    }
    laid.layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(width < 0 ? QTextOption::ManualWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(QStyle::visualAlignment(layoutDirection(), align_ & Qt::AlignHorizontal_Mask));
    laid.layout->setTextOption(option);

    // A line with ordinary text is as tall as the base style's line; one of
    // groups alone is as tall as the groups (line height 1).
    const QFontMetricsF baseMetrics(baseFont);
    const QFontMetricsF groupMetrics(groupFont);
    const double baseLine = base.lineHeight();
    const double groupLine = laid.baseSize * kGroupSize;
    double y = 0;
    laid.layout->beginLayout();
    for (;;) {
        QTextLine line = laid.layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width < 0 ? 1e7 : width);
        const int from = line.textStart();
        const int to = from + line.textLength();
        bool ordinary = laid.parsed.runs.empty();
        for (const Run& run : laid.parsed.runs)
            if (!run.kind && run.start < to && run.start + run.length > from) ordinary = true;
        const QFontMetricsF& metrics = ordinary ? baseMetrics : groupMetrics;
        const double box = ordinary ? baseLine : groupLine;
        const double baseline = y + (box - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
        line.setPosition(QPointF(0, baseline - line.ascent()));
        laid.lines.push_back({line, baseline});
        laid.width = std::max(laid.width, line.naturalTextWidth());
        y += box;
    }
    laid.layout->endLayout();
    laid.height = y;
    return laid;
}

namespace {

// Calls `each` for every stretch of a run on a line, in order: the line, the
// stretch's place in the laid-out string and the drawing's shift.
template <typename Laid, typename Each>
void forEachStretch(const Laid& laid, Each&& each) {
    for (const auto& l : laid.lines) {
        const int from = l.line.textStart();
        const int to = from + l.line.textLength();
        for (const Run& run : laid.parsed.runs) {
            const int start = std::max(from, run.start);
            const int end = std::min(to, run.start + run.length);
            if (start >= end) continue;
            const double shift =
                run.kind == '_' ? kLowered * laid.baseSize : run.kind == '^' ? -kRaised * laid.baseSize : 0;
            each(l, run, start, end, shift);
        }
    }
}

} // namespace

std::vector<ScriptText::Piece> ScriptText::pieces(int width) const {
    const Laid laid = lay(width);
    std::vector<Piece> out;
    forEachStretch(laid, [&](const Laid::Line& l, const Run& run, int start, int end, double shift) {
        const bool group = run.kind != 0;
        out.push_back({laid.parsed.plain.mid(start, end - start), group, laid.baseSize * (group ? kGroupSize : 1), shift,
                       QPointF(l.line.cursorToX(start), l.baseline)});
    });
    return out;
}

ScriptText::Measure ScriptText::measure(double width) const {
    for (const auto& [at, m] : measured_)
        if (at == width) return m;
    Measure m;
    // Where the unwrapped text fits with an em to spare (a glyph's overhang
    // stays well within it), wrapping breaks no line: the unwrapped lines are
    // the lines. A layout pass asks several such widths of a changed text.
    if (const Measure whole = width < 0 ? Measure{} : measure(-1);
        width >= 0 && whole.width + baseStyle().scaledSize() <= width) {
        m = whole;
    } else {
        const Laid laid = lay(width);
        m = {laid.width, laid.height, qsizetype(laid.lines.size())};
    }
    if (measured_.size() >= 6) measured_.erase(measured_.begin());
    measured_.emplace_back(width, m);
    return m;
}

int ScriptText::heightForWidth(int width) const { return int(std::ceil(measure(std::max(1, width)).height)); }

QSize ScriptText::sizeHint() const {
    const Measure m = measure(-1);
    return {int(std::ceil(m.width)), int(std::ceil(m.height))};
}

QSize ScriptText::minimumSizeHint() const {
    const Measure m = measure(-1);
    return {1, int(std::ceil(m.lines == 0 ? 0 : m.height / double(m.lines)))};
}

void ScriptText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::Antialiasing);
    const Laid laid = lay(width());
    QColor ink = baseStyle().color;
    if (!ink.isValid()) ink = QColor::fromRgba(palette::ink);
    p.setPen(ink);
    // Groups were laid out unshifted; only their drawing moves.
    forEachStretch(laid, [&p](const Laid::Line& l, const Run&, int start, int end, double shift) {
        for (const QGlyphRun& glyphs : l.line.glyphRuns(start, end - start)) p.drawGlyphRun(QPointF(0, shift), glyphs);
    });
}

// ---- ResultTile -------------------------------------------------------------

namespace {
TextStyle tileValueStyle(const QColor& colour) {
    return TextStyle{22, 700, 1.25, std::nullopt, {}, colour.isValid() ? colour : QColor::fromRgba(palette::ink)};
}
} // namespace

ResultTile::ResultTile(const QString& label, const QString& value, std::optional<QString> note, QColor colour,
                       QWidget* parent)
    : QWidget(parent), label_(label) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    labelView_ = new StyledLabel(label, Qb::small(), this);
    valueView_ = new StyledLabel(value, tileValueStyle(colour), this);
    noteView_ = new StyledLabel(note.value_or(QString()), Qb::small(), this);
    for (StyledLabel* part : {labelView_, valueView_, noteView_}) {
        part->setWordWrap(true);
        column->addWidget(part);
    }
    noteView_->setVisible(note.has_value());
    column->addStretch(1);
}

void ResultTile::setLabel(const QString& label) {
    label_ = label;
    labelView_->setText(label);
}

QString ResultTile::value() const { return valueView_->text(); }

void ResultTile::setValue(const QString& value) { valueView_->setText(value); }

std::optional<QString> ResultTile::note() const {
    if (noteView_->isHidden()) return std::nullopt;
    return noteView_->text();
}

void ResultTile::setNote(std::optional<QString> note) {
    noteView_->setText(note.value_or(QString()));
    noteView_->setVisible(note.has_value());
}

void ResultTile::setColour(const QColor& colour) { valueView_->setTextStyle(tileValueStyle(colour)); }

// ---- WorkingLine ------------------------------------------------------------

namespace {
constexpr int kLabelColumn = 150;
constexpr int kLabelGap = 12;  // inside the label column, before the text
constexpr int kStackGap = 2;
constexpr int kUnbounded = 100000;
} // namespace

WorkingLine::WorkingLine(const QString& label, const QString& text, bool emphasis, QWidget* parent)
    : QWidget(parent), label_(new ScriptText(label, this)), text_(new ScriptText(text, this)) {
    label_->setStyle(Qb::small());
    text_->setSize(Qb::text().size);
    setEmphasis(emphasis);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WorkingLine::setLabel(const QString& label) {
    label_->setText(label);
    updateGeometry();
    place();
}

void WorkingLine::setText(const QString& text) {
    text_->setText(text);
    updateGeometry();
    place();
}

void WorkingLine::setEmphasis(bool emphasis) {
    text_->setWeight(emphasis ? 700 : 500);
    updateGeometry();
    place();
}

int WorkingLine::heightForWidth(int width) const {
    if (sideBySideAt(width))
        return std::max(label_->heightForWidth(kLabelColumn - kLabelGap), text_->heightForWidth(width - kLabelColumn));
    return label_->heightForWidth(width) + kStackGap + text_->heightForWidth(width);
}

QSize WorkingLine::sizeHint() const {
    const int width = std::max(420, kLabelColumn + text_->sizeHint().width());
    return {width, heightForWidth(width)};
}

// Any width will do; the height at the width given comes from
// heightForWidth, so the least height is that of the unwrapped line.
QSize WorkingLine::minimumSizeHint() const { return {1, heightForWidth(kUnbounded)}; }

void WorkingLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void WorkingLine::place() {
    const int w = width();
    if (sideBySideAt(w)) {
        label_->setGeometry(0, 0, kLabelColumn - kLabelGap, label_->heightForWidth(kLabelColumn - kLabelGap));
        text_->setGeometry(kLabelColumn, 0, w - kLabelColumn, text_->heightForWidth(w - kLabelColumn));
    } else {
        const int labelHeight = label_->heightForWidth(w);
        label_->setGeometry(0, 0, w, labelHeight);
        text_->setGeometry(0, labelHeight + kStackGap, w, text_->heightForWidth(w));
    }
}

} // namespace qb
