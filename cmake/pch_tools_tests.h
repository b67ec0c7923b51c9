// The study tools' tests (tests/quillbrook_desktop/screens/tools): the
// tools' framework headers and the scene every tool's test drives, on top of
// the shared tests' header. Chained onto it; see qb_pch_area in QbBuild.cmake.
#pragma once
#ifdef __cplusplus
#include "cmake/pch_tools_widgets.h"

#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "testkit/checking_paint_device.h"
#include "testkit/lab_harness.h"
#include "testkit/manual_tickers.h"
#include "testkit/qt_printing.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"
#include "cmake/pch_test_instances.h"
#endif
