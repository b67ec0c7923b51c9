#include "quillbrook_desktop/screens/tools/weather/weather_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace qb::weather {

namespace {

const QString kModeInstruments = QStringLiteral("instruments");
const QString kModeStation = QStringLiteral("station");

constexpr QRgb kTool = 0xFF0369A1;
constexpr QRgb kDarkInk = 0xFF0E1233;
constexpr QRgb kMaxRed = 0xFFDC2626;
constexpr QRgb kMinBlue = 0xFF2563EB;

const QString kDegrees = QStringLiteral(" \u00B0C");

QString num(double x, int places = 1) { return groupedFixedText(x, places); }

double roundedTo(double v, double step) { return std::round(v / step) * step; }

ResultTile* tile(const QString& label, QRgb colour) { return new ResultTile(label, {}, std::nullopt, QColor::fromRgba(colour)); }

SliderRow* slider(const QString& label, double min, double max, int divisions, QRgb colour, std::function<void(double)> onChanged) {
    return new SliderRow({.label = label, .min = min, .max = max, .divisions = divisions, .colour = QColor::fromRgba(colour),
                          .onChanged = std::move(onChanged)});
}

QString instrumentNote(Instrument instrument) {
    switch (instrument) {
    case Instrument::six:
        return QStringLiteral("Six's thermometer records the highest and lowest temperatures since it was last set. It is kept in a "
                              "Stevenson screen: louvred, painted white, on legs about 1.2 m up, so the air reaches it but not the "
                              "sun's rays.");
    case Instrument::hygrometer:
        return QStringLiteral("Relative humidity is the water vapour in the air as a percentage of what it could hold at that "
                              "temperature. The bigger the depression, the drier the air. (The tool works the table out from the "
                              "hygrometer formula.)");
    case Instrument::gauge:
        return QStringLiteral("The gauge stands in the open, its funnel about 30 cm above the ground, sunk so it cannot be blown "
                              "over, away from trees and buildings. It is read at the same time each day; the cylinder is marked for "
                              "the funnel, so it reads mm of rain.");
    case Instrument::barometer:
        return QStringLiteral("Pressure is the weight of the air above, measured in millibars with a mercury or an aneroid barometer "
                              "(a barograph records it). Average sea-level pressure is about 1013 mb; it falls with height. Lines "
                              "joining places of equal pressure are isobars.");
    case Instrument::wind: break;
    }
    return QStringLiteral("The cup anemometer turns faster in a stronger wind; the wind vane's arrow points into the wind, to where it "
                          "comes from, and winds are named by where they blow from. The Beaufort scale, 0 (calm) to 12 (hurricane), "
                          "describes the wind by its effects.");
}

// A compact action chip: the choice chips' unselected pill with a leading
// icon, for an action that sits in a row of choice chips.
class ActionChip : public QPushButton {
public:
    ActionChip(const QString& text, const QString& icon, QRgb iconColour) : QPushButton(text), icon_(icon), iconColour_(iconColour) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QSizeF t = label({}).measure(text());
        return QSize(int(std::ceil(12 + kIcon + 6 + t.width() + 14)), int(std::ceil(std::max(32.0, t.height() + 12))));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(isDown() ? palette::primary : palette::outline), 1));
        p.setBrush(QColor::fromRgba(isDown() ? 0xFFEEF4FF : palette::white));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
        paintIcon(p, QRectF(12, (height() - kIcon) / 2, kIcon, kIcon), icon_, QColor::fromRgba(iconColour_));
        const TextStyle style = label(QColor::fromRgba(palette::body));
        style.draw(p, QPointF(12 + kIcon + 6, (height() - style.lineHeight()) / 2), text());
    }

private:
    static constexpr double kIcon = 18;
    // The choice chips' label.
    static TextStyle label(const QColor& colour) { return TextStyle{13.5, 500, std::nullopt, std::nullopt, {}, colour}; }
    QString icon_;
    QRgb iconColour_;
};

QString kindLabel(const QString& kind) {
    return kind == QStringLiteral("savanna") ? QStringLiteral("Savanna") : QStringLiteral("Tropical wet");
}

} // namespace

