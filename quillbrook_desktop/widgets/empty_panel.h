#pragma once

#include "quillbrook_desktop/widgets/panels.h"

namespace qb {

// The empty state of a page that works but has nothing to show yet (no
// lessons synced, no favourites, no match): a ComingPanel without its
// "Coming in the next update" chip, since nothing is coming.
class EmptyPanel : public ComingPanel {
public:
    EmptyPanel(QString icon, QColor color, QString title, QString body, QStringList points = {},
               QWidget* parent = nullptr);
};

} // namespace qb
