#include "quillbrook_desktop/screens/home/achievements_page.h"

#include "page_fixture.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QGridLayout>

#include <stdexcept>

namespace qb {
namespace {

SummaryAchievement earned(const QString& type, const QString& detail = {}, int day = 3) {
    return {type, QStringLiteral("From the service"), detail,
            QDateTime(QDate(2026, 2, day), QTime(23, 30), Qt::UTC)};
}

const AchievementKind& kind(const QString& type) {
    for (const AchievementKind& k : achievementKinds())
        if (k.type == type) return k;
    throw std::logic_error("no such kind");
}

TEST(Achievements, CardsFromTheEarnedList) {
    ASSERT_EQ(achievementKinds().size(), 8);
    EXPECT_EQ(achievementKinds().first().type, "subject_aced");
    EXPECT_EQ(achievementKinds().last().type, "challenge_top");

    const QList<SummaryAchievement> list{earned("topic_aced", "Algebra", 3), earned("topic_aced", "Moles", 9),
                                         earned("mystery_badge"), earned("first_mock", "")};
    EXPECT_EQ(kindsEarned(list), 3); // the unknown type counts
    const AchievementCard topic = achievementCard(kind("topic_aced"), list, 0);
    EXPECT_TRUE(topic.earned);
    EXPECT_EQ(topic.count, 2);
    EXPECT_EQ(topic.line, "Algebra");
    EXPECT_EQ(topic.chip, "Earned Wed 4 Feb"); // 23:30 UTC is the next day in Lagos
    EXPECT_EQ(achievementCard(kind("first_mock"), list, 0).line, "Your first whole UTME practice");

    struct Case {
        const char* type;
        int streak;
        const char* text;
    } const cases[] = {
        {"streak_7", 45, "7 of 7 days"},     {"streak_30", 45, "30 of 30 days"}, {"streak_100", 45, "45 of 100 days"},
        {"streak_7", 3, "3 of 7 days"},      {"mock_aced", 3, "On the website"}, {"challenge_top", 0, "On the website"},
        {"subject_aced", 3, "Not yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const AchievementCard card = achievementCard(kind(c.type), list, c.streak);
        EXPECT_FALSE(card.earned);
        EXPECT_EQ(card.chip, c.text);
        EXPECT_EQ(card.line, kind(c.type).description);
    }
    EXPECT_EQ(achievementColumns(1050), 3);
    EXPECT_EQ(achievementColumns(1051), 4);
}

class AchievementsPageTest : public test::PageFixture<AchievementsPage> {};

TEST_F(AchievementsPageTest, WithoutASummaryTheLocalStreak) {
    open([](Json& json) { json.erase("summary"); });
    EXPECT_EQ(label("kindsEarned"), "0 of 8 kinds earned so far");
    for (const AchievementKind& k : achievementKinds())
        EXPECT_FALSE(find("achievement:" + k.type)->property("earned").toBool()) << k.type.toStdString();
    EXPECT_EQ(find("achievement:streak_7")->findChild<Chip*>("cardChip")->text(), "4 of 7 days");
    EXPECT_EQ(find("achievement:mock_aced")->findChild<Chip*>("cardChip")->text(), "On the website");
    // 1280 less the page's sides is above 1050: four columns.
    EXPECT_EQ(page->columns(), 4);
    host->resize(1100, 800);
    test::ScreenHost::settle();
    EXPECT_EQ(page->columns(), 3);
    EXPECT_EQ(static_cast<QGridLayout*>(find("achievementCards")->layout())->columnCount(), 3);
}

TEST_F(AchievementsPageTest, EarnedFromTheSummary) {
    open([](Json& json) {
        json["summary"]["achievements"] = {
            {{"type", "topic_aced"}, {"title", "Topic aced"}, {"detail", "Algebra"}, {"earned_at", "2026-02-03T10:00:00Z"}},
            {{"type", "topic_aced"}, {"detail", "Moles"}, {"earned_at", "2026-02-09T10:00:00Z"}},
            {{"type", "brand_new"}, {"earned_at", "2026-02-09T10:00:00Z"}}};
    });
    EXPECT_EQ(label("kindsEarned"), "2 of 8 kinds earned so far");
    auto* topic = find("achievement:topic_aced");
    EXPECT_TRUE(topic->property("earned").toBool());
    EXPECT_EQ(topic->property("count").toInt(), 2);
    EXPECT_EQ(label("cardLine", topic), "Algebra");
    EXPECT_EQ(topic->findChild<Chip*>("cardChip")->text(), "Earned Tue 3 Feb");
}

} // namespace
} // namespace qb
