#include "quillbrook_desktop/screens/tools/optics/optics_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/optics/optics_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/plot.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::optics {

namespace {

constexpr int kColumnWidth = 350;

QString vText(const Optic& o) {
    const auto v = o.v();
    return v ? fmt(*v, 2) + QStringLiteral(" cm") : QStringLiteral("\u221E");
}

QString mText(const Optic& o) {
    const auto m = o.magnification();
    return m ? fmt(*m, 2) : QStringLiteral("\u2014");
}

} // namespace

RayDiagram::RayDiagram(std::function<Optic()> optic, std::function<void(const RayLayout&, double)> onDrag, QWidget* parent)
    : QWidget(parent), optic_(std::move(optic)), onDrag_(std::move(onDrag)) {
    setCursor(Qt::SizeHorCursor);
    setMinimumSize(120, 120);
}

void RayDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintRays(p, layout());
}

void RayDiagram::mousePressEvent(QMouseEvent* event) {
    if (onDrag_) onDrag_(layout(), event->position().x());
}

void RayDiagram::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && onDrag_) onDrag_(layout(), event->position().x());
}

OpticsTool::OpticsTool(QWidget* parent) : View(parent), ToolLab(this) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(28, 22, 28, 22);
    row->setSpacing(18);
    row->addWidget(leftColumn());
    diagram_ = new RayDiagram([this] { return optic(); }, [this](const RayLayout& l, double x) { dragTo(l, x); });
    row->addWidget(new Panel(diagram_, QMargins(12, 12, 12, 12)), 1);
    frame_ = new ToolFrame(QStringLiteral("Optics: rays and lenses"), QStringLiteral("Move the object and watch the image form"),
                           QColor::fromRgba(colours::tool), QStringLiteral("flare"), body, this);
    fillTool(this, frame_);
    rebuild();
}

OpticsTool::~OpticsTool() { labDetach(); }

QWidget* OpticsTool::leftColumn() {
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        const OpticKind kind = kKinds[std::size_t(i)];
        auto* label = new StyledLabel(infoOf(kind).label, Qb::text().withSize(13.5).withWeight(600));
        boxes_[i] = new ChoiceBox(kind == kind_, [this, kind] { setKind(kind); }, label);
        // Each cell 3.4 times as wide as it is tall.
        boxes_[i]->setMinimumHeight(int((kColumnWidth - 8) / 2 / 3.4));
        cells->addWidget(boxes_[i], i / 2, i % 2);
    }

    const QColor tool = QColor::fromRgba(colours::tool);
    uRow_ = new SliderRow({.label = QStringLiteral("Object distance, u"), .value = u_, .min = 2, .max = 60, .divisions = 116,
                           .unit = QStringLiteral("cm"), .colour = tool, .onChanged = [this](double v) { setU(v); }});
    focalRow_ = new SliderRow({.label = QStringLiteral("Focal length"), .value = focal_, .min = 4, .max = 25, .divisions = 21,
                               .unit = QStringLiteral("cm"), .colour = tool, .onChanged = [this](double v) { setFocal(v); }});
    auto* sliders = new Panel(stackedColumn({{0, uRow_}, {0, focalRow_}}), QMargins(16, 16, 16, 16));

    nature_ = wrappedText({}, Qb::title(tool));
    where_ = wrappedText({}, Qb::text());
    vTile_ = new ResultTile(QStringLiteral("Image distance, v"), {}, std::nullopt, QColor::fromRgba(colours::object));
    mTile_ = new ResultTile(QStringLiteral("Magnification"), {}, QStringLiteral("m = v \u00F7 u"), QColor::fromRgba(colours::object));
    auto* tiles = new QWidget;
    auto* tileWrap = new WrapLayout(24, 10, tiles);
    tileWrap->setContentsMargins(0, 0, 0, 0);
    tileWrap->addWidget(vTile_);
    tileWrap->addWidget(mTile_);
    numbers_ = new WorkingLine(QStringLiteral("Numbers"), {});
    image_ = new WorkingLine(QStringLiteral("Image distance"), {}, true);
    magnification_ = new WorkingLine(QStringLiteral("Magnification"), {});
    note_ = new WorkingLine(QStringLiteral("Note"), {});
    auto* results = new Panel(
        stackedColumn({{0, new LabMark(QStringLiteral("The image"), nature_)},
                       {4, new LabMark(QStringLiteral("Where it forms"), where_)},
                       {12, tiles},
                       {2, dividerBand()},
                       {2, new StyledLabel(QStringLiteral("THE WORKING (REAL IS POSITIVE)"), Qb::label(QColor::fromRgba(colours::axis)))},
                       {6, new WorkingLine(QStringLiteral("Formula"), QStringLiteral("1/f = 1/u + 1/v, so 1/v = 1/f \u2212 1/u"))},
                       {0, new LabMark(QStringLiteral("f with its sign"), numbers_)},
                       {0, image_},
                       {0, magnification_},
                       {0, note_}}),
        QMargins(16, 16, 16, 16));

    auto* bulb = new QLabel;
    bulb->setPixmap(glyphIcon(QStringLiteral("lightbulb_outline"), QColor::fromRgba(0xFF6941C6), 20).pixmap(20, 20));
    use_ = wrappedText({}, Qb::text(QColor::fromRgba(colours::object)));
    auto* useRow = new QWidget;
    auto* useLayout = new QHBoxLayout(useRow);
    useLayout->setContentsMargins(0, 0, 0, 0);
    useLayout->setSpacing(10);
    useLayout->addWidget(bulb, 0, Qt::AlignTop);
    useLayout->addWidget(use_, 1);
    usePanel_ = new LabMark(QStringLiteral("Where it is used"),
                            new Panel(useRow, QMargins(14, 14, 14, 14), QColor::fromRgba(0xFFF4F3FF), QColor::fromRgba(0xFFD9D6FE)));

    auto* column = stackedColumn({{0, grid}, {12, sliders}, {12, results}, {12, usePanel_}});
    auto* holder = new QWidget;
    auto* list = new QVBoxLayout(holder);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(column);
    list->addStretch(1);
    return fixedScrollColumn(holder, kColumnWidth);
}

