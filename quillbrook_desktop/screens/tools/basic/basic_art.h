#pragma once

namespace qb {

struct ToolArtCanvas;

// The BASIC runner's tile picture: a small screen with a FOR loop and what it
// prints. Kept apart from the tool, so the tool links without the
// catalogue's tile pictures.
void drawBasicTile(ToolArtCanvas& c);

} // namespace qb
