#include "quillbrook_desktop/screens/tools/geometry/geometry_tool.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/geometry/geometry_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace qb::geometry {

namespace {

const QString kModeConstructions = QStringLiteral("constructions");
const QString kModeTheorems = QStringLiteral("theorems");
const QString kModeBearings = QStringLiteral("bearings");

constexpr QRgb kPaleGreen = 0xFFF0FDF4;
constexpr QRgb kGreenBorder = 0xFFBBF7D0;
constexpr QRgb kMuted = 0xFF5F6690;

StyledLabel* wrapping(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

QPushButton* button(const QString& text, ButtonKind kind, const QString& icon = {}, QRgb iconColour = colours::tool) {
    auto* b = new QPushButton(text);
    setButtonKind(b, kind);
    if (!icon.isEmpty()) b->setIcon(glyphIcon(icon, kind == ButtonKind::filled ? QColor(Qt::white) : paintColour(iconColour), 20));
    return b;
}

QWidget* row(std::initializer_list<std::pair<QWidget*, int>> items, int spacing = 10) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (const auto& [w, stretch] : items) {
        if (w) line->addWidget(w, stretch);
        else line->addStretch(1);
    }
    return box;
}

// A real number's shortest text, ".0" after a whole one: 5 → "5.0".
QString realText(double v) {
    QString t = numberText(v);
    if (std::isfinite(v) && std::floor(v) == v && !t.contains(QLatin1Char('e'))) t += QStringLiteral(".0");
    return t;
}

Json text(const QString& s) { return Json(s.toStdString()); }

const char* const kPointLetters[] = {"A", "B", "C", "D", "P", "Q", "T", "E"};

// The heading of a working list, and its lines.
QWidget* workingList(QList<QPointer<WorkingLine>>& lines) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(dividerBand());
    column->addWidget(new StyledLabel(QStringLiteral("THE WORKING"), Qb::label()));
    lines.clear();
    for (const auto& [label, text] : Journey().working()) {
        auto* line = new WorkingLine(label, text);
        column->addWidget(line);
        lines << line;
    }
    return box;
}

void fillWorking(const QList<QPointer<WorkingLine>>& lines, const Journey& j) {
    const auto working = j.working();
    for (qsizetype i = 0; i < lines.size() && i < working.size(); ++i)
        if (lines[i]) {
            lines[i]->setLabel(working[i].first);
            lines[i]->setText(working[i].second);
        }
}

} // namespace

GeometryTool::GeometryTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    run_.onFrame = [this] {
        if (screen_ && screen_->mode() == kModeConstructions) screen_->refresh();
    };
    run_.onChanged = [this] { changed(); };

    PracticeSetup setup = ownQuestionRules<BearingPractice>({});
    setup.readable = [](const PracticeQuestion& q, const QString& typed) {
        return static_cast<const BearingPractice&>(q).readable(typed);
    };
    setup.workingAfterWrong = false;
    practice_ = new PracticeState(std::move(setup), seed, this);
    watch(practice_);

    auto drawing = [this](QPainter& p, const QRectF& r) { paintMode(p, r); };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Geometry"),
         .subtitle = QStringLiteral("Constructions with compasses and ruler, circle theorems you can drag, and bearings"),
         .colour = paintColour(colours::tool),
         .icon = QStringLiteral("architecture"),
         .modes = {{.name = kModeConstructions, .label = QStringLiteral("Constructions"), .left = [this] { return constructionLeft(); },
                    .paint = drawing},
                   {.name = kModeTheorems, .label = QStringLiteral("Circle theorems"), .left = [this] { return theoremLeft(); },
                    .paint = drawing},
                   {.name = kModeBearings, .label = QStringLiteral("Bearings"), .left = [this] { return bearingLeft(); },
                    .paint = drawing}},
         .onModeChanged =
             [this](const QString&) {
                 dragging_.reset();
                 watchPaper();
                 changed();
             }},
        this);
    fillTool(this, screen_);
}

GeometryTool::~GeometryTool() {
    run_.onFrame = nullptr;
    run_.onChanged = nullptr;
    run_.draw().stop();
    labDetach();
}

void GeometryTool::setFrames(TickerFactory tickers, const Clock* clock) { run_.draw().setSources(std::move(tickers), clock); }

const BearingQuestion& GeometryTool::question() const { return practice_->questionAs<BearingPractice>().question; }

