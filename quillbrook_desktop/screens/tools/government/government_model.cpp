#include "quillbrook_desktop/screens/tools/government/government_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qb::government {

namespace {


QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

} // namespace

// --- The bill -------------------------------------------------------------

std::vector<BillStage> Bill::route() const {
    const QString h1 = startsInSenate ? s("the Senate") : s("the House of Representatives");
    const QString h2 = startsInSenate ? s("the House of Representatives") : s("the Senate");
    std::vector<BillStage> r;
    r.push_back({"first", 0, 0, s("First reading"), s("1st reading"),
                 s("In ") + h1 + s(" the Clerk reads out the bill's title. There is no debate; the bill is printed and "
                                   "given to every member.")});
    r.push_back({"second", 0, 1, s("Second reading"), s("2nd reading"),
                 s("The sponsor explains the bill's general principles; members debate them and vote. A bill defeated "
                   "here dies.")});
    if (!passesSecondReading) {
        r.push_back({"dead", 0, 1.5, s("Defeated"), s("Dies"),
                     s("Defeated at second reading in ") + h1 + s(": the bill dies here."), true});
        return r;
    }
    r.push_back({"committee", 0, 2, s("Committee stage"), s("Committee"),
                 s("A committee goes through the bill clause by clause, may hold a public hearing, and amends it.")});
    r.push_back({"report", 0, 3, s("Report stage"), s("Report"),
                 s("The committee reports the bill and its amendments; the house debates them and votes on each.")});
    r.push_back({"third", 0, 4, s("Third reading"), s("3rd reading"),
                 s("The bill is read in its final form; only changes of wording are allowed. A final vote passes it.")});
    r.push_back({"other_first", 1, 4, s("First reading in ") + h2, s("1st reading"),
                 capitalised(h2) + s(" takes the bill through the same five stages, starting with the first reading.")});
    r.push_back({"other_second", 1, 3, s("Second reading"), s("2nd reading"),
                 s("Its members debate the bill's principles and vote.")});
    r.push_back({"other_committee", 1, 2, s("Committee stage"), s("Committee"),
                 s("Its own committee goes through the bill clause by clause.")});
    r.push_back({"other_report", 1, 1, s("Report stage"), s("Report"),
                 s("The committee reports; the house votes on the amendments.")});
    r.push_back({"other_third", 1, 0, s("Third reading"), s("3rd reading"),
                 amended ? capitalised(h2) + s(" passes the bill with amendments of its own: the two houses now hold "
                                               "different versions.")
                         : capitalised(h2) + s(" passes the bill exactly as it came.")});
    if (amended)
        r.push_back({"harmonise", 2, 0, s("Harmonising the two versions"), s("Conference"),
                     s("The first house considers the amendments. Where the houses still differ, a conference committee "
                       "of members from both agrees one text, and each house adopts it.")});
    r.push_back({"assent", 2, 4.0 / 3, s("Presidential assent"), s("The President"),
                 s("The Clerk of the National Assembly sends the bill to the President, who has 30 days to sign it "
                   "(assent) or withhold assent.")});
    if (presidentSigns) {
        r.push_back({"act", 2, 4, s("An Act of the National Assembly"), s("Act"),
                     s("The President signed it: the bill is now an Act, a law of the Federation.")});
        return r;
    }
    r.push_back({"override", 2, 8.0 / 3, s("Passing it again"), s("Override"),
                 s("The President withheld assent. The bill becomes law only if each house passes it again by a "
                   "two-thirds majority: ") +
                     num(twoThirds(kSenators)) + s(" of the ") + num(kSenators) + s(" senators and ") +
                     num(twoThirds(kRepresentatives)) + s(" of the ") + num(kRepresentatives) +
                     s(" representatives. Votes for it: ") + num(senateVotes) + s(" senators, ") + num(repsVotes) +
                     s(" representatives.")});
    if (overridden())
        r.push_back({"act", 2, 4, s("An Act of the National Assembly"), s("Act"),
                     s("Passed again by two-thirds of each house, it is law without the President's assent.")});
    else
        r.push_back({"dead", 2, 4, s("Not passed again"), s("Dies"), shortOf() + s(": the bill dies.")});
    return r;
}

