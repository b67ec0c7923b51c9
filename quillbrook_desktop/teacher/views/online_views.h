#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/ui/view.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;

namespace qb {

// The words for a failed request: the server's own for a refusal, a
// sentence for a sign-out and for no connection, and "Something went wrong: "
// with the error's text for anything else.
QString serverError(std::exception_ptr error);
QString serverError(const std::exception& error);

// The modal dialog of withProgress: a busy indicator beside a line of text.
// Neither Esc nor a click beside it closes it; only finish() does.
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // Closes the dialog.
    void finish();
    void reject() override;

private:
    QString text_;
    bool finishing_ = false;
};

namespace detail {
// Opens the dialog over the context's window.
ProgressDialog* openProgress(QWidget* context, const QString& text);
// Closes the dialog (when still open) and, when the request failed and the
// asking view is still shown, tells the failure in a snack bar.
void endProgress(QPointer<ProgressDialog> dialog, QPointer<QWidget> context, const std::optional<QString>& failure);
} // namespace detail

// Runs one request behind a modal progress dialog showing `text`. Gives the
// work's result, or none when it failed: the failure is never raised but
// told in a snack bar (serverError) while the asking view is shown. The
// dialog is closed either way; a view that went meanwhile is left alone.
template <class T>
QCoro::Task<std::optional<T>> withProgress(QWidget* context, QString text, std::function<QCoro::Task<T>()> work) {
    QPointer<QWidget> asking(context);
    QPointer<ProgressDialog> dialog = detail::openProgress(context, text);
    std::optional<T> result;
    std::optional<QString> failure;
    try {
        result = co_await work();
    } catch (...) {
        failure = serverError(std::current_exception());
    }
    detail::endProgress(dialog, asking, failure);
    co_return result;
}

// The same for work without a result: true when it succeeded.
QCoro::Task<bool> withProgress(QWidget* context, QString text, std::function<QCoro::Task<void>()> work);

// Loads a page's data once and builds the page from the reply. While the
// reply is pending it shows a busy indicator; when the load failed, a page
// body with a panel holding the failure's words and "Try again", and the
// optional view made by `below` under it. Reload (the button, or the page
// through the function given to the builder) loads again, showing the busy
// indicator meanwhile. Rebuilding the loader never loads again.
class OnlineLoader : public View {
    Q_OBJECT
public:
    using Load = std::function<QCoro::Task<Json>()>;
    using Builder = std::function<QWidget*(QWidget* context, const Json& reply, std::function<void()> reload)>;
    using Below = std::function<QWidget*()>;

    enum class State { pending, done, failed };

    OnlineLoader(Load load, Builder builder, Below below = {}, QWidget* parent = nullptr);

    // A new load function, used from the next reload on.
    void setLoad(Load load) { load_ = std::move(load); }
    void reload();

    State state() const { return state_; }
    // The failure's words while failed.
    const QString& failure() const { return failure_; }
    // The view now shown: the busy indicator, the built page or the failure.
    QWidget* shown() const { return shown_; }
    QPushButton* retryButton() const { return retry_; }

protected:
    void rebuild() override;

private:
    QCoro::Task<void> run(int generation);

    Load load_;
    Builder builder_;
    Below below_;
    State state_ = State::pending;
    bool started_ = false;
    int generation_ = 0;
    Json reply_;
    QString failure_;
    QWidget* shown_ = nullptr;
    QPushButton* retry_ = nullptr;
};

} // namespace qb
