#include "quillbrook_desktop/screens/tools/waves/waves_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/waves/waves_paint.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qb::waves {

namespace {

const QString kWaves = QStringLiteral("waves");
const QString kHarmonics = QStringLiteral("harmonics");
const QString kTube = QStringLiteral("tube");
const QString kPractise = QStringLiteral("practise");
const QString kNotYet = QStringLiteral("not yet: record both resonances");

StyledLabel* wrapping(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

QWidget* tileRow(QWidget* a, QWidget* b) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(a, 1);
    layout->addWidget(b, 1);
    return row;
}

QString waveNoteText(bool longitudinal) {
    return longitudinal
               ? QStringLiteral("In a longitudinal wave, such as sound, the particles move back and forth along the direction the "
                                "wave travels. Where they crowd together is a compression (C); where they spread out, a "
                                "rarefaction (R). One wavelength is from one compression to the next.")
               : QStringLiteral("In a transverse wave, such as a wave on a rope or light, the particles move at right angles to "
                                "the direction the wave travels. The highest points are crests and the lowest are troughs; one "
                                "wavelength is from crest to crest.");
}

QString mediumNoteText(Medium m) {
    switch (m) {
    case Medium::string:
        return QStringLiteral("A string fixed at both ends has nodes (N, no movement) at the ends and antinodes (A, the most "
                              "movement) between. Every harmonic is possible: f, 2f, 3f, ...");
    case Medium::closedPipe:
        return QStringLiteral("A pipe closed at one end has a node at the closed end and an antinode at the open end, so only odd "
                              "harmonics sound: f, 3f, 5f, ... The 3rd harmonic is the first overtone.");
    case Medium::openPipe:
        return QStringLiteral("A pipe open at both ends has antinodes at both ends, so every harmonic sounds: f, 2f, 3f, ... An "
                              "open pipe's fundamental is twice a closed pipe's of the same length.");
    }
    return {};
}

std::vector<std::pair<int, QString>> harmonicOptions(Medium m) {
    std::vector<std::pair<int, QString>> options;
    const std::vector<int> numbers = m == Medium::closedPipe ? std::vector<int>{1, 3, 5} : std::vector<int>{1, 2, 3, 4};
    for (int n : numbers) options.emplace_back(n, Harmonic::ordinal(n));
    return options;
}

LabStep step(const char* say, std::vector<std::pair<const char*, Json>> set, const char* press = nullptr,
             const char* point = nullptr, const char* mood = nullptr) {
    LabStep s;
    s.say = QString::fromUtf8(say);
    for (auto& [id, value] : set) s.set.emplace_back(QString::fromUtf8(id), std::move(value));
    if (press) s.press = QString::fromUtf8(press);
    if (point) s.point = QString::fromUtf8(point);
    if (mood) s.mood = QString::fromUtf8(mood);
    return s;
}

} // namespace

