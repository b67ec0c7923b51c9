#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/message_toast.h"

#include <QLabel>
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

} // namespace
} // namespace qb
