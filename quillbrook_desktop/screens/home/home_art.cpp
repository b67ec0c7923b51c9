#include "quillbrook_desktop/screens/home/home_art.h"

#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

// ---- Night sky ---------------------------------------------------------------

const std::array<HeroStar, 7>& heroStars() {
    static const std::array<HeroStar, 7> stars = {{
        {0.55, 0.14, 2.0, 0.0},
        {0.62, 0.30, 1.5, 0.3},
        {0.74, 0.22, 2.0, 0.6},
        {0.82, 0.10, 1.6, 0.2},
        {0.90, 0.34, 1.4, 0.8},
        {0.68, 0.44, 1.2, 0.5},
        {0.50, 0.36, 1.3, 0.9},
    }};
    return stars;
}

double starOpacity(double t, double phase) {
    return (std::sin(2 * std::numbers::pi * (t + phase)) * 0.5 + 0.5) * 0.75 + 0.25;
}

void paintStars(QPainter& painter, const QRectF& card, double t) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const HeroStar& star : heroStars()) {
        QColor white(Qt::white);
        white.setAlphaF(starOpacity(t, star.phase));
        painter.setBrush(white);
        const QPointF centre(card.left() + star.x * card.width(), card.top() + star.y * card.height());
        painter.drawEllipse(centre, star.radius, star.radius);
    }
    painter.restore();
}

double sunOffset(double v) { return -160 + 16 * std::clamp(v, 0.0, 1.0); }

QRectF sunRect(const QRectF& card, double offset) {
    constexpr double kSize = 380;
    const double bottom = card.bottom() - offset;
    return {card.right() - kSize + 60, bottom - kSize, kSize, kSize};
}

void paintSun(QPainter& painter, const QRectF& card, double offset) {
    const QRectF disc = sunRect(card, offset);
    QRadialGradient gradient(disc.center(), disc.width() / 2);
    gradient.setColorAt(0.0, QColor::fromRgba(0xFFFFF3B0));
    gradient.setColorAt(0.35, QColor::fromRgba(0xFFFFB547));
    gradient.setColorAt(0.7, QColor::fromRgba(0xCCF0553A));
    gradient.setColorAt(1.0, QColor::fromRgba(0x00D92D3A));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(disc);
    painter.restore();
}

// ---- Weeks chart ---------------------------------------------------------------

namespace {

constexpr double kLeastLeft = 64;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kNeutral = 0xFFE3E7F7;
constexpr QRgb kBlue = 0xFF1668FF;

TextStyle chartLabel(QRgb color) {
    TextStyle style;
    style.size = 11;
    style.weight = 600;
    style.family = QStringLiteral("Lexend");
    style.color = QColor::fromRgba(color);
    return style;
}

// Where the plot starts: right of the guides' labels, which end 8 px
// before it, so that the widest of them ("Nearly 99") fits at any text
// size.
double plotLeft() {
    return std::max(kLeastLeft, std::ceil(chartLabel(kMuted).measure(QStringLiteral("Nearly 99")).width()) + 10);
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

QRectF weeksPlot(const QSizeF& size) { return {plotLeft(), 8, size.width() - plotLeft() - 8, size.height() - 34}; }

double weeksY(double v, double h) { return 8 + (h - 34) * std::clamp(1 - (v - 0.3) / 0.7, 0.0, 1.0); }

QList<double> weeksX(int count, double width) {
    QList<double> xs;
    const double left = plotLeft();
    const double step = count > 1 ? (width - left - 8) / (count - 1) : 0;
    for (int i = 0; i < count; ++i) xs.append(left + i * step);
    return xs;
}

QList<WeekLabel> weekLabels(const WeeksChart& chart, const QSizeF& size) {
    QList<WeekLabel> labels;
    const int n = int(chart.weeks.size());
    const QList<double> xs = weeksX(n, size.width());
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        if (i % 2 != 0 && !last) continue;
        const QDate start = chart.weeks[i].start.toUTC().date();
        labels.append({i, xs[i],
                       last ? QStringLiteral("this week")
                            : QStringLiteral("%1 %2").arg(start.day()).arg(QLatin1String(kMonths[start.month() - 1]))});
    }
    return labels;
}

QList<WeekPoint> weekPoints(const WeeksChart& chart, const QSizeF& size) {
    QList<WeekPoint> points;
    const QList<double> xs = weeksX(int(chart.weeks.size()), size.width());
    for (int i = 0; i < chart.weeks.size(); ++i) {
        const auto& accuracy = chart.weeks[i].accuracy;
        if (!accuracy) continue;
        const double v = 0.3 + (*accuracy - 0.3) * chart.t;
        points.append({i, QPointF(xs[i], weeksY(v, size.height()))});
    }
    return points;
}

QString thresholdLabel(const QString& word, double threshold) {
    return word + u' ' + QString::number(std::lround(threshold * 100));
}

void paintWeeks(QPainter& painter, const QSizeF& size, const WeeksChart& chart) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    const double left = plotLeft();
    const double plotWidth = w - left - 8;

