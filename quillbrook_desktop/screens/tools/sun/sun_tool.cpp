#include "quillbrook_desktop/screens/tools/sun/sun_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/sun/sun_paint.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QAbstractButton>
#include <QPainter>

#include <cmath>

namespace qb::sun {

namespace {

constexpr QRgb kAmber = 0xFFD97706;
constexpr QRgb kNavy = 0xFF0E1233;
constexpr QRgb kSentence = 0xFF3B4170;
constexpr QRgb kSky = 0xFF0B1026;
const QString kSeasons = QStringLiteral("seasons");
const QString kNoon = QStringLiteral("noon");
const QString kEclipses = QStringLiteral("eclipses");

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

ResultTile* tile(const QString& label, QRgb colour) { return new ResultTile(label, {}, std::nullopt, QColor::fromRgba(colour)); }

StyledLabel* sentence() {
    auto* label = new StyledLabel({}, Qb::small(QColor::fromRgba(kSentence)));
    label->setWordWrap(true);
    return label;
}

struct PlaceChip {
    const char* name;
    double lat;
};
constexpr std::array<PlaceChip, 6> kPlaces{
    {{"Lagos", 6.5}, {"Kano", 12.0}, {"Equator", 0.0}, {"London", 51.5}, {"Cape Town", -34.0}, {"Arctic Circle", 66.5}}};

QString seasonsSentence(double dec) {
    if (std::abs(dec) < 0.05)
        return u("An equinox: neither pole leans towards the sun, and day and night are 12 hours each everywhere.");
    const QString side = dec > 0 ? u("north") : u("south");
    return "The " + side + " pole leans towards the sun: its hemisphere has longer days, a higher midday sun and its summer" +
           (std::abs(dec) > 23.45 ? " (a solstice: the overhead sun is as far " + side + " as it goes)" : QString()) + ".";
}

QString middayTile(double h) { return h > 0 ? plainFixed(h) + u("°") : u("below"); }

} // namespace

SunTool::SunTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(ownQuestionRules<SunQuestion>({.workingAfterWrong = true}), seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("The earth and the sun"),
         .subtitle = QStringLiteral(
             "Seasons from the tilted earth, the midday sun and the length of the day anywhere, and eclipses"),
         .colour = QColor::fromRgba(kAmber),
         .icon = QStringLiteral("wb_sunny"),
         .modes = {{.name = kSeasons, .label = QStringLiteral("Seasons"), .left = [this] { return seasonsLeft(); },
                    .right = [this] { return drawing(kSeasons); }, .ownRight = true},
                   {.name = kNoon, .label = QStringLiteral("Midday"), .left = [this] { return noonLeft(); },
                    .right = [this] { return drawing(kNoon); }, .ownRight = true},
                   {.name = kEclipses, .label = QStringLiteral("Eclipses"), .left = [this] { return eclipsesLeft(); },
                    .right = [this] { return drawing(kEclipses); }, .ownRight = true},
                   practiseMode(*practice_, {.inkWhenAnswered = true})},
         .onModeChanged = [this](const QString&) { markNeedsRebuild(); }},
        this);
    fillTool(this, screen_);
}

SunTool::~SunTool() { labDetach(); }

void SunTool::setDay(double day) {
    day_ = int(safeClamp(std::round(day), 1, 365));
    markNeedsRebuild();
}

void SunTool::setLat(double lat) {
    lat_ = safeClamp(std::round(lat * 2) / 2, -90, 90);
    markNeedsRebuild();
}

void SunTool::setEclipse(Eclipse e) {
    eclipse_ = e;
    markNeedsRebuild();
}

QWidget* SunTool::drawing(const QString& mode) {
    ToolCanvas::Painter paint;
    if (mode == kSeasons)
        paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintOrbit(p, size, day_); });
    else if (mode == kNoon)
        paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintSide(p, size, dec(), lat_); });
    else
        paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintEclipse(p, size, eclipse_); });
    auto* canvas = new ToolCanvas(std::move(paint));
    canvas_ = canvas;
    bench_ = new Panel(canvas, QMargins(14, 14, 14, 14), QColor::fromRgba(kSky));
    bench_->setObjectName(QStringLiteral("bench"));
    return bench_;
}

QWidget* SunTool::dateSlider() {
    return kept_.keep(new SliderRow({}), [this](SliderRow* r) {
        r->setSetup({.label = QStringLiteral("Date"), .value = double(day_), .min = 1, .max = 365, .divisions = 364,
                     .colour = QColor::fromRgba(kAmber), .valueText = dateName(day_),
                     .onChanged = [this](double v) { setDay(v); }, .typeable = false});
    });
}

QWidget* SunTool::jumps() {
    QList<QWidget*> chips;
    for (const KeyDate& k : keyDates) chips << sectionChip(QString::fromUtf8(k.name), false, [this, k] { setDay(k.day); });
    return chipWrap(chips);
}

