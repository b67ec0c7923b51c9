#include "quillbrook_desktop/screens/tools/vernier/vernier_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/screens/tools/vernier/vernier_paint.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb::vernier {

namespace {

constexpr QRgb kToolOrange = 0xFFE8590C;
constexpr QRgb kRightGreen = 0xFF05603A;
constexpr QRgb kWrongRed = 0xFFC01048;
constexpr QRgb kShownBlue = 0xFF1D3A8A;
constexpr QRgb kTextInk = 0xFF0E1233;

QColor colourOf(QRgb c) { return QColor::fromRgba(c); }

StyledLabel* wrapping(const QString& text, const TextStyle& style, QWidget* parent = nullptr) {
    auto* label = new StyledLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

const QString kMicrometerMethod = QStringLiteral(
    "One turn of the thimble moves the spindle 0.5 mm, and the thimble has 50 lines: each line is 0.5 \u00F7 50 = 0.01 "
    "mm. Read the sleeve up to the thimble's edge (millimetres above the datum line, half millimetres below it), then "
    "add the thimble line on the datum line \u00D7 0.01 mm.");
const QString kCaliperMethod = QStringLiteral(
    "10 vernier lines span 9 mm, so each is 0.9 mm: the vernier reads to 1 \u2212 0.9 = 0.1 mm = 0.01 cm. Read the main "
    "scale just before the vernier's 0, then find the one vernier line that lines up exactly with a main-scale line and "
    "add it \u00D7 0.01 cm.");
const QString kZeroMethod = QStringLiteral(
    "Correct reading = reading \u2212 zero error. A zero error before the 0 is negative, so subtracting it adds.");

} // namespace

VerdictBox::VerdictBox(QWidget* parent)
    : QWidget(parent), content_(new QWidget(this)), frames_([this](qint64 ms) { onFrame(ms); }) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    setVisible(false);
}

void VerdictBox::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

void VerdictBox::present(bool open, const QColor& tint, const QStringList& lines, const QColor& headColour) {
    if (open) {
        tint_ = tint;
        auto* column = static_cast<QVBoxLayout*>(content_->layout());
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < lines.size(); ++i) {
            const bool corrected = i > 0 && lines[i].startsWith(QStringLiteral("Corrected: "));
            const TextStyle style = i == 0      ? Qb::text(headColour).withSize(15).withWeight(700)
                                    : corrected ? Qb::text(colourOf(kTextInk)).withWeight(600)
                                                : Qb::text();
            column->addWidget(wrapping(lines[i], style, content_));
        }
        update();
    }
    if (open == open_) return;
    open_ = open;
    frames_.stop();
    if (!PrefsScope::motionIfProvided(this)) {
        growth_ = 1;
        setMaximumHeight(QWIDGETSIZE_MAX);
        setVisible(open);
        return;
    }
    setVisible(true);
    frames_.start();
}

void VerdictBox::onFrame(qint64 ms) {
    const double t = std::clamp(double(ms) / kGrowMs, 0.0, 1.0);
    const double eased = 1 - (1 - t) * (1 - t);
    growth_ = open_ ? eased : 1 - eased;
    if (t >= 1) {
        frames_.stop();
        growth_ = 1;
        setMaximumHeight(QWIDGETSIZE_MAX);
        setVisible(open_);
        return;
    }
    const int full = layout()->totalHeightForWidth(std::max(width(), 1));
    setMaximumHeight(int(std::ceil(growth_ * full)));
}

QStringList VerdictBox::texts() const {
    QStringList out;
    for (auto* label : content_->findChildren<StyledLabel*>()) out << label->text();
    return out;
}

void VerdictBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tint_);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

