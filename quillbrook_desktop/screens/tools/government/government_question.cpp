#include "quillbrook_desktop/screens/tools/government/government_question.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/government/government_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qb::government {

namespace {


GovQuestion question(int kind, QString text, QStringList working, QStringList choices, QString answer) {
    return choiceQuestion<GovQuestion>(kind, std::move(text), std::move(working), std::move(choices), std::move(answer));
}

// The right choice and the first three of the others once shuffled, then
// all four shuffled: the shuffle of the choices is always the last draw.
QStringList withDistractors(SeededRandom& rng, const QString& right, QStringList others) {
    rng.shuffle(others);
    QStringList options{right};
    options << others.mid(0, 3);
    return shuffledChoices(rng, options);
}

// "Two-thirds of 109 is 72.7, so 73." or "Two-thirds of 360 is 240."
QString twoThirdsLine(int count) {
    if (count % 3 == 0) return s("Two-thirds of ") + num(count) + s(" is ") + num(2 * count / 3) + s(".");
    return s("Two-thirds of ") + num(count) + s(" is ") + fixedText(2.0 * count / 3, 1) + s(", so ") +
           num(Bill::twoThirds(count)) + s(".");
}

GovQuestion stageByDescription(SeededRandom& rng) {
    struct Pair {
        const char* description;
        const char* stage;
    };
    static constexpr std::array<Pair, 6> pairs{{
        {"read by its title only, with no debate", "First reading"},
        {"debated on its general principles", "Second reading"},
        {"examined clause by clause, and amended", "Committee stage"},
        {"reported back with its amendments for the whole house to consider", "Report stage"},
        {"given its final vote, with only changes of wording allowed", "Third reading"},
        {"signed into law by the President", "Assent"},
    }};
    const Pair& chosen = pick(rng, pairs);
    QStringList others;
    for (const Pair& p : pairs)
        if (&p != &chosen) others << s(p.stage);
    const QString answer = s(chosen.stage);
    return question(0, s("At which stage is a bill ") + s(chosen.description) + s("?"),
                    {s("First reading: the title only. Second reading: the general principles, debated. Committee "
                       "stage: clause by clause. Report stage: the amendments reported. Third reading: the final vote. "
                       "Then the other house, then assent.")},
                    withDistractors(rng, answer, others), answer);
}

GovQuestion whatComesNext(SeededRandom& rng) {
    const QStringList sequence{s("First reading"), s("Second reading"), s("Committee stage"), s("Report stage"),
                               s("Third reading"), s("The other house"), s("Presidential assent")};
    const int i = int(rng.nextInt(6));
    const QString current = sequence[i], answer = sequence[i + 1];
    QStringList others;
    for (const QString& stage : sequence)
        if (stage != current && stage != answer) others << stage;
    const QString after = current == u"The other house" ? s("other house has passed a bill") : current.toLower();
    return question(1, s("In the National Assembly, which comes straight after the ") + after + s("?"),
                    {sequence.join(s(" → "))}, withDistractors(rng, answer, others), answer);
}

GovQuestion twoThirdsAgain(SeededRandom& rng) {
    const bool senate = rng.nextBool();
    const int count = senate ? kSenators : kRepresentatives;
    const QString members = senate ? s("senators") : s("members of the House of Representatives");
    const QString answer = num(Bill::twoThirds(count));
    const QStringList options{num(count / 2 + 1), answer, num((3 * count + 3) / 4), num(count)};
    return question(
        2,
        s("The President withholds assent from a bill. For it to become law anyway, at least how many of the ") +
            num(count) + u' ' + members + s(" must vote for it again?"),
        {s("Each house must pass it again by a two-thirds majority (section 58(5)): ") + num(Bill::twoThirds(kSenators)) +
             s(" of the ") + num(kSenators) + s(" senators and ") + num(Bill::twoThirds(kRepresentatives)) + s(" of the ") +
             num(kRepresentatives) + s(" representatives."),
         twoThirdsLine(count)},
        shuffledChoices(rng, options), answer);
}

GovQuestion checkByArm(SeededRandom& rng) {
    std::vector<PowerCheck> presidential;
    for (const PowerCheck& c : PowerCheck::table())
        if (c.presidential) presidential.push_back(c);
    const PowerCheck chosen = pick(rng, presidential);
    QStringList others;
    for (const PowerCheck& c : presidential)
        if (c.checker != chosen.checker || c.target != chosen.target) others << c.title;
    return question(3,
                    s("In Nigeria, which is a check by ") + label(chosen.checker).toLower() + s(" on ") +
                        label(chosen.target).toLower() + s("?"),
                    {chosen.title + s(": ") + chosen.text}, withDistractors(rng, chosen.title, others), chosen.title);
}

GovQuestion featureOfSystem(SeededRandom& rng) {
    const bool parliamentary = rng.nextBool();
    const QStringList& own = parliamentary ? parliamentaryFeatures() : presidentialFeatures();
    const QStringList& other = parliamentary ? presidentialFeatures() : parliamentaryFeatures();
    const QString answer = pick(rng, own);
    return question(
        4,
        s("Which is a feature of the ") + (parliamentary ? s("parliamentary") : s("presidential")) +
            s(" system of government?"),
        {parliamentary ? s("Parliamentary (Britain; Nigeria in the First Republic, 1960–66): the Prime Minister and "
                           "cabinet sit in parliament and stay in office while it supports them.")
                       : s("Presidential (the United States; Nigeria in 1979–83 and since 1999): the President is "
                           "elected separately and serves a fixed term, apart from the legislature.")},
        withDistractors(rng, answer, other), answer);
}

GovQuestion oneConstituency(SeededRandom& rng) {
    const bool absolute = rng.nextBool();
    const bool wantMajority = rng.nextBool();
    std::array<int, 3> v{};
    int largest = 0, sum = 0;
    // Drawn again until the three differ and, under absolute, the example has
    // (or lacks) a majority as the coin said; each draw has a fair chance of
    // both, so the loop ends.
    for (;;) {
        for (int& count : v) count = 4000 + 100 * int(rng.nextInt(260));
        largest = *std::max_element(v.begin(), v.end());
        sum = v[0] + v[1] + v[2];
        const bool distinct = v[0] != v[1] && v[1] != v[2] && v[0] != v[2];
        if (distinct && (!absolute || (2 * largest > sum) == wantMajority)) break;
    }
    const int top = int(std::max_element(v.begin(), v.end()) - v.begin());
    const QString letter = partyLetter(top);
    const bool majority = 2 * largest > sum;
    const QString answer =
        !absolute || majority ? s("Party ") + letter + s(" wins") : s("A second ballot is needed");
    const QString verdict =
        !absolute ? s("Under the simple majority (first past the post), the most votes wins, even with less than half.")
        : majority ? s("That is more than half: an absolute majority, so it wins at once.")
                   : s("That is not more than half, so the top two meet again in a second ballot.");
    return question(
        5,
        s("In a constituency, Party A gets ") + govNumber(v[0]) + s(" votes, Party B ") + govNumber(v[1]) +
            s(" and Party C ") + govNumber(v[2]) + s(". Under the ") + (absolute ? s("absolute") : s("simple")) +
            s(" majority system, what happens?"),
        {s("Votes cast: ") + govNumber(sum) + s("; half of them is ") + govNumber(sum / 2) + s(". Party ") + letter +
             s(" has the most: ") + govNumber(largest) + s("."),
         verdict},
        shuffledChoices(rng, {s("Party A wins"), s("Party B wins"), s("Party C wins"), s("A second ballot is needed")}),
        answer);
}

GovQuestion electoralQuota(SeededRandom& rng) {
    if (rng.nextBool()) {
        const int seats = pick(rng, {5, 6, 8, 10, 12});
        const int quota = pick(rng, {20000, 25000, 30000, 40000, 50000});
        const long long votes = 1LL * seats * quota;
        const QString answer = govNumber(quota);
        return question(6,
                        s("Under proportional representation, ") + govNumber(votes) + s(" valid votes are cast for ") +
                            num(seats) + s(" seats. What is the electoral quota (the votes divided by the seats)?"),
                        {govNumber(votes) + s(" ÷ ") + num(seats) + s(" = ") + answer + s(" votes for each seat.")},
                        shuffledChoices(rng, {answer, govNumber(2LL * quota), govNumber(quota / 2),
                                              govNumber(std::llround(double(votes) / (seats + 1)))}),
                        answer);
    }
    const int quota = pick(rng, {20000, 25000, 40000, 50000});
    const int k = int(rng.nextInt(5));
    const int j = int(rng.nextInt(8));
    const int leftOver = (j + 1) * quota / 10;
    const long long votes = 1LL * (k + 1) * quota + leftOver;
    return question(6,
                    s("The electoral quota is ") + govNumber(quota) + s(" votes. A party wins ") + govNumber(votes) +
                        s(" votes. How many seats does it win on full quotas, before the remainders are shared?"),
                    {govNumber(votes) + s(" ÷ ") + govNumber(quota) + s(" = ") + num(k + 1) + s(", with ") +
                     govNumber(leftOver) + s(" votes left over for the share-out of remainders.")},
                    shuffledChoices(rng, {num(k), num(k + 1), num(k + 2), num(k + 3)}), num(k + 1));
}

GovQuestion winnersSpread(SeededRandom& rng) {
    if (rng.nextBool())
        return question(7,
                        s("To win Nigeria's presidential election at the first ballot, a candidate needs the most votes "
                          "and at least a quarter of the votes in at least how many of the 36 states?"),
                        {s("Section 134: the highest number of votes, and at least one-quarter of the votes in at least "
                           "two-thirds of the states and the Federal Capital Territory. Two-thirds of 36 is 24."),
                         s("If no candidate meets this, a second election follows.")},
                        shuffledChoices(rng, {s("12"), s("18"), s("24"), s("36")}), s("24"));
    struct State {
        const char* name;
        int areas;
    };
    static constexpr std::array<State, 7> states{{{"Kano", 44}, {"Lagos", 20}, {"Oyo", 33}, {"Rivers", 23},
                                                  {"Enugu", 17}, {"Bayelsa", 8}, {"Katsina", 34}}};
    const State& state = pick(rng, states);
    const int areas = state.areas;
    const QString answer = num(Bill::twoThirds(areas));
    return question(7,
                    s("To win the governorship of ") + s(state.name) +
                        s(" State at the first ballot, a candidate needs the most votes and at least a quarter of the "
                          "votes in at least how many of its ") +
                        num(areas) + s(" local government areas?"),
                    {s("Section 179: at least one-quarter of the votes in at least two-thirds of the local government "
                       "areas. ") +
                     twoThirdsLine(areas)},
                    shuffledChoices(rng, {answer, num((areas + 1) / 2), num(areas), num((areas + 2) / 3)}), answer);
}

} // namespace

GovQuestion GovQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kinds, previous), rng);
}

GovQuestion GovQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return stageByDescription(rng);
    case 1: return whatComesNext(rng);
    case 2: return twoThirdsAgain(rng);
    case 3: return checkByArm(rng);
    case 4: return featureOfSystem(rng);
    case 5: return oneConstituency(rng);
    case 6: return electoralQuota(rng);
    default: return winnersSpread(rng);
    }
}

} // namespace qb::government
