#pragma once

namespace qb {
struct ToolArtCanvas;
} // namespace qb

namespace qb::spreadsheet {

// The spreadsheet's tile picture: a block of 4 × 4 cells, one of them amber,
// under a formula bar. Kept apart from the tool, so the tool links without
// the catalogue's tile pictures.
void drawSpreadsheetTile(ToolArtCanvas& c);

} // namespace qb::spreadsheet
