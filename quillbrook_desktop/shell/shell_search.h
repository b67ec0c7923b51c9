#pragma once

#include "quillbrook/practice/question.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qb {

// One entry of the tools catalogue as the search sees it.
struct SearchTool {
    QString title;
    QString subjectText;
    QColor color;
    QString icon;
    // Whether every word of the (trimmed, lower-case) query occurs in the
    // tool's texts.
    std::function<bool(const QString& query)> matches;
    // Makes the tool's view, shown alone on a page of its own.
    std::function<QWidget*()> build;
};

// One row of the search's suggestions.
struct SearchRow {
    enum class Kind { hint, nothing, tool, subject, topic };
    Kind kind = Kind::hint;
    QString title;
    QString subtitle;
    int toolIndex = -1;        // tool rows
    QString subjectCode;       // subject and topic rows
    qint64 subjectId = 0;      // subject and topic rows
    std::optional<qint64> topicId;  // topic rows

    static QString hintText() {
        return QStringLiteral("Type a topic or a tool, such as \"mole concept\" or \"balancer\"");
    }
    static QString nothingText() { return QStringLiteral("Nothing on this computer matches that."); }
};

// The suggestions for a query: below two characters the hint row; else the
// matching tools, then each subject whose name holds the query followed by
// its topics that do, stopping after a subject once more than 30 rows are
// listed; the "nothing" row when none matched.
QList<SearchRow> searchRows(const QString& query, const QList<SearchTool>& tools, const QList<SubjectInfo>& subjects,
                            const std::function<QList<TopicInfo>(const SubjectInfo&)>& topicsOf);

} // namespace qb
