#include "quillbrook_desktop/screens/tools/quadratic/quadratic_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/quadratic/quadratic_paint.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb::quadratic {

namespace {

constexpr QRgb kTool = 0xFF3E4BD6;
constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kAmber = 0xFFB54708;
constexpr QRgb kGreen = 0xFF079455;

const QString kEquationLabel = QStringLiteral("Your equation");

QString vertexValue(const Quadratic& q) {
    if (q.a == 0) return QStringLiteral("—");
    return QStringLiteral("(") + Quadratic::num(q.h()) + QStringLiteral(", ") + Quadratic::num(q.k()) + QStringLiteral(")");
}

QString axisValue(const Quadratic& q) { return q.a == 0 ? QStringLiteral("—") : QStringLiteral("x = ") + Quadratic::num(q.h()); }

QString sumProduct(const Quadratic& q) {
    if (q.a == 0) return QStringLiteral("—");
    return Quadratic::num(-q.b / q.a) + QStringLiteral(" and ") + Quadratic::num(q.c / q.a);
}

QString interceptValue(const Quadratic& q) { return QStringLiteral("(0, ") + Quadratic::num(q.c) + QStringLiteral(")"); }

std::optional<QString> vertexNote(const Quadratic& q) {
    if (q.a > 0) return QStringLiteral("a minimum");
    if (q.a < 0) return QStringLiteral("a maximum");
    return std::nullopt;
}

} // namespace

// "y = …" in the card's big white type, shrunk to fit its width and never
// enlarged past 30 px.
class EquationText : public QWidget {
public:
    EquationText() {
        setMinimumHeight(int(std::ceil(QFontMetricsF(Qb::big(30).font()).height())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        update();
    }
    const QString& text() const { return text_; }
    // The type size the text is drawn at, for the width it has.
    double fittedSize() const {
        const double full = QFontMetricsF(Qb::big(30).font()).horizontalAdvance(text_);
        if (!(full > 0) || full <= width()) return 30;
        return std::max(1.0, 30 * width() / full);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        const double scale = fittedSize() / 30;
        QFont font = Qb::big(30).font();
        if (font.pixelSize() > 0) font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
        else font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

private:
    QString text_;
};

namespace {

// The card in the tool's colour: its caption and the equation.
class EquationCard : public QWidget {
public:
    explicit EquationCard(EquationText* text) {
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(20, 16, 20, 16);
        box->setSpacing(4);
        auto* caption = new StyledLabel(QStringLiteral("YOUR EQUATION"),
                                        Qb::text(QColor(255, 255, 255, 190)).withSize(12).withWeight(600));
        QFont f = caption->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        caption->setFont(f);
        box->addWidget(caption);
        box->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kTool));
        p.drawRoundedRect(QRectF(rect()), 20, 20);
    }
};

} // namespace

const std::array<Quadratic, 6>& QuadraticTool::presets() {
    static const std::array<Quadratic, 6> list{
        {{1, -5, 6}, {2, 3, -2}, {1, -4, 4}, {1, 2, 5}, {-1, 4, -1}, {3, -2, -8}}};
    return list;
}

QuadraticTool::QuadraticTool(QWidget* parent) : View(parent), ToolLab(this) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(28, 22, 28, 22);
    row->setSpacing(18);
    row->addWidget(leftColumn());
    row->addWidget(rightSide(), 1);
    frame_ = new ToolFrame(QStringLiteral("Quadratic explorer"), QStringLiteral("y = ax² + bx + c: drag the sliders"),
                           QColor::fromRgba(kTool), QStringLiteral("show_chart"), body, this);
    fillTool(this, frame_);
    fill();
}

QuadraticTool::~QuadraticTool() { labDetach(); }

void QuadraticTool::setCoefficients(double a, double b, double c) {
    a_ = safeClamp(a, -5, 5);
    b_ = safeClamp(b, -10, 10);
    c_ = safeClamp(c, -10, 10);
    markNeedsRebuild();
}

