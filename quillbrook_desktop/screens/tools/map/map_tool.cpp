#include "quillbrook_desktop/screens/tools/map/map_tool.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/map/map_paint.h"
#include "quillbrook_desktop/screens/tools/map/map_question.h"
#include "quillbrook_desktop/screens/tools/map/map_texts.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace qb {

using namespace map;

namespace {

constexpr QRgb kBrown = 0xFF92400E;
constexpr QRgb kNavy = 0xFF0E1233;
const QList<int> kScales{10000, 25000, 50000, 100000, 250000};

double tenths(double v) { return std::round(v * 10) / 10; }

LabOptions scaleOptions()
{
    LabOptions out;
    for (int s : kScales)
        out.push_back({QString::number(s), scaleLabel(s)});
    return out;
}

// A Panel of result tiles with a divider between them.
QWidget* tilePanel(const QList<QWidget*>& tiles)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype k = 0; k < tiles.size(); ++k) {
        if (k > 0) {
            auto* line = new QWidget;
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: #E2E8F0;"));
            column->addSpacing(10);
            column->addWidget(line);
            column->addSpacing(11);
        }
        column->addWidget(tiles[k]);
    }
    return new Panel(body);
}

QWidget* smallText(const QString& text)
{
    auto* label = new StyledLabel(text, Qb::small());
    label->setWordWrap(true);
    return label;
}

void checkChips(QWidget* section, const std::function<bool(const QString&)>& selected)
{
    if (!section)
        return;
    for (auto* chip : section->findChildren<QAbstractButton*>())
        chip->setChecked(selected(chip->text()));
}

} // namespace

MapTool::MapTool(std::uint64_t seed, QWidget* parent)
    : View(parent), ToolLab(this), feature_(MapLand::findFeature(QStringLiteral("trig"))),
      landform_(Landform::find(QStringLiteral("cone"))), section_(MapSection::find(QStringLiteral("hill")))
{
    practice_ = new PracticeState({.form = PracticeForm::ChoiceOnly, .next = practiceMaker(&map_question::random)},
                                  seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Map reading"),
         .subtitle = QStringLiteral("Scale and distance, grid references, relief from contours, cross-sections, "
                                    "gradient and intervisibility on a topographical map"),
         .colour = QColor::fromRgba(kBrown),
         .icon = QStringLiteral("terrain"),
         .modes = {{.name = QStringLiteral("scale"),
                    .label = QStringLiteral("Scale"),
                    .left = [this] { return scaleLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintScale(p, r, scale_, mapCm_); }},
                   {.name = QStringLiteral("grid"),
                    .label = QStringLiteral("Grid"),
                    .left = [this] { return gridLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintMap(p, r, cross(), nullptr); }},
                   {.name = QStringLiteral("relief"),
                    .label = QStringLiteral("Relief"),
                    .left = [this] { return reliefLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintRelief(p, r, *landform_); }},
                   {.name = QStringLiteral("section"),
                    .label = QStringLiteral("Section"),
                    .left = [this] { return sectionLeft(); },
                    .paint = [this](QPainter& p, const QRectF& r) { paintMap(p, r, std::nullopt, section_); }},
                   practiseMode(*practice_)},
         .onModeChanged = [this](const QString&) { markNeedsRebuild(); }},
        this);
    fillTool(this, screen_);
    drawnMode_ = screen_->mode();
    drawn_ = drawing();
}

MapTool::~MapTool() { labDetach(); }

QList<QWidget*> MapTool::scaleLeft()
{
    QList<QWidget*> chips;
    for (int s : kScales)
        chips << sectionChip(scaleLabel(s), s == scale_, [this, s] {
            scale_ = s;
            markNeedsRebuild();
        });
    scaleChips_ = choiceSection(QStringLiteral("THE SCALE"), chips);
    cmRow_ = new SliderRow({.label = QStringLiteral("Distance on the map"),
                            .value = mapCm_,
                            .min = 0.5,
                            .max = 20,
                            .divisions = 195,
                            .colour = QColor::fromRgba(kBrown),
                            .valueText = mapKm(mapCm_) + QStringLiteral(" cm"),
                            .onChanged = [this](double v) {
                                mapCm_ = tenths(v);
                                markNeedsRebuild();
                            }});
    wordsTile_ = new ResultTile(QStringLiteral("In words"), scaleInWords(scale_), "or " + scalePerKm(scale_),
                                QColor::fromRgba(kBrown));
    groundTile_ = new ResultTile(QStringLiteral("On the ground"), groundDistance(mapCm_, scale_),
                                 groundWorking(mapCm_, scale_), QColor::fromRgba(kNavy));
    return {scaleChips_, cmRow_, tilePanel({wordsTile_, groundTile_}),
            smallText(QString::fromUtf8(
                "To change a map distance to a ground distance, multiply by the scale's denominator and turn the "
                "centimetres into kilometres (÷ 100 000). A curved road is measured with a thread or the edge of a "
                "sheet of paper, then laid on the linear scale. An area is the number of grid squares times the "
                "area of one square."))};
}

