#include "quillbrook_desktop/screens/practice/report_dialog.h"

#include "practice_fixture.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "testkit/async.h"
#include "testkit/fake_study_routes.h"
#include "testkit/screen_host.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::ScreenHost;
using test::StudySession;

class ReportDialogTest : public ::testing::Test {
protected:
    void SetUp() override { session.install({test::practicePack()}); }
    void TearDown() override {
        host.reset();
        ScreenHost::settle();
    }
    void start(bool signIn = true) {
        app = signIn ? &session.signedIn() : &session.open();
        host = std::make_unique<ScreenHost>(*app);
        context = new QWidget;
        host->push(context);
    }
    // Opens the dialog for the question, as the card and the key map do.
    ReportDialog* ask(qint64 id) {
        spawn(reportQuestion(context, id), "report");
        ScreenHost::settle();
        return qobject_cast<ReportDialog*>(host->dialog(QStringLiteral("reportDialog")));
    }
    static QStringList labels(ReportDialog* dialog) {
        QStringList out;
        for (ChoiceChip* chip : dialog->chips()) out.append(chip->text());
        return out;
    }
    static bool thanked() {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QStringLiteral("qbMessageToast") && w->isVisible())
                if (auto* label = qobject_cast<QLabel*>(w); label && label->text() == reportThanksText()) return true;
        return false;
    }
    void clickOn(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        ScreenHost::settle();
    }
    // The reports the service received, after one sync.
    QList<Json> reportsSent() {
        test::runTask(app->sync());
        QList<Json> out;
        for (const Json& batch : session.routes->reportsSent())
            for (const Json& report : batch) out.append(report);
        return out;
    }

    StudySession session;
    StudyApp* app = nullptr;
    std::unique_ptr<ScreenHost> host;
    QPointer<QWidget> context;
};

TEST_F(ReportDialogTest, SendsTheReasonAndTheTrimmedNoteAtTheNextSync) {
    start();
    ReportDialog* dialog = ask(201);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    clickOn(dialog->chips()[1]);
    EXPECT_TRUE(dialog->sendButton()->isEnabled());
    clickOn(dialog->chips()[1]); // the chosen chip again keeps it chosen
    EXPECT_EQ(dialog->reason(), QStringLiteral("typo"));
    EXPECT_TRUE(dialog->chips()[1]->isChecked());
    dialog->noteField()->setFocus();
    QTest::keyClicks(dialog->noteField(), QStringLiteral("  Option C reads 'Thre'.  "));
    clickOn(dialog->sendButton());
    EXPECT_EQ(host->dialog(), nullptr);
    EXPECT_TRUE(thanked());

    const QList<Json> sent = reportsSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].at("question_id").get<qint64>(), 201);
    EXPECT_EQ(sent[0].at("reason").get<std::string>(), "typo");
    EXPECT_EQ(sent[0].at("body").get<std::string>(), "Option C reads 'Thre'.");
}

TEST_F(ReportDialogTest, ABlankNoteIsLeftOutAndTheNoteStopsAt500) {
    start();
    ReportDialog* dialog = ask(202);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(labels(dialog).size(), 6);
    dialog->noteField()->setFocus();
    QTest::keyClicks(dialog->noteField(), QString(510, QLatin1Char('x')));
    EXPECT_EQ(dialog->note().size(), 500);
    EXPECT_EQ(dialog->counter()->text(), QStringLiteral("500/500"));
    dialog->noteField()->setPlainText(QStringLiteral("    "));
    clickOn(dialog->chips()[0]);
    clickOn(dialog->sendButton());
    const QList<Json> sent = reportsSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].at("reason").get<std::string>(), "wrong_answer");
    EXPECT_FALSE(sent[0].contains("body"));
}

