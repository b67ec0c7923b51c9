#include "quillbrook_desktop/teacher/pages/live/live_rules.h"

#include <QStringList>

namespace qb {

namespace {

constexpr quint32 kGreen = 0xFF067647;
constexpr quint32 kAmber = 0xFFB54708;
constexpr quint32 kBlue = 0xFF1668FF;
constexpr quint32 kRed = 0xFFB42318;
constexpr quint32 kGreyBlue = 0xFF5F6690;

bool is(const QString& status, const char* value) { return status == QLatin1String(value); }

} // namespace

std::optional<QString> chooseExam(const QList<LiveExam>& exams, const std::optional<QString>& current) {
    if (current)
        for (const LiveExam& exam : exams)
            if (exam.uuid == *current) return exam.uuid;
    for (const LiveExam& exam : exams)
        if (exam.writing > 0) return exam.uuid;
    if (!exams.isEmpty()) return exams.first().uuid;
    return std::nullopt;
}

const QList<LiveFilter>& liveFilters() {
    static const QList<LiveFilter> filters{
        {QStringLiteral("all"), QStringLiteral("Everyone")},
        {QStringLiteral("writing"), QStringLiteral("Writing")},
        {QStringLiteral("away"), QStringLiteral("Not in touch")},
        {QStringLiteral("submitted"), QStringLiteral("Handed in")},
        {QStringLiteral("not_started"), QStringLiteral("Not started")},
        {QStringLiteral("removed"), QStringLiteral("Removed")},
    };
    return filters;
}

bool inFilter(const QString& key, const LiveRow& row) {
    if (key == QLatin1String("all")) return true;
    const QString status = row.status();
    if (key == QLatin1String("writing")) return row.live();
    if (key == QLatin1String("away")) return row.live() && !row.connected();
    if (key == QLatin1String("submitted")) return is(status, "submitted");
    if (key == QLatin1String("not_started")) return is(status, "not_started");
    if (key == QLatin1String("removed")) return is(status, "removed") || is(status, "blocked");
    return false;
}

qint64 filterCount(const QString& key, const QList<LiveRow>& rows) {
    qint64 n = 0;
    for (const LiveRow& row : rows)
        if (inFilter(key, row)) ++n;
    return n;
}

QString liveClock(qint64 seconds) {
    if (seconds < 0) seconds = 0;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

LiveLook liveStatusLook(const QString& status) {
    if (is(status, "writing")) return {QStringLiteral("Writing"), kGreen};
    if (is(status, "paused")) return {QStringLiteral("Paused"), kAmber};
    if (is(status, "submitted")) return {QStringLiteral("Handed in"), kBlue};
    if (is(status, "removed")) return {QStringLiteral("Removed"), kRed};
    if (is(status, "blocked")) return {QStringLiteral("Blocked"), kRed};
    return {QStringLiteral("Not started"), kGreyBlue};
}

QString progressLine(const LiveRow& row) {
    QString line = QString::number(row.answered().value_or(0)) + QStringLiteral(" of ") +
                   (row.total() ? QString::number(*row.total()) : QStringLiteral("?")) + QStringLiteral(" answered");
    if (const auto left = row.secondsLeft()) line += QStringLiteral(" · ") + liveClock(*left) + QStringLiteral(" left");
    return line;
}

ContactLine contactLine(const LiveRow& row, bool watchedHere) {
    QStringList parts;
    const bool connected = row.connected();
    if (connected) parts << QStringLiteral("in touch");
    else if (const auto seen = row.lastSeen()) parts << QStringLiteral("last seen %1s ago").arg(*seen);
    else parts << QStringLiteral("not in touch yet");
    if (row.inApp()) {
        const auto computer = row.computer();
        parts << (computer ? QStringLiteral("in the app on ") + *computer : QStringLiteral("in the app"));
    }
    if (const auto left = row.leftScreen(); left && *left > 0)
        parts << QStringLiteral("left the screen %1×").arg(*left);
    if (watchedHere) {
        parts << QStringLiteral("you are watching");
    } else if (const auto watch = row.watching()) {
        const auto by = watch->find("by");
        parts << QStringLiteral("watched by ") +
                     (by != watch->end() && by->is_string() ? by->get<QString>() : QStringLiteral("a teacher"));
    }
    return {parts.join(QStringLiteral(" · ")), connected};
}

std::optional<QString> scoreLine(const LiveRow& row) {
    if (!is(row.status(), "submitted")) return std::nullopt;
    const auto score = row.score();
    if (!score) return std::nullopt;
    return QStringLiteral("Score ") + *score;
}

QString idLine(const LiveRow& row) {
    QStringList parts;
    for (const QString& part : {row.admissionNo(), row.className()})
        if (!part.isEmpty()) parts << part;
    return parts.join(QStringLiteral(" · "));
}

QString noticesLine(const QList<Json>& notices) {
    if (notices.isEmpty())
        return QStringLiteral(
            "It shows on every candidate's screen within fifteen seconds, until they press OK. Nothing said yet this "
            "exam.");
    QStringList parts;
    for (const Json& notice : notices.mid(0, 3)) {
        const auto text = notice.find("text");
        const auto by = notice.find("by");
        parts << QStringLiteral("“%1” · %2")
                     .arg(text != notice.end() && text->is_string() ? text->get<QString>() : QString(),
                          by != notice.end() && by->is_string() ? by->get<QString>() : QStringLiteral("a teacher"));
    }
    return parts.join(QStringLiteral("   ·   "));
}

QString examLine(const LiveExam& exam) {
    return QStringLiteral("%1 · %2 writing · %3 handed in").arg(exam.subject).arg(exam.writing).arg(exam.handedIn);
}

SourceLook sourceLook(bool viaServer, const std::optional<QString>& message) {
    if (message) return {QStringLiteral("Reconnecting"), QStringLiteral("sync_problem"), kAmber, *message};
    if (viaServer)
        return {QStringLiteral("Exam server · live"), QStringLiteral("dns"), kGreen,
                QStringLiteral("Through your school's exam server")};
    return {QStringLiteral("Online · live"), QStringLiteral("cloud_done"), kGreen,
            QStringLiteral("Through Quillbrook online")};
}

QList<LiveMenuItem> liveMenu(const LiveRow& row, bool canWatch, bool watched) {
    const QString status = row.status();
    const bool live = row.live();
    QList<LiveMenuItem> items;
    auto add = [&](bool shown, const char* key, const char* label, const char* icon, bool red = false) {
        if (shown)
            items.append({QString::fromUtf8(key), QString::fromUtf8(label), QString::fromUtf8(icon), red});
    };
    add(live && canWatch && !watched, "watch", "Watch their screen", "visibility");
    add(watched, "unwatch", "Stop watching", "visibility_off");
    add(is(status, "writing"), "pause", "Pause", "pause");
    add(is(status, "paused"), "resume", "Resume", "play_arrow");
    add(live, "add_time", "Add time", "more_time");
    add(live, "stop_submit", "Stop & submit", "check_circle", true);
    add(live, "remove", "Remove from exam", "person_remove", true);
    add(live && row.locked() && row.exitReady(), "allow_exit", "Allow one exit (a code)", "key");
    add(!row.blocked(), "block", "Block", "block", true);
    add(row.blocked(), "unblock", "Unblock", "lock_open");
    add(live || is(status, "submitted") || is(status, "removed"), "restart", "Let them start again", "restart_alt");
    return items;
}

std::optional<LiveConfirmation> confirmationFor(const QString& key) {
    if (key == QLatin1String("stop_submit"))
        return LiveConfirmation{
            QStringLiteral("Stop and hand in?"),
            QStringLiteral("The answers saved at their last check-in are handed in and marked. They cannot carry on."),
            false};
    if (key == QLatin1String("remove"))
        return LiveConfirmation{QStringLiteral("Remove from the exam?"),
                                QStringLiteral("They stop without handing in, and cannot come back in."), false};
    if (key == QLatin1String("block"))
        return LiveConfirmation{QStringLiteral("Block from this exam?"),
                                QStringLiteral("They cannot start it; if they are writing, they are removed."), false};
    if (key == QLatin1String("restart"))
        return LiveConfirmation{
            QStringLiteral("Let them start again?"),
            QStringLiteral("This attempt is kept on record but does not count, and they may start afresh."), true};
    if (key == QLatin1String("allow_exit"))
        return LiveConfirmation{QStringLiteral("Let them leave once?"),
                                QStringLiteral("A one-time code lets them leave the locked exam window once without it "
                                               "being handed in. It is used up when they come back."),
                                true};
    return std::nullopt;
}

std::optional<qint64> liveMinutesFrom(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < kMinMinutes || value > kMaxMinutes) return std::nullopt;
    return value;
}

bool watchIsLive(std::optional<qint64> lastFrameMs, qint64 nowMs) {
    return lastFrameMs && nowMs - *lastFrameMs < kLiveWithinMs;
}

} // namespace qb
