#pragma once

#include "quillbrook_desktop/teacher/pages/live/live_records.h"

#include <QDateTime>
#include <QList>

#include <QString>

#include <optional>

namespace qb {

// What the live page works out from its data, without widgets.

// The sentences the page shows.
namespace live_text {
inline const QString noClient = QStringLiteral(
    "Live needs Quillbrook online or your school's exam server. Connect to the internet, or link this computer to "
    "the exam server in Settings.");
inline const QString notConnected = QStringLiteral("Not connected just now. Try again in a moment.");
inline const QString signIn = QStringLiteral("Sign in again to watch exams live.");
inline const QString offline = QStringLiteral("Not connected just now. Trying again…");
} // namespace live_text

// The exam to show after a refresh: the one chosen before while it is still
// listed; else the first with someone writing; else the first; else none.
std::optional<QString> chooseExam(const QList<LiveExam>& exams, const std::optional<QString>& current);

// The candidate filters, in the order of their chips.
struct LiveFilter {
    QString key;
    QString label;
};
const QList<LiveFilter>& liveFilters();
// Whether the row counts and is listed under the filter.
bool inFilter(const QString& key, const LiveRow& row);
// The rows under the filter, and how many there are.
qint64 filterCount(const QString& key, const QList<LiveRow>& rows);

// Whole minutes, ":" and two-digit seconds: 3725 gives "62:05"; below 0
// reads "0:00".
QString liveClock(qint64 seconds);

// A status pill's label and colour.
struct LiveLook {
    QString label;
    quint32 color = 0; // 0xAARRGGBB
};
LiveLook liveStatusLook(const QString& status);

// The two detail lines of a live candidate, the score line of a handed-in
// one; none where the row shows no details.
QString progressLine(const LiveRow& row);
struct ContactLine {
    QString text;
    bool connected = false; // grey when in touch, amber when not
};
ContactLine contactLine(const LiveRow& row, bool watchedHere);
std::optional<QString> scoreLine(const LiveRow& row);
// The admission number and the class, the non-empty ones joined by " · ".
QString idLine(const LiveRow& row);
// The line under the notice box.
QString noticesLine(const QList<Json>& notices);
// The small line of an exam's box.
QString examLine(const LiveExam& exam);

// The connection badge.
struct SourceLook {
    QString label;
    QString icon;
    quint32 color = 0; // 0xAARRGGBB
    QString tooltip;
};
SourceLook sourceLook(bool viaServer, const std::optional<QString>& message);

// One item of a candidate's actions menu.
struct LiveMenuItem {
    QString key;
    QString label;
    QString icon;
    bool red = false;
};
// The items whose condition holds, in the menu's order. `canWatch`: the exam
// is watched at all; `watched`: this page watches the candidate.
QList<LiveMenuItem> liveMenu(const LiveRow& row, bool canWatch, bool watched);

// What an action asks before it goes out; none for those that ask nothing.
struct LiveConfirmation {
    QString question;
    QString sentence;
    bool blueYes = false; // else red
};
std::optional<LiveConfirmation> confirmationFor(const QString& key);

// The add-time box: its text trimmed, as a whole number from 1 to 240.
std::optional<qint64> liveMinutesFrom(const QString& typed);
inline constexpr qint64 kMinMinutes = 1;
inline constexpr qint64 kMaxMinutes = 240;
inline const QList<qint64> kMinuteChoices{5, 10, 15, 30};

// The watch's pill: live while the latest picture came less than 20 s ago.
inline constexpr qint64 kLiveWithinMs = 20'000;
bool watchIsLive(std::optional<qint64> lastFrameMs, qint64 nowMs);

} // namespace qb
