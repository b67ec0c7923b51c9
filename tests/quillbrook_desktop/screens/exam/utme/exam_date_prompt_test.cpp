#include "utme_fixture.h"

#include "quillbrook_desktop/screens/exam/utme/exam_date_prompt.h"
#include "quillbrook_desktop/screens/home/home_page.h"
#include "testkit/fake_clock.h"
#include "testkit/time_zone.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace qb::test {
namespace {

class ExamDatePromptTest : public UtmeFixture {
protected:
    // A student whose progress has no countdown, so the prompt is wanted.
    void openWithoutCountdown() {
        Json progress = session.service.progress();
        progress["countdown"] = Json::array();
        session.service.setProgress(progress);
        open();
        ASSERT_TRUE(app->needsExamDate());
    }
    // The prompt alone on a page, its picker's today from `clock`.
    ExamDatePrompt* showPrompt() {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        prompt = new ExamDatePrompt(&clock);
        layout->addWidget(prompt);
        layout->addStretch(1);
        host->push(page);
        return prompt;
    }
    ExamDateDialog* openDialog() {
        tap(button("setExamDate", prompt));
        return qobject_cast<ExamDateDialog*>(host->dialog("examDateDialog"));
    }
    QCalendarWidget* openPicker(ExamDateDialog* dialog) {
        tap(button("dateButton", dialog));
        QDialog* picker = host->dialog("examDatePicker");
        return picker ? picker->findChild<QCalendarWidget*>("examCalendar") : nullptr;
    }
    int examTargetPosts() const {
        int n = 0;
        for (const auto& r : session.service.requests()) n += r.path.endsWith("/exam-target") ? 1 : 0;
        return n;
    }
    // Picks `date` (4 May 2026 by default), chooses WAEC and saves; waits
    // for the outcome.
    void saveWaecDate(QDate date = QDate(2026, 5, 4)) {
        ExamDateDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        tap(button("body:WAEC", dialog));
        QCalendarWidget* calendar = openPicker(dialog);
        ASSERT_NE(calendar, nullptr);
        calendar->setSelectedDate(date);
        tap(button("pickerOk", host->dialog("examDatePicker")));
        tap(button("saveDate", dialog));
        ASSERT_TRUE(waitUntil([&] {
            ScreenHost::settle();
            return !toasts().isEmpty();
        }));
    }

    FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    ExamDatePrompt* prompt = nullptr;
};

TEST(ExamDateTexts, englishMediumDates) {
    EXPECT_EQ(examDateText(QDate(2026, 3, 2)), "2 Mar 2026");
    EXPECT_EQ(examDateText(QDate(2027, 11, 30)), "30 Nov 2027");
}

TEST_F(ExamDatePromptTest, notNowSendsNothing) {
    openWithoutCountdown();
    showPrompt();
    EXPECT_EQ(text("promptTitle", prompt), "When is your exam?");
    ExamDateDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    tap(button("notNow", dialog));
    EXPECT_EQ(host->dialog("examDateDialog"), nullptr);
    EXPECT_EQ(examTargetPosts(), 0);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(ExamDatePromptTest, theDialogsBodiesDateAndPickerRange) {
    openWithoutCountdown();
    showPrompt();
    ExamDateDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->examBody(), "JAMB");
    EXPECT_TRUE(button("body:JAMB", dialog)->isChecked());
    EXPECT_EQ(button("body:NECO", dialog)->text(), "NECO SSCE");
    tap(button("body:WAEC", dialog));
    EXPECT_EQ(dialog->examBody(), "WAEC");
    EXPECT_FALSE(button("body:JAMB", dialog)->isChecked());
    EXPECT_FALSE(button("saveDate", dialog)->isEnabled()) << "a body alone is not enough";
    EXPECT_EQ(button("dateButton", dialog)->text(), "Choose the date");

    // On 1 March: from 2 March, opened on 30 June, to 1095 days after 2 March.
    QCalendarWidget* calendar = openPicker(dialog);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 3, 2));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 2).addDays(1095));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 6, 30));
    EXPECT_EQ(calendar->monthShown(), 6);
    // Cancelling picks nothing.
    tap(button("pickerCancel", host->dialog("examDatePicker")));
    EXPECT_FALSE(dialog->date());

    calendar = openPicker(dialog);
    calendar->setSelectedDate(QDate(2026, 5, 4));
    tap(button("pickerOk", host->dialog("examDatePicker")));
    EXPECT_EQ(dialog->date(), QDate(2026, 5, 4));
    EXPECT_EQ(button("dateButton", dialog)->text(), "4 May 2026");
    EXPECT_TRUE(button("saveDate", dialog)->isEnabled());
    // Reopened, the picker shows the picked date.
    calendar = openPicker(dialog);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 5, 4));
    tap(button("pickerCancel", host->dialog("examDatePicker")));
    EXPECT_EQ(dialog->date(), QDate(2026, 5, 4));
}