WeatherTool::WeatherTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    PracticeSetup setup = ownQuestionRules<WeatherQuestion>({.workingAfterWrong = true});
    // The first year of the station is drawn from the tool's generator
    // before the first question.
    setup.next = [this, next = setup.next](SeededRandom& rng, std::optional<int> previous) {
        if (!station_) newStation(rng);
        return next(rng, previous);
    };
    practice_ = new PracticeState(std::move(setup), seed, this);
    watch(practice_);

    screen_ = new ToolScreen(
        {.title = QStringLiteral("Weather instruments"),
         .subtitle = QStringLiteral("Read Six's thermometer, the hygrometer, the rain gauge, the barometer and the wind instruments; and "
                                    "a station's climate"),
         .colour = QColor::fromRgba(kTool),
         .icon = QStringLiteral("thermostat_auto"),
         .modes = {{.name = kModeInstruments,
                    .label = QStringLiteral("Instruments"),
                    .left = [this] { return instrumentsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintInstrument(p, size, reading_); })},
                   {.name = kModeStation,
                    .label = QStringLiteral("Station records"),
                    .left = [this] { return stationLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintClimate(p, size, *station_, &climateLayer_, QString::number(stationSerial_));
                    })},
                   practiseMode(*practice_, {.inkWhenAnswered = true})},
         .onModeChanged = [this](const QString&) { changed(); },
         .wholeLabels = true},
        this);
    fillTool(this, screen_);
}

WeatherTool::~WeatherTool() { labDetach(); }

void WeatherTool::newStation(SeededRandom& rng) {
    station_ = std::make_shared<const Station>(Station::make(kind_, rng));
    ++stationSerial_;
}

void WeatherTool::setInstrument(Instrument instrument) {
    reading_.instrument = instrument;
    if (screen_->mode() == kModeInstruments) screen_->remake();
    changed();
}

void WeatherTool::setMax(double v) {
    reading_.max = v;
    if (v < reading_.min) reading_.min = v;
    changed();
}

void WeatherTool::setMin(double v) {
    reading_.min = v;
    if (v > reading_.max) reading_.max = v;
    changed();
}

void WeatherTool::setDry(double v) {
    reading_.dry = v;
    if (v < reading_.wet) reading_.wet = v;
    changed();
}

double WeatherTool::setWet(double v) {
    reading_.wet = std::min(v, reading_.dry);
    changed();
    return reading_.wet;
}

void WeatherTool::setCollected(double cm3) {
    reading_.collected = cm3;
    changed();
}

void WeatherTool::setPressure(double mb) {
    reading_.pressure = mb;
    changed();
}

void WeatherTool::setWindKmh(double kmh) {
    reading_.windKmh = kmh;
    changed();
}

void WeatherTool::setWindFrom(int point) {
    reading_.windFrom = std::clamp(point, 0, 7);
    changed();
}

void WeatherTool::chooseKind(const QString& kind) {
    kind_ = kind == QStringLiteral("savanna") ? kind : QStringLiteral("wet");
    anotherYear();
}

void WeatherTool::anotherYear() {
    newStation(practice_->rng());
    changed();
}

QWidget* WeatherTool::results(const QList<QWidget*>& tiles, const QList<QWidget*>& working, const QString& note) {
    // The tiles share the row equally, their tops in line.
    auto* row = new QWidget;
    auto* tilesLayout = new QHBoxLayout(row);
    tilesLayout->setContentsMargins(0, 0, 0, 0);
    tilesLayout->setSpacing(8);
    for (QWidget* t : tiles) tilesLayout->addWidget(t, 1, Qt::AlignTop);
    QList<QWidget*> items{row};
    if (!working.isEmpty()) items << dividerBand() << tool_column::column(working, 4);
    items << tool_column::gap(8) << tool_column::note(note);
    return tool_column::results(items);
}

