// The desktop's views outside the study tools (quillbrook_desktop, testkit):
// the two applications' models that nearly every screen and page reaches,
// and the Qt widgets they use most, on top of the shared view header.
// Chained onto it; see qb_pch_area in QbBuild.cmake.
#pragma once
#ifdef __cplusplus
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOption>

#include "quillbrook/app/study_app.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#endif
