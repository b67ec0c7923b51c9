#pragma once

#include "quillbrook_desktop/main/wiring.h"

class QApplication;

namespace qb {

// The rest of the composition root: what only the program itself installs,
// since it brings in the web view (the video window, the lesson page's web
// view) or shows on screen what tests log (the message sink). The program
// runs it once at start, before the root view is made.
void wireProgram();

// The application object's part of the root: the theme and the looks it
// hands the view idioms. Run once the fonts are loaded.
void wireApplication(QApplication& app);

// Every hook of the program: those of wireProgram() and of wireScreens().
QList<WiredHook> programHooks();

} // namespace qb
