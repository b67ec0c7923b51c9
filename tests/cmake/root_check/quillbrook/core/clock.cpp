#include "quillbrook/core/clock.h"

int clockNow() { return 0; }
