#include "quillbrook_desktop/shell/shell_search.h"

namespace qb {

QList<SearchRow> searchRows(const QString& query, const QList<SearchTool>& tools, const QList<SubjectInfo>& subjects,
                            const std::function<QList<TopicInfo>(const SubjectInfo&)>& topicsOf) {
    const QString q = query.trimmed().toLower();
    QList<SearchRow> rows;
    if (q.size() < 2) {
        SearchRow hint;
        hint.kind = SearchRow::Kind::hint;
        hint.title = SearchRow::hintText();
        return {hint};
    }
    for (int i = 0; i < tools.size(); ++i) {
        const SearchTool& tool = tools[i];
        if (!tool.matches || !tool.matches(q)) continue;
        SearchRow row;
        row.kind = SearchRow::Kind::tool;
        row.title = tool.title;
        row.subtitle = QStringLiteral("Tool · ") + tool.subjectText;
        row.toolIndex = i;
        rows << row;
    }
    for (const SubjectInfo& subject : subjects) {
        if (subject.name.toLower().contains(q)) {
            SearchRow row;
            row.kind = SearchRow::Kind::subject;
            row.title = subject.name;
            row.subtitle = QStringLiteral("Subject");
            row.subjectCode = subject.code;
            row.subjectId = subject.subjectId;
            rows << row;
        }
        if (topicsOf) {
            for (const TopicInfo& topic : topicsOf(subject)) {
                if (!topic.name.toLower().contains(q)) continue;
                SearchRow row;
                row.kind = SearchRow::Kind::topic;
                row.title = topic.name;
                row.subtitle = subject.name;
                row.subjectCode = subject.code;
                row.subjectId = subject.subjectId;
                row.topicId = topic.id;
                rows << row;
            }
        }
        if (rows.size() > 30) break;
    }
    if (rows.isEmpty()) {
        SearchRow nothing;
        nothing.kind = SearchRow::Kind::nothing;
        nothing.title = SearchRow::nothingText();
        rows << nothing;
    }
    return rows;
}

} // namespace qb
