// The tests outside the study tools: the views' headers and the fakes and
// sessions most tests build on, on top of the shared tests' header. Chained
// onto it; see qb_pch_area in QbBuild.cmake.
#pragma once
#ifdef __cplusplus
#include "cmake/pch_app_widgets.h"

#include "testkit/fake_exam_server.h"
#include "testkit/fake_service.h"
#include "testkit/qt_printing.h"
#include "testkit/study_session.h"
#include "testkit/teacher_session.h"
#include "cmake/pch_test_instances.h"
#endif
