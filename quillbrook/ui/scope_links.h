#pragma once

class QWidget;

namespace qb {

// Overlays, frames and windows opened from a view see the scopes that view
// sees (scope.h), although they are not placed under it:
//
// - setScopeParent(overlay, opener): a lookup that reaches `overlay` goes on
//   from `opener` (the widget it was opened from) instead of the overlay's
//   own parent. A dialog frame over the window does this for its dialog.
// - markRootView(root): a lookup that climbs to a top-level window without
//   finding its scope goes on in the root view inside that window, where the
//   application's scopes live. The host program's window sits above the
//   application's root view, so a layer placed on window() still finds them.
void setScopeParent(QWidget* overlay, QWidget* opener);
void markRootView(QWidget* root);

} // namespace qb
