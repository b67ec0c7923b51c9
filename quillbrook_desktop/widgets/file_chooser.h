#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qb {

// What a page asks the file chooser for.
struct FileChoice {
    enum class Mode { open, save };
    Mode mode = Mode::open;
    QString title;
    // Filters as the file dialog takes them, e.g. "Pictures (*.png *.jpg)".
    QStringList nameFilters;
    // The folder it starts in; when empty, the folder of the last file
    // chosen in this session, else the user's home (never the program's
    // working folder).
    QString folder;
    // The name offered when saving.
    QString suggestedName;
    // The dialog's object name, for the page's own tests.
    QString dialogName;
};

// The one way pages ask the teacher or student for a file. The program's
// chooser is a QFileDialog in the window's dialog frame, like every other
// dialog, opened with open() (never exec()) and awaited; tests put their
// own in its place. Completes with the chosen path, or none when the
// chooser was cancelled or its parent went away.
class FileChooser {
public:
    using Chooser = std::function<QCoro::Task<std::optional<QString>>(QWidget* parent, FileChoice choice)>;

    static QCoro::Task<std::optional<QString>> choose(QWidget* parent, FileChoice choice);
    // Replaces the chooser; an empty function restores the file dialog.
    static void setChooser(Chooser chooser);

    // The folder a chooser without its own folder starts in.
    static QString startFolder();
    // Forgets the last folder used: done when a session closes, so the next
    // person at the computer does not start in the last one's folder.
    static void forgetLastFolder();
};

} // namespace qb
