#pragma once

#include "quillbrook/ui/scope.h"
#include "quillbrook_desktop/accounts/account_manager.h"

namespace qb {

// Hands the process's AccountManager down the view tree; the root view
// provides it. The sign-in page, the sign-out confirmation and the shells
// reach the manager through it.
using AccountScope = Scope<AccountManager, "AccountScope">;

} // namespace qb
