#include "quillbrook/practice/question.h"

#include <QStringList>

namespace qb {
namespace {

const QStringList& classOrder() {
    static const QStringList order = {QStringLiteral("JSS1"), QStringLiteral("JSS2"), QStringLiteral("JSS3"),
                                      QStringLiteral("SS1"),  QStringLiteral("SS2"),  QStringLiteral("SS3")};
    return order;
}

} // namespace

std::optional<QString> Question::correctLabel() const {
    for (const QuestionOption& option : options)
        if (option.isCorrect) return option.label;
    return std::nullopt;
}

bool Question::isRight(const std::optional<QString>& label) const {
    if (!label) return false;
    const std::optional<QString> correct = correctLabel();
    return correct && *correct == *label;
}

bool Question::isTyped() const { return kind == u"gap" || kind == u"theory"; }

QString Question::source() const {
    QStringList parts;
    if (examBody && !examBody->isEmpty()) parts.append(*examBody);
    if (year) parts.append(QString::number(*year));
    if (questionNumber) parts.append(QStringLiteral("Q") + QString::number(*questionNumber));
    return parts.join(QStringLiteral(" · "));
}

bool QuestionMeta::inExam(const std::optional<QString>& key) const {
    if (!key) return true;
    if (*key == u"Quillbrook") return !paperId.has_value();
    return examBody && *examBody == *key;
}

bool QuestionMeta::upToClass(const std::optional<QString>& level) const {
    if (!level || paperId) return true;
    const qsizetype limit = classOrder().indexOf(*level);
    if (limit < 0 || !classLevel) return true;
    const qsizetype own = classOrder().indexOf(*classLevel);
    return own < 0 || own <= limit;
}

QString PaperInfo::label() const {
    QStringList parts;
    parts.append(examBody);
    parts.append(QString::number(year));
    if (series && !series->isEmpty()) parts.append(*series);
    if (paperNumber && *paperNumber > 1) parts.append(QStringLiteral("Paper ") + QString::number(*paperNumber));
    parts.removeAll(QString());
    return parts.join(u' ');
}

QList<PaperPart> paperParts(const QList<bool>& theoryFlags) {
    QList<PaperPart> parts;
    for (qsizetype i = 0; i < theoryFlags.size(); ++i) {
        const QString label = theoryFlags[i] ? QStringLiteral("Theory") : QStringLiteral("Objectives");
        if (!parts.isEmpty() && parts.last().label == label) parts.last().to = int(i + 1);
        else parts.append({int(i + 1), label, int(i + 1)});
    }
    const bool bothKinds = theoryFlags.contains(true) && theoryFlags.contains(false);
    return bothKinds ? parts : QList<PaperPart>();
}

std::optional<PaperPart> partOf(const QList<PaperPart>& parts, int index) {
    for (const PaperPart& part : parts)
        if (part.from <= index + 1 && index + 1 <= part.to) return part;
    return std::nullopt;
}

std::optional<QString> examStage(const std::optional<QString>& classLevel) {
    const QString level = classLevel.value_or(QString()).trimmed().toUpper();
    if (level == u"NURSERY" || level.startsWith(u"PRIMARY") || level == u"JSS1" || level == u"JSS2"
        || level == u"JSS3")
        return QStringLiteral("junior");
    if (level == u"SS1" || level == u"SS2" || level == u"SS3") return QStringLiteral("senior");
    return std::nullopt;
}

bool suitsStage(const std::optional<QString>& examBody, const std::optional<QString>& stage) {
    if (!stage) return true;
    const bool bece = examBody && examBody->trimmed().compare(u"BECE", Qt::CaseInsensitive) == 0;
    if (*stage == u"junior") return bece;
    if (*stage == u"senior") return !bece;
    return true;
}

} // namespace qb
