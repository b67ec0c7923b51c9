#pragma once

#include <QString>

#include <functional>

namespace qb {

class ToolScreen;

// The rebuild of a tool on a ToolScreen whose column changes shape only now
// and then: when `shape` (a key of what decides the column's widgets)
// differs from `shown`, the mode's column and drawing are made anew and
// `shown` becomes it; otherwise `fill` updates the kept views in place.
// Either way the drawing is repainted.
void rebuildByShape(ToolScreen& screen, QString& shown, const QString& shape, const std::function<void()>& fill);

} // namespace qb
