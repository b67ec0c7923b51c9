#include "quillbrook/teacher/scores/sheet_rules.h"

#include <algorithm>
#include <cmath>

namespace qb {

std::optional<double> readScore(const QString& text) {
    // Plain decimals only ("12", "0.5", ".5", "7."), read strictly: every
    // cell of a sheet goes through here at each build.
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) ++i;
    bool digit = false;
    bool point = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digit = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool GridColumn::takes(const QString& text) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || freeText || computed) return true;
    if (letters) return trimmed.size() == 1 && trimmed[0] >= QLatin1Char('A') && trimmed[0] <= QLatin1Char('E');
    const std::optional<double> value = readScore(trimmed);
    if (!value || *value < 0) return false;
    return !maximum || *value <= *maximum + 0.000000001;
}

QString GridColumn::refusal() const {
    if (!maximum) return QStringLiteral("Not a score");
    return QStringLiteral("Above the maximum of ") + scoreNumber(*maximum);
}

QString scoreNumber(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    if (value == std::floor(value)) return QString::number(value, 'f', 0);
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    // -0.001 comes out "-0": there is no negative zero to show.
    if (text == QLatin1String("-0")) return QStringLiteral("0");
    return text;
}

SheetLock lockOf(const QList<TermLock>& locks, const FName& term, const std::optional<FName>& subject) {
    const auto lock = std::find_if(locks.begin(), locks.end(), [&](const TermLock& l) { return l.term == term; });
    if (lock == locks.end()) return {};
    const qint64 slotCount = lock->subjectSlots.value(subject ? subject->k : QString(), 0);
    if (slotCount < 1)
        return {QStringLiteral("Locked by your admin: results posted. Ask your admin for an editing slot."), true};
    return {QStringLiteral("Locked by your admin: sending uses one of your %1 editing %2")
                .arg(slotCount)
                .arg(slotCount == 1 ? QStringLiteral("slot") : QStringLiteral("slots")),
            false};
}

Json copyJson(const Json& json) {
    // A Json value owns its whole tree, so a copy shares nothing.
    Json copy = json;
    return copy.is_object() ? copy : Json::object();
}

void putText(Json& texts, size_t least, size_t at, const QString& text) {
    const size_t length = std::max(least, at + 1);
    while (texts.size() < length) texts.push_back("");
    texts[at] = text;
}

void keepTyped(ScoreDraft& draft, const QString& tag, const QString& stamp, const Json& row, const GridColumn& column,
               const QString& text) {
    draft.setRow(tag, stamp, row);
    if (!column.takes(text)) draft.queued = false;
}

RowMark rowMarkOf(const std::optional<ScoreDraft>& draft, const QString& tag) {
    if (!draft) return RowMark::none;
    const std::string key = tag.toStdString();
    if (!draft->rows.is_object() || !draft->rows.contains(key)) return RowMark::none;
    if (draft->conflicts.is_object() && draft->conflicts.contains(key)) return RowMark::none;
    if (draft->inflight && draft->inflight->is_object()) {
        const auto edits = draft->inflight->find("edits");
        if (edits != draft->inflight->end() && edits->is_object() && edits->contains(key)) return RowMark::onItsWay;
    }
    return RowMark::typedHere;
}

QString rowMarkTip(RowMark mark) {
    switch (mark) {
    case RowMark::onItsWay: return QStringLiteral("On its way to Scoreloft");
    case RowMark::typedHere: return QStringLiteral("Typed here, not sent yet");
    case RowMark::none: break;
    }
    return {};
}

bool conflictIsChange(const QString& message) { return message.startsWith(QLatin1String("Changed")); }

QString rowNoteText(const QString& message, const std::optional<QString>& theirs) {
    if (!theirs) return message;
    return message + QStringLiteral(" Scoreloft now has ") + *theirs + QStringLiteral(".");
}

