#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/message_toast.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(MessageToast, GuardShowsQbExceptionMessageInTheWindow) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    installToastMessageSink();
    guarded([] { throw QbException(QStringLiteral("Your password is not right.")); });
    auto* toast = window.findChild<QLabel*>(QStringLiteral("qbMessageToast"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), QStringLiteral("Your password is not right."));
    EXPECT_TRUE(toast->isVisible());
    setMessageSink({});
}

TEST(MessageToast, AServersMessageShowsAsTheWordsItHoldsNeverAsMarkup) {
    // A sentence from outside (a server's "message") can look like markup.
    QWidget window;
    window.resize(800, 600);
    window.show();
    const QString message = QStringLiteral("<a href=\"https://example.test\">Sign in</a> <img src=\"x.png\">again");
    ASSERT_TRUE(Qt::mightBeRichText(message));
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        if (replace) replaceMessageToast(message, &window);
        else showMessageToast(message, &window);
        auto* toast = window.findChild<QLabel*>(QStringLiteral("qbMessageToast"));
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->textFormat(), Qt::PlainText);
        EXPECT_EQ(toast->text(), message);
        EXPECT_FALSE(toast->openExternalLinks());
        delete toast;
    }
}

// A page as the editors lay it out: a title bar at the top, a scrolling
// body, and a bar of buttons at the foot that stays put.
struct EditorWindow {
    QWidget window;
    QWidget* page;
    QPushButton* save;
    QPushButton* inBody;
    EditorWindow() {
        window.resize(1024, 700);
        page = new QWidget(&window);
        page->setGeometry(window.rect());
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(QStringLiteral("Change a question"));
        title->setObjectName(QStringLiteral("titleBar"));
        title->setFixedHeight(72);
        column->addWidget(title);
        auto* scroll = new QScrollArea;
        auto* body = new QWidget;
        auto* lines = new QVBoxLayout(body);
        lines->addStretch(1);
        inBody = new QPushButton(QStringLiteral("Add a picture"));
        lines->addWidget(inBody);
        body->setMinimumHeight(1200);
        scroll->setWidget(body);
        column->addWidget(scroll, 1);
        auto* foot = new QWidget;
        auto* row = new QHBoxLayout(foot);
        save = new QPushButton(QStringLiteral("Save and write another, or just save"));
        save->setMinimumWidth(900);
        row->addWidget(save);
        column->addWidget(foot);
        window.show();
        QCoreApplication::processEvents();
    }
    QRect inWindow(QWidget* w) const { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }
};

TEST(MessageToast, AToastKeepsClearOfTheFixedButtonsAndTheTitle) {
    EditorWindow e;
    showMessageToast(QStringLiteral("Saved to the bank."), e.page);
    auto* toast = e.window.findChild<QLabel*>(QStringLiteral("qbMessageToast"));
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->geometry().intersects(e.inWindow(e.save)));
    EXPECT_GE(toast->y(), 72);
    EXPECT_LT(toast->geometry().bottom(), e.inWindow(e.save).top());

    // A button in the scrolling body may sit under it; a fixed one may not,
    // also once the window is smaller.
    e.window.resize(900, 500);
    e.page->setGeometry(e.window.rect());
    QCoreApplication::processEvents();
    EXPECT_FALSE(toast->geometry().intersects(e.inWindow(e.save)));
    EXPECT_TRUE(e.window.rect().contains(toast->geometry()));
    delete toast;
}

TEST(MessageToast, AToastMovesOffTheButtonsOfThePageThatReplacesItsOwn) {
    EditorWindow under;
    // The page the message was about closes over one with a foot of buttons.
    auto* over = new QWidget(&under.window);
    over->setGeometry(0, 0, 1024, 300);
    over->show();
    under.save->hide();
    QCoreApplication::processEvents();
    showMessageToast(QStringLiteral("Saved and added to the assessment."), over);
    auto* toast = under.window.findChild<QLabel*>(QStringLiteral("qbMessageToast"));
    ASSERT_NE(toast, nullptr);
    under.save->show();
    delete over;
    QCoreApplication::processEvents();
    EXPECT_FALSE(toast->geometry().intersects(under.inWindow(under.save)));
    delete toast;
}

} // namespace
} // namespace qb
