#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/completer.h"
#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "teacher_view_host.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qb {
namespace {

TEST(ServerErrorTest, WordsByTheKindOfFailure) {
    EXPECT_EQ(serverError(ApiException(422, "That class is closed.")), "That class is closed.");
    EXPECT_EQ(serverError(SignedOutException(std::nullopt, "401")),
              "You were signed out of Quillbrook online. Sign in again, then try once more.");
    EXPECT_EQ(serverError(OfflineException()),
              "Quillbrook online cannot be reached. Connect to the internet and try again.");
    EXPECT_EQ(serverError(std::runtime_error("disk full")), "Something went wrong: disk full");
    EXPECT_EQ(serverError(std::make_exception_ptr(OfflineException())),
              "Quillbrook online cannot be reached. Connect to the internet and try again.");
    EXPECT_EQ(serverError(std::make_exception_ptr(42)), "Something went wrong: unknown error");
}

// A request the test answers: a value, or a failure.
struct Pending {
    Completer<int> done;
    QCoro::Task<int> wait() {
        auto future = done.future();
        std::optional<int> value = co_await std::move(future);
        if (!value) throw OfflineException();
        if (*value < 0) throw ApiException(422, "The server refused it.");
        co_return *value;
    }
};

class OnlineViewsTest : public ::testing::Test {
protected:
    QStringList toasts() const { return host.toasts(); }
    ProgressDialog* dialog() const { return host.root.findChild<ProgressDialog*>(); }

    test::TeacherViewHost host;
};

TEST_F(OnlineViewsTest, ProgressGivesTheResultAndClosesItsDialog) {
    Pending request;
    std::optional<std::optional<int>> result;
    auto run = [](QWidget* context, Pending* r, std::optional<std::optional<int>>* out) -> QCoro::Task<void> {
        *out = co_await withProgress<int>(context, "Saving the marks…", [r] { return r->wait(); });
    };
    auto task = run(host.page, &request, &result);
    host.settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->text(), "Saving the marks…");
    EXPECT_TRUE(dialog()->isVisible());
    // Neither Esc nor a click beside it closes it.
    QTest::keyClick(dialog(), Qt::Key_Escape);
    host.settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());

    request.done.complete(7);
    host.settle();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 7);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(OnlineViewsTest, AFailureClosesTheDialogAndIsToldInASnackBar) {
    struct Case {
        std::optional<int> answer; // none: offline
        QString toast;
    };
    for (const Case& c : {Case{std::nullopt, "Quillbrook online cannot be reached. Connect to the internet and try again."},
                          Case{-1, "The server refused it."}}) {
        SCOPED_TRACE(c.toast.toStdString());
        for (QLabel* label : host.root.findChildren<QLabel*>("qbMessageToast")) delete label;
        Pending request;
        std::optional<std::optional<int>> result;
        auto run = [](QWidget* context, Pending* r, std::optional<std::optional<int>>* out) -> QCoro::Task<void> {
            *out = co_await withProgress<int>(context, "Sending…", [r] { return r->wait(); });
        };
        auto task = run(host.page, &request, &result);
        host.settle();
        if (c.answer) request.done.complete(*c.answer);
        else request.done.cancel(); // no answer: the wait fails offline
        host.settle();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::nullopt);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(toasts(), QStringList{c.toast});
    }
}

TEST_F(OnlineViewsTest, WorkThatEndsAfterItsPageWentShowsNothingAndStillGivesItsResult) {
    auto* page = host.put(new QWidget(host.page));
    Pending request;
    std::optional<std::optional<int>> result;
    auto run = [](QWidget* context, Pending* r, std::optional<std::optional<int>>* out) -> QCoro::Task<void> {
        *out = co_await withProgress<int>(context, "Working…", [r] { return r->wait(); });
    };
    auto task = run(page, &request, &result);
    host.settle();
    delete page;
    request.done.complete(-1);
    host.settle();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(dialog(), nullptr); // its own dialog still goes

    bool ran = false;
    std::optional<bool> done;
    auto plain = [](QWidget* context, bool* ran, std::optional<bool>* out) -> QCoro::Task<void> {
        *out = co_await withProgress(context, "Stopping…", std::function<QCoro::Task<void>()>([ran]() -> QCoro::Task<void> {
                                         *ran = true;
                                         co_return;
                                     }));
    };
    auto task2 = plain(host.page, &ran, &done);
    host.settle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(done, true);
}

TEST_F(OnlineViewsTest, LoaderLoadsOnceRetriesAfterAFailureAndBuildsThePage) {
    int loads = 0;
    std::vector<std::unique_ptr<Completer<Json>>> replies;
    auto load = [&]() -> QCoro::Task<Json> {
        ++loads;
        replies.push_back(std::make_unique<Completer<Json>>());
        auto future = replies.back()->future();
        std::optional<Json> reply = co_await std::move(future);
        if (!reply) throw OfflineException();
        co_return *reply;
    };
    std::function<void()> reloadFromPage;
    auto build = [&](QWidget*, const Json& reply, std::function<void()> reload) -> QWidget* {
        reloadFromPage = reload;
        auto* label = new QLabel(QString::fromStdString(reply.value("title", std::string())));
        label->setObjectName("built");
        return label;
    };
    auto* loader = host.put(new OnlineLoader(load, build, [] {
        auto* below = new QLabel("Kept on this computer");
        below->setObjectName("below");
        return below;
    }));
    host.settle();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(loader->state(), OnlineLoader::State::pending);
    EXPECT_EQ(loader->shown()->objectName(), "loading");
    loader->markNeedsRebuild();
    host.settle();
    EXPECT_EQ(loads, 1); // rebuilding does not load again

    replies.back().reset(); // fails offline
    host.settle();
    ASSERT_EQ(loader->state(), OnlineLoader::State::failed);
    EXPECT_EQ(loader->failure(), "Quillbrook online cannot be reached. Connect to the internet and try again.");
    ASSERT_NE(loader->retryButton(), nullptr);
    EXPECT_EQ(loader->retryButton()->text(), "Try again");
    EXPECT_NE(loader->shown()->findChild<QLabel*>("below"), nullptr);

    QTest::mouseClick(loader->retryButton(), Qt::LeftButton);
    host.settle();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(loader->shown()->objectName(), "loading");
    replies.back()->complete(Json{{"title", "Reminders"}});
    host.settle();
    ASSERT_EQ(loader->state(), OnlineLoader::State::done);
    auto* built = loader->findChild<QLabel*>("built");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->text(), "Reminders");

    // The page reloads through the function it was given; a new load
    // function is used from then on.
    int newLoads = 0;
    loader->setLoad([&]() -> QCoro::Task<Json> {
        ++newLoads;
        co_return Json{{"title", "Fresh"}};
    });
    reloadFromPage();
    host.settle();
    EXPECT_EQ(newLoads, 1);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(loader->findChild<QLabel*>("built")->text(), "Fresh");
}

} // namespace
} // namespace qb
