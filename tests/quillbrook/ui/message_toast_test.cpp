#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/message_toast.h"

#include <QLabel>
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

} // namespace
} // namespace qb
