#include "quillbrook/core/guard.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/scope.h"
#include "quillbrook/ui/scope_links.h"
#include "quillbrook/ui/view.h"

#include "testkit/async.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qb {
namespace {

class Prefs : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;
    int textSize = 14;
};

using PrefsScope = Scope<Prefs, "PrefsScope">;
using OtherScope = Scope<Prefs, "OtherScope">;

// A view whose rebuild runs a test-supplied body.
class ProbeView : public View {
    Q_OBJECT
public:
    explicit ProbeView(QWidget* parent = nullptr) : View(parent) {}
    std::function<void(ProbeView*)> body;

protected:
    void rebuild() override {
        if (body) body(this);
    }
};

// Lets the queued rebuilds of this turn run.
void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(Scope, MissingScopeNamesTheScopeAndTheWidget) {
    QWidget root;
    auto* leaf = new QLabel(&root);
    leaf->setObjectName(QStringLiteral("title"));
    try {
        PrefsScope::of(leaf);
        FAIL() << "of() found a scope nobody provided";
    } catch (const ScopeMissing& e) {
        EXPECT_STREQ(e.what(), "No PrefsScope above QLabel \"title\"");
    }
    EXPECT_THROW(PrefsScope::read(leaf), ScopeMissing);
    EXPECT_EQ(PrefsScope::maybeOf(leaf), nullptr);
    EXPECT_EQ(PrefsScope::maybeRead(leaf), nullptr);

    // A provider that hands down nothing fails the same way, as does one
    // whose object has been deleted.
    PrefsScope::provide(&root, nullptr);
    EXPECT_THROW(PrefsScope::read(leaf), ScopeMissing);
    auto prefs = std::make_unique<Prefs>();
    PrefsScope::provide(&root, prefs.get());
    EXPECT_EQ(&PrefsScope::read(leaf), prefs.get());
    prefs.reset();
    EXPECT_THROW(PrefsScope::of(leaf), ScopeMissing);
}

TEST(Scope, OfFindsTheNearestProviderFromTheWidgetUp) {
    Prefs outer, inner, other;
    QWidget root;
    auto* section = new QWidget(&root);
    auto* leaf = new QWidget(section);
    auto* sibling = new QWidget(&root);
    PrefsScope::provide(&root, &outer);
    PrefsScope::provide(section, &inner);
    OtherScope::provide(leaf, &other);

    EXPECT_EQ(&PrefsScope::of(leaf), &inner);
    EXPECT_EQ(&PrefsScope::of(section), &inner) << "the provider itself sees its own object";
    EXPECT_EQ(&PrefsScope::of(sibling), &outer);
    EXPECT_EQ(&OtherScope::read(leaf), &other) << "scopes with the same type are kept apart by name";
    EXPECT_THROW(OtherScope::read(sibling), ScopeMissing);
}

TEST(Scope, OverlaysOnTheWindowFindTheScopesOfTheRootViewAndOfTheirOpener) {
    // The host's window holds the application's root view, which provides
    // the scopes; a page below the root provides one of its own.
    Prefs app, page, lab;
    QWidget window;
    auto* root = new QWidget(&window);
    auto* pageWidget = new QWidget(root);
    auto* opener = new QWidget(pageWidget);
    PrefsScope::provide(root, &app);
    OtherScope::provide(pageWidget, &page);

    // A layer laid straight on the window.
    auto* layer = new QWidget(&window);
    auto* inLayer = new QLabel(layer);
    EXPECT_EQ(PrefsScope::maybeRead(inLayer), nullptr) << "the window itself is above the root";
    markRootView(root);
    EXPECT_EQ(&PrefsScope::read(inLayer), &app);
    EXPECT_THROW(OtherScope::read(inLayer), ScopeMissing) << "a page's own scope is not the whole window's";

    // A frame over the window that was opened from a view of the page sees
    // what that view sees, the page's scope included.
    auto* frame = new QWidget(&window);
    auto* inFrame = new QLabel(frame);
    setScopeParent(frame, opener);
    EXPECT_EQ(&OtherScope::read(inFrame), &page);
    EXPECT_EQ(&PrefsScope::read(inFrame), &app);
    // A nearer provider inside the frame still wins.
    PrefsScope::provide(frame, &lab);
    EXPECT_EQ(&PrefsScope::read(inFrame), &lab);

    // When the opener is gone, the frame falls back to the window's root.
    delete pageWidget;
    EXPECT_THROW(OtherScope::read(inFrame), ScopeMissing);
    PrefsScope::provide(frame, nullptr);
    EXPECT_EQ(PrefsScope::maybeRead(inFrame), nullptr) << "a provider of nothing still ends the lookup";
    delete frame;
    EXPECT_EQ(&PrefsScope::read(inLayer), &app);
}

