#pragma once

#include <string>
#include <vector>

class QString;

namespace qb::host {

// Process start-up steps that only mean something on Windows; on Linux they
// are documented no-ops.

// Windows: attach to the parent's console, or open one when a debugger is
// present, so diagnostics are visible. Linux: standard output and error are
// already the terminal's (or the session log's).
void attachConsole();

// Windows: COM for this thread as a single-threaded apartment, for the life
// of the object. Linux: nothing.
class ComScope {
public:
    ComScope();
    ~ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_ = false;
};

// Windows: the named mutex "QuillbrookAppRunning", kept for the life of the
// process and never tested, so the installer can see that the program runs;
// a second copy is not prevented. Linux: no installer looks for it, so
// nothing is made.
void markRunning();

// Keeps the user's data folder (`folder`, made when missing) to the user
// alone, before anything is written in it: on a shared school computer the
// saved sittings, materials and sign-ins must not be readable by another
// account. Linux: every file and folder this process makes from now on is
// the user's alone (umask 077), and a folder that an earlier version left
// open to others (not 0700) is tightened with everything in it, folders to
// 0700 and files to 0600, links left as they are. Windows: the per-user
// application data folder is the user's alone already; only made.
void keepUserDataPrivate(const QString& folder);

// The application's entry arguments: the command-line arguments as UTF-8,
// without the program path. Windows: from the process's wide command line; an
// argument that is not valid UTF-16 becomes an empty string in its place.
// Linux: argv after QApplication took its own options out.
std::vector<std::string> entryArguments(int argc, char** argv);

} // namespace qb::host
