// The reminders page offscreen against the fake service's reminder routes:
// the list, Stop, the offline panel and the new-reminder dialog with its pickers.
#include "quillbrook_desktop/teacher/pages/reminders/reminders_page.h"

#include "quillbrook/core/completer.h"
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/teacher/pages/reminders/new_reminder_dialog.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/date_time_pickers.h"
#include "testkit/async.h"
#include "testkit/fake_reminder_routes.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::waitUntil;

class RemindersPageTest : public ::testing::Test {
protected:
    void TearDown() override {
        DatePicker::setPicker({});
        TimePicker::setPicker({});
    }

    TeacherRemindersPage* open() {
        auto* page = host.put(new TeacherRemindersPage);
        EXPECT_TRUE(waitUntil([page] { return page->loader()->state() != OnlineLoader::State::pending; }));
        host.settle();
        return page;
    }
    static QStringList texts(QWidget* page, const char* name) {
        QStringList out;
        for (StyledLabel* label : page->findChildren<StyledLabel*>(name))
            if (label->isVisibleTo(page)) out << label->text();
        return out;
    }
    QStringList toasts() const { return host.toasts(); }
    NewReminderDialog* openDialog(TeacherRemindersPage* page) {
        page->findChild<QPushButton*>("newReminderButton")->click();
        NewReminderDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = host.root.findChild<NewReminderDialog*>()) && dialog->isVisible(); }));
        return dialog;
    }
    void keepRules(Json list) {
        host.app->db()->setJson(QStringLiteral("reminders"), Json{{"list", std::move(list)}});
    }

    test::TeacherViewHost host;
    test::FakeReminderRoutes routes{host.session.service};
};

TEST_F(RemindersPageTest, ListsTheServicesRemindersInOrder) {
    routes.reminders = Json::array({
        Json{{"uuid", "a"}, {"title", "Mark the SS2 test"}, {"when", "Fri at 09:05"}, {"from", "2026-03-13"},
             {"email", true}, {"body", "Scripts in the staff room"}},
        Json{{"uuid", "b"}, {"title", "Registers"}, {"when", "Once on 2026-03-12 at 16:00"}, {"email", false}, {"body", ""}},
        Json{{"title", "No id"}, {"when", "Every day at 07:00"}},
        Json{{"uuid", ""}, {"title", "Empty id"}, {"when", "Weekdays at 08:00"}},
    });
    TeacherRemindersPage* page = open();
    EXPECT_EQ(texts(page, "reminderTitle"), QStringList({"Mark the SS2 test", "Registers", "No id", "Empty id"}));
    EXPECT_EQ(texts(page, "reminderLine"),
              QStringList({"Fri at 09:05 · from 2026-03-13 · by email too", "Once on 2026-03-12 at 16:00",
                           "Every day at 07:00", "Weekdays at 08:00"}));
    EXPECT_EQ(texts(page, "reminderBody"), QStringList{"Scripts in the staff room"});
    // Stop only where there is an id to name.
    EXPECT_EQ(page->findChildren<QPushButton*>("stopReminder").size(), 2);
    EXPECT_TRUE(texts(page, "noReminders").isEmpty());
    EXPECT_EQ(page->findChild<QWidget*>("offlineRules"), nullptr);
}

TEST_F(RemindersPageTest, AnEmptyListOrNoListSaysSo) {
    for (bool withoutKey : {false, true}) {
        routes.listWithoutKey = withoutKey;
        TeacherRemindersPage* page = open();
        EXPECT_EQ(texts(page, "noReminders"), QStringList{"No reminders yet."});
        delete page;
    }
}

TEST_F(RemindersPageTest, StopDeletesSyncsAndReloads) {
    routes.add(Json{{"title", "Mark the SS2 test"}, {"time", "09:05"}, {"starts_on", "2026-03-13"}, {"repeat", "daily"}});
    TeacherRemindersPage* page = open();
    const qsizetype syncs = host.session.routes->syncBodies().size();
    page->findChild<QPushButton*>("stopReminder")->click();
    ASSERT_TRUE(waitUntil([&] { return routes.listReads() == 2 && page->loader()->state() == OnlineLoader::State::done; }));
    host.settle();
    EXPECT_EQ(routes.stopped(), QStringList{"rem-1"});
    EXPECT_GT(host.session.routes->syncBodies().size(), syncs);
    EXPECT_EQ(texts(page, "noReminders"), QStringList{"No reminders yet."});
    EXPECT_EQ(host.root.findChild<ProgressDialog*>(), nullptr);
}

