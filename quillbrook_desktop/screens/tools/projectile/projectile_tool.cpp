#include "quillbrook_desktop/screens/tools/projectile/projectile_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/plot.h"
#include "quillbrook_desktop/screens/tools/projectile/projectile_paint.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace qb::projectile {

namespace {

constexpr QRgb kTool = 0xFFC4320A;
constexpr QRgb kInk = 0xFF0E1233;

QWidget* wrapOf(std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget;
    auto* wrap = new WrapLayout(8, 8, box);
    for (QWidget* w : widgets) wrap->addWidget(w);
    return box;
}

QString m(double x) { return fmt(x, 2) + QStringLiteral(" m"); }
QString ms(double x) { return fmt(x, 2) + QStringLiteral(" m/s"); }

} // namespace

ProjectileTool::ProjectileTool(QWidget* parent)
    : View(parent), ToolLab(this), frames_([this](qint64 ms) { onFrame(ms); }) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(28, 22, 28, 22);
    row->setSpacing(18);
    row->addWidget(leftColumn());
    row->addWidget(rightColumn(), 1);
    frame_ = new ToolFrame(QStringLiteral("Projectile motion"),
                           QStringLiteral("Set the speed, angle and height; launch, and read the motion"),
                           QColor::fromRgba(kTool), QStringLiteral("sports_baseball"), body, this);
    fillTool(this, frame_);
    rebuild();
}

ProjectileTool::~ProjectileTool() {
    frames_.stop();
    labDetach();
}

QWidget* ProjectileTool::leftColumn() {
    auto slider = [this](const char* label, double value, double max, int divisions, const char* unit,
                         double Flight::*field) {
        return new SliderRow({.label = QString::fromUtf8(label), .value = value, .min = field == &Flight::u ? 1.0 : 0.0,
                              .max = max, .divisions = divisions, .unit = QString::fromUtf8(unit),
                              .colour = QColor::fromRgba(kTool), .onChanged = [this, field](double v) {
                                  Flight f = flight_;
                                  f.*field = v;
                                  set(f);
                              }});
    };
    speedRow_ = slider("Speed, u", flight_.u, 50, 49, "m/s", &Flight::u);
    angleRow_ = slider("Angle, θ", flight_.theta, 90, 90, "°", &Flight::theta);
    heightRow_ = slider("Launch height, h", flight_.h, 100, 100, "m", &Flight::h);

    gChoice_ = new Choices<double>({{9.8, QStringLiteral("9.8 m/s²")}, {10.0, QStringLiteral("10 m/s²")}}, flight_.g,
                                   [this](const double& g) {
                                       Flight f = flight_;
                                       f.g = g;
                                       set(f);
                                   });
    auto* gRow = new QWidget;
    auto* gLayout = new QHBoxLayout(gRow);
    gLayout->setContentsMargins(0, 0, 0, 0);
    gLayout->setSpacing(10);
    gLayout->addWidget(new StyledLabel(QStringLiteral("g"), Qb::small()));
    gLayout->addWidget(gChoice_, 1);

    launchButton_ = new QPushButton(glyphIcon(QStringLiteral("play_arrow"), Qt::white, 18), QStringLiteral("Launch"));
    setButtonKind(launchButton_, ButtonKind::filled);
    connect(launchButton_, &QPushButton::clicked, this, [this] { launch(); });
    clearButton_ = new QPushButton(QStringLiteral("Clear paths"));
    setButtonKind(clearButton_, ButtonKind::outlined);
    connect(clearButton_, &QPushButton::clicked, this, [this] { clearPaths(); });
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    buttonRow->addWidget(launchButton_, 1);
    buttonRow->addWidget(clearButton_);

    partnerBox_ = new QCheckBox;
    connect(partnerBox_, &QCheckBox::toggled, this, [this](bool on) { setPartnerShown(on); });

    auto* settings = new Panel(stackedColumn(
        {{0, speedRow_}, {0, angleRow_}, {0, heightRow_}, {6, gRow}, {10, buttons}, {6, partnerBox_}}));

    timeTile_ = new ResultTile(QStringLiteral("Time of flight"), {}, std::nullopt, QColor::fromRgba(kTool));
    topTile_ = new ResultTile(QStringLiteral("Greatest height"), {}, std::nullopt, QColor::fromRgba(kInk));
    rangeTile_ = new ResultTile(QStringLiteral("Range"), {}, std::nullopt, QColor::fromRgba(kInk));
    landingTile_ = new ResultTile(QStringLiteral("Landing speed"), {}, QString(), QColor::fromRgba(kInk));
    for (auto& line : working_) line = new WorkingLine({}, {});
    auto* flightBox = stackedColumn({{0, wrapOf({timeTile_, topTile_, rangeTile_, landingTile_})},
                                     {0, dividerBand()},
                                     {0, new StyledLabel(QStringLiteral("THE WORKING"), Qb::label())},
                                     {6, working_[0]},
                                     {0, working_[1]},
                                     {0, working_[2]},
                                     {0, working_[3]}});
    results_ = flightBox;
    noFlight_ = new StyledLabel(QStringLiteral("Raise the angle or the launch height to see a flight."), Qb::text());
    noFlight_->setWordWrap(true);
    auto* resultsPanel = new Panel(stackedColumn({{0, flightBox}, {0, noFlight_}}));

    auto* column = new QWidget;
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addWidget(settings);
    list->addSpacing(12);
    list->addWidget(resultsPanel);
    list->addSpacing(14);
    list->addWidget(new StyledLabel(QStringLiteral("TRY ONE"), Qb::label()));
    for (std::size_t i = 0; i < presets().size(); ++i) {
        auto* name = new StyledLabel(presets()[i].name, Qb::text().withSize(13.5));
        name->setWordWrap(true);
        presetBoxes_[i] = new ChoiceBox(false, [this, i] { choosePreset(int(i)); }, name);
        list->addSpacing(6);
        list->addWidget(presetBoxes_[i]);
    }
    list->addStretch(1);

    return fixedScrollColumn(column, kColumnWidth);
}