SheetStatus sheetStatus(const std::optional<ScoreDraft>& draft,
                        const std::function<QString(const QDateTime&)>& ago) {
    if (!draft) return {QStringLiteral("edit_note"), SheetTone::neutral, QStringLiteral("Nothing typed here yet")};
    const ScoreDraft& d = *draft;
    const auto messageOr = [&](const QString& fallback) {
        return d.message && !d.message->isEmpty() ? *d.message : fallback;
    };
    if (d.inflight) return {QStringLiteral("schedule_send"), SheetTone::blue, messageOr(QStringLiteral("On its way to Scoreloft"))};
    if (d.queued)
        return {QStringLiteral("cloud_upload"), SheetTone::blue, QStringLiteral("Goes to Scoreloft at the next sync")};
    const QString status = d.status.value_or(QString());
    if (status == QLatin1String("held"))
        return {QStringLiteral("error_outline"), SheetTone::red, messageOr(QStringLiteral("Not sent"))};
    if ((status == QLatin1String("refused") || status == QLatin1String("failed")) && d.message && !d.message->isEmpty())
        return {QStringLiteral("error_outline"), SheetTone::red, *d.message};
    if (d.hasWork()) {
        const qsizetype n = d.sendable().size();
        const QString text = n > 0 ? QStringLiteral("%1 %2 typed, not sent").arg(n).arg(n == 1 ? QStringLiteral("student") : QStringLiteral("students"))
                                   : QStringLiteral("Changes to the sheet, not sent");
        return {QStringLiteral("edit_note"), SheetTone::amber, text};
    }
    const qsizetype conflicts = d.conflicts.is_object() ? qsizetype(d.conflicts.size()) : 0;
    if (conflicts > 0)
        return {QStringLiteral("warning"), SheetTone::red,
                QStringLiteral("%1 %2 you: see below").arg(conflicts).arg(conflicts == 1 ? QStringLiteral("row needs") : QStringLiteral("rows need"))};
    const std::optional<QDateTime> sent = d.sentAt ? parseIso(*d.sentAt) : std::nullopt;
    if (!d.sentAt || d.sentAt->isEmpty()) return {QStringLiteral("check"), SheetTone::neutral, QStringLiteral("As on Scoreloft")};
    return {QStringLiteral("check_circle"), SheetTone::green,
            QStringLiteral("Sent to Scoreloft ") + (sent ? ago(*sent) : QStringLiteral("just now"))};
}

bool sheetSendable(bool canSend, const std::optional<ScoreDraft>& draft, int bad, bool locked, bool bookOff) {
    return canSend && draft && draft->hasWork() && !draft->queued && bad == 0 && !locked && !bookOff;
}

QString sendTip(int bad, bool locked) {
    if (bad >= 1) return QStringLiteral("Put right the scores in red first");
    if (locked) return QStringLiteral("Locked by your admin");
    return {};
}

bool sheetCanThrowAway(const std::optional<ScoreDraft>& draft) { return draft && draft->hasWork() && !draft->inflight; }

QString badScoresText(int bad) {
    return QStringLiteral("%1 %2 above the maximum or not a number")
        .arg(bad)
        .arg(bad == 1 ? QStringLiteral("score is") : QStringLiteral("scores are"));
}

namespace fill {

QString normalName(const QString& name) {
    QString out;
    for (const QChar c : name.toLower())
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out.append(c);
    return out;
}

std::optional<qint64> schoolId(const QString& name, const QMap<QString, qint64>& bookIds,
                               const QList<std::pair<qint64, QString>>& school) {
    if (const auto found = bookIds.constFind(name); found != bookIds.constEnd()) return *found;
    const QString wanted = normalName(name);
    for (const auto& [id, schoolName] : school)
        if (normalName(schoolName) == wanted) return id;
    return std::nullopt;
}

QList<TAssessment> tests(const QList<TAssessment>& assessments, const std::function<bool(const QString&)>& hasResults,
                         std::optional<qint64> subjectId, std::optional<qint64> classId) {
    QList<TAssessment> out;
    for (const TAssessment& a : assessments) {
        if (subjectId && a.subjectId != *subjectId) continue;
        if (classId && !a.classIds.isEmpty() && !a.classIds.contains(*classId)) continue;
        if (!hasResults(a.uuid)) continue;
        out.append(a);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const TAssessment& x, const TAssessment& y) { return x.title.toLower() < y.title.toLower(); });
    return out;
}

QMap<QString, double> scores(const QList<TResult>& results, const QMap<qint64, QString>& tagsByStudent,
                             const QSet<QString>& shown) {
    QMap<QString, double> out;
    for (const auto& [studentId, result] : TResult::counted(results)) {
        const auto tag = tagsByStudent.constFind(studentId);
        if (tag == tagsByStudent.constEnd() || tag->isEmpty() || !shown.contains(*tag)) continue;
        out.insert(*tag, result.score);
    }
    return out;
}

QString scaled(double score, double maximum) { return scoreNumber(std::round(score * maximum)); }

QString kindLabel(const QString& kind) {
    if (kind == QLatin1String("test")) return QStringLiteral("Test");
    if (kind == QLatin1String("practice")) return QStringLiteral("Practice");
    return QStringLiteral("Examination");
}

QString columnLabel(const GridColumn& column) {
    const QString name = column.group ? *column.group + QStringLiteral(" · ") + column.heading : column.heading;
    return name + QStringLiteral("  (") + column.hint.value_or(QString()) + QStringLiteral(")");
}

} // namespace fill

} // namespace qb
