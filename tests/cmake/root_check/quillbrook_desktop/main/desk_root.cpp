#include "quillbrook_desktop/main/desk_root.h"

void deskRoot() {}