QWidget* ProjectileTool::rightColumn() {
    canvas_ = new ToolCanvas(areaPainter([this](QPainter& p, const QSizeF& size) {
        paintFlight(p, size, flight_, kept_, momentTime(), partner(), &field_);
    }));
    auto* field = new Panel(canvas_);

    momentRow_ = new SliderRow({.label = QStringLiteral("Moment"), .value = c_, .min = 0, .max = 1,
                                .onChanged = [this](double v) { setMoment(v); }, .typeable = false});
    momentRow_->setFixedWidth(260);
    acrossTile_ = new ResultTile(QStringLiteral("Across"), {}, std::nullopt, QColor::fromRgba(kInk));
    upTile_ = new ResultTile(QStringLiteral("Up"), {}, std::nullopt, QColor::fromRgba(kInk));
    vxTile_ = new ResultTile(QStringLiteral("Speed across"), {}, std::nullopt, QColor::fromRgba(0xFF1668FF));
    vyTile_ = new ResultTile(QStringLiteral("Speed up"), {}, std::nullopt, QColor::fromRgba(0xFFE8590C));
    auto* momentBox = new QWidget;
    auto* momentLayout = new QHBoxLayout(momentBox);
    momentLayout->setContentsMargins(0, 0, 0, 0);
    momentLayout->setSpacing(14);
    momentLayout->addWidget(momentRow_);
    momentLayout->addWidget(wrapOf({acrossTile_, upTile_, vxTile_, vyTile_}), 1);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(field, 1);
    layout->addWidget(new Panel(momentBox));
    return column;
}

std::optional<Flight> ProjectileTool::partner() const {
    if (!partnerShown_ || !partnerDrawable(flight_)) return std::nullopt;
    return partnerOf(flight_);
}

void ProjectileTool::set(const Flight& f) {
    flight_ = f;
    setMomentValue(1);
    changed();
}

void ProjectileTool::setPartnerShown(bool on) {
    if (partnerShown_ == on) return;
    partnerShown_ = on;
    changed();
}

void ProjectileTool::clearPaths() {
    kept_.clear();
    changed();
}

void ProjectileTool::launch() {
    if (!flight_.flies()) return;
    keepLaunch(kept_, flight_);
    if (PrefsScope::motionIfProvided(this)) {
        launchMs_ = launchDurationMs(flight_.time());
        frames_.stop();
        c_ = 0;
        frames_.start();
    } else {
        setMomentValue(1);
    }
    changed();
}

void ProjectileTool::choosePreset(int index) {
    partnerShown_ = false;
    set(presets()[std::size_t(index)].flight);
    launch();
}

void ProjectileTool::setMoment(double fraction) {
    if (!flight_.flies()) return;
    setMomentValue(fraction);
    changed();
}

void ProjectileTool::setMomentValue(double fraction) {
    frames_.stop();
    c_ = safeClamp(fraction, 0, 1);
}

void ProjectileTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

void ProjectileTool::onFrame(qint64 ms) {
    c_ = std::min(1.0, double(ms) / launchMs_);
    if (c_ >= 1) frames_.stop();
    changed();
}

