#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/ui/scope.h"

namespace qb {

// Hands the open student session down the view tree. The root view provides
// the account manager's StudyApp (or none when no student is signed in);
// only student screens ask for it, and only while a student session is open,
// so of() and read() throw ScopeMissing when there is none.
using AppScope = Scope<StudyApp, "AppScope">;

} // namespace qb
