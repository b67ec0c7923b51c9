#include "quillbrook_desktop/screens/tools/periodic/periodic_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qb::periodic {

namespace {

const QString kFamily = QStringLiteral("family");
const LabOptions kColourings{{QStringLiteral("family"), QStringLiteral("Families")},
                             {QStringLiteral("block"), QStringLiteral("Blocks")},
                             {QStringLiteral("state"), QStringLiteral("States")}};

// A widget drawn by a function of its painter and size.
class PaintBox : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QSizeF&)>;
    explicit PaintBox(Paint paint, QWidget* parent = nullptr) : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paint_(p, QSizeF(size()));
    }

private:
    Paint paint_;
};

// A see-through place the lab's pointer can find.
QWidget* marker(const char* name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

QFont headingFont(double px) {
    QFont font;
    font.setFamilies(fontFamiliesFor(QStringLiteral("Bricolage Grotesque")));
    setPixelSizeF(font, px);
    font.setWeight(QFont::ExtraBold);
    return font;
}

QWidget* vbox(QWidget* parent, int spacing = 0) {
    auto* box = parent ? parent : new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

QWidget* factView(const Fact& fact) {
    auto* box = vbox(nullptr);
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    layout->setContentsMargins(0, 5, 0, 5);
    layout->addWidget(new StyledLabel(fact.label, Qb::small()));
    auto* value = new ScriptText(fact.value);
    value->setStyle(TextStyle{14, 600, 1.35, std::nullopt, {}, QColor::fromRgba(0xFF0E1233)});
    layout->addWidget(value);
    return new LabMark(fact.label, box);
}

QWidget* trend(const QString& icon, const QString& title, const QString& words) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->setSpacing(8);
    layout->addWidget(new Icon(icon, 18, QColor::fromRgba(0xFF0B6A8A)), 0, Qt::AlignTop);
    auto* text = new StyledLabel(QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral(": </b>") + words.toHtmlEscaped(),
                                 TextStyle{13, 400, 1.4, std::nullopt, {}, QColor::fromRgba(0xFF3B4170)});
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    return row;
}

LabStep tableStep(const char* say, std::vector<std::pair<const char*, const char*>> set, const char* point,
             const char* mood = nullptr) {
    LabStep s;
    s.say = QString::fromUtf8(say);
    for (const auto& [id, value] : set) s.set.emplace_back(QString::fromUtf8(id), Json(std::string(value)));
    s.point = QString::fromUtf8(point);
    if (mood) s.mood = QString::fromUtf8(mood);
    return s;
}

} // namespace

// The grid.

PeriodicGrid::PeriodicGrid(PeriodicTool& tool, QWidget* parent)
    : QWidget(parent), tool_(tool), selected_(marker("selected", this)), legend_(marker("legend", this)) {
    setMouseTracking(true);
    setMinimumSize(180, 95);
}

int PeriodicGrid::cell() const { return cellSize(width(), height()); }

QPointF PeriodicGrid::origin() const { return QPointF(std::floor((width() - 18.0 * cell()) / 2), 0); }

const ElementInfo* PeriodicGrid::elementAt(const QPointF& at) const {
    const int s = cell();
    if (s < 1) return nullptr;
    const QPointF local = at - origin();
    for (const ElementInfo& e : ElementInfo::all())
        if (cellRect(e, s).contains(local)) return &e;
    return nullptr;
}

void PeriodicGrid::place() {
    const int s = cell();
    const QPointF o = origin();
    selected_->setGeometry(cellRect(tool_.selected(), s).translated(o).toAlignedRect());
    legend_->setGeometry(legendRect(s).translated(o).toAlignedRect());
}

