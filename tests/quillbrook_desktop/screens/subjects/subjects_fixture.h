#pragma once

#include "../home/page_fixture.h"
#include "testkit/async.h"

#include <QLabel>

#include <functional>
#include <utility>

namespace qb::test {

// A one-topic pack of a subject with `questions` questions in its topic.
inline PackBuilder plainPack(qint64 id, const QString& name, const QString& code, qint64 topic, int questions,
                             qint64 firstQuestion) {
    PackBuilder pack(id);
    pack.subject(name, code).topic(topic, name + QStringLiteral(" basics"));
    for (int i = 0; i < questions; ++i) pack.question(choiceQuestion(firstQuestion + i, {topic}));
    return pack;
}

// Chemistry (7): "Equations" (1) with twelve questions (301-312), "Moles"
// (2) with one (313); past papers WAEC 2019, NECO 2015 and WAEC 2010, each
// with one of the Equations questions.
inline PackBuilder chemistryPack() {
    PackBuilder pack(7);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .paper(10, QStringLiteral("WAEC"), 2019)
        .paper(11, QStringLiteral("NECO"), 2015)
        .paper(12, QStringLiteral("WAEC"), 2010)
        .topic(1, QStringLiteral("Equations"))
        .topic(2, QStringLiteral("Moles"));
    for (int i = 0; i < 12; ++i) {
        std::optional<qint64> paper;
        if (i < 3) paper = 10 + i;
        pack.question(choiceQuestion(301 + i, {1}, paper, paper ? std::optional<int>(1) : std::nullopt));
    }
    pack.question(choiceQuestion(313, {2}));
    return pack;
}

// English (1), Mathematics (2), Chemistry (7) and Biology (8, no papers and
// no results).
inline QList<PackBuilder> fourSubjects() {
    return {plainPack(1, QStringLiteral("English"), QStringLiteral("english"), 40, 2, 401),
            plainPack(2, QStringLiteral("Mathematics"), QStringLiteral("mathematics"), 50, 2, 501), chemistryPack(),
            plainPack(8, QStringLiteral("Biology"), QStringLiteral("biology"), 60, 2, 601)};
}

// A student page over the given packs (PageFixture), with a mistake due in
// Chemistry, and the window's toasts and the service's requests at hand.
template <class Page>
class SubjectsFixture : public PageFixture<Page> {
protected:
    void open(const QList<PackBuilder>& packs, std::function<void(Json&)> progress = {},
              std::function<Page*()> make = {}) {
        const QDateTime now = this->session.clock.nowUtc();
        this->openWith(packs,
                       [now, progress](Json& json) {
                           json["mistakes"] = Json::array({Json{{"question_id", 301},
                                                                {"due_at", qb::isoUtc(now.addDays(-1))},
                                                                {"streak", 0},
                                                                {"step", 0}}});
                           if (progress) progress(json);
                       },
                       std::move(make));
    }
    // The text of the newest message toast, or empty.
    QString toast() const {
        const auto toasts = this->host->template findChildren<QLabel*>(QStringLiteral("qbMessageToast"));
        return toasts.isEmpty() ? QString() : toasts.last()->text();
    }
    QList<FakeService::Logged> requestsTo(const QString& suffix) const {
        QList<FakeService::Logged> out;
        for (const auto& r : this->session.service.requests())
            if (r.path.endsWith(suffix)) out.append(r);
        return out;
    }
};

} // namespace qb::test