QWidget* GeometryTool::drawing() const { return screen_->canvas(); }
QComboBox* GeometryTool::constructionMenu() const { return combo_; }
Panel* GeometryTool::measurePanel() const { return measurePanel_; }
PracticeField* GeometryTool::measureField() const { return measureField_; }
StyledLabel* GeometryTool::measureVerdict() const { return measureVerdict_; }

// ---- State changes ----

void GeometryTool::chooseKind(ConKind kind) {
    run_.useKind(kind);
    changed();
}

void GeometryTool::chooseTheorem(Theorem t) {
    theorem_ = t;
    points_ = theoremStart(t);
    dragging_.reset();
    changed();
}

void GeometryTool::movePoint(const QString& name, QPointF unit) {
    points_ = moved(theorem_, points_, name, unit);
    changed();
}

void GeometryTool::placePoint(const QString& name, double degrees) {
    points_ = placed(theorem_, points_, name, degrees);
    changed();
}

double GeometryTool::pointAngle(const QString& name) const { return pointAt(theorem_, points_, name); }

void GeometryTool::setLeg(double d1, double b1, double d2, double b2) {
    d1_ = safeClamp(d1, 1, 20);
    b1_ = safeClamp(std::round(b1), 0, 359);
    d2_ = safeClamp(d2, 1, 20);
    b2_ = safeClamp(std::round(b2), 0, 359);
    changed();
}

void GeometryTool::setPractise(bool on) {
    practise_ = on;
    changed();
}

void GeometryTool::checkMeasure() {
    if (measureField_) run_.setField(measureField_->text());
    run_.checkMeasure();
    changed();
}

// ---- The drawing ----

void GeometryTool::paintMode(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.translate(area.topLeft());
    const QSizeF size = area.size();
    const QString& mode = screen_->mode();
    if (mode == kModeConstructions) {
        QString key = conName(run_.kind());
        for (int s : run_.sides()) key += u',' + QString::number(s);
        paintPaper(painter, size, run_.con(), run_.step(), run_.t(), &paperStill_, key + u'|');
    } else if (mode == kModeTheorems) {
        paintCircle(painter, size, theorem_, points_, dragging_);
    } else if (practise_) {
        paintBearings(painter, size, question().journey, practice_->workingShown());
    } else {
        paintBearings(painter, size, journey(), true);
    }
    painter.restore();
}

void GeometryTool::watchPaper() {
    QObject* canvas = screen_->canvas();
    if (screen_->mode() == kModeTheorems && canvas && canvas != watchedCanvas_) {
        canvas->installEventFilter(this);
        watchedCanvas_ = canvas;
    }
}

// Press, drag and release on the circle paper move its handles.
bool GeometryTool::eventFilter(QObject* watched, QEvent* event) {
    if (watched != screen_->canvas() || screen_->mode() != kModeTheorems) return View::eventFilter(watched, event);
    auto* canvas = static_cast<QWidget*>(watched);
    const CircleGeo geo(QSizeF(canvas->size()));
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        dragging_ = handleNear(theorem_, points_, geo, mouse->position());
        changed();
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_ && !geo.empty()) movePoint(*dragging_, geo.unit(static_cast<QMouseEvent*>(event)->position()));
        return true;
    case QEvent::MouseButtonRelease:
        dragging_.reset();
        changed();
        return true;
    default: break;
    }
    return View::eventFilter(watched, event);
}

// ---- The constructions column ----