QWidget* QuadraticTool::leftColumn() {
    equation_ = new EquationText;
    card_ = new LabMark(kEquationLabel, new EquationCard(equation_));
    const auto slider = [this](const char* label, double value, double min, double max, int which) {
        return new SliderRow({.label = QString::fromUtf8(label), .value = value, .min = min, .max = max, .divisions = 20,
                              .colour = QColor::fromRgba(kTool), .onChanged = [this, which](double v) {
                                  setCoefficients(which == 0 ? v : a_, which == 1 ? v : b_, which == 2 ? v : c_);
                              }});
    };
    aRow_ = slider("a", a_, -5, 5, 0);
    bRow_ = slider("b", b_, -10, 10, 1);
    cRow_ = slider("c", c_, -10, 10, 2);
    auto* sliders = new Panel(stackedColumn({{0, aRow_}, {0, bRow_}, {0, cRow_}}));

    chips_ = new QWidget;
    auto* wrap = new WrapLayout(8, 8, chips_);
    for (const Quadratic& preset : presets()) {
        auto* chip = new QPushButton(preset.equation() + QStringLiteral(" = 0"));
        setButtonKind(chip, ButtonKind::outlined);
        connect(chip, &QPushButton::clicked, this, [this, preset] { setCoefficients(preset.a, preset.b, preset.c); });
        wrap->addWidget(chip);
    }
    story_ = new StyledLabel({}, Qb::text());
    story_->setWordWrap(true);

    auto* column = stackedColumn({{0, card_},
                                  {12, sliders},
                                  {14, new StyledLabel(QStringLiteral("From past papers"), Qb::small().withWeight(600))},
                                  {8, chips_},
                                  {14, new Panel(story_)}});
    auto* top = new QWidget;
    auto* list = new QVBoxLayout(top);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(column);
    list->addStretch(1);
    return fixedScrollColumn(top, kColumnWidth);
}

QWidget* QuadraticTool::rightSide() {
    canvas_ = new ToolCanvas([this](QPainter& p, const QRectF& area) {
        const Quadratic q = quadratic();
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(area, 12, 12);
        p.setClipPath(clip);
        graph_.paint(p, area, layerKey({q.a, q.b, q.c}), [&](QPainter& layer) {
            layer.translate(area.topLeft());
            paintQuadratic(layer, area.size(), q);
        });
        p.restore();
    });
    auto* graphPanel = new Panel(canvas_, QMargins(10, 10, 10, 10));

    const QColor ink = QColor::fromRgba(kInk);
    rootsTile_ = new ResultTile(QStringLiteral("Roots (y = 0)"), {}, std::nullopt, QColor::fromRgba(kAmber));
    vertexTile_ = new ResultTile(QStringLiteral("Vertex"), {}, QString(), ink);
    axisTile_ = new ResultTile(QStringLiteral("Axis of symmetry"), {}, std::nullopt, ink);
    interceptTile_ = new ResultTile(QStringLiteral("y-intercept"), {}, std::nullopt, QColor::fromRgba(kGreen));
    sumTile_ = new ResultTile(QStringLiteral("Sum and product of roots"), {}, QStringLiteral("−b ÷ a and c ÷ a"), ink);
    auto* tiles = new QWidget;
    auto* wrap = new WrapLayout(30, 14, tiles);
    for (QWidget* t : {static_cast<QWidget*>(rootsTile_), static_cast<QWidget*>(vertexTile_), static_cast<QWidget*>(axisTile_),
                       static_cast<QWidget*>(interceptTile_), static_cast<QWidget*>(sumTile_)})
        wrap->addWidget(t);
    auto* results = new Panel(tiles);

    workingBox_ = new QWidget;
    auto* lines = new QVBoxLayout(workingBox_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(new StyledLabel(QStringLiteral("THE WORKING"), Qb::label()));
    lines->addSpacing(6);
    for (int i = 0; i < 5; ++i) {
        working_.push_back(new WorkingLine({}, {}));
        lines->addWidget(working_.back());
    }
    lines->addStretch(1);
    auto* workingPanel = new Panel(workingBox_);
    workingPanel->setFixedWidth(kWorkingWidth);

    auto* bottom = new QWidget;
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->setSpacing(14);
    bottomRow->addWidget(results, 1);
    bottomRow->addWidget(workingPanel);

    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(graphPanel, 1);
    column->addWidget(bottom);
    return side;
}

QString QuadraticTool::equationShown() const { return equation_ ? equation_->text() : QString(); }
double QuadraticTool::equationSize() const { return equation_ ? equation_->fittedSize() : 0; }

ResultTile* QuadraticTool::tile(const QString& label) const {
    for (ResultTile* t : {rootsTile_.data(), vertexTile_.data(), axisTile_.data(), interceptTile_.data(), sumTile_.data()})
        if (t && t->label() == label) return t;
    return nullptr;
}

void QuadraticTool::rebuild() { fill(); }

void QuadraticTool::fill() {
    const Quadratic q = quadratic();
    equation_->setText(QStringLiteral("y = ") + q.equation());
    aRow_->setValue(a_);
    bRow_->setValue(b_);
    cRow_->setValue(c_);
    story_->setText(q.story());
    rootsTile_->setValue(q.rootsText());
    vertexTile_->setValue(vertexValue(q));
    vertexTile_->setNote(vertexNote(q));
    axisTile_->setValue(axisValue(q));
    interceptTile_->setValue(interceptValue(q));
    sumTile_->setValue(sumProduct(q));
    sumTile_->setVisible(q.a != 0);
    const auto lines = q.working();
    for (std::size_t i = 0; i < working_.size(); ++i) {
        working_[i]->setVisible(i < lines.size());
        if (i < lines.size()) {
            working_[i]->setLabel(lines[i].first);
            working_[i]->setText(lines[i].second);
        }
    }
    // The graph repaints only for new coefficients, compared exactly.
    const std::array<double, 3> now{a_, b_, c_};
    if (!hasDrawn_ || now != drawn_) {
        drawn_ = now;
        hasDrawn_ = true;
        if (canvas_) canvas_->update();
    }
}

std::vector<LabControl> QuadraticTool::labControls() const {
    auto* self = const_cast<QuadraticTool*>(this);
    const auto number = [self](const char* id, double Quadratic::*field, double min, double max, double step, SliderRow* row) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(id),
                                   .value = [self, field] { return self->quadratic().*field; }, .min = min, .max = max,
                                   .step = step,
                                   .set = [self, field](double v) {
                                       Quadratic q = self->quadratic();
                                       q.*field = v;
                                       self->setCoefficients(q.a, q.b, q.c);
                                   },
                                   .anchor = row});
    };
    return {number("a", &Quadratic::a, -5, 5, 0.5, aRow_), number("b", &Quadratic::b, -10, 10, 1, bRow_),
            number("c", &Quadratic::c, -10, 10, 1, cRow_)};
}

