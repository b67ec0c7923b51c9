#include "quillbrook_desktop/teacher/pages/results/result_tables.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/teacher/pages/marking/mark_text.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace qb {

namespace {

const QString kLateNote = QStringLiteral("Handed in late");

// The same hand-in as TResult::counted picked, told apart from the
// student's others by what distinguishes attempts.
bool sameHandIn(const TResult& a, const TResult& b) {
    return a.studentId == b.studentId && a.attemptNo == b.attemptNo && a.extra == b.extra && a.score == b.score &&
           a.submittedAt == b.submittedAt;
}

QString withPoint(double v) {
    QString text = numberText(v);
    if (std::isfinite(v) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString scorePercent(double fraction) {
    return fixedText(fraction * 100, 0) + QLatin1Char('%');
}

QString kindWord(const QString& kind) {
    if (kind == QLatin1String("test")) return QStringLiteral("Test");
    if (kind == QLatin1String("practice")) return QStringLiteral("Practice");
    return QStringLiteral("Examination");
}

QList<TResult> rankedResults(const QList<TResult>& stored) {
    std::map<qint64, TResult> counted = TResult::counted(stored);
    QList<TResult> ranked;
    for (const TResult& r : stored) {
        const auto it = counted.find(r.studentId);
        if (it == counted.end() || !sameHandIn(it->second, r)) continue;
        ranked.append(r);
        counted.erase(it);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const TResult& a, const TResult& b) { return a.score > b.score; });
    return ranked;
}

int moreKept(const QList<TResult>& stored, qint64 studentId) {
    const auto n = std::count_if(stored.begin(), stored.end(),
                                 [&](const TResult& r) { return r.studentId == studentId; });
    return n > 0 ? int(n - 1) : 0;
}

QStringList ownNotes(const TResult& result) {
    QStringList out;
    for (const QString& note : result.notes)
        if (note != kLateNote) out.append(note);
    return out;
}

QString rightText(const TResult& result) {
    if (!result.inMarks()) return QStringLiteral("%1/%2").arg(result.correct).arg(result.total);
    QString text = teacherMarkText(result.marks.value_or(0)) + QLatin1Char('/') +
                   teacherMarkText(result.marksTotal.value_or(0));
    if (result.toMark >= 1) text += QStringLiteral(" · %1 to mark").arg(result.toMark);
    return text;
}

QString marksLine(const TResult& result) {
    if (result.inMarks())
        return QStringLiteral("Marks ") + withPoint(result.marks.value_or(0)) + QStringLiteral(" of ") +
               withPoint(result.marksTotal.value_or(0));
    return QStringLiteral("%1 of %2 right").arg(result.correct).arg(result.total);
}

QByteArray csvBytes(const QList<QStringList>& rows) {
    QByteArray out("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) out += "\r\n";
        const QStringList& row = rows[i];
        for (qsizetype j = 0; j < row.size(); ++j) {
            if (j > 0) out += ',';
            QString cell = row[j];
            cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out += '"' + cell.toUtf8() + '"';
        }
    }
    return out;
}

QString spreadsheetCell(const QString& text) {
    if (text.isEmpty()) return text;
    const QChar first = text.front();
    const bool formula = first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
                         first == u'\r';
    return formula ? QLatin1Char('\'') + text : text;
}

QList<QStringList> resultsCsvRows(const QList<TResult>& ranked, const Roster& roster, const QTimeZone& zone) {
    QList<QStringList> rows{{QStringLiteral("Student"), QStringLiteral("Admission no."), QStringLiteral("Class"),
                             QStringLiteral("Score %"), QStringLiteral("Right"), QStringLiteral("Questions"),
                             QStringLiteral("Handed in"), QStringLiteral("Late"), QStringLiteral("Notes")}};
    for (const TResult& r : ranked) {
        const std::optional<RosterStudent> student = roster.student(r.studentId);
        QString className;
        if (student && student->classId)
            if (const auto cls = roster.classOf(*student->classId)) className = cls->name;
        QString handedIn;
        if (r.submittedAt)
            handedIn = r.submittedAt->toUtc().toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QStringList row{student ? student->name : QString(),
                        student ? student->admissionNo.value_or(QString()) : QString(),
                        className,
                        fixedText(r.score * 100, 0),
                        QString::number(r.correct),
                        QString::number(r.total),
                        handedIn,
                        r.late ? QStringLiteral("yes") : QString(),
                        ownNotes(r).join(QStringLiteral("; "))};
        for (QString& cell : row) cell = spreadsheetCell(cell);
        rows.append(std::move(row));
    }
    return rows;
}

QList<QStringList> parentsCsvRows(const Json& reply) {
    QList<QStringList> rows;
    if (!reply.is_object()) return rows;
    const auto found = reply.find("rows");
    if (found == reply.end() || !found->is_array()) return rows;
    for (const Json& row : *found) {
        QStringList cells;
        if (row.is_array()) {
            for (const Json& cell : row) {
                if (cell.is_string())
                    cells.append(cell.get<QString>());
                else if (cell.is_null())
                    cells.append(QString());
                else
                    cells.append(QString::fromStdString(cell.dump()));
            }
        }
        rows.append(cells);
    }
    return rows;
}

QString noPhoneLine(const QList<QStringList>& rows) {
    if (rows.isEmpty()) return {};
    const auto column = [&rows](QLatin1String name) {
        for (qsizetype i = 0; i < rows.first().size(); ++i)
            if (rows.first()[i].trimmed().compare(name, Qt::CaseInsensitive) == 0) return i;
        return qsizetype(-1);
    };
    const qsizetype phone = column(QLatin1String("phone"));
    const qsizetype student = column(QLatin1String("student"));
    if (phone < 0) return {};
    QStringList names;
    qsizetype missing = 0;
    bool allNamed = student >= 0;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (phone < row.size() && !row[phone].trimmed().isEmpty()) continue;
        ++missing;
        const QString name = student >= 0 && student < row.size() ? row[student].trimmed() : QString();
        if (name.isEmpty()) allNamed = false;
        names << name;
    }
    if (missing == 0) return {};
    QString who;
    if (allNamed) {
        who = names.size() == 1 ? names.first()
                                : names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
                                      names.last();
    } else {
        who = missing == 1 ? QStringLiteral("1 student") : QStringLiteral("%1 students").arg(missing);
    }
    return who + (missing == 1 ? QStringLiteral(" has") : QStringLiteral(" have")) +
           QStringLiteral(" no phone number here, so their parents get no message.");
}

QString missingQuestionText(const QuestionRef& ref, std::optional<int> number) {
    const QString what = ref.id ? QStringLiteral("a Quillbrook past question not on this computer yet. Tick its subject in "
                                                 "Settings and its past questions download at the next sync.")
                                : QStringLiteral("its text is not on this computer yet. It comes with the next sync.");
    if (number) return QStringLiteral("Question %1: ").arg(*number) + what;
    return what.at(0).toUpper() + what.mid(1);
}

QString suggestedCsvName(const QString& title, const QString& suffix) {
    QString kept;
    for (const QChar c : title) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (ascii || u == ' ' || u == '_' || u == '-') kept += c;
    }
    qsizetype from = 0, to = kept.size();
    while (from < to && kept[from] == QLatin1Char(' ')) ++from;
    while (to > from && kept[to - 1] == QLatin1Char(' ')) --to;
    kept = kept.mid(from, to - from);
    kept.replace(QLatin1Char(' '), QLatin1Char('-'));
    return kept + suffix;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

int scoreBand(double score) {
    const double p = score * 100;
    if (p < 40) return 0;
    if (p < 50) return 1;
    if (p < 60) return 2;
    if (p < 70) return 3;
    return 4;
}

std::array<int, 5> bandCounts(const QList<double>& scores) {
    std::array<int, 5> counts{};
    for (double s : scores) ++counts[size_t(scoreBand(s))];
    return counts;
}

double bandBarHeight(int count, int largest) {
    return 4 + 120.0 * count / std::max(largest, 1);
}

const std::array<QString, 5>& bandLabels() {
    static const std::array<QString, 5> labels{QStringLiteral("0–39"), QStringLiteral("40–49"),
                                               QStringLiteral("50–59"), QStringLiteral("60–69"),
                                               QStringLiteral("70+")};
    return labels;
}

std::optional<std::pair<QString, int>> QuestionTally::mostWrong() const {
    std::optional<std::pair<QString, int>> best;
    for (const auto& entry : wrong)
        if (!best || entry.second > best->second) best = entry;
    return best;
}

QHash<QuestionRef, QuestionTally> tallyQuestions(const QList<TResult>& ranked) {
    QHash<QuestionRef, QuestionTally> tallies;
    for (const TResult& r : ranked) {
        for (const TAnswer& a : r.answers) {
            QuestionTally& t = tallies[a.ref];
            ++t.all;
            if (a.correct) {
                ++t.right;
                continue;
            }
            if (!a.chosen) continue;
            const auto hit = std::find_if(t.wrong.begin(), t.wrong.end(),
                                          [&](const auto& e) { return e.first == *a.chosen; });
            if (hit != t.wrong.end())
                ++hit->second;
            else
                t.wrong.append({*a.chosen, 1});
        }
    }
    return tallies;
}

double questionShare(const QHash<QuestionRef, QuestionTally>& tallies, const QuestionRef& ref) {
    const auto it = tallies.constFind(ref);
    if (it == tallies.constEnd() || it->all == 0) return 2;
    return double(it->right) / it->all;
}

QList<QuestionRef> questionsWeakestFirst(const QList<QuestionRef>& questions,
                                         const QHash<QuestionRef, QuestionTally>& tallies) {
    QList<QuestionRef> out = questions;
    std::stable_sort(out.begin(), out.end(), [&](const QuestionRef& a, const QuestionRef& b) {
        return questionShare(tallies, a) < questionShare(tallies, b);
    });
    return out;
}

QList<TopicTally> tallyTopics(const QList<TResult>& ranked,
                              const std::function<QStringList(const QuestionRef&)>& topicsOf) {
    QList<TopicTally> topics;
    QHash<QString, qsizetype> place; // a topic's place in topics
    // Per question, the places of its topics (a topic named twice counts twice).
    QHash<QuestionRef, QList<qsizetype>> known;
    for (const TResult& r : ranked) {
        for (const TAnswer& a : r.answers) {
            auto at = known.constFind(a.ref);
            if (at == known.constEnd()) {
                QList<qsizetype> places;
                for (const QString& name : topicsOf(a.ref)) {
                    auto found = place.constFind(name);
                    if (found == place.constEnd()) {
                        found = place.insert(name, topics.size());
                        topics.append({name, 0, 0});
                    }
                    places.append(*found);
                }
                at = known.insert(a.ref, places);
            }
            for (qsizetype i : *at) {
                ++topics[i].all;
                if (a.correct) ++topics[i].right;
            }
        }
    }
    std::stable_sort(topics.begin(), topics.end(),
                     [](const TopicTally& a, const TopicTally& b) { return a.share() < b.share(); });
    return topics;
}

} // namespace qb