QList<QWidget*> GeometryTool::constructionLeft() {
    combo_ = new QComboBox;
    for (ConKind k : kConKinds) combo_->addItem(conLabel(k));
    connect(combo_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < int(kConKinds.size())) chooseKind(kConKinds[std::size_t(i)]);
    });
    auto* menu = stackedColumn({{0, new StyledLabel(QStringLiteral("Construction"), Qb::label())}, {6, combo_}});

    newSides_ = button(QStringLiteral("New measurements"), ButtonKind::text, QStringLiteral("refresh"));
    connect(newSides_, &QPushButton::clicked, this, [this] {
        run_.newMeasurements(practice_->rng());
        changed();
    });
    nextButton_ = button(QStringLiteral("First step"), ButtonKind::filled, QStringLiteral("skip_next"));
    connect(nextButton_, &QPushButton::clicked, this, [this] {
        run_.next();
        changed();
    });
    playButton_ = button(QStringLiteral("Play all"), ButtonKind::outlined, QStringLiteral("play_arrow"));
    connect(playButton_, &QPushButton::clicked, this, [this] {
        run_.playAll();
        changed();
    });
    backButton_ = button(QStringLiteral("Back a step"), ButtonKind::text);
    connect(backButton_, &QPushButton::clicked, this, [this] {
        run_.backStep();
        changed();
    });
    againButton_ = button(QStringLiteral("Start again"), ButtonKind::text);
    connect(againButton_, &QPushButton::clicked, this, [this] {
        run_.restart();
        changed();
    });

    stepsBox_ = new QWidget;
    auto* cards = new QVBoxLayout(stepsBox_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(8);
    cardsKey_.clear();
    cardsStep_ = -1;

    measureAsk_ = wrapping({}, Qb::text(paintColour(colours::ink)).withWeight(700));
    measureField_ = new PracticeField;
    measureField_->setPlaceholderText(QStringLiteral("You measured"));
    connect(measureField_, &QLineEdit::textEdited, this, [this](const QString& t) { run_.setField(t); });
    connect(measureField_, &QLineEdit::returnPressed, this, [this] { checkMeasure(); });
    auto* check = button(QStringLiteral("Check"), ButtonKind::filled);
    connect(check, &QPushButton::clicked, this, [this] { checkMeasure(); });
    measureVerdict_ = wrapping({}, Qb::text().withWeight(700));
    measurePanel_ = new Panel(stackedColumn({{0, measureAsk_}, {10, row({{measureField_, 1}, {check, 0}})}, {8, measureVerdict_}}),
                              QMargins(14, 14, 14, 14), paintColour(kPaleGreen), paintColour(kGreenBorder), 16);

    fillConstruction();
    return {menu, newSides_, row({{nextButton_, 1}, {playButton_, 1}}), row({{backButton_, 0}, {nullptr, 1}, {againButton_, 0}}),
            stepsBox_, measurePanel_};
}

void GeometryTool::fillConstruction() {
    if (!combo_) return;
    const int n = run_.steps(), step = run_.step();
    {
        const QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(int(run_.kind()));
    }
    const bool triangle = run_.kind() == ConKind::sss || run_.kind() == ConKind::sas;
    if (newSides_) newSides_->setVisible(triangle);
    if (nextButton_) {
        nextButton_->setText(step == 0 ? QStringLiteral("First step") : QStringLiteral("Next step"));
        nextButton_->setEnabled(step < n);
    }
    if (playButton_) playButton_->setEnabled(step < n && !run_.playing());
    if (backButton_) backButton_->setEnabled(step >= 1);
    if (againButton_) againButton_->setEnabled(step >= 1);
    fillSteps();
    if (measurePanel_) measurePanel_->setVisible(run_.measuring());
    const Construction& con = run_.con();
    if (measureAsk_) measureAsk_->setText(QStringLiteral("Construct it on paper, then measure ") + con.measure + QStringLiteral("."));
    if (measureField_) {
        measureField_->setSuffix(con.unit);
        if (measureField_->text() != run_.field()) measureField_->setText(run_.field());
    }
    if (measureVerdict_) {
        const auto ok = run_.measureOk();
        measureVerdict_->setVisible(ok.has_value());
        if (ok) {
            const QString within = con.unit == QStringLiteral("°") ? QStringLiteral("2°") : QStringLiteral("2 mm");
            measureVerdict_->setText(*ok ? QStringLiteral("Within ") + within + QStringLiteral(": a good construction. It should be ") +
                                               measureText(con) + QStringLiteral(".")
                                         : QStringLiteral("It should be ") + measureText(con) +
                                               QStringLiteral(". Check that your arcs cut exactly where they should, and measure again."));
            measureVerdict_->setTextStyle(Qb::text(paintColour(*ok ? colours::right : colours::wrong)).withWeight(700));
        }
    }
}

