#include "quillbrook_desktop/widgets/file_chooser.h"

#include "quillbrook/core/completer.h"

#include <QFileDialog>
#include <QPointer>

namespace qb {

namespace {

FileChooser::Chooser& replacedChooser() {
    static FileChooser::Chooser chooser;
    return chooser;
}

// The completion of the dialog. The connection holds the only completer (it
// is made outside the coroutine, whose frame would keep a copy): a dialog
// deleted with its parent drops it, which cancels.
Completer<int>::Awaiter finishedOf(QFileDialog* dialog) {
    Completer<int> finished;
    auto future = finished.future();
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [finished = std::move(finished)](int code) mutable { finished.complete(code); });
    return future;
}

QCoro::Task<std::optional<QString>> fileDialog(QWidget* parent, FileChoice choice) {
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr, choice.title, choice.folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool saving = choice.mode == FileChoice::Mode::save;
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!choice.nameFilters.isEmpty()) dialog->setNameFilters(choice.nameFilters);
    if (saving && !choice.suggestedName.isEmpty()) dialog->selectFile(choice.suggestedName);
    auto future = finishedOf(dialog);
    dialog->open();
    const std::optional<int> code = co_await std::move(future);
    if (!dialog) co_return std::nullopt;
    std::optional<QString> path;
    if (code == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) path = dialog->selectedFiles().first();
    dialog->deleteLater();
    co_return path;
}

} // namespace

QCoro::Task<std::optional<QString>> FileChooser::choose(QWidget* parent, FileChoice choice) {
    if (replacedChooser()) return replacedChooser()(parent, std::move(choice));
    return fileDialog(parent, std::move(choice));
}

void FileChooser::setChooser(Chooser chooser) { replacedChooser() = std::move(chooser); }

} // namespace qb
