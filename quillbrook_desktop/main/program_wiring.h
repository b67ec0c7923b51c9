#pragma once

#include "quillbrook_desktop/main/wiring.h"

namespace qb {

// The rest of the composition root: what only the program itself installs,
// since it brings in the web view (the video window, the lesson page's web
// view) or shows on screen what tests log (the message sink). The program
// runs it once at start, before the root view is made.
void wireProgram();

// Every hook of the program: those of wireProgram() and of wireScreens(),
// and the exam room's result page that start-up installs.
QList<WiredHook> programHooks();

} // namespace qb
