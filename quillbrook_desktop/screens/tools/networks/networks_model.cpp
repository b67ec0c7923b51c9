#include "quillbrook_desktop/screens/tools/networks/networks_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/core/seeded_random.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <deque>

namespace qb::networks {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

NetLink link(const char* a, const char* b) { return {s(a), s(b)}; }

bool touches(const NetLink& l, const QString& node) { return l.first == node || l.second == node; }

} // namespace

const std::array<NetShapeInfo, 5>& netShapes() {
    static const std::array<NetShapeInfo, 5> shapes{{
        {NetShape::bus, s("bus"), s("Bus"), s("One backbone cable with a terminator at each end; every computer joins it."),
         s("Cheap and easy to extend; a break in the backbone brings the whole network down, and heavy traffic causes collisions.")},
        {NetShape::star, s("star"), s("Star"), s("Every computer has its own cable to a central hub or switch."),
         s("A broken cable cuts off only one computer, and faults are easy to find; if the hub fails, the whole network stops. It "
           "needs more cable than a bus.")},
        {NetShape::ring, s("ring"), s("Ring"), s("Each computer joins the next in a closed loop; data travels round in one direction."),
         s("No collisions, since data goes round in turn; one break or one failed computer can stop the whole ring.")},
        {NetShape::mesh, s("mesh"), s("Mesh"), s("Every computer is joined directly to every other."),
         s("Very reliable: if a link breaks, data takes another route. It needs the most cable: n(n − 1) ÷ 2 links for n computers.")},
        {NetShape::tree, s("tree"), s("Tree"), s("Star networks joined to a root hub in a hierarchy."),
         s("Easy to extend branch by branch; if the root fails, the branches cannot reach each other.")},
    }};
    return shapes;
}

const NetShapeInfo& shapeInfo(NetShape shape) { return netShapes()[std::size_t(shape)]; }

const std::array<NetFaultInfo, 3>& netFaults() {
    static const std::array<NetFaultInfo, 3> faults{{
        {NetFault::none, s("none"), s("Nothing broken")},
        {NetFault::cable, s("cable"), s("A cable breaks")},
        {NetFault::device, s("device"), s("A device fails")},
    }};
    return faults;
}

const NetFaultInfo& faultInfo(NetFault fault) { return netFaults()[std::size_t(fault)]; }

const QStringList& NetModel::computers() {
    static const QStringList names{s("A"), s("B"), s("C"), s("D"), s("E"), s("F")};
    return names;
}

bool NetModel::same(const NetLink& a, const NetLink& b) {
    return (a.first == b.first && a.second == b.second) || (a.first == b.second && a.second == b.first);
}

QStringList NetModel::nodes() const {
    QStringList list = computers();
    switch (shape) {
    case NetShape::bus:
        for (int k = 1; k <= 6; ++k) list << u'J' + QString::number(k);
        break;
    case NetShape::star: list << s("Hub"); break;
    case NetShape::tree: list << s("Root") << s("Hub 1") << s("Hub 2"); break;
    case NetShape::ring:
    case NetShape::mesh: break;
    }
    return list;
}

std::vector<NetLink> NetModel::links() const {
    const QStringList& pcs = computers();
    std::vector<NetLink> list;
    switch (shape) {
    case NetShape::bus:
        for (int k = 1; k < 6; ++k) list.emplace_back(u'J' + QString::number(k), u'J' + QString::number(k + 1));
        for (int k = 1; k <= 6; ++k) list.emplace_back(u'J' + QString::number(k), pcs[k - 1]);
        break;
    case NetShape::star:
        for (const QString& pc : pcs) list.emplace_back(s("Hub"), pc);
        break;
    case NetShape::ring:
        for (qsizetype k = 0; k < pcs.size(); ++k) list.emplace_back(pcs[k], pcs[(k + 1) % pcs.size()]);
        break;
    case NetShape::mesh:
        for (qsizetype i = 0; i < pcs.size(); ++i)
            for (qsizetype j = i + 1; j < pcs.size(); ++j) list.emplace_back(pcs[i], pcs[j]);
        break;
    case NetShape::tree:
        list = {link("Root", "Hub 1"), link("Root", "Hub 2"), link("Hub 1", "A"), link("Hub 1", "B"),
                link("Hub 1", "C"), link("Hub 2", "D"), link("Hub 2", "E"), link("Hub 2", "F")};
        break;
    }
    return list;
}

