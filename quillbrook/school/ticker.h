#pragma once

// The ticker lives in the core now, since the tools use it too.
#include "quillbrook/core/ticker.h"
