#include "quillbrook_desktop/widgets/file_chooser.h"

#include "quillbrook/core/completer.h"
#include "quillbrook/ui/button_kind.h"
#include "quillbrook/ui/dialog_frame.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace qb {

namespace {

FileChooser::Chooser& replacedChooser() {
    static FileChooser::Chooser chooser;
    return chooser;
}

QString& lastFolder() {
    static QString folder;
    return folder;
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
    const QString folder = choice.folder.isEmpty() ? FileChooser::startFolder() : choice.folder;
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr, choice.title, folder);
    if (!choice.dialogName.isEmpty()) dialog->setObjectName(choice.dialogName);
    // Qt's own dialog, so that it can sit in the window's frame.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool saving = choice.mode == FileChoice::Mode::save;
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!choice.nameFilters.isEmpty()) dialog->setNameFilters(choice.nameFilters);
    // The theme's buttons, and no grip: the frame sizes the card.
    dialog->setSizeGripEnabled(false);
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        for (QAbstractButton* button : buttons->buttons())
            setButtonKind(button, buttons->buttonRole(button) == QDialogButtonBox::AcceptRole ? ButtonKind::filled
                                                                                              : ButtonKind::text);
    if (saving && !choice.suggestedName.isEmpty()) dialog->selectFile(choice.suggestedName);
    auto future = finishedOf(dialog);
    openInFrame(dialog);
    const std::optional<int> code = co_await std::move(future);
    if (!dialog) co_return std::nullopt;
    std::optional<QString> path;
    if (code == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) path = dialog->selectedFiles().first();
    dialog->deleteLater();
    // The next chooser opens where the user last found a file.
    if (path) lastFolder() = QFileInfo(*path).absolutePath();
    co_return path;
}

} // namespace

QCoro::Task<std::optional<QString>> FileChooser::choose(QWidget* parent, FileChoice choice) {
    if (replacedChooser()) return replacedChooser()(parent, std::move(choice));
    return fileDialog(parent, std::move(choice));
}

void FileChooser::setChooser(Chooser chooser) { replacedChooser() = std::move(chooser); }

QString FileChooser::startFolder() {
    const QString last = lastFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return QDir::homePath();
}

void FileChooser::forgetLastFolder() { lastFolder().clear(); }

} // namespace qb
