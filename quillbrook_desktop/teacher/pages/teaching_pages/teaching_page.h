#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qb {

class OnlineLoader;
class TeacherApp;

// A class's topics to teach again, grouped by subject: groups in the order
// in which their subject first occurs, each keeping its topics in order.
struct TopicGroup {
    qint64 subjectId = 0;
    QString subject; // the "subject" of the group's first topic
    QList<Json> topics;
};
QList<TopicGroup> topicGroups(const Json& topics);

// The words of a class's school-test chip: "School tests: 63% average", or
// "No school tests yet" without an average.
QString schoolTestsText(const Json& summary);

// One class of the teaching page: its name and level, its figures, and its
// topics to teach again with a "Revision test" per subject.
class TeachingClassCard : public QWidget {
    Q_OBJECT
public:
    TeachingClassCard(Json summary, TeacherApp& app, QWidget* parent = nullptr);

    const Json& summary() const { return summary_; }

    // Has the service draft a revision test of the subject for this class,
    // brings it down with a sync and opens it in the assessment editor.
    // Failures are told in a notice; nothing happens once the card is gone.
    QCoro::Task<void> revision(qint64 subjectId);

private:
    Json summary_;
    QPointer<TeacherApp> app_;
};

// The teaching section: per class, what the online service makes of
// practice, school-test averages and topics to teach again, and the topics
// students asked the assistant about. Fetched on each visit and on
// "Refresh"; nothing is kept on this computer.
class TeachingPage : public View {
    Q_OBJECT
public:
    explicit TeachingPage(QWidget* parent = nullptr);

    OnlineLoader* loader() const { return loader_; }

private:
    QWidget* build(QWidget* context, const Json& reply, std::function<void()> reload);

    OnlineLoader* loader_;
};

} // namespace qb