VernierTool::VernierTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this), rng_(seed) {
    const QColor colour = colourOf(kToolOrange);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(28, 22, 28, 22);
    row->setSpacing(18);

    // The left column.
    auto* column = new QWidget;
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    instrument_ = new Choices<bool>({{false, QStringLiteral("Vernier caliper")}, {true, QStringLiteral("Micrometer screw gauge")}},
                                    false, [this](const bool& m) { setMicrometer(m); });
    list->addWidget(instrument_);
    list->addSpacing(12);
    zeroSwitch_ = new QCheckBox(QStringLiteral("With a zero error"));
    zeroSwitch_->setCursor(Qt::PointingHandCursor);
    QFont switchFont = zeroSwitch_->font();
    switchFont.setPixelSize(14);
    switchFont.setWeight(QFont::DemiBold);
    zeroSwitch_->setFont(switchFont);
    connect(zeroSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != zeroError_) setWithZeroError(on);
    });
    list->addWidget(zeroSwitch_);
    list->addWidget(wrapping(QStringLiteral("Read it off the closed instrument, then correct for it"), Qb::small()));
    list->addSpacing(12);

    auto* practice = new QWidget;
    auto* card = new QVBoxLayout(practice);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    question_ = wrapping({}, Qb::title());
    card->addWidget(question_);
    card->addSpacing(4);
    giveIt_ = wrapping({}, Qb::small());
    card->addWidget(giveIt_);
    card->addSpacing(12);
    auto* typed = new QHBoxLayout;
    typed->setSpacing(8);
    auto* field = new PracticeField;
    field_ = field;
    field_->setAccessibleName(QStringLiteral("Your reading"));
    connect(field_, &QLineEdit::returnPressed, this, [this] { check(); });
    typed->addWidget(field_, 1);
    checkButton_ = new QPushButton(QStringLiteral("Check"));
    setButtonKind(checkButton_, ButtonKind::filled);
    connect(checkButton_, &QPushButton::clicked, this, [this] { check(); });
    typed->addWidget(checkButton_);
    card->addLayout(typed);
    card->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    showMeButton_ = new QPushButton(QStringLiteral("Show me"));
    setButtonKind(showMeButton_, ButtonKind::text);
    connect(showMeButton_, &QPushButton::clicked, this, [this] { showMe(); });
    buttons->addWidget(showMeButton_);
    buttons->addStretch(1);
    newButton_ = new QPushButton(QStringLiteral("New reading"));
    newButton_->setIcon(glyphIcon(QStringLiteral("refresh"), colour, 18));
    setButtonKind(newButton_, ButtonKind::outlined);
    connect(newButton_, &QPushButton::clicked, this, [this] { newReading(); });
    buttons->addWidget(newButton_);
    card->addLayout(buttons);
    box_ = new VerdictBox;
    card->addSpacing(8);
    card->addWidget(box_);
    score_ = new StyledLabel({}, Qb::small());
    card->addSpacing(8);
    card->addWidget(score_);
    list->addWidget(new Panel(practice, QMargins(16, 16, 16, 16)));
    list->addSpacing(12);

    auto* how = new QWidget;
    auto* howColumn = new QVBoxLayout(how);
    howColumn->setContentsMargins(0, 0, 0, 0);
    howColumn->setSpacing(6);
    howColumn->addWidget(new StyledLabel(QStringLiteral("HOW TO READ IT"), Qb::label(colourOf(0xFFB54708))));
    method_ = wrapping({}, Qb::text());
    howColumn->addWidget(method_);
    list->addWidget(new Panel(how, QMargins(16, 16, 16, 16), colourOf(0xFFFFF1E0), colourOf(0xFFFED7AA)));
    list->addStretch(1);

    row->addWidget(fixedScrollColumn(column, kColumnWidth));

    // The drawing, in the panel the lab points at as "scales".
    canvas_ = new ToolCanvas(areaPainter([this](QPainter& p, const QSizeF& size) {
        if (micrometer_) paintMicrometer(p, size, gauge(), shown_);
        else paintVernier(p, size, gauge(), shown_);
    }));
    scales_ = new Panel(canvas_);
    scales_->setObjectName(QStringLiteral("scales"));
    row->addWidget(scales_, 1);

    frame_ = new ToolFrame(QStringLiteral("Vernier and micrometer"),
                           QStringLiteral("Read the scales, then check yourself, as in the practical"), colour,
                           QStringLiteral("straighten"), body, this);
    fillTool(this, frame_);
    rebuild();
}

VernierTool::~VernierTool() { labDetach(); }

void VernierTool::setFrames(TickerFactory tickers, const Clock* clock) { box_->setFrames(std::move(tickers), clock); }

