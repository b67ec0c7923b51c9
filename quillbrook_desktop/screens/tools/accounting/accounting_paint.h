#pragma once

namespace qb {
struct ToolArtCanvas;
}

namespace qb::accounting {

// The catalogue tile: a white "Cash account" T account with three entry bars
// a side, the first debit in gold, and its Dr and Cr sides marked.
void drawAccountingTile(ToolArtCanvas& canvas);

} // namespace qb::accounting