QList<QWidget*> SunTool::seasonsLeft() {
    auto* overhead = tile(QStringLiteral("Overhead at noon"), kAmber);
    auto* north = tile(QStringLiteral("Northern hemisphere"), kNavy);
    auto* south = tile(QStringLiteral("Southern hemisphere"), kNavy);
    auto* words = sentence();
    auto* panel = new Panel(stackedColumn({{0, overhead}, {8, tilesRow({north, south})}, {8, words}}));
    kept_.keep(panel, [=, this](QWidget*) {
        overhead->setValue(overheadText(day_));
        north->setValue(seasonName(seasonOf(day_)));
        south->setValue(seasonName(seasonOf(day_) + 2));
        words->setText(seasonsSentence(dec()));
    });
    return {stackedColumn(
        {{0, dateSlider()},
         {0, jumps()},
         {12, panel},
         {10, tool_column::note(u("The axis is tilted 23.5° and always points the same way in space (towards the Pole "
                                  "Star) as the earth goes round the sun once in 365¼ days. Near the equator the year "
                                  "has wet and dry seasons instead of four."))}})};
}

QList<QWidget*> SunTool::noonLeft() {
    auto* latRow = kept_.keep(new SliderRow({}), [this](SliderRow* r) {
        r->setSetup({.label = QStringLiteral("Latitude of the place"), .value = lat_, .min = -90, .max = 90, .divisions = 360,
                     .colour = QColor::fromRgba(0xFF1668FF),
                     .valueText = latName(lat_).remove(QStringLiteral(" (the equator)")),
                     .onChanged = [this](double v) { setLat(v); }, .typeable = true});
    });
    QList<QWidget*> chips;
    for (const PlaceChip& place : kPlaces)
        chips << sectionChip(QString::fromUtf8(place.name), false, [this, place] { setLat(place.lat); });
    auto* midday = tile(QStringLiteral("Midday sun"), kAmber);
    auto* daylight = tile(QStringLiteral("Daylight"), kNavy);
    auto* overhead = new WorkingLine(QStringLiteral("Sun overhead at"), {});
    auto* angle = new WorkingLine(QStringLiteral("Midday sun"), {}, true);
    auto* words = sentence();
    auto* panel =
        new Panel(stackedColumn({{0, tilesRow({midday, daylight})}, {0, dividerBand()}, {0, overhead}, {6, angle}, {6, words}}));
    kept_.keep(panel, [=, this](QWidget*) {
        const double d = dec(), h = middaySun(lat_, d), length = dayLength(lat_, d);
        midday->setValue(middayTile(h));
        daylight->setValue(plainFixed(length) + " h");
        overhead->setText(latName(d) + " on " + dateName(day_));
        angle->setText(u("90° − |") + plainFixed(lat_) + " − (" + plainFixed(d) + ")| = " + plainFixed(h) + u("°"));
        words->setText(h <= 0            ? u("The place is on the night side all day: the sun does not rise.")
                       : length >= 23.95 ? u("The sun does not set: midnight sun.")
                                         : noonText(lat_, day_));
    });
    return {stackedColumn(
        {{0, dateSlider()},
         {0, jumps()},
         {8, latRow},
         {0, chipWrap(chips)},
         {10, panel},
         {10, tool_column::note(u("The nearer a place is to where the sun is overhead, the higher its midday sun and the "
                                  "more heat each square metre gets. Daylight is worked out for the sun's centre, with no "
                                  "allowance for the air bending its light."))}})};
}

QList<QWidget*> SunTool::eclipsesLeft() {
    QList<QWidget*> chips;
    for (Eclipse e : {Eclipse::solar, Eclipse::lunar})
        chips << sectionChip(eclipseLabel(e), e == eclipse_, [this, e] { setEclipse(e); });
    auto* section = choiceSection(QStringLiteral("THE ECLIPSE"), chips);
    auto* how = tile(QStringLiteral("How it happens"), kAmber);
    kept_.keep(section, [=, this](QWidget* s) {
        for (auto* chip : s->findChildren<QAbstractButton*>()) chip->setChecked(chip->text() == eclipseLabel(eclipse_));
        how->setValue(eclipse_ == Eclipse::solar ? u("Sun · Moon · Earth") : u("Sun · Earth · Moon"));
        how->setNote(eclipseNote(eclipse_));
    });
    return {stackedColumn(
        {{0, section},
         {0, new Panel(how)},
         {10, tool_column::note(u("The umbra is the full shadow, where all the light is cut off; the penumbra is the part "
                                  "shadow around it. There is not an eclipse every month because the moon's orbit is "
                                  "tilted about 5° to the earth's: usually the moon passes just above or below the "
                                  "line."))}})};
}

void SunTool::rebuild() {
    kept_.refresh();
    screen_->refresh();
    if (canvas_) canvas_->update();
}

// ---- The lab ----

