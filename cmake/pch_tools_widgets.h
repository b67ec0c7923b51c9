// The study tools' views (quillbrook_desktop/screens/tools): the framework
// headers nearly every tool's view includes, on top of the shared view
// header. Chained onto it; see qb_pch_area in QbBuild.cmake.
#pragma once
#ifdef __cplusplus
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainterPath>

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/lab/lab_records.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#endif
