#pragma once

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QColor>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <QVariantAnimation>

namespace qb {

class HoverLift;
class IconTile;
class StyledLabel;

// How a kind of assessment looks wherever it is shown: "exam" and any
// unknown kind read "Examination".
struct KindLook {
    QString label;
    QString icon;
    QRgb background;
    QRgb ink;
};
KindLook kindLook(const QString& kind);

// The words and colours of an assessment's status as statusAt gives it;
// anything unknown reads "Draft".
struct StatusLook {
    QString text;
    QRgb ink;
    QRgb background;
};
StatusLook statusLook(const QString& status);

// The icon, colour and tooltip of a record that waits to go up: refused by
// the server (with its reason), held by `count` refused questions, or
// merely saved here.
struct PendingLook {
    QString icon;
    QRgb color;
    QString tooltip;
};
PendingLook pendingLook(const std::optional<QString>& refused, qint64 count);

// The style sheet of a label drawn as a pill of one hue: the ink on a tint
// of it (`alpha` of 255), with the box's own rules (radius, padding, font)
// in `box`.
QString tintedLabelStyle(QRgb ink, int alpha, const QString& box);

// A pill of a kind: its icon and label in its ink on its background.
class KindBadge : public Chip {
    Q_OBJECT
public:
    explicit KindBadge(const QString& kind, QWidget* parent = nullptr);
};

// A pill of one word for an assessment's status (the student's school
// tests have a StatusPill record of their own).
class TeacherStatusPill : public Chip {
    Q_OBJECT
public:
    explicit TeacherStatusPill(const QString& status, QWidget* parent = nullptr);
};

// A small icon with a tooltip beside a record that has not gone up yet.
class PendingMark : public Icon {
    Q_OBJECT
public:
    PendingMark(const std::optional<QString>& refused, qint64 count, QWidget* parent = nullptr);
};

// A statistic on a card: an icon tile in the accent colour (only when the
// tile is wider than 150), the value and a caption of at most two lines.
// A value that reads as a decimal number counts up from 0 over 700 ms
// (ease-out cubic, while motion is on), showing whole numbers; any other
// text shows as it stands. With a tap action the card lifts and answers
// taps. Needs a PrefsScope above it.
class StatTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCountMs = 700;
    static constexpr int kIconWidth = 150; // above this width the icon tile shows

    StatTile(QString icon, QColor accent, QString value, QString caption, std::function<void()> onTap = {},
             QWidget* parent = nullptr);

    // A new value counts up again; the same value changes nothing.
    void setValue(const QString& value);
    const QString& value() const { return value_; }
    // The text shown now (the count-up's current frame).
    QString shownValue() const;
    const QString& caption() const { return caption_; }
    bool iconShown() const;
    HoverLift* lift() const { return lift_; }
    // The running count-up, or null.
    QVariantAnimation* countUp() const { return countUp_; }

    // The number a value text counts up to, or none when it is not a
    // plain decimal number.
    static std::optional<double> countTarget(const QString& value);
    // A frame of the count-up: the number rounded to a whole one, halves
    // away from zero.
    static QString frameText(double number);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startCount();

    QString value_;
    QString caption_;
    HoverLift* lift_;
    IconTile* iconTile_;
    StyledLabel* valueLabel_;
    QPointer<QVariantAnimation> countUp_;
};

} // namespace qb
