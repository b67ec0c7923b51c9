#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/api/sync_errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qb {
namespace {

TEST(SyncErrors, DetailCollapsesWhiteSpaceAndCutsAt300Characters) {
    EXPECT_EQ(syncFailureDetail(QStringLiteral("  a\n\tb   c  ")), QStringLiteral("a b c"));

    const QString exact(300, QLatin1Char('x'));
    EXPECT_EQ(syncFailureDetail(exact), exact);

    // Characters outside the BMP count once, and are never split.
    QString longText;
    for (int i = 0; i < 301; ++i) longText += QString::fromUcs4(U"\U0001F600", 1);
    const QString cut = syncFailureDetail(longText);
    EXPECT_EQ(cut.toUcs4().size(), 301);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_EQ(cut.toUcs4()[299], 0x1F600u);
}

TEST(SyncErrors, RecordTakesTheExceptionsMessage) {
    const QDateTime at(QDate(2026, 3, 2), QTime(7, 5, 9), Qt::UTC);
    const Json record = syncErrorRecord(at, ApiException(500, QStringLiteral("Server  down.\nSorry.")),
                                        QStringLiteral("Quillbrook online"), QStringLiteral("sending the work"));
    EXPECT_EQ(record, (Json{{"at", "2026-03-02T07:05:09.000Z"},
                            {"step", "sending the work"},
                            {"server", "Quillbrook online"},
                            {"message", "Server down. Sorry."}}));
    EXPECT_EQ(syncErrorRecord(at, std::runtime_error("disk full"), "s", "t")["message"], "disk full");
    EXPECT_EQ(syncErrorRecord(at, OfflineException(), "s", "t")["message"], "No connection.");
}

TEST(SyncErrors, FailureMessage) {
    EXPECT_EQ(syncFailureMessage(QStringLiteral("the school's exam server"), QStringLiteral("sending files")),
              QStringLiteral("Sync did not finish while sending files with the school's exam server. Your work is "
                             "kept on this computer and goes up at the next sync."));
}

TEST(SyncErrors, KeepsTheNewestTenAndDropsWhatWasSent) {
    Json list = keptSyncErrors(Json{{"list", {Json{{"at", "a0"}, {"step", "s"}}, 5, "x"}}});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], Json::object()); // a stray entry reads as an empty record
    EXPECT_EQ(keptSyncErrors(std::nullopt), Json::array());
    EXPECT_EQ(keptSyncErrors(Json{{"list", "nope"}}), Json::array());

    list = Json::array();
    for (int i = 0; i < 12; ++i) list = withSyncError(list, Json{{"at", "t" + std::to_string(i)}, {"step", "s"}});
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front()["at"], "t2");
    EXPECT_EQ(list.back()["at"], "t11");

    const Json sent = {Json{{"at", "t2"}, {"step", "s"}}, Json{{"at", "t3"}, {"step", "other"}}};
    const Json rest = withoutSentErrors(list, sent);
    ASSERT_EQ(rest.size(), 9u); // t3 stays: same time, another step
    EXPECT_EQ(rest.front()["at"], "t3");
}

TEST(SyncErrors, JsonMapNeverFails) {
    EXPECT_EQ(jsonMap(Json{{"a", 1}}), (Json{{"a", 1}}));
    EXPECT_EQ(jsonMap(Json::array()), Json::object());
    EXPECT_EQ(jsonMap(nullptr), Json::object());
}

} // namespace
} // namespace qb