std::vector<LabControl> SunTool::labControls() const {
    auto* self = const_cast<SunTool*>(this);
    return {
        screen_->modeControl(),
        LabControl::number({.id = QStringLiteral("day"), .label = QStringLiteral("Date"),
                            .value = [self] { return double(self->day_); }, .min = 1, .max = 365, .step = 1,
                            .set = [self](double v) { self->setDay(v); },
                            .unit = QStringLiteral("day of the year (172 = 21 June)")}),
        LabControl::number({.id = QStringLiteral("lat"), .label = QStringLiteral("Latitude of the place"),
                            .value = [self] { return self->lat_; }, .min = -90, .max = 90, .step = 0.5,
                            .set = [self](double v) { self->setLat(v); }, .unit = u("° (north +, south −)"),
                            .mode = kNoon}),
        LabControl::choice({.id = QStringLiteral("eclipse"), .label = QStringLiteral("The eclipse"),
                            .value = [self] { return eclipseKey(self->eclipse_); },
                            .options = {{QStringLiteral("solar"), eclipseLabel(Eclipse::solar)},
                                        {QStringLiteral("lunar"), eclipseLabel(Eclipse::lunar)}},
                            .set = [self](const QString& key) {
                                self->setEclipse(key == u"lunar" ? Eclipse::lunar : Eclipse::solar);
                            },
                            .mode = kEclipses}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> SunTool::labReadings() const {
    const double d = dec();
    const double length = dayLength(lat_, d);
    QObject* bench = bench_.data();
    const auto reading = [](const char* id, const char* label, const QString& value, const QString& mode,
                            QObject* anchor = nullptr) {
        return LabReading{.id = QString::fromLatin1(id), .label = QString::fromUtf8(label), .value = value, .mode = mode,
                          .anchor = anchor};
    };
    std::vector<LabReading> readings{
        reading("overhead", "Overhead at noon", overheadText(day_), kSeasons),
        reading("north_season", "Northern hemisphere", seasonName(seasonOf(day_)), kSeasons),
        reading("south_season", "Southern hemisphere", seasonName(seasonOf(day_) + 2), kSeasons),
        reading("orbit", "The orbit",
                "the earth " + plainFixed(orbitAngle(day_), 0) + u("° round from the March equinox; the north pole leans ") +
                    (d > 0.05 ? u("towards") : d < -0.05 ? u("away from") : u("neither towards nor away from")) + " the sun",
                kSeasons, bench),
        reading("noon", "Midday sun", noonText(lat_, day_), kNoon),
        reading("daylight", "Daylight", plainFixed(length) + " hours", kNoon),
        reading("side_view", "The earth from the side", "sun overhead at " + latName(d) + "; the place at " + latName(lat_),
                kNoon, bench),
        reading("eclipse_about", "How it happens", eclipseLabel(eclipse_) + ": " + eclipseNote(eclipse_), kEclipses),
    };
    for (auto& r : practice_->labReadings()) readings.push_back(std::move(r));
    return readings;
}

std::vector<LabDemo> SunTool::labDemos() const {
    return {
        {QStringLiteral("Why we have seasons"),
         {demoStep("21 June: the earth's axis is tilted 23.5°, and the north pole leans towards the sun. The sun is "
                   "overhead at the Tropic of Cancer.",
                   {{"mode", "seasons"}, {"day", "172"}}, nullptr, "orbit"),
          demoStep("So it is summer in the north and winter in the south.", {}, nullptr, "north_season", "think"),
          demoStep("Three months on, 23 September: neither pole leans towards the sun. The sun is overhead at the "
                   "equator: an equinox.",
                   {{"day", "266"}}, nullptr, "overhead"),
          demoStep("22 December: the axis still points the same way in space, but now the south pole leans towards the "
                   "sun. Summer in the south.",
                   {{"day", "356"}}, nullptr, "south_season", "proud")}},
        {QStringLiteral("The midday sun and day length"),
         {demoStep("Lagos, 6.5°N, on 21 March: the sun is overhead at the equator, so at noon it stands 90 − 6.5 = 83.5° "
                   "above the horizon.",
                   {{"mode", "noon"}, {"day", "80"}, {"lat", "6.5"}}, nullptr, "noon"),
          demoStep("And at an equinox every place has 12 hours of daylight.", {}, nullptr, "daylight", "think"),
          demoStep("London, 51.5°N, on 21 June: 90 − (51.5 − 23.5) = 62°, and about 16 hours of daylight.",
                   {{"day", "172"}, {"lat", "51.5"}}, nullptr, "noon"),
          demoStep("The Arctic Circle on 21 June: the whole circle lies inside the lit half. The sun does not set: 24 "
                   "hours.",
                   {{"lat", "66.5"}}, nullptr, "daylight", "proud")}},
        {QStringLiteral("Eclipses"),
         {demoStep("A solar eclipse: the moon comes between the sun and the earth. Only a narrow strip in the full "
                   "shadow sees a total eclipse.",
                   {{"mode", "eclipses"}, {"eclipse", "solar"}}, nullptr, "eclipse_about"),
          demoStep("A lunar eclipse: the earth comes between the sun and the moon, and the moon slips into the earth's "
                   "shadow.",
                   {{"eclipse", "lunar"}}, nullptr, "eclipse_about", "think")}},
    };
}

} // namespace qb::sun