QList<QWidget*> MapTool::gridLeft()
{
    QList<QWidget*> chips;
    for (const MapFeature& f : MapLand::features())
        chips << sectionChip(f.name, false, [this, &f] { find(f); });
    featureChips_ = choiceSection(QStringLiteral("FIND"), chips);
    eastRow_ = new SliderRow({.label = QStringLiteral("Easting"),
                              .value = east_,
                              .min = 20,
                              .max = 29.9,
                              .divisions = 99,
                              .colour = QColor::fromRgba(kBrown),
                              .valueText = placesText(east_, 1),
                              .onChanged = [this](double v) { setEast(v); }});
    northRow_ = new SliderRow({.label = QStringLiteral("Northing"),
                               .value = north_,
                               .min = 40,
                               .max = 47.9,
                               .divisions = 79,
                               .colour = QColor::fromRgba(kBrown),
                               .valueText = placesText(north_, 1),
                               .onChanged = [this](double v) { setNorth(v); }});
    grTile_ = new ResultTile(QStringLiteral("Grid reference"), MapFeature::gridReference(cross()),
                             gridWorking(east_, north_), QColor::fromRgba(kBrown));
    hereTile_ = new ResultTile(QStringLiteral("At this point"), MapLand::whatIsAt(cross()),
                               heightHere(MapLand::height(east_, north_)), QColor::fromRgba(kNavy));
    refreshViews();
    return {featureChips_, eastRow_, northRow_, tilePanel({grTile_, hereTile_}),
            smallText(QStringLiteral(
                "Eastings are the lines numbered along the bottom, read first (\"along the corridor, then up the "
                "stairs\"); northings are numbered up the side. A four-figure reference names a square by the lines "
                "on its west and south sides; a six-figure one adds the tenths across and up the square."))};
}

QList<QWidget*> MapTool::reliefLeft()
{
    QList<QWidget*> chips;
    for (const Landform& l : Landform::all())
        chips << sectionChip(l.name, &l == landform_, [this, &l] {
            landform_ = &l;
            markNeedsRebuild();
        });
    landformChips_ = choiceSection(QStringLiteral("THE LANDFORM"), chips);
    patternTile_ = new ResultTile(QStringLiteral("The contours"), landform_->name, landform_->looks,
                                  QColor::fromRgba(kBrown));
    return {landformChips_, tilePanel({patternTile_}),
            smallText(QStringLiteral(
                "A contour joins places of the same height above sea level; the contour interval is the difference "
                "between neighbouring contours (50 m here). The closer the contours, the steeper the slope. Spot "
                "heights and trigonometrical stations give the height of single points."))};
}

QList<QWidget*> MapTool::sectionLeft()
{
    QList<QWidget*> chips;
    for (const MapSection& s : MapSection::all())
        chips << sectionChip(s.name, &s == section_, [this, &s] {
            section_ = &s;
            markNeedsRebuild();
        });
    sectionChips_ = choiceSection(QStringLiteral("THE SECTION"), chips);
    gradientTile_ = new ResultTile(QStringLiteral("Average gradient"), {}, {}, QColor::fromRgba(kBrown));
    sightTile_ = new ResultTile(QStringLiteral("Can B be seen from A?"), {}, {}, {});
    refreshViews();
    return {sectionChips_, tilePanel({gradientTile_, sightTile_}),
            smallText(QString::fromUtf8(
                "To draw a section, lay a strip of paper along A–B, mark where it crosses each contour and write the "
                "height, then lay the strip along the base of a graph and plot each mark at its height. Join the "
                "points smoothly. Gradient = vertical interval ÷ horizontal equivalent, as 1 in N."))};
}

