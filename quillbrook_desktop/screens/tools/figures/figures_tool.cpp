#include "quillbrook_desktop/screens/tools/figures/figures_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/oral/marked_text.h"
#include "quillbrook_desktop/screens/tools/oral/oral_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb::figures {

namespace {

const QString kDevices = QStringLiteral("devices");
const QString kMetre = QStringLiteral("metre");
const QString kRhyme = QStringLiteral("rhyme");
const QString kPractise = QStringLiteral("practise");

constexpr QRgb kPurple = 0xFF7E22CE;
constexpr QRgb kFigInk = 0xFF0E1233;
constexpr QRgb kFigBody = 0xFF3B4170;
constexpr QRgb kFigMuted = 0xFF5F6690;

QColor rgb(QRgb c) { return QColor::fromRgba(c); }

TextStyle plainStyle(double size, int weight, QRgb colour, std::optional<double> height = std::nullopt) {
    return TextStyle{size, weight, height, std::nullopt, {}, rgb(colour)};
}

QWidget* stack(const QList<QWidget*>& items, int spacing = 0) { return tool_column::column(items, spacing); }

QWidget* topStack(const QList<QWidget*>& items, int spacing = 0) {
    QWidget* box = stack(items, spacing);
    static_cast<QVBoxLayout*>(box->layout())->addStretch(1);
    return box;
}

QWidget* space(int height) { return tool_column::gap(height); }

QWidget* wrapped(const QList<QWidget*>& items, int spacing, int runSpacing) {
    auto* box = new QWidget;
    auto* wrap = new WrapLayout(spacing, runSpacing, box);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : items) wrap->addWidget(w);
    return box;
}

QString plural(int n, const FootInfo& foot) { return QString::number(n) + u' ' + foot.noun + u's'; }

// One syllable of a foot box: its mark over it.
QWidget* syllableColumn(const Syllable& s) {
    const QString mark = s.stressed ? QStringLiteral("/") : QString(QChar(0x02D8));
    auto* markLabel = new StyledLabel(mark, oral::ipa(rgb(s.stressed ? kPurple : kFigMuted), 20, 800));
    auto* text = new StyledLabel(s.stressed ? s.text.toUpper() : s.text.toLower(),
                                 s.stressed ? plainStyle(22, 800, kPurple) : plainStyle(18, 500, kFigBody));
    markLabel->setAlignment(Qt::AlignHCenter);
    text->setAlignment(Qt::AlignHCenter);
    QWidget* col = stack({markLabel, text});
    col->setContentsMargins(4, 0, 4, 0);
    return col;
}

// A line of verse to choose: an outlined button as wide as the column, its
// text wrapping; the chosen one filled and in purple.
class LineButton : public QAbstractButton {
public:
    LineButton(const QString& text, bool chosen) : chosen_(chosen) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QRectF r = QFontMetricsF(style().font()).boundingRect(QRectF(0, 0, std::max(1, width - 28), 1e6),
                                                                   Qt::TextWordWrap, text());
        return int(std::ceil(r.height())) + 20;
    }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    QSize minimumSizeHint() const override { return {60, heightForWidth(60)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(rgb(chosen_ ? kPurple : 0xFFE3E7F7), 1));
        p.setBrush(chosen_ ? QBrush(rgb(0xFFF3E8FF)) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const TextStyle s = style();
        p.setFont(s.font());
        p.setPen(s.color);
        p.drawText(QRectF(rect()).adjusted(14, 10, -14, -10), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    TextStyle style() const { return plainStyle(14, chosen_ ? 700 : 500, chosen_ ? kPurple : kFigInk); }
    bool chosen_;
};

} // namespace

FootBox::FootBox(QWidget* row, QWidget* parent)
    : QWidget(parent), look_{.fill = Qt::white, .border = rgb(0xFFE9D5FF), .borderWidth = 1.4, .radius = 10} {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 10);
    layout->addWidget(row);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FootBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    look_.paint(p, QRectF(rect()));
}

