#pragma once

#include "quillbrook/ui/page_stack.h"

#include <QDialog>
#include <QWidget>

namespace qb {
class StudyApp;
}

namespace qb::test {

// A window to test student screens in: a PageStack under an AppScope with
// the given StudyApp, a plain first page, 1280 x 800, shown (offscreen) and
// active, so focus and key events reach the pages.
//
//   ScreenHost host(app);
//   auto* page = new PracticePage(sitting);
//   host.push(page);
class ScreenHost : public QWidget {
    Q_OBJECT
public:
    explicit ScreenHost(StudyApp& app, QWidget* parent = nullptr);
    ~ScreenHost() override;

    PageStack& stack() { return *stack_; }
    // Pushes the page (not awaited) and lets it build.
    void push(QWidget* page);
    QWidget* top() const { return stack_->top(); }
    QWidget* first() const { return first_; }

    // The visible dialog of the window named `objectName` (any visible one
    // when empty), or null.
    QDialog* dialog(const QString& objectName = {}) const;
    // Runs the event loop until nothing is pending (rebuilds, deferred
    // deletes, queued calls).
    static void settle();

private:
    PageStack* stack_;
    QWidget* first_;
};

} // namespace qb::test
