#pragma once

#include "quillbrook_desktop/screens/tools/government/government_model.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace qb {
struct ToolArtCanvas;
}

namespace qb::government {

// --- The bill on its way ----------------------------------------------------

// Where the bill drawing puts its stops and the moving bill, for a canvas of
// this size, the bill and its progress in stops (3.5: halfway from the
// fourth stop to the fifth).
struct BillStop {
    BillStage stage;
    QPointF centre;
    double radius = 14;
    std::optional<int> routeIndex;  // none: a road this bill does not take
    bool reached = false;
};

// One lane of the bill drawing: the first house, the other house or the
// President, with its name and colour.
struct BillLane {
    QString name;
    Argb colour = 0;
};

struct BillLayout {
    double laneGap = 0;  // 0 or less: no room, nothing is drawn
    std::array<BillLane, 3> lanes{};
    std::vector<BillStop> stops;        // in the order drawn
    std::vector<QPointF> track;         // the route's stops in order
    std::vector<QPointF> progressLine;  // from the first stop to the progress point
    QPointF bill;                       // the progress point
    bool sheet = false;                 // whether the bill itself is drawn
    QString status;                     // the line under the title
};

BillLayout billLayout(const QSizeF& size, const Bill& bill, double progress);
void paintBill(QPainter& painter, const QSizeF& size, const Bill& bill, double progress);

// The colour of a house's lane: the Senate red, the House green.
Argb houseColour(bool senate);

// --- The arms of government --------------------------------------------------

// One arrow of the checks drawing: its curve, how many checks it carries and
// how it is drawn.
struct CheckArrow {
    Arm from;
    Arm to;
    int count = 0;
    QPointF start, control, end;
    bool selected = false;
    bool dashed = false;     // a selected arm's pair without a check
    QString pill;            // "1 check", "5 checks", "none"; empty unless selected
};

struct ChecksLayout {
    double radius = 0;
    std::array<QPointF, 3> centres{};  // by Arm
    bool presidential = true;
    QString title;
    std::vector<CheckArrow> arrows;
};

ChecksLayout checksLayout(const QSizeF& size, Arm selected, double morph);
void paintChecks(QPainter& painter, const QSizeF& size, Arm selected, double morph);

// --- Votes and seats -----------------------------------------------------------

// The card width of the constituency grid, and whether it is compact.
double cardWidth(double width);
inline bool compactCards(double width) { return cardWidth(width) < 110; }
// The two lines of a constituency's card.
std::pair<QString, QString> cardLines(const Election& election, int constituency, VoteSystem system, bool compact);
QString electionTitle(VoteSystem system);

void paintElection(QPainter& painter, const QSizeF& size, const Election& election, VoteSystem system);

// The catalogue tile: a domed public building on its steps.
void drawGovernmentTile(ToolArtCanvas& canvas);

} // namespace qb::government