BillStage Bill::stage() const {
    const auto r = route();
    Q_ASSERT(stop >= 0 && stop < int(r.size()));
    return r[std::size_t(std::clamp(stop, 0, int(r.size()) - 1))];
}

bool Bill::done() const { return stop >= int(route().size()) - 1; }
bool Bill::isLaw() const { return done() && stage().id == u"act"; }
bool Bill::isDead() const { return done() && stage().id == u"dead"; }

bool Bill::overridden() const {
    return senateVotes >= twoThirds(kSenators) && repsVotes >= twoThirds(kRepresentatives);
}

QString Bill::shortOf() const {
    const int needS = twoThirds(kSenators), needR = twoThirds(kRepresentatives);
    if (senateVotes < needS && repsVotes < needR)
        return s("Only ") + num(senateVotes) + s(" senators and ") + num(repsVotes) +
               s(" representatives voted for it again, short of two-thirds in both houses");
    if (senateVotes < needS) return s("Only ") + num(senateVotes) + s(" senators voted for it again, short of ") + num(needS);
    return s("Only ") + num(repsVotes) + s(" representatives voted for it again, short of ") + num(needR);
}

QString Bill::status() const {
    if (isLaw()) return s("Law");
    if (isDead()) return s("Dead");
    return s("On its way");
}

void Bill::change(const std::function<void(Bill&)>& update) {
    const bool atEnd = stop >= int(route().size()) - 1;
    update(*this);
    const int last = int(route().size()) - 1;
    stop = atEnd ? last : std::clamp(stop, 0, last);
}

void Bill::next() {
    if (!done()) ++stop;
}

void Bill::toEnd() { stop = int(route().size()) - 1; }
void Bill::restart() { stop = 0; }

int Bill::twoThirds(int count) { return (2 * count + 2) / 3; }

std::vector<BillStage> Bill::every() {
    Bill reference;
    reference.startsInSenate = true;
    reference.passesSecondReading = true;
    reference.amended = true;
    reference.presidentSigns = false;
    reference.senateVotes = 80;
    reference.repsVotes = 250;
    return reference.route();
}

// --- The arms and their checks -------------------------------------------

QString armName(Arm arm) {
    switch (arm) {
    case Arm::legislature: return s("legislature");
    case Arm::executive: return s("executive");
    case Arm::judiciary: return s("judiciary");
    }
    return {};
}

QString label(Arm arm) { return s("The ") + armName(arm); }
QString shortName(Arm arm) { return capitalised(armName(arm)); }

QString role(Arm arm) {
    switch (arm) {
    case Arm::legislature: return s("makes laws");
    case Arm::executive: return s("carries out laws");
    case Arm::judiciary: return s("interprets laws");
    }
    return {};
}

QString body(Arm arm, bool presidential) {
    switch (arm) {
    case Arm::legislature: return presidential ? s("the National Assembly") : s("Parliament");
    case Arm::executive: return presidential ? s("the President and ministers") : s("the Prime Minister and cabinet");
    case Arm::judiciary: return s("the courts");
    }
    return {};
}

Argb armColour(Arm arm) {
    switch (arm) {
    case Arm::legislature: return 0xFF7C3AED;
    case Arm::executive: return 0xFFB45309;
    case Arm::judiciary: return 0xFF1D4ED8;
    }
    return 0xFF000000;
}

std::optional<Arm> armNamed(const QString& name) {
    for (Arm arm : kArms)
        if (armName(arm) == name) return arm;
    return std::nullopt;
}

