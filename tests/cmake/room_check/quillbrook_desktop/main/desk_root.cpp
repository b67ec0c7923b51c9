#include "quillbrook_desktop/shell/shell.h"

void deskRoot() { shell(); }
