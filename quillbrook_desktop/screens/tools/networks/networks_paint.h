#pragma once

#include "quillbrook_desktop/screens/tools/networks/networks_model.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::networks {

namespace net_colours {
inline constexpr QRgb ink = 0xFF1B1F3B;
inline constexpr QRgb green = 0xFF16A34A;
inline constexpr QRgb pale = 0xFFE2E8F0;
inline constexpr QRgb slate = 0xFF94A3B8;
inline constexpr QRgb muted = 0xFF64748B;
inline constexpr QRgb red = 0xFFDC2626;
inline constexpr QRgb indigo = 0xFF4F46E5;
} // namespace net_colours

// Where each node of the network stands on a canvas of this size.
QHash<QString, QPointF> netPlaces(NetShape shape, const QSizeF& size);

// How a link is drawn: green and 4 wide on the route, pale when dead, else
// slate (6 wide for the bus's backbone, 2.4 otherwise); a broken link keeps
// its colour and gets a gap and a cross.
struct LinkLook {
    QRgb colour;
    double width;
    bool broken;
};
LinkLook linkLook(const NetModel& net, const NetLink& link, const std::optional<QStringList>& route);

// A computer is dim when dead or cut off; the destination is lit green
// when the message gets there.
struct ComputerLook {
    bool dim;
    bool destination;
};
ComputerLook computerLook(const NetModel& net, const QString& name, const QString& destination);

// The envelope's centre at this progress (0 on A, 1 on the destination);
// none without a route of two nodes or more.
std::optional<QPointF> envelopeAt(const std::optional<QStringList>& route, const QHash<QString, QPointF>& places, double progress);

// "A → D: A → Hub → D", or "A cannot reach D".
QString networkCaption(const NetModel& net, const QString& destination);

// The network with the message moving along its route.
class NetworkPainter {
public:
    NetworkPainter(NetModel net, QString destination, double progress)
        : net_(net), destination_(std::move(destination)), progress_(progress) {}
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const NetworkPainter& previous) const;

private:
    NetModel net_;
    QString destination_;
    double progress_;
};

// The storage line of the size drawing and the note under its bar.
struct StorageTexts {
    long long copies;
    double share;  // of the medium one file takes, 0 to 1
    QString line;  // "35 whole files fit on a CD (700 MB)" or "Too big for a …"
    QString note;  // "One file uses 2.86% of it."
};
StorageTexts storageTexts(double bytes, const StorageMedium& medium);
// A ladder value as the drawing and the readings write it: netNumber from 1
// up, netShort to 6 places below.
QString ladderValue(double value);

// The same file in every unit, the transfer bar and the storage bar.
class SizesPainter {
public:
    SizesPainter(double bytes, const LinkSpeed& speed, const StorageMedium& medium, double progress)
        : bytes_(bytes), speed_(&speed), medium_(&medium), progress_(progress) {}
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const SizesPainter& previous) const;

private:
    double bytes_;
    const LinkSpeed* speed_;
    const StorageMedium* medium_;
    double progress_;
};

// What the file drawing shows at a progress: the reads shown so far and
// its heading.
struct FileView {
    std::vector<StudentRecord> records;  // in stored order
    std::vector<int> reads;              // all of them
    int shown = 0;                       // how many of them are lit
    QString heading;

    bool isRead(int key) const;
    // The record's place among the record reads (the index read not
    // counted), from 1; 0 when it is not read yet.
    int readNumber(int key) const;
};
FileView fileView(FileOrg org, int key, double progress);

// The 24 records with the reads lit in turn (and the index of an indexed
// sequential file).
class FilePainter {
public:
    FilePainter(FileOrg org, int key, double progress) : org_(org), key_(key), progress_(progress) {}
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const FilePainter& previous) const {
        return previous.org_ != org_ || previous.key_ != key_ || previous.progress_ != progress_;
    }

private:
    FileOrg org_;
    int key_;
    double progress_;
};

// The catalogue tile: a star of six computers round an amber hub.
void drawNetworksTile(ToolArtCanvas& canvas);

} // namespace qb::networks