QList<QWidget*> WeatherTool::instrumentsLeft() {
    QList<QWidget*> chips;
    for (Instrument i : kInstruments)
        chips << sectionChip(instrumentLabel(i), i == reading_.instrument, [this, i] { setInstrument(i); });
    instrumentChips_ = chipWrap(chips);
    rows_ = {};
    tiles_ = {};
    lines_ = {};
    windChips_ = nullptr;

    QList<QWidget*> sliders, tiles, working;
    switch (reading_.instrument) {
    case Instrument::six:
        rows_[0] = slider(QStringLiteral("Maximum"), -5, 45, 100, kMaxRed, [this](double v) { setMax(roundedTo(v, 0.5)); });
        rows_[1] = slider(QStringLiteral("Minimum"), -5, 45, 100, kMinBlue, [this](double v) { setMin(roundedTo(v, 0.5)); });
        tiles_[0] = tile(QStringLiteral("Mean daily temperature"), kTool);
        tiles_[1] = tile(QStringLiteral("Diurnal range"), kDarkInk);
        lines_[0] = new WorkingLine(QStringLiteral("Mean = (max + min) \u00F7 2"), {});
        lines_[1] = new WorkingLine(QStringLiteral("Range = max \u2212 min"), {});
        break;
    case Instrument::hygrometer:
        rows_[0] = slider(QStringLiteral("Dry bulb"), 10, 40, 60, kMaxRed, [this](double v) { setDry(roundedTo(v, 0.5)); });
        rows_[1] = slider(QStringLiteral("Wet bulb"), 5, 40, 70, kMinBlue, [this](double v) { setWet(roundedTo(v, 0.5)); });
        tiles_[0] = tile(QStringLiteral("Relative humidity"), kTool);
        tiles_[1] = tile(QStringLiteral("Depression of the wet bulb"), kDarkInk);
        lines_[0] = new WorkingLine(QStringLiteral("Depression = dry \u2212 wet"), {});
        lines_[1] = new WorkingLine(QStringLiteral("From the tables"), {});
        break;
    case Instrument::gauge:
        rows_[0] = slider(QStringLiteral("Water collected"), 0, 600, 60, kTool, [this](double v) { setCollected(roundedTo(v, 10)); });
        tiles_[0] = tile(QStringLiteral("Rainfall"), kTool);
        lines_[0] = new WorkingLine(QStringLiteral("Funnel 12.7 cm across"), {});
        lines_[1] = new WorkingLine(QStringLiteral("Depth = volume \u00F7 area"), {});
        break;
    case Instrument::barometer:
        rows_[0] = slider(QStringLiteral("Pressure"), 960, 1040, 80, kTool, [this](double v) { setPressure(std::round(v)); });
        tiles_[0] = tile(QStringLiteral("Pressure says"), kTool);
        break;
    case Instrument::wind: {
        rows_[0] = slider(QStringLiteral("Wind speed"), 0, 130, 130, kTool, [this](double v) { setWindKmh(std::round(v)); });
        QList<QWidget*> points;
        for (int k = 0; k < 8; ++k)
            points << sectionChip(windPoints()[std::size_t(k)].name, k == reading_.windFrom, [this, k] { setWindFrom(k); });
        windChips_ = choiceSection(QStringLiteral("WIND FROM"), points);
        tiles_[0] = tile(QStringLiteral("Beaufort scale"), kTool);
        tiles_[1] = tile(QStringLiteral("The wind"), kDarkInk);
        break;
    }
    }
    for (const auto& row : rows_)
        if (row) sliders << row.data();
    for (const auto& t : tiles_)
        if (t) tiles << t.data();
    for (const auto& line : lines_)
        if (line) working << line.data();
    if (windChips_) sliders << windChips_.data();
    QWidget* column = tool_column::column(sliders, 10);
    QWidget* card = results(tiles, working, instrumentNote(reading_.instrument));
    fill();
    return {instrumentChips_, column, card};
}