TEST_F(RemindersPageTest, AReminderWhoseIdIsANumberCanStillBeStopped) {
    routes.reminders = Json::array({Json{{"uuid", 42}, {"title", "Registers"}, {"when", "Weekdays at 08:00"}}});
    routes.routeStop("42");
    TeacherRemindersPage* page = open();
    ASSERT_EQ(page->findChildren<QPushButton*>("stopReminder").size(), 1);
    page->findChild<QPushButton*>("stopReminder")->click();
    ASSERT_TRUE(waitUntil([&] { return routes.listReads() == 2 && page->loader()->state() == OnlineLoader::State::done; }));
    EXPECT_EQ(routes.stopped(), QStringList{"42"});
}

TEST_F(RemindersPageTest, AFailedStopShowsTheWordsWithoutReloading) {
    routes.add(Json{{"title", "Registers"}, {"time", "08:00"}, {"starts_on", "2026-03-13"}, {"repeat", "weekdays"}});
    routes.refuseStop = test::FakeReminderRoutes::Refusal{422, "That reminder is not yours."};
    TeacherRemindersPage* page = open();
    page->findChild<QPushButton*>("stopReminder")->click();
    ASSERT_TRUE(waitUntil([&] { return toasts().contains("That reminder is not yours."); }));
    host.settle();
    EXPECT_EQ(routes.listReads(), 1);
    EXPECT_EQ(texts(page, "reminderTitle"), QStringList{"Registers"});
}

TEST_F(RemindersPageTest, OfflineShowsTheFailureAndTheRulesRingingHere) {
    // Signed in on the exam server only: these calls never go there.
    host.app->api().setToken(std::nullopt);
    keepRules(Json::array({Json{{"uuid", "r1"}, {"title", "Staff meeting"}, {"time", "15:30"}, {"starts_on", "2026-03-01"}},
                           Json{{"uuid", "r2"}, {"title", "Period 3: SS2 Chemistry"}, {"starts_on", "2026-03-01"},
                                {"timetable", true}},
                           Json{{"uuid", "r3"}, {"starts_on", "2026-03-01"}}}));
    TeacherRemindersPage* page = open();
    EXPECT_EQ(page->loader()->state(), OnlineLoader::State::failed);
    EXPECT_EQ(page->loader()->failure(), "Quillbrook online cannot be reached. Connect to the internet and try again.");
    EXPECT_NE(page->loader()->retryButton(), nullptr);
    EXPECT_EQ(routes.listReads(), 0);
    EXPECT_EQ(texts(page, "offlineRulesTitle"), QStringList{"Ringing on this computer"});
    EXPECT_EQ(texts(page, "offlineRule"), QStringList({"• Staff meeting · 15:30", "• Reminder · 18:00"}));
    delete page;

    // Only timetable rules: the heading alone. No rule at all: no panel.
    keepRules(Json::array({Json{{"uuid", "r2"}, {"starts_on", "2026-03-01"}, {"timetable", true}}}));
    page = open();
    EXPECT_EQ(texts(page, "offlineRulesTitle"), QStringList{"Ringing on this computer"});
    EXPECT_TRUE(texts(page, "offlineRule").isEmpty());
    delete page;
    keepRules(Json::array());
    page = open();
    EXPECT_EQ(page->findChild<QWidget*>("offlineRules"), nullptr);
}

