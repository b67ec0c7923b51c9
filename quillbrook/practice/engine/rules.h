#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/qb_exception.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qb {

// The progress snapshot, or its practice rules, failed its checks. Nothing
// of it is taken when this is thrown.
class SnapshotException : public QbException {
public:
    using QbException::QbException;
};

// One length of UTME practice.
struct UtmeFormat {
    QString key;
    int englishCount = 0;
    int perSubjectCount = 0;
    int minutes = 0;
    QString label; // the key when the service names none
    QString hint;  // empty when the service gives none

    // "2 hr", "30 min", "1 hr 30 min".
    QString duration() const;
};

// The exam room's keys.
struct ExamKeys {
    QStringList select = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    QString next = QStringLiteral("N");
    QString previous = QStringLiteral("P");
    QString submit = QStringLiteral("S");
    QString confirm = QStringLiteral("Y");
    QString cancel = QStringLiteral("N");

    static ExamKeys fromJson(const Json& keys);
};

// The "utme" part of the rules.
struct UtmeRules {
    QString englishCode = QStringLiteral("english");
    int maxOptions = 4;
    QString preferExamBody = QStringLiteral("JAMB");
    ExamKeys keys;
    QList<UtmeFormat> formats; // never empty: the built-in two stand in

    // The first format with that key, or none.
    std::optional<UtmeFormat> format(const QString& key) const;

    static UtmeRules builtIn();
    // Missing members take the built-in values; an empty or unreadable
    // "formats" list gives the built-in formats.
    static UtmeRules fromJson(const Json& utme);
};

// The practice rules the service sends inside the progress snapshot, or the
// built-in set until one has come.
struct Rules {
    int dailySetSize = 10;
    int stretchQuestions = 2;
    int warmupAfterDays = 7;
    int warmupSize = 5;
    QList<int> mistakeIntervals = {1, 3, 7, 14, 30}; // days
    int mistakeClearAfter = 2;
    int streakDayStartHour = 0;
    double aceThreshold = 0.8;
    double aceNearlyThreshold = 0.65;
    int aceTopicWindow = 30;
    int aceMinAnswers = 5;
    // Reason key -> label, in the service's order.
    QList<std::pair<QString, QString>> reportReasons;
    UtmeRules utme;
    // "papers" "seconds_per_question": key -> seconds.
    QList<std::pair<QString, double>> secondsPerQuestion;

    static const Rules& builtIn();

    // Reads the rules object of a snapshot. A missing or non-numeric numeric
    // key, a number outside its sensible range (a set of over 1,000
    // questions, an hour of the day past 23, a threshold outside 0…1, seconds
    // per question not in (0, 86400]), an empty "mistake_intervals" or a
    // missing "report_reasons" throws SnapshotException; a missing "utme" or
    // "papers" takes the built-in values.
    static Rules fromJson(const Json& rules);

    // Minutes for a paper of `count` questions: seconds per question under
    // "<examBody>/<code>", else "<examBody>", else "default", else 60;
    // count x seconds / 60 rounded up, at least 5 and at most 100,000.
    int paperMinutes(const QString& examBody, const QString& code, int count) const;

    // The label of a report reason, or none.
    std::optional<QString> reasonLabel(const QString& key) const;
};

} // namespace qb
