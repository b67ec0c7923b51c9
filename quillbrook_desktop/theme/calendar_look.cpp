#include "quillbrook_desktop/theme/calendar_look.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/palette.h"

#include <QCalendarWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>

namespace qb {

namespace {

constexpr const char* kThemed = "qbCalendarThemed";

QColor calendarColour(QRgb c) { return QColor::fromRgba(c); }

// The cells of the month: the weekday names above, then the days, each in a
// round mark.
class CalendarDays : public QStyledItemDelegate {
public:
    explicit CalendarDays(QCalendarWidget* calendar) : QStyledItemDelegate(calendar), calendar_(calendar) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QFont font = option.font;
        if (isHeader(index)) {
            font.setPixelSize(12);
            font.setWeight(QFont::DemiBold);
            painter->setFont(font);
            painter->setPen(calendarColour(palette::muted));
            painter->drawText(option.rect, Qt::AlignCenter, text);
            painter->restore();
            return;
        }
        const bool enabled = index.flags() & Qt::ItemIsEnabled;
        const bool selected = enabled && (option.state & QStyle::State_Selected);
        const double size = std::max(0, std::min({option.rect.width(), option.rect.height()}) - 4);
        QRectF mark(0, 0, size, size);
        mark.moveCenter(QRectF(option.rect).center());
        painter->setPen(Qt::NoPen);
        // The calendar's own colour of the day: days of the months around it
        // come faded.
        const QVariant given = index.data(Qt::ForegroundRole);
        QColor ink = given.typeId() == QMetaType::QColor ? given.value<QColor>() : given.value<QBrush>().color();
        if (!ink.isValid() || ink.alpha() == 0) ink = calendarColour(palette::ink);
        if (selected) {
            painter->setBrush(calendarColour(palette::primary));
            painter->drawEllipse(mark);
            ink = Qt::white;
            font.setWeight(QFont::DemiBold);
        } else if (enabled && (option.state & QStyle::State_MouseOver)) {
            QColor tint = calendarColour(palette::primary);
            tint.setAlphaF(0.08f);
            painter->setBrush(tint);
            painter->drawEllipse(mark);
        }
        if (!enabled) {
            ink = calendarColour(palette::hint);
            ink.setAlphaF(0.6f);
        }
        painter->setFont(font);
        painter->setPen(ink);
        painter->drawText(option.rect, Qt::AlignCenter, text);
        painter->restore();
    }

private:
    bool isHeader(const QModelIndex& index) const {
        return calendar_ && calendar_->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader &&
               index.row() == 0;
    }

    QCalendarWidget* calendar_;
};

} // namespace

void themeCalendar(QCalendarWidget* calendar) {
    if (!calendar || calendar->property(kThemed).toBool()) return;
    calendar->setProperty(kThemed, true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setGridVisible(false);
    QTextCharFormat days;
    days.setForeground(calendarColour(palette::ink));
    calendar->setWeekdayTextFormat(Qt::Saturday, days);
    calendar->setWeekdayTextFormat(Qt::Sunday, days);

    // The bar of the month is white with ink words instead of the accent.
    // Its buttons write in the bar's highlighted-text colour, so both carry it.
    if (auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        const auto inked = [](QWidget* w) {
            QPalette colours = w->palette();
            colours.setColor(QPalette::Highlight, Qt::white);
            colours.setColor(QPalette::HighlightedText, calendarColour(palette::ink));
            colours.setColor(QPalette::ButtonText, calendarColour(palette::ink));
            w->setPalette(colours);
        };
        inked(bar);
        for (QToolButton* button : bar->findChildren<QToolButton*>()) inked(button);
        bar->setMinimumHeight(44);
    }
    const auto chevron = [calendar](const char* name, const QString& icon, const QString& tip) {
        if (auto* button = calendar->findChild<QToolButton*>(QLatin1String(name))) {
            button->setIcon(glyphIcon(icon, calendarColour(palette::ink), 22));
            button->setIconSize(QSize(22, 22));
            button->setToolTip(tip);
            button->setCursor(Qt::PointingHandCursor);
        }
    };
    chevron("qt_calendar_prevmonth", QStringLiteral("chevron_left"), QStringLiteral("Previous month"));
    chevron("qt_calendar_nextmonth", QStringLiteral("chevron_right"), QStringLiteral("Next month"));

    if (auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        days->setItemDelegate(new CalendarDays(calendar));
        // The chosen day is a round mark, not a filled square under it.
        QPalette clear = days->palette();
        clear.setColor(QPalette::Highlight, Qt::transparent);
        days->setPalette(clear);
        days->setMouseTracking(true);
        days->viewport()->setAttribute(Qt::WA_Hover);
    }
    calendar->setMinimumSize(calendar->minimumSizeHint().expandedTo(QSize(320, 280)));
}

} // namespace qb
