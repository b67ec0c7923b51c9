#pragma once

#include "quillbrook/core/completer.h"

#include <QAbstractAnimation>
#include <QMetaObject>
#include <QPointer>
#include <QStackedWidget>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>


namespace qb {

// The application's navigation: a stack of pages, the top one shown.
//
//   QVariant picked = co_await PageStack::of(this)->push(new PickSubjectPage);
//   // ... and inside PickSubjectPage: PageStack::of(this)->pop(subjectId);
//
// push() completes with the value the page pops with, or a null QVariant when
// the page leaves otherwise (replaced, popped by popUntilFirst(), deleted, or
// the stack itself goes away). The awaiting task resumes from the event loop,
// after pop() has returned; if it belongs to a view, it must check that view
// with a QPointer before touching it.
//
// With motion on, a page shown by push() or replace() fades forwards: it
// fades in while sliding a little forward into place, and the page it covers
// fades out.
class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    static constexpr int kFadeForwardsMs = 300;

    explicit PageStack(QWidget* parent = nullptr);
    ~PageStack() override;

    // Shows page on top (the stack takes ownership). Starts at once, whether
    // or not the task is awaited.
    QCoro::Task<QVariant> push(QWidget* page);

    // Removes and deletes the top page; its push() completes with result.
    // Never removes the first page.
    void pop(QVariant result = {});

    // Puts page in place of the top page (or pushes it on an empty stack); the
    // replaced page's push() completes with a null QVariant. Completes with
    // the new page's result.
    QCoro::Task<QVariant> replace(QWidget* page);

    // Pops every page above the first; each of their push() gets null.
    void popUntilFirst();

    int depth() const { return static_cast<int>(pages_.size()); }
    QWidget* top() const { return pages_.empty() ? nullptr : pages_.back().page; }

    // The nearest PageStack that is w or holds it, or null.
    static PageStack* of(QWidget* w);

    // Asked at each push whether pages may animate (the motion preference);
    // without it pages switch at once.
    void setMotion(std::function<bool()> motion) { motion_ = std::move(motion); }
    // The running fade-forwards transition, or null.
    QAbstractAnimation* transition() const { return transition_; }

private:
    struct Entry {
        QWidget* page;
        Completer<QVariant> done;
        QMetaObject::Connection destroyed;
    };

    Completer<QVariant> add(QWidget* page);
    void removeTop(std::optional<QVariant> result);
    void forget(QWidget* page);
    void showTop();
    void fadeForwards(QWidget* from, QWidget* to);

    std::vector<Entry> pages_;
    std::function<bool()> motion_;
    QPointer<QAbstractAnimation> transition_;
};

} // namespace qb