TEST(Scope, OfMakesTheViewRebuildAndReadDoesNot) {
    Prefs prefs;
    QWidget root;
    PrefsScope::provide(&root, &prefs);
    auto* depending = new ProbeView(&root);
    auto* reading = new ProbeView(&root);
    // of() from a child of the view registers on the view around it.
    auto* child = new QLabel(depending);
    depending->body = [child](ProbeView*) { child->setNum(PrefsScope::of(child).textSize); };
    reading->body = [](ProbeView* v) { PrefsScope::read(v); };
    depending->markNeedsRebuild();
    reading->markNeedsRebuild();
    settle();
    ASSERT_EQ(depending->rebuildCount(), 1);
    ASSERT_EQ(reading->rebuildCount(), 1);

    prefs.textSize = 18;
    prefs.notifyListeners();
    settle();
    EXPECT_EQ(depending->rebuildCount(), 2);
    EXPECT_EQ(child->text(), QStringLiteral("18"));
    EXPECT_EQ(reading->rebuildCount(), 1);
}

TEST(Scope, HandingDownANewObjectRebuildsDependentsAndDropsTheOldOne) {
    Prefs first, second;
    QWidget root;
    PrefsScope::provide(&root, &first);
    auto* view = new ProbeView(&root);
    const Prefs* seen = nullptr;
    view->body = [&seen](ProbeView* v) { seen = &PrefsScope::of(v); };
    view->markNeedsRebuild();
    settle();
    ASSERT_EQ(seen, &first);

    PrefsScope::provide(&root, &second);
    settle();
    EXPECT_EQ(view->rebuildCount(), 2);
    EXPECT_EQ(seen, &second);

    first.notifyListeners();
    settle();
    EXPECT_EQ(view->rebuildCount(), 2) << "the replaced object is still watched";
    second.notifyListeners();
    settle();
    EXPECT_EQ(view->rebuildCount(), 3);
}

TEST(View, NotificationsInOneTurnCauseOneRebuildInALaterTurn) {
    Prefs a, b;
    ProbeView view;
    view.watch(&a);
    view.watch(&b);
    view.watch(&a); // idempotent

    a.notifyListeners();
    b.notifyListeners();
    a.notifyListeners();
    EXPECT_EQ(view.rebuildCount(), 0) << "rebuilt synchronously";
    settle();
    EXPECT_EQ(view.rebuildCount(), 1);

    a.notifyListeners();
    settle();
    EXPECT_EQ(view.rebuildCount(), 2);
}

TEST(View, WatchingAnObjectWithoutChangedIsAnError) {
    ProbeView view;
    QObject plain;
    EXPECT_THROW(view.watch(&plain), std::logic_error);
}

TEST(View, AThrowingRebuildIsReportedAndTheViewLivesOn) {
    QString reported;
    setMessageSink([&](const QString& m) { reported = m; });
    ProbeView view;
    view.body = [](ProbeView*) { throw QbException(QStringLiteral("The list could not be shown.")); };
    view.markNeedsRebuild();
    settle();
    EXPECT_EQ(reported, QStringLiteral("The list could not be shown."));
    EXPECT_EQ(view.rebuildCount(), 1);

    view.body = nullptr;
    view.markNeedsRebuild();
    settle();
    EXPECT_EQ(view.rebuildCount(), 2);
    setMessageSink({});
}

// A view that throws its children away and makes them anew on every rebuild,
// as a careless view would.
class FormView : public View {
    Q_OBJECT
public:
    explicit FormView(QWidget* parent = nullptr) : View(parent) {
        new QVBoxLayout(this);
        build();
    }

protected:
    void rebuild() override { build(); }

private:
    void build() {
        delete body_;
        body_ = new QWidget(this);
        layout()->addWidget(body_);
        auto* column = new QVBoxLayout(body_);
        auto* edit = new QLineEdit(body_);
        edit->setObjectName(QStringLiteral("search"));
        column->addWidget(edit);
        // Unnamed: found again by its order.
        auto* area = new QScrollArea(body_);
        auto* content = new QWidget;
        content->setMinimumSize(200, 2000);
        area->setWidget(content);
        column->addWidget(area);
    }

