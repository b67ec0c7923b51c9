#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/async.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QLabel>
#include <QList>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {

// A lesson of the fixture: its body holds each kind of block the plain
// lesson shows, one it leaves out, and key points.
inline LessonFixture fixtureLesson(qint64 id, qint64 topic, const char* level, const char* title,
                                   const char* intro = "") {
    LessonFixture l;
    l.id = id;
    l.uuid = QStringLiteral("lesson-%1").arg(id);
    l.topicId = topic;
    l.classLevel = QString::fromLatin1(level);
    l.title = QString::fromUtf8(title);
    l.intro = QString::fromUtf8(intro);
    l.body = Json{
        {"blocks",
         Json::array({Json{{"type", "text"}, {"heading", "The formula"}, {"qbm", "Roots of $ax^2+bx+c=0$."}},
                      Json{{"type", "slider"}, {"qbm", "Move the slider"}},
                      Json{{"type", "callout"}, {"qbm", "Check the **discriminant** first."}},
                      Json{{"type", "worked"},
                           {"question", "Solve $x^2-5x+6=0$."},
                           {"steps", Json::array({"Factorise: $(x-2)(x-3)=0$", "Each factor is zero"})},
                           {"answer", "$x=2$ or $x=3$"}},
                      "not a block"})},
        {"key_points", Json::array({"Two roots at most", "Check by substituting"})}};
    return l;
}

// Ada (SS2) with lessons in Mathematics (SS1, two in SS2, SS3 and a JSS1
// one she does not see; 12 questions on algebra, none on geometry) and one
// in Biology.
class LessonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PackBuilder maths(2);
        maths.subject(QStringLiteral("Mathematics"), QStringLiteral("mathematics"))
            .topic(21, QStringLiteral("Algebra"))
            .topic(22, QStringLiteral("Geometry"))
            .lesson(fixtureLesson(201, 21, "SS1", "Linear equations", "One unknown, one answer"))
            .lesson(fixtureLesson(202, 21, "SS2", "Quadratic equations", "Two roots from one formula"))
            .lesson(fixtureLesson(203, 22, "SS2", "Circle theorems", "Angles in a circle"))
            .lesson(fixtureLesson(204, 21, "SS3", "Logarithms", "The inverse of powers"))
            .lesson(fixtureLesson(205, 21, "JSS1", "Counting", "Numbers to a thousand"));
        for (qint64 id = 1; id <= 12; ++id) maths.question(choiceQuestion(2000 + id, {21}));
        PackBuilder biology(5);
        biology.subject(QStringLiteral("Biology"), QStringLiteral("biology"))
            .topic(51, QStringLiteral("Cells"))
            .lesson(fixtureLesson(501, 51, "SS2", "Mitosis", "How one cell becomes two equations"));
        biology.question(choiceQuestion(5001, {51}));
        session.install({maths, biology});
        app = &session.signedIn();
        prefs = DeskPrefs::load(session.path(QStringLiteral("prefs")));
        prefs->update({.animations = false});
        host = std::make_unique<ScreenHost>(*app);
        PrefsScope::provide(host.get(), prefs.get());
        WebLinks::setLauncher([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        LessonPage::setDataFolder(session.path(QStringLiteral("data")));
    }

    void TearDown() override {
        WebLinks::setLauncher(nullptr);
        LessonPage::setTools({});
        host.reset();
    }

    LessonInfo info(qint64 id) {
        for (const LessonInfo& l : app->lessons()->list())
            if (l.id == id) return l;
        ADD_FAILURE() << "no lesson " << id;
        return {};
    }

    // The text of the newest message toast, or empty.
    QString toast() const {
        const auto toasts = host->findChildren<QLabel*>(QStringLiteral("qbMessageToast"));
        return toasts.isEmpty() ? QString() : toasts.last()->text();
    }

    StudySession session;
    StudyApp* app = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    std::unique_ptr<ScreenHost> host;
    QList<QUrl> opened;
};

} // namespace qb::test