std::vector<LabReading> QuadraticTool::labReadings() const {
    const Quadratic q = quadratic();
    const auto s = [](const QString& text) { return Json(text.toStdString()); };
    QString vertex = vertexValue(q);
    if (q.a != 0) vertex += q.a > 0 ? QStringLiteral(", a minimum") : QStringLiteral(", a maximum");
    return {
        {.id = QStringLiteral("equation"), .label = kEquationLabel, .value = s(QStringLiteral("y = ") + q.equation())},
        {.id = QStringLiteral("discriminant"), .label = QStringLiteral("b² − 4ac"), .value = s(Quadratic::num(q.discriminant()))},
        {.id = QStringLiteral("roots"), .label = QStringLiteral("Roots (y = 0)"), .value = s(q.rootsText())},
        {.id = QStringLiteral("vertex"), .label = QStringLiteral("Vertex"), .value = s(vertex)},
        {.id = QStringLiteral("axis"), .label = QStringLiteral("Axis of symmetry"), .value = s(axisValue(q))},
        {.id = QStringLiteral("y_intercept"), .label = QStringLiteral("y-intercept"), .value = s(interceptValue(q))},
        {.id = QStringLiteral("sum_product"), .label = QStringLiteral("Sum and product of roots"), .value = s(sumProduct(q))},
        {.id = QStringLiteral("story"), .label = QStringLiteral("What it says"), .value = s(q.story())},
    };
}

std::vector<LabDemo> QuadraticTool::labDemos() const {
    return {
        {QStringLiteral("Roots, the discriminant and the vertex"),
         {demoStep("y = x² − 2x − 3. Where the curve crosses the x-axis, y = 0: those x values are the roots.",
                   {{"a", "1"}, {"b", "-2"}, {"c", "-3"}}, nullptr, "roots"),
          demoStep("The discriminant b² − 4ac = 4 + 12 = 16 is positive, so there are two roots: x = 3 and x = −1.", {}, nullptr,
                   "roots", "think"),
          demoStep("The vertex sits halfway between them, at x = −b ÷ 2a = 1, where y = −4: the lowest point, since a is positive.",
                   {}, nullptr, "vertex"),
          demoStep("Raise c to 1: y = x² − 2x + 1 = (x − 1)². Now b² − 4ac = 0, and the curve just touches the axis: one repeated "
                   "root, x = 1.",
                   {{"c", "1"}}, nullptr, "roots"),
          demoStep("Raise c to 4: b² − 4ac = 4 − 16 = −12 is negative, so the curve misses the axis altogether: no real roots.",
                   {{"c", "4"}}, nullptr, "roots"),
          demoStep("Make a negative, −1: the curve turns upside down, and the vertex becomes a maximum.", {{"a", "-1"}}, nullptr,
                   "vertex", "proud")}},
        {QStringLiteral("The sum and product of the roots"),
         {demoStep("2x² + 3x − 2 = 0 factorises as (2x − 1)(x + 2) = 0: the roots are ½ and −2.",
                   {{"a", "2"}, {"b", "3"}, {"c", "-2"}}, nullptr, "roots"),
          demoStep("Their sum is −b ÷ a = −3/2, and their product is c ÷ a = −1. Check: ½ + (−2) = −1.5, and ½ × (−2) = −1.", {},
                   nullptr, "sum_product", "think"),
          demoStep("So from two roots you can build the equation: x² − (sum)x + (product) = 0.", {}, nullptr, "equation",
                   "proud")}},
    };
}

} // namespace qb::quadratic
