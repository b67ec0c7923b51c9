#include "quillbrook_desktop/screens/tools/networks/networks_model.h"
#include "quillbrook_desktop/screens/tools/networks/networks_question.h"

#include "../question_search.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::networks {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

QString routeText(const NetModel& net, const char* to) {
    const auto route = net.route(u8(to));
    return route ? route->join(u8(" ")) : u8("none");
}

struct RouteCase {
    NetShape shape;
    NetFault fault;
    std::array<const char*, 5> routes;  // to B, C, D, E, F
};

TEST(NetModel, RoutesFromAForEveryTopologyAndFault) {
    using S = NetShape;
    using F = NetFault;
    const std::vector<RouteCase> cases{
        {S::bus, F::none, {"A J1 J2 B", "A J1 J2 J3 C", "A J1 J2 J3 J4 D", "A J1 J2 J3 J4 J5 E", "A J1 J2 J3 J4 J5 J6 F"}},
        {S::bus, F::cable, {"none", "none", "none", "none", "none"}},
        {S::bus, F::device, {"A J1 J2 B", "none", "A J1 J2 J3 J4 D", "A J1 J2 J3 J4 J5 E", "A J1 J2 J3 J4 J5 J6 F"}},
        {S::star, F::none, {"A Hub B", "A Hub C", "A Hub D", "A Hub E", "A Hub F"}},
        {S::star, F::cable, {"A Hub B", "none", "A Hub D", "A Hub E", "A Hub F"}},
        {S::star, F::device, {"none", "none", "none", "none", "none"}},
        {S::ring, F::none, {"A B", "A B C", "A B C D", "A B C D E", "A B C D E F"}},
        {S::ring, F::cable, {"none", "none", "none", "none", "none"}},
        {S::ring, F::device, {"none", "none", "none", "none", "none"}},
        {S::mesh, F::none, {"A B", "A C", "A D", "A E", "A F"}},
        {S::mesh, F::cable, {"A B", "A C", "A B D", "A E", "A F"}},
        {S::mesh, F::device, {"A B", "none", "A D", "A E", "A F"}},
        {S::tree, F::none, {"A Hub 1 B", "A Hub 1 C", "A Hub 1 Root Hub 2 D", "A Hub 1 Root Hub 2 E", "A Hub 1 Root Hub 2 F"}},
        {S::tree, F::cable, {"A Hub 1 B", "A Hub 1 C", "none", "none", "none"}},
        {S::tree, F::device, {"A Hub 1 B", "A Hub 1 C", "none", "none", "none"}},
    };
    const char* to[] = {"B", "C", "D", "E", "F"};
    for (const RouteCase& c : cases) {
        const NetModel net{c.shape, c.fault};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(routeText(net, to[i]), u8(c.routes[std::size_t(i)]))
                << shapeInfo(c.shape).name.toStdString() << ' ' << faultInfo(c.fault).name.toStdString() << ' ' << to[i];
        EXPECT_EQ(routeText(net, "A"), net.down() ? u8("none") : u8("A"));
    }
}

