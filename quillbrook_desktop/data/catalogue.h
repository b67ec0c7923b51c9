#pragma once

#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

class QuestionBank;

// What the catalogue needs of the signed-in student's session: its question
// bank, the student's class level and a fresh progress view. The student's
// session object provides it.
class CatalogueSource {
public:
    virtual ~CatalogueSource() = default;

    virtual QuestionBank& bank() = 0;
    // The signed-in student's class level ("SS2"), or none (no student, or
    // none recorded).
    virtual std::optional<QString> classLevel() const = 0;
    // The student's progress now: the latest snapshot with the unsynced
    // work laid over it, and the practice rules.
    virtual ProgressView progress() const = 0;
};

// How far a student has got with a subject's topics, and how well: the one
// standing of the subject that every page shows.
struct Standing {
    // None until the student has given the rules' minimum number of answers
    // in the subject's topics.
    std::optional<AceState> state;
    // Right answers over answers in the subject's topics; none without any.
    std::optional<double> accuracy;
    int topicsStarted = 0;
    int topicsTotal = 0;
    // The share of the syllabus practised, 0..1.
    double coverage = 0;
    // The service's estimate of exam readiness, 0..1, or none.
    std::optional<double> readiness;
};

// Each installed subject's topic and paper lists, cached for the life of the
// process, and a subject's standing. The keys carry the pack's version, so a
// newly installed pack gets fresh lists. Only the UI thread uses it.
class Catalogue {
public:
    // The process-wide catalogue.
    static Catalogue& shared();

    // The subject's topics, from the question bank on the first call for
    // the subject's key. An empty list is not kept: it usually means the
    // pack was not open yet.
    QList<TopicInfo> topics(CatalogueSource& source, const SubjectInfo& subject);
    // The subject's dated past papers, cached per subject key and the
    // student's exam stage (the bank leaves out papers of other stages).
    QList<PaperInfo> papers(CatalogueSource& source, const SubjectInfo& subject);
    // The exam bodies of the subject's questions, sorted, cached as its
    // papers are (the bank leaves out questions of other stages).
    QStringList examBodies(CatalogueSource& source, const SubjectInfo& subject);
    // Computed afresh on every call: the answers of the subject's topics
    // pooled, each topic giving at most its window of recent results. The
    // service's figures for the subject (its summary) stand in for state,
    // accuracy and coverage only while its snapshot speaks for everything
    // done here (ProgressView::snapshotCurrent); once the student practises
    // on this computer the local figures count until the service has seen
    // the answers, so every page follows practice alike.
    Standing standing(CatalogueSource& source, const SubjectInfo& subject);
    // The same from a progress view already read, for a caller that stands
    // several subjects at once.
    Standing standing(CatalogueSource& source, const SubjectInfo& subject, const ProgressView& progress);

    // "<subject id>:<pack version>:<pack kind>".
    static QString key(const SubjectInfo& subject);
    // The subject key, ":" and the exam stage, or "null" without one.
    static QString papersKey(const SubjectInfo& subject, const std::optional<QString>& stage);

private:
    QHash<QString, QList<TopicInfo>> topics_;
    QHash<QString, QList<PaperInfo>> papers_;
    QHash<QString, QStringList> examBodies_;
};

} // namespace qb
