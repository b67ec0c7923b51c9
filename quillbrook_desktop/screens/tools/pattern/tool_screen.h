#pragma once

#include "quillbrook_desktop/lab/lab_records.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QPainter;
class QVBoxLayout;

namespace qb {

class Panel;
class ToolFrame;
template <typename T>
class Choices;

// A tool's drawing: a widget that paints itself with the tool's painter,
// from the tool's state at the moment of painting.
class ToolCanvas : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    explicit ToolCanvas(Painter painter, QWidget* parent = nullptr);
    void setPainter(Painter painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
};

// A canvas painter from a drawing that paints from its own origin at a
// given size: the painter is moved to the area's top-left corner around it.
ToolCanvas::Painter areaPainter(std::function<void(QPainter&, const QSizeF&)> paint);

// Lays `content` (a tool's ToolScreen or ToolFrame) over the whole of `tool`,
// without margins.
void fillTool(QWidget* tool, QWidget* content);

// One page of a tool.
struct ToolMode {
    QString name;   // the "mode" option's value
    QString label;  // its label in the switch and the lab
    // The left column's items, made anew each time the mode is shown (so the
    // list opens at its top); they keep themselves current (they watch the
    // tool's state, or the tool refreshes them in its rebuild).
    std::function<QList<QWidget*>()> left{};
    // The drawing that fills the right panel; painted from the state.
    ToolCanvas::Painter paint{};
    // Or, for a mode without a drawing (practise): the right column, made
    // with the mode, in a vertical scroll area inside the panel.
    std::function<QWidget*()> right{};
    // The right side is the tool's own widget, without panel or scroll area
    // (made with the mode by `right`).
    bool ownRight = false;
};

struct ToolScreenSetup {
    QString title;
    QString subtitle;
    QColor colour;
    QString icon;
    std::vector<ToolMode> modes;  // in the switch's order; the last is usually "practise"
    QString mode{};               // the first shown; empty: the first mode
    // Heard after every change of mode (from the switch or the lab), for the
    // tool's rebuild.
    std::function<void(const QString&)> onModeChanged{};
    // The switch heads the scrolling list instead of standing above it.
    bool switchInList = false;
    // The switch is a segmented button only when each whole label fits its
    // segment on one line; otherwise chips.
    bool wholeLabels = false;
};

// The screen every study tool with pages shares: its ToolFrame, whose body
// (inset 28 px left and right, 22 px top and bottom) is a row of a 380-px
// column and, 18 px on, a Panel (padding 14, white, card border, radius 20).
// The column holds the mode switch (Choices over the modes), 12 px, then the
// mode's list in a vertical scroll area made anew for each mode. The panel
// holds the mode's drawing, or its right column in a scroll area. A change
// of mode replaces only the column's list and the panel's content.
class ToolScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 380;

    explicit ToolScreen(ToolScreenSetup setup, QWidget* parent = nullptr);
    ~ToolScreen() override;

    const QString& mode() const { return mode_; }
    // Shows the mode of this name (nothing for an unknown one or the mode
    // already shown); the tool's state is not touched.
    void setMode(const QString& name);
    // Makes the shown mode's column and drawing anew, for a tool whose
    // column changes its shape (another machine brings other sliders).
    void remake() { showMode(); }
    // The same for a tool that remakes its column at every change: the new
    // column is scrolled where the old one was.
    void remakeKeepingScroll();
    // The "mode" lab control: first in the tool's labControls.
    LabControl modeControl();

    // The tool's rebuild: repaints the drawing from the state.
    void refresh();

    // The parts, for tools (anchors) and tests.
    ToolFrame* frame() const { return frame_; }
    Choices<QString>* modeSwitch() const { return switch_; }
    QScrollArea* list() const { return list_; }
    Panel* panel() const { return panel_; }
    ToolCanvas* canvas() const { return canvas_; }
    QWidget* right() const { return right_; }

private:
    const ToolMode* find(const QString& name) const;
    void showMode();

    ToolScreenSetup setup_;
    QString mode_;
    ToolFrame* frame_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    Choices<QString>* switch_ = nullptr;
    QPointer<QScrollArea> list_;
    Panel* panel_ = nullptr;
    QVBoxLayout* panelBox_ = nullptr;
    QPointer<ToolCanvas> canvas_;
    QPointer<QWidget> right_;   // the panel's content, or the tool's own right side
};

} // namespace qb
