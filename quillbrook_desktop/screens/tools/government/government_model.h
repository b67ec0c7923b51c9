#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QtGlobal>

namespace qb::government {

// A colour as 0xAARRGGBB (the model has no GUI types).
using Argb = quint32;

// A text written in the source as UTF-8, and a whole number as plain digits.
inline QString s(const char* text) { return QString::fromUtf8(text); }
inline QString num(long long value) { return QString::number(value); }

// The houses of the National Assembly and the two-thirds a bill needs in
// each to pass again over the President's refusal.
inline constexpr int kSenators = 109;
inline constexpr int kRepresentatives = 360;

// One stop on a bill's way: the house (lane 0 the first house, 1 the other,
// 2 the President), its place along the lane (0 left to 4 right) and what
// the screens and the drawing say of it.
struct BillStage {
    QString id;
    int lane = 0;
    double position = 0;
    QString title;
    QString shortLabel;
    QString text;
    bool betweenLanes = false;  // only the stop of a bill defeated at second reading
};

// A bill walked through the National Assembly: the choices that decide its
// fate and the stop it has reached. Everything else is worked out from
// these on every call.
struct Bill {
    bool startsInSenate = true;
    bool passesSecondReading = true;
    bool amended = false;         // by the other house
    bool presidentSigns = true;
    int senateVotes = 80;         // 0 .. 109, when passed again
    int repsVotes = 250;          // 0 .. 360, when passed again
    int stop = 0;                 // index into route()

    // 3, 12, 13 or 14 stops.
    std::vector<BillStage> route() const;
    // The stop at `stop`, held to the route.
    BillStage stage() const;
    bool done() const;
    bool isLaw() const;
    bool isDead() const;
    bool overridden() const;
    // How the second vote failed, without the closing ": the bill dies.".
    QString shortOf() const;
    // "Law", "Dead" or "On its way".
    QString status() const;

    // Runs `update` and puts the bill back on its route: a bill that had
    // reached its end stays at the end of the new route, any other keeps its
    // stop unless the route became shorter.
    void change(const std::function<void(Bill&)>& update);
    // One stop on; nothing at the last stop.
    void next();
    void toEnd();
    // Back to the first stop; the choices stay.
    void restart();

    // The least whole number not below two-thirds of n.
    static int twoThirds(int n);
    // The route of the longest bill (amended, refused, passed again): every
    // stop any route can visit.
    static std::vector<BillStage> every();
};

// The arms of government, with their lab keys and texts.
enum class Arm { legislature, executive, judiciary };
inline constexpr std::array<Arm, 3> kArms{Arm::legislature, Arm::executive, Arm::judiciary};

QString armName(Arm arm);       // "legislature"
QString label(Arm arm);         // "The legislature"
QString shortName(Arm arm);     // "Legislature"
QString role(Arm arm);          // "makes laws"
// Who holds the arm in the presidential or the parliamentary system.
QString body(Arm arm, bool presidential);
Argb armColour(Arm arm);
std::optional<Arm> armNamed(const QString& name);

// One check of one arm on another, in one system.
struct PowerCheck {
    Arm checker;
    Arm target;
    QString title;
    QString text;
    bool presidential;

    // The fixed table of 24 checks, in order.
    static const std::vector<PowerCheck>& table();
    // The checks made by `arm` in that system, in table order.
    static std::vector<PowerCheck> by(Arm arm, bool presidential);
};

// The features of the two systems, as the checks mode lists them.
const QStringList& presidentialFeatures();
const QStringList& parliamentaryFeatures();

enum class VoteSystem { simple, absolute, pr };
inline constexpr std::array<VoteSystem, 3> kVoteSystems{VoteSystem::simple, VoteSystem::absolute, VoteSystem::pr};

QString systemName(VoteSystem system);   // "simple"
QString label(VoteSystem system);        // "Simple majority"
std::optional<VoteSystem> systemNamed(const QString& name);

// The four parties, A to D.
inline constexpr int kParties = 4;
inline constexpr int kSeats = 10;
QString partyLetter(int party);
Argb partyColour(int party);

using Counts = std::array<int, kParties>;

// Ten constituencies' votes for four parties, turned into seats. Every value
// is worked out from the votes on each call. A zero total gives no quota and
// no proportional seats; an empty constituency elects nobody and gives
// shares of 0.
struct Election {
    std::vector<Counts> votes;

    int constituencies() const { return int(votes.size()); }
    int cast(int i) const;
    // Parties by votes in constituency i, most first; ties to the lower letter.
    std::array<int, kParties> order(int i) const;
    int winner(int i) const { return order(i)[0]; }
    // The winner has more than half the votes cast.
    bool majority(int i) const;
    // The winner's share of the constituency's votes, to the nearest whole
    // per cent (0 for an empty one).
    int winnerPercent(int i) const;

    Counts totals() const;
    long long total() const;
    // The party's per cent of all votes; 0 when none were cast.
    double share(int party) const;
    // total ÷ 10; none when no votes were cast.
    std::optional<double> quota() const;
    Counts fullQuotas() const;
    std::array<double, kParties> remainders() const;
    // Parties by remainder, largest first (ties to the lower letter), as many
    // as there are seats left after the full quotas.
    std::vector<int> remainderSeats() const;
    Counts seats(VoteSystem system) const;
    // Constituencies with votes but no majority.
    int secondBallots() const;
};

// A preset result of the ten constituencies: per cent shares of A to D.
struct ElectionResult {
    QString key;
    QString title;
    QString blurb;
    std::array<Counts, 10> shares;

    // The votes after a swing of that many points from A to B (negative: B
    // to A), never more than the party has.
    std::vector<Counts> votes(int swing) const;

    static const std::array<int, 10>& constituencyVotes();
    static const std::vector<ElectionResult>& presets();
    static const ElectionResult* withKey(const QString& key);
};

// The proportional working on one line: the quota, each party's full
// quotas and remainder, and where the seats left go.
QString quotaWorking(const Election& election);

// A whole number grouped in threes with "," and "−" for a minus.
QString govNumber(long long n);
// A per cent with one decimal kept: "40.0%".
QString percentText(double percent);

} // namespace qb::government
