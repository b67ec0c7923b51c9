#include "quillbrook_desktop/screens/tools/globe/globe_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/globe/globe_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace qb::globe {

namespace {

constexpr QRgb kGreen = 0xFF059669;
constexpr QRgb kNavy = 0xFF0E1233;
const QString kParallels = QStringLiteral("parallels");
const QString kMeridians = QStringLiteral("meridians");
const QString kTime = QStringLiteral("time");
const QString kPractise = QStringLiteral("practise");

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kLatUnit = u("° (N +, S −)");
const QString kLongUnit = u("° (E +, W −)");

ResultTile* tile(const QString& label, QRgb colour) { return new ResultTile(label, {}, std::nullopt, QColor::fromRgba(colour)); }

// What the parallels mode shows.
struct Parallels {
    double lat, p, q;
    double gap = Earth::longGap(p, q);
    double r = Earth::parallelRadius(lat);
    double along = Earth::alongParallel(lat, gap);
    double nm = Earth::nauticalAlongParallel(lat, gap);
    double gc = Earth::greatCircle(lat, p, lat, q);
    bool sameSide() const { return p * q >= 0; }

    QString gapLine() const {
        const QString both = longText(p) + " and " + longText(q);
        if (sameSide()) return both + " are on the same side: subtract, " + degText(gap) + u("°");
        return both + " are on opposite sides: add" +
               (gap < std::abs(p) + std::abs(q) ? u(", then take 360° less, the short way round") : QString()) + ": " +
               degText(gap) + u("°");
    }
    QString radiusLine() const {
        return u("6400 × cos ") + degText(std::abs(lat)) + u("° = 6400 × ") + fourText(cos4(lat)) + " = " + kmText(r) +
               " km";
    }
    QString distanceLine() const {
        return degText(gap) + u("/360 × 2 × 22/7 × ") + kmText(r) + " = " + kmText(along) + " km";
    }
    QString nauticalLine() const {
        return u("60 × ") + degText(gap) + u(" × ") + fourText(cos4(lat)) + " = " + kmText(nm) + " nm";
    }
    QString note() const {
        return u("A parallel of latitude is a small circle: its radius shrinks from R at the equator to nothing at the "
                 "poles. The shortest way between P and Q is along a great circle (dashed on the globe): ") +
               kmText(gc) + " km here" + (gc < along - 0.5 ? u(", shorter than along the parallel") : QString()) + ".";
    }
};

struct Meridians {
    double lon, m1, m2;
    double d = std::abs(m1 - m2);
    double dist = Earth::alongMeridian(d);
    bool sameSide() const { return m1 * m2 >= 0; }

    QString gapLine() const {
        return latText(m1) + " and " + latText(m2) + (sameSide() ? u(": subtract, ") : u(" are either side of the equator: add, ")) +
               degText(d) + u("°");
    }
    QString distanceLine() const { return degText(d) + u("/360 × 2 × 22/7 × 6400 = ") + kmText(dist) + " km"; }
    QString nauticalLine() const { return u("60 × ") + degText(d) + " = " + kmText(60 * d) + " nm"; }
};

struct Times {
    double a, b, clock;
    double h = signedGap(a, b) / 15;
    double tB = clock + h;
    double gap = Earth::longGap(a, b);

    QString dayNote() const {
        return tB >= 24 ? QStringLiteral(", the next day") : tB < 0 ? QStringLiteral(", the day before") : QString();
    }
    QString timeB() const { return clockText(tB) + dayNote(); }
    QString bIs() const {
        if (h == 0) return QStringLiteral("level with A");
        return degText(std::abs(h)) + " h " + (h > 0 ? "ahead" : "behind");
    }
    QString minutesLine() const {
        return degText(gap) + u(" × 4 = ") + degText(4 * gap) + " minutes = " + degText(gap / 15) + " hours";
    }
    QString sumLine() const {
        return clockText(clock) + " " + (h >= 0 ? u("+") : u("−")) + " " + degText(std::abs(h)) + " h = " + timeB();
    }
};

// A working line the lab can point at by its reading's label.
QWidget* marked(const QString& label, QPointer<WorkingLine>& line) {
    line = new WorkingLine(label, {});
    return new LabMark(label, line);
}

} // namespace

// ---- The globe drawing ----

GlobePaper::GlobePaper(std::function<void(QPainter&, const QSizeF&)> paint, std::function<void(double, double)> onDrag,
                       QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)), onDrag_(std::move(onDrag)) {
    setObjectName(QStringLiteral("globe"));
    setMinimumSize(10, 10);
    setCursor(Qt::OpenHandCursor);
}

