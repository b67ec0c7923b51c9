#pragma once

#include "quillbrook/ui/scope.h"
#include "quillbrook/teacher/teacher_app.h"

namespace qb {

// Hands the open teacher session down the view tree. The root view provides
// the account manager's TeacherApp (or none when no teacher is signed in),
// beside AppScope; only teacher screens ask for it.
using TeacherScope = Scope<TeacherApp, "TeacherScope">;

} // namespace qb