// The step cards: made anew only when the construction or the step changes,
// never on a frame.
void GeometryTool::fillSteps() {
    if (!stepsBox_) return;
    QString key = conName(run_.kind());
    for (int s : run_.sides()) key += u',' + QString::number(s);
    if (key == cardsKey_ && run_.step() == cardsStep_) return;
    cardsKey_ = key;
    cardsStep_ = run_.step();
    auto* cards = static_cast<QVBoxLayout*>(stepsBox_->layout());
    while (QLayoutItem* item = cards->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    stepCard_ = nullptr;
    const auto& steps = run_.con().steps;
    for (int i = 0; i < int(steps.size()); ++i) {
        const bool shown = i < run_.step();
        const bool newest = i + 1 == run_.step();
        auto* number = new StyledLabel(QString::number(i + 1), Qb::text(paintColour(shown ? colours::tool : kMuted)).withWeight(700));
        auto* words = wrapping(steps[i].text, Qb::text(paintColour(shown ? colours::ink : kMuted)));
        auto* card = new Panel(row({{number, 0}, {words, 1}}), QMargins(12, 10, 12, 10),
                               newest ? paintColour(kPaleGreen) : QColor(Qt::white), newest ? paintColour(colours::tool) : paintColour(0xFFE3E7F7), 14);
        cards->addWidget(card);
        if (newest) stepCard_ = card;
    }
}

// ---- The theorems column ----

QList<QWidget*> GeometryTool::theoremLeft() {
    auto* wrap = new QWidget;
    auto* flow = new WrapLayout(6, 6, wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (Theorem t : kTheorems) {
        auto* chip = sectionChip(theoremLabel(t), t == theorem_, [this, t] { chooseTheorem(t); }, wrap);
        flow->addWidget(chip);
    }
    theoremChips_ = wrap;

    statement_ = wrapping({}, Qb::text(paintColour(colours::ink)).withSize(16).withWeight(700).withHeight(1.4));
    statementPanel_ = new Panel(
        stackedColumn({{0, statement_},
                       {8, wrapping(QStringLiteral("Drag the green points. The angles are measured as you go."),
                                    Qb::small(paintColour(colours::body)))}}),
        QMargins(16, 16, 16, 16), paintColour(kPaleGreen), paintColour(kGreenBorder));

    auto* measured = new QWidget;
    auto* rows = new QVBoxLayout(measured);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    rows->addWidget(new StyledLabel(QStringLiteral("MEASURED"), Qb::label()));
    measuredRows_ = rows;
    measuredPanel_ = new Panel(measured, QMargins(16, 16, 16, 16));
    fillTheorem();
    return {theoremChips_, statementPanel_, measuredPanel_};
}

void GeometryTool::fillTheorem() {
    if (theoremChips_) markChosen(theoremChips_, theoremLabel(theorem_));
    if (statement_) statement_->setText(theoremStatement(theorem_));
    if (!measuredRows_) return;
    const QStringList lines = CircleReading{theorem_, points_}.lines();
    // Row 0 is the heading; the rows after it keep their labels.
    while (measuredRows_->count() - 1 > lines.size()) {
        QLayoutItem* item = measuredRows_->takeAt(measuredRows_->count() - 1);
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    while (measuredRows_->count() - 1 < lines.size()) {
        auto* line = wrapping({}, Qb::text(paintColour(colours::ink)).withSize(15).withWeight(600));
        line->setEqualFigures(true);
        measuredRows_->addWidget(line);
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        static_cast<StyledLabel*>(measuredRows_->itemAt(int(i) + 1)->widget())->setText(lines[i]);
}

// ---- The bearings column ----

QList<QWidget*> GeometryTool::bearingLeft() {
    practiseSwitch_ = new Choices<bool>({{false, QStringLiteral("Explore")}, {true, QStringLiteral("Practise")}}, practise_,
                                        [this](const bool& on) { setPractise(on); });

    const auto slider = [](const QString& label, double value, int divisions, double max, const QString& unit, QRgb colour,
                               std::optional<QString> shown, std::function<void(double)> set) {
        return new SliderRow({.label = label, .value = value, .min = max > 100 ? 0.0 : 1.0, .max = max, .divisions = divisions,
                              .unit = unit, .colour = paintColour(colour), .valueText = std::move(shown), .onChanged = std::move(set)});
    };
    d1Row_ = slider(QStringLiteral("P to Q"), d1_, 38, 20, QStringLiteral("km"), colours::tool, std::nullopt,
                    [this](double v) { setLeg(std::round(v * 2) / 2, b1_, d2_, b2_); });
    b1Row_ = slider(QStringLiteral("Bearing of Q from P"), b1_, 359, 359, {}, colours::tool, bearing(b1_),
                    [this](double v) { setLeg(d1_, v, d2_, b2_); });
    d2Row_ = slider(QStringLiteral("Q to R"), d2_, 38, 20, QStringLiteral("km"), colours::blue, std::nullopt,
                    [this](double v) { setLeg(d1_, b1_, std::round(v * 2) / 2, b2_); });
    b2Row_ = slider(QStringLiteral("Bearing of R from Q"), b2_, 359, 359, {}, colours::blue, bearing(b2_),
                    [this](double v) { setLeg(d1_, b1_, d2_, v); });

    distanceTile_ = new ResultTile(QStringLiteral("Distance PR"), {});
    distanceTile_->setColour(paintColour(colours::tool));
    bearingTile_ = new ResultTile(QStringLiteral("Bearing of R from P"), {});
    bearingTile_->setColour(paintColour(colours::navy));
    backTile_ = new ResultTile(QStringLiteral("Bearing of P from R"), {}, QStringLiteral("A back bearing: 180° added or taken away."));
    backTile_->setColour(paintColour(colours::navy));
    workingBox_ = workingList(workingLines_);
    resultsCard_ = new Panel(stackedColumn({{0, tilesRow({distanceTile_, bearingTile_})}, {10, backTile_}, {0, workingBox_}}),
                             QMargins(14, 14, 14, 14));
    exploreBox_ = stackedColumn({{0, d1Row_}, {0, b1Row_}, {0, d2Row_}, {0, b2Row_}, {8, resultsCard_}});

    PracticeLook look;
    look.texts.wrongTyped = QStringLiteral("Not quite. Draw it, then use the cosine rule; or use Show me.");
    look.fieldAffixes = [](const PracticeQuestion& q) {
        return std::pair<QString, QString>{QString(), q.kind == 0 ? QStringLiteral("km") : QStringLiteral("°")};
    };
    auto* panel = new PracticePanel(*practice_, look);
    questionCard_ = panel;
    questionAnswer_ = wrapping({}, Qb::text(paintColour(colours::right)).withSize(16).withWeight(700));
    questionWorking_ = stackedColumn({{0, workingList(questionLines_)}, {4, questionAnswer_}});
    practiseBox_ = stackedColumn({{0, questionCard_}, {10, questionWorking_}});
    shownSerial_ = -1;
    fillBearings();
    return {practiseSwitch_, exploreBox_, practiseBox_};
}

void GeometryTool::fillBearings() {
    if (!exploreBox_) return;
    if (practiseSwitch_) practiseSwitch_->setSelected(practise_);
    exploreBox_->setVisible(!practise_);
    practiseBox_->setVisible(practise_);
    const Journey j = journey();
    if (d1Row_) d1Row_->setValue(d1_);
    if (b1Row_) b1Row_->setValue(b1_, bearing(b1_));
    if (d2Row_) d2Row_->setValue(d2_);
    if (b2Row_) b2Row_->setValue(b2_, bearing(b2_));
    const bool there = j.distance() >= 1e-9;
    if (distanceTile_) distanceTile_->setValue(there ? placesText(j.distance(), 2) + QStringLiteral(" km") : QStringLiteral("0 km"));
    if (bearingTile_) bearingTile_->setValue(there ? bearing(j.bearingOfR()) : QStringLiteral("—"));
    if (backTile_) backTile_->setValue(there ? bearing(j.backBearing()) : QStringLiteral("—"));
    if (workingBox_) workingBox_->setVisible(there);
    fillWorking(workingLines_, j);
    if (questionWorking_) {
        questionWorking_->setVisible(practice_->workingShown());
        if (practice_->serial() != shownSerial_) {
            shownSerial_ = practice_->serial();
            fillWorking(questionLines_, question().journey);
        }
        if (questionAnswer_) questionAnswer_->setText(QStringLiteral("Answer: ") + question().answerText());
    }
}

void GeometryTool::rebuild() {
    fillConstruction();
    fillTheorem();
    fillBearings();
    screen_->refresh();
}

// ---- The lab ----

std::vector<LabControl> GeometryTool::labControls() const {
    auto* self = const_cast<GeometryTool*>(this);
    LabOptions kinds, theorems;
    for (ConKind k : kConKinds) kinds.emplace_back(conName(k), conLabel(k));
    for (Theorem t : kTheorems) theorems.emplace_back(theoremName(t), theoremLabel(t));
    const auto action = [](const char* id, const QString& label, std::function<void()> run, const QString& mode) {
        return LabControl::action({.id = QString::fromUtf8(id), .label = label, .run = std::move(run), .mode = mode});
    };
    std::vector<LabControl> controls{
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("construction"), .label = QStringLiteral("Construction"),
                            .value = [self] { return conName(self->run_.kind()); }, .options = kinds,
                            .set = [self](const QString& v) {
                                if (const auto k = conKindNamed(v)) self->chooseKind(*k);
                            },
                            .mode = kModeConstructions, .anchor = combo_.data()}),
        action("new_measurements", QStringLiteral("New measurements"), [self] { self->run_.newMeasurements(self->practice_->rng()); },
               kModeConstructions),
        action("next_step", run_.step() == 0 ? QStringLiteral("First step") : QStringLiteral("Next step"),
               [self] { self->run_.labNext(); }, kModeConstructions),
        action("play_all", QStringLiteral("Play all"), [self] { self->run_.labPlayAll(); }, kModeConstructions),
        action("back_step", QStringLiteral("Back a step"), [self] { self->run_.labBack(); }, kModeConstructions),
        action("start_again", QStringLiteral("Start again"), [self] { self->run_.restart(); }, kModeConstructions),
        LabControl::choice({.id = QStringLiteral("theorem"), .label = QStringLiteral("Theorem"),
                            .value = [self] { return theoremName(self->theorem_); }, .options = theorems,
                            .set = [self](const QString& v) {
                                if (const auto t = theoremNamed(v)) self->chooseTheorem(*t);
                            },
                            .mode = kModeTheorems}),
    };
    for (const char* letter : kPointLetters) {
        const QString name = QString::fromLatin1(letter);
        controls.push_back(LabControl::number({.id = QStringLiteral("point_") + name.toLower(),
                                               .label = QStringLiteral("Point ") + name + QStringLiteral(", degrees round the circle"),
                                               .value = [self, name] { return self->pointAngle(name); }, .min = 0, .max = 359,
                                               .step = 1, .set = [self, name](double v) { self->placePoint(name, v); },
                                               .unit = QStringLiteral("°"), .mode = kModeTheorems, .anchor = screen_->panel()}));
    }
    const auto number = [self](const char* id, const char* label, double GeometryTool::*field, double min, double max, double step,
                               const char* unit, bool whole) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label),
                                   .value = [self, field] { return self->*field; }, .min = min, .max = max, .step = step,
                                   .set =
                                       [self, field, whole](double v) {
                                           self->*field = whole ? std::round(v) : v;
                                           self->changed();
                                       },
                                   .unit = QString::fromUtf8(unit), .mode = kModeBearings});
    };
    controls.push_back(LabControl::choice({.id = QStringLiteral("bearing_mode"), .label = QStringLiteral("Bearings"),
                                           .value = [self] { return self->practise_ ? QStringLiteral("practise") : QStringLiteral("explore"); },
                                           .options = {{QStringLiteral("explore"), QStringLiteral("Explore")},
                                                       {QStringLiteral("practise"), QStringLiteral("Practise")}},
                                           .set = [self](const QString& v) { self->setPractise(v == QLatin1String("practise")); },
                                           .mode = kModeBearings}));
    controls.push_back(number("d1", "P to Q", &GeometryTool::d1_, 1, 20, 0.5, "km", false));
    controls.push_back(number("b1", "Bearing of Q from P", &GeometryTool::b1_, 0, 359, 1, "°", true));
    controls.push_back(number("d2", "Q to R", &GeometryTool::d2_, 1, 20, 0.5, "km", false));
    controls.push_back(number("b2", "Bearing of R from Q", &GeometryTool::b2_, 0, 359, 1, "°", true));
    controls.push_back(action("another_question", QStringLiteral("Another question"), [self] { self->practice_->nextQuestion(); }, kModeBearings));
    controls.push_back(action("show_bearing", QStringLiteral("Show me"), [self] { self->practice_->showMe(); }, kModeBearings));
    return controls;
}