void GlobePaper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (paint_) paint_(p, QSizeF(size()));
}

void GlobePaper::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) last_ = event->position();
}

void GlobePaper::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPointF d = event->position() - last_;
    last_ = event->position();
    if (onDrag_ && !d.isNull()) onDrag_(d.x(), d.y());
}

// ---- The tool ----

GlobeTool::GlobeTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(ownQuestionRules<EarthQuestion>(answerFirstRules()), seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    PracticeLook look{.texts = texts};
    look.hintFor = [](const PracticeQuestion& q) {
        return static_cast<const EarthQuestion&>(q).letter ? u("With E or W, like 45°W") : QString();
    };
    look.fieldAffixes = [](const PracticeQuestion&) { return std::pair<QString, QString>{}; };

    const auto drawing = [this] { return paperPanel(); };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Latitude and longitude"),
         .subtitle = QStringLiteral(
             "Distances along parallels and meridians, nautical miles, the great circle, and local time"),
         .colour = QColor::fromRgba(kGreen),
         .icon = QStringLiteral("public"),
         .modes = {{.name = kParallels, .label = QStringLiteral("Parallels"), .left = [this] { return parallelsLeft(); },
                    .right = drawing, .ownRight = true},
                   {.name = kMeridians, .label = QStringLiteral("Meridians"), .left = [this] { return meridiansLeft(); },
                    .right = drawing, .ownRight = true},
                   {.name = kTime, .label = QStringLiteral("Time"), .left = [this] { return timeLeft(); },
                    .right = drawing, .ownRight = true},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged =
             [this](const QString&) {
                 centre();
                 markNeedsRebuild();
             }},
        this);
    fillTool(this, screen_);
    centre();
}

GlobeTool::~GlobeTool() { labDetach(); }

double& GlobeTool::angle(Angle which) {
    switch (which) {
    case Angle::lat: return lat_;
    case Angle::pLong: return pLong_;
    case Angle::qLong: return qLong_;
    case Angle::mLong: return mLong_;
    case Angle::m1: return m1_;
    case Angle::m2: return m2_;
    case Angle::aLong: return aLong_;
    default: return bLong_;
    }
}

void GlobeTool::setAngle(Angle which, double value) {
    const bool latitude = which == Angle::lat || which == Angle::m1 || which == Angle::m2;
    const double limit = which == Angle::lat ? 80 : latitude ? 90 : 180;
    angle(which) = safeClamp(std::round(value), -limit, limit);
    centre();
    markNeedsRebuild();
}

void GlobeTool::setClock(double hours) {
    clock_ = safeClamp(std::round(hours * 4) / 4, 0, 23.75);
    markNeedsRebuild();
}

void GlobeTool::centre() {
    const QString& mode = screen_->mode();
    if (mode == kParallels) {
        spin_ = wrapLong(pLong_ + signedGap(pLong_, qLong_) / 2);
        tilt_ = safeClamp(0.6 * lat_, -60, 60);
    } else if (mode == kMeridians) {
        spin_ = wrapLong(mLong_ - 30);
        tilt_ = safeClamp((m1_ + m2_) / 2, -60, 60);
    } else if (mode == kTime) {
        spin_ = wrapLong(aLong_ + signedGap(aLong_, bLong_) / 2);
        tilt_ = 15;
    }
}

void GlobeTool::drag(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    spin_ = wrapLong(spin_ - 0.5 * dx);
    tilt_ = safeClamp(tilt_ + 0.5 * dy, -80, 80);
    if (paper_) paper_->update();
}

GlobeScene GlobeTool::scene() const {
    const QString& mode = screen_->mode();
    if (mode == kMeridians) return meridiansScene(mLong_, m1_, m2_);
    if (mode == kTime) return timeScene(aLong_, bLong_, clock_);
    return parallelsScene(lat_, pLong_, qLong_);
}

QWidget* GlobeTool::paperPanel() {
    paper_ = new GlobePaper([this](QPainter& p, const QSizeF& size) { paintGlobe(p, size, spin_, tilt_, scene(), &sea_); },
                            [this](double dx, double dy) { drag(dx, dy); });
    return new Panel(paper_);
}