void ProjectileTool::rebuild() {
    const Flight& f = flight_;
    const bool flies = f.flies();
    speedRow_->setValue(f.u, fmt(f.u) + QStringLiteral(" m/s"));
    angleRow_->setValue(f.theta, fmt(f.theta) + QStringLiteral("°"));
    heightRow_->setValue(f.h, fmt(f.h) + QStringLiteral(" m"));
    gChoice_->setSelected(f.g == 10 ? 10.0 : 9.8);
    launchButton_->setEnabled(flies);
    clearButton_->setEnabled(!kept_.empty());
    {
        const QSignalBlocker quiet(partnerBox_);
        partnerBox_->setText(partnerLabel(f.theta));
        partnerBox_->setChecked(partnerShown_);
        partnerBox_->setVisible(partnerOffered(f));
    }

    results_->setVisible(flies);
    noFlight_->setVisible(!flies);
    if (flies) {
        timeTile_->setValue(fmt(f.time(), 2) + QStringLiteral(" s"));
        topTile_->setValue(m(f.top()));
        rangeTile_->setValue(m(f.ux() * f.time()));
        landingTile_->setValue(ms(f.landingSpeed()));
        landingTile_->setNote(landingNote(f));
        const QList<FlightLine> lines = flightWorking(f);
        for (int i = 0; i < 4; ++i) {
            working_[std::size_t(i)]->setLabel(lines[i].label);
            working_[std::size_t(i)]->setText(lines[i].text);
        }
    }
    for (std::size_t i = 0; i < presets().size(); ++i) presetBoxes_[i]->setSelected(presets()[i].flight.sameAs(f));

    const double t = momentTime();
    const QPointF at = f.at(t), v = f.velocity(t);
    momentRow_->setValue(c_, QStringLiteral("t = ") + fmt(t, 2) + QStringLiteral(" s"));
    acrossTile_->setValue(m(at.x()));
    upTile_->setValue(m(at.y()));
    vxTile_->setValue(ms(v.x()));
    vyTile_->setValue(ms(v.y()));
    canvas_->update();
}

std::vector<LabControl> ProjectileTool::labControls() const {
    auto* self = const_cast<ProjectileTool*>(this);
    auto number = [self](const char* id, const char* label, double Flight::*field, double min, double max,
                         const char* unit) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = [self, field] { return self->flight_.*field; }, .min = min, .max = max,
                                   .step = 1,
                                   .set = [self, field](double v) {
                                       Flight f = self->flight_;
                                       f.*field = v;
                                       self->set(f);
                                   },
                                   .unit = QString::fromUtf8(unit)});
    };
    return {
        number("speed", "Speed, u", &Flight::u, 1, 50, "m/s"),
        number("angle", "Angle, θ", &Flight::theta, 0, 90, "°"),
        number("height", "Launch height, h", &Flight::h, 0, 100, "m"),
        LabControl::choice({.id = QStringLiteral("g"), .label = QStringLiteral("g"),
                            .value = [self] { return self->flight_.g == 10 ? QStringLiteral("10") : QStringLiteral("9.8"); },
                            .options = {{QStringLiteral("9.8"), QStringLiteral("9.8 m/s²")},
                                        {QStringLiteral("10"), QStringLiteral("10 m/s²")}},
                            .set = [self](const QString& k) {
                                Flight f = self->flight_;
                                f.g = k.toDouble();
                                self->set(f);
                            }}),
        LabControl::action({.id = QStringLiteral("launch"), .label = QStringLiteral("Launch"),
                            .run = [self] { self->launch(); }}),
        LabControl::action({.id = QStringLiteral("clear"), .label = QStringLiteral("Clear paths"),
                            .run = [self] { self->clearPaths(); }}),
        LabControl::toggle({.id = QStringLiteral("partner"), .label = partnerLabel(flight_.theta),
                            .value = [self] { return self->partnerShown_; },
                            .set = [self](bool on) { self->setPartnerShown(on); }}),
        LabControl::number({.id = QStringLiteral("moment"), .label = QStringLiteral("Moment"),
                            .value = [self] { return double(std::lround(self->c_ * 100)); }, .min = 0, .max = 100,
                            .step = 1, .set = [self](double v) { self->setMoment(v / 100); },
                            .unit = QStringLiteral("% of the flight"), .anchor = momentRow_}),
    };
}