QColor rhymeColour(QChar letter) {
    static const QRgb colours[] = {0xFF7E22CE, 0xFF0E7490, 0xFFC2410C, 0xFF15803D};
    const int k = ((letter.unicode() - u'A') % 4 + 4) % 4;
    return rgb(colours[k]);
}

std::vector<std::vector<Syllable>> footBoxes(const MetreLine& line) {
    const std::vector<Syllable> s = line.syllables();
    const std::size_t n = footInfo(line.foot).pattern.size();
    std::vector<std::vector<Syllable>> boxes;
    for (std::size_t k = 0; n > 0 && k * n < s.size(); ++k)
        boxes.emplace_back(s.begin() + std::ptrdiff_t(k * n), s.begin() + std::ptrdiff_t(std::min((k + 1) * n, s.size())));
    return boxes;
}

std::pair<QString, QString> splitLastWord(const QString& line) {
    const qsizetype at = line.lastIndexOf(u' ');
    if (at < 0) return {QString(), line};
    return {line.left(at + 1), line.mid(at + 1)};
}

FiguresTool::FiguresTool(std::uint64_t seed, QWidget* parent)
    : View(parent), ToolLab(this), figure_(&figureTable().front()), line_(&metreLines().front()), stanza_(&stanzas().front()) {
    practice_ =
        new PracticeState({.form = PracticeForm::ChoiceOnly, .next = practiceMaker(&FigureQuestion::random)}, seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Figures of speech"),
         .subtitle = QStringLiteral("Twenty-four devices with examples and how to tell them apart, scanning a line for its "
                                    "metre, and rhyme schemes"),
         .colour = rgb(kPurple),
         .icon = QStringLiteral("format_quote"),
         .modes = {{.name = kDevices, .label = QStringLiteral("Devices"), .left = [this] { return devicesLeft(); },
                    .right = [this] { return devicesRight(); }},
                   {.name = kMetre, .label = QStringLiteral("Metre"), .left = [this] { return metreLeft(); },
                    .right = [this] { return metreRight(); }},
                   {.name = kRhyme, .label = QStringLiteral("Rhyme"), .left = [this] { return rhymeLeft(); },
                    .right = [this] { return rhymeRight(); }},
                   practiseMode(*practice_, {.inkWhenAnswered = true})},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

FiguresTool::~FiguresTool() { labDetach(); }

void FiguresTool::setFigure(const Figure& f) {
    if (&f == figure_) return;
    figure_ = &f;
    changed();
}

void FiguresTool::setLine(const MetreLine& l) {
    line_ = &l;
    changed();
}

void FiguresTool::setStanza(const Stanza& s) {
    stanza_ = &s;
    changed();
}

QList<QWidget*> FiguresTool::devicesLeft() {
    QList<QWidget*> items;
    for (FigureFamily family : kFamilies) {
        QList<QWidget*> chips;
        for (const Figure& f : figureTable())
            if (f.family == family) chips << sectionChip(f.name, &f == figure_, [this, &f] { setFigure(f); });
        items << choiceSection(familyLabel(family).toUpper(), chips);
    }
    auto* tile = new ResultTile(QStringLiteral("What it is"), figure_->name, figure_->definition, rgb(kPurple));
    auto* spot = new LabMark(QStringLiteral("How to spot it"),
                             wrappedText(QStringLiteral("How to spot it: ") + figure_->spot, Qb::small(rgb(kFigBody))));
    auto* mix = new LabMark(QStringLiteral("Do not mix it up with"),
                            wrappedText(QStringLiteral("Do not mix it up: ") + figure_->confusedWith, Qb::small(rgb(kFigBody))));
    items << new Panel(stack({tile, dividerBand(), spot, space(8), mix}));
    return items;
}

QWidget* FiguresTool::devicesRight() {
    QList<QWidget*> items{new StyledLabel(figure_->name.toUpper(), Qb::label()), space(6),
                          wrappedText(figure_->definition, Qb::text(rgb(kFigBody))), space(16)};
    QColor tint = rgb(kPurple);
    tint.setAlphaF(0.10);
    for (const QString& example : figure_->examples) {
        auto* text = new oral::MarkedText(oral::markedRuns(example, true), plainStyle(22, 500, kFigInk, 1.45),
                                          {.colour = rgb(kPurple), .weight = 800, .background = tint});
        items << new Panel(text, QMargins(18, 18, 18, 18), rgb(0xFFFAF5FF), rgb(0xFFE9D5FF), 14) << space(12);
    }
    items << wrappedText(QStringLiteral("The highlighted words show the device. The examples were written for Quillbrook, "
                                        "apart from a few old proverbs and sayings and one line of Alexander Pope's."),
                         Qb::small());
    return topStack(items);
}

QList<QWidget*> FiguresTool::metreLeft() {
    QList<QWidget*> buttons;
    for (const MetreLine& l : metreLines()) {
        auto* b = new LineButton(l.text(), &l == line_);
        connect(b, &QAbstractButton::clicked, this, [this, &l] { setLine(l); });
        buttons << b;
    }
    const FootInfo& foot = footInfo(line_->foot);
    auto* tile = new ResultTile(QStringLiteral("Its metre"), line_->name(),
                                plural(line_->feet(), foot) + QStringLiteral(", each ") + foot.sound, rgb(kPurple));
    QList<QWidget*> feet{new StyledLabel(QStringLiteral("THE FEET"), Qb::label()), space(6)};
    for (Foot f : kFeet) {
        const FootInfo& info = footInfo(f);
        QString noun = info.noun;
        noun[0] = noun[0].toUpper();
        feet << wrappedText(noun + QStringLiteral(" (") + info.adjective + QStringLiteral("): ") + info.sound,
                            plainStyle(12.5, 400, f == line_->foot ? kPurple : kFigBody, 1.4));
    }
    return {new StyledLabel(QStringLiteral("THE LINE"), Qb::label()), space(6), stack(buttons, 6), space(12),
            new Panel(tile), space(12), stack(feet), space(12),
            wrappedText(QStringLiteral("Count the feet: 2 dimeter, 3 trimeter, 4 tetrameter, 5 pentameter, 6 hexameter. Read "
                                       "the line aloud and listen for the beats."),
                        Qb::small())};
}

QWidget* FiguresTool::metreRight() {
    TextStyle quote = plainStyle(21, 600, kFigInk);
    auto* said = new StyledLabel(QString(QChar(0x201C)) + line_->text() + QChar(0x201D), quote);
    QFont italic = said->font();
    italic.setItalic(true);
    said->setFont(italic);
    said->setWordWrap(true);
    QList<QWidget*> boxes;
    for (const auto& box : footBoxes(*line_)) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const Syllable& s : box) layout->addWidget(syllableColumn(s));
        boxes << new FootBox(row);
    }
    const FootInfo& foot = footInfo(line_->foot);
    return topStack({said, space(18), new LabMark(QStringLiteral("The scansion"), wrapped(boxes, 4, 14)), space(18),
                     wrappedText(QString::number(line_->syllables().size()) + QStringLiteral(" syllables, ") +
                                     plural(line_->feet(), foot) + QStringLiteral(": ") + line_->name() + u'.',
                                 plainStyle(17, 700, kFigInk)),
                     space(10),
                     wrappedText(QString::fromUtf8("˘ is an unstressed syllable, / a stressed one. Each box is one foot."),
                                 Qb::small())});
}

