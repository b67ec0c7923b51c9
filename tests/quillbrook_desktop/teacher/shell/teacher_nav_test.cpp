#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell_texts.h"
#include "testkit/teacher_records.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qb {
namespace {

QDateTime utc(int day, int hour, int minute) { return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC); }

TEST(TeacherNav, SectionsKeepTheirOrderLabelsAndGroups) {
    const QList<TeacherSection> all = allTeacherSections();
    ASSERT_EQ(all.size(), 13);
    QStringList labels;
    for (TeacherSection s : all) labels << teacherSectionLabel(s) + QLatin1Char('/') + teacherSectionGroup(s);
    EXPECT_EQ(labels, QStringList({"Home/TEACH", "Teaching/TEACH", "Assessments/TEACH", "Question bank/TEACH",
                                   "Notes & books/TEACH", "Classes/TEACH", "Results/TEACH", "Scores/TEACH",
                                   "Live/TEACH", "Tools/TOOLS", "Reminders/ME", "Reports/ME", "Settings/ME"}));
    EXPECT_EQ(teacherSectionText(TeacherSection::bank), "TeacherSection.bank");
}

TEST(TeacherNav, GoAlwaysNotifiesAndTakeClearsEvenOnAMismatch) {
    TeacherNav nav;
    QSignalSpy spy(&nav, &Notifier::changed);
    EXPECT_EQ(nav.section(), TeacherSection::home);
    nav.go(TeacherSection::results, QStringLiteral("a-1"));
    nav.go(TeacherSection::results, QStringLiteral("a-2")); // same section: notifies, replaces
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(nav.take<QString>(), "a-2");
    EXPECT_EQ(nav.take<QString>(), std::nullopt); // taken once

    nav.go(TeacherSection::results, QStringLiteral("a-3"));
    EXPECT_EQ(nav.take<int>(), std::nullopt); // wrong type still clears
    EXPECT_EQ(nav.take<QString>(), std::nullopt);

    nav.go(TeacherSection::results, QStringLiteral("a-4"));
    nav.go(TeacherSection::results); // a move without an argument clears it
    EXPECT_FALSE(nav.hasArgument());
    EXPECT_EQ(spy.count(), 5);
}

TEST(TeacherBarTitle, GreetingAndDateFollowUtcPlusOne) {
    StaffInfo staff;
    staff.name = QStringLiteral("  Ngozi Bello ");
    struct Case {
        QDateTime at;
        QString title;
        QString subtitle;
    };
    const Case cases[] = {
        {utc(14, 10, 59), "Good morning, Ngozi", "Monday 14 December"},   // 11:59 in Lagos
        {utc(14, 11, 0), "Good afternoon, Ngozi", "Monday 14 December"},  // 12:00
        {utc(14, 15, 59), "Good afternoon, Ngozi", "Monday 14 December"}, // 16:59
        {utc(14, 16, 0), "Good evening, Ngozi", "Monday 14 December"},    // 17:00
        {utc(14, 23, 30), "Good morning, Ngozi", "Tuesday 15 December"},  // already the next day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.toString(Qt::ISODate).toStdString());
        const TeacherBarTitle bar = teacherBarTitle(TeacherSection::home, c.at, staff);
        EXPECT_EQ(bar.title, c.title);
        EXPECT_EQ(bar.subtitle, c.subtitle);
    }
    // Without an account, and with a blank name.
    EXPECT_EQ(teacherBarTitle(TeacherSection::home, utc(14, 8, 0), std::nullopt).title, "Good morning, teacher");
    staff.name = QStringLiteral("   ");
    EXPECT_EQ(teacherBarTitle(TeacherSection::home, utc(14, 8, 0), staff).title, "Good morning, ");
    // Elsewhere the label alone.
    const TeacherBarTitle bank = teacherBarTitle(TeacherSection::bank, utc(14, 8, 0), staff);
    EXPECT_EQ(bank.title, "Question bank");
    EXPECT_EQ(bank.subtitle, std::nullopt);
}