void PeriodicGrid::paintEvent(QPaintEvent*) {
    const int s = cell();
    if (s < 1) return;
    const TableLook look = tool_.look();
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1|%2|%3|%4|%5x%6|%7")
                            .arg(look.selected ? look.selected->z : 0)
                            .arg(look.colourBy, look.filter ? familyKey(*look.filter) : QString(), look.search)
                            .arg(width())
                            .arg(height())
                            .arg(ratio);
    if (key != pictureKey_ || picture_.isNull()) {
        picture_ = QPixmap((QSizeF(size()) * ratio).toSize());
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter p(&picture_);
        p.translate(origin());
        paintTable(p, s, look);
        paintLegend(p, s, tool_.legend(), tool_.filter());
        pictureKey_ = key;
    }
    QPainter(this).drawPixmap(0, 0, picture_);
}

void PeriodicGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void PeriodicGrid::mouseMoveEvent(QMouseEvent* event) {
    const ElementInfo* under = elementAt(event->position());
    setCursor(under || legendFamilyAt(tool_.legend(), cell(), event->position() - origin()) ? Qt::PointingHandCursor
                                                                                              : Qt::ArrowCursor);
    if (under != tool_.hovered()) tool_.hover(under);
}

void PeriodicGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const ElementInfo* e = elementAt(event->position())) {
        tool_.pick(*e);
        return;
    }
    if (const auto family = legendFamilyAt(tool_.legend(), cell(), event->position() - origin())) tool_.tapFamily(*family);
}

void PeriodicGrid::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (tool_.hovered()) tool_.hover(nullptr);
}

// The element panel.

ElementDetail::ElementDetail(std::function<double()> spin, QWidget* parent) : QScrollArea(parent), spin_(std::move(spin)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ElementDetail::show(const ElementInfo& e, const Colours& colours) {
    if (element_ == &e && colours_ == colours) return;
    element_ = &e;
    colours_ = colours;
    ++builds_;
    facts_ = facts(e);

    auto* content = vbox(nullptr, 12);
    auto* layout = static_cast<QVBoxLayout*>(content->layout());

    // The element's box, name and family over its shells.
    auto* box = new PaintBox([z = e.z, symbol = e.symbol, colours](QPainter& p, const QSizeF& size) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(colours.fill));
        p.drawRoundedRect(QRectF(QPointF(0, 0), size), 18, 18);
        const QColor ink = QColor::fromRgba(colours.ink);
        QFont small;
        small.setFamilies(fontFamiliesFor(QStringLiteral("Lexend")));
        setPixelSizeF(small, 13);
        p.setFont(small);
        p.setPen(ink);
        p.drawText(QRectF(10, 10, size.width() - 20, 20), Qt::AlignLeft | Qt::AlignTop, QString::number(z));
        p.setFont(headingFont(38));
        p.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, symbol);
    });
    box->setFixedSize(92, 92);
    auto* names = vbox(nullptr);
    auto* namesLayout = static_cast<QVBoxLayout*>(names->layout());
    namesLayout->addStretch();
    namesLayout->addWidget(new StyledLabel(e.name, Qb::h2()));
    namesLayout->addSpacing(4);
    const FamilyLook& family = familyLook(e.family);
    namesLayout->addWidget(new StyledLabel(family.singular, TextStyle{13.5, 600, std::nullopt, std::nullopt, {}, QColor::fromRgba(family.ink)}));
    namesLayout->addSpacing(2);
    namesLayout->addWidget(new StyledLabel(QStringLiteral("Atomic number ") + QString::number(e.z), Qb::small()));
    namesLayout->addStretch();
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(14);
    headRow->addWidget(box);
    headRow->addWidget(names, 1);
    shells_ = new PaintBox([this, element = &e, colours](QPainter& p, const QSizeF& size) {
        paintShells(p, size, *element, colours, spin_ ? spin_() : 0);
    });
    shells_->setObjectName(QStringLiteral("shells"));
    shells_->setFixedHeight(190);
    auto* top = vbox(nullptr, 12);
    top->layout()->addWidget(head);
    top->layout()->addWidget(shells_);
    layout->addWidget(new qb::Panel(top, QMargins(18, 18, 18, 18)));

    auto* factsBox = vbox(nullptr);
    for (const Fact& fact : facts_) factsBox->layout()->addWidget(factView(fact));
    layout->addWidget(new qb::Panel(factsBox, QMargins(16, 16, 16, 16)));

    auto* trends = vbox(nullptr);
    trends->layout()->addWidget(new StyledLabel(QStringLiteral("TRENDS TO REMEMBER"), Qb::label(QColor::fromRgba(0xFF0B6A8A))));
    static_cast<QVBoxLayout*>(trends->layout())->addSpacing(8);
    trends->layout()->addWidget(trend(QStringLiteral("arrow_forward"), QStringLiteral("Across a period"),
                                      QStringLiteral("Atoms get smaller; ionisation energy and electronegativity rise; "
                                                     "metallic character falls.")));
    trends->layout()->addWidget(trend(QStringLiteral("arrow_downward"), QStringLiteral("Down a group"),
                                      QStringLiteral("Atoms get bigger; ionisation energy and electronegativity fall; metals "
                                                     "get more reactive, halogens less.")));
    layout->addWidget(new qb::Panel(trends, QMargins(16, 16, 16, 16), QColor::fromRgba(0xFFF0F9FF), QColor::fromRgba(0xFFBAE6FD)));
    layout->addStretch();

    delete takeWidget();
    setWidget(content);
}

