#include "quillbrook_desktop/screens/tools/trig/trig_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/answer_first.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/pattern/working_lines.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/trig/trig_paint.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::trig {

namespace {

const QString kRight = QStringLiteral("right");
const QString kRules = QStringLiteral("rules");
const QString kCircle = QStringLiteral("circle");

Json text(const QString& s) { return Json(s.toStdString()); }
QColor argb(QRgb c) { return QColor::fromRgba(c); }

// The body text of the any-angle sentence, wrapped.
StyledLabel* textLine() {
    auto* label = new StyledLabel({}, Qb::text());
    label->setWordWrap(true);
    return label;
}

ResultTile* tile(const QString& label, QRgb colour) { return new ResultTile(label, {}, std::nullopt, argb(colour)); }

QString joined(const std::vector<Line>& lines) {
    QStringList parts;
    for (const auto& [label, body] : lines) parts << label + QStringLiteral(": ") + body;
    return parts.join(QStringLiteral("; "));
}

const std::array<TriSide, 3> kKnownOrder{TriSide::hypotenuse, TriSide::opposite, TriSide::adjacent};
const std::array<TriSide, 3> kSides{TriSide::opposite, TriSide::adjacent, TriSide::hypotenuse};
const std::array<QRgb, 3> kSideColours{colours::red, colours::blue, colours::tool};
const std::array<const char*, 3> kRatios{"sin", "cos", "tan"};

QString thetaLabel(Scene scene) {
    switch (scene) {
    case Scene::elevation: return QStringLiteral("Angle of elevation");
    case Scene::depression: return QStringLiteral("Angle of depression");
    default: return u8s("Angle θ");
    }
}

QString sceneNote(Scene scene) {
    switch (scene) {
    case Scene::elevation:
        return QStringLiteral("The angle of elevation is measured up from the horizontal, at the observer, to the line of sight. "
                              "The height is opposite it and the distance along the ground is next to it.");
    case Scene::depression:
        return QStringLiteral("The angle of depression is measured down from the horizontal at the top. It equals the angle of "
                              "elevation of the top from the boat: they are alternate angles between the two horizontals.");
    default:
        return u8s("SOH CAH TOA: Sine is Opposite ÷ Hypotenuse, Cosine is Adjacent ÷ Hypotenuse, Tangent is Opposite ÷ "
                   "Adjacent. Opposite and adjacent are named from the angle θ; the hypotenuse faces the right angle.");
    }
}

QString givenNote(TriangleGiven given) {
    switch (given) {
    case TriangleGiven::sss: return QStringLiteral("Three sides: the cosine rule gives an angle, starting with the largest.");
    case TriangleGiven::aas: return QStringLiteral("Two angles and a side: the third angle by subtraction, then the sine rule.");
    default: return QStringLiteral("Two sides and the angle between them: the cosine rule gives the third side.");
    }
}

QString givenLabel(TriangleGiven given) {
    switch (given) {
    case TriangleGiven::sss: return QStringLiteral("a, b and c");
    case TriangleGiven::aas: return QStringLiteral("A, B and a");
    default: return QStringLiteral("b, c and A");
    }
}

// One slider of a case: its label, whether it is an angle, and its range.
struct RuleSlider {
    QString label;
    bool angle;
    double min, max;
};

std::array<RuleSlider, 3> ruleSliders(TriangleGiven given, const std::array<double, 3>& values) {
    const RuleSlider sideB{QStringLiteral("Side b"), false, 2, 15}, sideA{QStringLiteral("Side a"), false, 2, 15};
    switch (given) {
    case TriangleGiven::sss: return {sideA, sideB, RuleSlider{QStringLiteral("Side c"), false, 2, 15}};
    case TriangleGiven::aas:
        return {RuleSlider{QStringLiteral("Angle A"), true, 10, 150}, RuleSlider{QStringLiteral("Angle B"), true, 10, 170 - values[0]},
                sideA};
    default: return {sideB, RuleSlider{QStringLiteral("Side c"), false, 2, 15}, RuleSlider{QStringLiteral("Angle A"), true, 10, 170}};
    }
}

SliderRowSetup ruleSetup(const RuleSlider& s, double value, std::function<void(double)> onChanged) {
    const int divisions = int(std::lround(s.angle ? s.max - s.min : 2 * (s.max - s.min)));
    return {.label = s.label, .value = value, .min = s.min, .max = s.max, .divisions = std::max(divisions, 1),
            .colour = argb(colours::tool), .valueText = n(value) + (s.angle ? u8s("°") : QStringLiteral(" cm")),
            .onChanged = std::move(onChanged)};
}

} // namespace

