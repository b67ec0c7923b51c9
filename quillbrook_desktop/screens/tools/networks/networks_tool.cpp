#include "quillbrook_desktop/screens/tools/networks/networks_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/networks/networks_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/row_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace qb::networks {

namespace {

const QString kNetworks = QStringLiteral("networks");
const QString kSizes = QStringLiteral("sizes");
const QString kFiles = QStringLiteral("files");
const QString kPractise = QStringLiteral("practise");

constexpr QRgb kTool = 0xFF4F46E5;
constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kGreen = 0xFF05603A;
constexpr QRgb kRed = 0xFFC01048;

enum Drawing { networkDrawing, sizesDrawing, filesDrawing };

QString w8(const char* text) { return QString::fromUtf8(text); }
Json jt(const QString& value) { return Json(value.toStdString()); }
QColor rgba(QRgb c) { return QColor::fromRgba(c); }

ResultTile* resultTile(const QString& label, QRgb colour) { return new ResultTile(label, {}, QString(), rgba(colour)); }

// The results card with a divider between each two tiles.
QWidget* resultsPanel(const QList<QWidget*>& tiles) {
    QList<QWidget*> items;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        if (i > 0) items << dividerBand();
        items << tiles[i];
    }
    return tool_column::results(items);
}


// The name of the record with this key.
QString nameOf(int key) {
    for (const StudentRecord& r : StudentRecord::all())
        if (r.key == key) return r.name;
    return {};
}

} // namespace

double Progress::at(qint64 nowMs) const {
    if (!startMs) return 1;
    const double t = safeClamp(double(nowMs - *startMs) / std::max(1, durationMs), 0, 1);
    if (!eased || t >= 1) return t;
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(t);
}

