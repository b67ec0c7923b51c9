// The applications' models and what builds on them without widgets
// (quillbrook/app, quillbrook/teacher, testkit, quillbrook_desktop): the two
// session models, which nearly every file there reaches, on top of the
// shared model header. Chained onto it; see qb_pch_area in QbBuild.cmake.
#pragma once
#ifdef __cplusplus
#include "quillbrook/app/study_app.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook/teacher/teacher_app.h"
#endif
