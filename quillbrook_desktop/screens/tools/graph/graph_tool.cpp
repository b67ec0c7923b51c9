#include "quillbrook_desktop/screens/tools/graph/graph_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/graph/graph_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qb::graph {

namespace {

constexpr QRgb kTool = 0xFF1668FF;
constexpr QRgb kErrorInk = 0xFFB42318;
const QString kPointsLabel = QStringLiteral("Points worth knowing, in view");

QString placeLabel(int n) { return QStringLiteral("Graph %1: y =").arg(n); }

// The colour spot of a curve row: filled when the curve is shown, a ring of
// its colour on white when hidden.
QIcon spotIcon(QRgb colour, bool shown) {
    QPixmap pixmap(36, 36);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(colour), 2.5));
    p.setBrush(shown ? QColor::fromRgba(colour) : QColor(Qt::white));
    p.drawEllipse(QRectF(2, 2, 14, 14));
    return QIcon(pixmap);
}

QToolButton* iconButton(const QString& glyph, const QString& tip, int size, QColor ink) {
    auto* button = new QToolButton;
    button->setIcon(glyphIcon(glyph, ink, size));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

GraphPlot::GraphPlot(GraphTool* tool, QWidget* parent) : QWidget(parent), tool_(tool) {
    setMouseTracking(true);
    setCursor(Qt::ClosedHandCursor);
    setMinimumSize(120, 120);
    const std::array<std::pair<const char*, const char*>, 3> views{
        {{"add", "Zoom in"}, {"remove", "Zoom out"}, {"center_focus_strong", "Back to the start"}}};
    // Tonal icon buttons: the theme's tonal container under its ink, a
    // state layer of that ink on hover.
    const ButtonTheme tonal = deskTheme().tonalButton;
    const QColor hover = palette::mix(tonal.background, tonal.foreground, 0.08);
    const QString sheet = QStringLiteral("QToolButton { background: %1; border: none; border-radius: 20px; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(tonal.background.name(QColor::HexRgb), hover.name(QColor::HexRgb));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = iconButton(QString::fromUtf8(views[i].first), QString::fromUtf8(views[i].second), 20,
                                  tonal.foreground);
        button->setParent(this);
        button->setAutoRaise(false);
        button->setFixedSize(40, 40);
        button->setStyleSheet(sheet);
        buttons_[i] = button;
    }
    connect(buttons_[0], &QToolButton::clicked, tool_, &GraphTool::zoomIn);
    connect(buttons_[1], &QToolButton::clicked, tool_, &GraphTool::zoomOut);
    connect(buttons_[2], &QToolButton::clicked, tool_, &GraphTool::backToStart);
}

void GraphPlot::paintEvent(QPaintEvent*) {
    ++paints_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 12, 12);
    p.setClipPath(clip);
    const GraphState& s = tool_->state();
    // A copy of the view, so a later pan cannot disturb this paint.
    const PlotView view = s.view();
    paintGraph(p, QSizeF(size()), view, s.visibleCurves(), hover_, &still_, s.degrees());
}

void GraphPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->move(width() - 52, 12 + 48 * int(i));
    tool_->plotResized(QSizeF(size()));
}

void GraphPlot::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    if (dy == 0) return;
    // Qt counts a turn away from the user as positive; the view's step
    // takes the scrolled distance, positive towards the user (zooming out).
    tool_->wheelAt(event->position(), -dy);
    event->accept();
}

void GraphPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragFrom_ = event->position();
}

void GraphPlot::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
        const QPointF at = event->position();
        tool_->panBy(at - *dragFrom_);
        dragFrom_ = at;
        return;
    }
    hover_ = event->position();
    update();
}

void GraphPlot::mouseReleaseEvent(QMouseEvent*) { dragFrom_.reset(); }

void GraphPlot::leaveEvent(QEvent*) {
    hover_.reset();
    update();
}

GraphTool::GraphTool(QWidget* parent) : View(parent), ToolLab(this) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(28, 22, 28, 22);
    row->setSpacing(18);
    row->addWidget(leftColumn());
    row->addWidget(plottingPanel(), 1);
    frame_ = new ToolFrame(QStringLiteral("Graphing calculator"),
                           QStringLiteral("Type y = \u2026; drag to move, scroll to zoom"), QColor::fromRgba(kTool),
                           QStringLiteral("ssid_chart"), body, this);
    fillTool(this, frame_);
    rebuild();
}

GraphTool::~GraphTool() { labDetach(); }

void GraphTool::changed() { markNeedsRebuild(); }