WavesTool::WavesTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    practice_ = new PracticeState(
        ownQuestionRules<WaveQuestion>(answerFirstRules()),
        seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    auto drawing = [this](QPainter& p, const QRectF& r) { paintMode(p, r); };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Waves and sound"),
         .subtitle = QStringLiteral("Travelling waves, v = f\u03BB, strings and pipes, the resonance tube, and echoes"),
         .colour = QColor::fromRgba(colours::tool),
         .icon = QStringLiteral("waves"),
         .modes = {{.name = kWaves, .label = QStringLiteral("Waves"), .left = [this] { return wavesLeft(); }, .paint = drawing},
                   {.name = kHarmonics, .label = QStringLiteral("Standing"), .left = [this] { return harmonicsLeft(); }, .paint = drawing},
                   {.name = kTube, .label = QStringLiteral("Tube"), .left = [this] { return tubeLeft(); }, .paint = drawing},
                   practiseMode(*practice_, PracticeLook{.texts = texts}, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

WavesTool::~WavesTool() {
    frames_.stop();
    labDetach();
}

void WavesTool::setFrames(TickerFactory tickers, const Clock* clock) {
    frames_.setSources(std::move(tickers), clock);
    followMotion();
}

const WaveQuestion& WavesTool::question() const { return practice_->questionAs<WaveQuestion>(); }

void WavesTool::setLongitudinal(bool on) {
    longitudinal_ = on;
    changed();
}

void WavesTool::setAmplitude(double m) {
    amplitude_ = safeClamp(m, 0.1, 0.5);
    changed();
}

void WavesTool::setWavelength(double m) {
    wavelength_ = safeClamp(m, 0.5, 3.5);
    changed();
}

void WavesTool::setFrequency(double hz) {
    frequency_ = safeClamp(hz, 0.2, 2);
    changed();
}

Harmonic WavesTool::harmonic() const {
    return {medium_, length_, medium_ == Medium::string ? stringSpeed_ : 340.0, n_};
}

void WavesTool::setMedium(Medium medium) {
    medium_ = medium;
    n_ = 1;
    length_ = medium == Medium::string ? 0.8 : 0.5;
    changed();
}

void WavesTool::setHarmonicNumber(int n) {
    n = std::clamp(n, 1, 5);
    if (medium_ == Medium::closedPipe) {
        if (n % 2 == 0) ++n;
    } else {
        n = std::min(n, 4);
    }
    n_ = n;
    changed();
}

void WavesTool::setLength(double m) {
    length_ = safeClamp(m, 0.2, 1.5);
    changed();
}

void WavesTool::setStringSpeed(double speed) {
    stringSpeed_ = safeClamp(speed, 50, 400);
    changed();
}

void WavesTool::setFork(double hz) {
    if (std::find(forks().begin(), forks().end(), hz) == forks().end()) return;
    fork_ = hz;
    record_ = {};
    changed();
}

void WavesTool::setColumn(double cm) {
    column_ = safeClamp(cm, 5, 100);
    changed();
}

void WavesTool::recordResonance(int which) {
    record_ = record(tube(), column_, which, record_);
    changed();
}

void WavesTool::startAgain() {
    record_ = {};
    changed();
}

std::optional<TubeResults> WavesTool::results() const {
    if (!record_.first || !record_.second) return std::nullopt;
    return tubeResults(fork_, *record_.first, *record_.second);
}

QString WavesTool::recordedText(const std::optional<double>& length) const {
    return length ? cm1(*length) + QStringLiteral(" cm") : QStringLiteral("not yet recorded");
}

QString WavesTool::patternText() const {
    const Harmonic h = harmonic();
    auto list = [](const std::vector<double>& xs) {
        QStringList parts;
        for (double x : xs) parts << w3(x) + QStringLiteral(" m");
        return parts.join(QStringLiteral(", "));
    };
    return QStringLiteral("nodes at ") + list(h.nodes()) + QStringLiteral("; antinodes at ") + list(h.antinodes()) +
           QStringLiteral(" (from the ") + (medium_ == Medium::closedPipe ? QStringLiteral("closed") : QStringLiteral("left")) +
           QStringLiteral(" end)");
}

QList<QWidget*> WavesTool::wavesLeft() {
    kindChoice_ = new Choices<bool>({{false, QStringLiteral("Transverse")}, {true, QStringLiteral("Longitudinal")}}, longitudinal_,
                                    [this](const bool& v) { setLongitudinal(v); });
    const QColor tool = QColor::fromRgba(colours::tool);
    amplitudeRow_ = new SliderRow({.label = QStringLiteral("Amplitude A"), .value = amplitude_, .min = 0.1, .max = 0.5,
                                   .divisions = 8, .colour = tool, .valueText = w3(amplitude_) + QStringLiteral(" m"),
                                   .onChanged = [this](double v) { setAmplitude(snapTo(v, 0.05)); }});
    wavelengthRow_ = new SliderRow({.label = QStringLiteral("Wavelength \u03BB"), .value = wavelength_, .min = 0.5, .max = 3.5,
                                    .divisions = 30, .colour = tool, .valueText = w3(wavelength_) + QStringLiteral(" m"),
                                    .onChanged = [this](double v) { setWavelength(snapTo(v, 0.1)); }});
    frequencyRow_ = new SliderRow({.label = QStringLiteral("Frequency f"), .value = frequency_, .min = 0.2, .max = 2,
                                   .divisions = 18, .colour = tool, .valueText = w3(frequency_) + QStringLiteral(" Hz"),
                                   .onChanged = [this](double v) { setFrequency(snapTo(v, 0.1)); }});
    speedTile_ = new ResultTile(QStringLiteral("Speed v"), {}, std::nullopt, tool);
    periodTile_ = new ResultTile(QStringLiteral("Period T"), {}, std::nullopt, QColor::fromRgba(colours::dark));
    speedLine_ = new WorkingLine(QStringLiteral("v = f\u03BB"), {});
    periodLine_ = new WorkingLine(QStringLiteral("T = 1 \u00F7 f"), {});
    waveNote_ = wrapping({}, Qb::small());
    auto* watch = wrapping(QStringLiteral("Watch the red particle: it only moves to and fro about one place. The wave carries energy "
                                          "along, not the particles."),
                           Qb::small(QColor::fromRgba(colours::body)));
    auto* panel = new Panel(stackedColumn({{0, tileRow(speedTile_, periodTile_)},
                                           {0, dividerBand()},
                                           {0, speedLine_},
                                           {0, periodLine_},
                                           {8, waveNote_},
                                           {6, watch}}));
    fill();
    return {kindChoice_, stackedColumn({{12, amplitudeRow_}, {0, wavelengthRow_}, {0, frequencyRow_}}), stackedColumn({{6, panel}})};
}

QList<QWidget*> WavesTool::harmonicsLeft() {
    mediumChoice_ = new Choices<int>({{0, mediumLabel(Medium::string)}, {1, mediumLabel(Medium::closedPipe)}, {2, mediumLabel(Medium::openPipe)}},
                                     int(medium_), [this](const int& v) { setMedium(Medium(v)); });
    harmonicChoice_ = new Choices<int>(harmonicOptions(medium_), n_, [this](const int& v) { setHarmonicNumber(v); });
    auto* heading = new StyledLabel(QStringLiteral("HARMONIC"), Qb::label());
    const QColor tool = QColor::fromRgba(colours::tool);
    lengthRow_ = new SliderRow({.label = QStringLiteral("Length L"), .value = length_, .min = 0.2, .max = 1.5, .divisions = 26,
                                .colour = tool, .valueText = w3(length_) + QStringLiteral(" m"),
                                .onChanged = [this](double v) { setLength(snapTo(v, 0.05)); }});
    speedRow_ = new SliderRow({.label = QStringLiteral("Wave speed on the string"), .value = stringSpeed_, .min = 50, .max = 400,
                               .divisions = 35, .colour = tool, .valueText = w3(stringSpeed_) + QStringLiteral(" m/s"),
                               .onChanged = [this](double v) { setStringSpeed(snapTo(v, 10)); }});
    airNote_ = stackedColumn({{6, wrapping(QStringLiteral("The speed of sound in air: 340 m/s."), Qb::small(QColor::fromRgba(colours::body)))},
                              {6, new QWidget}});
    frequencyTile_ = new ResultTile(QStringLiteral("Frequency f"), {}, std::nullopt, tool);
    lambdaTile_ = new ResultTile(QStringLiteral("Wavelength \u03BB"), {}, std::nullopt, QColor::fromRgba(colours::dark));
    lambdaLine_ = new WorkingLine({}, {});
    frequencyLine_ = new WorkingLine({}, {});
    mediumNote_ = wrapping({}, Qb::small());
    patternMark_ = new LabMark(QStringLiteral("Nodes and antinodes"), mediumNote_);
    auto* panel = new Panel(stackedColumn({{0, tileRow(frequencyTile_, lambdaTile_)},
                                           {0, dividerBand()},
                                           {0, lambdaLine_},
                                           {0, frequencyLine_},
                                           {8, patternMark_}}));
    fill();
    return {mediumChoice_, stackedColumn({{12, heading}, {6, harmonicChoice_}}),
            stackedColumn({{12, lengthRow_}, {0, speedRow_}, {0, airNote_}}), stackedColumn({{6, panel}})};
}

QList<QWidget*> WavesTool::tubeLeft() {
    QList<QWidget*> chips;
    for (double f : forks()) chips << sectionChip(w3(f) + QStringLiteral(" Hz"), f == fork_, [this, f] { setFork(f); });
    forkChips_ = choiceSection(QStringLiteral("THE TUNING FORK"), chips);
    columnRow_ = new SliderRow({.label = QStringLiteral("Air column L"), .value = column_, .min = 5, .max = 100, .divisions = 950,
                                .colour = QColor::fromRgba(colours::tool), .valueText = cm1(column_) + QStringLiteral(" cm"),
                                .onChanged = [this](double v) { setColumn(std::round(v * 10) / 10); }});
    status_ = wrapping({}, Qb::text());

    recordRow_ = new QWidget;
    auto* wrap = new WrapLayout(8, 8, recordRow_);
    for (int which : {0, 1}) {
        auto* button = new QPushButton(which == 0 ? QStringLiteral("Record first resonance") : QStringLiteral("Record second resonance"));
        setButtonKind(button, ButtonKind::tonal);
        connect(button, &QPushButton::clicked, this, [this, which] { recordResonance(which); });
        wrap->addWidget(button);
    }
    note_ = wrapping({}, Qb::text(QColor::fromRgba(practice_colours::red)).withWeight(600));

    firstLine_ = new WorkingLine(QStringLiteral("First resonance, L\u2081"), {});
    secondLine_ = new WorkingLine(QStringLiteral("Second resonance, L\u2082"), {});
    soundTile_ = new ResultTile(QStringLiteral("Speed of sound"), {}, std::nullopt, QColor::fromRgba(colours::tool));
    endTile_ = new ResultTile(QStringLiteral("End correction"), {}, std::nullopt, QColor::fromRgba(colours::dark));
    tubeLambdaLine_ = new WorkingLine(QStringLiteral("L\u2081 + e = \u03BB/4 and L\u2082 + e = 3\u03BB/4, so L\u2082 \u2212 L\u2081 = \u03BB/2"), {});
    tubeSpeedLine_ = new WorkingLine(QStringLiteral("v = f\u03BB"), {});
    tubeEndLine_ = new WorkingLine(QStringLiteral("e = (L\u2082 \u2212 3L\u2081) \u00F7 2"), {});
    resultsBox_ = stackedColumn({{0, dividerBand()}, {0, tileRow(soundTile_, endTile_)}, {8, tubeLambdaLine_}, {0, tubeSpeedLine_}, {0, tubeEndLine_}});
    auto* how = wrapping(QStringLiteral("Hold the sounding fork over the tube and raise it from the water. The air column first "
                                        "resonates when it is about a quarter of a wavelength (L\u2081 + e = \u03BB/4); the next time "
                                        "at three quarters (L\u2082 + e = 3\u03BB/4). The end correction e allows for the antinode "
                                        "sitting just above the mouth of the tube."),
                         Qb::small());
    startAgain_ = new QPushButton(QStringLiteral("Start again"));
    setButtonKind(startAgain_, ButtonKind::text);
    connect(startAgain_, &QPushButton::clicked, this, [this] { startAgain(); });
    QWidget* againRow = leftAligned(startAgain_);
    auto* panel = new Panel(stackedColumn({{0, new LabMark(QStringLiteral("First resonance, L\u2081"), firstLine_)},
                                           {0, new LabMark(QStringLiteral("Second resonance, L\u2082"), secondLine_)}, {0, resultsBox_}, {8, how}, {6, againRow}}));
    fill();
    return {forkChips_,
            stackedColumn({{0, columnRow_},
                           {6, new LabMark(QStringLiteral("How loud the tube is"), status_)},
                           {8, recordRow_},
                           {8, new LabMark(QStringLiteral("What the tool says"), note_)}}),
            stackedColumn({{6, panel}})};
}

void WavesTool::paintMode(QPainter& painter, const QRectF& area) {
    ++paints_;
    painter.save();
    painter.translate(area.topLeft());
    const QString& mode = screen_->mode();
    if (mode == kWaves) paintWave(painter, area.size(), wave(), longitudinal_, clock_);
    else if (mode == kHarmonics) paintHarmonic(painter, area.size(), harmonic(), clock_);
    else if (mode == kTube) paintTube(painter, area.size(), tube(), column_, clock_);
    painter.restore();
}

void WavesTool::onFrame(qint64 elapsedMs) {
    clock_ = double(elapsedMs) / 1000;
    // Only the open drawing moves: the column stays as it is.
    if (screen_ && screen_->canvas()) screen_->canvas()->update();
}

void WavesTool::followMotion() {
    const bool motion = PrefsScope::maybeOf(this) && PrefsScope::motion(this);
    if (motion && !frames_.running()) frames_.start();
    else if (!motion && frames_.running()) frames_.stop();
}

void WavesTool::rebuild() {
    followMotion();
    fill();
    screen_->refresh();
}

void WavesTool::fill() {
    // The waves column.
    const Wave w = wave();
    if (kindChoice_) kindChoice_->setSelected(longitudinal_);
    if (amplitudeRow_) amplitudeRow_->setValue(amplitude_, w3(amplitude_) + QStringLiteral(" m"));
    if (wavelengthRow_) wavelengthRow_->setValue(wavelength_, w3(wavelength_) + QStringLiteral(" m"));
    if (frequencyRow_) frequencyRow_->setValue(frequency_, w3(frequency_) + QStringLiteral(" Hz"));
    if (speedTile_) speedTile_->setValue(w3(w.speed()) + QStringLiteral(" m/s"));
    if (periodTile_) periodTile_->setValue(w3(w.period()) + QStringLiteral(" s"));
    if (speedLine_)
        speedLine_->setText(w3(frequency_) + QStringLiteral(" \u00D7 ") + w3(wavelength_) + QStringLiteral(" = ") + w3(w.speed()) +
                            QStringLiteral(" m/s"));
    if (periodLine_) periodLine_->setText(QStringLiteral("1 \u00F7 ") + w3(frequency_) + QStringLiteral(" = ") + w3(w.period()) + QStringLiteral(" s"));
    if (waveNote_) waveNote_->setText(waveNoteText(longitudinal_));

    // The standing column.
    const Harmonic h = harmonic();
    if (mediumChoice_) mediumChoice_->setSelected(int(medium_));
    if (harmonicChoice_) {
        harmonicChoice_->setOptions(harmonicOptions(medium_));
        harmonicChoice_->setSelected(n_);
    }
    if (lengthRow_) lengthRow_->setValue(length_, w3(length_) + QStringLiteral(" m"));
    if (speedRow_) {
        speedRow_->setValue(stringSpeed_, w3(stringSpeed_) + QStringLiteral(" m/s"));
        speedRow_->setVisible(medium_ == Medium::string);
    }
    if (airNote_) airNote_->setVisible(medium_ != Medium::string);
    if (frequencyTile_) frequencyTile_->setValue(w3(h.frequency()) + QStringLiteral(" Hz"));
    if (lambdaTile_) lambdaTile_->setValue(w3(h.wavelength()) + QStringLiteral(" m"));
    const auto working = h.working();
    if (lambdaLine_) {
        lambdaLine_->setLabel(working[0].first);
        lambdaLine_->setText(working[0].second);
    }
    if (frequencyLine_) {
        frequencyLine_->setLabel(working[1].first);
        frequencyLine_->setText(working[1].second);
    }
    if (mediumNote_) mediumNote_->setText(mediumNoteText(medium_));

    // The tube column.
    const double loud = tube().loudness(column_);
    if (forkChips_)
        for (auto* chip : forkChips_->findChildren<QAbstractButton*>())
            chip->setChecked(chip->text() == w3(fork_) + QStringLiteral(" Hz"));
    if (columnRow_) columnRow_->setValue(column_, cm1(column_) + QStringLiteral(" cm"));
    if (status_) {
        status_->setText(loudnessLine(loud));
        status_->setTextStyle(Qb::text(loud > kLoudest ? QColor::fromRgba(practice_colours::green) : QColor::fromRgba(colours::body))
                                  .withWeight(700));
    }
    if (note_) {
        note_->setText(record_.note.value_or(QString()));
        note_->setVisible(record_.note.has_value());
    }
    if (firstLine_) firstLine_->setText(recordedText(record_.first));
    if (secondLine_) secondLine_->setText(recordedText(record_.second));
    const auto r = results();
    if (resultsBox_) resultsBox_->setVisible(r.has_value());
    if (r) {
        const QString l1 = cm1(*record_.first), l2 = cm1(*record_.second);
        if (soundTile_) soundTile_->setValue(w3(r->speed) + QStringLiteral(" m/s"));
        if (endTile_) endTile_->setValue(w3(r->endCorrection) + QStringLiteral(" cm"));
        if (tubeLambdaLine_)
            tubeLambdaLine_->setText(QStringLiteral("\u03BB = 2 \u00D7 (") + l2 + QStringLiteral(" \u2212 ") + l1 + QStringLiteral(") = ") +
                                     w3(r->wavelength) + QStringLiteral(" cm"));
        if (tubeSpeedLine_)
            tubeSpeedLine_->setText(w3(fork_) + QStringLiteral(" \u00D7 ") + w3(r->wavelength / 100) + QStringLiteral(" = ") +
                                    w3(r->speed) + QStringLiteral(" m/s"));
        if (tubeEndLine_)
            tubeEndLine_->setText(u'(' + l2 + QStringLiteral(" \u2212 3 \u00D7 ") + l1 + QStringLiteral(") \u00F7 2 = ") +
                                  w3(r->endCorrection) + QStringLiteral(" cm"));
    }
    if (startAgain_) startAgain_->setVisible(record_.any());
}

std::vector<LabControl> WavesTool::labControls() const {
    auto* self = const_cast<WavesTool*>(this);
    LabOptions media, harmonics, forkOptions;
    for (Medium m : {Medium::string, Medium::closedPipe, Medium::openPipe}) media.emplace_back(mediumKey(m), mediumLabel(m));
    for (int n = 1; n <= 5; ++n) harmonics.emplace_back(QString::number(n), Harmonic::ordinal(n));
    for (double f : forks()) forkOptions.emplace_back(QString::number(std::lround(f)), w3(f) + QStringLiteral(" Hz"));
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("kind"), .label = QStringLiteral("Kind of wave"),
                            .value = [self] { return self->longitudinal_ ? QStringLiteral("longitudinal") : QStringLiteral("transverse"); },
                            .options = {{QStringLiteral("transverse"), QStringLiteral("Transverse")},
                                        {QStringLiteral("longitudinal"), QStringLiteral("Longitudinal")}},
                            .set = [self](const QString& v) { self->setLongitudinal(v == u"longitudinal"); },
                            .mode = kWaves}),
        LabControl::number({.id = QStringLiteral("amplitude"), .label = QStringLiteral("Amplitude A"),
                            .value = [self] { return self->amplitude_; }, .min = 0.1, .max = 0.5, .step = 0.05,
                            .set = [self](double v) { self->setAmplitude(v); }, .unit = QStringLiteral("m"), .mode = kWaves}),
        LabControl::number({.id = QStringLiteral("wavelength"), .label = QStringLiteral("Wavelength \u03BB"),
                            .value = [self] { return self->wavelength_; }, .min = 0.5, .max = 3.5, .step = 0.1,
                            .set = [self](double v) { self->setWavelength(v); }, .unit = QStringLiteral("m"), .mode = kWaves}),
        LabControl::number({.id = QStringLiteral("frequency"), .label = QStringLiteral("Frequency f"),
                            .value = [self] { return self->frequency_; }, .min = 0.2, .max = 2.0, .step = 0.1,
                            .set = [self](double v) { self->setFrequency(v); }, .unit = QStringLiteral("Hz"), .mode = kWaves}),
        LabControl::choice({.id = QStringLiteral("medium"),
                            .label = QStringLiteral("String or pipe (choosing one starts at the 1st harmonic; pipes at 0.5 m, the "
                                                    "string at 0.8 m)"),
                            .value = [self] { return mediumKey(self->medium_); }, .options = media,
                            .set = [self](const QString& v) {
                                if (auto m = mediumOfKey(v)) self->setMedium(*m);
                            },
                            .mode = kHarmonics}),
        LabControl::choice({.id = QStringLiteral("harmonic"), .label = QStringLiteral("Harmonic"),
                            .value = [self] { return QString::number(self->n_); }, .options = harmonics,
                            .set = [self](const QString& v) { self->setHarmonicNumber(v.toInt()); }, .mode = kHarmonics}),
        LabControl::number({.id = QStringLiteral("length"), .label = QStringLiteral("Length L"),
                            .value = [self] { return self->length_; }, .min = 0.2, .max = 1.5, .step = 0.05,
                            .set = [self](double v) { self->setLength(v); }, .unit = QStringLiteral("m"), .mode = kHarmonics}),
        LabControl::number({.id = QStringLiteral("string_speed"), .label = QStringLiteral("Wave speed on the string"),
                            .value = [self] { return self->stringSpeed_; }, .min = 50, .max = 400, .step = 10,
                            .set = [self](double v) { self->setStringSpeed(v); }, .unit = QStringLiteral("m/s"), .mode = kHarmonics}),
        LabControl::choice({.id = QStringLiteral("fork"), .label = QStringLiteral("The tuning fork"),
                            .value = [self] { return QString::number(std::lround(self->fork_)); }, .options = forkOptions,
                            .set = [self](const QString& v) { self->setFork(v.toDouble()); }, .mode = kTube}),
        LabControl::number({.id = QStringLiteral("column"), .label = QStringLiteral("Air column L"),
                            .value = [self] { return self->column_; }, .min = 5, .max = 100, .step = 0.1,
                            .set = [self](double v) { self->setColumn(v); }, .unit = QStringLiteral("cm"), .mode = kTube}),
        LabControl::action({.id = QStringLiteral("record_first"), .label = QStringLiteral("Record first resonance"),
                            .run = [self] { self->recordResonance(0); }, .mode = kTube}),
        LabControl::action({.id = QStringLiteral("record_second"), .label = QStringLiteral("Record second resonance"),
                            .run = [self] { self->recordResonance(1); }, .mode = kTube}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> WavesTool::labReadings() const {
    const Wave w = wave();
    const Harmonic h = harmonic();
    const double loud = tube().loudness(column_);
    const auto r = results();
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    std::vector<LabReading> readings{
        {.id = QStringLiteral("speed"), .label = QStringLiteral("Speed v"), .value = s(w3(w.speed()) + QStringLiteral(" m/s")), .mode = kWaves},
        {.id = QStringLiteral("period"), .label = QStringLiteral("Period T"), .value = s(w3(w.period()) + QStringLiteral(" s")), .mode = kWaves},
        {.id = QStringLiteral("frequency_h"), .label = QStringLiteral("Frequency f"), .value = s(w3(h.frequency()) + QStringLiteral(" Hz")),
         .mode = kHarmonics},
        {.id = QStringLiteral("wavelength_h"), .label = QStringLiteral("Wavelength \u03BB"),
         .value = s(w3(h.wavelength()) + QStringLiteral(" m")), .mode = kHarmonics},
        {.id = QStringLiteral("pattern"), .label = QStringLiteral("Nodes and antinodes"), .value = s(patternText()), .mode = kHarmonics},
        {.id = QStringLiteral("sound"), .label = QStringLiteral("How loud the tube is"), .value = s(soundReading(loud)), .mode = kTube},
        {.id = QStringLiteral("l1"), .label = QStringLiteral("First resonance, L\u2081"), .value = s(recordedText(record_.first)), .mode = kTube},
        {.id = QStringLiteral("l2"), .label = QStringLiteral("Second resonance, L\u2082"), .value = s(recordedText(record_.second)), .mode = kTube},
        {.id = QStringLiteral("tube_note"), .label = QStringLiteral("What the tool says"),
         .value = s(record_.note.value_or(QStringLiteral("nothing"))), .mode = kTube,
         // Without a note, the buttons whose presses make one.
         .anchor = record_.note ? QPointer<QObject>(note_.data()) : QPointer<QObject>(recordRow_.data())},
        {.id = QStringLiteral("speed_of_sound"), .label = QStringLiteral("Speed of sound"),
         .value = s(r ? w3(r->speed) + QStringLiteral(" m/s (\u03BB = ") + w3(r->wavelength) + QStringLiteral(" cm)") : kNotYet),
         .mode = kTube, .anchor = r ? QPointer<QObject>(soundTile_.data()) : QPointer<QObject>(secondLine_.data())},
        {.id = QStringLiteral("end_correction"), .label = QStringLiteral("End correction"),
         .value = s(r ? w3(r->endCorrection) + QStringLiteral(" cm") : kNotYet), .mode = kTube,
         .anchor = r ? QPointer<QObject>(endTile_.data()) : QPointer<QObject>(secondLine_.data())},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> WavesTool::labDemos() const {
    return {
        {QStringLiteral("A wave and v = f\u03BB"),
         {step("A transverse wave: amplitude 0.3 m, wavelength 1.6 m, frequency 1 Hz. Each particle only moves up and down; the "
               "wave moves along.",
               {{"mode", "waves"}, {"kind", "transverse"}, {"amplitude", 0.3}, {"wavelength", 1.6}, {"frequency", 1}}),
          step("$v = f\\lambda = 1 \\times 1.6 = 1.6$ m/s, and the period $T = \\frac{1}{f} = 1$ s.", {}, nullptr, "speed", "think"),
          step("On the same rope the speed stays the same. Shake it twice as fast, 2 Hz, and the waves come out half as long, "
               "0.8 m: still 1.6 m/s.",
               {{"frequency", 2}, {"wavelength", 0.8}}, nullptr, "speed"),
          step("The period halves to 0.5 s. A bigger amplitude changes none of this: the wave is only taller, carrying more "
               "energy.",
               {{"amplitude", 0.5}}, nullptr, "period"),
          step("Sound is longitudinal: the particles move back and forth along the wave, crowding into compressions and spreading "
               "into rarefactions.",
               {{"kind", "longitudinal"}}, nullptr, nullptr, "proud")}},
        {QStringLiteral("Strings and pipes: the harmonics"),
         {step("A string fixed at both ends, 0.8 m long, with waves at 200 m/s. Its fundamental is one loop, half a wavelength: "
               "\u03BB = 1.6 m, so f = 125 Hz.",
               {{"mode", "harmonics"}, {"medium", "string"}, {"length", 0.8}, {"string_speed", 200}, {"harmonic", "1"}}, nullptr,
               "frequency_h"),
          step("The 2nd harmonic: two loops, \u03BB = 0.8 m, f = 250 Hz. Any whole number of loops fits, so a string has every "
               "harmonic.",
               {{"harmonic", "2"}}, nullptr, "frequency_h"),
          step("A pipe closed at one end, 0.5 m long: a node at the closed end, an antinode at the open end. L is a quarter of a "
               "wavelength, so \u03BB = 2 m and f = 340 \u00F7 2 = 170 Hz.",
               {{"medium", "closed_pipe"}}, nullptr, "frequency_h", "think"),
          step("Its next note is the 3rd harmonic, 510 Hz: a closed pipe sounds only the odd harmonics.", {{"harmonic", "3"}},
               nullptr, "frequency_h"),
          step("Open both ends: antinodes at both, so L is half a wavelength and the fundamental is 340 Hz, twice the closed "
               "pipe's.",
               {{"medium", "open_pipe"}}, nullptr, "frequency_h", "proud")}},
        {QStringLiteral("The resonance tube: the speed of sound"),
         {step("A 512 Hz tuning fork sounding over a tube standing in water. Raise the tube until the sound is loudest.",
               {{"mode", "tube"}, {"fork", "512"}}),
          step("Loudest at 15.7 cm: the first resonance, about a quarter of a wavelength. Record it.", {{"column", 15.7}},
               "record_first", "l1"),
          step("Raise it further: quiet, then loud again at 48.9 cm, three quarters of a wavelength.", {{"column", 48.9}},
               "record_second", "l2"),
          step("The difference is half a wavelength: $\\lambda = 2(48.9 - 15.7) = 66.4$ cm, so $v = f\\lambda = 512 \\times 0.664 = "
               "340$ m/s.",
               {}, nullptr, "speed_of_sound", "think"),
          step("The end correction, e = (L\u2082 \u2212 3L\u2081) \u00F7 2 = 0.9 cm, allows for the antinode sitting just above "
               "the mouth of the tube.",
               {}, nullptr, "end_correction", "proud")}},
    };
}

} // namespace qb::waves