NetworksTool::NetworksTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), clock_(clock ? clock : &Clock::system()),
      frames_([this](qint64) { onFrame(); }, std::move(tickers), clock) {
    network_.eased = true;
    // Every question is judged by its one pick (choiceCheck).
    practice_ = new PracticeState({.form = PracticeForm::ChoiceOnly, .next = practiceMaker(&NetworkQuestion::random)}, seed, this);
    watch(practice_);

    screen_ = new ToolScreen(
        {.title = w8("Networks and files"),
         .subtitle = w8("Network topologies and what happens when they break, bits and bytes, download times and storage, and how "
                        "files are organised and searched"),
         .colour = rgba(kTool),
         .icon = w8("lan"),
         .modes = {{.name = kNetworks, .label = w8("Networks"), .left = [this] { return networksLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintDrawing(p, s, networkDrawing); })},
                   {.name = kSizes, .label = w8("Sizes"), .left = [this] { return sizesLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintDrawing(p, s, sizesDrawing); })},
                   {.name = kFiles, .label = w8("Files"), .left = [this] { return filesLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintDrawing(p, s, filesDrawing); })},
                   practiseMode(*practice_)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

NetworksTool::~NetworksTool() {
    frames_.stop();
    labDetach();
}

void NetworksTool::setFrames(TickerFactory tickers, const Clock* clock) {
    frames_.setSources(std::move(tickers), clock);
    clock_ = clock ? clock : &Clock::system();
    // The animations start afresh on the new clock.
    networkKey_.reset();
    sizesKey_.reset();
    filesKey_.reset();
    changed();
}

qint64 NetworksTool::now() const { return clock_->monotonicMs(); }

void NetworksTool::setShape(NetShape shape) {
    shape_ = shape;
    changed();
}

void NetworksTool::setFault(NetFault fault) {
    fault_ = fault;
    changed();
}

void NetworksTool::setDestination(const QString& to) {
    if (!NetModel::computers().mid(1).contains(to)) return;
    destination_ = to;
    changed();
}

void NetworksTool::send() {
    ++sends_;
    changed();
}

void NetworksTool::setSize(double size) {
    if (!std::isfinite(size)) return;
    size_ = int(safeClamp(std::round(size), 1, 999));
    changed();
}

void NetworksTool::setUnit(const QString& unit) {
    if (!data_size::units().contains(unit)) return;
    unit_ = unit;
    changed();
}

void NetworksTool::setSpeed(int index) {
    if (index < 0 || index >= int(linkSpeeds().size())) return;
    speed_ = index;
    changed();
}

void NetworksTool::setMedium(int index) {
    if (index < 0 || index >= int(storageMedia().size())) return;
    medium_ = index;
    changed();
}

void NetworksTool::setOrganisation(FileOrg org) {
    org_ = org;
    changed();
}

void NetworksTool::setTarget(double key) {
    if (!std::isfinite(key)) return;
    target_ = int(safeClamp(std::round(key), 2001, 2024));
    changed();
}

QString NetworksTool::routeText() const {
    const NetModel model = net();
    if (const auto route = model.route(destination_))
        return w8("A → ") + destination_ + w8(": ") + route->join(w8(" → ")) +
               (shape_ == NetShape::ring ? w8(", round the ring one way") : QString()) + u'.';
    return w8("A cannot reach ") + destination_ + w8(": ") +
           (model.down() ? w8("the whole network is down") : w8("there is no working path")) + u'.';
}

QString NetworksTool::transferWorking() const {
    const double b = bytes();
    return netShort(size_) + u' ' + unit_ + w8(" = ") + netNumber(b) + w8(" bytes × 8 = ") + netNumber(b * 8) + w8(" bits; ÷ ") +
           netNumber(speed().bitsPerSecond) + w8(" bits a second = ") + data_size::time(b * 8 / speed().bitsPerSecond);
}

long long NetworksTool::fits() const { return (long long)std::floor(medium().bytes / bytes() + 1e-9); }

int NetworksTool::sizesMs() const {
    const double t = bytes() * 8 / speed().bitsPerSecond;
    return int(std::lround(safeClamp(std::log(t + 1) / std::log(1e6) * 2700 + 300, 300, 3000)));
}

int NetworksTool::filesMs() const { return int(fileReads(org_, target_).size()) * 120 + 200; }

double NetworksTool::networkProgress() const { return network_.at(now()); }
double NetworksTool::sizesProgress() const { return sizes_.at(now()); }
double NetworksTool::filesProgress() const { return files_.at(now()); }

void NetworksTool::paintDrawing(QPainter& p, const QSizeF& size, int which) {
    ++paints_;
    switch (which) {
    case networkDrawing: NetworkPainter(net(), destination_, networkProgress()).paint(p, size); break;
    case sizesDrawing: SizesPainter(bytes(), speed(), medium(), sizesProgress()).paint(p, size); break;
    default: FilePainter(org_, target_, filesProgress()).paint(p, size); break;
    }
}

// Restarts each drawing's progress whose shown values changed since the
// last rebuild; a change of mode changes none of them.
void NetworksTool::restartChanged() {
    const bool motion = PrefsScope::motionIfProvided(this);
    auto restart = [&](Progress& progress, std::optional<QString>& key, const QString& now, int duration) {
        if (key == now) return;
        key = now;
        progress.durationMs = duration;
        progress.startMs = motion ? std::optional<qint64>(this->now()) : std::nullopt;
    };
    restart(network_, networkKey_,
            QStringList{QString::number(sends_), shapeInfo(shape_).name, faultInfo(fault_).name, destination_}.join(u' '), networkMs());
    restart(sizes_, sizesKey_, QStringList{QString::number(size_), unit_, speed().id}.join(u' '), sizesMs());
    restart(files_, filesKey_, orgInfo(org_).name + u' ' + QString::number(target_), filesMs());
    const qint64 t = now();
    const bool moving = network_.at(t) < 1 || sizes_.at(t) < 1 || files_.at(t) < 1;
    if (moving && !frames_.running()) frames_.start();
}

void NetworksTool::onFrame() {
    const qint64 t = now();
    if (network_.at(t) >= 1 && sizes_.at(t) >= 1 && files_.at(t) >= 1) frames_.stop();
    // Only the drawing moves: the column stays as it is.
    if (screen_ && screen_->canvas()) screen_->canvas()->update();
}

QList<QWidget*> NetworksTool::networksLeft() {
    QList<QWidget*> shapes, faults, tos;
    for (const NetShapeInfo& info : netShapes()) {
        const NetShape shape = info.shape;
        shapes << sectionChip(info.label, shape == shape_, [this, shape] { setShape(shape); });
    }
    for (const NetFaultInfo& info : netFaults()) {
        const NetFault fault = info.fault;
        faults << sectionChip(info.label, fault == fault_, [this, fault] { setFault(fault); });
    }
    for (const QString& pc : NetModel::computers().mid(1)) tos << sectionChip(pc, pc == destination_, [this, pc] { setDestination(pc); });
    shapeChips_ = choiceSection(w8("THE TOPOLOGY"), shapes);
    faultChips_ = choiceSection(w8("WHAT GOES WRONG"), faults);
    toChips_ = choiceSection(w8("SEND FROM A TO"), tos);
    QPushButton* sendButton = kindButton(w8("Send a message"), ButtonKind::filled, w8("send"), Qt::white);
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
    messageTile_ = resultTile(w8("The message"), kGreen);
    reachTile_ = resultTile(w8("A can reach"), kInk);
    cablesTile_ = resultTile(w8("Cables"), kTool);
    fill();
    return {shapeChips_, faultChips_, toChips_, leftAligned(sendButton),
            stackedColumn({{10, resultsPanel({messageTile_, reachTile_, cablesTile_})}})};
}

QList<QWidget*> NetworksTool::sizesLeft() {
    sizeRow_ = new SliderRow({.label = w8("File size"), .value = double(size_), .min = 1, .max = 999, .divisions = 998,
                              .colour = rgba(kTool), .valueText = netShort(size_) + u' ' + unit_,
                              .onChanged = [this](double v) {
                                  if (int(safeClamp(std::round(v), 1, 999)) != size_) setSize(v);
                              }});
    QList<QWidget*> units, speeds, media;
    for (const QString& unit : data_size::units()) units << sectionChip(unit, unit == unit_, [this, unit] { setUnit(unit); });
    for (int i = 0; i < int(linkSpeeds().size()); ++i)
        speeds << sectionChip(linkSpeeds()[std::size_t(i)].label, i == speed_, [this, i] { setSpeed(i); });
    for (int i = 0; i < int(storageMedia().size()); ++i)
        media << sectionChip(storageMedia()[std::size_t(i)].label, i == medium_, [this, i] { setMedium(i); });
    unitChips_ = choiceSection(w8("UNIT"), units);
    speedChips_ = choiceSection(w8("THE CONNECTION"), speeds);
    mediumChips_ = choiceSection(w8("THE STORAGE"), media);
    timeTile_ = resultTile(w8("Time to send it"), kTool);
    fitsTile_ = resultTile(w8("Files that fit"), kInk);
    fill();
    return {sizeRow_, unitChips_, speedChips_, mediumChips_, resultsPanel({timeTile_, fitsTile_}),
            stackedColumn({{10, tool_column::note(w8("8 bits = 1 byte; 4 bits = 1 nibble. 1 KB = 1,024 bytes, 1 MB = 1,024 KB, 1 GB = 1,024 "
                                              "MB, 1 TB = 1,024 GB. Connection speeds are in bits a second (1 Mbps = 1,000,000 bits "
                                              "a second), so multiply a file's bytes by 8 before dividing."))}})};
}

QList<QWidget*> NetworksTool::filesLeft() {
    QList<QWidget*> orgs;
    for (const FileOrgInfo& info : fileOrgs()) {
        const FileOrg org = info.org;
        orgs << sectionChip(info.label, org == org_, [this, org] { setOrganisation(org); });
    }
    orgChips_ = choiceSection(w8("FILE ORGANISATION"), orgs);
    targetRow_ = new SliderRow({.label = w8("Admission number to find"), .value = double(target_), .min = 2001, .max = 2024,
                                .divisions = 23, .colour = rgba(kTool), .valueText = QString::number(target_),
                                .onChanged = [this](double v) {
                                    if (int(safeClamp(std::round(v), 2001, 2024)) != target_) setTarget(v);
                                },
                                .typeable = false});
    readsTile_ = resultTile(w8("Records read"), kTool);
    howTile_ = resultTile(w8("How it is found"), kInk);
    fill();
    return {orgChips_, targetRow_, resultsPanel({readsTile_, howTile_}),
            stackedColumn({{10, tool_column::note(w8("A field is one item (a name); a record is all the fields about one student; a file is a "
                                              "set of records. The key field (the admission number) is different for every record. A "
                                              "master file holds the lasting data; a transaction file holds the changes that update "
                                              "it."))}})};
}

void NetworksTool::rebuild() {
    restartChanged();
    fill();
    screen_->refresh();
}

void NetworksTool::fill() {
    const NetModel model = net();
    if (shapeChips_) markChosen(shapeChips_, shapeInfo(shape_).label);
    if (faultChips_) markChosen(faultChips_, faultInfo(fault_).label);
    if (toChips_) markChosen(toChips_, destination_);
    if (messageTile_) {
        const bool delivered = model.route(destination_).has_value();
        messageTile_->setValue(delivered ? w8("Delivered") : w8("Cannot get through"));
        messageTile_->setColour(rgba(delivered ? kGreen : kRed));
        messageTile_->setNote(routeText());
    }
    if (reachTile_) {
        const QStringList reach = model.reachable();
        reachTile_->setValue(QString::number(reach.size()) + w8(" of 5"));
        reachTile_->setNote(reach.isEmpty() ? w8("No computer.") : reach.join(w8(", ")));
    }
    if (cablesTile_) {
        cablesTile_->setValue(QString::number(model.cables()));
        cablesTile_->setNote(shapeInfo(shape_).note);
    }

    if (sizeRow_) sizeRow_->setValue(size_, netShort(size_) + u' ' + unit_);
    if (unitChips_) markChosen(unitChips_, unit_);
    if (speedChips_) markChosen(speedChips_, speed().label);
    if (mediumChips_) markChosen(mediumChips_, medium().label);
    if (timeTile_) {
        timeTile_->setValue(data_size::time(bytes() * 8 / speed().bitsPerSecond));
        timeTile_->setNote(transferWorking());
    }
    if (fitsTile_) {
        fitsTile_->setValue(netNumber(double(fits())));
        fitsTile_->setNote(w8("Whole files of ") + netShort(size_) + u' ' + unit_ + w8(" on a ") + medium().label + u'.');
    }

    if (orgChips_) markChosen(orgChips_, orgInfo(org_).label);
    if (targetRow_) targetRow_->setValue(target_, QString::number(target_));
    if (readsTile_) {
        readsTile_->setValue(QString::number(fileReads(org_, target_).size()));
        readsTile_->setNote(w8("Found ") + QString::number(target_) + w8(": ") + nameOf(target_) + u'.' +
                            (org_ == FileOrg::indexed ? w8(" One read for the index, then along the block.") : QString()));
    }
    if (howTile_) {
        howTile_->setValue(orgInfo(org_).label);
        howTile_->setNote(orgInfo(org_).description);
    }
}

std::vector<LabControl> NetworksTool::labControls() const {
    auto* self = const_cast<NetworksTool*>(this);
    LabOptions shapes, faults, tos, units, speeds, media, orgs;
    for (const NetShapeInfo& info : netShapes()) shapes.emplace_back(info.name, info.label);
    for (const NetFaultInfo& info : netFaults()) faults.emplace_back(info.name, info.label);
    for (const QString& pc : NetModel::computers().mid(1)) tos.emplace_back(pc, pc);
    for (const QString& unit : data_size::units()) units.emplace_back(unit, unit);
    for (const LinkSpeed& speed : linkSpeeds()) speeds.emplace_back(speed.id, speed.label);
    for (const StorageMedium& medium : storageMedia()) media.emplace_back(medium.id, medium.label);
    for (const FileOrgInfo& info : fileOrgs()) orgs.emplace_back(info.name, info.label);
    return {
        screen_->modeControl(),
        LabControl::choice({.id = w8("topology"), .label = w8("The topology"), .value = [self] { return shapeInfo(self->shape_).name; },
                            .options = shapes,
                            .set = [self](const QString& v) {
                                for (const NetShapeInfo& info : netShapes())
                                    if (info.name == v) self->setShape(info.shape);
                            },
                            .mode = kNetworks}),
        LabControl::choice({.id = w8("fault"), .label = w8("What goes wrong"), .value = [self] { return faultInfo(self->fault_).name; },
                            .options = faults,
                            .set = [self](const QString& v) {
                                for (const NetFaultInfo& info : netFaults())
                                    if (info.name == v) self->setFault(info.fault);
                            },
                            .mode = kNetworks}),
        LabControl::choice({.id = w8("to"), .label = w8("Send from A to"), .value = [self] { return self->destination_; }, .options = tos,
                            .set = [self](const QString& v) { self->setDestination(v); }, .mode = kNetworks}),
        LabControl::action({.id = w8("send"), .label = w8("Send a message"), .run = [self] { self->send(); }, .mode = kNetworks}),
        LabControl::number({.id = w8("size"), .label = w8("File size"), .value = [self] { return double(self->size_); }, .min = 1,
                            .max = 999, .step = 1, .set = [self](double v) { self->setSize(v); }, .mode = kSizes}),
        LabControl::choice({.id = w8("unit"), .label = w8("Unit"), .value = [self] { return self->unit_; }, .options = units,
                            .set = [self](const QString& v) { self->setUnit(v); }, .mode = kSizes}),
        LabControl::choice({.id = w8("speed"), .label = w8("The connection"), .value = [self] { return self->speed().id; },
                            .options = speeds,
                            .set = [self](const QString& v) {
                                for (int i = 0; i < int(linkSpeeds().size()); ++i)
                                    if (linkSpeeds()[std::size_t(i)].id == v) self->setSpeed(i);
                            },
                            .mode = kSizes}),
        LabControl::choice({.id = w8("medium"), .label = w8("The storage"), .value = [self] { return self->medium().id; },
                            .options = media,
                            .set = [self](const QString& v) {
                                for (int i = 0; i < int(storageMedia().size()); ++i)
                                    if (storageMedia()[std::size_t(i)].id == v) self->setMedium(i);
                            },
                            .mode = kSizes}),
        LabControl::choice({.id = w8("organisation"), .label = w8("File organisation"), .value = [self] { return orgInfo(self->org_).name; },
                            .options = orgs,
                            .set = [self](const QString& v) {
                                for (const FileOrgInfo& info : fileOrgs())
                                    if (info.name == v) self->setOrganisation(info.org);
                            },
                            .mode = kFiles}),
        LabControl::number({.id = w8("target"), .label = w8("Admission number to find"), .value = [self] { return double(self->target_); },
                            .min = 2001, .max = 2024, .step = 1, .set = [self](double v) { self->setTarget(v); }, .mode = kFiles}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> NetworksTool::labReadings() const {
    const NetModel model = net();
    const QStringList reach = model.reachable();
    QString network = shapeInfo(shape_).description;
    if (fault_ != NetFault::none) {
        const QString what = fault_ == NetFault::device ? model.failed().value_or(QString())
                                                        : model.broken()->first + QChar(0x2013) + model.broken()->second;
        network += u' ' + faultInfo(fault_).label + w8(" (") + what + w8(").");
    }
    QStringList ladder;
    for (const auto& [unit, value] : data_size::ladder(bytes())) ladder << ladderValue(value) + u' ' + unit;
    const auto reads = fileReads(org_, target_);
    QPointer<QObject> bench = screen_->panel();
    std::vector<LabReading> readings{
        {.id = w8("route"), .label = w8("The message"), .value = jt(routeText()), .mode = kNetworks},
        {.id = w8("reach"), .label = w8("A can reach"),
         .value = jt(reach.isEmpty() ? w8("no computer") : QString::number(reach.size()) + w8(" of 5 computers: ") + reach.join(w8(", "))),
         .mode = kNetworks},
        {.id = w8("cables"), .label = w8("Cables"),
         .value = jt(QString::number(model.cables()) + w8(" cables for 6 computers in a ") + shapeInfo(shape_).label.toLower() +
                     w8(". ") + shapeInfo(shape_).note),
         .mode = kNetworks},
        {.id = w8("network"), .label = w8("The network"), .value = jt(network), .mode = kNetworks, .anchor = bench},
        {.id = w8("ladder"), .label = w8("In every unit"), .value = jt(ladder.join(w8(" = "))), .mode = kSizes, .anchor = bench},
        {.id = w8("transfer"), .label = w8("Time to send it"), .value = jt(transferWorking() + w8(" over ") + speed().label),
         .mode = kSizes},
        {.id = w8("fits"), .label = w8("Files that fit"),
         .value = jt(QString::number(fits()) + w8(" whole files on a ") + medium().label), .mode = kSizes},
        {.id = w8("found"), .label = w8("Records read"),
         .value = jt(QString::number(reads.size()) + w8(" to find ") + QString::number(target_) + w8(" in a ") +
                     orgInfo(org_).label.toLower() + w8(" file. ") + orgInfo(org_).description),
         .mode = kFiles},
        {.id = w8("file"), .label = w8("The file"), .value = jt(w8("twenty-four student records, the reads lit in turn")), .mode = kFiles,
         .anchor = bench},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> NetworksTool::labDemos() const {
    return {
        {w8("Topologies when things break"),
         {demoStep("A star: every computer has its own cable to the hub. A message from A to D goes through the hub.",
                   {{"mode", "networks"}, {"topology", "star"}, {"fault", "none"}, {"to", "D"}}, "send", "route"),
          demoStep("If the hub fails, nothing gets through: the whole star stops.", {{"fault", "device"}}, "send", "reach", "think"),
          demoStep("In a mesh, break the cable from A to D and the message simply goes round through another computer. Reliable, but "
                   "it needs fifteen cables for six computers.",
                   {{"topology", "mesh"}, {"fault", "cable"}}, "send", "cables", "proud")}},
        {w8("Bits, bytes and download time"),
         {demoStep("A 20 MB file: 20 × 1,024 × 1,024 bytes, and 8 bits in every byte.",
                   {{"mode", "sizes"}, {"size", "20"}, {"unit", "MB"}, {"speed", "g4"}}, nullptr, "ladder"),
          demoStep("Over 4G at 20 megabits a second it takes about 8.4 seconds. Speeds are in bits; file sizes in bytes.", {}, nullptr,
                   "transfer", "think"),
          demoStep("Over 3G at 2 megabits a second, ten times as long.", {{"speed", "g3"}}, nullptr, "transfer", "proud")}},
        {w8("Finding a record"),
         {demoStep("A serial file keeps records in the order they came: we read from the start until 2017 turns up.",
                   {{"mode", "files"}, {"organisation", "serial"}, {"target", "2017"}}, nullptr, "found"),
          demoStep("Sorted by key, a sequential file still reads from the start, but in order.", {{"organisation", "sequential"}}, nullptr,
                   "file", "think"),
          demoStep("Indexed sequential: read the index, jump to the right block. Direct: work out the address from the key and read it "
                   "at once.",
                   {{"organisation", "direct"}}, nullptr, "found", "proud")}},
    };
}

} // namespace qb::networks