std::vector<LabReading> GeometryTool::labReadings() const {
    const Construction& con = run_.con();
    const int n = run_.steps(), step = run_.step();
    const QString& mode = screen_->mode();
    QString drawn;
    if (mode == kModeConstructions) {
        drawn = conLabel(run_.kind()) + QStringLiteral(": ") + QString::number(step) + QStringLiteral(" of ") + QString::number(n) +
                QStringLiteral(" steps drawn") + (run_.playing() ? QStringLiteral(", playing") : QString());
    } else if (mode == kModeTheorems) {
        QStringList at;
        for (const QString& h : theoremHandles(theorem_))
            at << h + QStringLiteral(" at ") + QString::number(std::lround(pointAngle(h))) + QStringLiteral("°");
        drawn = theoremLabel(theorem_) + QStringLiteral(", with points ") + at.join(QStringLiteral(", ")) +
                QStringLiteral(" (angles measured anticlockwise from the right)");
    } else if (practise_) {
        drawn = QStringLiteral("the question's journey") + (practice_->workingShown() ? QStringLiteral(", with its answer") : QString());
    } else {
        drawn = QStringLiteral("P to Q ") + realText(d1_) + QStringLiteral("km on ") + bearing(b1_) + QStringLiteral(", Q to R ") +
                realText(d2_) + QStringLiteral("km on ") + bearing(b2_);
    }
    QString stepNow = step > 0 ? QStringLiteral("step ") + QString::number(step) + QStringLiteral(" of ") + QString::number(n) +
                                     QStringLiteral(": ") + con.steps[step - 1].text
                               : QStringLiteral("nothing drawn yet: ") + QString::number(n) + QStringLiteral(" steps");
    QStringList all;
    for (int k = 0; k < n; ++k) all << QString::number(k + 1) + QStringLiteral(". ") + con.steps[k].text;
    QString measure = QStringLiteral("nothing to measure");
    if (!con.measure.isEmpty()) {
        const QString typed = run_.field().trimmed();
        measure = con.measure + QStringLiteral(" should be ") + measureText(con) + QStringLiteral("; they typed ") +
                  (typed.isEmpty() ? QStringLiteral("nothing yet") : typed);
        if (const auto ok = run_.measureOk()) measure += *ok ? QStringLiteral(", right") : QStringLiteral(", not right");
    }
    const Journey j = journey();
    const bool there = j.distance() >= 1e-9;
    QStringList firstFour;
    const auto working = j.working();
    for (int i = 0; i < 4; ++i) firstFour << working[i].first + QStringLiteral(": ") + working[i].second;
    QString theirs = practice_->typed().trimmed();
    if (theirs.isEmpty()) theirs = QStringLiteral("none yet");
    else if (const auto right = practice_->verdictOfShown()) theirs += *right ? QStringLiteral(", right") : QStringLiteral(", not right");

    QObject* paper = screen_->panel();
    return {
        {.id = QStringLiteral("drawing"), .label = QStringLiteral("The drawing"), .value = text(drawn), .anchor = paper},
        {.id = QStringLiteral("step_now"), .label = QStringLiteral("The step just drawn"), .value = text(stepNow),
         .mode = kModeConstructions, .anchor = stepCard_ ? stepCard_.data() : stepsBox_.data()},
        {.id = QStringLiteral("all_steps"), .label = QStringLiteral("Every step"), .value = text(all.join(u' ')),
         .mode = kModeConstructions, .anchor = stepsBox_.data()},
        {.id = QStringLiteral("measure"), .label = QStringLiteral("What to measure (their practical: let them measure first)"),
         .value = text(measure), .mode = kModeConstructions,
         .anchor = measurePanel_ && run_.measuring() ? static_cast<QObject*>(measurePanel_.data()) : stepsBox_.data()},
        {.id = QStringLiteral("statement"), .label = QStringLiteral("The theorem"), .value = text(theoremStatement(theorem_)),
         .mode = kModeTheorems, .anchor = statementPanel_.data()},
        {.id = QStringLiteral("measured"), .label = QStringLiteral("Measured"),
         .value = text(CircleReading{theorem_, points_}.lines().join(QStringLiteral("; "))), .mode = kModeTheorems,
         .anchor = measuredPanel_.data()},
        {.id = QStringLiteral("distance"), .label = QStringLiteral("Distance PR"),
         .value = text(there ? placesText(j.distance(), 2) + QStringLiteral(" km") : QStringLiteral("0 km")), .mode = kModeBearings},
        {.id = QStringLiteral("bearing_r"), .label = QStringLiteral("Bearing of R from P"),
         .value = text(there ? bearing(j.bearingOfR()) : QStringLiteral("—")), .mode = kModeBearings},
        {.id = QStringLiteral("back_bearing"), .label = QStringLiteral("Bearing of P from R"),
         .value = text(there ? bearing(j.backBearing()) : QStringLiteral("—")), .mode = kModeBearings},
        {.id = QStringLiteral("working"), .label = QStringLiteral("The working"),
         .value = text(there ? firstFour.join(QStringLiteral("; ")) : QStringLiteral("none")), .mode = kModeBearings,
         .anchor = resultsCard_.data()},
        {.id = QStringLiteral("question"), .label = QStringLiteral("The bearings question"), .value = text(question().text()),
         .mode = kModeBearings, .anchor = questionCard_.data()},
        {.id = QStringLiteral("question_answer"), .label = QStringLiteral("Its answer (their practice: guide, do not tell)"),
         .value = text(question().answerText()), .mode = kModeBearings},
        {.id = QStringLiteral("their_answer"), .label = QStringLiteral("Their answer"), .value = text(theirs), .mode = kModeBearings},
    };
}

