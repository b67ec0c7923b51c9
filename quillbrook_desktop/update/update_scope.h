#pragma once

#include "quillbrook/core/update/updater.h"
#include "quillbrook/ui/scope.h"

namespace qb {

// Hands the process's updater to the views. It may be absent (tests, the
// teacher's tools run alone): use maybeOf and maybeRead.
using UpdateScope = Scope<Updater, "UpdateScope">;

} // namespace qb