const std::vector<PowerCheck>& PowerCheck::table() {
    using A = Arm;
    static const std::vector<PowerCheck> rows{
        {A::legislature, A::executive, s("Approves the budget"),
         s("The President lays the budget (the Appropriation Bill) before the National Assembly; no money is spent "
           "until it is passed."), true},
        {A::legislature, A::executive, s("Confirms ministers and ambassadors"),
         s("The Senate must confirm the people the President names as ministers and ambassadors."), true},
        {A::legislature, A::executive, s("Impeachment"),
         s("The National Assembly can remove the President for gross misconduct: two-thirds of the members of each "
           "house must vote for it."), true},
        {A::legislature, A::executive, s("Overrides a veto"),
         s("A bill the President will not sign becomes law if each house passes it again by two-thirds."), true},
        {A::legislature, A::executive, s("Investigates"),
         s("Its committees can investigate ministries and agencies and summon officials to answer."), true},
        {A::legislature, A::judiciary, s("Confirms the top judges"),
         s("The Senate confirms the Chief Justice of Nigeria and the Justices of the Supreme Court."), true},
        {A::legislature, A::judiciary, s("Removes the Chief Justice"),
         s("The President can remove the Chief Justice only when two-thirds of the Senate ask for it."), true},
        {A::legislature, A::judiciary, s("Makes the laws courts apply"),
         s("The courts enforce the laws the National Assembly makes, and it can change a law after a court has ruled "
           "on it, within the constitution."), true},
        {A::executive, A::legislature, s("Veto"),
         s("The President can withhold assent from a bill the National Assembly has passed."), true},
        {A::executive, A::legislature, s("Proposes bills and the budget"),
         s("The President sends executive bills and the budget, and so shapes much of what the National Assembly "
           "debates."), true},
        {A::executive, A::judiciary, s("Appoints judges"),
         s("The President appoints the Chief Justice and the Justices of the Supreme Court on the advice of the "
           "National Judicial Council, with the Senate's confirmation."), true},
        {A::executive, A::judiciary, s("Prerogative of mercy"),
         s("The President can pardon a person the courts have convicted, or shorten the sentence."), true},
        {A::judiciary, A::legislature, s("Judicial review of laws"),
         s("The courts can declare a law that goes against the constitution void, to the extent that it does."), true},
        {A::judiciary, A::legislature, s("Interprets laws"),
         s("The courts decide what a law means when a case turns on it."), true},
        {A::judiciary, A::executive, s("Judicial review of actions"),
         s("The courts can declare an action of the President, a minister or an agency unconstitutional or beyond its "
           "powers (ultra vires)."), true},
        {A::judiciary, A::executive, s("Election petitions"),
         s("The courts decide disputes over the election of the President and governors."), true},
        {A::legislature, A::executive, s("Vote of no confidence"),
         s("If the House of Commons votes that it has no confidence in the government, the Prime Minister must resign "
           "or call an election."), false},
        {A::legislature, A::executive, s("Question time"),
         s("Ministers sit in Parliament and must answer members' questions; the Prime Minister every week."), false},
        {A::legislature, A::executive, s("Passes the budget"), s("Taxes and spending need the approval of Parliament."),
         false},
        {A::legislature, A::judiciary, s("Changes the law"),
         s("Parliament can pass a new Act to change the law a court has applied."), false},
        {A::executive, A::legislature, s("Dissolution"),
         s("The Prime Minister can ask the monarch to dissolve Parliament and call an early election."), false},
        {A::executive, A::legislature, s("Leads the majority"),
         s("The cabinet are the leaders of the majority party: through party discipline (the whips) they decide most "
           "of what Parliament passes."), false},
        {A::executive, A::judiciary, s("Appointments"),
         s("Judges are appointed by the monarch on the advice of ministers, from candidates an independent commission "
           "selects."), false},
        {A::judiciary, A::executive, s("Judicial review"),
         s("The courts can rule that a minister acted beyond the powers the law gives."), false},
    };
    return rows;
}

std::vector<PowerCheck> PowerCheck::by(Arm arm, bool presidential) {
    std::vector<PowerCheck> out;
    for (const PowerCheck& c : table())
        if (c.checker == arm && c.presidential == presidential) out.push_back(c);
    return out;
}

const QStringList& presidentialFeatures() {
    static const QStringList list{
        s("The President is both head of state and head of government"),
        s("Ministers cannot be members of the legislature"),
        s("The executive serves a fixed term (four years in Nigeria)"),
        s("The President cannot dissolve the legislature"),
        s("The President is elected separately from the legislature"),
        s("A strict separation of powers"),
    };
    return list;
}

const QStringList& parliamentaryFeatures() {
    static const QStringList list{
        s("The head of state (a monarch or a ceremonial president) is not the head of government"),
        s("Ministers are members of parliament"),
        s("The government can be removed by a vote of no confidence"),
        s("The Prime Minister can ask for parliament to be dissolved early"),
        s("The Prime Minister is the leader of the majority party in parliament"),
        s("A fusion of executive and legislative powers"),
        s("The cabinet is collectively responsible to parliament"),
    };
    return list;
}

// --- Elections -----------------------------------------------------------