TEST(TeacherBarTitle, RoleLineNamesTheRoleAndSchool) {
    StaffInfo admin;
    admin.role = QStringLiteral("school_admin");
    admin.schoolName = QStringLiteral("Greenfield College");
    EXPECT_EQ(teacherRoleLine(admin), "School admin · Greenfield College");
    admin.role = QStringLiteral("teacher");
    EXPECT_EQ(teacherRoleLine(admin), "Teacher · Greenfield College");
    EXPECT_EQ(teacherRoleLine(std::nullopt), "Teacher · ");
}

TEST(TeacherSidebarBadges, CountOnlyWhatWaitsForTheTeacher) {
    auto assessment = [](QString kind, qint64 sat, bool released) {
        TAssessment a = test::teacherAssessment(QStringLiteral("a-") + kind, kind);
        a.sat = sat;
        a.releasedAt = released ? std::optional(utc(1, 9, 0)) : std::nullopt;
        return a;
    };
    EXPECT_EQ(resultsBadge({assessment("test", 3, false), assessment("exam", 1, false), assessment("practice", 5, false),
                            assessment("test", 0, false), assessment("exam", 4, true)}),
              2);

    ScoreDraft idle;
    ScoreDraft working;
    working.setup = Json::object();
    ScoreDraft queued = working;
    queued.queued = true;
    ScoreDraft flying = working;
    flying.inflight = Json::object();
    ScoreDraft conflicted = queued;
    conflicted.conflicts = Json{{"s-1", "changed on Scoreloft"}};
    EXPECT_EQ(scoresBadge({idle, working, queued, flying, conflicted}), 2);
}

TEST(TeacherSyncPill, EachRowItsLookAndTooltip) {
    const QDateTime now = utc(14, 12, 0);
    auto state = [](SyncStatus status, int pending, std::optional<QString> problem = std::nullopt,
                    std::optional<QDateTime> last = std::nullopt, bool onServer = false) {
        TeacherSyncState s;
        s.status = status;
        s.fraction = 0.125;
        s.step = QStringLiteral("sending files");
        s.pending = pending;
        s.problem = std::move(problem);
        s.lastSyncedAt = std::move(last);
        s.syncedOnServer = onServer;
        return s;
    };
    struct Case {
        TeacherSyncState state;
        QRgb fill;
        QString icon;
        QString text;
        QString tooltip;
    };
    const Case cases[] = {
        {state(SyncStatus::syncing, 4, QStringLiteral("old")), 0xFFEEF4FF, "sync", "Syncing 13%", "Now: sending files"},
        {state(SyncStatus::offline, 0), 0xFFFFF1E0, "cloud_off", "Offline", "Sync now"},
        {state(SyncStatus::offline, 3, QStringLiteral("No connection")), 0xFFFFF1E0, "cloud_off",
         "Offline · 3 to send", "No connection"},
        {state(SyncStatus::error, 9), 0xFFFFF1F3, "error_outline", "Sync stopped", "Sync now"},
        // A sign-out by the service leaves the status idle, its message the tooltip.
        {state(SyncStatus::idle, 2, QStringLiteral("Signed out"), now, true), 0xFFFFF1E0, "cloud_upload", "2 to send",
         "Signed out"},
        {state(SyncStatus::idle, 0, std::nullopt, now.addSecs(-2 * 3600), true), 0xFFECFDF3, "dns",
         "Saved on the exam server 2 h ago", "Sync now"},
        {state(SyncStatus::idle, 0, QStringLiteral("Signed out"), now.addSecs(-30)), 0xFFECFDF3, "cloud_done",
         "Synced just now", "Signed out"},
        {state(SyncStatus::idle, 0), 0xFFECFDF3, "cloud_done", "Not synced yet", "Sync now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TeacherPillLook look = teacherPillLook(c.state, now);
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.icon, c.icon);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.tooltip, c.tooltip);
    }
}

} // namespace
} // namespace qb
