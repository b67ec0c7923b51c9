#pragma once

namespace qb {
struct ToolArtCanvas;
}

namespace qb::commerce {

// The catalogue tile: a striped gold shop awning over a white invoice with
// four lines of writing in the tool colour and a gold total line.
void drawCommerceTile(ToolArtCanvas& canvas);

} // namespace qb::commerce