TEST(NetModel, CablesFaultsAndWhatStillWorks) {
    EXPECT_EQ((NetModel{NetShape::bus, NetFault::none}.links().size()), 11u);
    const std::vector<std::pair<NetShape, int>> cables{{NetShape::bus, 7}, {NetShape::star, 6}, {NetShape::ring, 6},
                                                       {NetShape::mesh, 15}, {NetShape::tree, 8}};
    for (const auto& [shape, n] : cables) EXPECT_EQ((NetModel{shape, NetFault::none}.cables()), n);

    EXPECT_EQ((NetModel{NetShape::bus, NetFault::none}.nodes()),
              QStringList({"A", "B", "C", "D", "E", "F", "J1", "J2", "J3", "J4", "J5", "J6"}));
    EXPECT_EQ((NetModel{NetShape::tree, NetFault::device}.failed()), u8("Root"));
    EXPECT_EQ((NetModel{NetShape::mesh, NetFault::device}.failed()), u8("C"));
    EXPECT_FALSE((NetModel{NetShape::mesh, NetFault::cable}.failed()));
    EXPECT_TRUE((NetModel{NetShape::star, NetFault::device}.working().empty()));
    std::vector<NetLink> branches;
    for (const NetLink& l : NetModel{NetShape::tree, NetFault::device}.working()) branches.push_back(l);
    EXPECT_EQ(branches, (std::vector<NetLink>{{"Hub 1", "A"}, {"Hub 1", "B"}, {"Hub 1", "C"}, {"Hub 2", "D"}, {"Hub 2", "E"}, {"Hub 2", "F"}}));
    EXPECT_EQ((NetModel{NetShape::mesh, NetFault::cable}.working().size()), 14u);
    EXPECT_TRUE(NetModel::same({"C", "D"}, {"D", "C"}));
    EXPECT_FALSE(NetModel::same({"C", "D"}, {"C", "E"}));

    int down = 0;
    for (const auto& shape : netShapes())
        for (const auto& fault : netFaults()) down += NetModel{shape.shape, fault.fault}.down() ? 1 : 0;
    EXPECT_EQ(down, 4) << "the bus's cable, the star's hub and the ring's two";
    EXPECT_EQ((NetModel{NetShape::star, NetFault::cable}.reachable()), QStringList({"B", "D", "E", "F"}));
    EXPECT_EQ((NetModel{NetShape::tree, NetFault::cable}.reachable()), QStringList({"B", "C"}));
}

