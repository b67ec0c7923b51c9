#pragma once

#include "quillbrook_desktop/screens/tools/lab/lab_controller.h"

void tesselScope();