QWidget* GlobeTool::angleRow(const QString& label, bool latitude, Angle which, double min, double max) {
    auto* row = new SliderRow({});
    return kept_.keep(row, [this, label, latitude, which, min, max](SliderRow* r) {
        const double value = angle(which);
        r->setSetup({.label = label, .value = value, .min = min, .max = max, .divisions = int(std::lround(max - min)),
                     .colour = QColor::fromRgba(kGreen), .valueText = latitude ? latText(value) : longText(value),
                     .onChanged = [this, which](double v) { setAngle(which, v); }, .typeable = true, .compass = true});
    });
}

QList<QWidget*> GlobeTool::parallelsLeft() {
    auto* along = tile(QStringLiteral("Along the parallel"), kGreen);
    auto* nautical = tile(QStringLiteral("In nautical miles"), kNavy);
    QPointer<WorkingLine> gap, radius, distance, miles;
    auto* gapMark = marked(u("Difference in longitude θ"), gap);
    auto* radiusMark = marked(u("Radius of the parallel r = R cos α"), radius);
    distance = new WorkingLine(u("Distance = θ/360 × 2πr"), {});
    miles = new WorkingLine(u("Nautical miles = 60 × θ × cos α"), {});
    auto* note = tool_column::note({});
    greatCircleNote_ = note;
    auto* panel = new Panel(stackedColumn({{0, tilesRow({along, nautical})},
                                           {0, dividerBand()},
                                           {0, gapMark},
                                           {6, radiusMark},
                                           {6, distance},
                                           {6, miles},
                                           {8, note}}));
    kept_.keep(panel, [=, this](QWidget*) {
        const Parallels s{lat_, pLong_, qLong_};
        along->setValue(kmText(s.along) + " km");
        nautical->setValue(kmText(s.nm) + " nm");
        if (gap) gap->setText(s.gapLine());
        if (radius) radius->setText(s.radiusLine());
        if (distance) distance->setText(s.distanceLine());
        if (miles) miles->setText(s.nauticalLine());
        note->setText(s.note());
    });
    return {stackedColumn({{0, angleRow(QStringLiteral("Latitude of both"), true, Angle::lat, -80, 80)},
                           {0, angleRow(QStringLiteral("Longitude of P"), false, Angle::pLong, -180, 180)},
                           {0, angleRow(QStringLiteral("Longitude of Q"), false, Angle::qLong, -180, 180)},
                           {0, tool_column::note(QStringLiteral("Drag the globe to turn it."))},
                           {8, panel}})};
}

QList<QWidget*> GlobeTool::meridiansLeft() {
    auto* along = tile(QStringLiteral("Along the meridian"), kGreen);
    auto* nautical = tile(QStringLiteral("In nautical miles"), kNavy);
    QPointer<WorkingLine> gap, distance, miles;
    auto* gapMark = marked(QStringLiteral("Difference in latitude"), gap);
    distance = new WorkingLine(u("Distance = difference/360 × 2πR"), {});
    miles = new WorkingLine(u("Nautical miles = 60 × difference"), {});
    auto* note = tool_column::note(
        u("Every meridian is half of a great circle, with the earth's own radius: 1° along it is the same anywhere, ") +
        kmText(Earth::alongMeridian(1)) + " km, or 60 nautical miles.");
    auto* panel = new Panel(stackedColumn({{0, tilesRow({along, nautical})},
                                           {0, dividerBand()},
                                           {0, gapMark},
                                           {6, distance},
                                           {6, miles},
                                           {8, note}}));
    kept_.keep(panel, [=, this](QWidget*) {
        const Meridians s{mLong_, m1_, m2_};
        along->setValue(kmText(s.dist) + " km");
        nautical->setValue(kmText(60 * s.d) + " nm");
        if (gap) gap->setText(s.gapLine());
        if (distance) distance->setText(s.distanceLine());
        if (miles) miles->setText(s.nauticalLine());
    });
    return {stackedColumn({{0, angleRow(QStringLiteral("Longitude of both"), false, Angle::mLong, -180, 180)},
                           {0, angleRow(QStringLiteral("Latitude of P"), true, Angle::m1, -90, 90)},
                           {0, angleRow(QStringLiteral("Latitude of Q"), true, Angle::m2, -90, 90)},
                           {0, tool_column::note(QStringLiteral("Drag the globe to turn it."))},
                           {8, panel}})};
}