const Gauge& VernierTool::gauge() const {
    if (!gauge_) gauge_ = nextGauge(const_cast<SeededRandom&>(rng_), micrometer_, zeroError_);
    return *gauge_;
}

void VernierTool::fresh() {
    field_->clear();
    verdict_.reset();
    shown_ = false;
    markNeedsRebuild();
}

void VernierTool::setMicrometer(bool micrometer) {
    micrometer_ = micrometer;
    newReading();
}

void VernierTool::setWithZeroError(bool on) {
    zeroError_ = on;
    newReading();
}

void VernierTool::newReading() {
    gauge_ = nextGauge(rng_, micrometer_, zeroError_);
    fresh();
}

void VernierTool::check() {
    const auto typed = gauge().parse(field_->text());
    if (!typed) {
        verdict_.reset();
        markNeedsRebuild();
        showMessageToast(QStringLiteral("Type the reading as a number, like ") + example(), field_);
        return;
    }
    verdict_ = *typed == gauge().size;
    // Only the first check, made before the answer is shown, counts.
    if (!shown_) {
        ++tries_;
        if (*verdict_) ++right_;
    }
    shown_ = true;
    markNeedsRebuild();
}

void VernierTool::showMe() {
    shown_ = true;
    markNeedsRebuild();
}

void VernierTool::measure(const QString& typed) {
    const auto measured = measuredGauge(micrometer_, typed);
    if (measured) showGauge(*measured);
}

void VernierTool::showGauge(const Gauge& gauge) {
    gauge_ = gauge;
    fresh();
}

void VernierTool::rebuild() {
    const Gauge& g = gauge();
    instrument_->setSelected(micrometer_);
    {
        const QSignalBlocker quiet(zeroSwitch_);
        zeroSwitch_->setChecked(zeroError_);
    }
    question_->setText(micrometer_ ? QStringLiteral("What is the diameter of the wire?")
                                   : QStringLiteral("How long is the block?"));
    giveIt_->setText(QStringLiteral("Give it in ") + unit() + QStringLiteral(", to two decimal places."));
    field_->setPlaceholderText(QStringLiteral("e.g. ") + example());
    static_cast<PracticeField*>(field_)->setSuffix(unit());
    showMeButton_->setEnabled(!shown_);

    const QString answer = Gauge::hundredths(g.size) + u' ' + unit();
    QStringList lines;
    QColor tint, head;
    if (verdict_ == true) {
        lines << QStringLiteral("Right: ") + answer;
        tint = colourOf(practice_colours::rightFill);
        head = colourOf(kRightGreen);
    } else if (verdict_ == false) {
        lines << QStringLiteral("Not quite: it is ") + answer;
        tint = colourOf(practice_colours::wrongFill);
        head = colourOf(kWrongRed);
    } else {
        lines << QStringLiteral("The answer: ") + answer;
        tint = colourOf(0xFFEEF4FF);
        head = colourOf(kShownBlue);
    }
    lines << g.readingSteps(g.shown());
    if (g.zeroError != 0) lines << g.zeroSteps() << g.correctedText();
    box_->present(shown_, tint, lines, head);
    score_->setVisible(tries_ > 0);
    score_->setText(QString::number(right_) + QStringLiteral(" of ") + QString::number(tries_) +
                    QStringLiteral(" right so far"));
    method_->setText((micrometer_ ? kMicrometerMethod : kCaliperMethod) +
                     (zeroError_ ? QStringLiteral("\n\n") + kZeroMethod : QString()));
    canvas_->update();
}

