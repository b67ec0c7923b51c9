#include "quillbrook_desktop/shell/shell.h"

void shellHost() { shell(); }
