#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/page_stack.h"

#include "testkit/async.h"
#include "testkit/painter_warnings.h"

#include <QAbstractAnimation>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qb {
namespace {

// What a task that awaits a page returned. Shared with the task: it may
// resume after the test that started it has ended.
struct Outcome {
    bool done = false;
    QVariant value;
};
using OutcomePtr = std::shared_ptr<Outcome>;

QCoro::Task<void> collect(QCoro::Task<QVariant> task, OutcomePtr out) {
    out->value = co_await std::move(task);
    out->done = true;
}

class PageStackTest : public ::testing::Test {
protected:
    PageStack stack;
    QWidget* first = new QLabel(QStringLiteral("first"));

    void SetUp() override {
        stack.push(first);
        stack.show();
    }

    // Pushes a page and starts awaiting its result.
    QWidget* pushPage(const OutcomePtr& out) {
        auto* page = new QLabel;
        collect(stack.push(page), out);
        return page;
    }
};

TEST_F(PageStackTest, APoppedPagesResultReachesTheAwaitingTask) {
    auto* page = new QWidget;
    auto* done = new QPushButton(page);
    // The page pops itself from its own slot, with a value.
    QObject::connect(done, &QPushButton::clicked, page, [page] { PageStack::of(page)->pop(QStringLiteral("chemistry")); });
    QTimer::singleShot(0, done, [done] { QTest::mouseClick(done, Qt::LeftButton); });

    const QPointer<QWidget> watch = page;
    const QVariant result = test::runTask([](PageStack* s, QWidget* p) -> QCoro::Task<QVariant> {
        co_return co_await s->push(p);
    }(&stack, page));

    EXPECT_EQ(result, QVariant(QStringLiteral("chemistry")));
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(stack.top(), first);
    EXPECT_EQ(stack.currentWidget(), first);
    EXPECT_TRUE(test::waitUntil([&] { return watch.isNull(); })) << "the popped page is deleted";
}

TEST_F(PageStackTest, TheTaskResumesAfterPopReturns) {
    auto out = std::make_shared<Outcome>();
    pushPage(out);
    EXPECT_EQ(stack.depth(), 2);
    stack.pop(5);
    EXPECT_FALSE(out->done);
    ASSERT_TRUE(test::waitUntil([&] { return out->done; }));
    EXPECT_EQ(out->value, QVariant(5));
}

TEST_F(PageStackTest, TheFirstPageIsNeverPopped) {
    stack.pop(1);
    stack.popUntilFirst();
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(stack.top(), first);
}

TEST_F(PageStackTest, ReplaceGivesTheReplacedPageNullAndReturnsTheNewPagesResult) {
    auto replacedOut = std::make_shared<Outcome>(), newOut = std::make_shared<Outcome>();
    const QPointer<QWidget> replaced = pushPage(replacedOut);
    auto* fresh = new QLabel;
    collect(stack.replace(fresh), newOut);

    EXPECT_EQ(stack.depth(), 2);
    EXPECT_EQ(stack.top(), fresh);
    EXPECT_EQ(stack.currentWidget(), fresh);
    ASSERT_TRUE(test::waitUntil([&] { return replacedOut->done && replaced.isNull(); }));
    EXPECT_TRUE(replacedOut->value.isNull());
    EXPECT_FALSE(newOut->done);

    stack.pop(QStringLiteral("kept"));
    ASSERT_TRUE(test::waitUntil([&] { return newOut->done; }));
    EXPECT_EQ(newOut->value, QVariant(QStringLiteral("kept")));
}

TEST_F(PageStackTest, PopUntilFirstGivesEveryPageAboveNull) {
    auto a = std::make_shared<Outcome>(), b = std::make_shared<Outcome>();
    pushPage(a);
    pushPage(b);
    ASSERT_EQ(stack.depth(), 3);
    stack.popUntilFirst();
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(stack.currentWidget(), first);
    ASSERT_TRUE(test::waitUntil([&] { return a->done && b->done; }));
    EXPECT_TRUE(a->value.isNull());
    EXPECT_TRUE(b->value.isNull());
}

TEST_F(PageStackTest, APageDeletedElsewhereLeavesTheStackWithNull) {
    auto out = std::make_shared<Outcome>(), below = std::make_shared<Outcome>();
    QWidget* lower = pushPage(below);
    QWidget* page = pushPage(out);
    delete page;
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_EQ(stack.top(), lower);
    EXPECT_EQ(stack.currentWidget(), lower);
    ASSERT_TRUE(test::waitUntil([&] { return out->done; }));
    EXPECT_TRUE(out->value.isNull());
    EXPECT_FALSE(below->done);
}

TEST(PageStack, WithMotionOnAPushedPageFadesForwardsOverTheFadingPageBelow) {
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        PageStack stack;
        stack.setMotion([motion] { return motion; });
        stack.resize(400, 300);
        stack.push(new QLabel(QStringLiteral("first")));
        stack.show();
        auto* next = new QLabel(QStringLiteral("next"));
        stack.push(next);
        if (!motion) {
            EXPECT_EQ(stack.transition(), nullptr);
            EXPECT_EQ(next->graphicsEffect(), nullptr);
            EXPECT_EQ(stack.findChild<QLabel*>(QStringLiteral("fadingPage")), nullptr);
            continue;
        }
        QAbstractAnimation* transition = stack.transition();
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->totalDuration(), PageStack::kFadeForwardsMs);
        // At its start the page is clear and a little forward, the old one shown.
        auto* fadeIn = qobject_cast<QGraphicsOpacityEffect*>(next->graphicsEffect());
        ASSERT_NE(fadeIn, nullptr);
        EXPECT_DOUBLE_EQ(fadeIn->opacity(), 0.0);
        EXPECT_GT(next->x(), 0);
        ASSERT_NE(stack.findChild<QLabel*>(QStringLiteral("fadingPage")), nullptr);

