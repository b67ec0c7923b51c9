#include "quillbrook/core/guard.h"

#include "quillbrook_desktop/main/desk_root.h"

void guard() { deskRoot(); }