// The tool.

PeriodicTool::PeriodicTool(QWidget* parent)
    : View(parent), ToolLab(this), selected_(ElementInfo::bySymbol().value(QStringLiteral("Na"))),
      frames_([this](qint64 ms) { onFrame(ms); }) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(24, 18, 24, 18);
    row->setSpacing(18);

    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("elementSearch"));
    search_->setPlaceholderText(QStringLiteral("Find: Na, sodium or 11"));
    search_->setFixedWidth(230);
    search_->addAction(glyphIcon(QStringLiteral("search"), QColor::fromRgba(palette::muted), 18), QLineEdit::LeadingPosition);
    connect(search_, &QLineEdit::textChanged, this, [this] { searched(); });
    colourSwitch_ = new Choices<QString>({{QStringLiteral("family"), QStringLiteral("Families")},
                                          {QStringLiteral("block"), QStringLiteral("Blocks")},
                                          {QStringLiteral("state"), QStringLiteral("States")}},
                                         colourBy_, [this](const QString& v) { setColourBy(v); });
    colourSwitch_->setObjectName(QStringLiteral("colourBy"));
    top->addWidget(search_);
    top->addWidget(colourSwitch_, 1);
    column->addLayout(top);
    grid_ = new PeriodicGrid(*this);
    column->addWidget(grid_, 1);

    detail_ = new ElementDetail([this] { return spin(); });
    detail_->setFixedWidth(310);
    row->addWidget(left, 1);
    row->addWidget(detail_);

    frame_ = new ToolFrame(QStringLiteral("Periodic table"), QStringLiteral("Every element: mass, group, configuration and valency"),
                           QColor::fromRgba(0xFF0891B2), QStringLiteral("grid_view"), body);
    fillTool(this, frame_);
    frame_->body()->installEventFilter(this);
    detail_->show(shown(), colours(shown()));
}

PeriodicTool::~PeriodicTool() {
    frames_.stop();
    labDetach();
}

void PeriodicTool::setFrames(TickerFactory tickers, const Clock* clock) {
    if (frames_.running()) spinBase_ = spinNow_;
    frames_.setSources(std::move(tickers), clock);
    followMotion();
}

QString PeriodicTool::search() const { return search_->text(); }

TableLook PeriodicTool::look() const { return {selected_, colourBy_, filter_, search()}; }

const LegendLayout& PeriodicTool::legend() const {
    const std::pair<QString, int> key{colourBy_, grid_->cell()};
    if (!legend_ || legend_->first != key) legend_.emplace(key, legendLayout(colourBy_, key.second));
    return legend_->second;
}

void PeriodicTool::pick(const ElementInfo& element) {
    selected_ = &element;
    markNeedsRebuild();
}

void PeriodicTool::hover(const ElementInfo* element) {
    hovered_ = element;
    markNeedsRebuild();
}

void PeriodicTool::setColourBy(const QString& colourBy) {
    colourBy_ = colourBy;
    filter_.reset();
    markNeedsRebuild();
}