int NetModel::cables() const { return shape == NetShape::bus ? 7 : int(links().size()); }

std::optional<NetLink> NetModel::broken() const {
    if (fault != NetFault::cable) return std::nullopt;
    switch (shape) {
    case NetShape::bus: return link("J3", "J4");
    case NetShape::star: return link("Hub", "C");
    case NetShape::ring: return link("C", "D");
    case NetShape::mesh: return link("A", "D");
    case NetShape::tree: return link("Root", "Hub 2");
    }
    return std::nullopt;
}

std::optional<QString> NetModel::failed() const {
    if (fault != NetFault::device) return std::nullopt;
    if (shape == NetShape::star) return s("Hub");
    if (shape == NetShape::tree) return s("Root");
    return s("C");
}

bool NetModel::down() const {
    return (shape == NetShape::bus && fault == NetFault::cable) || (shape == NetShape::star && fault == NetFault::device) ||
           (shape == NetShape::ring && fault != NetFault::none);
}

std::vector<NetLink> NetModel::working() const {
    const auto cut = broken();
    const auto dead = failed();
    std::vector<NetLink> list;
    for (const NetLink& l : links()) {
        if (cut && same(l, *cut)) continue;
        if (dead && touches(l, *dead)) continue;
        list.push_back(l);
    }
    return list;
}

std::optional<QStringList> NetModel::route(const QString& to) const {
    if (down()) return std::nullopt;
    if (failed() == to) return std::nullopt;
    const QString from = s("A");
    if (to == from) return QStringList{from};
    if (shape == NetShape::ring) {
        const qsizetype end = computers().indexOf(to);
        if (end < 0) return std::nullopt;
        return computers().mid(0, end + 1);
    }
    QHash<QString, QStringList> neighbours;
    for (const NetLink& l : working()) {
        neighbours[l.first] << l.second;
        neighbours[l.second] << l.first;
    }
    QHash<QString, QString> cameFrom{{from, from}};
    std::deque<QString> queue{from};
    while (!queue.empty()) {
        const QString node = queue.front();
        queue.pop_front();
        if (node == to) {
            QStringList path{to};
            while (path.last() != from) path << cameFrom.value(path.last());
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (const QString& next : neighbours.value(node))
            if (!cameFrom.contains(next)) {
                cameFrom.insert(next, node);
                queue.push_back(next);
            }
    }
    return std::nullopt;
}

QStringList NetModel::reachable() const {
    QStringList list;
    for (const QString& pc : computers().mid(1))
        if (route(pc)) list << pc;
    return list;
}

const std::array<LinkSpeed, 4>& linkSpeeds() {
    static const std::array<LinkSpeed, 4> speeds{{
        {s("dialup"), s("Dial-up (56 kbps)"), 56000},
        {s("g3"), s("3G (2 Mbps)"), 2000000},
        {s("g4"), s("4G (20 Mbps)"), 20000000},
        {s("fibre"), s("Fibre (100 Mbps)"), 100000000},
    }};
    return speeds;
}

const std::array<StorageMedium, 3>& storageMedia() {
    static const std::array<StorageMedium, 3> media{{
        {s("floppy"), s("Floppy disk (1.44 MB)"), 1.44 * 1048576},
        {s("cd"), s("CD (700 MB)"), 700.0 * 1048576},
        {s("flash"), s("Flash drive (16 GB)"), 16.0 * 1073741824},
    }};
    return media;
}

const std::array<FileOrgInfo, 4>& fileOrgs() {
    static const std::array<FileOrgInfo, 4> orgs{{
        {FileOrg::serial, s("serial"), s("Serial"),
         s("Records are stored one after another in the order they arrive, not sorted. To find one, read from the start until it "
           "turns up.")},
        {FileOrg::sequential, s("sequential"), s("Sequential"),
         s("Records are stored in order of their key. Read from the start until the key is reached; good for processing every "
           "record, as in a payroll run.")},
        {FileOrg::indexed, s("indexed"), s("Indexed sequential"),
         s("Records are in key order in blocks, with an index giving the highest key in each block. Read the index, go straight to "
           "the right block, then read along it.")},
        {FileOrg::direct, s("direct"), s("Random (direct)"),
         s("Each record's address is worked out from its key (here, the key minus 2000), so it is read at once. It needs a "
           "direct-access medium such as a disk, not tape.")},
    }};
    return orgs;
}

const FileOrgInfo& orgInfo(FileOrg org) { return fileOrgs()[std::size_t(org)]; }

const std::vector<StudentRecord>& StudentRecord::all() {
    static const std::vector<StudentRecord> records = [] {
        static const char* names[] = {"Adaeze", "Bola",   "Chinedu", "Damilola", "Emeka",  "Funmilayo", "Garba",   "Halima",
                                      "Ifeoma", "Jide",   "Kemi",    "Lanre",    "Musa",   "Ngozi",     "Obinna",  "Pelumi",
                                      "Rashida", "Segun", "Tunde",   "Uche",     "Victoria", "Wale",    "Yemi",    "Zainab"};
        QList<int> keys, arrivals;
        for (int i = 0; i < 24; ++i) keys << 2001 + i, arrivals << i;
        SeededRandom keyOrder(21), arrivalOrder(8);
        keyOrder.shuffle(keys);
        arrivalOrder.shuffle(arrivals);
        std::vector<StudentRecord> list;
        for (int i = 0; i < 24; ++i) list.push_back({keys[i], s(names[i]), arrivals[i]});
        return list;
    }();
    return records;
}

std::vector<StudentRecord> StudentRecord::stored(FileOrg org) {
    std::vector<StudentRecord> list = all();
    if (org == FileOrg::serial)
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.arrival < b.arrival; });
    else
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return list;
}

