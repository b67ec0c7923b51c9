#include "quillbrook_desktop/teacher/pages/authoring/question_rules.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

namespace qb {

namespace {

const std::array<QString, 5> kLetters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                       QStringLiteral("E")};

std::optional<QString> trimmedOrNone(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

QuestionForm formOf(const TQuestion& q) {
    QuestionForm form;
    QString stem = q.stem;
    if (q.imageKey) stem.remove(pictureLine(*q.imageKey));
    form.stem = stem.trimmed();
    form.topic = q.topic.value_or(QString());
    form.explanation = q.explanation.value_or(QString());
    form.alt = q.imageAlt.value_or(QString());
    form.answers = q.answers.join(QLatin1Char('\n'));
    form.marks = QString::number(q.marks);
    for (std::size_t i = 0; i < kLetters.size(); ++i) form.options[i] = q.option(kLetters[i]).value_or(QString());
    return form;
}

QString pictureLineFor(const QString& key, const std::optional<QString>& alt) {
    QString words = alt.value_or(QString());
    words.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // The line is one line: a break in the alt text would hide it from the
    // reader of the stem, and each save would add the picture once more.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    words.replace(breaks, QStringLiteral(" "));
    if (words.trimmed().isEmpty()) words = QStringLiteral("Figure");
    return QStringLiteral("![") + words + QStringLiteral("](asset:") + key + QStringLiteral(")");
}

void collectForm(TQuestion& q, const QuestionForm& form, bool storedPicture) {
    q.topic = trimmedOrNone(form.topic);
    q.explanation = trimmedOrNone(form.explanation);
    q.imageAlt = trimmedOrNone(form.alt);
    TQuestion::Options options;
    for (std::size_t i = 0; i < kLetters.size(); ++i)
        if (const QString t = form.options[i].trimmed(); !t.isEmpty()) options.append({kLetters[i], t});
    q.options = options;
    QStringList answers;
    for (const QString& line : form.answers.split(QLatin1Char('\n')))
        if (const QString t = line.trimmed(); !t.isEmpty()) answers << t;
    q.answers = answers;
    bool ok = false;
    const qint64 marks = form.marks.trimmed().toLongLong(&ok);
    q.marks = std::clamp(ok ? marks : q.marks, qint64(1), qint64(100));
    const QString stem = form.stem.trimmed();
    q.stem = q.imageKey && storedPicture ? pictureLineFor(*q.imageKey, q.imageAlt) + QStringLiteral("\n\n") + stem : stem;
}

std::optional<QString> pictureRefusal(const QByteArray& bytes) {
    if (bytes.size() > kMaxPictureBytes)
        return QStringLiteral("That picture is larger than 1 MB. Save it smaller and choose it again.");
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    // A file that is not a picture would reach students as a blank space.
    if ((format != "png" && format != "jpeg") || reader.read().isNull())
        return QStringLiteral("That file is not a picture this program can show. Choose a PNG or JPEG file.");
    return std::nullopt;
}

QStringList topicSuggestions(const QList<RosterTopic>& school, const QList<TopicInfo>& packs, qint64 subjectId) {
    QStringList names;
    for (const RosterTopic& topic : school)
        if (topic.subjectId == subjectId) names << topic.name;
    for (const TopicInfo& topic : packs) names << topic.name;
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    return names;
}

QStringList matchingTopics(const QStringList& suggestions, const QString& typed) {
    constexpr qsizetype kMost = 12;
    QStringList out;
    for (const QString& name : suggestions) {
        if (!name.contains(typed, Qt::CaseInsensitive)) continue;
        out << name;
        if (out.size() == kMost) break;
    }
    return out;
}

QString questionSavedNotice(const QStringList& problems, bool intoAssessment) {
    const QString added = intoAssessment ? QStringLiteral(" and added to the assessment") : QString();
    if (!problems.isEmpty()) return QStringLiteral("Saved as a draft") + added + QStringLiteral(": ") + problems.join(QLatin1Char(' '));
    return QStringLiteral("Saved to the bank") + added + QStringLiteral(". It goes up at the next sync.");
}

} // namespace qb