TEST(DataSizes, LadderUnitsAndTransferTimes) {
    const auto one = data_size::ladder(1);
    ASSERT_EQ(one.size(), 5u);
    EXPECT_EQ(one[0], (std::pair<QString, double>{"bits", 8}));
    EXPECT_EQ(one[2].second, 0.0009765625);
    EXPECT_EQ(one[4].first, u8("GB"));
    EXPECT_EQ(data_size::toBytes(u8("MB"), 20), 20971520);
    EXPECT_EQ(data_size::toBytes(u8("bytes"), 5), 5);
    EXPECT_EQ(data_size::toBytes(u8("GB"), 1), 1073741824);

    const double file = 20971520.0 * 8;
    const std::vector<std::pair<double, const char*>> times{
        {file / 20000000, "8.39 s"}, {file / 2000000, "1 min 24 s"}, {file / 56000, "49 min 56 s"}, {60, "1 min 0 s"},
        {3600, "1 h 0 min"},         {5400, "1 h 30 min"},            {818.0 * 1024 * 8 / 56000, "2 min 0 s"},
        {12.34, "12.3 s"},           {0.00000008, "0 s"},             {3599.6, "1 h 0 min"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(data_size::time(seconds), u8(text)) << seconds;
}

TEST(DataSizes, TheTwoNumberTexts) {
    const std::vector<std::pair<double, const char*>> shorts{{2.5, "2.5"}, {280, "280"}, {0.25, "0.25"},
                                                             {5.76, "5.76"}, {1.999, "2"}, {16384, "16384"}, {-1.5, "-1.5"}};
    for (const auto& [x, text] : shorts) EXPECT_EQ(netShort(x), u8(text)) << x;
    EXPECT_EQ(netShort(0.0009765625, 6), u8("0.000977"));
    const std::vector<std::pair<double, const char*>> numbers{
        {20971520, "20,971,520"}, {1509949.44, "1,509,949"}, {999, "999"}, {16384, "16,384"}, {-2500, "−2,500"}};
    for (const auto& [x, text] : numbers) EXPECT_EQ(netNumber(x), u8(text)) << x;
}

TEST(FileOrganisation, TheRecordsAndTheReadsOfEachFile) {
    const auto& all = StudentRecord::all();
    ASSERT_EQ(all.size(), 24u);
    std::set<int> keys, arrivals;
    for (const StudentRecord& r : all) keys.insert(r.key), arrivals.insert(r.arrival);
    EXPECT_EQ(keys.size(), 24u);
    EXPECT_EQ(*keys.begin(), 2001);
    EXPECT_EQ(*arrivals.rbegin(), 23);
    EXPECT_EQ(all[0].name, u8("Adaeze"));
    EXPECT_EQ(all[23].name, u8("Zainab"));

    for (FileOrg org : {FileOrg::serial, FileOrg::sequential}) {
        const auto stored = StudentRecord::stored(org);
        EXPECT_EQ(fileReads(org, stored.front().key).size(), 1u);
        EXPECT_EQ(fileReads(org, stored.back().key).size(), 24u);
        EXPECT_EQ(fileReads(org, 1999).size(), 24u) << "a key not in the file reads them all";
    }
    EXPECT_EQ(StudentRecord::stored(FileOrg::indexed).front().key, 2001);
    EXPECT_EQ(fileReads(FileOrg::sequential, 2017).size(), 17u);
    EXPECT_EQ(fileReads(FileOrg::indexed, 2009), (std::vector<int>{0, 2007, 2008, 2009}));
    EXPECT_EQ(fileReads(FileOrg::indexed, 2017), (std::vector<int>{0, 2013, 2014, 2015, 2016, 2017}));
    for (int key = 2001; key <= 2024; ++key) {
        const auto n = fileReads(FileOrg::indexed, key).size();
        EXPECT_GE(n, 2u);
        EXPECT_LE(n, 7u);
        EXPECT_EQ(fileReads(FileOrg::direct, key), std::vector<int>{key});
    }
}

TEST(NetworkQuestions, AlwaysFourDifferentChoicesAndNeverTheSameKindTwice) {
    SeededRandom rng(11);
    std::optional<int> previous;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const NetworkQuestion q = NetworkQuestion::random(rng, previous);
        if (previous) EXPECT_NE(q.kind, *previous);
        ASSERT_TRUE(q.choices);
        EXPECT_EQ(q.choices->size(), 4) << q.text.toStdString();
        EXPECT_EQ(QStringList(*q.choices).removeDuplicates(), 0) << q.text.toStdString();
        EXPECT_TRUE(q.choices->contains(q.correct)) << q.text.toStdString();
        EXPECT_EQ(q.working.size(), 1);
        seen.insert(q.kind);
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 8u);
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

TEST(NetworkQuestions, MeshCablesUnitsAndFilesOnAMedium) {
    const auto four = test::questionWith<NetworkQuestion>(2, {u8("join 4 computers")});
    EXPECT_EQ(four.correct, u8("6"));
    EXPECT_EQ(sorted(*four.choices), sorted({"6", "12", "4", "3"}));
    EXPECT_EQ(four.working.first(), u8("Each of the 4 computers joins the other 3: 4 × 3 = 12 ends, and each cable has two ends: 12 ÷ 2 = 6."));
    EXPECT_EQ(sorted(*test::questionWith<NetworkQuestion>(2, {u8("join 12 computers")}).choices), sorted({"66", "132", "12", "11"}));

    EXPECT_EQ(sorted(*test::questionWith<NetworkQuestion>(5, {u8("bytes are there in 10 KB?")}).choices),
              sorted({"10,240", "10,000", "80", "81,920"}));
    EXPECT_EQ(sorted(*test::questionWith<NetworkQuestion>(5, {u8("bits are there in 16 bytes?")}).choices),
              sorted({"128", "64", "16", "16384"}));

    struct Medium {
        const char* medium;
        const char* answer;
        QStringList choices;
    };
    const std::vector<Medium> media{{"700 MB CD", "280", {"280", "281", "2240", "140"}},
                                    {"1.44 MB floppy", "5", {"5", "6", "7", "40"}},
                                    {"16 GB flash", "4096", {"4096", "4000", "32768", "2048"}},
                                    {"4 GB memory", "819", {"819", "800", "820", "6552"}}};
    for (const Medium& m : media) {
        const auto q = test::questionWith<NetworkQuestion>(6, {u8(m.medium)});
        EXPECT_EQ(q.correct, u8(m.answer)) << m.medium;
        EXPECT_EQ(sorted(*q.choices), sorted(m.choices)) << m.medium;
    }
    EXPECT_TRUE(test::questionWith<NetworkQuestion>(6, {u8("floppy")}).working.first().endsWith(u8("1.44 ÷ 0.25 = 5.76: 5 whole files.")));
    EXPECT_TRUE(test::questionWith<NetworkQuestion>(6, {u8("flash")}).working.first().startsWith(u8("16 GB = 16 × 1,024 = 16,384 MB. ")));
}

} // namespace
} // namespace qb::networks
