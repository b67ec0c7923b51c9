#include "quillbrook/core/packs/pack_manifest.h"

#include "testkit/test_keys.h"
#include "testkit/token_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

const test::Ed25519Pair& key() { return test::serviceSigningKey(); }

Json entry(qint64 subject, const char* kind, qint64 version, std::optional<qint64> from = std::nullopt) {
    return Json{
        {"subject_id", subject},
        {"kind", kind},
        {"version", version},
        {"from_version", from ? Json(*from) : Json(nullptr)},
        {"url", "/packs/files/" + std::to_string(subject) + ".qbpack"},
        {"size", 1234},
        {"sha256", std::string(64, 'a')},
        {"key_id", "k1"},
    };
}

Json payload(Json packs) { return Json{{"kind", "quillbrook-packs"}, {"packs", std::move(packs)}}; }

Json reply(const Json& payload, const test::Ed25519Pair& signer = key()) {
    return Json{{"manifest", test::signToken(payload, signer)}, {"keys", {{"k1", "AAAA"}}}};
}

TEST(PackListTest, ReadsASignedManifest) {
    const auto list = PackList::check(reply(payload({entry(1, "full", 2), entry(1, "full", 3, 2)})), key().publicKey);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->packs.size(), 2);
    EXPECT_EQ(list->packs[0].subjectId, 1);
    EXPECT_EQ(list->packs[0].kind, QStringLiteral("full"));
    EXPECT_FALSE(list->packs[0].isDelta());
    EXPECT_EQ(list->packs[1].fromVersion, 2);
    EXPECT_EQ(list->packs[1].size, 1234);
    EXPECT_EQ(list->sealedKeys.value(QStringLiteral("k1")), QByteArray::fromBase64("AAAA"));
}

// Each case spoils a good reply; the whole list must be refused.
struct BadList {
    const char* name;
    std::function<Json()> reply;
};

class PackListRefused : public ::testing::TestWithParam<BadList> {};

TEST_P(PackListRefused, IsNotUsed) { EXPECT_FALSE(PackList::check(GetParam().reply(), key().publicKey)); }

Json withEntryField(const char* field, Json value) {
    Json bad = entry(2, "full", 1);
    bad[field] = std::move(value);
    return reply(payload({entry(1, "full", 1), bad}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackListRefused,
    ::testing::Values(
        BadList{"OtherSigner", [] { return reply(payload({entry(1, "full", 1)}), test::newEd25519()); }},
        BadList{"NotAToken", [] { return Json{{"manifest", "nonsense"}}; }},
        BadList{"NoManifest", [] { return Json{{"keys", Json::object()}}; }},
        BadList{"OtherPayloadKind",
                [] { return reply(Json{{"kind", "quillbrook-release"}, {"packs", Json::array()}}); }},
        BadList{"SubjectIsAPath", [] { return withEntryField("subject_id", "../x"); }},
        BadList{"SubjectZero", [] { return withEntryField("subject_id", 0); }},
        BadList{"KindIsAPath", [] { return withEntryField("kind", "../x"); }},
        BadList{"KindWithSlash", [] { return withEntryField("kind", "a/b"); }},
        BadList{"KindUpperCase", [] { return withEntryField("kind", "Full"); }},
        BadList{"KindTooLong", [] { return withEntryField("kind", std::string(33, 'a')); }},
        BadList{"DigestNotHex", [] { return withEntryField("sha256", std::string(64, 'g')); }},
        BadList{"DigestShort", [] { return withEntryField("sha256", "abc"); }},
        BadList{"NegativeSize", [] { return withEntryField("size", -1); }},
        BadList{"DeltaNotForward", [] { return withEntryField("from_version", 1); }},
        BadList{"UrlToAnotherHostWithoutScheme", [] { return withEntryField("url", "//evil.example/x"); }},
        BadList{"UrlRelative", [] { return withEntryField("url", "packs/x"); }},
        BadList{"NoKeyId", [] { return withEntryField("key_id", ""); }},
        BadList{"KeyNotBase64",
                [] {
                    Json r = reply(payload({entry(1, "full", 1)}));
                    r["keys"]["k1"] = "***";
                    return r;
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Plans ----------------------------------------------------------------

struct PlanCase {
    const char* name;
    Json packs;
    std::optional<qint64> installed;   // of subject 1, kind "full"
    QList<qint64> expectedVersions;     // the files fetched, in order
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, FetchesTheShortestWayToTheNewest) {
    const auto list = PackList::check(reply(payload(GetParam().packs)), key().publicKey);
    ASSERT_TRUE(list);
    const QList<PackPlan> plans = planPacks(*list, [&](qint64 subject, const QString& kind) -> std::optional<qint64> {
        if (subject == 1 && kind == u"full") return GetParam().installed;
        return std::nullopt;
    });
    QList<qint64> versions;
    for (const PackPlan& plan : plans)
        for (const PackEntry& file : plan.files) versions.append(file.version);
    EXPECT_EQ(versions, GetParam().expectedVersions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanTest,
    ::testing::Values(
        PlanCase{"NothingInstalledTakesTheNewestFull",
                 {entry(1, "full", 1), entry(1, "full", 3), entry(1, "full", 3, 1)},
                 std::nullopt,
                 {3}},
        PlanCase{"UpToDate", {entry(1, "full", 3), entry(1, "full", 3, 2)}, 3, {}},
        PlanCase{"OneDelta", {entry(1, "full", 3), entry(1, "full", 3, 2)}, 2, {3}},
        PlanCase{"ChainOfDeltas", {entry(1, "full", 4), entry(1, "full", 3, 2), entry(1, "full", 4, 3)}, 2, {3, 4}},
        PlanCase{"LongestStepFirst",
                 {entry(1, "full", 4), entry(1, "full", 3, 2), entry(1, "full", 4, 2), entry(1, "full", 4, 3)},
                 2,
                 {4}},
        PlanCase{"BrokenChainTakesTheFull", {entry(1, "full", 4), entry(1, "full", 3, 2)}, 2, {4}},
        PlanCase{"DeltaFromAnotherVersionTakesTheFull", {entry(1, "full", 3), entry(1, "full", 3, 1)}, 2, {3}},
        PlanCase{"OnlyDeltasAndNothingInstalled", Json::array({entry(1, "full", 3, 2)}), std::nullopt, {}},
        PlanCase{"ServerWentBackAVersion", Json::array({entry(1, "full", 2)}), 3, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanTest, KeepsListOrderAndTheFilter) {
    const auto list = PackList::check(
        reply(payload({entry(5, "full", 1), entry(2, "full", 1), entry(5, "lessons", 1), entry(9, "full", 1)})),
        key().publicKey);
    ASSERT_TRUE(list);
    const QList<PackPlan> plans = planPacks(
        *list, [](qint64, const QString&) { return std::nullopt; }, [](qint64 subject) { return subject != 9; });
    ASSERT_EQ(plans.size(), 3);
    EXPECT_EQ(plans[0].subjectId, 5);
    EXPECT_EQ(plans[0].kind, QStringLiteral("full"));
    EXPECT_EQ(plans[1].subjectId, 2);
    EXPECT_EQ(plans[2].kind, QStringLiteral("lessons"));
}

} // namespace
} // namespace qb
