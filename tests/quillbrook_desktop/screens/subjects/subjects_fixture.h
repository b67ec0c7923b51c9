#pragma once

#include "../practice_fixture.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/shell/nav.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/async.h"
#include "testkit/screen_host.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// A student page on a real StudyApp signed in against the fake service, with
// the given packs, under a ScreenHost with the preferences and the Nav.
template <class Page>
class SubjectsFixture : public ::testing::Test {
protected:
    // `progress` edits the service's progress (progressFixture) before
    // sign-in; `make` builds the page (default-constructed without one).
    void open(const QList<PackBuilder>& packs, std::function<void(Json&)> progress = {},
              std::function<Page*()> make = {}) {
        if (!packs.isEmpty()) session.install(packs);
        Json json = progressFixture(session.clock.nowUtc());
        // A mistake due in Chemistry.
        json["mistakes"] = Json::array(
            {Json{{"question_id", 301}, {"due_at", qb::isoUtc(session.clock.nowUtc().addDays(-1))}, {"streak", 0},
                  {"step", 0}}});
        if (progress) progress(json);
        session.service.setProgress(json);
        app = &session.signedIn();
        host = std::make_unique<ScreenHost>(*app);
        prefs = DeskPrefs::load(prefsDir.path());
        PrefsScope::provide(host.get(), prefs.get());
        NavScope::provide(host.get(), &nav);
        page = make ? make() : new Page;
        host->push(page);
        ScreenHost::settle();
    }
    void TearDown() override {
        host.reset();
        ScreenHost::settle();
    }
    QString label(const QString& name, QWidget* in = nullptr) const {
        auto* l = (in ? in : static_cast<QWidget*>(page))->template findChild<StyledLabel*>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    template <class T = QWidget>
    T* find(const QString& name, QWidget* in = nullptr) const {
        return (in ? in : static_cast<QWidget*>(page))->template findChild<T*>(name);
    }
    void tap(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        ScreenHost::settle();
    }
    // The text of the newest message toast, or empty.
    QString toast() const {
        const auto toasts = host->findChildren<QLabel*>(QStringLiteral("qbMessageToast"));
        return toasts.isEmpty() ? QString() : toasts.last()->text();
    }
    QList<FakeService::Logged> requestsTo(const QString& suffix) const {
        QList<FakeService::Logged> out;
        for (const auto& r : session.service.requests())
            if (r.path.endsWith(suffix)) out.append(r);
        return out;
    }

    StudySession session;
    StudyApp* app = nullptr;
    QTemporaryDir prefsDir;
    std::unique_ptr<DeskPrefs> prefs;
    Nav nav;
    std::unique_ptr<ScreenHost> host;
    Page* page = nullptr;
};

} // namespace qb::test