TEST_F(ReportDialogTest, EveryReasonShowsInsideTheWindowAtBothSizes) {
    start();
    for (const QSize size : {QSize(1024, 700), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        host->resize(size);
        ScreenHost::settle();
        ReportDialog* dialog = ask(201);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isWindow()) << "shown inside the application's window";
        const DialogFrame* frame = DialogFrame::of(dialog);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->scrollArea()->verticalScrollBar()->isVisible()) << "it fits without scrolling";
        const QWidget* viewport = frame->scrollArea()->viewport();
        const QRect shown(viewport->mapTo(host.get(), QPoint(0, 0)), viewport->size());
        ASSERT_EQ(dialog->chips().size(), 6);
        for (ChoiceChip* chip : dialog->chips()) {
            EXPECT_TRUE(chip->isVisible()) << chip->text().toStdString();
            EXPECT_TRUE(shown.contains(QRect(chip->mapTo(host.get(), QPoint(0, 0)), chip->size())))
                << chip->text().toStdString();
        }
        for (QWidget* w : {static_cast<QWidget*>(dialog->noteField()), static_cast<QWidget*>(dialog->sendButton())})
            EXPECT_TRUE(shown.contains(QRect(w->mapTo(host.get(), QPoint(0, 0)), w->size())));
        EXPECT_FALSE(dialog->noteField()->verticalScrollBar()->isVisible()) << "an empty note shows no scrollbar";
        dialog->reject();
        ScreenHost::settle();
    }
}

TEST_F(ReportDialogTest, EnterSendsOnceAReasonIsChosenAndEscCancels) {
    start();
    ReportDialog* dialog = ask(201);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ScreenHost::settle();
    EXPECT_EQ(host->dialog(), dialog) << "nothing to send without a reason";
    clickOn(dialog->chips()[3]);
    dialog->setFocus();
    QTest::keyClick(dialog, Qt::Key_Return);
    ScreenHost::settle();
    EXPECT_EQ(host->dialog(), nullptr);
    ASSERT_EQ(reportsSent().size(), 1);

    dialog = ask(202);
    ASSERT_NE(dialog, nullptr);
    clickOn(dialog->chips()[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ScreenHost::settle();
    EXPECT_EQ(host->dialog(), nullptr);
    EXPECT_EQ(reportsSent().size(), 1) << "only the first was sent";
}

TEST_F(ReportDialogTest, CancelStoresNothing) {
    start();
    ReportDialog* dialog = ask(201);
    clickOn(dialog->chips()[2]);
    clickOn(dialog->cancelButton());
    EXPECT_EQ(host->dialog(), nullptr);
    EXPECT_FALSE(thanked());
    EXPECT_TRUE(reportsSent().isEmpty());
}

TEST_F(ReportDialogTest, ASchoolQuestionOnlySaysToTellTheTeacher) {
    start();
    EXPECT_EQ(ask(-4), nullptr);
    QDialog* school = host->dialog(QStringLiteral("schoolQuestionDialog"));
    ASSERT_NE(school, nullptr);
    EXPECT_EQ(school->windowTitle(), QStringLiteral("A question from your school"));
    clickOn(school->findChild<QPushButton*>(QStringLiteral("schoolQuestionOk")));
    EXPECT_EQ(host->dialog(), nullptr);
    EXPECT_TRUE(reportsSent().isEmpty());
}

TEST_F(ReportDialogTest, TheReasonsAreTheServicesInItsOrder) {
    Json progress = session.service.progress();
    progress["rules"]["report_reasons"] = Json{{"diagram", "The diagram is missing"}, {"answer", "Wrong answer"}};
    session.service.setProgress(progress);
    start();
    ReportDialog* dialog = ask(201);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(labels(dialog), (QStringList{"The diagram is missing", "Wrong answer"}));
    dialog->reject();
    ScreenHost::settle();
}

TEST_F(ReportDialogTest, WithoutASnapshotTheBuiltInReasonsShow) {
    start(false);
    ReportDialog* dialog = ask(201);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(labels(dialog),
              (QStringList{"The marked answer is wrong", "There is a typing mistake",
                           "Something is missing (option, diagram, passage)", "The question is unclear",
                           "The explanation is wrong or confusing", "Something else"}));
    dialog->reject();
    ScreenHost::settle();
}

TEST_F(ReportDialogTest, AReportFromAClosedPageIsStoredWithoutThanks) {
    start();
    ReportDialog* dialog = ask(203);
    clickOn(dialog->chips()[3]);
    host->stack().pop(); // the asking page goes
    ScreenHost::settle();
    ASSERT_TRUE(context.isNull());
    clickOn(dialog->sendButton());
    EXPECT_FALSE(thanked());
    ASSERT_EQ(reportsSent().size(), 1);
}

} // namespace
} // namespace qb
