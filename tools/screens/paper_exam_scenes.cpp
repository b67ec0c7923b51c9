// The paper exam page of a locked school test from the demo school: an
// objective and a theory question, the hand-in dialog, a refused exit code,
// the exit banner, the invigilator's pause over the watch notice, and a
// paper whose questions are not on this computer. Each at 1280 x 800 and at
// 1100 px wide.
#include "tools/screens/screens.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/uuid.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/screens/exam/paper_exam_views.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/typed_answer_box.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_school_routes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

// Named, not anonymous: the scenes are compiled together in one unit.
namespace paper_exam_scenes {

using qb::Json;
using qb::screens::ScreensContext;

const QString kUuid = QStringLiteral("paper-page-scene");

Json choice(const char* uuid, const char* stem, std::initializer_list<const char*> bodies, const char* right) {
    Json options = Json::array();
    const char* labels[] = {"A", "B", "C", "D"};
    int i = 0;
    for (const char* body : bodies) {
        options.push_back(Json{{"label", labels[i]}, {"body", body}, {"right", std::string(labels[i]) == right}});
        ++i;
    }
    return Json{{"uuid", uuid}, {"stem", stem}, {"type", "single_choice"}, {"marks", 1}, {"options", options}};
}

Json paper() {
    return Json::array(
        {choice("pq-1", "Which part of the cell controls what enters and leaves it?",
                {"The nucleus", "The cell membrane", "The cell wall", "The vacuole"}, "B"),
         choice("pq-2", "Osmosis is the movement of",
                {"solute from a dilute to a concentrated solution", "water through a permeable membrane only",
                 "water from a dilute to a concentrated solution through a selectively permeable membrane",
                 "gases from high to low concentration"},
                "C"),
         choice("pq-3", "Which of these is NOT a function of the liver?",
                {"Deamination", "Storage of glycogen", "Production of bile", "Production of insulin"}, "D"),
         choice("pq-4", "The organelle in which aerobic respiration takes place is the",
                {"ribosome", "mitochondrion", "chloroplast", "Golgi body"}, "B"),
         Json{{"uuid", "pt-1"},
              {"stem", "Explain, with one example, how a plant cell placed in pure water becomes turgid."},
              {"type", "theory"},
              {"marks", 6}},
         Json{{"uuid", "pt-2"}, {"stem", "Describe two adaptations of the leaf for photosynthesis."}, {"type", "theory"},
              {"marks", 4}}});
}

qb::StudyApp& studyApp(ScreensContext& c) {
    qb::StudyApp* app = c.accounts().studyApp();
    if (!app) throw qb::screens::SceneFailed("no student is signed in");
    return *app;
}

// Saves the window at 1280 x 800 and at 1100 px wide.
void shoot(ScreensContext& c, const QString& name) {
    c.resizeWindow(QSize(1280, 800));
    c.pause(300);
    c.save(name);
    c.resizeWindow(QSize(1100, 800));
    c.pause(300);
    c.save(name + QStringLiteral("-1100"));
    c.resizeWindow(QSize(1280, 800));
}

qb::PaperExamPage* openPage(ScreensContext& c, const qb::Sitting& sitting) {
    // Nothing an earlier scene left open lies over the page.
    for (QDialog* dialog : c.app().findChildren<QDialog*>())
        if (dialog->isVisible()) dialog->reject();
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw qb::screens::SceneFailed("no page stack");
    auto* page = new qb::PaperExamPage(sitting);
    (void)stack->push(page);
    c.waitFor([&] { return page->session() != nullptr; }, QStringLiteral("the paper exam page"));
    c.pause(600);
    return page;
}

void closePage(ScreensContext& c, qb::PaperExamPage* page) {
    QPointer<qb::PaperExamPage> alive(page);
    for (QDialog* dialog : c.app().findChildren<QDialog*>())
        if (dialog->isVisible()) dialog->reject();
    if (auto* stack = qb::PageStack::of(page)) stack->popUntilFirst();
    c.waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        },
        QStringLiteral("the paper exam page to close"));
}

template <class T>
T* waitForDialog(ScreensContext& c, const QString& name) {
    T* found = nullptr;
    c.waitFor(
        [&] {
            for (QDialog* d : c.app().findChildren<QDialog*>())
                if (d->isVisible() && d->objectName() == name) found = qobject_cast<T*>(d);
            return found != nullptr;
        },
        name);
    c.pause(300);
    return found;
}