TEST_F(RemindersPageTest, AWeeklyReminderIsSetInTickingOrderAndTheListReloads) {
    QList<DateChoice> asked;
    DatePicker::setPicker([&](QWidget*, DateChoice c) -> QCoro::Task<std::optional<QDate>> {
        asked << c;
        co_return asked.size() == 1 ? std::optional<QDate>(QDate(2026, 3, 13)) : std::nullopt;
    });
    QTime askedTime;
    TimePicker::setPicker([&](QWidget*, QTime initial) -> QCoro::Task<std::optional<QTime>> {
        askedTime = initial;
        co_return QTime(9, 5);
    });
    TeacherRemindersPage* page = open();
    NewReminderDialog* dialog = openDialog(page);
    EXPECT_EQ(dialog->dateButton()->text(), "On 10 March 2026");
    // The program's own clock, not the locale's "4:00 PM".
    EXPECT_EQ(dialog->timeButton()->text(), "At 16:00");
    EXPECT_FALSE(dialog->endButton()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->dayChips()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->saveButton()->text(), "Set it");

    dialog->titleBox()->setText("Quiz");
    dialog->noteBox()->setPlainText("Bring the scripts");
    dialog->repeatButton("weekly")->click();
    EXPECT_TRUE(dialog->dayChips()->isVisibleTo(dialog));
    dialog->dayChip("fri")->click();
    dialog->dayChip("tue")->click();
    dialog->dayChip("mon")->click();
    dialog->dayChip("tue")->click(); // unticked again
    EXPECT_TRUE(dialog->dayChip("fri")->isChecked());
    EXPECT_FALSE(dialog->dayChip("tue")->isChecked());

    test::runTask(dialog->pickDate());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].initial, QDate(2026, 3, 10));
    EXPECT_EQ(asked[0].first, QDate(2026, 3, 10)); // an hour before 09:00
    EXPECT_EQ(asked[0].last, QDate(2027, 3, 10));
    EXPECT_EQ(dialog->dateButton()->text(), "From 13 March 2026");
    test::runTask(dialog->pickTime());
    EXPECT_EQ(askedTime, QTime(16, 0));
    EXPECT_EQ(dialog->form().time, QTime(9, 5));
    EXPECT_EQ(dialog->timeButton()->text(), "At 9:05");
    EXPECT_EQ(dialog->endButton()->text(), "No end date");

    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return routes.listReads() == 2 && page->loader()->state() == OnlineLoader::State::done; }));
    host.settle();
    ASSERT_EQ(routes.setBodies().size(), 1);
    EXPECT_EQ(routes.setBodies()[0].dump(),
              R"({"title":"Quiz","body":"Bring the scripts","time":"09:05","starts_on":"2026-03-13","repeat":"weekly","days":["fri","mon"]})");
    EXPECT_EQ(host.root.findChild<NewReminderDialog*>(), nullptr);
    EXPECT_EQ(texts(page, "reminderTitle"), QStringList{"Quiz"});
    EXPECT_EQ(texts(page, "reminderLine"), QStringList{"Fri, Mon at 09:05 · from 2026-03-13 · by email too"});
}

TEST_F(RemindersPageTest, TheEndPickerStartsThirtyDaysOnHeldAtItsLimitAndCancellingClearsIt) {
    QList<DateChoice> asked;
    std::optional<QDate> answer;
    DatePicker::setPicker([&](QWidget*, DateChoice c) -> QCoro::Task<std::optional<QDate>> {
        asked << c;
        co_return answer;
    });
    TeacherRemindersPage* page = open();
    NewReminderDialog* dialog = openDialog(page);
    dialog->repeatButton("daily")->click();
    ASSERT_TRUE(dialog->endButton()->isVisibleTo(dialog));

    answer = QDate(2026, 4, 30);
    test::runTask(dialog->pickEnd());
    EXPECT_EQ(asked.back().initial, QDate(2026, 4, 9));
    EXPECT_EQ(asked.back().first, QDate(2026, 3, 10));
    EXPECT_EQ(asked.back().last, QDate(2027, 3, 11));
    EXPECT_EQ(dialog->endButton()->text(), "Until 30 April 2026");
    answer.reset();
    test::runTask(dialog->pickEnd());
    EXPECT_EQ(asked.back().initial, QDate(2026, 4, 30)); // opens at the end date
    EXPECT_EQ(dialog->endButton()->text(), "No end date");

    // A start within thirty days of the limit: the picker opens at the limit.
    answer = QDate(2027, 3, 1);
    test::runTask(dialog->pickDate());
    answer.reset();
    test::runTask(dialog->pickEnd());
    EXPECT_EQ(asked.back().initial, QDate(2027, 3, 11));
    EXPECT_EQ(asked.back().first, QDate(2027, 3, 1));

    // Back to "Once" after an end date: the end button goes and nothing of it is sent.
    answer = QDate(2027, 3, 5);
    test::runTask(dialog->pickEnd());
    dialog->repeatButton("once")->click();
    EXPECT_FALSE(dialog->endButton()->isVisibleTo(dialog));
    EXPECT_FALSE(reminderRequest(dialog->form()).contains("ends_on"));
    dialog->cancelButton()->click();
    host.settle();
    EXPECT_EQ(routes.setBodies().size(), 0);
    EXPECT_EQ(routes.listReads(), 1);
}

