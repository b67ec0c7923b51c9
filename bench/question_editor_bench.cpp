// One keystroke in the stem of a question that stands under a passage of
// 3,000 characters and has five options: the question editor collects its
// boxes, redraws and lays out its preview again. Beside it the limit:
// QbmView alone laying out the same markup (passage, stem and options) after
// the same change. The goal: the editor within 1.5 times the limit.
#include "bench/widgets_bench_main.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_preview.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "quillbrook_desktop/widgets/qbm_style.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"

#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kStem = QStringLiteral("According to the passage, why did the villagers move the market to the river bank "
                                     "in the dry season?");

// About 3,000 characters in paragraphs, with some bold and italic words.
QString passage() {
    const QString sentence = QStringLiteral("The old market stood where the **three roads** met, and every *fifth day* "
                                            "traders came from the hills with yams, cloth and salt. ");
    QString out;
    while (out.size() < 3000) {
        for (int i = 0; i < 4 && out.size() < 3000; ++i) out += sentence;
        out += QStringLiteral("\n\n");
    }
    return out.trimmed();
}

const QStringList kOptions = {
    QStringLiteral("Because the roads flooded every rainy season"),
    QStringLiteral("Because the chief ordered it after the quarrel"),
    QStringLiteral("Because water was close and boats could reach it"),
    QStringLiteral("Because the hill traders refused to come down"),
    QStringLiteral("Because the old market ground was sold to a farmer"),
};

struct Fixture {
    qb::test::TeacherSession session;
    qb::TeacherApp* app = nullptr;
    QWidget root;
    qb::PageStack* stack = nullptr;
    qb::QuestionEditorPage* page = nullptr;
    QWidget* stemEditor = nullptr;

    Fixture() {
        app = &session.signedIn();
        qb::TeacherScope::provide(&root, app);
        app->db()->setJson(QStringLiteral("subjects"),
                           qb::Json{{"list", qb::Json::array({qb::Json{{"id", 3}, {"name", "English"}, {"code", "ENG"}}})}});
        qb::TQuestion q = qb::test::teacherQuestion(QStringLiteral("q1"));
        q.group = qb::test::passageGroup(QStringLiteral("g1"), passage());
        q.group->instruction = QStringLiteral("Read the passage and answer {questions}.");
        q.stem = kStem;
        q.options.clear();
        for (int i = 0; i < kOptions.size(); ++i) q.options.append({QString(QChar(u'A' + i)), kOptions[i]});
        q.correct = QStringLiteral("C");
        q.explanation = QStringLiteral("The passage says the boats could reach the bank.");
        app->saveQuestion(q);
        stack = new qb::PageStack(&root);
        page = new qb::QuestionEditorPage(*app->question(QStringLiteral("q1")), false);
        (void)stack->push(page);
        root.resize(1280, 800);
        stack->resize(1280, 800);
        root.show();
        settle();
        stemEditor = page->stemBox()->editor();
        stemEditor->setFocus();
        QTest::keyClick(stemEditor, Qt::Key_End, Qt::ControlModifier);
        settle();
    }

    // Runs the queued redraw and the layouts it asked for.
    void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
};

std::unique_ptr<Fixture> fixture;

// The limit: one QbmView laying out the question's markup after the stem
// changed by one character, at the preview's width.
void BM_QbmViewAlone(benchmark::State& state) {
    const int width = fixture->page->preview()->stemView()->width();
    const QString before = passage() + QStringLiteral("\n\n") + QStringLiteral("*Read the passage and answer the "
                                                                               "questions that follow.*\n\n");
    QString after;
    for (int i = 0; i < kOptions.size(); ++i) after += QStringLiteral("\n\n**") + QChar(u'A' + i) + QStringLiteral(".** ") + kOptions[i];
    qb::QbmView view;
    view.setBaseStyle(qb::qbmStyle(qb::Qb::text()));
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        view.setMarkup(before + kStem + (typed ? QStringLiteral("x") : QString()) + after);
        benchmark::DoNotOptimize(view.layoutAt(width));
    }
    state.counters["width"] = width;
}
BENCHMARK(BM_QbmViewAlone)->Unit(benchmark::kMicrosecond);

// The editor: a key typed into the stem (then taken back), the redraw with
// the collection step, and the preview laid out again.
void BM_QuestionEditorKeystroke(benchmark::State& state) {
    Fixture& f = *fixture;
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        const int before = f.page->rebuildCount();
        if (typed)
            QTest::keyClick(f.stemEditor, Qt::Key_X);
        else
            QTest::keyClick(f.stemEditor, Qt::Key_Backspace);
        f.settle();
        if (f.page->rebuildCount() == before) state.SkipWithError("the keystroke did not redraw the editor");
    }
    if (!f.page->sideBySide()) state.SkipWithError("the preview is not beside the form");
    state.counters["stem"] = double(f.page->preview()->stemView()->markup().size());
}
BENCHMARK(BM_QuestionEditorKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
