#pragma once

#include "quillbrook/practice/question.h"
#include "quillbrook/teacher/material_records.h"
#include "quillbrook/teacher/question_records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qb {

// The question editor's text boxes, as text.
struct QuestionForm {
    QString stem; // without the question's own picture line
    QString topic;
    QString explanation;
    QString alt;
    QString answers; // one accepted answer a line
    QString marks;
    std::array<QString, 5> options; // "A" to "E"
};

inline constexpr qint64 kMaxPictureBytes = 1'048'576;

// The boxes as they start for the question.
QuestionForm formOf(const TQuestion& question);

// The picture line a stored picture stands on at the top of the stem:
// "![alt](asset:key)", the alt without brackets ("Figure" when none).
QString pictureLineFor(const QString& key, const std::optional<QString>& alt);

// The collection step: the boxes into the question. Marks that are not a
// whole number keep the previous marks; marks are held to 1-100. The stored
// picture's line goes back in front of the stem only while `storedPicture`
// (no picture chosen here, none removed) and the question has a key.
void collectForm(TQuestion& question, const QuestionForm& form, bool storedPicture);

// Why a chosen file cannot be the question's picture, or none: larger than
// 1 MB, or not a PNG or JPEG picture that decodes.
std::optional<QString> pictureRefusal(const QByteArray& bytes);

// The topic box's suggestions for a subject: the school's topics of the
// subject and the packs' topics, without repeats, in plain character order.
QStringList topicSuggestions(const QList<RosterTopic>& school, const QList<TopicInfo>& packs, qint64 subjectId);
// Those that contain the typed text, in any case: at most 12, in order.
QStringList matchingTopics(const QStringList& suggestions, const QString& typed);

// The notice after saving.
QString questionSavedNotice(const QStringList& problems, bool intoAssessment);

} // namespace qb