TEST_F(RemindersPageTest, ARefusedSaveKeepsTheDialogWithWhatWasTypedAndTheServicesWords) {
    routes.refuseSet = test::FakeReminderRoutes::Refusal{422, "Give the reminder a title."};
    TeacherRemindersPage* page = open();
    NewReminderDialog* dialog = openDialog(page);
    dialog->titleBox()->setText("   ");
    dialog->noteBox()->setPlainText("Kept");
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->saveButton()->text(), "Saving…");
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return dialog->error().has_value(); }));
    EXPECT_EQ(dialog->errorLine()->text(), "Give the reminder a title.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->noteBox()->toPlainText(), "Kept");
    EXPECT_EQ(dialog->saveButton()->text(), "Set it");
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_EQ(routes.setBodies()[0].dump(), R"({"title":"","body":"Kept","time":"16:00","starts_on":"2026-03-10","repeat":"once"})");

    // Sent again once the service takes it: the error goes with the dialog.
    routes.refuseSet.reset();
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return routes.listReads() == 2; }));
    EXPECT_EQ(routes.setBodies().size(), 2);
}

// A reminder that rings once is refused with a sentence when its time has
// passed; nothing goes to the service until a later time is chosen.
TEST_F(RemindersPageTest, AOneOffReminderInThePastIsRefusedWithASentence) {
    TeacherRemindersPage* page = open();
    EXPECT_EQ(texts(page, "remindersIntro"),
              QStringList{"Reminders ring on this computer while Quillbrook is open, and come by email. You can also "
                          "ask Tessel: \u201CRemind my class about Friday's test\u201D."});
    NewReminderDialog* dialog = openDialog(page);
    dialog->titleBox()->setText("Mark the SS2 test");
    QTime picked(8, 0); // the clock reads 9:00
    TimePicker::setPicker([&](QWidget*, QTime) -> QCoro::Task<std::optional<QTime>> { co_return picked; });
    test::runTask(dialog->pickTime());
    dialog->saveButton()->click();
    host.settle();
    EXPECT_EQ(dialog->errorLine()->text(), "That time has already passed. Choose a later time or day.");
    EXPECT_TRUE(dialog->errorLine()->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(routes.setBodies().isEmpty());

    picked = QTime(20, 0);
    test::runTask(dialog->pickTime());
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return routes.setBodies().size() == 1; }));
}

TEST_F(RemindersPageTest, APickerAnsweringAfterTheDialogClosedChangesNothing) {
    Completer<QDate> later;
    DatePicker::setPicker([&](QWidget*, DateChoice) -> QCoro::Task<std::optional<QDate>> {
        auto future = later.future();
        co_return co_await std::move(future);
    });
    TeacherRemindersPage* page = open();
    QPointer<NewReminderDialog> dialog = openDialog(page);
    spawn(dialog->pickDate());
    dialog->cancelButton()->click();
    host.settle();
    later.complete(QDate(2026, 6, 1));
    host.settle();
    EXPECT_TRUE(!dialog || dialog->form().start == QDate(2026, 3, 10));
    EXPECT_EQ(routes.listReads(), 1);
}

} // namespace
} // namespace qb
