#include "quillbrook/ui/dialogs.h"

#include "quillbrook/core/completer.h"
#include "quillbrook/ui/dialog_frame.h"

#include <QPointer>

#include <stdexcept>

namespace qb {

namespace {

QCoro::Task<int> resultOf(QPointer<QDialog> dialog, Completer<int>::Awaiter future) {
    const std::optional<int> result = co_await std::move(future);
    if (dialog) dialog->deleteLater();
    co_return result.value_or(QDialog::Rejected);
}

} // namespace

QCoro::Task<int> awaitDialog(QDialog* dialog) {
    if (!dialog) throw std::invalid_argument("awaitDialog: null dialog");
    // The connection holds the only Completer: a dialog deleted unfinished
    // drops it, which cancels.
    Completer<int> finished;
    auto future = finished.future();
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [finished = std::move(finished)](int code) mutable { finished.complete(code); });
    openInFrame(dialog);
    return resultOf(dialog, std::move(future));
}

} // namespace qb
