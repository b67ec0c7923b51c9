// The body the new-reminder dialog sends: keys, their order and what is left out.
#include "quillbrook_desktop/teacher/pages/reminders/reminder_request.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(ReminderRequestTest, BodiesAsATable) {
    const QDate start(2026, 3, 1);
    struct Case {
        const char* name;
        ReminderForm form;
        const char* body;
    };
    const Case cases[] = {
        {"once after an end date was picked: neither days nor ends_on",
         {"Mark the SS2 test", "", start, QTime(16, 0), "once", {"mon"}, QDate(2026, 4, 1), std::nullopt},
         R"({"title":"Mark the SS2 test","time":"16:00","starts_on":"2026-03-01","repeat":"once"})"},
        {"weekly without a day still sends days",
         {"Drill", "", start, QTime(7, 30), "weekly", {}, std::nullopt, std::nullopt},
         R"({"title":"Drill","time":"07:30","starts_on":"2026-03-01","repeat":"weekly","days":[]})"},
        {"days in the order ticked, five past nine",
         {"Quiz", "Bring the scripts", start, QTime(9, 5), "weekly", {"fri", "mon"}, std::nullopt, std::nullopt},
         R"({"title":"Quiz","body":"Bring the scripts","time":"09:05","starts_on":"2026-03-01","repeat":"weekly","days":["fri","mon"]})"},
        {"a note of spaces sends no body, a title of spaces an empty title",
         {"   ", "  \n ", QDate(2026, 12, 31), QTime(23, 59), "daily", {}, std::nullopt, std::nullopt},
         R"({"title":"","time":"23:59","starts_on":"2026-12-31","repeat":"daily"})"},
        {"an end date and a page, trimmed texts",
         {"  Registers ", " Due ", start, QTime(8, 0), "weekdays", {}, QDate(2026, 5, 9), QString("assessments")},
         R"({"title":"Registers","body":"Due","time":"08:00","starts_on":"2026-03-01","repeat":"weekdays","ends_on":"2026-05-09","opens":"assessments"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reminderRequest(c.form).dump(), c.body);
    }
}

TEST(ReminderRequestTest, DatesAndTables) {
    EXPECT_EQ(reminderDate(QDate(2026, 3, 1)), "2026-03-01");
    EXPECT_EQ(reminderDate(QDate(2027, 11, 23)), "2027-11-23");
    QStringList labels;
    for (const ReminderChoice& day : reminderDays()) labels << day.label;
    EXPECT_EQ(labels, QStringList({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    EXPECT_EQ(reminderRepeats().last().value, "weekly");
    EXPECT_EQ(reminderRepeats().last().label, "Some days");
}

} // namespace
} // namespace qb