    struct Guide {
        double value;
        QString label;
        QRgb color;
        bool dashed;
    };
    const Guide guides[] = {
        {1.0, QStringLiteral("100%"), kMuted, false},
        {chart.ace, thresholdLabel(QStringLiteral("Aced"), chart.ace), 0xFF8A5A00, true},
        {chart.nearly, thresholdLabel(QStringLiteral("Nearly"), chart.nearly), 0xFF9A4A00, true},
        {0.5, QStringLiteral("50%"), kMuted, false},
    };
    for (const Guide& guide : guides) {
        const double y = weeksY(guide.value, h);
        if (guide.dashed) {
            QColor line = QColor::fromRgba(guide.color);
            line.setAlphaF(0.45);
            painter.setPen(QPen(line, 2, Qt::SolidLine, Qt::FlatCap));
            for (double x = left; x < left + plotWidth; x += 12) painter.drawLine(QPointF(x, y), QPointF(x + 6, y));
        } else {
            painter.setPen(QPen(QColor::fromRgba(kNeutral), 1));
            painter.drawLine(QPointF(left, y), QPointF(left + plotWidth, y));
        }
        const TextStyle style = chartLabel(guide.color);
        const QSizeF text = style.measure(guide.label);
        style.draw(painter, QPointF(left - 8 - text.width(), y - text.height() / 2), guide.label);
    }

    if (!chart.weeks.isEmpty()) {
        const TextStyle style = chartLabel(kMuted);
        for (const WeekLabel& label : weekLabels(chart, size)) {
            const QSizeF text = style.measure(label.text);
            // Centred under its week, but kept inside the chart: "this week"
            // under the last point would otherwise run past the right edge.
            const double left = std::clamp(label.x - text.width() / 2, 0.0, std::max(0.0, size.width() - text.width()));
            style.draw(painter, QPointF(left, h - 18), label.text);
        }
        const QList<WeekPoint> points = weekPoints(chart, size);
        if (!points.isEmpty()) {
            const double bottom = h - 26;
            QPainterPath area(QPointF(points.first().at.x(), bottom));
            for (const WeekPoint& point : points) area.lineTo(point.at);
            area.lineTo(points.last().at.x(), bottom);
            area.closeSubpath();
            QColor fill = QColor::fromRgba(kBlue);
            fill.setAlphaF(0.10);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPath(area);

            QPainterPath line(points.first().at);
            for (int i = 1; i < points.size(); ++i) line.lineTo(points[i].at);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor::fromRgba(kBlue), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(line);

            painter.setPen(QPen(QColor::fromRgba(kBlue), 3));
            painter.setBrush(Qt::white);
            for (const WeekPoint& point : points) painter.drawEllipse(point.at, 5, 5);
        }
    }
    painter.restore();
}

// ---- Study calendar ----------------------------------------------------------

double calendarCellWidth(double width) { return std::clamp((width - 60) / 16, 10.0, 22.0); }

QDate calendarStart(const QDateTime& now) {
    const QDate today = now.date();
    return today.addDays(-(today.dayOfWeek() - 1) - 105);
}

QDate calendarDay(const QDateTime& now, int week, int day) { return calendarStart(now).addDays(7 * week + day); }

CalendarCellKind calendarCell(const StudyCalendar& calendar, int week, int day) {
    const QDate date = calendarDay(calendar.now, week, day);
    // The day's midnight later than now: the rest of the current week.
    if (QDateTime(date, QTime(0, 0), Qt::UTC) > QDateTime(calendar.now.date(), calendar.now.time(), Qt::UTC))
        return CalendarCellKind::future;
    return calendar.days.contains(date.toString(QStringLiteral("yyyy-MM-dd"))) ? CalendarCellKind::studied
                                                                              : CalendarCellKind::plain;
}

QRectF calendarCellRect(double width, int week, int day) {
    const double c = calendarCellWidth(width);
    const double h = 0.72 * c;
    return {week * (c + 4), day * (h + 4), c, h};
}

double calendarHeight(double width) { return 7 * 0.72 * calendarCellWidth(width) + 6 * 4; }

QString calendarTooltip(const StudyCalendar& calendar, int week, int day) {
    const QDate date = calendarDay(calendar.now, week, day);
    QString text = shortDate(QDateTime(date, QTime(0, 0), Qt::UTC));
    if (calendarCell(calendar, week, day) == CalendarCellKind::studied) text += QStringLiteral(": studied");
    return text;
}

void paintCalendar(QPainter& painter, double width, const StudyCalendar& calendar) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int week = 0; week < 16; ++week)
        for (int day = 0; day < 7; ++day) {
            const CalendarCellKind kind = calendarCell(calendar, week, day);
            if (kind == CalendarCellKind::future) continue;
            painter.setBrush(QColor::fromRgba(kind == CalendarCellKind::studied ? 0xFF1668FF : 0xFFE9ECF7));
            painter.drawRoundedRect(calendarCellRect(width, week, day), 4, 4);
        }
    painter.restore();
}

} // namespace qb