std::vector<LabControl> VernierTool::labControls() const {
    auto* self = const_cast<VernierTool*>(this);
    return {
        LabControl::choice({.id = QStringLiteral("instrument"),
                            .label = QStringLiteral("The instrument (choosing one gives a new reading)"),
                            .value = [self] { return self->micrometer_ ? QStringLiteral("micrometer") : QStringLiteral("vernier"); },
                            .options = {{QStringLiteral("vernier"), QStringLiteral("Vernier caliper")},
                                        {QStringLiteral("micrometer"), QStringLiteral("Micrometer screw gauge")}},
                            .set = [self](const QString& v) { self->setMicrometer(v == u"micrometer"); }}),
        LabControl::toggle({.id = QStringLiteral("zero_error"), .label = QStringLiteral("With a zero error"),
                            .value = [self] { return self->zeroError_; },
                            .set = [self](bool on) { self->setWithZeroError(on); }}),
        LabControl::text({.id = QStringLiteral("size"),
                          .label = QStringLiteral("Measure this size, to show a reading (cm or mm, as the instrument)"),
                          .value = [self] { return Gauge::hundredths(self->gauge().size); },
                          .set = [self](const QString& v) { self->measure(v); },
                          .anchor = scales_}),
        LabControl::action({.id = QStringLiteral("show"), .label = QStringLiteral("Show me"),
                            .run = [self] { self->showMe(); }}),
        LabControl::action({.id = QStringLiteral("new_reading"), .label = QStringLiteral("New reading"),
                            .run = [self] { self->newReading(); }}),
    };
}

std::vector<LabReading> VernierTool::labReadings() const {
    const Gauge& g = gauge();
    auto text = [](const QString& s) { return Json(s.toStdString()); };
    const QString verdict = !verdict_ ? QStringLiteral("not checked") : *verdict_ ? QStringLiteral("right")
                                                                                    : QStringLiteral("not right");
    return {
        {.id = QStringLiteral("instrument_now"), .label = QStringLiteral("The instrument"),
         .value = text(micrometer_ ? QStringLiteral("a micrometer screw gauge, reading to 0.01 mm")
                                   : QStringLiteral("a vernier caliper, reading to 0.01 cm"))},
        {.id = QStringLiteral("scales"), .label = QStringLiteral("What the scales show (their practice answer: guide, do not tell)"),
         .value = text(g.readingSteps(g.shown())), .anchor = scales_},
        {.id = QStringLiteral("zero"), .label = QStringLiteral("Zero error"),
         .value = text(g.zeroError != 0 ? g.zeroSteps() : QStringLiteral("none"))},
        {.id = QStringLiteral("answer"), .label = QStringLiteral("The size"),
         .value = text(shown_ ? Gauge::hundredths(g.size) + u' ' + unit() + QStringLiteral(" (shown to them)")
                              : QStringLiteral("hidden until they check or ask to be shown")),
         .anchor = box_},
        {.id = QStringLiteral("their_answer"), .label = QStringLiteral("Their answer"), .value = text(verdict),
         .anchor = field_},
        {.id = QStringLiteral("score"), .label = QStringLiteral("So far"),
         .value = text(QString::number(right_) + QStringLiteral(" of ") + QString::number(tries_) + QStringLiteral(" right")),
         .anchor = score_},
    };
}

std::vector<LabDemo> VernierTool::labDemos() const {
    return {
        {QStringLiteral("Reading a vernier caliper"),
         {demoStep("A vernier caliper reads to 0.01 cm: its 10 vernier lines span 9 mm, so each is 0.1 mm shorter than a "
                   "main-scale division.",
                   {{"instrument", "vernier"}, {"zero_error", "false"}, {"size", "2.37"}}, nullptr, nullptr),
          demoStep("First the main scale, just before the vernier's 0: 2.3 cm.", {}, nullptr, "size", "think"),
          demoStep("Then find the one vernier line that lines up exactly with a main-scale line: line 7. It adds 7 "
                   "\u00D7 0.01 = 0.07 cm.",
                   {}, nullptr, "size"),
          demoStep("So the reading is 2.3 + 0.07 = 2.37 cm.", {}, "show", nullptr, "proud")}},
        {QStringLiteral("Reading a micrometer screw gauge"),
         {demoStep("A micrometer reads to 0.01 mm: one turn of the thimble moves the spindle 0.5 mm, and the thimble has "
                   "50 lines.",
                   {{"instrument", "micrometer"}, {"zero_error", "false"}, {"size", "5.78"}}, nullptr, nullptr),
          demoStep("Read the sleeve up to the thimble's edge: 5 mm above the datum line and a half millimetre below it, "
                   "5.50 mm.",
                   {}, nullptr, "size", "think"),
          demoStep("Then the thimble line on the datum line, 28: add 0.28 mm. The diameter is 5.50 + 0.28 = 5.78 mm.", {},
                   "show", nullptr, "proud")}},
    };
}

} // namespace qb::vernier