void schoolTest(ScreensContext& c) {
    qb::StudyApp& app = studyApp(c);
    qb::test::FakeSchoolRoutes& routes = c.demo().schoolRoutes();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    routes.addTest(Json{{"uuid", kUuid},
                        {"title", "Biology mid-term test"},
                        {"kind", "test"},
                        {"teacher", "Mrs Bello"},
                        {"subject", "Biology"},
                        {"question_count", 6},
                        {"duration_minutes", 40},
                        {"opens_at", qb::isoUtc(now.addSecs(-3600))},
                        {"closes_at", qb::isoUtc(now.addSecs(3 * 3600))},
                        {"settings", {{"shuffle_questions", false}, {"shuffle_options", false},
                                      {"results_release", "after_close"}}}},
                   paper(), false);
    routes.checkInReply = Json{{"state", "writing"}, {"watch", nullptr}, {"notice", nullptr}};
    qb::spawn(app.syncSchool(), "school sync");
    c.waitFor([&] { return app.school().test(kUuid).has_value(); }, QStringLiteral("the demo school's test"));
    qb::Sitting sitting = app.startSchoolTest(*app.school().test(kUuid));
    sitting.criteria["class"] = "SS2 Gold";
    sitting.criteria["teacher"] = "Mrs Bello";
    sitting.criteria["school"] = "Greenfield College";
    app.saveExam(sitting);

    qb::PaperExamPage* page = openPage(c, sitting);
    qb::PaperExamSession& s = *page->session();
    s.choose(QStringLiteral("B"));
    s.show(1);
    s.choose(QStringLiteral("C"));
    s.flag();
    s.show(2);
    c.pause(400);
    shoot(c, QStringLiteral("paper-exam-objective"));

    page->askSubmit();
    waitForDialog<QDialog>(c, QStringLiteral("handInDialog"));
    shoot(c, QStringLiteral("paper-exam-hand-in-dialog"));
    for (QDialog* d : c.app().findChildren<QDialog*>())
        if (d->isVisible()) d->reject();
    c.pause(300);

    page->askExit();
    auto* exit = waitForDialog<qb::ExitCodeDialog>(c, QStringLiteral("exitCodeDialog"));
    exit->field()->setText(QStringLiteral("1234 5678"));
    exit->tryCode();
    shoot(c, QStringLiteral("paper-exam-code-refused"));
    const QString code = routes.exitCode(sitting.id, 1);
    if (code.isEmpty()) throw qb::screens::SceneFailed("no exit key reached the demo school");
    exit->field()->setText(code.left(4) + u' ' + code.mid(4));
    exit->tryCode();
    c.waitFor([&] { return s.exitOpen(); }, QStringLiteral("the exit to open"));
    c.pause(400);
    shoot(c, QStringLiteral("paper-exam-exit-banner"));
    page->askExit(); // locked again

    s.show(4);
    c.pause(300);
    if (qb::TypedAnswerBox* box = page->typedBox()) {
        box->field()->setFocus();
        box->field()->setPlainText(
            QStringLiteral("Water moves into the cell by osmosis, from the dilute pure water to the more concentrated "
                           "cell sap, through the selectively permeable membrane. The vacuole swells and presses "
                           "the cytoplasm against the cell wall"));
    }
    c.pause(400);
    shoot(c, QStringLiteral("paper-exam-theory"));

    // The invigilator pauses the test and watches the screen and camera.
    routes.checkInReply = Json{{"state", "paused"},
                               {"message", "Stay in your seats. We continue in five minutes."},
                               {"watch", {{"screen", true}, {"camera", true}, {"every", 5}}},
                               {"notice", nullptr}};
    c.waitFor([&] { return page->cover() && page->cover()->paused(); }, QStringLiteral("the pause"), 40000);
    c.pause(400);
    shoot(c, QStringLiteral("paper-exam-paused-watch"));

    routes.checkInReply = Json{{"state", "writing"}, {"watch", nullptr}, {"notice", nullptr}};
    closePage(c, page);
    if (const auto active = app.activeSchool()) app.submitExam(*active);
    app.school().removeTest(kUuid);
    routes.hideTest(kUuid);
}

void noQuestions(ScreensContext& c) {
    qb::Sitting sitting;
    sitting.id = qb::uuidV7(qb::Clock::system());
    sitting.mode = QStringLiteral("exam");
    sitting.skin = QStringLiteral("cbt");
    sitting.title = QStringLiteral("WAEC Biology 2019");
    sitting.startedAt = QDateTime::currentDateTimeUtc();
    sitting.deadlineAt = sitting.startedAt->addSecs(3600);
    sitting.questionIds = {987654321};
    sitting.criteria = Json{{"kind", "paper"}};
    // Never stored: the page only saves when the student leaves.
    qb::PaperExamPage* page = openPage(c, sitting);
    shoot(c, QStringLiteral("paper-exam-no-questions"));
    closePage(c, page);
}

} // namespace paper_exam_scenes

QB_SCREEN_SCENE(881, "paper-exam-school-test", paper_exam_scenes::schoolTest);
QB_SCREEN_SCENE(882, "paper-exam-no-questions", paper_exam_scenes::noQuestions);