void MapTool::find(const MapFeature& feature)
{
    feature_ = &feature;
    east_ = feature.position.x();
    north_ = feature.position.y();
    markNeedsRebuild();
}

void MapTool::setEast(double v)
{
    east_ = safeClamp(tenths(v), 20, 29.9);
    markNeedsRebuild();
}

void MapTool::setNorth(double v)
{
    north_ = safeClamp(tenths(v), 40, 47.9);
    markNeedsRebuild();
}

void MapTool::refreshViews()
{
    checkChips(scaleChips_, [this](const QString& text) { return text == scaleLabel(scale_); });
    if (cmRow_) {
        cmRow_->setValue(mapCm_, mapKm(mapCm_) + QStringLiteral(" cm"));
    }
    if (wordsTile_) {
        wordsTile_->setValue(scaleInWords(scale_));
        wordsTile_->setNote("or " + scalePerKm(scale_));
    }
    if (groundTile_) {
        groundTile_->setValue(groundDistance(mapCm_, scale_));
        groundTile_->setNote(groundWorking(mapCm_, scale_));
    }
    const bool onFeature = feature_->position == cross();
    checkChips(featureChips_, [this, onFeature](const QString& text) { return onFeature && text == feature_->name; });
    if (eastRow_) {
        eastRow_->setValue(east_, placesText(east_, 1));
    }
    if (northRow_) {
        northRow_->setValue(north_, placesText(north_, 1));
    }
    if (grTile_) {
        grTile_->setValue(MapFeature::gridReference(cross()));
        grTile_->setNote(gridWorking(east_, north_));
    }
    if (hereTile_) {
        hereTile_->setValue(MapLand::whatIsAt(cross()));
        hereTile_->setNote(heightHere(MapLand::height(east_, north_)));
    }
    checkChips(landformChips_, [this](const QString& text) { return text == landform_->name; });
    if (patternTile_) {
        patternTile_->setValue(landform_->name);
        patternTile_->setNote(landform_->looks);
    }
    checkChips(sectionChips_, [this](const QString& text) { return text == section_->name; });
    if (gradientTile_) {
        gradientTile_->setValue("1 in " + QString::number(section_->oneIn()));
        gradientTile_->setNote(gradientWorking(*section_));
    }
    if (sightTile_) {
        const bool clear = !section_->blockedAt();
        sightTile_->setValue(clear ? QStringLiteral("Yes") : QStringLiteral("No"));
        sightTile_->setNote(sightWorking(*section_));
        sightTile_->setColour(QColor::fromRgba(clear ? 0xFF05603A : 0xFFC01048));
    }
}

map::MapDrawing MapTool::drawing() const
{
    const QString& mode = screen_->mode();
    if (mode == QLatin1String("scale"))
        return ScalePicture{.scale = scale_, .mapCm = mapCm_};
    if (mode == QLatin1String("grid"))
        return MapPicture{.cross = cross()};
    if (mode == QLatin1String("section"))
        return MapPicture{.section = section_};
    if (mode == QLatin1String("relief"))
        return ReliefPicture{.landform = landform_};
    return std::monostate{};
}

void MapTool::rebuild()
{
    refreshViews();
    // A new mode comes with a new canvas that paints itself; within a mode
    // the drawing repaints only when what it shows has changed.
    const MapDrawing now = drawing();
    if (screen_->mode() == drawnMode_ && shouldRepaint(now, drawn_)) {
        // A step of the grid mode's point repaints its old and new places
        // only; the map under them is the same.
        const auto* was = std::get_if<MapPicture>(&drawn_);
        const auto* is = std::get_if<MapPicture>(&now);
        ToolCanvas* canvas = screen_->canvas();
        if (canvas && was && is && was->cross && is->cross && was->section == is->section && !is->section)
            canvas->update(crossChange(QSizeF(canvas->size()), *was->cross, *is->cross));
        else
            screen_->refresh();
        ++drawingRefreshes_;
    }
    drawnMode_ = screen_->mode();
    drawn_ = now;
}