QWidget* GraphTool::leftColumn() {
    auto* curves = new QWidget;
    rowsBox_ = new QVBoxLayout(curves);
    rowsBox_->setContentsMargins(0, 0, 0, 0);
    rowsBox_->setSpacing(6);

    add_ = new QPushButton(glyphIcon(QStringLiteral("add"), QColor::fromRgba(kTool), 18), QStringLiteral("Add a graph"));
    setButtonKind(add_, ButtonKind::text);
    connect(add_, &QPushButton::clicked, this, &GraphTool::addCurve);

    angles_ = new Choices<bool>({{false, QStringLiteral("Radians")}, {true, QStringLiteral("Degrees")}}, false,
                                [this](const bool& degrees) { setDegrees(degrees); });
    auto* anglesRow = new QWidget;
    auto* anglesLine = new QHBoxLayout(anglesRow);
    anglesLine->setContentsMargins(0, 0, 0, 0);
    anglesLine->setSpacing(10);
    anglesLine->addWidget(new StyledLabel(QStringLiteral("Angles in"), Qb::small()));
    anglesLine->addWidget(angles_, 1);

    auto* curvesPanel = new Panel(stackedColumn({{0, curves}, {6, add_}, {10, anglesRow}}));

    QList<QWidget*> chips;
    for (std::size_t i = 0; i < presets().size(); ++i) {
        auto* chip = new ChoiceChip(presets()[i].chip);
        chip->setShowsCheck(false);
        // An action: a tap shows the preset, and the chip never looks chosen.
        chip->setCheckable(false);
        connect(chip, &QAbstractButton::clicked, this, [this, i] { choosePreset(int(i)); });
        chips << chip;
    }

    auto* points = new QWidget;
    pointsBox_ = new QVBoxLayout(points);
    pointsBox_->setContentsMargins(0, 0, 0, 0);
    pointsBox_->setSpacing(6);
    auto* pointsColumn = stackedColumn({{0, new StyledLabel(QStringLiteral("Points worth knowing"), Qb::title())},
                                        {2, new StyledLabel(QStringLiteral("In the part of the graph you can see"),
                                                            Qb::small())},
                                        {10, points}});
    auto* pointsPanel = new Panel(new LabMark(kPointsLabel, pointsColumn));

    auto* column = stackedColumn({{0, curvesPanel},
                                  {14, new StyledLabel(QStringLiteral("Try one"), Qb::small().withWeight(600))},
                                  {6, chipWrap(chips)},
                                  {14, pointsPanel}});
    // The column keeps its own height; the space under it stays empty.
    auto* top = new QWidget;
    auto* topBox = new QVBoxLayout(top);
    topBox->setContentsMargins(0, 0, 0, 0);
    topBox->addWidget(column);
    topBox->addStretch(1);
    return fixedScrollColumn(top, kColumnWidth);
}

QWidget* GraphTool::plottingPanel() {
    plot_ = new GraphPlot(this);
    return new Panel(plot_);
}

void GraphTool::makeRows() {
    for (Row& r : rows_) delete r.box;
    rows_.clear();
    const auto& curves = state_.curves();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Row r;
        r.box = new QWidget;
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        r.spot = new QToolButton;
        r.spot->setAutoRaise(true);
        r.spot->setIconSize(QSize(18, 18));
        r.spot->setCursor(Qt::PointingHandCursor);
        connect(r.spot, &QToolButton::clicked, this, [this, i] { toggleShown(int(i)); });
        // "y = " stands inside the box, before the typing.
        auto* field = new PracticeField;
        field->setText(curves[i].text);
        field->setPrefix(QStringLiteral("y = "));
        // As tall as its text needs at any text size, not the answer box's
        // fixed least height.
        field->setMinimumHeight(0);
        r.field = field;
        r.field->setPlaceholderText(QStringLiteral("e.g. 3x^2 - 2x + 1"));
        r.field->setAccessibleName(placeLabel(int(i) + 1));
        r.field->setFont(Qb::text(QColor::fromRgba(kMeetInk)).withSize(16).withWeight(600).font());
        connect(r.field, &QLineEdit::textEdited, this, [this, i](const QString& text) { typeCurve(int(i), text); });
        r.remove = iconButton(QStringLiteral("close"), QStringLiteral("Remove"), 16, QColor::fromRgba(0xFF5F6690));
        connect(r.remove, &QToolButton::clicked, this, [this, i] { removeCurve(int(i)); });
        line->addWidget(r.spot);
        line->addWidget(r.field, 1);
        line->addWidget(r.remove);
        r.error = new StyledLabel(QString(), Qb::small(QColor::fromRgba(kErrorInk)));
        r.error->setWordWrap(true);
        auto* stack = new QVBoxLayout(r.box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        stack->addLayout(line);
        stack->addWidget(r.error);
        rowsBox_->addWidget(r.box);
        rows_.push_back(r);
    }
}