std::vector<LabReading> ProjectileTool::labReadings() const {
    auto text = [](const QString& s) { return Json(s.toStdString()); };
    const Flight& f = flight_;
    if (!f.flies())
        return {{.id = QStringLiteral("flight"), .label = QStringLiteral("Flight"),
                 .value = text(QStringLiteral("none: raise the angle or the launch height"))}};
    const double T = f.time(), t = momentTime();
    const QPointF at = f.at(t), v = f.velocity(t);
    return {
        {.id = QStringLiteral("time"), .label = QStringLiteral("Time of flight"),
         .value = text(fmt(T, 2) + QStringLiteral(" s"))},
        {.id = QStringLiteral("top"), .label = QStringLiteral("Greatest height"), .value = text(m(f.top()))},
        {.id = QStringLiteral("range"), .label = QStringLiteral("Range"), .value = text(m(f.ux() * T))},
        {.id = QStringLiteral("landing"), .label = QStringLiteral("Landing speed"), .value = text(ms(f.landingSpeed()))},
        {.id = QStringLiteral("t"), .label = QStringLiteral("Moment"),
         .value = text(QStringLiteral("t = ") + fmt(t, 2) + QStringLiteral(" s")), .anchor = momentRow_},
        {.id = QStringLiteral("across"), .label = QStringLiteral("Across"), .value = text(m(at.x()))},
        {.id = QStringLiteral("up"), .label = QStringLiteral("Up"), .value = text(m(at.y()))},
        {.id = QStringLiteral("vx"), .label = QStringLiteral("Speed across"), .value = text(ms(v.x()))},
        {.id = QStringLiteral("vy"), .label = QStringLiteral("Speed up"), .value = text(ms(v.y()))},
        {.id = QStringLiteral("paths"), .label = QStringLiteral("Earlier paths drawn"),
         .value = text(QString::number(kept_.size())), .anchor = canvas_},
    };
}

std::vector<LabDemo> ProjectileTool::labDemos() const {
    auto waiting = [](LabStep step, qint64 ms) {
        step.wait = ms;
        return step;
    };
    return {
        {QStringLiteral("The angle for the longest range"),
         {demoStep("A ball kicked at 20 m/s from level ground, at 30°.",
                   {{"speed", "20"}, {"height", "0"}, {"g", "9.8"}, {"angle", "30"}}, "clear", nullptr),
          waiting(demoStep("Watch where it lands.", {}, "launch", nullptr), 2200),
          demoStep("$R = \\frac{u^2 \\sin 2\\theta}{g} = \\frac{400 \\times \\sin 60°}{9.8} = 35.35$ m.", {}, nullptr,
                   "range", "think"),
          waiting(demoStep("Now 45°. sin 90° is 1, the biggest a sine can be, so this is the longest range: 40.82 m.",
                           {{"angle", "45"}}, "launch", "range"),
                  1200),
          waiting(demoStep("And 60°: it goes higher, but lands at 35.35 m again. 30° and 60° add up to 90°, so they "
                           "share a range.",
                           {{"angle", "60"}}, "launch", "range"),
                  1200),
          demoStep("Any two angles that add up to 90° give the same range: 20° and 70°, 35° and 55°.", {}, nullptr,
                   nullptr, "proud")}},
        {QStringLiteral("Off a cliff: across and down at once"),
         {demoStep("A stone thrown level at 20 m/s off an 80 m cliff, with g = 10 m/s².",
                   {{"height", "80"}, {"angle", "0"}, {"speed", "20"}, {"g", "10"}}, "clear", nullptr),
          waiting(demoStep("Across, nothing pulls it, so it keeps its 20 m/s. Down, it starts from rest and falls like "
                           "any dropped stone.",
                           {}, "launch", nullptr),
                  3200),
          demoStep("The time to fall 80 m: $h = \\frac{1}{2}gt^2$, so $t = \\sqrt{\\frac{2 \\times 80}{10}} = 4$ s.", {},
                   nullptr, "time", "think"),
          demoStep("Halfway, at 2 s: still 20 m/s across, and 20 m/s downwards now.", {{"moment", "50"}}, nullptr, "vx"),
          demoStep("It lands 20 × 4 = 80 m from the foot of the cliff, at 44.72 m/s: the across and down speeds put "
                   "together by Pythagoras.",
                   {{"moment", "100"}}, nullptr, "range", "proud")}},
        {QStringLiteral("Straight up and back down"),
         {demoStep("A ball thrown straight up at 15 m/s, with g = 10 m/s².",
                   {{"height", "0"}, {"speed", "15"}, {"angle", "90"}, {"g", "10"}}, "clear", nullptr),
          waiting(demoStep("Going up it loses 10 m/s every second, stops for an instant at the top, then falls back.",
                           {}, "launch", nullptr),
                  3200),
          demoStep("Greatest height: $H = \\frac{u^2}{2g} = \\frac{225}{20} = 11.25$ m.", {}, nullptr, "top", "think"),
          demoStep("At the top, after 1.5 s, its speed up is zero.", {{"moment", "50"}}, nullptr, "vy"),
          demoStep("It is up for 3 s in all: as long coming down as going up, and it lands at the 15 m/s it was thrown "
                   "with.",
                   {{"moment", "100"}}, nullptr, "landing", "proud")}},
    };
}

} // namespace qb::projectile
