#pragma once

class QCalendarWidget;

namespace qb {

// Dresses a calendar in the theme: no week numbers, the month's name and
// the theme's chevrons on a white bar, days in round marks with the chosen
// one filled in the accent, weekends in the same ink as the other days. The
// style does it to every calendar when it polishes one; it is done once.
void themeCalendar(QCalendarWidget* calendar);

} // namespace qb