void OpticsTool::setKind(OpticKind kind) {
    kind_ = kind;
    markNeedsRebuild();
}

void OpticsTool::setFocal(double cm) {
    focal_ = safeClamp(std::round(cm), 4, 25);
    markNeedsRebuild();
}

void OpticsTool::setU(double cm) {
    u_ = safeClamp(std::round(cm * 2) / 2, 2, 60);
    markNeedsRebuild();
}

void OpticsTool::dragTo(const RayLayout& layout, double x) {
    if (const auto u = dragU(layout, x)) setU(*u);
}

void OpticsTool::rebuild() {
    const Optic o = optic();
    for (int i = 0; i < 4; ++i)
        if (boxes_[i]) boxes_[i]->setSelected(kKinds[std::size_t(i)] == kind_);
    if (uRow_) uRow_->setValue(u_);
    if (focalRow_) focalRow_->setValue(focal_);
    const auto v = o.v();
    if (nature_) nature_->setText(o.nature());
    if (where_) where_->setText(o.where());
    if (vTile_) {
        vTile_->setValue(vText(o));
        vTile_->setNote(v ? std::optional<QString>(*v > 0 ? QStringLiteral("positive: real") : QStringLiteral("negative: virtual"))
                          : std::nullopt);
    }
    if (mTile_) mTile_->setValue(mText(o));
    const double f = o.signedFocal();
    if (numbers_)
        numbers_->setText(QStringLiteral("1/v = 1/") + fmt(f) + QStringLiteral(" \u2212 1/") + fmt(u_) + QStringLiteral(" = ") +
                          fmt(1 / f - 1 / u_, 4));
    if (image_) image_->setText(v ? QStringLiteral("v = ") + fmt(*v, 2) + QStringLiteral(" cm") : QStringLiteral("1/v = 0: v is infinite"));
    if (magnification_) {
        magnification_->setVisible(v.has_value());
        if (v)
            magnification_->setText(QStringLiteral("m = v \u00F7 u = ") + fmt(std::abs(*v), 2) + QStringLiteral(" \u00F7 ") + fmt(u_) +
                                    QStringLiteral(" = ") + mText(o));
    }
    if (note_) {
        const bool converges = infoOf(kind_).converges;
        note_->setVisible(!converges);
        note_->setText(QStringLiteral("f is negative (") + fmt(f) + QStringLiteral(" cm) for a ") +
                       (o.lens() ? QStringLiteral("diverging lens") : QStringLiteral("convex mirror")) + u'.');
    }
    const auto use = o.use();
    if (use_) use_->setText(use.value_or(QString()));
    if (usePanel_) usePanel_->setVisible(use.has_value());
    if (diagram_) diagram_->update();
}

std::vector<LabControl> OpticsTool::labControls() const {
    auto* self = const_cast<OpticsTool*>(this);
    LabOptions kinds;
    for (OpticKind k : kKinds) kinds.emplace_back(QString::fromUtf8(infoOf(k).key), infoOf(k).label);
    return {
        LabControl::choice({.id = QStringLiteral("kind"), .label = QStringLiteral("Lens or mirror"),
                            .value = [self] { return QString::fromUtf8(infoOf(self->kind_).key); }, .options = kinds,
                            .set =
                                [self](const QString& v) {
                                    for (OpticKind k : kKinds)
                                        if (v == QString::fromUtf8(infoOf(k).key)) self->setKind(k);
                                }}),
        LabControl::number({.id = QStringLiteral("u"), .label = QStringLiteral("Object distance, u"), .value = [self] { return self->u_; },
                            .min = 2, .max = 60, .step = 0.5, .set = [self](double v) { self->setU(v); }, .unit = QStringLiteral("cm")}),
        LabControl::number({.id = QStringLiteral("focal"), .label = QStringLiteral("Focal length"),
                            .value = [self] { return self->focal_; }, .min = 4, .max = 25, .step = 1,
                            .set = [self](double v) { self->setFocal(v); }, .unit = QStringLiteral("cm")}),
    };
}