std::vector<LabControl> MapTool::labControls() const
{
    auto* self = const_cast<MapTool*>(this);
    LabOptions features, landforms, sections;
    for (const MapFeature& f : MapLand::features())
        features.push_back({f.id, f.name});
    for (const Landform& l : Landform::all())
        landforms.push_back({l.id, l.name});
    for (const MapSection& s : MapSection::all())
        sections.push_back({s.id, s.name});
    return {screen_->modeControl(),
            LabControl::choice({.id = QStringLiteral("rf"),
                                .label = QStringLiteral("The scale"),
                                .value = [self] { return QString::number(self->scale_); },
                                .options = scaleOptions(),
                                .set = [self](const QString& v) { self->scale_ = v.toInt(); },
                                .mode = QStringLiteral("scale")}),
            LabControl::number({.id = QStringLiteral("map_cm"),
                                .label = QStringLiteral("Distance on the map"),
                                .value = [self] { return self->mapCm_; },
                                .min = 0.5,
                                .max = 20,
                                .step = 0.1,
                                .set = [self](double v) { self->mapCm_ = tenths(v); },
                                .unit = QStringLiteral("cm"),
                                .mode = QStringLiteral("scale")}),
            LabControl::choice({.id = QStringLiteral("feature"),
                                .label = QStringLiteral("Find"),
                                .value = [self] { return self->feature_->id; },
                                .options = features,
                                .set = [self](const QString& v) {
                                    if (const MapFeature* f = MapLand::findFeature(v)) self->find(*f);
                                },
                                .mode = QStringLiteral("grid")}),
            LabControl::number({.id = QStringLiteral("east"),
                                .label = QStringLiteral("Easting"),
                                .value = [self] { return self->east_; },
                                .min = 20,
                                .max = 29.9,
                                .step = 0.1,
                                .set = [self](double v) { self->setEast(v); },
                                .mode = QStringLiteral("grid")}),
            LabControl::number({.id = QStringLiteral("north"),
                                .label = QStringLiteral("Northing"),
                                .value = [self] { return self->north_; },
                                .min = 40,
                                .max = 47.9,
                                .step = 0.1,
                                .set = [self](double v) { self->setNorth(v); },
                                .mode = QStringLiteral("grid")}),
            LabControl::choice({.id = QStringLiteral("landform"),
                                .label = QStringLiteral("The landform"),
                                .value = [self] { return self->landform_->id; },
                                .options = landforms,
                                .set = [self](const QString& v) {
                                    if (const Landform* l = Landform::find(v)) self->landform_ = l;
                                },
                                .mode = QStringLiteral("relief")}),
            LabControl::choice({.id = QStringLiteral("section"),
                                .label = QStringLiteral("The section"),
                                .value = [self] { return self->section_->id; },
                                .options = sections,
                                .set = [self](const QString& v) {
                                    if (const MapSection* s = MapSection::find(v)) self->section_ = s;
                                },
                                .mode = QStringLiteral("section")}),
            practice_->newQuestionControl()};
}