QList<QWidget*> GlobeTool::timeLeft() {
    auto* clock = kept_.keep(new SliderRow({}), [this](SliderRow* r) {
        r->setSetup({.label = QStringLiteral("Local time at A"), .value = clock_, .min = 0, .max = 23.75, .divisions = 95,
                     .colour = QColor::fromRgba(kGreen), .valueText = clockText(clock_),
                     .onChanged = [this](double v) { setClock(v); }, .typeable = true});
    });
    clockRow_ = clock;
    auto* timeB = tile(QStringLiteral("Local time at B"), kGreen);
    auto* bIs = tile(QStringLiteral("B is"), kNavy);
    auto* gap = new WorkingLine(QStringLiteral("Difference in longitude"), {});
    auto* minutes = new WorkingLine(QStringLiteral("4 minutes for each degree"), {});
    auto* sum = new WorkingLine(QStringLiteral("East is ahead, west is behind"), {});
    auto* panel = new Panel(stackedColumn(
        {{0, tilesRow({timeB, bIs})},
         {0, dividerBand()},
         {0, gap},
         {6, minutes},
         {6, sum},
         {8, tool_column::note(u("The earth turns 360° in 24 hours: 15° an hour, 1° every 4 minutes. The sun rises in "
                                 "the east, so places to the east reach noon first."))}}));
    kept_.keep(panel, [=, this](QWidget*) {
        const Times s{aLong_, bLong_, clock_};
        timeB->setValue(s.timeB());
        bIs->setValue(s.bIs());
        gap->setText(degText(s.gap) + u("°"));
        minutes->setText(s.minutesLine());
        sum->setText(s.sumLine());
    });
    return {stackedColumn({{0, angleRow(QStringLiteral("Longitude of A"), false, Angle::aLong, -180, 180)},
                           {0, angleRow(QStringLiteral("Longitude of B"), false, Angle::bLong, -180, 180)},
                           {0, clock},
                           {8, panel}})};
}

void GlobeTool::rebuild() {
    kept_.refresh();
    screen_->refresh();
    if (paper_) paper_->update();
}

// ---- The lab ----

