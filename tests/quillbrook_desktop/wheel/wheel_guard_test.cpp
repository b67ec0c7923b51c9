// The wheel scrolls a page, it never edits the controls in it: over every
// student and teacher page, with the wheel rule the program installs at start.
#include "shell_host.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook/ui/wheel_guard.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/teacher_window_host.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace qb {
namespace {

void settle() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

// Far enough apart that each notch is a scroll of its own.
quint64 nextStamp() {
    static quint64 stamp = 1'000'000;
    return stamp += 10'000;
}

// One notch down over the middle of `widget`, delivered as the window
// delivers it: to the deepest widget there, then up through its parents
// until one takes it.
void wheelOver(QWidget* widget, quint64 stamp = nextStamp()) {
    const QPoint local = widget->rect().center();
    QWidget* target = widget->childAt(local);
    if (!target) target = widget;
    const QPointF global = widget->mapToGlobal(QPointF(local));
    for (QWidget* w = target; w; w = w->parentWidget()) {
        QWheelEvent event(w->mapFromGlobal(global), global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        event.setTimestamp(stamp);
        event.ignore();
        QApplication::sendEvent(w, &event);
        if (event.isAccepted() || w->isWindow()) break;
    }
}

QString valueOf(QWidget* control) {
    if (auto* box = qobject_cast<QComboBox*>(control)) return box->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) return spin->text();
    if (auto* slider = qobject_cast<QAbstractSlider*>(control)) return QString::number(slider->value());
    return {};
}

QString nameOf(QWidget* control) {
    return QStringLiteral("%1 %2 showing \"%3\"")
        .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName(), valueOf(control));
}

// Every shown control under `page` the wheel could edit inside a scrolling page.
QList<QWidget*> guardedControls(QWidget* page) {
    QList<QWidget*> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->isVisible() && wheelGuardedControl(w) == w) out << w;
    }
    return out;
}

// Wheels once over each control of `page`; every value stays. Returns how
// many controls it wheeled over.
int wheelOverEveryControl(QWidget* page, const std::string& where) {
    settle();
    int count = 0;
    QList<QPointer<QWidget>> controls;
    for (QWidget* control : guardedControls(page)) controls << control;
    for (const QPointer<QWidget>& alive : controls) {
        if (!alive) continue; // the page redrew
        QWidget* control = alive.data();
        const QString before = valueOf(control);
        const QString name = nameOf(control);
        EXPECT_NE(control->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << where << ": " << name.toStdString();
        wheelOver(control);
        settle();
        if (!alive) continue; // the page redrew
        EXPECT_EQ(valueOf(control), before) << where << ": " << name.toStdString();
        ++count;
    }
    return count;
}

class WheelGuardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
        installDeskTheme(*qApp);
        installWheelGuard(*qApp);
    }
};

// ---- The rule ---------------------------------------------------------------------

TEST_F(WheelGuardTest, OnlyAFocusedControlOutsideAScrollTakesTheWheel) {
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* area = new QScrollArea;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("When I release them"), QStringLiteral("Straight after handing in")});
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(40);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    column->addWidget(box);
    column->addWidget(spin);
    column->addWidget(slider);
    column->addSpacing(2000);
    area->setWidget(inner);
    area->setWidgetResizable(true);
    auto* free = new QComboBox; // not in a scrolling page
    free->addItems({QStringLiteral("B"), QStringLiteral("C")});
    outer->addWidget(area);
    outer->addWidget(free);
    window.resize(400, 300);
    window.show();
    settle();
    QScrollBar* bar = area->verticalScrollBar();

    // Unfocused: the page scrolls, nothing changes.
    for (QWidget* control : QList<QWidget*>{box, spin, slider}) {
        EXPECT_NE(control->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << nameOf(control).toStdString();
        bar->setValue(0);
        const QString before = valueOf(control);
        wheelOver(control);
        EXPECT_EQ(valueOf(control), before) << nameOf(control).toStdString();
        EXPECT_GT(bar->value(), 0) << nameOf(control).toStdString();
    }

    // Focused, and the page not being scrolled: the control takes it.
    bar->setValue(0);
    spin->setFocus();
    settle();
    wheelOver(spin);
    EXPECT_EQ(spin->value(), 39);
    EXPECT_EQ(bar->value(), 0);

    // Focused, but the pointer passes over it while the page scrolls.
    const quint64 stamp = nextStamp();
    wheelOver(area->viewport(), stamp);
    const int scrolled = bar->value();
    EXPECT_GT(scrolled, 0);
    bar->setValue(0);
    wheelOver(spin, stamp + 50);
    EXPECT_EQ(spin->value(), 39);
    EXPECT_GT(bar->value(), 0);

    // Outside any scrolling page a control keeps its wheel.
    wheelOver(free);
    EXPECT_EQ(free->currentText(), "C");
}

// ---- Every page -------------------------------------------------------------------

TEST_F(WheelGuardTest, EveryStudentPage) {
    test::ShellHost host;
    host.open();
    for (Section section : kAllSections) {
        host.shell->nav().go(section);
        settle();
        wheelOverEveryControl(host.shell, "student " + sectionLabel(section).toStdString());
    }
}

class TeacherWheelTest : public WheelGuardTest, protected test::TeacherWindowHost {
protected:
    void SetUp() override {
        openHost();
        prefs->update({.animations = false});
        app->db()->setJson(QStringLiteral("school"), Json{{"scoreloft", true}, {"scoreloft_scores", true}});
        TAssessment exam = test::teacherAssessment(QStringLiteral("a-1"), QStringLiteral("exam"));
        app->saveAssessment(exam);
        TQuestion question = test::teacherQuestion(QStringLiteral("q-1"));
        app->saveQuestion(question);
        stack = new PageStack(host.get());
        shell = new TeacherShell;
        (void)stack->push(shell);
        host->resize(size);
        stack->resize(size);
        host->show();
        settle();
    }
    void TearDown() override { host.reset(); }

    QSize size{1280, 800};
    PageStack* stack = nullptr;
    TeacherShell* shell = nullptr;
};

TEST_F(TeacherWheelTest, EveryTeacherPageAndBothEditors) {
    for (TeacherSection section : allTeacherSections()) {
        shell->nav().go(section);
        settle();
        wheelOverEveryControl(shell, "teacher " + teacherSectionLabel(section).toStdString());
    }

    // The assessment's details: "Students see their results" among them.
    auto* editor = new AssessmentEditorPage(*app->assessment(QStringLiteral("a-1")), false);
    (void)stack->push(editor);
    settle();
    const TAssessment before = editor->working();
    EXPECT_GE(wheelOverEveryControl(editor, "assessment editor"), 1);
    EXPECT_EQ(editor->working().settings, before.settings);
    EXPECT_FALSE(editor->changed());

    auto* questionEditor = new QuestionEditorPage(*app->question(QStringLiteral("q-1")), false);
    (void)stack->push(questionEditor);
    settle();
    EXPECT_GE(wheelOverEveryControl(questionEditor, "question editor"), 1);
}

} // namespace
} // namespace qb