QString systemName(VoteSystem system) {
    switch (system) {
    case VoteSystem::simple: return s("simple");
    case VoteSystem::absolute: return s("absolute");
    case VoteSystem::pr: return s("pr");
    }
    return {};
}

QString label(VoteSystem system) {
    switch (system) {
    case VoteSystem::simple: return s("Simple majority");
    case VoteSystem::absolute: return s("Absolute majority");
    case VoteSystem::pr: return s("Proportional representation");
    }
    return {};
}

std::optional<VoteSystem> systemNamed(const QString& name) {
    for (VoteSystem system : kVoteSystems)
        if (systemName(system) == name) return system;
    return std::nullopt;
}

QString partyLetter(int party) { return QString(QChar(char16_t(u'A' + party))); }

Argb partyColour(int party) {
    static constexpr std::array<Argb, kParties> colours{0xFF2563EB, 0xFFDC2626, 0xFFD97706, 0xFF16A34A};
    return colours[std::size_t(std::clamp(party, 0, kParties - 1))];
}

int Election::cast(int i) const {
    const Counts& c = votes[std::size_t(i)];
    return std::accumulate(c.begin(), c.end(), 0);
}

std::array<int, kParties> Election::order(int i) const {
    const Counts& c = votes[std::size_t(i)];
    std::array<int, kParties> parties{0, 1, 2, 3};
    // Equal votes keep the lower letter first.
    std::sort(parties.begin(), parties.end(), [&](int a, int b) {
        return c[std::size_t(a)] != c[std::size_t(b)] ? c[std::size_t(a)] > c[std::size_t(b)] : a < b;
    });
    return parties;
}

bool Election::majority(int i) const {
    const int cast_ = cast(i);
    return cast_ > 0 && 2LL * votes[std::size_t(i)][std::size_t(winner(i))] > cast_;
}

int Election::winnerPercent(int i) const {
    const int cast_ = cast(i);
    if (cast_ <= 0) return 0;
    return int(std::lround(votes[std::size_t(i)][std::size_t(winner(i))] * 100.0 / cast_));
}

Counts Election::totals() const {
    Counts t{};
    for (const Counts& c : votes)
        for (int p = 0; p < kParties; ++p) t[std::size_t(p)] += c[std::size_t(p)];
    return t;
}

long long Election::total() const {
    const Counts t = totals();
    return std::accumulate(t.begin(), t.end(), 0LL);
}

double Election::share(int party) const {
    const long long all = total();
    return all > 0 ? totals()[std::size_t(party)] * 100.0 / double(all) : 0;
}

std::optional<double> Election::quota() const {
    const long long all = total();
    if (all <= 0) return std::nullopt;
    return double(all) / kSeats;
}

Counts Election::fullQuotas() const {
    Counts full{};
    const long long all = total();
    if (all <= 0) return full;
    const Counts t = totals();
    for (int p = 0; p < kParties; ++p) full[std::size_t(p)] = int(t[std::size_t(p)] * 10LL / all);
    return full;
}

std::array<double, kParties> Election::remainders() const {
    std::array<double, kParties> left{};
    const auto q = quota();
    if (!q) return left;
    const Counts t = totals(), full = fullQuotas();
    for (int p = 0; p < kParties; ++p) left[std::size_t(p)] = t[std::size_t(p)] - *q * full[std::size_t(p)];
    return left;
}

std::vector<int> Election::remainderSeats() const {
    if (!quota()) return {};
    const auto left = remainders();
    const Counts full = fullQuotas();
    std::vector<int> parties{0, 1, 2, 3};
    std::sort(parties.begin(), parties.end(), [&](int a, int b) {
        return left[std::size_t(a)] != left[std::size_t(b)] ? left[std::size_t(a)] > left[std::size_t(b)] : a < b;
    });
    const int open = std::clamp(kSeats - std::accumulate(full.begin(), full.end(), 0), 0, kParties);
    parties.resize(std::size_t(open));
    return parties;
}

Counts Election::seats(VoteSystem system) const {
    Counts won{};
    if (system == VoteSystem::pr) {
        if (!quota()) return won;
        won = fullQuotas();
        for (int p : remainderSeats()) ++won[std::size_t(p)];
        return won;
    }
    for (int i = 0; i < constituencies(); ++i) {
        if (cast(i) <= 0) continue;
        if (system == VoteSystem::simple || majority(i)) ++won[std::size_t(winner(i))];
    }
    return won;
}

