#pragma once

#include "quillbrook_desktop/screens/tools/tool_art_canvas.h"

#include <QString>

class QPainter;
class QSizeF;

namespace qb {

// The painter of one tool's tile picture over its coloured banner. Draws
// nothing for an id without a drawing.
class ToolArt {
public:
    explicit ToolArt(QString id) : id_(std::move(id)) {}

    const QString& id() const { return id_; }
    // Defined beside the list of drawings it reads (tool_views.cpp).
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const ToolArt& previous) const { return previous.id_ != id_; }

    // The drawings of the two general tools.
    static void drawUnits(ToolArtCanvas& c);
    static void drawCalculator(ToolArtCanvas& c);

private:
    QString id_;
};

} // namespace qb