void PeriodicTool::tapFamily(Family family) { setFilter(filter_ == family ? std::nullopt : std::optional(family)); }

void PeriodicTool::setFilter(std::optional<Family> family) {
    filter_ = family;
    markNeedsRebuild();
}

void PeriodicTool::setSearch(const QString& text) { search_->setText(text); }

void PeriodicTool::searched() {
    selected_ = selectionAfterSearch(selected_, filter_, search());
    markNeedsRebuild();
}

double PeriodicTool::spin() const { return spinNow_; }

void PeriodicTool::onFrame(qint64 elapsedMs) {
    spinNow_ = std::fmod(spinBase_ + double(elapsedMs) / 30000, 1.0);
    // Only the shells move: the facts and the table stay as they are.
    if (detail_ && detail_->shells()) detail_->shells()->update();
}

void PeriodicTool::followMotion() {
    const bool motion = PrefsScope::maybeOf(this) && PrefsScope::motion(this);
    if (motion && !frames_.running()) {
        spinBase_ = spinNow_;
        frames_.start();
    } else if (!motion && frames_.running()) {
        frames_.stop();
        spinBase_ = spinNow_;
    }
}

void PeriodicTool::fitPanel() { detail_->setFixedWidth(frame_->body()->width() > 1200 ? 360 : 310); }

bool PeriodicTool::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_->body() && event->type() == QEvent::Resize) fitPanel();
    return View::eventFilter(watched, event);
}

void PeriodicTool::rebuild() {
    followMotion();
    colourSwitch_->setSelected(colourBy_);
    fitPanel();
    detail_->show(shown(), colours(shown()));
    grid_->place();
    grid_->update();
}

QString PeriodicTool::nameText() const {
    const ElementInfo& e = *selected_;
    return e.name + QStringLiteral(" (") + e.symbol + QStringLiteral("), atomic number ") + QString::number(e.z) +
           QStringLiteral(", ") + familyLook(e.family).singular.toLower();
}

std::vector<LabControl> PeriodicTool::labControls() const {
    auto* self = const_cast<PeriodicTool*>(this);
    LabOptions familyOptions{{QStringLiteral("all"), QStringLiteral("All")}};
    for (Family f : families()) familyOptions.emplace_back(familyKey(f), familyLook(f).plural);
    return {
        LabControl::text({.id = QStringLiteral("element"), .label = QStringLiteral("The element (symbol, name or atomic number)"),
                          .value = [self] { return self->selected_->symbol; },
                          .set = [self](const QString& v) {
                              if (const ElementInfo* e = findElement(v)) {
                                  self->selected_ = e;
                                  self->hovered_ = nullptr;
                              }
                          },
                          .anchor = grid_->selectedMarker()}),
        LabControl::choice({.id = QStringLiteral("colour_by"), .label = QStringLiteral("Colour by"),
                            .value = [self] { return self->colourBy_; }, .options = kColourings,
                            .set = [self](const QString& v) { self->setColourBy(v); }, .anchor = colourSwitch_}),
        LabControl::choice({.id = QStringLiteral("family"), .label = QStringLiteral("Pick out a family"),
                            .value = [self] { return self->filter_ ? familyKey(*self->filter_) : QStringLiteral("all"); },
                            .options = familyOptions,
                            .set = [self](const QString& v) {
                                self->colourBy_ = kFamily;
                                self->filter_ = familyFromKey(v);
                            },
                            .anchor = grid_->legendMarker()}),
    };
}