QList<QWidget*> WeatherTool::stationLeft() {
    QList<QWidget*> chips;
    for (const QString& kind : {QStringLiteral("savanna"), QStringLiteral("wet")})
        chips << sectionChip(kindLabel(kind), kind == kind_, [this, kind] { chooseKind(kind); });
    auto* another = new ActionChip(QStringLiteral("Another year"), QStringLiteral("refresh"), kTool);
    connect(another, &QPushButton::clicked, this, [this] { anotherYear(); });
    chips << another;
    kindChips_ = chipWrap(chips);

    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 6);
    grid->setColumnStretch(1, 5);
    grid->setColumnStretch(2, 5);
    const TextStyle body = Qb::text(QColor::fromRgba(kDarkInk));
    const std::array<QString, 3> heads{QStringLiteral("Month"), QStringLiteral("\u00B0C"), QStringLiteral("mm")};
    for (int c = 0; c < 3; ++c) grid->addWidget(new StyledLabel(heads[std::size_t(c)], body.withWeight(700)), 0, c);
    for (int m = 0; m < 12; ++m)
        for (int c = 0; c < 3; ++c) {
            auto* cell = new StyledLabel(c == 0 ? monthNames()[std::size_t(m)] : QString(), body);
            cell->setEqualFigures(true);
            cells_[std::size_t(m)][std::size_t(c)] = cell;
            grid->addWidget(cell, m + 1, c);
        }
    tablePanel_ = new Panel(table);
    tablePanel_->setObjectName(QStringLiteral("table"));

    meanTile_ = tile(QStringLiteral("Mean annual temperature"), kTool);
    rangeTile_ = tile(QStringLiteral("Annual range"), kDarkInk);
    totalTile_ = tile(QStringLiteral("Total rainfall"), kTool);
    wettestTile_ = tile(QStringLiteral("Wettest month"), kDarkInk);
    stationNote_ = tool_column::note({});
    auto* figures = new Panel(stackedColumn({{0, tilesRow({meanTile_, rangeTile_})},
                                             {10, tilesRow({totalTile_, wettestTile_})},
                                             {10, stationNote_}}));
    fill();
    return {kindChips_, tablePanel_, figures};
}

void WeatherTool::rebuild() {
    fill();
    screen_->refresh();
}