QList<QWidget*> FiguresTool::rhymeLeft() {
    QList<QWidget*> chips;
    for (const Stanza& s : stanzas()) chips << sectionChip(s.name, &s == stanza_, [this, &s] { setStanza(s); });
    return {choiceSection(QStringLiteral("THE STANZA"), chips),
            new Panel(new ResultTile(QStringLiteral("Rhyme scheme"), stanza_->scheme(), stanza_->note, rgb(kPurple))),
            space(12),
            wrappedText(QStringLiteral("Give the first line's end sound A, and every line that rhymes with it A too; the next "
                                       "new end sound is B, and so on. Rhyme is in the sound, not the spelling."),
                        Qb::small())};
}

QWidget* FiguresTool::rhymeRight() {
    QList<QWidget*> items{new StyledLabel(stanza_->name.toUpper(), Qb::label()), space(10)};
    const QString scheme = stanza_->scheme();
    for (std::size_t i = 0; i < stanza_->lines.size(); ++i) {
        const QChar letter = scheme.at(qsizetype(i));
        const QColor colour = rhymeColour(letter);
        const auto [lead, last] = splitLastWord(stanza_->lines[i].first);
        // The end word stands out in the letter's colour, as a marked run.
        QList<oral::MarkedRun> runs;
        if (!lead.isEmpty()) runs.append({lead, false});
        runs.append({last, true});
        auto* text = new oral::MarkedText(runs, plainStyle(21, 400, kFigInk, 1.4), {.colour = colour, .weight = 800});
        QColor fill = colour;
        fill.setAlphaF(0.12);
        auto* badge = new StyledLabel(QString(letter), plainStyle(18, 800, colour.rgba()));
        badge->setAlignment(Qt::AlignCenter);
        auto* box = new Panel(badge, QMargins(0, 0, 0, 0), fill, fill, 8);
        box->setFixedSize(34, 34);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(text, 1, Qt::AlignTop);
        layout->addWidget(box, 0, Qt::AlignTop);
        items << row << space(10);
    }
    return topStack(items);
}

