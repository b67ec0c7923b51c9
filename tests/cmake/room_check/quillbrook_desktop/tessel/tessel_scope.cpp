#include "quillbrook_desktop/tessel/tessel_scope.h"

void tesselScope() { labController(); }