TEST_F(ExamDatePromptTest, tomorrowIsTheSchoolsTomorrowWhateverTheComputersZone) {
    openWithoutCountdown();
    // 23:30 UTC on 1 March is 00:30 on 2 March in Lagos, and still the
    // evening of 1 March on a computer set to New York.
    const LocalZone zone("America/New_York");
    clock.setNow(QDateTime(QDate(2026, 3, 1), QTime(23, 30), Qt::UTC));
    showPrompt();
    ExamDateDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    QCalendarWidget* calendar = openPicker(dialog);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 3, 3));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 3).addDays(1095));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 3).addDays(120));
    tap(button("pickerCancel", host->dialog("examDatePicker")));
}

TEST_F(ExamDatePromptTest, offlineAndARefusalLeaveTheCard) {
    openWithoutCountdown();
    showPrompt();
    FakeService::Reply dropped;
    dropped.dropConnection = true;
    session.service.route("POST", QStringLiteral("/exam-target"), dropped);
    saveWaecDate();
    EXPECT_EQ(toasts(), (QStringList{"Connect to the internet to save your exam date."}));
    EXPECT_TRUE(app->needsExamDate());

    for (QLabel* toast : host->findChildren<QLabel*>(QStringLiteral("qbMessageToast"))) delete toast;
    session.service.route("POST", QStringLiteral("/exam-target"),
                          FakeService::Reply::json({{"error", "invalid"}, {"message", "That date has passed."}}, 422));
    saveWaecDate();
    EXPECT_EQ(toasts(), (QStringList{"That date has passed."}));
    EXPECT_TRUE(app->needsExamDate());
}

TEST_F(ExamDatePromptTest, aSavedDateSendsTheBodyAndDateAndTheHomeCardGoes) {
    openWithoutCountdown();
    auto* home = new HomePage;
    host->push(home);
    prompt = find<ExamDatePrompt>("examDatePrompt");
    ASSERT_NE(prompt, nullptr) << "the home page shows the prompt";
    // The page's rebuilds keep the card (its entry plays once).
    home->markNeedsRebuild();
    ScreenHost::settle();
    EXPECT_EQ(find<ExamDatePrompt>("examDatePrompt"), prompt);
    Json progress = session.service.progress();
    progress["countdown"] = Json::array({{{"label", "WASSCE"}, {"days", 63}, {"date", "2026-05-04"}, {"exam_body", "WAEC"}}});
    session.service.setProgress(progress);
    // The home page's picker runs on the computer's own clock.
    const QDate date = QDate::currentDate().addDays(30);
    saveWaecDate(date);
    EXPECT_EQ(parseJson(session.service.lastRequest("POST", "/exam-target").body),
              (Json{{"exam_body", "WAEC"}, {"exam_date", date.toString(Qt::ISODate).toStdString()}}));
    EXPECT_EQ(toasts(), (QStringList{"Exam date saved: your countdown and study guide follow it."}));
    EXPECT_FALSE(app->needsExamDate());
    ScreenHost::settle();
    EXPECT_EQ(find<ExamDatePrompt>("examDatePrompt"), nullptr);
}

} // namespace
} // namespace qb::test