std::vector<LabReading> OpticsTool::labReadings() const {
    const Optic o = optic();
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const auto use = o.use();
    return {
        {.id = QStringLiteral("nature"), .label = QStringLiteral("The image"), .value = s(o.nature())},
        {.id = QStringLiteral("where"), .label = QStringLiteral("Where it forms"), .value = s(o.where())},
        {.id = QStringLiteral("v"), .label = QStringLiteral("Image distance, v"), .value = s(vText(o))},
        {.id = QStringLiteral("magnification"), .label = QStringLiteral("Magnification"), .value = s(mText(o))},
        {.id = QStringLiteral("f_signed"), .label = QStringLiteral("f with its sign"), .value = s(fmt(o.signedFocal()) + QStringLiteral(" cm"))},
        {.id = QStringLiteral("use"), .label = QStringLiteral("Where it is used"),
         .value = s(use.value_or(QStringLiteral("nothing in particular"))),
         .anchor = use ? QPointer<QObject>(usePanel_.data()) : QPointer<QObject>(where_.data())},
    };
}

std::vector<LabDemo> OpticsTool::labDemos() const {
    return {
        {QStringLiteral("A converging lens: bring the object in"),
         {demoStep("A converging lens with a focal length of 10 cm, and the object 30 cm away: beyond 2F.",
                   {{"kind", "converging"}, {"focal", "10"}, {"u", "30"}}, nullptr, nullptr),
          demoStep("$\\frac{1}{v} = \\frac{1}{f} - \\frac{1}{u} = \\frac{1}{10} - \\frac{1}{30}$, so v = 15 cm. Real, upside down "
                   "and half the size: a camera.",
                   {}, nullptr, "v", "think"),
          demoStep("At 2F, 20 cm away, the image is at 2F on the other side, just as big as the object.", {{"u", "20"}}, nullptr,
                   "magnification"),
          demoStep("Between F and 2F, at 15 cm: the image moves out to 30 cm and grows to twice the size. That is a projector.",
                   {{"u", "15"}}, nullptr, "v"),
          demoStep("At F itself the rays come out parallel: there is no image at all.", {{"u", "10"}}, nullptr, "v"),
          demoStep("Inside F, at 5 cm: v = \u221210 cm. A virtual image, the right way up and twice as big, on the same side as "
                   "the object. A magnifying glass.",
                   {{"u", "5"}}, nullptr, "v", "proud")}},
        {QStringLiteral("Diverging lenses and convex mirrors"),
         {demoStep("A diverging lens, f = 10 cm, so f counts as \u221210 cm, with the object 30 cm away.",
                   {{"kind", "diverging"}, {"focal", "10"}, {"u", "30"}}, nullptr, nullptr),
          demoStep("$\\frac{1}{v} = -\\frac{1}{10} - \\frac{1}{30}$, so v = \u22127.5 cm: virtual, upright and smaller.", {}, nullptr,
                   "v", "think"),
          demoStep("Move the object anywhere: the image stays virtual, upright and smaller. At 10 cm it is at \u22125 cm, half the "
                   "size.",
                   {{"u", "10"}}, nullptr, "magnification"),
          demoStep("A convex mirror behaves the same way: a small, upright image of a wide view. That is why it is used as a "
                   "driving mirror.",
                   {{"kind", "convex"}, {"u", "30"}}, nullptr, "v", "proud")}},
        {QStringLiteral("The concave mirror"),
         {demoStep("A concave mirror, f = 10 cm, with the object 30 cm away.", {{"kind", "concave"}, {"focal", "10"}, {"u", "30"}},
                   nullptr, nullptr),
          demoStep("Like a converging lens: a real, upside-down image 15 cm in front of the mirror, half the size.", {}, nullptr, "v"),
          demoStep("Bring the object inside F, to 5 cm: a virtual image behind the mirror, upright and twice as big. A shaving or "
                   "make-up mirror.",
                   {{"u", "5"}}, nullptr, "magnification", "proud"),
          demoStep("With the object at F, a lamp there sends out a parallel beam: how a torch or a car headlamp works.",
                   {{"u", "10"}}, nullptr, "v")}},
    };
}

} // namespace qb::optics