void WeatherTool::fill() {
    const InstrumentReading& r = reading_;
    if (instrumentChips_) markChosen(instrumentChips_, instrumentLabel(r.instrument));
    auto setRow = [this](int i, double value, const QString& text) {
        if (rows_[std::size_t(i)]) rows_[std::size_t(i)]->setValue(value, text);
    };
    auto setTile = [this](int i, const QString& value, std::optional<QString> note = std::nullopt) {
        if (!tiles_[std::size_t(i)]) return;
        tiles_[std::size_t(i)]->setValue(value);
        if (note) tiles_[std::size_t(i)]->setNote(note);
    };
    auto setLine = [this](int i, const QString& text) {
        if (lines_[std::size_t(i)]) lines_[std::size_t(i)]->setText(text);
    };
    switch (r.instrument) {
    case Instrument::six: {
        const double mean = (r.max + r.min) / 2, range = r.max - r.min;
        setRow(0, r.max, num(r.max) + kDegrees);
        setRow(1, r.min, num(r.min) + kDegrees);
        setTile(0, num(mean) + kDegrees);
        setTile(1, num(range) + kDegrees);
        setLine(0, QStringLiteral("(") + num(r.max) + QStringLiteral(" + ") + num(r.min) + QStringLiteral(") \u00F7 2 = ") + num(mean) +
                       kDegrees);
        setLine(1, num(r.max) + QStringLiteral(" \u2212 ") + num(r.min) + QStringLiteral(" = ") + num(range) + kDegrees);
        break;
    }
    case Instrument::hygrometer: {
        const double rh = relativeHumidity(r.dry, r.wet), depression = r.dry - r.wet;
        setRow(0, r.dry, num(r.dry) + kDegrees);
        setRow(1, r.wet, num(r.wet) + kDegrees);
        setTile(0, num(rh, 0) + QStringLiteral("%"));
        setTile(1, num(depression) + kDegrees);
        setLine(0, num(r.dry) + QStringLiteral(" \u2212 ") + num(r.wet) + QStringLiteral(" = ") + num(depression) + kDegrees);
        setLine(1, QStringLiteral("dry bulb ") + num(r.dry) + QStringLiteral(" \u00B0C, depression ") + num(depression) +
                       QStringLiteral(" \u00B0C: about ") + num(rh, 0) + QStringLiteral("%"));
        break;
    }
    case Instrument::gauge: {
        const double mm = rainfallMm(r.collected);
        setRow(0, r.collected, num(r.collected, 0) + QStringLiteral(" cm\u00B3"));
        setTile(0, num(mm) + QStringLiteral(" mm"));
        setLine(0, QStringLiteral("area = \u03C0 \u00D7 6.35\u00B2 = ") + num(funnelArea) + QStringLiteral(" cm\u00B2"));
        setLine(1, num(r.collected, 0) + QStringLiteral(" \u00F7 ") + num(funnelArea) + QStringLiteral(" = ") +
                       num(r.collected / funnelArea, 2) + QStringLiteral(" cm = ") + num(mm) + QStringLiteral(" mm"));
        break;
    }
    case Instrument::barometer: {
        const PressureVerdict verdict = pressureVerdict(r.pressure);
        setRow(0, r.pressure, num(r.pressure, 0) + QStringLiteral(" mb"));
        setTile(0, verdict.word, verdict.meaning);
        break;
    }
    case Instrument::wind: {
        const Beaufort b = beaufort(r.windKmh);
        setRow(0, r.windKmh, num(r.windKmh, 0) + QStringLiteral(" km/h"));
        setTile(0, QStringLiteral("force ") + QString::number(b.force), b.name);
        setTile(1, windNamed(r.windFrom));
        if (windChips_) markChosen(windChips_, windPoints()[std::size_t(r.windFrom)].name);
        break;
    }
    }

    if (kindChips_) markChosen(kindChips_, kindLabel(kind_));
    const Station& s = *station_;
    for (std::size_t m = 0; m < 12; ++m) {
        if (cells_[m][1]) cells_[m][1]->setText(num(s.temps[m]));
        if (cells_[m][2]) cells_[m][2]->setText(num(s.rain[m], 0));
    }
    if (meanTile_) meanTile_->setValue(num(s.meanTemp()) + kDegrees);
    if (rangeTile_) rangeTile_->setValue(num(s.range()) + kDegrees);
    if (totalTile_) totalTile_->setValue(num(s.totalRain(), 0) + QStringLiteral(" mm"));
    if (wettestTile_) wettestTile_->setValue(monthNames()[std::size_t(s.wettest())]);
    if (stationNote_)
        stationNote_->setText(s.name + QStringLiteral(": made-up figures for practice. Mean annual temperature = the twelve months "
                                                      "added \u00F7 12; annual range = hottest month \u2212 coolest month; total "
                                                      "rainfall = the twelve months added."));
}

