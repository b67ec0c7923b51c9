#include "quillbrook_desktop/teacher/pages/authoring/assessment_rules.h"

#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/assessment_row.h"

#include <algorithm>

namespace qb {

namespace {

// "Question 2 is" or "Questions 1–3 and 5 are".
QString questionsAre(const QList<qint64>& positions) {
    if (positions.size() == 1) return QStringLiteral("Question %1 is").arg(positions.first());
    return QStringLiteral("Questions ") + numberRuns(positions) + QStringLiteral(" are");
}

} // namespace

QString numberRuns(QList<qint64> numbers) {
    std::sort(numbers.begin(), numbers.end());
    QStringList runs;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype end = i;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
        const qsizetype length = end - i + 1;
        if (length >= 3)
            runs << QStringLiteral("%1\u2013%2").arg(numbers[i]).arg(numbers[end]);
        else if (length == 2)
            runs << QString::number(numbers[i]) << QString::number(numbers[end]);
        else
            runs << QString::number(numbers[i]);
        i = end + 1;
    }
    if (runs.size() <= 1) return runs.value(0);
    const QString last = runs.takeLast();
    return runs.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString assessmentTypeName(const QString& kind) {
    if (kind == QLatin1String("test")) return QStringLiteral("Test");
    if (kind == QLatin1String("practice")) return QStringLiteral("Practice");
    return QStringLiteral("Examination");
}

QStringList publishProblems(TeacherApp& app, const TAssessment& a, const QString& title) {
    QList<qint64> missing;
    QList<qint64> unfinished;
    for (qsizetype i = 0; i < a.questions.size(); ++i) {
        const QuestionRef& ref = a.questions[i];
        if (!ref.uuid) continue; // past questions of the packs are never a problem
        const std::optional<TQuestion> q = app.db() ? app.db()->question(*ref.uuid) : std::nullopt;
        if (!q) {
            missing << i + 1;
            continue;
        }
        const bool notReady = q->status == QLatin1String("retired") ||
                              (q->dirty ? !q->localProblems().isEmpty() : q->status != QLatin1String("approved"));
        if (notReady) unfinished << i + 1;
    }
    QStringList problems;
    if (title.trimmed().isEmpty()) problems << QStringLiteral("Give it a title.");
    if (a.questions.isEmpty()) problems << QStringLiteral("Add at least one question.");
    if (!missing.isEmpty())
        problems << questionsAre(missing) +
                        QStringLiteral(" not on this computer yet: sync (Settings \u2192 Sync now) to bring ") +
                        (missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" here.");
    if (!unfinished.isEmpty())
        problems << questionsAre(unfinished) + QStringLiteral(" still a draft: open ") +
                        (unfinished.size() == 1 ? QStringLiteral("it") : QStringLiteral("each")) +
                        QStringLiteral(" to finish it.");
    if (a.classIds.isEmpty() && a.studentIds.isEmpty())
        problems << QStringLiteral("Choose a class or some students.");
    else if (targetsOf(a, app.roster()).isEmpty())
        problems << QStringLiteral("Nobody is in the chosen classes yet.");
    return problems;
}

bool isPublished(const TAssessment& a) { return a.publish ? *a.publish : a.publishedAt.has_value(); }

QStringList editorButtons(const TAssessment& a, const EditorState& s) {
    if (!s.mayChange) return {QStringLiteral("ownCopy")};
    const bool published = isPublished(a);
    QStringList out;
    if (!s.isNew && s.status == QLatin1String("draft") && a.sat == 0) out << QStringLiteral("delete");
    if (!s.isNew) out << QStringLiteral("copy");
    if (s.status == QLatin1String("open")) out << QStringLiteral("close");
    if (a.kind != QLatin1String("practice") && published && !a.released()) out << QStringLiteral("release");
    if (!a.questions.isEmpty()) out << QStringLiteral("print");
    if (published && a.sat == 0) out << QStringLiteral("unpublish");
    if (!published) out << QStringLiteral("publish");
    out << QStringLiteral("save");
    return out;
}

QString statusLine(const TAssessment& a, const EditorState& s) {
    if (!s.mayChange) return QStringLiteral("Only ") + s.authorName + QStringLiteral(" or a school admin can change this.");
    if (!s.problems.isEmpty()) return QStringLiteral("Before publishing: ") + s.problems.join(QLatin1Char(' '));
    if (s.changed) return QStringLiteral("Changes not saved yet.");
    if (a.dirty) return QStringLiteral("Saved on this computer; it goes up at the next sync.");
    return QStringLiteral("Up to date.");
}

bool statusLineWarns(const EditorState& s) { return s.mayChange && !s.problems.isEmpty(); }

QString releaseQuestion(qint64 n) {
    const bool one = n == 1;
    return QString::number(n) + QStringLiteral(" theory ") + (one ? QStringLiteral("answer is") : QStringLiteral("answers are")) +
           QStringLiteral(" not marked yet and will count nothing until you mark ") +
           (one ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(".");
}

std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

qint64 minutesFrom(const QString& text, qint64 stored) {
    const std::optional<qint64> minutes = wholeNumber(text);
    // Negative minutes mean nothing: keep what was stored, as for letters.
    return minutes && *minutes >= 0 ? *minutes : stored;
}

qint64 attemptsFrom(const QString& text, const QString& kind) {
    const qint64 lowest = kind == QLatin1String("practice") ? 0 : 1;
    return std::clamp(wholeNumber(text).value_or(1), lowest, qint64(10));
}

qint64 answerAnyFrom(const QString& text) { return std::clamp(wholeNumber(text).value_or(0), qint64(0), qint64(50)); }

NumberRefusal minutesRefusal(const QString& kind) {
    if (kind == QLatin1String("practice"))
        return numberBetween(0, kMostMinutes, QStringLiteral("Minutes from 0 (untimed) to %1").arg(kMostMinutes));
    return numberBetween(1, kMostMinutes, QStringLiteral("Minutes from 1 to %1").arg(kMostMinutes));
}

NumberRefusal attemptsRefusal(const QString& kind) {
    if (kind == QLatin1String("practice"))
        return numberBetween(0, 10, QStringLiteral("Attempts from 0 (any number) to 10"));
    return numberBetween(1, 10, QStringLiteral("Attempts from 1 to 10"));
}

NumberRefusal answerAnyRefusal(qint64 theoryQuestions) {
    const qint64 most = std::min<qint64>(theoryQuestions, 50);
    if (most <= 0) return numberBetween(0, 0, QStringLiteral("The paper has no theory question: leave it at 0"));
    return numberBetween(0, most,
                         most == 1 ? QStringLiteral("The paper has 1 theory question: 0 or 1")
                                   : QStringLiteral("The paper has %1 theory questions: from 0 to %1").arg(most));
}

QString answerAnyHint(qint64 count) {
    if (count <= 0) return QStringLiteral("Every theory question counts.");
    static const char* const words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    const QString n = QString::number(count);
    const QString word = count <= 10 ? QString::fromLatin1(words[count - 1]) : n;
    if (count == 1) return QStringLiteral("\"Answer any one\": the best 1 counts, out of 1 question's marks");
    return QStringLiteral("\"Answer any ") + word + QStringLiteral("\": the best ") + n + QStringLiteral(" count, out of ") + n +
           QStringLiteral(" questions' marks");
}

void setSetting(TAssessment& a, const char* key, Json value) {
    Json settings = a.settings.is_object() ? a.settings : Json::object();
    settings[key] = std::move(value);
    a.settings = std::move(settings);
}

void changeKind(TAssessment& a, const QString& kind) {
    a.kind = kind;
    const Json defaults = TAssessment::defaultsFor(kind);
    for (const char* key : {"attempts", "results_release", "fullscreen"})
        if (defaults.contains(key)) setSetting(a, key, defaults[key]);
}

} // namespace qb