// ---- The unit circle ----

UnitCircle::UnitCircle(std::function<double()> angle, std::function<void(int)> onAngle, QWidget* parent)
    : QWidget(parent), angle_(std::move(angle)), onAngle_(std::move(onAngle)) {
    setObjectName(QStringLiteral("unit-circle"));
    setMinimumSize(10, 10);
}

void UnitCircle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintCircle(p, layout(), AngleReading{angle_()}, &still_);
}

void UnitCircle::pressAt(const QPointF& at) {
    if (const auto degrees = layout().pressed(at); degrees && onAngle_) onAngle_(*degrees);
}

void UnitCircle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressAt(event->position());
}

void UnitCircle::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) pressAt(event->position());
}

// ---- The tool ----

TrigTool::TrigTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    practice_ = new PracticeState(ownQuestionRules<TrigQuestion>(answerFirstRules()), seed, this);
    watch(practice_);

    PracticeTexts texts = waitingForAnswerTexts();
    PracticeLook look{.texts = texts};
    look.hintFor = [](const PracticeQuestion& q) { return q.kind == 9 ? QStringLiteral("A fraction like 3/4 is fine") : QString(); };
    look.fieldAffixes = [](const PracticeQuestion&) { return std::pair<QString, QString>{}; };

    screen_ = new ToolScreen(
        {.title = QStringLiteral("Trigonometry"),
         .subtitle = QStringLiteral(
             "SOH CAH TOA, elevation and depression, the sine and cosine rules, and any angle round the circle"),
         .colour = argb(colours::tool),
         .icon = QStringLiteral("change_history"),
         .modes = {{.name = kRight,
                    .label = QStringLiteral("Ratios"),
                    .left = [this] { return rightLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintRight(p, size, triangle(), scene_); })},
                   {.name = kRules,
                    .label = QStringLiteral("Rules"),
                    .left = [this] { return rulesLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) { paintAny(p, size, solved()); })},
                   {.name = kCircle,
                    .label = QStringLiteral("Any angle"),
                    .left = [this] { return circleLeft(); },
                    .right = [this] { return circleRight(); },
                    .ownRight = true},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

TrigTool::~TrigTool() { labDetach(); }

const TrigQuestion& TrigTool::question() const { return practice_->questionAs<TrigQuestion>(); }

void TrigTool::setScene(Scene scene) {
    const SceneQuestion q = sceneQuestion(scene);
    scene_ = scene;
    known_ = q.known;
    theta_ = q.theta;
    side_ = q.side;
    changed();
}

void TrigTool::setKnown(TriSide side) {
    side_ = knownLengthAfterSwitch(scene_, triangle(), side);
    known_ = side;
    changed();
}

void TrigTool::setTheta(double degrees) {
    theta_ = safeClamp(std::round(degrees), 5, 85);
    changed();
}

void TrigTool::setSide(double length) {
    side_ = scene_ == Scene::triangle ? safeClamp(std::round(2 * length) / 2, 1, 20) : safeClamp(std::round(length), 5, 150);
    changed();
}

const std::array<double, 3>& TrigTool::values(TriangleGiven given) const {
    switch (given) {
    case TriangleGiven::sss: return sss_;
    case TriangleGiven::aas: return aas_;
    default: return sas_;
    }
}

SolvedTriangle TrigTool::solved() const {
    const auto& v = values(given_);
    switch (given_) {
    case TriangleGiven::sss: return SolvedTriangle::sss(v[0], v[1], v[2]);
    case TriangleGiven::aas: return SolvedTriangle::aas(v[0], v[1], v[2]);
    default: return SolvedTriangle::sas(v[0], v[1], v[2]);
    }
}

void TrigTool::setGiven(TriangleGiven given) {
    given_ = given;
    changed();
}

void TrigTool::setRule(TriangleGiven given, int index, double value) {
    given_ = given;
    auto& list = const_cast<std::array<double, 3>&>(values(given));
    list[std::size_t(std::clamp(index, 0, 2))] = value;
    if (given == TriangleGiven::aas && index < 2) list[1] = std::min(list[1], 170 - list[0]);
    changed();
}

void TrigTool::setAngle(double degrees) {
    angle_ = safeClamp(std::round(degrees), 0, 360);
    changed();
}

// ---- The columns ----

QList<QWidget*> TrigTool::rightLeft() {
    sceneChoice_ = new Choices<Scene>({{Scene::triangle, QStringLiteral("Triangle")},
                                       {Scene::elevation, QStringLiteral("Elevation")},
                                       {Scene::depression, QStringLiteral("Depression")}},
                                      scene_, [this](const Scene& s) { setScene(s); });
    knownChoice_ = new Choices<TriSide>({}, known_, [this](const TriSide& s) { setKnown(s); });
    thetaRow_ = new SliderRow({});
    sideRow_ = new SliderRow({});
    for (std::size_t i = 0; i < 3; ++i) sideTiles_[i] = tile({}, kSideColours[i]);
    sceneNote_ = tool_column::note({});
    rightPanel_ = new Panel(stackedColumn({{0, tilesRow({sideTiles_[0], sideTiles_[1], sideTiles_[2]})},
                                           {0, dividerBand()},
                                           {0, workingLinesColumn(rightLines_)},
                                           {8, sceneNote_}}));
    fillRight();
    return {stackedColumn({{0, sceneChoice_},
                           {12, new StyledLabel(QStringLiteral("YOU KNOW THE"), Qb::label())},
                           {6, knownChoice_},
                           {10, thetaRow_},
                           {0, sideRow_},
                           {6, rightPanel_}})};
}

QList<QWidget*> TrigTool::rulesLeft() {
    givenChoice_ = new Choices<TriangleGiven>({{TriangleGiven::sas, givenLabel(TriangleGiven::sas)},
                                               {TriangleGiven::sss, givenLabel(TriangleGiven::sss)},
                                               {TriangleGiven::aas, givenLabel(TriangleGiven::aas)}},
                                              given_, [this](const TriangleGiven& g) { setGiven(g); });
    givenNote_ = tool_column::note({});
    for (auto& row : ruleRows_) row = new SliderRow({});
    for (std::size_t i = 0; i < 3; ++i) {
        ruleSides_[i] = tile(QStringLiteral("Side ") + QChar(char('a' + i)), colours::tool);
        ruleAngles_[i] = tile(QStringLiteral("Angle ") + QChar(char('A' + i)), colours::tool);
    }
    areaTile_ = tile(QStringLiteral("Area"), colours::tool);
    ruleResults_ = stackedColumn({{0, tilesRow({ruleSides_[0], ruleSides_[1], ruleSides_[2]})},
                                  {6, tilesRow({ruleAngles_[0], ruleAngles_[1], ruleAngles_[2]})},
                                  {6, areaTile_},
                                  {0, dividerBand()}});
    rulesPanel_ = new Panel(stackedColumn(
        {{0, ruleResults_},
         {0, workingLinesColumn(ruleLines_)},
         {8, tool_column::note(u8s("Sine rule: a ÷ sin A = b ÷ sin B = c ÷ sin C. Cosine rule: a² = b² + c² − 2bc cos A. Each side is named "
                         "by the angle it faces."))}}));
    fillRules();
    return {stackedColumn({{0, givenChoice_},
                           {8, givenNote_},
                           {8, ruleRows_[0]},
                           {0, ruleRows_[1]},
                           {0, ruleRows_[2]},
                           {6, rulesPanel_}})};
}

QList<QWidget*> TrigTool::circleLeft() {
    angleRow_ = new SliderRow({});
    for (std::size_t i = 0; i < 3; ++i)
        ratioTiles_[i] = tile(u8s(kRatios[i]) + u8s(" θ"), i == 0 ? colours::red : i == 1 ? colours::blue : colours::tool);
    where_ = textLine();
    ratioLines_[0] = new WorkingLine(QStringLiteral("Sine"), {});
    ratioLines_[1] = new WorkingLine(QStringLiteral("Cosine"), {});
    ratioLines_[2] = new WorkingLine(QStringLiteral("Tangent"), {});
    exactLine_ = new WorkingLine(QStringLiteral("Exact values"), {});
    auto* panel = new Panel(stackedColumn(
        {{0, where_},
         {8, ratioLines_[0]},
         {6, ratioLines_[1]},
         {6, ratioLines_[2]},
         {6, exactLine_},
         {8, tool_column::note(u8s("On the unit circle P is (cos θ, sin θ), and tan θ = sin θ ÷ cos θ. The quadrant gives the sign (All, "
                         "Sin, Tan, Cos: CAST); the acute angle gives the size."))}}));
    fillCircle();
    return {stackedColumn({{0, angleRow_},
                           {0, tool_column::note(QStringLiteral("Or drag P round the circle."))},
                           {10, tilesRow({ratioTiles_[0], ratioTiles_[1], ratioTiles_[2]})},
                           {10, panel}})};
}

QWidget* TrigTool::circleRight() {
    circle_ = new UnitCircle([this] { return angle_; }, [this](int degrees) { setAngle(degrees); });
    return new Panel(circle_);
}

// ---- The rebuild ----

void TrigTool::rebuild() {
    fill();
    screen_->refresh();
    if (circle_) circle_->update();
}

void TrigTool::fill() {
    fillRight();
    fillRules();
    fillCircle();
}

void TrigTool::fillRight() {
    if (!rightPanel_) return;
    const RightTriangle t = triangle();
    const SideNames names = sideNames(scene_);
    const QString unit = sceneUnit(scene_);
    if (sceneChoice_) sceneChoice_->setSelected(scene_);
    if (knownChoice_) {
        std::vector<Choices<TriSide>::Option> options;
        for (TriSide side : kKnownOrder) options.emplace_back(side, capitalised(names[std::size_t(side)]));
        if (options != knownChoice_->options()) knownChoice_->setOptions(options);
        knownChoice_->setSelected(known_);
    }
    if (thetaRow_)
        thetaRow_->setSetup({.label = thetaLabel(scene_), .value = theta_, .min = 5, .max = 85, .divisions = 80,
                             .colour = argb(colours::tool), .valueText = n(theta_) + u8s("°"),
                             .onChanged = [this](double v) { setTheta(v); }});
    if (sideRow_) {
        const bool plain = scene_ == Scene::triangle;
        sideRow_->setSetup({.label = capitalised(names[std::size_t(known_)]),
                            .value = plain ? safeClamp(side_, 1, 20) : safeClamp(side_, 5, 150),
                            .min = plain ? 1.0 : 5.0, .max = plain ? 20.0 : 150.0, .divisions = plain ? 38 : 145,
                            .colour = argb(colours::slider), .valueText = n(side_) + u' ' + unit,
                            .onChanged = [this](double v) { setSide(v); }});
    }
    for (std::size_t i = 0; i < 3; ++i)
        if (sideTiles_[i]) {
            sideTiles_[i]->setLabel(capitalised(names[i]));
            sideTiles_[i]->setValue(fx(t.of(kSides[i]), 2) + u' ' + unit);
        }
    showWorkingLines(rightLines_, t.working(names, unit));
    if (sceneNote_) sceneNote_->setText(sceneNote(scene_));
}

void TrigTool::fillRules() {
    if (!rulesPanel_) return;
    if (givenChoice_) givenChoice_->setSelected(given_);
    if (givenNote_) givenNote_->setText(givenNote(given_));
    const auto& v = values(given_);
    const auto sliders = ruleSliders(given_, v);
    for (int i = 0; i < 3; ++i) {
        if (!ruleRows_[std::size_t(i)]) continue;
        const RuleSlider s = sliders[std::size_t(i)];
        const TriangleGiven given = given_;
        ruleRows_[std::size_t(i)]->setSetup(ruleSetup(s, v[std::size_t(i)], [this, given, i, s](double value) {
            setRule(given, i, s.angle ? std::round(value) : std::round(2 * value) / 2);
        }));
    }
    const SolvedTriangle t = solved();
    if (ruleResults_) ruleResults_->setVisible(t.valid);
    if (t.valid) {
        for (std::size_t i = 0; i < 3; ++i) {
            const QString side(QChar(char('a' + i))), angle(QChar(char('A' + i)));
            if (ruleSides_[i]) {
                const bool given = t.isGiven(side);
                ruleSides_[i]->setValue((given ? n(t.sides[i]) : fx(t.sides[i], 2)) + QStringLiteral(" cm"));
                ruleSides_[i]->setColour(argb(given ? colours::dark : colours::tool));
            }
            if (ruleAngles_[i]) {
                const bool given = t.isGiven(angle);
                ruleAngles_[i]->setValue((given ? n(t.angles[i]) : fx(t.angles[i], 1)) + u8s("°"));
                ruleAngles_[i]->setColour(argb(given ? colours::dark : colours::tool));
            }
        }
        if (areaTile_) areaTile_->setValue(fx(t.area, 2) + u8s(" cm²"));
    }
    showWorkingLines(ruleLines_, t.working);
}

void TrigTool::fillCircle() {
    if (!angleRow_) return;
    const AngleReading r = reading();
    angleRow_->setSetup({.label = u8s("Angle θ"), .value = angle_, .min = 0, .max = 360, .divisions = 360,
                         .colour = argb(colours::tool), .valueText = n(angle_) + u8s("°"),
                         .onChanged = [this](double v) { setAngle(v); }});
    for (std::size_t i = 0; i < 3; ++i) {
        const QString ratio = u8s(kRatios[i]);
        const auto value = r.value(ratio);
        if (ratioTiles_[i]) ratioTiles_[i]->setValue(value ? fx(*value, 4) : QStringLiteral("undefined"));
        if (ratioLines_[i]) ratioLines_[i]->setText(r.line(ratio));
    }
    if (where_) where_->setText(r.where());
    if (exactLine_) {
        const bool exact = r.exact(QStringLiteral("sin")).has_value();
        if (exact) {
            QStringList parts;
            for (const char* ratio : kRatios) parts << u8s(ratio) + QStringLiteral(" = ") + r.exact(u8s(ratio)).value_or(QString());
            exactLine_->setText(parts.join(QStringLiteral(", ")));
        }
        exactLine_->setVisible(exact);
    }
}

// ---- The lab ----

std::vector<LabControl> TrigTool::labControls() const {
    auto* self = const_cast<TrigTool*>(this);
    const SideNames names = sideNames(scene_);
    const bool plain = scene_ == Scene::triangle;
    auto number = [](const QString& id, const QString& label, std::function<double()> value, double min, double max, double step,
                     const QString& unit, const QString& mode, std::function<void(double)> set) {
        return LabControl::number({.id = id, .label = label, .value = std::move(value), .min = min, .max = max, .step = step,
                                   .set = std::move(set), .unit = unit, .mode = mode});
    };
    LabOptions known;
    for (TriSide side : kKnownOrder) known.emplace_back(sideKey(side), capitalised(names[std::size_t(side)]));
    auto rule = [&](const char* id, const char* label, TriangleGiven given, int index, bool angle, double max) {
        return number(QString::fromLatin1(id), QString::fromLatin1(label),
                      [self, given, index] { return self->values(given)[std::size_t(index)]; }, angle ? 10 : 2, max,
                      angle ? 1 : 0.5, angle ? u8s("°") : QStringLiteral("cm"), kRules,
                      [self, given, index](double v) { self->setRule(given, index, v); });
    };
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("scene"), .label = QStringLiteral("The picture (each starts from its usual question)"),
                            .value = [self] { return sceneKey(self->scene_); },
                            .options = {{QStringLiteral("triangle"), QStringLiteral("Triangle")},
                                        {QStringLiteral("elevation"), QStringLiteral("Elevation")},
                                        {QStringLiteral("depression"), QStringLiteral("Depression")}},
                            .set = [self](const QString& key) {
                                if (const auto s = sceneFromKey(key)) self->setScene(*s);
                            },
                            .mode = kRight, .anchor = sceneChoice_.data()}),
        LabControl::choice({.id = QStringLiteral("known"), .label = QStringLiteral("The side you know"),
                            .value = [self] { return sideKey(self->known_); }, .options = known,
                            .set = [self](const QString& key) {
                                if (const auto s = sideFromKey(key)) self->setKnown(*s);
                            },
                            .mode = kRight, .anchor = knownChoice_.data()}),
        LabControl::number({.id = QStringLiteral("theta"), .label = thetaLabel(scene_), .value = [self] { return self->theta_; },
                            .min = 5, .max = 85, .step = 1, .set = [self](double v) { self->setTheta(v); }, .unit = u8s("°"),
                            .mode = kRight, .anchor = thetaRow_.data()}),
        LabControl::number({.id = QStringLiteral("side_cm"),
                            .label = plain ? capitalised(names[std::size_t(known_)])
                                           : QStringLiteral("The known side, in the plain triangle"),
                            .value = [self] { return self->scene_ == Scene::triangle ? self->side_ : 10.0; },
                            .min = 1, .max = 20, .step = 0.5,
                            .set = [self](double v) {
                                if (self->scene_ != Scene::triangle) self->setScene(Scene::triangle);
                                self->side_ = v;
                                self->changed();
                            },
                            .unit = QStringLiteral("cm"), .mode = kRight, .anchor = plain ? sideRow_.data() : nullptr}),
        LabControl::number({.id = QStringLiteral("side_m"),
                            .label = plain ? QStringLiteral("The known length, in elevation or depression")
                                           : capitalised(names[std::size_t(known_)]),
                            .value = [self] { return self->scene_ != Scene::triangle ? self->side_ : 40.0; },
                            .min = 5, .max = 150, .step = 1,
                            .set = [self](double v) {
                                if (self->scene_ == Scene::triangle) self->setScene(Scene::elevation);
                                self->side_ = v;
                                self->changed();
                            },
                            .unit = QStringLiteral("m"), .mode = kRight, .anchor = plain ? nullptr : sideRow_.data()}),
        LabControl::choice({.id = QStringLiteral("given"), .label = QStringLiteral("What is given"),
                            .value = [self] { return givenKey(self->given_); },
                            .options = {{QStringLiteral("sas"), givenLabel(TriangleGiven::sas)},
                                        {QStringLiteral("sss"), givenLabel(TriangleGiven::sss)},
                                        {QStringLiteral("aas"), givenLabel(TriangleGiven::aas)}},
                            .set = [self](const QString& key) {
                                if (const auto g = givenFromKey(key)) self->setGiven(*g);
                            },
                            .mode = kRules, .anchor = givenChoice_.data()}),
        rule("sas_b", "Side b", TriangleGiven::sas, 0, false, 15),
        rule("sas_c", "Side c", TriangleGiven::sas, 1, false, 15),
        rule("sas_angle_a", "Angle A", TriangleGiven::sas, 2, true, 170),
        rule("sss_a", "Side a", TriangleGiven::sss, 0, false, 15),
        rule("sss_b", "Side b", TriangleGiven::sss, 1, false, 15),
        rule("sss_c", "Side c", TriangleGiven::sss, 2, false, 15),
        rule("aas_angle_a", "Angle A", TriangleGiven::aas, 0, true, 150),
        rule("aas_angle_b", "Angle B", TriangleGiven::aas, 1, true, 160),
        rule("aas_a", "Side a", TriangleGiven::aas, 2, false, 15),
        number(QStringLiteral("angle"), u8s("Angle θ"), [self] { return self->angle_; }, 0, 360, 1, u8s("°"), kCircle,
               [self](double v) { self->setAngle(v); }),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> TrigTool::labReadings() const {
    const RightTriangle t = triangle();
    const SideNames names = sideNames(scene_);
    const QString unit = sceneUnit(scene_);
    std::vector<LabReading> readings;
    for (std::size_t i = 0; i < 3; ++i)
        readings.push_back({.id = sideKey(kSides[i]), .label = capitalised(names[i]),
                            .value = text(fx(t.of(kSides[i]), 2) + u' ' + unit), .mode = kRight, .anchor = sideTiles_[i].data()});
    readings.push_back({.id = QStringLiteral("right_working"), .label = QStringLiteral("The working"),
                        .value = text(joined(t.working(names, unit))), .mode = kRight, .anchor = rightPanel_.data()});

    const SolvedTriangle s = solved();
    const QString none = QStringLiteral("no triangle");
    for (std::size_t i = 0; i < 3; ++i) {
        const QChar letter(char('a' + i));
        readings.push_back({.id = QStringLiteral("side_") + letter, .label = QStringLiteral("Side ") + letter,
                            .value = text(s.valid ? fx(s.sides[i], 2) + QStringLiteral(" cm") : none), .mode = kRules,
                            .anchor = ruleSides_[i].data()});
    }
    for (std::size_t i = 0; i < 3; ++i)
        readings.push_back({.id = QStringLiteral("angle_") + QChar(char('a' + i)),
                            .label = QStringLiteral("Angle ") + QChar(char('A' + i)),
                            .value = text(s.valid ? fx(s.angles[i], 1) + u8s("°") : none), .mode = kRules,
                            .anchor = ruleAngles_[i].data()});
    readings.push_back({.id = QStringLiteral("area"), .label = QStringLiteral("Area"),
                        .value = text(s.valid ? fx(s.area, 2) + u8s(" cm²") : none), .mode = kRules,
                        .anchor = areaTile_.data()});
    readings.push_back({.id = QStringLiteral("rules_working"), .label = QStringLiteral("The working"),
                        .value = text(joined(s.working)), .mode = kRules, .anchor = rulesPanel_.data()});

    const AngleReading r = reading();
    for (std::size_t i = 0; i < 3; ++i) {
        const QString ratio = u8s(kRatios[i]);
        const auto value = r.value(ratio);
        readings.push_back({.id = ratio, .label = ratio + u8s(" θ"),
                            .value = text(value ? fx(*value, 4) : QStringLiteral("undefined")), .mode = kCircle,
                            .anchor = ratioTiles_[i].data()});
    }
    readings.push_back({.id = QStringLiteral("quadrant"), .label = QStringLiteral("Where it is"), .value = text(r.where()),
                        .mode = kCircle, .anchor = where_.data()});
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> TrigTool::labDemos() const {
    return {
        {QStringLiteral("SOH CAH TOA"),
         {demoStep("A right-angled triangle with a hypotenuse of 10 cm and an angle θ of 30°.",
                   {{"mode", "right"}, {"scene", "triangle"}, {"known", "hypotenuse"}, {"theta", "30"}, {"side_cm", "10"}},
                   nullptr, nullptr),
          demoStep("SOH: opposite = hypotenuse × sin θ = 10 × 0.5 = 5 cm.", {}, nullptr, "opposite", "think"),
          demoStep("CAH: adjacent = hypotenuse × cos θ = 10 × 0.8660 = 8.66 cm. Pythagoras checks it: 5² + 8.66² ≈ 10².", {},
                   nullptr, "adjacent"),
          demoStep("Make θ 60°: now the opposite side is the longer one, 8.66 cm, and the adjacent is 5 cm.", {{"theta", "60"}},
                   nullptr, "opposite", "proud")}},
        {QStringLiteral("Angles of elevation and depression"),
         {demoStep("A tower seen from 40 m away across level ground, at an angle of elevation of 28°.",
                   {{"mode", "right"}, {"scene", "elevation"}}, nullptr, nullptr),
          demoStep("TOA: height = distance × tan 28° = 40 × 0.5317 = 21.27 m.", {}, nullptr, "opposite", "think"),
          demoStep("At 30° instead, the height would be 40 × tan 30° = 23.1 m.", {{"theta", "30"}}, nullptr, "opposite"),
          demoStep("From the top of a 60 m cliff, a boat is seen at an angle of depression of 25°. It equals the angle of "
                   "elevation from the boat: alternate angles. So the boat is 60 ÷ tan 25° = 128.67 m away.",
                   {{"scene", "depression"}}, nullptr, "adjacent", "proud")}},
        {QStringLiteral("The sine and cosine rules"),
         {demoStep("Two sides and the angle between them: b = 7 cm, c = 9 cm and A = 50°.",
                   {{"mode", "rules"}, {"given", "sas"}, {"sas_b", "7"}, {"sas_c", "9"}, {"sas_angle_a", "50"}}, nullptr,
                   nullptr),
          demoStep("The cosine rule finds the third side: a² = 7² + 9² − 2 × 7 × 9 × cos 50° = 49.01, so a = 7.00 cm.", {},
                   nullptr, "side_a", "think"),
          demoStep("Then the height from C: tan B = 7 × sin 50° ÷ (9 − 7 × cos 50°), so B = 50°, and C = 180° − 50° − 50° = 80°.", {}, nullptr,
                   "angle_c"),
          demoStep("Area = ½ bc sin A = ½ × 7 × 9 × 0.7660 = 24.13 cm².", {}, nullptr, "area", "proud")}},
        {QStringLiteral("Any angle: CAST"),
         {demoStep("Any angle has a sine, cosine and tangent: P on the unit circle is (cos θ, sin θ). At 30°, all three are "
                   "positive.",
                   {{"mode", "circle"}, {"angle", "30"}}, nullptr, "sin"),
          demoStep("150° is in the second quadrant, where only sine is positive. Its acute angle is 180° − 150° = 30°, so sin "
                   "150° = +sin 30° = 0.5.",
                   {{"angle", "150"}}, nullptr, "sin", "think"),
          demoStep("At 210°, in the third quadrant, only tangent is positive: sin 210° = −0.5.", {{"angle", "210"}}, nullptr,
                   "sin"),
          demoStep("At 330°, the fourth quadrant, only cosine: cos 330° = +cos 30° = 0.8660. All, Sin, Tan, Cos: CAST.",
                   {{"angle", "330"}}, nullptr, "cos", "proud")}},
    };
}

} // namespace qb::trig