void GraphTool::fillRows() {
    const auto& curves = state_.curves();
    for (std::size_t i = 0; i < rows_.size() && i < curves.size(); ++i) {
        const Curve& c = curves[i];
        Row& r = rows_[i];
        r.spot->setIcon(spotIcon(c.colour, c.shown));
        r.spot->setToolTip(c.shown ? QStringLiteral("Hide this graph") : QStringLiteral("Show this graph"));
        // The field typed in keeps its cursor: only a text set from elsewhere
        // (a preset, the lab) is written back.
        if (r.field->text() != c.text) r.field->setText(c.text);
        r.error->setText(c.error.value_or(QString()));
        r.error->setVisible(c.error.has_value());
    }
    add_->setVisible(int(curves.size()) < kMaxCurves);
    angles_->setSelected(state_.degrees());
}

void GraphTool::fillPoints() {
    const std::vector<GraphPoint>& all = state_.points();
    const std::size_t listed = std::min(all.size(), std::size_t(kMaxListed));
    QStringList texts;
    for (std::size_t k = 0; k < listed; ++k) texts << all[k].text;
    shownPoints_ = texts;
    if (!noPoints_) {
        noPoints_ = new StyledLabel(QStringLiteral("None in view. Move or zoom out."), Qb::small());
        pointsBox_->addWidget(noPoints_);
    }
    noPoints_->setVisible(listed == 0);
    while (pointLines_.size() < listed) {
        PointLine line;
        line.box = new QWidget;
        auto* row = new QHBoxLayout(line.box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        line.dot = new QLabel;
        line.dot->setFixedSize(10, 10);
        line.text = new StyledLabel(QString(), Qb::text().withSize(13.5));
        line.text->setWordWrap(true);
        row->addWidget(line.dot, 0, Qt::AlignVCenter);
        row->addWidget(line.text, 1);
        pointsBox_->addWidget(line.box);
        pointLines_.push_back(line);
    }
    for (std::size_t k = 0; k < pointLines_.size(); ++k) {
        PointLine& line = pointLines_[k];
        line.box->setVisible(k < listed);
        if (k >= listed) continue;
        if (line.text->text() != all[k].text) line.text->setText(all[k].text);
        if (line.colour != all[k].colour || line.dot->pixmap().isNull()) {
            line.colour = all[k].colour;
            QPixmap pixmap(20, 20);
            pixmap.setDevicePixelRatio(2);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(all[k].colour));
            p.drawEllipse(QRectF(1, 1, 8, 8));
            p.end();
            line.dot->setPixmap(pixmap);
        }
    }
}

void GraphTool::rebuild() {
    QString shape;
    for (const Curve& c : state_.curves()) shape += QString::number(c.colour, 16) + QLatin1Char(',');
    if (shape != rowsShape_) {
        rowsShape_ = shape;
        makeRows();
    }
    fillRows();
    fillPoints();
    plot_->update();
}

QLineEdit* GraphTool::field(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[std::size_t(index)].field : nullptr;
}
StyledLabel* GraphTool::errorLine(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[std::size_t(index)].error : nullptr;
}
QToolButton* GraphTool::spot(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[std::size_t(index)].spot : nullptr;
}
QToolButton* GraphTool::removeButton(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[std::size_t(index)].remove : nullptr;
}

QStringList GraphTool::listedPoints() const { return shownPoints_; }

void GraphTool::addCurve() {
    if (state_.add()) changed();
}

void GraphTool::removeCurve(int index) {
    state_.remove(index);
    changed();
}

void GraphTool::typeCurve(int index, const QString& text) {
    state_.setText(index, text);
    changed();
}

void GraphTool::toggleShown(int index) {
    if (index < 0 || index >= int(state_.curves().size())) return;
    state_.setShown(index, !state_.curves()[std::size_t(index)].shown);
    changed();
}

void GraphTool::setDegrees(bool degrees) {
    state_.setDegrees(degrees);
    changed();
}

void GraphTool::choosePreset(int index) {
    if (index < 0 || index >= int(presets().size())) return;
    state_.preset(presets()[std::size_t(index)]);
    changed();
}

void GraphTool::zoomIn() {
    if (state_.zoomIn()) changed();
}

void GraphTool::zoomOut() {
    if (state_.zoomOut()) changed();
}

void GraphTool::backToStart() {
    state_.backToStart();
    changed();
}

void GraphTool::wheelAt(QPointF at, double deltaY) {
    if (state_.wheel(at, deltaY)) changed();
}

void GraphTool::panBy(QPointF drag) {
    if (state_.pan(drag)) changed();
}

