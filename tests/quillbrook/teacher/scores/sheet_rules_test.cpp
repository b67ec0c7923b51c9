// The score sheets' shared rules: what a column takes, the number form, term
// locks, row marks, the send bar's state and filling from a test.
#include "quillbrook/teacher/scores/sheet_rules.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

GridColumn gridNumberColumn(std::optional<double> maximum) {
    GridColumn column;
    column.id = QStringLiteral("c");
    column.maximum = maximum;
    return column;
}

TEST(SheetRulesTest, WhatAColumnTakes) {
    GridColumn letters;
    letters.letters = true;
    GridColumn remark;
    remark.freeText = true;
    GridColumn computed;
    computed.computed = true;
    struct Case {
        GridColumn column;
        QString text;
        bool takes;
    };
    const Case cases[] = {
        {gridNumberColumn(10), "12.5", false}, {gridNumberColumn(10), "10", true},     {gridNumberColumn(10), "10.0", true},
        {gridNumberColumn(10), "10.0000000001", true}, // within the 1e-9 allowance
        {gridNumberColumn(10), "10.001", false},       {gridNumberColumn(std::nullopt), ".", false},
        {gridNumberColumn(std::nullopt), "1e3", false}, {gridNumberColumn(std::nullopt), "-1", false},
        {gridNumberColumn(std::nullopt), "999", true},  {gridNumberColumn(10), "", true},
        {gridNumberColumn(10), "   ", true},            {gridNumberColumn(10), " 7 ", true},
        {gridNumberColumn(10), ".5", true},             {gridNumberColumn(10), "abc", false},
        {letters, "A", true},                       {letters, "E", true},
        {letters, "a", false},                      {letters, "AB", false},
        {letters, "F", false},                      {letters, "  ", true},
        {remark, "anything at all", true},          {computed, "x", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.column.takes(c.text), c.takes) << c.text.toStdString();
    EXPECT_EQ(gridNumberColumn(10).refusal(), "Above the maximum of 10");
    EXPECT_EQ(gridNumberColumn(12.5).refusal(), "Above the maximum of 12.5");
    EXPECT_EQ(gridNumberColumn(std::nullopt).refusal(), "Not a score");
}

TEST(SheetRulesTest, TheNumberForm) {
    const std::pair<double, const char*> cases[] = {
        {12, "12"},   {12.5, "12.5"}, {7.25, "7.25"}, {3.001, "3"}, {0.004, "0"},
        {100.0, "100"}, {0.5, "0.5"}, {79.63, "79.63"}, {-0.001, "0"}, {0, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(scoreNumber(value), text) << value;
}

TEST(SheetRulesTest, TermLocks) {
    const FName first{"First term", "t1"};
    const FName second{"Second term", "t2"};
    const FName maths{"Maths", "m"};
    const QList<TermLock> locks = TermLock::list(Json::array(
        {Json{{"term", Json{{"t", "Second term"}, {"k", "t2"}}}, {"slots", Json::array({Json{{"subject", Json{{"k", "x"}}}, {"slots", 3}}})}},
         Json{{"term", Json{{"t", "First term"}, {"k", "t1"}}},
              {"slots", Json::array({Json{{"subject", Json{{"k", "m"}}}, {"slots", 1}},
                                     Json{{"subject", Json{{"k", "e"}}}, {"slots", 3}},
                                     Json{{"subject", Json{{"k", "z"}}}, {"slots", 0}}})}}}));
    const QString posted = "Locked by your admin: results posted. Ask your admin for an editing slot.";
    EXPECT_EQ(lockOf(locks, first, maths), (SheetLock{"Locked by your admin: sending uses one of your 1 editing slot", false}));
    EXPECT_EQ(lockOf(locks, first, FName{"English", "e"}),
              (SheetLock{"Locked by your admin: sending uses one of your 3 editing slots", false}));
    EXPECT_EQ(lockOf(locks, first, FName{"Zoology", "z"}), (SheetLock{posted, true}));
    EXPECT_EQ(lockOf(locks, first, FName{"Not listed", "q"}), (SheetLock{posted, true}));
    EXPECT_EQ(lockOf(locks, second, maths), (SheetLock{posted, true}));
    EXPECT_EQ(lockOf(locks, FName{"Third", "t3"}, maths), SheetLock{}); // another term: no effect
    EXPECT_EQ(lockOf({}, first, maths), SheetLock{});
}

TEST(SheetRulesTest, CopiesShareNothing) {
    const Json row{{"parts", {{"CA1", {"1", "2"}}}}, {"exam", "40"}};
    Json copy = copyJson(row);
    copy["parts"]["CA1"][0] = "9";
    EXPECT_EQ(row["parts"]["CA1"][0], "1");
    EXPECT_EQ(copy["exam"], "40");
}

ScoreDraft draftWithRows(Json rows) {
    ScoreDraft draft(QStringLiteral("normal"), FName{"JSS 1", "c"}, FName{"2026/2027", "s"}, FName{"Maths", "m"},
                     FName{"First term", "t1"});
    draft.rows = std::move(rows);
    return draft;
}

TEST(SheetRulesTest, RowMarksAndNotes) {
    ScoreDraft draft = draftWithRows(Json{{"a", Json::object()}, {"b", Json::object()}, {"c", Json::object()}});
    draft.inflight = Json{{"uuid", "u"}, {"edits", {{"b", 1}}}};
    draft.conflicts = Json{{"c", "Changed on Scoreloft"}};
    EXPECT_EQ(rowMarkOf(draft, "a"), RowMark::typedHere);
    EXPECT_EQ(rowMarkOf(draft, "b"), RowMark::onItsWay);
    EXPECT_EQ(rowMarkOf(draft, "c"), RowMark::none); // the note says it
    EXPECT_EQ(rowMarkOf(draft, "d"), RowMark::none);
    EXPECT_EQ(rowMarkOf(std::nullopt, "a"), RowMark::none);
    EXPECT_EQ(rowMarkTip(RowMark::typedHere), "Typed here, not sent yet");

    EXPECT_TRUE(conflictIsChange("Changed on Scoreloft since you began"));
    EXPECT_FALSE(conflictIsChange("Student left the class"));
    EXPECT_EQ(rowNoteText("Changed on Scoreloft.", QString("total 61, exam 40")),
              "Changed on Scoreloft. Scoreloft now has total 61, exam 40.");
    EXPECT_EQ(rowNoteText("Gone.", std::nullopt), "Gone.");
}

// Each row of the send bar's table, from the top.
TEST(SheetRulesTest, TheSendBarsStates) {
    const auto ago = [](const QDateTime&) { return QStringLiteral("just now"); };
    const Json threeRows{{"a", Json::object()}, {"b", Json::object()}, {"c", Json::object()}};
    struct Case {
        const char* what;
        std::function<void(ScoreDraft&)> change;
        SheetStatus status;
        bool sendable;
        bool throwAway;
    };
    const Case cases[] = {
        {"typed", [](ScoreDraft&) {}, {"edit_note", SheetTone::amber, "3 students typed, not sent"}, true, true},
        {"queued",
         [](ScoreDraft& d) { d.queued = true; },
         {"cloud_upload", SheetTone::blue, "Goes to Scoreloft at the next sync"}, false, true},
        {"in flight",
         [](ScoreDraft& d) { d.inflight = Json{{"uuid", "u"}, {"edits", Json::object()}}; },
         {"schedule_send", SheetTone::blue, "On its way to Scoreloft"}, true, false},
        {"held after 403: still queued",
         [](ScoreDraft& d) { d.queued = true, d.status = "held", d.message = "Sign in again."; },
         {"cloud_upload", SheetTone::blue, "Goes to Scoreloft at the next sync"}, false, true},
        {"held after 422: not queued",
         [](ScoreDraft& d) { d.status = "held"; },
         {"error_outline", SheetTone::red, "Not sent"}, true, true},
        {"refused with a message",
         [](ScoreDraft& d) { d.status = "refused", d.message = "Scoreloft refused it."; },
         {"error_outline", SheetTone::red, "Scoreloft refused it."}, true, true},
        {"refused without a message falls through",
         [](ScoreDraft& d) { d.status = "refused"; },
         {"edit_note", SheetTone::amber, "3 students typed, not sent"}, true, true},
        {"set-up only",
         [](ScoreDraft& d) { d.rows = Json::object(), d.setup = Json{{"op", "reset"}}; },
         {"edit_note", SheetTone::amber, "Changes to the sheet, not sent"}, true, true},
        {"one row, conflicts elsewhere",
         [](ScoreDraft& d) { d.conflicts = Json{{"b", "x"}, {"c", "y"}}; },
         {"edit_note", SheetTone::amber, "1 student typed, not sent"}, true, true},
        {"only conflicts",
         [](ScoreDraft& d) { d.rows = Json{{"b", Json::object()}}, d.conflicts = Json{{"b", "x"}}; },
         {"warning", SheetTone::red, "1 row needs you: see below"}, false, false},
        {"never sent",
         [](ScoreDraft& d) { d.rows = Json::object(); },
         {"check", SheetTone::neutral, "As on Scoreloft"}, false, false},
        {"sent",
         [](ScoreDraft& d) { d.rows = Json::object(), d.sentAt = "2026-12-14T07:59:00Z"; },
         {"check_circle", SheetTone::green, "Sent to Scoreloft just now"}, false, false},
    };
    for (const Case& c : cases) {
        ScoreDraft draft = draftWithRows(threeRows);
        c.change(draft);
        EXPECT_EQ(sheetStatus(draft, ago), c.status) << c.what;
        EXPECT_EQ(sheetSendable(true, draft, 0, false, false), c.sendable) << c.what;
        EXPECT_EQ(sheetCanThrowAway(draft), c.throwAway) << c.what;
    }
    EXPECT_EQ(sheetStatus(std::nullopt, ago), (SheetStatus{"edit_note", SheetTone::neutral, "Nothing typed here yet"}));

    // What else bars a ready draft.
    const ScoreDraft ready = draftWithRows(threeRows);
    EXPECT_FALSE(sheetSendable(true, ready, 1, false, false));
    EXPECT_FALSE(sheetSendable(true, ready, 0, true, false));
    EXPECT_FALSE(sheetSendable(true, ready, 0, false, true)); // book not enabled
    EXPECT_FALSE(sheetSendable(false, ready, 0, false, false));
    EXPECT_FALSE(sheetSendable(true, std::nullopt, 0, false, false));
    EXPECT_EQ(sendTip(1, true), "Put right the scores in red first");
    EXPECT_EQ(sendTip(0, true), "Locked by your admin");
    EXPECT_EQ(sendTip(0, false), "");
    EXPECT_EQ(badScoresText(1), "1 score is above the maximum or not a number");
    EXPECT_EQ(badScoresText(2), "2 scores are above the maximum or not a number");
}

TResult resultOf(qint64 student, double score, bool extra = false) {
    TResult result;
    result.studentId = student;
    result.score = score;
    result.extra = extra;
    return result;
}

TAssessment assessmentOf(const QString& uuid, const QString& title, qint64 subject, QList<qint64> classes) {
    TAssessment a;
    a.uuid = uuid;
    a.title = title;
    a.subjectId = subject;
    a.classIds = std::move(classes);
    return a;
}

TEST(SheetRulesTest, FillingFromATest) {
    for (const auto& [score, text] : {std::pair{0.875, "18"}, {1.0, "20"}, {0.0, "0"}, {0.4375, "9"}})
        EXPECT_EQ(fill::scaled(score, 20), text) << score;

    // The first attempt beats a higher extra one; of two alike the higher counts.
    const QMap<qint64, QString> tags{{1, "ta"}, {2, "tb"}, {3, "tc"}, {4, ""}};
    const QMap<QString, double> got = fill::scores(
        {resultOf(1, 0.5), resultOf(1, 0.9, true), resultOf(2, 0.4), resultOf(2, 0.7), resultOf(3, 1), resultOf(4, 1), resultOf(9, 1)},
        tags, {"ta", "tb"});
    EXPECT_EQ(got, (QMap<QString, double>{{"ta", 0.5}, {"tb", 0.7}})); // tc hidden, 4 untagged, 9 unknown

    EXPECT_EQ(fill::normalName("J.S.S 1 (Gold)"), "jss1gold");
    const QList<std::pair<qint64, QString>> roster{{5, "JSS 2"}, {6, "jss-1"}, {7, "JSS1"}};
    EXPECT_EQ(fill::schoolId("JSS 1", {{"JSS 1", 40}}, roster), 40); // the book's id first
    EXPECT_EQ(fill::schoolId("JSS 1", {}, roster), 6);               // then the first in normal form
    EXPECT_EQ(fill::schoolId("SS 3", {}, roster), std::nullopt);

    const QList<TAssessment> all{assessmentOf("a", "weekly quiz", 1, {}), assessmentOf("b", "Algebra test", 1, {6}),
                                 assessmentOf("c", "Other class", 1, {7}), assessmentOf("d", "English", 2, {6}),
                                 assessmentOf("e", "No results", 1, {6})};
    const auto has = [](const QString& uuid) { return uuid != "e"; };
    const auto titles = [](const QList<TAssessment>& list) {
        QStringList out;
        for (const TAssessment& a : list) out << a.title;
        return out;
    };
    EXPECT_EQ(titles(fill::tests(all, has, 1, 6)), (QStringList{"Algebra test", "weekly quiz"}));
    EXPECT_EQ(titles(fill::tests(all, has, std::nullopt, 6)), (QStringList{"Algebra test", "English", "weekly quiz"}));
    EXPECT_EQ(titles(fill::tests(all, has, 1, std::nullopt)), (QStringList{"Algebra test", "Other class", "weekly quiz"}));

    EXPECT_EQ(fill::kindLabel("practice"), "Practice");
    EXPECT_EQ(fill::kindLabel("odd"), "Examination");
    GridColumn column = gridNumberColumn(20);
    column.heading = "2";
    column.hint = "of 20";
    column.group = "Classwork (10)";
    EXPECT_EQ(fill::columnLabel(column), "Classwork (10) · 2  (of 20)");
    column.group.reset();
    column.hint.reset();
    EXPECT_EQ(fill::columnLabel(column), "2  ()");
}

} // namespace
} // namespace qb
