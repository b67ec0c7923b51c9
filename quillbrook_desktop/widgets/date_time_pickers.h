#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qb {

// What a page asks the date picker for: the date shown first and the range
// the teacher may choose from (both ends included).
struct DateChoice {
    QDate initial;
    QDate first;
    QDate last;
    QString title = QStringLiteral("Choose a date");
};

// The date and time pickers every page uses. The program's pickers are small
// dialogs opened with open() in the window's dialog frame and awaited; tests
// put their own in their place. Each completes with the choice, or none when
// it was cancelled or closed.
class DatePicker {
public:
    using Picker = std::function<QCoro::Task<std::optional<QDate>>(QWidget* parent, DateChoice choice)>;
    // The initial date is held within the range.
    static QCoro::Task<std::optional<QDate>> pick(QWidget* parent, DateChoice choice);
    // Replaces the picker; an empty function restores the dialog.
    static void setPicker(Picker picker);
};

class TimePicker {
public:
    using Picker = std::function<QCoro::Task<std::optional<QTime>>(QWidget* parent, QTime initial)>;
    // Hours and minutes; the seconds of the result are 0.
    static QCoro::Task<std::optional<QTime>> pick(QWidget* parent, QTime initial);
    static void setPicker(Picker picker);
};

} // namespace qb
