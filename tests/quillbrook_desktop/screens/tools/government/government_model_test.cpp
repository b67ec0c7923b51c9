#include "quillbrook_desktop/screens/tools/government/government_model.h"
#include "quillbrook_desktop/screens/tools/government/government_question.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::government {
namespace {


QStringList ids(const std::vector<BillStage>& route) {
    QStringList out;
    for (const BillStage& stage : route) out << stage.id;
    return out;
}

Bill billOf(bool passes, bool amended, bool signs, int senate = 80, int reps = 250) {
    Bill b;
    b.passesSecondReading = passes;
    b.amended = amended;
    b.presidentSigns = signs;
    b.senateVotes = senate;
    b.repsVotes = reps;
    return b;
}

TEST(Bill, RouteLengthsAndTheirEnds) {
    struct Case {
        const char* name;
        Bill bill;
        int length;
        const char* last;
    };
    const Case cases[] = {
        {"defeated", billOf(false, false, true), 3, "dead"},
        {"passed and signed", billOf(true, false, true), 12, "act"},
        {"amended and signed", billOf(true, true, true), 13, "act"},
        {"refused, passed again", billOf(true, false, false), 13, "act"},
        {"amended, refused, passed again", billOf(true, true, false), 14, "act"},
        {"refused, not passed again", billOf(true, false, false, 72, 360), 13, "dead"},
    };
    for (const Case& c : cases) {
        const auto route = c.bill.route();
        EXPECT_EQ(int(route.size()), c.length) << c.name;
        EXPECT_EQ(route.back().id, s(c.last)) << c.name;
    }
    EXPECT_EQ(ids(Bill::every()),
              QStringList({"first", "second", "committee", "report", "third", "other_first", "other_second",
                           "other_committee", "other_report", "other_third", "harmonise", "assent", "override", "act"}));

    const auto defeated = billOf(false, false, true).route();
    EXPECT_TRUE(defeated[2].betweenLanes);
    EXPECT_EQ(defeated[2].lane, 0);
    EXPECT_DOUBLE_EQ(defeated[2].position, 1.5);
    EXPECT_EQ(defeated[2].text, s("Defeated at second reading in the Senate: the bill dies here."));
    for (const BillStage& stage : Bill::every()) EXPECT_FALSE(stage.betweenLanes) << stage.id.toStdString();
}

TEST(Bill, AHouseFirstBillNamesItsHousesTheOtherWayRound) {
    Bill b;
    b.startsInSenate = false;
    const auto route = b.route();
    EXPECT_EQ(route[0].text, s("In the House of Representatives the Clerk reads out the bill's title. There is no debate; "
                               "the bill is printed and given to every member."));
    EXPECT_EQ(route[5].title, s("First reading in the Senate"));
    EXPECT_EQ(route[5].text, s("The Senate takes the bill through the same five stages, starting with the first reading."));
    EXPECT_EQ(route[9].text, s("The Senate passes the bill exactly as it came."));
    b.amended = true;
    EXPECT_EQ(b.route()[9].text,
              s("The Senate passes the bill with amendments of its own: the two houses now hold different versions."));
}

TEST(Bill, TheSecondVoteAndWhatItFallsShortBy) {
    struct Case {
        int senate, reps;
        bool overridden;
        const char* lastText;
    };
    const Case cases[] = {
        {73, 240, true, "Passed again by two-thirds of each house, it is law without the President's assent."},
        {72, 360, false, "Only 72 senators voted for it again, short of 73: the bill dies."},
        {109, 239, false, "Only 239 representatives voted for it again, short of 240: the bill dies."},
        {72, 239, false,
         "Only 72 senators and 239 representatives voted for it again, short of two-thirds in both houses: the bill "
         "dies."},
    };
    for (const Case& c : cases) {
        Bill b = billOf(true, false, false, c.senate, c.reps);
        EXPECT_EQ(b.overridden(), c.overridden) << c.senate << ' ' << c.reps;
        b.toEnd();
        EXPECT_EQ(b.stage().text, s(c.lastText));
        EXPECT_EQ(b.status(), c.overridden ? s("Law") : s("Dead"));
        EXPECT_EQ(b.route()[11].text,
                  s("The President withheld assent. The bill becomes law only if each house passes it again by a "
                    "two-thirds majority: 73 of the 109 senators and 240 of the 360 representatives. Votes for it: ") +
                      QString::number(c.senate) + s(" senators, ") + QString::number(c.reps) + s(" representatives."));
    }
}

TEST(Bill, TwoThirdsIsTheLeastWholeNumberNotBelow) {
    const std::pair<int, int> cases[] = {{109, 73}, {360, 240}, {36, 24}, {44, 30}, {8, 6}, {3, 2}, {0, 0}};
    for (const auto& [count, want] : cases) EXPECT_EQ(Bill::twoThirds(count), want) << count;
}

TEST(Bill, SteppingAndChangingKeepTheBillOnItsRoute) {
    Bill b;
    EXPECT_EQ(b.status(), s("On its way"));
    EXPECT_FALSE(b.done());
    for (int i = 0; i < 20; ++i) b.next();
    EXPECT_EQ(b.stop, 11) << "next stops at the last stop";
    EXPECT_TRUE(b.isLaw());

    // At the end, a longer route keeps the bill at its (new) end.
    b.change([](Bill& x) { x.presidentSigns = false; });
    EXPECT_EQ(b.stop, 12);
    EXPECT_TRUE(b.isLaw());
    b.change([](Bill& x) { x.repsVotes = 230; });
    EXPECT_EQ(b.stop, 12);
    EXPECT_TRUE(b.isDead());

    // Before the end, a shorter route clamps the stop; a longer one keeps it.
    Bill mid;
    mid.stop = 5;
    mid.change([](Bill& x) { x.passesSecondReading = false; });
    EXPECT_EQ(mid.stop, 2);
    EXPECT_TRUE(mid.isDead());
    EXPECT_EQ(mid.stage().title, s("Defeated"));
    Bill early;
    early.stop = 1;
    early.change([](Bill& x) { x.amended = true; });
    EXPECT_EQ(early.stop, 1);
    EXPECT_EQ(early.route()[10].id, s("harmonise"));

    b.restart();
    EXPECT_EQ(b.stop, 0);
    EXPECT_FALSE(b.presidentSigns) << "the choices stay";
}

TEST(PowerCheck, CountsPerArmAndSystem) {
    struct Case {
        Arm by;
        bool presidential;
        int onLegislature, onExecutive, onJudiciary;
    };
    const Case cases[] = {
        {Arm::legislature, true, 0, 5, 3}, {Arm::executive, true, 2, 0, 2}, {Arm::judiciary, true, 2, 2, 0},
        {Arm::legislature, false, 0, 3, 1}, {Arm::executive, false, 2, 0, 1}, {Arm::judiciary, false, 0, 1, 0},
    };
    EXPECT_EQ(PowerCheck::table().size(), 24u);
    for (const Case& c : cases) {
        int counts[3] = {};
        for (const PowerCheck& check : PowerCheck::by(c.by, c.presidential)) {
            EXPECT_EQ(check.checker, c.by);
            ++counts[int(check.target)];
        }
        EXPECT_EQ(counts[0], c.onLegislature) << armName(c.by).toStdString() << c.presidential;
        EXPECT_EQ(counts[1], c.onExecutive) << armName(c.by).toStdString() << c.presidential;
        EXPECT_EQ(counts[2], c.onJudiciary) << armName(c.by).toStdString() << c.presidential;
    }
    EXPECT_EQ(PowerCheck::by(Arm::legislature, true).front().title, s("Approves the budget"));
    EXPECT_EQ(body(Arm::executive, false), s("the Prime Minister and cabinet"));
    EXPECT_EQ(label(Arm::judiciary), s("The judiciary"));
    EXPECT_EQ(shortName(Arm::judiciary), s("Judiciary"));
}

Election oneConstituency(Counts votes) { return Election{{votes}}; }

TEST(Election, LargestRemaindersTiesAndHalves) {
    const Election e = oneConstituency({100, 60, 30, 10});
    EXPECT_DOUBLE_EQ(*e.quota(), 20);
    EXPECT_EQ(e.fullQuotas(), (Counts{5, 3, 1, 0}));
    const auto left = e.remainders();
    EXPECT_DOUBLE_EQ(left[2], 10);
    EXPECT_DOUBLE_EQ(left[3], 10);
    EXPECT_EQ(e.remainderSeats(), std::vector<int>{2}) << "C before D on a tie";
    EXPECT_EQ(e.seats(VoteSystem::pr), (Counts{5, 3, 2, 0}));

    EXPECT_EQ(oneConstituency({30, 30, 20, 20}).order(0), (std::array<int, 4>{0, 1, 2, 3}));
    EXPECT_EQ(oneConstituency({10, 40, 40, 10}).order(0), (std::array<int, 4>{1, 2, 0, 3}));

    const Election half = oneConstituency({50, 30, 20, 0});
    EXPECT_FALSE(half.majority(0)) << "exactly half is no majority";
    EXPECT_EQ(half.seats(VoteSystem::absolute), (Counts{0, 0, 0, 0}));
    EXPECT_EQ(half.secondBallots(), 1);
    EXPECT_EQ(half.seats(VoteSystem::simple), (Counts{1, 0, 0, 0}));
    EXPECT_EQ(half.winnerPercent(0), 50);
}

TEST(Election, NoVotesGiveNoQuotaNoSeatsAndNoDivision) {
    const Election empty{std::vector<Counts>(10, Counts{})};
    EXPECT_FALSE(empty.quota().has_value());
    for (VoteSystem system : kVoteSystems) EXPECT_EQ(empty.seats(system), (Counts{0, 0, 0, 0}));
    EXPECT_EQ(empty.share(0), 0);
    EXPECT_EQ(empty.winnerPercent(3), 0);
    EXPECT_EQ(empty.secondBallots(), 0);
    EXPECT_TRUE(empty.remainderSeats().empty());
    EXPECT_FALSE(quotaWorking(empty).isEmpty());

    std::vector<Counts> oneEmpty(2, Counts{10, 5, 0, 0});
    oneEmpty[1] = Counts{};
    const Election partly{oneEmpty};
    EXPECT_EQ(partly.seats(VoteSystem::simple), (Counts{1, 0, 0, 0})) << "an empty constituency elects nobody";
}

TEST(GovNumber, GroupsInThreesWithATypographicMinus) {
    const std::pair<long long, const char*> cases[] = {
        {1234567, "1,234,567"}, {-4500, "−4,500"}, {999, "999"}, {0, "0"}, {500000, "500,000"}};
    for (const auto& [value, want] : cases) EXPECT_EQ(govNumber(value), s(want)) << value;
    EXPECT_EQ(percentText(40), s("40.0%"));
}

QString sharesOf(const Election& e) {
    QStringList out;
    for (int p = 0; p < kParties; ++p) out << percentText(e.share(p));
    return out.join(u' ');
}

TEST(ElectionResult, ThePresets) {
    struct Case {
        const char* key;
        int swing;
        VoteSystem system;
        const char* shares;  // empty: not checked
        Counts seats;
        int secondBallots;
    };
    const Case cases[] = {
        {"close", 0, VoteSystem::simple, "38.7% 37.2% 17.8% 6.4%", {7, 3, 0, 0}, 10},
        {"close", 0, VoteSystem::pr, "", {4, 4, 2, 0}, 10},
        {"close", 0, VoteSystem::absolute, "", {0, 0, 0, 0}, 10},
        {"close", 5, VoteSystem::simple, "33.7% 42.2% 17.8% 6.4%", {0, 10, 0, 0}, 10},
        {"close", -5, VoteSystem::simple, "", {10, 0, 0, 0}, 10},
        {"landslide", 0, VoteSystem::absolute, "", {9, 0, 0, 0}, 1},
        {"third", 0, VoteSystem::simple, "", {6, 4, 0, 0}, 10},
        {"third", 0, VoteSystem::pr, "", {4, 4, 2, 0}, 10},
        {"regional", 0, VoteSystem::simple, "", {5, 3, 0, 2}, 8},
    };
    for (const Case& c : cases) {
        const ElectionResult* preset = ElectionResult::withKey(s(c.key));
        ASSERT_NE(preset, nullptr) << c.key;
        const Election e{preset->votes(c.swing)};
        EXPECT_EQ(e.total(), 500000) << c.key;
        if (*c.shares) EXPECT_EQ(sharesOf(e), s(c.shares)) << c.key << ' ' << c.swing;
        EXPECT_EQ(e.seats(c.system), c.seats) << c.key << ' ' << c.swing << ' ' << systemName(c.system).toStdString();
        EXPECT_EQ(e.secondBallots(), c.secondBallots) << c.key << ' ' << c.swing;
    }
    const Election close{ElectionResult::presets()[0].votes(0)};
    EXPECT_EQ(close.remainderSeats(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(quotaWorking(close),
              s("Quota 500,000 ÷ 10 = 50,000; A 193,280 = 3 full, 43,280 left; B 185,900 = 3 full, 35,900 left; C 88,880 = "
                "1 full, 38,880 left; D 31,940 = 0 full, 31,940 left; the 3 seats left go to the largest remainders: A, C, "
                "B"));
    const Election third{ElectionResult::withKey(s("third"))->votes(0)};
    EXPECT_EQ(percentText(third.share(2)), s("24.3%"));
    const Election regional{ElectionResult::withKey(s("regional"))->votes(0)};
    EXPECT_EQ(percentText(regional.share(2)), s("14.3%"));
    EXPECT_EQ(percentText(regional.share(3)), s("14.3%"));
    EXPECT_EQ(regional.winner(2), 3);
    EXPECT_EQ(regional.winner(5), 3);
}

TEST(ElectionResult, TheSwingIsCappedByTheShareItTakesFrom) {
    ElectionResult thin = ElectionResult::presets()[0];
    thin.shares[0] = {3, 2, 50, 45};
    const auto towardsB = thin.votes(5);
    EXPECT_EQ(towardsB[0][0], 0);
    EXPECT_EQ(towardsB[0][1], 5 * 48000 / 100);
    const auto towardsA = thin.votes(-5);
    EXPECT_EQ(towardsA[0][1], 0);
    EXPECT_EQ(towardsA[0][0], 5 * 48000 / 100);
    EXPECT_EQ(thin.votes(0)[0], (Counts{1440, 960, 24000, 21600}));
}

// --- The questions ---------------------------------------------------------

template <typename Accept>
GovQuestion findQuestion(int kind, Accept accept) {
    for (std::uint64_t seed = 1; seed < 5000; ++seed) {
        SeededRandom rng(seed);
        GovQuestion q = GovQuestion::make(kind, rng);
        if (accept(q)) return q;
    }
    ADD_FAILURE() << "no question of kind " << kind << " found";
    return {};
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

TEST(GovQuestion, EveryKindOffersFourDistinctChoicesWithTheAnswerAmongThem) {
    for (int kind = 0; kind < GovQuestion::kinds; ++kind)
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            SeededRandom rng(seed);
            const GovQuestion q = GovQuestion::make(kind, rng);
            ASSERT_TRUE(q.isChoice());
            EXPECT_EQ(q.kind, kind);
            EXPECT_EQ(q.choices->size(), 4) << kind;
            EXPECT_EQ(std::set<QString>(q.choices->begin(), q.choices->end()).size(), 4u) << kind << ' ' << seed;
            EXPECT_TRUE(q.choices->contains(q.answer())) << kind << ' ' << seed;
            EXPECT_FALSE(q.working.isEmpty());
        }
}

// The right choice and three of the others, drawn as the questions draw
// them: the others shuffled, the first three taken, then all four shuffled.
QStringList replayChoices(SeededRandom& rng, const QString& right, QStringList others) {
    rng.shuffle(others);
    QStringList choices{right};
    choices << others.mid(0, 3);
    rng.shuffle(choices);
    return choices;
}

TEST(GovQuestion, TheStageQuestionsDrawInTheirOrderWithTheShuffleLast) {
    const QStringList stages{"First reading", "Second reading", "Committee stage", "Report stage", "Third reading",
                             "Assent"};
    const QStringList descriptions{"read by its title only, with no debate", "debated on its general principles",
                                   "examined clause by clause, and amended",
                                   "reported back with its amendments for the whole house to consider",
                                   "given its final vote, with only changes of wording allowed",
                                   "signed into law by the President"};
    const QStringList sequence{"First reading", "Second reading", "Committee stage", "Report stage", "Third reading",
                               "The other house", "Presidential assent"};
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SeededRandom rng(seed), replay(seed);
        const GovQuestion byDescription = GovQuestion::make(0, rng);
        const int picked = int(replay.nextInt(6));
        QStringList others = stages;
        others.removeAt(picked);
        EXPECT_EQ(byDescription.text, s("At which stage is a bill ") + descriptions[picked] + s("?"));
        EXPECT_EQ(*byDescription.choices, replayChoices(replay, stages[picked], others)) << seed;
        EXPECT_EQ(byDescription.answer(), stages[picked]);
        EXPECT_EQ(rng.nextU64(), replay.nextU64()) << "no draw more or less";

        const GovQuestion next = GovQuestion::make(1, rng);
        const int i = int(replay.nextInt(6));
        QStringList rest = sequence;
        rest.removeAt(i + 1);
        rest.removeAt(i);
        const QString after = i == 5 ? s("other house has passed a bill") : sequence[i].toLower();
        EXPECT_EQ(next.text, s("In the National Assembly, which comes straight after the ") + after + s("?"));
        EXPECT_EQ(*next.choices, replayChoices(replay, sequence[i + 1], rest)) << seed;
        EXPECT_EQ(next.working, QStringList{sequence.join(s(" → "))});
        EXPECT_EQ(rng.nextU64(), replay.nextU64());
    }
}

TEST(GovQuestion, TextsAndWorkingWordForWord) {
    const GovQuestion senate = findQuestion(2, [](const GovQuestion& q) { return q.text.contains(u"109 senators"); });
    EXPECT_EQ(senate.text, s("The President withholds assent from a bill. For it to become law anyway, at least how many "
                             "of the 109 senators must vote for it again?"));
    EXPECT_EQ(senate.working.first(), s("Each house must pass it again by a two-thirds majority (section 58(5)): 73 of the "
                                        "109 senators and 240 of the 360 representatives."));

    const GovQuestion check = findQuestion(3, [](const GovQuestion& q) { return q.answer() == u"Prerogative of mercy"; });
    EXPECT_EQ(check.text, s("In Nigeria, which is a check by the executive on the judiciary?"));
    EXPECT_EQ(check.working, QStringList{s("Prerogative of mercy: The President can pardon a person the courts have "
                                           "convicted, or shorten the sentence.")});
    for (const QString& choice : *check.choices)
        if (choice != check.answer()) EXPECT_NE(choice, s("Appoints judges")) << "not a check of the same pair";

    const GovQuestion feature = findQuestion(4, [](const GovQuestion& q) { return q.text.contains(u"parliamentary"); });
    EXPECT_EQ(feature.text, s("Which is a feature of the parliamentary system of government?"));
    EXPECT_TRUE(parliamentaryFeatures().contains(feature.answer()));
    for (const QString& choice : *feature.choices)
        if (choice != feature.answer()) EXPECT_TRUE(presidentialFeatures().contains(choice)) << choice.toStdString();

    const GovQuestion runOff = findQuestion(5, [](const GovQuestion& q) { return q.answer() == u"A second ballot is needed"; });
    EXPECT_TRUE(runOff.text.endsWith(u". Under the absolute majority system, what happens?"));
    EXPECT_EQ(runOff.working.last(), s("That is not more than half, so the top two meet again in a second ballot."));
    EXPECT_TRUE(runOff.working.first().startsWith(u"Votes cast: ")) << runOff.working.first().toStdString();

    const GovQuestion quota = findQuestion(6, [](const GovQuestion& q) { return q.text.contains(u"500,000 valid votes"); });
    EXPECT_EQ(quota.text, s("Under proportional representation, 500,000 valid votes are cast for 10 seats. What is the "
                            "electoral quota (the votes divided by the seats)?"));
    EXPECT_EQ(sorted(*quota.choices), sorted({"50,000", "100,000", "25,000", "45,455"}));
    EXPECT_EQ(quota.working, QStringList{s("500,000 ÷ 10 = 50,000 votes for each seat.")});

    const GovQuestion full = findQuestion(6, [](const GovQuestion& q) { return q.text.contains(u"quota is 40,000 votes. A party wins 128,000"); });
    EXPECT_EQ(full.answer(), s("3"));
    EXPECT_EQ(full.working, QStringList{s("128,000 ÷ 40,000 = 3, with 8,000 votes left over for the share-out of remainders.")});
}

TEST(GovQuestion, TwoThirdsOfEachHouse) {
    const GovQuestion senate = findQuestion(2, [](const GovQuestion& q) { return q.text.contains(u"109 senators"); });
    EXPECT_EQ(sorted(*senate.choices), sorted({"55", "73", "82", "109"}));
    EXPECT_EQ(senate.answer(), s("73"));
    EXPECT_EQ(senate.working.last(), s("Two-thirds of 109 is 72.7, so 73."));
    const GovQuestion house =
        findQuestion(2, [](const GovQuestion& q) { return q.text.contains(u"360 members of the House of Representatives"); });
    EXPECT_EQ(sorted(*house.choices), sorted({"181", "240", "270", "360"}));
    EXPECT_EQ(house.answer(), s("240"));
    EXPECT_EQ(house.working.last(), s("Two-thirds of 360 is 240."));
}

TEST(GovQuestion, FullQuotasWithNoWholeQuotaLeftOver) {
    const GovQuestion q = findQuestion(6, [](const GovQuestion& q) { return q.answer() == u"1"; });
    EXPECT_EQ(sorted(*q.choices), sorted({"0", "1", "2", "3"}));
    EXPECT_TRUE(q.text.startsWith(u"The electoral quota is "));
}

TEST(GovQuestion, TheSpreadAGovernorNeeds) {
    struct Case {
        const char* state;
        QStringList choices;
        const char* answer;
        const char* ending;
    };
    const Case cases[] = {
        {"Bayelsa", {"6", "4", "8", "3"}, "6", "Two-thirds of 8 is 5.3, so 6."},
        {"Kano", {"30", "22", "44", "15"}, "30", "Two-thirds of 44 is 29.3, so 30."},
        {"Oyo", {"22", "17", "33", "11"}, "22", "Two-thirds of 33 is 22."},
    };
    for (const Case& c : cases) {
        const GovQuestion q = findQuestion(7, [&](const GovQuestion& q) { return q.text.contains(s(c.state) + s(" State")); });
        EXPECT_EQ(sorted(*q.choices), sorted(c.choices)) << c.state;
        EXPECT_EQ(q.answer(), s(c.answer)) << c.state;
        EXPECT_TRUE(q.working.last().endsWith(s(c.ending))) << q.working.last().toStdString();
    }
    const GovQuestion president = findQuestion(7, [](const GovQuestion& q) { return q.text.contains(u"36 states"); });
    EXPECT_EQ(president.answer(), s("24"));
}

TEST(GovQuestion, OneConstituencyAnswersByItsVotes) {
    // The answer follows from the votes in the text, under either system.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SeededRandom rng(seed);
        const GovQuestion q = GovQuestion::make(5, rng);
        QList<int> v;
        for (const QString& part : q.text.split(u' '))
            if (part.contains(u',') && part.front().isDigit()) v << QString(part).remove(u',').remove(u'.').toInt();
        ASSERT_EQ(v.size(), 3) << q.text.toStdString();
        const int top = int(std::max_element(v.begin(), v.end()) - v.begin());
        const bool majority = 2 * v[top] > v[0] + v[1] + v[2];
        const bool absolute = q.text.contains(u"absolute");
        const QString wins = s("Party ") + QChar(char16_t(u'A' + top)) + s(" wins");
        EXPECT_EQ(q.answer(), absolute && !majority ? s("A second ballot is needed") : wins) << q.text.toStdString();
    }
}

TEST(GovQuestion, AnotherQuestionIsNeverOfTheKindBefore) {
    SeededRandom rng(42);
    std::set<int> seen;
    GovQuestion q = GovQuestion::random(rng, std::nullopt);
    for (int i = 0; i < 300; ++i) {
        const GovQuestion next = GovQuestion::random(rng, q.kind);
        EXPECT_NE(next.kind, q.kind);
        seen.insert(next.kind);
        q = next;
    }
    EXPECT_EQ(seen.size(), 8u);
}

} // namespace
} // namespace qb::government
