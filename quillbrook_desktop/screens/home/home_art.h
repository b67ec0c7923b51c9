#pragma once

#include "quillbrook_desktop/data/summary.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <array>

class QPainter;

namespace qb {

// The student pages' drawings, each a pure function over plain data so that
// tests can check the geometry as numbers and paint into an image.

// ---- The daily hero's night sky ----------------------------------------------

struct HeroStar {
    double x;      // fraction of the card's width
    double y;      // fraction of the card's height
    double radius; // pixels
    double phase;  // 0..1
};

// The seven stars at their fixed places.
const std::array<HeroStar, 7>& heroStars();

// A star's opacity at twinkle phase t (0..1): between 0.25 and 1.
double starOpacity(double t, double phase);

// The seven white dots over a card of `card`, at twinkle phase t.
void paintStars(QPainter& painter, const QRectF& card, double t);

// The sun's offset from the card's bottom edge at v (0..1 of its swing):
// -160 at 0, -144 at 1.
double sunOffset(double v);

// The 380-pixel sun disc low at the right of the card, `offset` pixels from
// its bottom edge (negative: below it).
QRectF sunRect(const QRectF& card, double offset);

// The sun: a radial gradient from pale yellow through orange to red, fading
// out at its edge.
void paintSun(QPainter& painter, const QRectF& card, double offset);

// ---- The weeks chart -----------------------------------------------------------

struct WeeksChart {
    QList<SummaryWeek> weeks;
    double ace = 0.8;
    double nearly = 0.65;
    double t = 1.0; // the rise of the line, 0..1
};

struct WeekLabel {
    int index;
    double x;
    QString text;
};

struct WeekPoint {
    int index;
    QPointF at;
};

// The plot area of a canvas: x from 64 to w - 8, y from 8 to h - 26.
QRectF weeksPlot(const QSizeF& size);
// The y of accuracy v on a canvas of height h: 30% at the bottom, 100% at the top.
double weeksY(double v, double h);
// The x of each week.
QList<double> weeksX(int count, double width);
// The labels under even weeks and the last ("this week").
QList<WeekLabel> weekLabels(const WeeksChart& chart, const QSizeF& size);
// The points of the weeks with an accuracy, at the animated value.
QList<WeekPoint> weekPoints(const WeeksChart& chart, const QSizeF& size);
// "Aced 80" / "Nearly 65": no percent sign.
QString thresholdLabel(const QString& word, double threshold);

void paintWeeks(QPainter& painter, const QSizeF& size, const WeeksChart& chart);

// ---- The study calendar ----------------------------------------------------

enum class CalendarCellKind { future, studied, plain };

struct StudyCalendar {
    QDateTime now; // Lagos wall-clock time (lagos() of the moment)
    QSet<QString> days; // "YYYY-MM-DD"
};

// A cell's width for a calendar `width` wide: (width - 60) / 16, clamped to 10..22.
double calendarCellWidth(double width);
// The Monday fifteen weeks before the current week's.
QDate calendarStart(const QDateTime& now);
// The day of column `week` (0..15) and row `day` (0 Monday .. 6 Sunday).
QDate calendarDay(const QDateTime& now, int week, int day);
CalendarCellKind calendarCell(const StudyCalendar& calendar, int week, int day);
// The cell's rectangle inside a calendar of `width`, from its top-left.
QRectF calendarCellRect(double width, int week, int day);
// The height the calendar takes at `width`.
double calendarHeight(double width);
// "Mon 2 Mar" or "Mon 2 Mar: studied".
QString calendarTooltip(const StudyCalendar& calendar, int week, int day);

void paintCalendar(QPainter& painter, double width, const StudyCalendar& calendar);

} // namespace qb
