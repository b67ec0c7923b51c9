// The question player: a question with mathematics, one with a reading
// passage, and the working after a wrong answer. Late in the run, because
// playing leaves the sitting active for the home page.
#include "tools/screens/screens.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/uuid.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/question_card.h"
#include "quillbrook_desktop/screens/practice/working_panel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QDialog>
#include <QPointer>

#include <functional>

namespace {

using qb::screens::ScreensContext;

qb::StudyApp& studyApp(ScreensContext& c) {
    qb::StudyApp* app = c.accounts().studyApp();
    if (!app) throw qb::screens::SceneFailed("no student is signed in");
    return *app;
}

// The first installed question that fits, with the next two of its subject.
qb::Sitting sittingWith(qb::StudyApp& app, const std::function<bool(const qb::Question&)>& fits) {
    qb::QuestionBank& bank = *app.bank();
    for (const qb::SubjectInfo& subject : app.subjects()) {
        const QList<qb::QuestionMeta> metas = bank.metas(QSet<qint64>{subject.subjectId});
        for (int i = 0; i < metas.size(); ++i) {
            const std::optional<qb::Question> q = bank.load(metas[i].id);
            if (!q || !fits(*q)) continue;
            qb::Sitting s;
            s.id = qb::uuidV7(qb::Clock::system());
            s.mode = QStringLiteral("practice");
            s.title = subject.name;
            s.startedAt = QDateTime::currentDateTimeUtc();
            for (int j = i; j < metas.size() && j < i + 3; ++j) s.questionIds.append(metas[j].id);
            s.criteria = qb::Json{{"subject_id", subject.subjectId}, {"feedback", "each"}};
            return s;
        }
    }
    throw qb::screens::SceneFailed("no installed question fits the scene");
}

// The player is photographed at 1280 x 800; the window gets its own size
// back when the player closes.
QSize g_windowSize;

qb::PracticePage* play(ScreensContext& c, const qb::Sitting& sitting) {
    g_windowSize = c.app().size();
    c.app().resize(1280, 800);
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw qb::screens::SceneFailed("no page stack");
    auto* page = new qb::PracticePage(sitting);
    (void)stack->push(page);
    c.waitFor([&] { return page->card() != nullptr; }, QStringLiteral("the question card"));
    c.pause(600);
    return page;
}

void leave(ScreensContext& c, qb::PracticePage* page) {
    QPointer<qb::PracticePage> alive(page);
    if (auto* stack = qb::PageStack::of(page)) stack->pop();
    c.waitFor(
        [&] {
            // The popped page is deleted later; outside exec() that needs asking for.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        },
        QStringLiteral("the player to close"));
    c.app().resize(g_windowSize);
}

void mathQuestion(ScreensContext& c) {
    qb::StudyApp& app = studyApp(c);
    auto* page = play(c, sittingWith(app, [](const qb::Question& q) {
                          return q.stemQbm.contains(QLatin1Char('$')) && !q.passageBody;
                      }));
    c.saveBothSizes(QStringLiteral("practice-math"));
    leave(c, page);
}

void passageQuestion(ScreensContext& c) {
    qb::StudyApp& app = studyApp(c);
    auto* page = play(c, sittingWith(app, [](const qb::Question& q) { return q.passageBody.has_value(); }));
    c.saveBothSizes(QStringLiteral("practice-passage"));
    leave(c, page);
}

void wrongAnswerWorking(ScreensContext& c) {
    qb::StudyApp& app = studyApp(c);
    auto* page = play(c, sittingWith(app, [](const qb::Question& q) {
                          bool whyWrong = false;
                          for (const auto& o : q.options) whyWrong = whyWrong || (!o.isCorrect && o.whyWrongQbm);
                          return q.detailedQbm && whyWrong && !q.passageBody;
                      }));
    qb::QuestionRunner& runner = *page->runner();
    for (const qb::QuestionOption& option : runner.q().options) {
        if (option.isCorrect) continue;
        runner.choose(option.label);
        break;
    }
    runner.check();
    c.waitFor([&] { return page->working() && page->working()->findChild<QWidget*>(QStringLiteral("verdictCard")); },
              QStringLiteral("the working panel"));
    c.pause(700);
    c.saveBothSizes(QStringLiteral("practice-working-wrong"));

    // The report dialog over the player, with every reason.
    page->reportQuestion(runner.q().id);
    c.waitFor([&] {
        auto* dialog = c.find<QDialog>(QStringLiteral("reportDialog"));
        return dialog && dialog->isVisible();
    }, QStringLiteral("the report dialog"));
    c.pause(300);
    c.saveBothSizes(QStringLiteral("practice-report"));
    c.find<QDialog>(QStringLiteral("reportDialog"))->reject();
    leave(c, page);
}

} // namespace

QB_SCREEN_SCENE(850, "practice-math", mathQuestion);
QB_SCREEN_SCENE(860, "practice-passage", passageQuestion);
QB_SCREEN_SCENE(870, "practice-working-wrong", wrongAnswerWorking);