std::vector<LabControl> GlobeTool::labControls() const {
    auto* self = const_cast<GlobeTool*>(this);
    const auto angleControl = [self](const char* id, const char* label, Angle which, double limit, bool latitude,
                                     const QString& mode) {
        return LabControl::number({.id = QString::fromLatin1(id), .label = QString::fromLatin1(label),
                                   .value = [self, which] { return self->angle(which); }, .min = -limit, .max = limit,
                                   .step = 1, .set = [self, which](double v) { self->setAngle(which, v); },
                                   .unit = latitude ? kLatUnit : kLongUnit, .mode = mode});
    };
    return {
        screen_->modeControl(),
        angleControl("lat", "Latitude of both", Angle::lat, 80, true, kParallels),
        angleControl("p", "Longitude of P", Angle::pLong, 180, false, kParallels),
        angleControl("q", "Longitude of Q", Angle::qLong, 180, false, kParallels),
        angleControl("m_long", "Longitude of both", Angle::mLong, 180, false, kMeridians),
        angleControl("m1", "Latitude of P", Angle::m1, 90, true, kMeridians),
        angleControl("m2", "Latitude of Q", Angle::m2, 90, true, kMeridians),
        angleControl("a_long", "Longitude of A", Angle::aLong, 180, false, kTime),
        angleControl("b_long", "Longitude of B", Angle::bLong, 180, false, kTime),
        LabControl::number({.id = QStringLiteral("clock"), .label = QStringLiteral("Local time at A"),
                            .value = [self] { return self->clock_; }, .min = 0, .max = 23.75, .step = 0.25,
                            .set = [self](double v) { self->setClock(v); }, .unit = QStringLiteral("hours after midnight"),
                            .mode = kTime}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> GlobeTool::labReadings() const {
    const Parallels p{lat_, pLong_, qLong_};
    const Meridians m{mLong_, m1_, m2_};
    const Times t{aLong_, bLong_, clock_};
    QObject* bench = paper_.data();
    const auto reading = [](const char* id, const QString& label, const QString& value, const QString& mode,
                            QObject* anchor = nullptr) {
        return LabReading{.id = QString::fromLatin1(id), .label = label, .value = value, .mode = mode, .anchor = anchor};
    };
    std::vector<LabReading> readings{
        reading("places", QStringLiteral("P and Q"),
                "P " + latText(lat_) + " " + longText(pLong_) + ", Q " + latText(lat_) + " " + longText(qLong_),
                kParallels, bench),
        reading("gap", u("Difference in longitude θ"),
                degText(p.gap) + u("°") +
                    (p.sameSide() ? QStringLiteral(" (same side: subtract)")
                                  : QStringLiteral(" (opposite sides: add, the short way round)")),
                kParallels),
        reading("radius", u("Radius of the parallel r = R cos α"),
                u("6400 × ") + fourText(cos4(lat_)) + " = " + kmText(p.r) + " km", kParallels),
        reading("distance", QStringLiteral("Along the parallel"), kmText(p.along) + " km", kParallels),
        reading("nautical", QStringLiteral("In nautical miles"), kmText(p.nm) + " nm", kParallels),
        reading("great_circle", QStringLiteral("Along the great circle"), kmText(p.gc) + " km", kParallels,
                greatCircleNote_.data()),
        reading("lat_gap", QStringLiteral("Difference in latitude"),
                degText(m.d) + u("°") +
                    (m.sameSide() ? QStringLiteral(" (subtract)") : QStringLiteral(" (either side of the equator: add)")),
                kMeridians),
        reading("m_distance", QStringLiteral("Along the meridian"), kmText(m.dist) + " km", kMeridians),
        reading("m_nautical", QStringLiteral("In nautical miles"), kmText(60 * m.d) + " nm", kMeridians),
        reading("time_a", QStringLiteral("Local time at A"), clockText(clock_), kTime, clockRow_.data()),
        reading("time_b", QStringLiteral("Local time at B"), t.timeB(), kTime),
        reading("b_is", QStringLiteral("B is"), t.bIs(), kTime),
    };
    for (auto& r : practice_->labReadings()) readings.push_back(std::move(r));
    return readings;
}

std::vector<LabDemo> GlobeTool::labDemos() const {
    return {
        {QStringLiteral("Distance along a parallel of latitude"),
         {demoStep("P and Q on latitude 30°N, at longitudes 3°E and 33°E: a difference in longitude of 30°.",
                   {{"mode", "parallels"}, {"lat", "30"}, {"p", "3"}, {"q", "33"}}, nullptr, "gap"),
          demoStep(R"(A parallel is a small circle. Its radius is $r = R\cos\alpha = 6400 \times 0.8660 = 5542.4$ km.)", {},
                   nullptr, "radius", "think"),
          demoStep(R"(So $PQ = \frac{30}{360} \times 2 \times \frac{22}{7} \times 5542.4 = 2903.2$ km, or 60 × 30 × cos 30° = 1,558.8 nautical miles.)",
                   {}, nullptr, "distance"),
          demoStep("Move both to 60°N. That parallel's radius is half the equator's, so the same 30° is only 1,676.2 km.",
                   {{"lat", "60"}}, nullptr, "distance"),
          demoStep("Back at 30°N, put P at 30°W, across the Greenwich meridian: now add the longitudes, 30 + 33 = 63°.",
                   {{"lat", "30"}, {"p", "-30"}}, nullptr, "gap", "proud")}},
        {QStringLiteral("Distance along a meridian"),
         {demoStep("P at 6°N and Q at 30°S, both on longitude 8°E. They are on either side of the equator, so add the "
                   "latitudes: 36°.",
                   {{"mode", "meridians"}, {"m_long", "8"}, {"m1", "6"}, {"m2", "-30"}}, nullptr, "lat_gap"),
          demoStep(R"(A meridian is half a great circle, with the earth's own radius: $\frac{36}{360} \times 2 \times \frac{22}{7} \times 6400 = 4022.9$ km.)",
                   {}, nullptr, "m_distance", "think"),
          demoStep("In nautical miles it is simply 60 × 36 = 2,160: one for every minute of arc.", {}, nullptr,
                   "m_nautical", "proud")}},
        {QStringLiteral("Longitude and time"),
         {demoStep("A on the Greenwich meridian, 0°, at 12 noon. B is at 60°E.",
                   {{"mode", "time"}, {"a_long", "0"}, {"b_long", "60"}, {"clock", "12"}}, nullptr, nullptr),
          demoStep("The earth turns 15° an hour: 1° every 4 minutes. 60° is 240 minutes, 4 hours, and east is ahead: "
                   "4:00 p.m. at B.",
                   {}, nullptr, "time_b", "think"),
          demoStep("Move B to 75°W: 5 hours behind, so it is 7:00 a.m. there.", {{"b_long", "-75"}}, nullptr, "time_b"),
          demoStep("At 10 p.m. at A, a place 60°E is already past midnight: 2:00 a.m., the next day.",
                   {{"b_long", "60"}, {"clock", "22"}}, nullptr, "time_b", "proud")}},
    };
}

} // namespace qb::globe