        transition->setCurrentTime(PageStack::kFadeForwardsMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(next->graphicsEffect(), nullptr);
        EXPECT_EQ(next->geometry(), stack.contentsRect());
        EXPECT_EQ(stack.findChild<QLabel*>(QStringLiteral("fadingPage")), nullptr);
        EXPECT_EQ(stack.transition(), nullptr);
    }
}

TEST(PageStack, TheEffectsOfAFadingPagesWidgetsRestWhileItFades) {
    // A card that lifts (an effect of its own) on a page that fades in: Qt
    // cannot draw one effect inside another, so the card's rests until the
    // page is in, those shown meanwhile too.
    test::PainterWarnings warnings;
    PageStack stack;
    stack.setMotion([] { return true; });
    stack.resize(400, 300);
    stack.push(new QLabel(QStringLiteral("first")));
    stack.show();
    auto* page = new QWidget;
    auto* card = new QLabel(QStringLiteral("card"), page);
    card->setGeometry(20, 20, 200, 80);
    auto* lift = new QGraphicsDropShadowEffect(card);
    card->setGraphicsEffect(lift);
    auto* later = new QLabel(QStringLiteral("later"), page);
    later->hide();
    auto* laterLift = new QGraphicsDropShadowEffect(later);
    later->setGraphicsEffect(laterLift);
    stack.push(page);
    QAbstractAnimation* transition = stack.transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_FALSE(lift->isEnabled());
    later->show();
    EXPECT_FALSE(laterLift->isEnabled()) << "one shown while the page fades rests too";
    // The last frames draw the page fully opaque, straight through its
    // effect: there the card's effect would begin a second painter.
    qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect())->setOpacity(1.0);
    stack.repaint();
    transition->setCurrentTime(PageStack::kFadeForwardsMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    stack.repaint();
    EXPECT_TRUE(warnings.list().isEmpty()) << warnings.text();
    EXPECT_EQ(card->graphicsEffect(), lift) << "the card keeps its own effect";
    EXPECT_TRUE(lift->isEnabled()) << "and draws it again once the page is in";
    EXPECT_TRUE(laterLift->isEnabled());
}

TEST(PageStack, AStackDeletedUnderAwaitingTasksGivesThemNull) {
    auto out = std::make_shared<Outcome>();
    {
        PageStack stack;
        stack.push(new QLabel);
        collect(stack.push(new QLabel), out);
    }
    ASSERT_TRUE(test::waitUntil([&] { return out->done; }));
    EXPECT_TRUE(out->value.isNull());
}

TEST(PageStack, OfFindsTheStackAboveAWidget) {
    PageStack stack;
    auto* page = new QWidget;
    auto* inner = new QLabel(page);
    stack.push(page);
    EXPECT_EQ(PageStack::of(inner), &stack);
    EXPECT_EQ(PageStack::of(&stack), &stack);
    QWidget loose;
    EXPECT_EQ(PageStack::of(&loose), nullptr);
}

TEST(AwaitDialog, ReturnsTheDialogsResultAndDeletesItLater) {
    QWidget parent;
    parent.resize(640, 480);
    parent.show();
    struct Row {
        const char* name;
        std::function<void(QDialog*)> finish;
        int expected;
    };
    const Row rows[] = {
        {"accepted", [](QDialog* d) { d->accept(); }, QDialog::Accepted},
        {"rejected", [](QDialog* d) { d->reject(); }, QDialog::Rejected},
        {"done(7)", [](QDialog* d) { d->done(7); }, 7},
        {"deleted unfinished", [](QDialog* d) { delete d; }, QDialog::Rejected},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* dialog = new QDialog(&parent);
        const QPointer<QDialog> watch = dialog;
        QTimer::singleShot(0, dialog, [dialog, &row] {
            EXPECT_TRUE(dialog->isVisible()) << "open() was not called";
            row.finish(dialog);
        });
        EXPECT_EQ(test::runTask(awaitDialog(dialog)), row.expected);
        EXPECT_TRUE(test::waitUntil([&] { return watch.isNull(); }));
    }
}

} // namespace
} // namespace qb