int Election::secondBallots() const {
    int count = 0;
    for (int i = 0; i < constituencies(); ++i)
        if (cast(i) > 0 && !majority(i)) ++count;
    return count;
}

std::vector<Counts> ElectionResult::votes(int swing) const {
    const auto& electorate = constituencyVotes();
    std::vector<Counts> out;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        Counts pct = shares[i];
        const int moved = swing > 0 ? std::min(swing, pct[0]) : -std::min(-swing, pct[1]);
        pct[0] -= moved;
        pct[1] += moved;
        Counts v{};
        for (std::size_t p = 0; p < pct.size(); ++p) v[p] = int(pct[p] * 1LL * electorate[i] / 100);
        out.push_back(v);
    }
    return out;
}

const std::array<int, 10>& ElectionResult::constituencyVotes() {
    static constexpr std::array<int, 10> votes{48000, 52000, 45000, 60000, 50000, 42000, 55000, 47000, 58000, 43000};
    return votes;
}

const std::vector<ElectionResult>& ElectionResult::presets() {
    static const std::vector<ElectionResult> presets{
        {s("close"), s("A close race"), s("A and B neck and neck everywhere, C and D well behind."),
         {{{40, 35, 19, 6}, {37, 40, 16, 7}, {42, 33, 19, 6}, {39, 38, 16, 7}, {36, 41, 18, 5},
           {41, 34, 18, 7}, {38, 37, 19, 6}, {35, 42, 16, 7}, {40, 35, 19, 6}, {39, 36, 18, 7}}}},
        {s("landslide"), s("A landslide"), s("A wins more than half the votes nearly everywhere."),
         {{{56, 25, 13, 6}, {52, 30, 12, 6}, {58, 24, 12, 6}, {54, 28, 13, 5}, {50, 31, 14, 5},
           {57, 26, 11, 6}, {53, 29, 12, 6}, {55, 27, 13, 5}, {51, 30, 13, 6}, {56, 26, 12, 6}}}},
        {s("third"), s("A strong third party"), s("C wins about a quarter of the votes everywhere, but never the most."),
         {{{38, 33, 24, 5}, {34, 37, 24, 5}, {39, 32, 25, 4}, {36, 35, 24, 5}, {33, 38, 25, 4},
           {37, 34, 24, 5}, {35, 36, 25, 4}, {38, 33, 23, 6}, {34, 37, 24, 5}, {37, 34, 25, 4}}}},
        {s("regional"), s("A regional party"), s("D is weak in most places but wins more than half the votes in two."),
         {{{40, 37, 17, 6}, {39, 42, 13, 6}, {22, 18, 8, 52}, {41, 36, 16, 7}, {38, 41, 15, 6},
           {20, 19, 7, 54}, {42, 35, 17, 6}, {37, 42, 15, 6}, {40, 37, 17, 6}, {41, 38, 15, 6}}}},
    };
    return presets;
}

const ElectionResult* ElectionResult::withKey(const QString& key) {
    for (const ElectionResult& r : presets())
        if (r.key == key) return &r;
    return nullptr;
}

QString quotaWorking(const Election& e) {
    const auto q = e.quota();
    if (!q) return s("No votes were cast, so there is no quota.");
    const Counts t = e.totals(), full = e.fullQuotas();
    const auto left = e.remainders();
    QString text = s("Quota ") + govNumber(e.total()) + s(" ÷ 10 = ") + govNumber(std::llround(*q));
    for (int p = 0; p < kParties; ++p)
        text += s("; ") + partyLetter(p) + u' ' + govNumber(t[std::size_t(p)]) + s(" = ") + num(full[std::size_t(p)]) +
                s(" full, ") + govNumber(std::llround(left[std::size_t(p)])) + s(" left");
    QStringList letters;
    for (int p : e.remainderSeats()) letters << partyLetter(p);
    text += s("; the ") + num(kSeats - std::accumulate(full.begin(), full.end(), 0)) +
            s(" seats left go to the largest remainders: ") + letters.join(s(", "));
    return text;
}

QString govNumber(long long value) { return groupedText(double(value), 0); }

QString percentText(double percent) { return placesText(percent, 1) + u'%'; }

} // namespace qb::government