std::vector<LabReading> MapTool::labReadings() const
{
    QObject* bench = screen_->panel();
    const auto mode = [](const char* m) { return std::optional<QString>(QString::fromLatin1(m)); };
    const std::optional<double> blocked = section_->blockedAt();
    std::vector<LabReading> readings{
        {.id = "words", .label = "In words", .value = scaleWordsReading(scale_), .mode = mode("scale")},
        {.id = "ground", .label = "On the ground", .value = groundWorking(mapCm_, scale_), .mode = mode("scale")},
        {.id = "bar", .label = "The linear scale", .value = linearScaleReading(scale_), .mode = mode("scale"),
         .anchor = bench},
        {.id = "gr", .label = "Grid reference",
         .value = MapFeature::gridReference(cross()) + ". " + gridWorking(east_, north_), .mode = mode("grid")},
        {.id = "here", .label = "At this point",
         .value = MapLand::whatIsAt(cross()) + ". " + heightHere(MapLand::height(east_, north_)),
         .mode = mode("grid")},
        {.id = "map", .label = "The map", .value = mapReading(), .mode = mode("grid"), .anchor = bench},
        {.id = "pattern", .label = "The contours", .value = landform_->name + ": " + landform_->looks,
         .mode = mode("relief")},
        {.id = "land", .label = "The land", .value = landReading(*landform_), .mode = mode("relief"),
         .anchor = bench},
        {.id = "section_line", .label = "The section", .value = sectionLineReading(*section_),
         .mode = mode("section"), .anchor = bench},
        {.id = "gradient", .label = "Average gradient",
         .value = "1 in " + QString::number(section_->oneIn()) + ". " + gradientWorking(*section_),
         .mode = mode("section")},
        {.id = "sight", .label = "Can B be seen from A?",
         .value = QString(blocked ? "No" : "Yes") + ". " + sightWorking(*section_), .mode = mode("section")},
    };
    for (auto& reading : practice_->labReadings())
        readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> MapTool::labDemos() const
{
    const auto step = [](const char* json) { return LabStep::fromJson(Json::parse(json)); };
    return {
        {QStringLiteral("Reading a scale"),
         {step(R"({"say": "A scale of 1:50 000 means 1 cm on the map is 50 000 cm on the ground: half a kilometre. So 2 cm stand for 1 km.", "set": {"mode": "scale", "rf": "50000"}, "point": "words"})"),
          step(R"({"say": "Two places 7.4 cm apart on the map: 7.4 × 50 000 = 370 000 cm, which is 3.7 km.", "set": {"map_cm": 7.4}, "point": "ground", "mood": "think"})"),
          step(R"({"say": "On a 1:25 000 map the same 7.4 cm is only half as far: 1.85 km.", "set": {"rf": "25000"}, "point": "ground", "mood": "proud"})")}},
        {QStringLiteral("Grid references"),
         {step(R"({"say": "Eastings first. The trigonometrical station is east of line 23 by two tenths of a square: 232.", "set": {"mode": "grid", "feature": "trig"}, "point": "gr"})"),
          step(R"({"say": "Then northings: north of line 45 by eight tenths: 458. Its grid reference is 232458.", "set": {}, "point": "gr", "mood": "think"})"),
          step(R"({"say": "The school: 24 and no tenths, then 41 and six tenths: 240416.", "set": {"feature": "school"}, "point": "here", "mood": "proud"})")}},
        {QStringLiteral("Reading relief"),
         {step(R"({"say": "A spur: the contours bend into a V that points down to lower ground.", "set": {"mode": "relief", "landform": "spur"}, "point": "land"})"),
          step(R"({"say": "A valley: now the V points up to higher ground, and a river runs along it.", "set": {"landform": "valley"}, "point": "pattern", "mood": "think"})"),
          step(R"({"say": "An escarpment: contours crowded on the steep scarp, wide apart on the gentle dip slope.", "set": {"landform": "escarpment"}, "point": "land", "mood": "proud"})")}},
        {QStringLiteral("A cross-section"),
         {step(R"({"say": "A section across the hill, from A in the west to B in the valley. Each contour the line crosses gives one point of the profile.", "set": {"mode": "section", "section": "hill"}, "point": "section_line"})"),
          step(R"({"say": "From A you cannot see B: the hill rises above the line of sight.", "set": {}, "point": "sight", "mood": "think"})"),
          step(R"({"say": "Up the escarpment: the land rises 211 m in 3.6 km, about 1 in 17.", "set": {"section": "scarp"}, "point": "gradient", "mood": "proud"})")}},
    };
}

void drawMap(ToolArtCanvas& c)
{
    const double cx = c.cx, h = c.h;
    QColor faintWhite(Qt::white);
    faintWhite.setAlphaF(0.22);
    c.p.setPen(QPen(faintWhite, 1.5));
    for (double x : {cx - 60, cx - 20, cx + 20, cx + 60})
        c.p.drawLine(QPointF(x, 8), QPointF(x, h - 8));
    c.p.setBrush(Qt::NoBrush);
    for (double s : {40.0, 28.0, 16.0}) {
        QPen pen;
        if (s == 16) {
            pen = QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        } else {
            QColor ring(Qt::white);
            ring.setAlphaF(0.45);
            pen = QPen(ring, 2);
        }
        c.p.setPen(pen);
        c.p.drawEllipse(QPointF(cx - 22, h / 2), 1.7 * s / 2, 2.2 * s / 2);
    }
    QPainterPath river(QPointF(cx + 72, 8));
    river.quadTo(QPointF(cx + 34, h / 2), QPointF(cx + 64, h - 8));
    c.p.setPen(QPen(QColor::fromRgba(0xFFFFD27A), 3, Qt::SolidLine, Qt::RoundCap));
    c.p.drawPath(river);
}

} // namespace qb