    QWidget* body_ = nullptr;
};

TEST(View, FocusAndScrollSurviveARebuildThatReplacesTheChildren) {
    QWidget window;
    window.resize(300, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window); // outside the view
    layout->addWidget(before);
    auto* view = new FormView(&window);
    layout->addWidget(view);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    auto* search = view->findChild<QLineEdit*>(QStringLiteral("search"));
    search->setFocus();
    ASSERT_TRUE(search->hasFocus());
    auto* area = view->findChild<QScrollArea*>();
    area->verticalScrollBar()->setValue(700);
    ASSERT_EQ(area->verticalScrollBar()->value(), 700);
    const QPointer<QLineEdit> oldSearch = search;

    view->markNeedsRebuild();
    settle();
    ASSERT_EQ(view->rebuildCount(), 1);
    ASSERT_TRUE(oldSearch.isNull()) << "the test view should replace its children";

    auto* newSearch = view->findChild<QLineEdit*>(QStringLiteral("search"));
    ASSERT_NE(newSearch, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), newSearch);
    EXPECT_EQ(view->findChild<QScrollArea*>()->verticalScrollBar()->value(), 700);

    // Focus outside the view stays where it is.
    before->setFocus();
    view->markNeedsRebuild();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST(View, AViewRebuiltWhileHiddenGetsItsScrollBackWhenShown) {
    // Pages under the top of a page stack rebuild while hidden.
    QStackedWidget stack;
    stack.resize(300, 300);
    auto* view = new FormView;
    stack.addWidget(view);
    auto* cover = new QWidget;
    stack.addWidget(cover);
    stack.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack));
    view->findChild<QScrollArea*>()->verticalScrollBar()->setValue(900);

    stack.setCurrentWidget(cover);
    view->markNeedsRebuild();
    settle();
    ASSERT_EQ(view->rebuildCount(), 1);
    stack.setCurrentWidget(view);
    settle();
    EXPECT_EQ(view->findChild<QScrollArea*>()->verticalScrollBar()->value(), 900);
}

TEST(View, ScrollComesBackWhenContentsFilledLaterMakeRoomForIt) {
    ProbeView view;
    view.resize(300, 300);
    auto* layout = new QVBoxLayout(&view);
    auto* area = new QScrollArea(&view);
    auto* content = new QWidget;
    content->resize(280, 2000);
    area->setWidget(content);
    layout->addWidget(area);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(800);
    ASSERT_EQ(bar->value(), 800);

    // The rebuild shows a short list at first; the rest arrives later, in a
    // step of its own after the rebuild has run.
    view.body = [content](ProbeView*) { content->resize(280, 100); };
    auto restOfTheList = [content] { content->resize(280, 2000); };
    view.markNeedsRebuild();
    settle();
    ASSERT_LT(bar->maximum(), 800);
    restOfTheList();
    ASSERT_TRUE(test::waitUntil([&] { return bar->value() == 800; }, 1000)) << bar->value();

    // Once the user scrolls, nothing pulls the bar back.
    view.markNeedsRebuild();
    settle();
    ASSERT_LT(bar->maximum(), 800);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    restOfTheList();
    ASSERT_TRUE(test::waitUntil([&] { return bar->maximum() == 2000 - area->viewport()->height(); }, 1000))
        << bar->maximum();
    settle();
    EXPECT_EQ(bar->value(), 0);
}

TEST(View, ASurvivingFocusedChildKeepsFocus) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new ProbeView(&window);
    layout->addWidget(view);
    auto* keep = new QLineEdit(view);
    new QLineEdit(view);
    // Hiding the focused child hands focus to the next one.
    view->body = [keep](ProbeView*) {
        keep->hide();
        keep->show();
    };
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    keep->setFocus();

    view->markNeedsRebuild();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), keep);
}

} // namespace
} // namespace qb

#include "scope_view_test.moc"