std::vector<int> fileReads(FileOrg org, int key) {
    std::vector<int> reads;
    switch (org) {
    case FileOrg::serial:
    case FileOrg::sequential:
        for (const StudentRecord& r : StudentRecord::stored(org)) {
            reads.push_back(r.key);
            if (r.key == key) break;
        }
        break;
    case FileOrg::indexed: {
        reads.push_back(0);
        const int first = 2001 + (std::max(key, 2001) - 2001) / 6 * 6;
        for (int k = first; k <= std::min(key, 2024); ++k) reads.push_back(k);
        break;
    }
    case FileOrg::direct: reads.push_back(key); break;
    }
    return reads;
}

namespace data_size {

std::vector<std::pair<QString, double>> ladder(double bytes) {
    return {{s("bits"), bytes * 8}, {s("bytes"), bytes}, {s("KB"), bytes / 1024}, {s("MB"), bytes / 1048576},
            {s("GB"), bytes / 1073741824}};
}

QString time(double seconds) {
    // From a minute up the whole seconds (from an hour the whole minutes)
    // are rounded first and then split, so 119.7 s reads "2 min 0 s".
    if (seconds >= 60) {
        const double whole = std::round(seconds);
        if (whole < 3600) {
            const qint64 total = qint64(whole);
            return QString::number(total / 60) + s(" min ") + QString::number(total % 60) + s(" s");
        }
        const qint64 minutes = qint64(std::round(seconds / 60));
        return QString::number(minutes / 60) + s(" h ") + QString::number(minutes % 60) + s(" min");
    }
    return netShort(seconds, seconds >= 10 ? 1 : 2) + s(" s");
}

const QStringList& units() {
    static const QStringList list{s("bytes"), s("KB"), s("MB"), s("GB")};
    return list;
}

double toBytes(const QString& unit, double amount) {
    const qsizetype place = std::max<qsizetype>(0, units().indexOf(unit));
    return amount * std::pow(1024.0, double(place));
}

} // namespace data_size

QString netShort(double x, int places) {
    QString text = fixedText(x, places);
    text.replace(QChar(0x2212), u'-');
    return text;
}

QString netNumber(double x) { return groupedText(x, 0); }

} // namespace qb::networks