void FiguresTool::rebuild() {
    // As in the oral tool: the shown mode remade from the state, practice
    // keeping itself.
    if (screen_->mode() != kPractise) screen_->remakeKeepingScroll();
    screen_->refresh();
}

std::vector<LabControl> FiguresTool::labControls() const {
    auto* self = const_cast<FiguresTool*>(this);
    LabOptions devices, lines, stanzaOptions;
    for (const Figure& f : figureTable()) devices.emplace_back(f.key, f.name);
    for (const MetreLine& l : metreLines()) lines.emplace_back(l.key, l.text());
    for (const Stanza& s : stanzas()) stanzaOptions.emplace_back(s.key, s.name);
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("device"), .label = QStringLiteral("The device"),
                            .value = [self] { return self->figure_->key; }, .options = devices,
                            .set = [self](const QString& v) {
                                if (const Figure* f = Figure::byKey(v)) self->setFigure(*f);
                            },
                            .mode = kDevices}),
        LabControl::choice({.id = QStringLiteral("line"), .label = QStringLiteral("The line"),
                            .value = [self] { return self->line_->key; }, .options = lines,
                            .set = [self](const QString& v) {
                                if (const MetreLine* l = MetreLine::byKey(v)) self->setLine(*l);
                            },
                            .mode = kMetre}),
        LabControl::choice({.id = QStringLiteral("stanza"), .label = QStringLiteral("The stanza"),
                            .value = [self] { return self->stanza_->key; }, .options = stanzaOptions,
                            .set = [self](const QString& v) {
                                if (const Stanza* s = Stanza::byKey(v)) self->setStanza(*s);
                            },
                            .mode = kRhyme}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> FiguresTool::labReadings() const {
    const auto s = [](const QString& text) { return Json(text.toStdString()); };
    QObject* bench = screen_->panel();
    const FootInfo& foot = footInfo(line_->foot);
    QStringList examples, lines;
    for (const QString& e : figure_->examples) examples << plainText(e);
    const QString scheme = stanza_->scheme();
    for (std::size_t i = 0; i < stanza_->lines.size(); ++i)
        lines << stanza_->lines[i].first + QStringLiteral(" (") + scheme.at(qsizetype(i)) + u')';
    std::vector<LabReading> readings{
        {.id = "definition", .label = "What it is", .value = s(figure_->name + QStringLiteral(": ") + figure_->definition),
         .mode = kDevices},
        {.id = "spot", .label = "How to spot it", .value = s(figure_->spot), .mode = kDevices},
        {.id = "examples", .label = "Examples", .value = s(examples.join(QStringLiteral(" / "))), .mode = kDevices,
         .anchor = bench},
        {.id = "confuse", .label = "Do not mix it up with", .value = s(figure_->confusedWith), .mode = kDevices},
        {.id = "scansion", .label = "The scansion",
         .value = s(line_->hyphenated() + QStringLiteral(": ") + plural(line_->feet(), foot) + QStringLiteral(" (") +
                    foot.sound + u')'),
         .mode = kMetre, .anchor = bench},
        {.id = "metre", .label = "Its metre", .value = s(line_->name()), .mode = kMetre},
        {.id = "scheme", .label = "Rhyme scheme", .value = s(scheme + QStringLiteral(": ") + stanza_->note), .mode = kRhyme},
        {.id = "stanza_lines", .label = "The stanza", .value = s(lines.join(QStringLiteral(" / "))), .mode = kRhyme,
         .anchor = bench},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> FiguresTool::labDemos() const {
    return {
        {QStringLiteral("Simile, metaphor and personification"),
         {demoStep("A simile compares with like or as: her voice was as sweet as honey.",
                   {{"mode", "devices"}, {"device", "simile"}}, nullptr, "examples"),
          demoStep("A metaphor says one thing is another: the classroom was a zoo. No like, no as.", {{"device", "metaphor"}},
                   nullptr, "confuse", "think"),
          demoStep("Personification gives a thing human actions: the palm trees danced in the storm.",
                   {{"device", "personification"}}, nullptr, "examples", "proud")}},
        {QStringLiteral("Sound devices"),
         {demoStep("Alliteration repeats the first consonant: silent stars shone softly.",
                   {{"mode", "devices"}, {"device", "alliteration"}}, nullptr, "examples"),
          demoStep("Assonance repeats a vowel sound: go slow over the old road.", {{"device", "assonance"}}, nullptr, "examples",
                   "think"),
          demoStep("Onomatopoeia imitates the sound itself: the flies buzzed, the gate creaked.", {{"device", "onomatopoeia"}},
                   nullptr, "definition", "proud")}},
        {QStringLiteral("Scanning a line"),
         {demoStep("The FARmer WALKS aCROSS the FIELD at DAWN: ten syllables, stress on every second one.",
                   {{"mode", "metre"}, {"line", "pentameter"}}, nullptr, "scansion"),
          demoStep("Each foot is da-DUM, an iamb, and there are five: iambic pentameter.", {}, nullptr, "metre", "think"),
          demoStep("MORNing CAME and BIRDS were SINGing: DUM-da, trochees, four of them. Trochaic tetrameter.",
                   {{"line", "trochaic"}}, nullptr, "metre", "proud")}},
        {QStringLiteral("Rhyme schemes"),
         {demoStep("Hill, sleep, still, reap: lines 1 and 3 rhyme, and 2 and 4. ABAB.",
                   {{"mode", "rhyme"}, {"stanza", "alternate"}}, nullptr, "scheme"),
          demoStep("Fire, ago, tall, snow: only 2 and 4 rhyme. The ballad stanza, ABCB.", {{"stanza", "ballad"}}, nullptr,
                   "stanza_lines", "proud")}},
    };
}

void drawFiguresTile(ToolArtCanvas& c) {
    const double widths[] = {150, 120, 140, 96};
    for (int i = 0; i < 4; ++i) {
        const double y = 22 + i * (c.h - 40) / 3.4;
        c.fillRounded(QRectF(c.cx - 80, y, widths[i], 10), 5, c.ghost);
        if (i == 1) c.fillRounded(QRectF(c.cx - 30, y - 3, 62, 16), 6, c.gold);
    }
}

} // namespace qb::figures
