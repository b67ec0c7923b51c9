// The daily set: a question with mathematics checked with a wrong answer,
// then the done page once every question is answered. Late in the run,
// because it finishes today's daily set.
#include "tools/screens/screens.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/screens/daily/daily_done_page.h"
#include "quillbrook_desktop/screens/daily/daily_page.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

using qb::screens::ScreensContext;

// A choice question with mathematics in its stem and no passage, and the
// next two questions of its subject.
qb::DailyPlan dailyMathPlan(qb::StudyApp& app) {
    qb::QuestionBank& bank = *app.bank();
    for (const qb::SubjectInfo& subject : app.subjects()) {
        const QList<qb::QuestionMeta> metas = bank.metas(QSet<qint64>{subject.subjectId});
        for (int i = 0; i < metas.size(); ++i) {
            const std::optional<qb::Question> q = bank.load(metas[i].id);
            if (!q || q->isTyped() || q->passageBody || !q->stemQbm.contains(QLatin1Char('$'))) continue;
            qb::DailyPlan plan;
            for (int j = i; j < metas.size() && j < i + 3; ++j) plan.questionIds.append(metas[j].id);
            return plan;
        }
    }
    throw qb::screens::SceneFailed("no installed question with mathematics");
}

void dailyScenes(ScreensContext& c) {
    qb::StudyApp* app = c.accounts().studyApp();
    if (!app) throw qb::screens::SceneFailed("no student is signed in");
    const QSize windowSize = c.app().size();
    c.app().resize(1280, 800);
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw qb::screens::SceneFailed("no page stack");
    QPointer<qb::DailyPage> page = new qb::DailyPage(app->startDaily(dailyMathPlan(*app)));
    (void)stack->push(page);
    c.waitFor([&] { return page && page->card() != nullptr; }, QStringLiteral("the daily card"));

    qb::QuestionRunner& runner = *page->runner();
    for (const qb::QuestionOption& option : runner.q().options)
        if (!option.isCorrect) {
            runner.choose(option.label);
            break;
        }
    runner.check();
    c.waitFor([&] { return page->card()->verdict() != nullptr; }, QStringLiteral("the verdict"));
    c.pause(600);
    c.save(QStringLiteral("daily-wrong-check"));

    // The rest answered right, then the done page.
    for (int turn = 0; page && !runner.ending() && turn < 20; ++turn) {
        runner.next();
        if (!page || runner.ending()) break;
        c.pause(100);
        if (const auto right = runner.q().correctLabel()) runner.choose(*right);
        runner.check();
        c.pause(100);
    }
    c.waitFor([&] { return c.find<qb::DailyDonePage>() != nullptr; }, QStringLiteral("the done page"));
    c.pause(1200);
    c.save(QStringLiteral("daily-done"));

    stack->popUntilFirst();
    c.waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return c.find<qb::DailyDonePage>() == nullptr;
        },
        QStringLiteral("the shell again"));
    c.app().resize(windowSize);
}

} // namespace

QB_SCREEN_SCENE(880, "daily", dailyScenes);
