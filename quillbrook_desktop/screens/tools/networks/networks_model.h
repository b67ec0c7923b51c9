#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace qb::networks {

// The five topologies, in chip order.
enum class NetShape { bus, star, ring, mesh, tree };

struct NetShapeInfo {
    NetShape shape;
    QString name;         // its lab key
    QString label;        // "Star"
    QString description;  // the clue of a practice question
    QString note;         // its strengths and weaknesses
};
const std::array<NetShapeInfo, 5>& netShapes();
const NetShapeInfo& shapeInfo(NetShape shape);

// What goes wrong, in chip order.
enum class NetFault { none, cable, device };

struct NetFaultInfo {
    NetFault fault;
    QString name;
    QString label;  // "A cable breaks"
};
const std::array<NetFaultInfo, 3>& netFaults();
const NetFaultInfo& faultInfo(NetFault fault);

// An undirected link between two nodes.
using NetLink = std::pair<QString, QString>;

// A network of six computers A to F in a topology, with one fault or none:
// every answer is worked out afresh from the two.
struct NetModel {
    NetShape shape = NetShape::star;
    NetFault fault = NetFault::none;

    // The six computers, in order.
    static const QStringList& computers();
    // Whether two links join the same two nodes, in either order.
    static bool same(const NetLink& a, const NetLink& b);

    // In drawing order: the computers, then the junctions or hubs.
    QStringList nodes() const;
    std::vector<NetLink> links() const;
    // The cables the topology needs: the bus's backbone counts as one.
    int cables() const;
    // The cable that breaks, with the cable fault.
    std::optional<NetLink> broken() const;
    // The device that fails, with the device fault.
    std::optional<QString> failed() const;
    // Whether the fault stops the whole network.
    bool down() const;
    // The links that still carry data, in link order.
    std::vector<NetLink> working() const;
    // The nodes a message from A passes to reach `to`, A first; none when
    // it cannot get through. The ring runs one way; the others take the
    // shortest path, breadth first in link order.
    std::optional<QStringList> route(const QString& to) const;
    // The computers B to F that A has a route to, in order.
    QStringList reachable() const;
};

// A connection: shared constants, compared by identity.
struct LinkSpeed {
    QString id;
    QString label;
    double bitsPerSecond;
};
const std::array<LinkSpeed, 4>& linkSpeeds();

// A storage medium: shared constants, compared by identity.
struct StorageMedium {
    QString id;
    QString label;
    double bytes;
};
const std::array<StorageMedium, 3>& storageMedia();

// The four file organisations, in chip order.
enum class FileOrg { serial, sequential, indexed, direct };

struct FileOrgInfo {
    FileOrg org;
    QString name;
    QString label;
    QString description;
};
const std::array<FileOrgInfo, 4>& fileOrgs();
const FileOrgInfo& orgInfo(FileOrg org);

// One of the 24 sample records.
struct StudentRecord {
    int key = 0;      // the admission number, 2001 to 2024
    QString name;
    int arrival = 0;  // its place in the order the records came in

    // Built once from fixed seeds, so every run has the same serial order.
    static const std::vector<StudentRecord>& all();
    // The records in the order a file of that organisation holds them:
    // by arrival for a serial file, by key for the others.
    static std::vector<StudentRecord> stored(FileOrg org);
};

// The reads made to find `key`, in order; 0 stands for the index read.
std::vector<int> fileReads(FileOrg org, int key);

namespace data_size {
// The size in bits, bytes, KB, MB and GB.
std::vector<std::pair<QString, double>> ladder(double bytes);
// "8.39 s", "1 min 24 s", "1 h 30 min".
QString time(double seconds);
// The units in order: bytes, KB, MB, GB.
const QStringList& units();
// The amount × 1,024 to the power of the unit's place.
double toBytes(const QString& unit, double amount);
} // namespace data_size

// The tool's text of a fraction: `places` decimals, trailing zeros and a
// bare point dropped, the ASCII "-".
QString netShort(double x, int places = 2);
// A whole number with "," between groups of three and "−" (U+2212).
QString netNumber(double x);

} // namespace qb::networks