std::vector<LabDemo> GeometryTool::labDemos() const {
    return {
        {QStringLiteral("Bisecting a line"),
         {demoStep("The perpendicular bisector of a line, with compasses and a ruler only.",
                   {{"mode", "constructions"}, {"construction", "bisectLine"}}, nullptr, "construction"),
          demoStep("Draw the line AB, 8 cm long.", {}, "next_step", "drawing"),
          demoStep("With centre A and a radius more than half of AB, draw arcs above and below the line.", {}, "next_step", "drawing",
                   "think"),
          demoStep("Keep the same radius. With centre B, cut the first arcs at P and Q.", {}, "next_step", "drawing"),
          demoStep("Join PQ. It cuts AB at its midpoint M, at 90°, and every point on it is as far from A as from B: the locus of "
                   "points equidistant from A and B.",
                   {}, "next_step", "drawing", "proud")}},
        {QStringLiteral("Constructing 60°"),
         {demoStep("An angle of 60°, from an equilateral triangle.", {{"mode", "constructions"}, {"construction", "a60"}},
                   "next_step", "drawing"),
          demoStep("With centre A and any radius, draw an arc that cuts the line at P and goes on round.", {}, "next_step", "drawing"),
          demoStep("With centre P and the same radius, cut that arc at Q.", {}, "next_step", "drawing", "think"),
          demoStep("Join AQ. AP, PQ and AQ are all the same radius, so APQ is equilateral and the angle at A is 60°. Bisect it for "
                   "30°.",
                   {}, "next_step", "drawing", "proud")}},
        {QStringLiteral("The angle at the centre"),
         {demoStep("The angle at the centre is twice the angle at the circumference on the same arc.",
                   {{"mode", "theorems"}, {"theorem", "centre"}}, nullptr, "statement"),
          demoStep("∠APB is 55°, and ∠AOB on the same arc is 110°: twice as big.", {}, nullptr, "measured", "think"),
          demoStep("Move P round the circle: ∠APB stays 55°, as long as P stays on the major arc.", {{"point_p", "150"}}, nullptr,
                   "measured"),
          demoStep("A diameter is an arc of 180° at the centre, so the angle in a semicircle is always 90°.",
                   {{"theorem", "semicircle"}}, nullptr, "measured", "proud")}},
        {QStringLiteral("Bearings: a two-leg journey"),
         {demoStep("5 km from P to Q on a bearing of 060°, then 8 km to R on 150°. Bearings go clockwise from north, in three "
                   "figures.",
                   {{"mode", "bearings"}, {"bearing_mode", "explore"}, {"d1", "5"}, {"b1", "60"}, {"d2", "8"}, {"b2", "150"}}, nullptr,
                   "drawing"),
          demoStep("At Q the bearing back to P is 060° + 180° = 240°. Between 240° and 150° is 90°: a right angle at Q.", {}, nullptr,
                   "working", "think"),
          demoStep("So PR = √(5² + 8²) = √89 = 9.43 km. Without a right angle, the cosine rule does it.", {}, nullptr, "distance"),
          demoStep("∠QPR is 58°, so R is on a bearing of 060° + 58° = 118° from P.", {}, nullptr, "bearing_r"),
          demoStep("And the bearing of P from R is the back bearing: 118° + 180° = 298°.", {}, nullptr, "back_bearing", "proud")}},
    };
}

} // namespace qb::geometry