std::vector<LabReading> PeriodicTool::labReadings() const {
    const ElementInfo& e = *selected_;
    QStringList shells;
    for (int n : e.shells()) shells << QString::number(n);
    const auto valency = e.valency();
    const auto en = e.electronegativity();
    auto text = [](const QString& s) { return Json(s.toStdString()); };
    return {
        {.id = QStringLiteral("name"), .label = QStringLiteral("The element"), .value = text(nameText()),
         .anchor = grid_->selectedMarker()},
        {.id = QStringLiteral("mass"), .label = QStringLiteral("Relative atomic mass"),
         .value = text(massText(e, QStringLiteral(" "), QStringLiteral("not set")))},
        {.id = QStringLiteral("group"), .label = QStringLiteral("Group"), .value = text(groupText(e))},
        {.id = QStringLiteral("period"), .label = QStringLiteral("Period"), .value = e.period()},
        {.id = QStringLiteral("block"), .label = QStringLiteral("Block"), .value = text(e.block() + QStringLiteral("-block"))},
        {.id = QStringLiteral("config"), .label = QStringLiteral("Electron configuration"),
         .value = text(e.configText() + (e.z >= 104 ? QStringLiteral(" (predicted)") : QString()))},
        {.id = QStringLiteral("short"), .label = QStringLiteral("Short form"),
         .value = text(e.z <= 2 ? QStringLiteral("not shown for H and He") : e.shortConfig())},
        {.id = QStringLiteral("shells"), .label = QStringLiteral("Electrons per shell"), .value = text(shells.join(QStringLiteral(", ")))},
        {.id = QStringLiteral("valency"), .label = QStringLiteral("Common valency"),
         .value = text(valency ? *valency : QStringLiteral("none shown"))},
        {.id = QStringLiteral("electronegativity"), .label = QStringLiteral("Electronegativity"),
         .value = text(en ? electronegativityText(*en) + QStringLiteral(" (Pauling)") : QStringLiteral("none shown"))},
        {.id = QStringLiteral("state"), .label = QStringLiteral("At room temperature"),
         .value = text(stateText(e) + (radioactive(e.z) ? QStringLiteral("; radioactive") : QString()))},
        {.id = QStringLiteral("lit"), .label = QStringLiteral("Picked out on the table"), .value = text(litText(filter_, search())),
         .anchor = grid_->legendMarker()},
    };
}

std::vector<LabDemo> PeriodicTool::labDemos() const {
    return {
        {QStringLiteral("Reading an element's box"),
         {tableStep("Sodium, Na: atomic number 11, so 11 protons, and 11 electrons in a neutral atom.",
               {{"colour_by", "family"}, {"element", "Na"}}, "name"),
          tableStep("The 11 electrons fill shells of 2, 8 and 1. Three shells: Period 3. One electron in the outer shell: Group 1.",
               {}, "shells", "think"),
          tableStep("That one outer electron is given away to form Na\u207A, so the valency is 1.", {}, "valency"),
          tableStep("Its relative atomic mass is 22.99; exams round it to 23.", {}, "mass", "proud")}},
        {QStringLiteral("Families that behave alike"),
         {tableStep("The alkali metals, Group 1: one outer electron each, so they react alike, and more violently down the group.",
               {{"family", "alkali"}, {"element", "K"}}, "family"),
          tableStep("The halogens, Group 7 (17): chlorine is 2, 8, 7. Seven outer electrons, so each gains one to form Cl\u207B. "
               "They get less reactive down the group.",
               {{"family", "halogen"}, {"element", "Cl"}}, "shells", "think"),
          tableStep("The noble gases: argon is 2, 8, 8, a full outer shell, so they hardly react at all.",
               {{"family", "noble"}, {"element", "Ar"}}, "shells", "proud")}},
        {QStringLiteral("Configurations and blocks"),
         {tableStep("Coloured by block: s, p, d or f is the sub-shell the last electron goes into.",
               {{"colour_by", "block"}, {"element", "K"}}, "colour_by"),
          tableStep("Potassium is 1s\u00B2 2s\u00B2 2p\u2076 3s\u00B2 3p\u2076 4s\u00B9: the 4s fills before the 3d, so K and Ca come "
               "before the transition metals.",
               {}, "config", "think"),
          tableStep("Iron is in the d-block: its last electrons go into 3d, giving 3d\u2076 4s\u00B2, shells of 2, 8, 14, 2, and "
               "valencies 2 and 3.",
               {{"element", "Fe"}}, "config", "proud")}},
    };
}

} // namespace qb::periodic
