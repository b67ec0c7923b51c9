// The study tools' models (quillbrook_desktop/screens/tools): the question
// pattern nearly every tool's model includes, on top of the shared model
// header. Chained onto it; see qb_pch_area in QbBuild.cmake.
#pragma once
#ifdef __cplusplus
#include "quillbrook/core/json.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"
#endif