std::vector<LabControl> WeatherTool::labControls() const {
    auto* self = const_cast<WeatherTool*>(this);
    LabOptions instruments, points;
    for (Instrument i : kInstruments) instruments.emplace_back(instrumentName(i), instrumentLabel(i));
    for (const WindPoint& p : windPoints()) points.emplace_back(p.key, p.name);
    auto number = [&](const char* id, const char* label, double InstrumentReading::*field, double min, double max, double step,
                      const char* unit, std::function<void(double)> set) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = [self, field] { return self->reading_.*field; }, .min = min, .max = max, .step = step,
                                   .set = std::move(set), .unit = QString::fromUtf8(unit), .mode = kModeInstruments});
    };
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("instrument"), .label = QStringLiteral("The instrument"),
                            .value = [self] { return instrumentName(self->reading_.instrument); }, .options = instruments,
                            .set = [self](const QString& v) {
                                if (auto i = instrumentOfName(v)) self->setInstrument(*i);
                            },
                            .mode = kModeInstruments}),
        number("max", "Maximum", &InstrumentReading::max, -5, 45, 0.5, "\u00B0C", [self](double v) { self->setMax(v); }),
        number("min", "Minimum", &InstrumentReading::min, -5, 45, 0.5, "\u00B0C", [self](double v) { self->setMin(v); }),
        number("dry", "Dry bulb", &InstrumentReading::dry, 10, 40, 0.5, "\u00B0C", [self](double v) { self->setDry(v); }),
        number("wet", "Wet bulb", &InstrumentReading::wet, 5, 40, 0.5, "\u00B0C", [self](double v) { self->setWet(v); }),
        number("collected", "Water collected", &InstrumentReading::collected, 0, 600, 10, "cm\u00B3",
               [self](double v) { self->setCollected(v); }),
        number("pressure", "Pressure", &InstrumentReading::pressure, 960, 1040, 1, "mb", [self](double v) { self->setPressure(v); }),
        number("wind_kmh", "Wind speed", &InstrumentReading::windKmh, 0, 130, 1, "km/h", [self](double v) { self->setWindKmh(v); }),
        LabControl::choice({.id = QStringLiteral("wind_from"), .label = QStringLiteral("Wind from"),
                            .value = [self] { return windPoints()[std::size_t(self->reading_.windFrom)].key; }, .options = points,
                            .set = [self](const QString& v) {
                                if (auto k = windPointOfKey(v)) self->setWindFrom(*k);
                            },
                            .mode = kModeInstruments}),
        LabControl::choice({.id = QStringLiteral("kind"), .label = QStringLiteral("The station"),
                            .value = [self] { return self->kind_; },
                            .options = {{QStringLiteral("savanna"), QStringLiteral("Savanna")},
                                        {QStringLiteral("wet"), QStringLiteral("Tropical wet")}},
                            .set = [self](const QString& v) { self->chooseKind(v); }, .mode = kModeStation}),
        LabControl::action({.id = QStringLiteral("new_station"), .label = QStringLiteral("Another year"),
                            .run = [self] { self->anotherYear(); }, .mode = kModeStation}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> WeatherTool::labReadings() const {
    const InstrumentReading& r = reading_;
    const Station& s = *station_;
    auto text = [](const QString& value) { return Json(value.toStdString()); };
    auto instruments = [&](const char* id, const char* label, const QString& value) {
        return LabReading{.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = text(value), .mode = kModeInstruments};
    };
    auto station = [&](const char* id, const char* label, const QString& value, QObject* anchor = nullptr) {
        return LabReading{.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = text(value), .mode = kModeStation,
                          .anchor = anchor};
    };
    const Beaufort b = beaufort(r.windKmh);
    const QString point = windPoints()[std::size_t(r.windFrom)].name;
    QStringList months;
    for (std::size_t m = 0; m < 12; ++m)
        months << monthNames()[m] + u' ' + num(s.temps[m]) + QStringLiteral("\u00B0C ") + num(s.rain[m], 0) + QStringLiteral("mm");
    std::vector<LabReading> readings{
        instruments("mean_temp", "Mean daily temperature", num((r.max + r.min) / 2) + kDegrees),
        instruments("diurnal", "Diurnal range", num(r.max - r.min) + kDegrees),
        instruments("humidity", "Relative humidity", num(relativeHumidity(r.dry, r.wet), 0) + QStringLiteral("%")),
        instruments("depression", "Depression of the wet bulb", num(r.dry - r.wet) + kDegrees),
        instruments("rainfall", "Rainfall", num(rainfallMm(r.collected)) + QStringLiteral(" mm")),
        instruments("weather_now", "Pressure says", pressureVerdict(r.pressure).meaning),
        instruments("beaufort", "Beaufort scale", QStringLiteral("force ") + QString::number(b.force) + QStringLiteral(": ") + b.name),
        instruments("wind_named", "The wind", point + QStringLiteral("erly: blowing from the ") + point),
        station("station_table", "The figures", s.name + QStringLiteral(": ") + months.join(QStringLiteral(", ")), tablePanel_.data()),
        station("annual_mean", "Mean annual temperature", num(s.meanTemp()) + kDegrees),
        station("annual_range", "Annual range", num(s.range()) + kDegrees),
        station("total_rain", "Total rainfall", num(s.totalRain(), 0) + QStringLiteral(" mm")),
        station("wettest", "Wettest month", monthNames()[std::size_t(s.wettest())]),
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> WeatherTool::labDemos() const {
    return {
        {QStringLiteral("Six's thermometer and the day's temperature"),
         {demoStep("A Six's thermometer keeps the day's extremes: the mercury pushes a steel index up the right-hand side to the "
                   "maximum and up the left-hand side to the minimum.",
                   {{"mode", "instruments"}, {"instrument", "six"}, {"max", "33"}, {"min", "22"}}, nullptr, "mean_temp"),
          demoStep("Read the bottom of each index: a maximum of 33 \u00B0C and a minimum of 22 \u00B0C. The mean daily temperature is "
                   "(33 + 22) \u00F7 2 = 27.5 \u00B0C.",
                   {}, nullptr, "mean_temp", "think"),
          demoStep("The diurnal range is 33 \u2212 22 = 11 \u00B0C. Inland, under clear skies, the range is bigger; by the sea or under "
                   "cloud it is smaller.",
                   {}, nullptr, "diurnal"),
          demoStep("After reading, the indexes are drawn back down to the mercury with a magnet, ready for the next day.", {}, nullptr,
                   "mean_temp", "proud")}},
        {QStringLiteral("Relative humidity from the wet and dry bulb"),
         {demoStep("Two thermometers side by side in a Stevenson screen; one bulb is kept wet with muslin dipped in water.",
                   {{"mode", "instruments"}, {"instrument", "hygrometer"}, {"dry", "30"}, {"wet", "25"}}, nullptr, "depression"),
          demoStep("Evaporation cools the wet bulb: 25 \u00B0C against 30 \u00B0C, a depression of 5 \u00B0C. With the tables, that "
                   "gives a relative humidity of about 67%.",
                   {}, nullptr, "humidity", "think"),
          demoStep("In drier air water evaporates faster, the wet bulb falls further, and the humidity is lower: a 10 \u00B0C depression "
                   "gives about 39%.",
                   {{"wet", "20"}}, nullptr, "humidity"),
          demoStep("When the air is saturated nothing evaporates: both read the same and the humidity is 100%.", {{"wet", "30"}},
                   nullptr, "humidity", "proud")}},
        {QStringLiteral("Rain, pressure and wind"),
         {demoStep("A rain gauge: the funnel collects the rain into a bottle; the water is poured into a measuring cylinder marked for "
                   "the funnel, so it reads the rainfall in mm directly. 100 cm\u00B3 here is 7.9 mm.",
                   {{"mode", "instruments"}, {"instrument", "gauge"}, {"collected", "100"}}, nullptr, "rainfall"),
          demoStep("A barometer reading 995 mb: low pressure, rising air, clouds and rain are likely.",
                   {{"instrument", "barometer"}, {"pressure", "995"}}, nullptr, "weather_now", "think"),
          demoStep("At 1030 mb the pressure is high: sinking air, dry and fair weather.", {{"pressure", "1030"}}, nullptr,
                   "weather_now"),
          demoStep("The anemometer gives the wind speed, 25 km/h, force 4 on the Beaufort scale; the wind vane points to where it "
                   "comes from, and a wind is named by where it blows from.",
                   {{"instrument", "wind"}, {"wind_kmh", "25"}, {"wind_from", "SW"}}, nullptr, "beaufort", "proud")}},
        {QStringLiteral("A station's climate"),
         {demoStep("A savanna station: twelve months of mean temperature and rainfall, made up for practice but shaped like the real "
                   "thing.",
                   {{"mode", "station"}, {"kind", "savanna"}}, nullptr, "station_table"),
          demoStep("The annual range is the hottest month minus the coolest: large in the savanna, far from the sea.", {}, nullptr,
                   "annual_range", "think"),
          demoStep("Most rain falls in a single wet season, with the dry season months below 25 mm.", {}, nullptr, "total_rain"),
          demoStep("A tropical wet station: a small range and rain in most months, with two peaks.", {{"kind", "wet"}}, nullptr,
                   "annual_range", "proud")}},
    };
}

} // namespace qb::weather
