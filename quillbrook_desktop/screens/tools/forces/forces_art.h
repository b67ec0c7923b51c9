#pragma once

namespace qb {

struct ToolArtCanvas;

// The forces tile: the parallelogram of forces, two white forces from one
// point and the gold resultant along the diagonal.
void drawForcesTile(ToolArtCanvas& c);

} // namespace qb
