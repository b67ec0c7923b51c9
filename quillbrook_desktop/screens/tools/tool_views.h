#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace qb {

struct ToolArtCanvas;

// What is built of one tool, under its catalogue id: its view (empty while
// the tool itself is not built, when it opens a coming panel) and its tile
// drawing.
struct ToolView {
    QString id;
    std::function<QWidget*()> make;
    void (*draw)(ToolArtCanvas&) = nullptr;
};

// One line per tool in tool_views.cpp. Registered from one list rather than
// by static initialisers, which a static library drops when nothing else in
// their object file is used.
const std::vector<ToolView>& toolViews();

// The view maker registered for id, or null when the tool has no view yet.
const std::function<QWidget*()>* toolViewFor(const QString& id);

// The tile drawing registered for id, or null.
void (*toolDrawingFor(const QString& id))(ToolArtCanvas&);

} // namespace qb
