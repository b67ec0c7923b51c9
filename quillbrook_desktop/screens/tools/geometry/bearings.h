#pragma once

#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <utility>

namespace qb {
class SeededRandom;
}

namespace qb::geometry {

// A three-figure bearing: 60 → "060°", 359.6 and −0.4 → "000°".
QString bearing(double degrees);

// A journey of two legs, P to Q and Q to R; positions are (east, north) km
// from P, bearings clockwise from north.
struct Journey {
    double d1 = 5, b1 = 60, d2 = 8, b2 = 150;

    static QPointF leg(double distance, double bearingDegrees);
    static Journey random(SeededRandom& rng);

    QPointF q() const;
    QPointF r() const;
    double distance() const;
    double bearingOfR() const;
    double backBearing() const;
    double angleQ() const;
    double angleP() const;
    bool clockwise() const;
    // The seven lines of the worked solution: (label, text).
    QList<std::pair<QString, QString>> working() const;
};

// A leg's distance as the working writes it: 5 → "5", 5.5 → "5.5".
QString legText(double d);

struct BearingQuestion {
    Journey journey;
    int kind = 0; // 0 the distance PR, 1 the bearing of R from P, 2 of P from R
    QString who;

    static BearingQuestion random(SeededRandom& rng);
    QString text() const;
    double answer() const;
    QString answerText() const;
    // None when the text holds no number.
    std::optional<bool> check(const QString& typed) const;
};

// A bearings question as the practice panel asks it: its kind may repeat.
struct BearingPractice : PracticeQuestion {
    BearingQuestion question;

    static BearingPractice make(const BearingQuestion& q);
    static BearingPractice random(SeededRandom& rng, std::optional<int> previous);
    // Right or not; a text without a number is not right (the panel asks
    // `readable` first, and gives no verdict then).
    bool check(const QString& typed) const { return question.check(typed).value_or(false); }
    bool readable(const QString& typed) const { return question.check(typed).has_value(); }
    QString answerText() const { return question.answerText(); }
};

} // namespace qb::geometry