void GraphTool::plotResized(QSizeF size) {
    if (size == state_.size() && state_.squared()) return;
    const PlotView before = state_.view();
    state_.layout(size);
    const PlotView& after = state_.view();
    if (before.xMin != after.xMin || before.xMax != after.xMax || before.yMin != after.yMin ||
        before.yMax != after.yMax)
        changed();
}

std::vector<LabControl> GraphTool::labControls() const {
    auto* self = const_cast<GraphTool*>(this);
    std::vector<LabControl> out;
    for (int n = 1; n <= kMaxCurves; ++n) {
        out.push_back(LabControl::text(
            {.id = QStringLiteral("y%1").arg(n),
             .label = placeLabel(n),
             .value = [self, n] {
                 const auto& curves = self->state_.curves();
                 return n <= int(curves.size()) ? curves[std::size_t(n - 1)].text : QString();
             },
             .set =
                 [self, n](const QString& text) {
                     self->state_.setPlace(n, text);
                     self->changed();
                 },
             .anchor = field(n - 1)}));
    }
    out.push_back(LabControl::choice(
        {.id = QStringLiteral("angles"),
         .label = QStringLiteral("Angles in"),
         .value = [self] { return self->state_.degrees() ? QStringLiteral("degrees") : QStringLiteral("radians"); },
         .options = {{QStringLiteral("radians"), QStringLiteral("Radians")},
                     {QStringLiteral("degrees"), QStringLiteral("Degrees")}},
         .set = [self](const QString& v) { self->setDegrees(v == QStringLiteral("degrees")); }}));
    out.push_back(LabControl::action(
        {.id = QStringLiteral("zoom_in"), .label = QStringLiteral("Zoom in"), .run = [self] { self->zoomIn(); }}));
    out.push_back(LabControl::action(
        {.id = QStringLiteral("zoom_out"), .label = QStringLiteral("Zoom out"), .run = [self] { self->zoomOut(); }}));
    out.push_back(LabControl::action({.id = QStringLiteral("reset_view"),
                                      .label = QStringLiteral("Back to the start"),
                                      .run = [self] { self->backToStart(); }}));
    const char* ids[] = {"preset_cubic", "preset_reciprocal", "preset_exp",
                         "preset_sin",   "preset_sin_degrees", "preset_sqrt"};
    for (int i = 0; i < int(presets().size()); ++i)
        out.push_back(LabControl::action({.id = QString::fromUtf8(ids[i]),
                                          .label = presets()[std::size_t(i)].chip,
                                          .run = [self, i] { self->choosePreset(i); }}));
    return out;
}

std::vector<LabReading> GraphTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    std::vector<LabReading> out;
    const QStringList curves = state_.curveReadings();
    for (int n = 1; n <= int(curves.size()); ++n)
        out.push_back({.id = QStringLiteral("graph%1").arg(n), .label = QStringLiteral("Graph %1").arg(n),
                       .value = s(curves[n - 1])});
    out.push_back({.id = QStringLiteral("points"), .label = kPointsLabel, .value = s(state_.pointsReading())});
    out.push_back({.id = QStringLiteral("view"), .label = QStringLiteral("The part shown"), .value = s(state_.viewReading())});
    return out;
}

std::vector<LabDemo> GraphTool::labDemos() const {
    return {
        {QStringLiteral("Where graphs cross"),
         {demoStep("y = x² − 4 crosses the x-axis where x² − 4 = 0: at x = 2 and x = −2.",
                   {{"y1", "x^2 - 4"}, {"y2", "2x + 1"}}, "reset_view", "points"),
          demoStep("Where the parabola and the line meet, x² − 4 = 2x + 1, so x² − 2x − 5 = 0: x = 3.449 and x = −1.449. "
                   "That is how a graph solves an equation.",
                   {}, nullptr, "points", "think"),
          demoStep("Add y = −3: it meets the parabola where x² − 4 = −3, at x = 1 and x = −1.", {{"y3", "-3"}}, nullptr,
                   "points", "proud")}},
        {QStringLiteral("The shapes of graphs"),
         {demoStep("A cubic, y = x³ − 3x: it rises, turns, falls and turns again, crossing the x-axis three times.", {},
                   "preset_cubic", "points"),
          demoStep("y = 1 ÷ x never touches either axis: as x grows, y shrinks towards 0, and near x = 0 it shoots off.",
                   {}, "preset_reciprocal", nullptr),
          demoStep("y = 2ˣ doubles each time x goes up by 1: it grows faster and faster, and never goes below the axis.",
                   {}, "preset_exp", nullptr),
          demoStep("y = 2 sin x from 0° to 360°: one whole wave, up to 2 and down to −2, crossing the axis at 0°, 180° "
                   "and 360°.",
                   {}, "preset_sin_degrees", "points", "proud")}},
    };
}

} // namespace qb::graph
