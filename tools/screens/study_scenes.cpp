// The road through Study Mode: the session builder with a subject, an exam
// body, the last five years and a count chosen; the result after answering
// every question (some wrongly) with the mouse on the question card; and
// the review filtered to the answers that were not right.
#include "tools/screens/screens.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/question_card.h"
#include "quillbrook_desktop/screens/practice/result_page.h"
#include "quillbrook_desktop/screens/practice/result_ring.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/screens/practice/study_page.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/typed_answer_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

using qb::screens::ScreensContext;

QAbstractButton* studyButton(ScreensContext& c, const QString& name) {
    auto* button = c.find<QAbstractButton>(name);
    if (!button || !button->isVisible()) throw qb::screens::SceneFailed(("no button " + name).toStdString());
    return button;
}

void tap(ScreensContext& c, const QString& name) {
    QTest::mouseClick(studyButton(c, name), Qt::LeftButton);
    c.pause(250);
}

// Clicks a widget of the page as the mouse would, scrolled into view first.
void clickOn(ScreensContext& c, QWidget* widget, const QString& what) {
    if (!widget || !widget->isEnabled()) throw qb::screens::SceneFailed(("cannot click " + what).toStdString());
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(widget);
            break;
        }
    c.pause(30);
    if (!widget->isVisible()) throw qb::screens::SceneFailed(("cannot see " + what).toStdString());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    c.pause(60);
}

// Answers the question on the card: the right option, or a wrong one when
// `wrong`; a typed question gets a short text.
void answerOnTheCard(ScreensContext& c, qb::PracticePage& player, bool wrong) {
    qb::QuestionCard* card = player.card();
    if (!card) throw qb::screens::SceneFailed("no question card");
    if (qb::TypedAnswerBox* box = card->answerBox()) {
        clickOn(c, box->field(), QStringLiteral("the answer box"));
        QTest::keyClicks(box->field(), QStringLiteral("An answer"));
        c.pause(60);
        return;
    }
    const qb::Question& q = player.runner()->q();
    QString label;
    for (const qb::QuestionOption& option : q.options)
        if (option.isCorrect != wrong) {
            label = option.label;
            break;
        }
    if (label.isEmpty() && !q.options.isEmpty()) label = q.options.first().label;
    for (qb::OptionTile* tile : card->tiles())
        if (tile->label() == label) {
            clickOn(c, tile, QStringLiteral("option ") + label);
            return;
        }
    throw qb::screens::SceneFailed(("no option tile " + label).toStdString());
}

void studyRoad(ScreensContext& c) {
    const QSize windowSize = c.app().size();
    c.app().resize(1280, 800);

    auto* entry = c.find<QWidget>(QStringLiteral("section-Study Mode"));
    if (!entry) throw qb::screens::SceneFailed("no Study Mode entry in the sidebar");
    QTest::mouseClick(entry, Qt::LeftButton);
    c.waitFor(
        [&] { return c.find<qb::SessionBuilderView>() && c.find<QAbstractButton>(QStringLiteral("startButton")); },
        QStringLiteral("the session builder"));
    c.pause(400);

    // A subject with past papers, all its exams, a mix of the last 5 years.
    auto* builder = c.find<qb::SessionBuilderView>();
    QList<QAbstractButton*> subjectBoxes;
    for (QAbstractButton* box : builder->findChildren<QAbstractButton*>())
        if (box->objectName().startsWith(QStringLiteral("subject:"))) subjectBoxes.append(box);
    if (subjectBoxes.isEmpty()) throw qb::screens::SceneFailed("no subject to choose");
    for (const QString& name : [&] {
             QStringList names;
             for (QAbstractButton* box : subjectBoxes) names.append(box->objectName());
             return names;
         }()) {
        // Each choice builds the builder anew: find the box by name again.
        QTest::mouseClick(studyButton(c, name), Qt::LeftButton);
        c.pause(250);
        if (c.find<QAbstractButton>(QStringLiteral("body:all"))) break; // past papers of more than one exam
    }
    // One exam body of those past papers (not "all", nor our own questions).
    QString body;
    for (QAbstractButton* box : c.find<qb::SessionBuilderView>()->findChildren<QAbstractButton*>()) {
        const QString name = box->objectName();
        if (name.startsWith(QStringLiteral("body:")) && name != u"body:all" && name != u"body:Quillbrook" &&
            box->isVisible() && box->isEnabled()) {
            body = name;
            break;
        }
    }
    if (body.isEmpty()) throw qb::screens::SceneFailed("no exam body to choose");
    tap(c, body);
    tap(c, QStringLiteral("source:mix"));
    tap(c, QStringLiteral("years:5"));
    tap(c, QStringLiteral("count:10"));
    c.pause(300);
    c.saveBothSizes(QStringLiteral("study-builder"));

    // Play the session with the mouse on the card: every third answer
    // wrong; the main button checks, then moves on (or finishes).
    tap(c, QStringLiteral("startButton"));
    c.waitFor([&] { return c.find<qb::PracticePage>() && c.find<qb::PracticePage>()->runner(); },
              QStringLiteral("the practice page"));
    QPointer<qb::PracticePage> player = c.find<qb::PracticePage>();
    for (int turn = 0; player && !player->ending() && turn < 200; ++turn) {
        const int index = player->runner()->index();
        answerOnTheCard(c, *player, index % 3 == 1);
        clickOn(c, player->card()->mainButton(), QStringLiteral("Check"));
        if (!player || player->ending()) break;
        if (!player->runner()->checked()) throw qb::screens::SceneFailed("the answer was not checked");
        clickOn(c, player->card()->mainButton(), QStringLiteral("Next"));
        if (player && !player->ending() && player->runner()->index() == index)
            throw qb::screens::SceneFailed("the player did not move on");
    }
    c.waitFor([&] { return c.find<qb::ResultPage>() != nullptr; }, QStringLiteral("the result page"));
    c.pause(qb::ScoreRing::kDurationMs + 500);
    c.saveBothSizes(QStringLiteral("study-result"));

    tap(c, QStringLiteral("reviewButton"));
    c.waitFor([&] { return c.find<qb::ReviewPage>() != nullptr; }, QStringLiteral("the review page"));
    c.pause(300);
    tap(c, QStringLiteral("segment:wrong"));
    c.pause(400);
    c.saveBothSizes(QStringLiteral("study-review-wrong"));

    // Back to the shell for the scenes after this one.
    auto* stack = c.find<qb::PageStack>();
    if (stack) stack->popUntilFirst();
    c.waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return c.find<qb::ReviewPage>() == nullptr && c.find<qb::ResultPage>() == nullptr;
        },
        QStringLiteral("the shell again"));
    c.app().resize(windowSize);
}

} // namespace

QB_SCREEN_SCENE(500, "study", studyRoad);
