#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/periodic/periodic_paint.h"

#include <QPixmap>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qb {
class ToolFrame;
template <typename T>
class Choices;
} // namespace qb

namespace qb::periodic {

class PeriodicTool;

// The table: 118 cells on an s-pixel grid centred at the top of its space,
// the placeholders and the legend. A tap picks an element or a family; the
// pointer over a cell shows that element in the panel. Two see-through
// markers stand over the selected cell and the legend for the lab.
class PeriodicGrid : public QWidget {
    Q_OBJECT
public:
    explicit PeriodicGrid(PeriodicTool& tool, QWidget* parent = nullptr);

    int cell() const;             // s for the current size
    QPointF origin() const;       // the table's top left
    QWidget* selectedMarker() const { return selected_; }
    QWidget* legendMarker() const { return legend_; }
    // The element whose cell holds a point of this widget, if any.
    const ElementInfo* elementAt(const QPointF& at) const;
    // Places the markers after a change of selection or size.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PeriodicTool& tool_;
    QWidget* selected_;
    QWidget* legend_;
    // The painted table, kept until what it shows or its size changes, so a
    // frame that repaints the window does not lay out 118 cells again.
    QPixmap picture_;
    QString pictureKey_;
};

// The panel beside the table: the element's box, name and family over its
// turning shells, its facts, and two trends. Made anew only when the shown
// element or its colours change; a spin tick repaints the shells alone.
class ElementDetail : public QScrollArea {
    Q_OBJECT
public:
    ElementDetail(std::function<double()> spin, QWidget* parent = nullptr);

    void show(const ElementInfo& element, const Colours& colours);
    const ElementInfo* element() const { return element_; }
    QWidget* shells() const { return shells_; }
    // The facts shown, label and value, in order.
    const std::vector<Fact>& shownFacts() const { return facts_; }
    int builds() const { return builds_; }

private:
    std::function<double()> spin_;
    const ElementInfo* element_ = nullptr;
    std::optional<Colours> colours_;
    QPointer<QWidget> shells_;
    std::vector<Fact> facts_;
    int builds_ = 0;
};

// The periodic table: every element coloured by family, block or state,
// with search, a family filter and the facts of the shown element.
class PeriodicTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit PeriodicTool(QWidget* parent = nullptr);
    ~PeriodicTool() override;

    // Where the shells' frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    const ElementInfo& selected() const { return *selected_; }
    const ElementInfo* hovered() const { return hovered_; }
    // The element in the panel: the hovered one, else the selected one.
    const ElementInfo& shown() const { return hovered_ ? *hovered_ : *selected_; }
    const QString& colourBy() const { return colourBy_; }
    std::optional<Family> filter() const { return filter_; }
    QString search() const;
    Colours colours(const ElementInfo& element) const { return coloursOf(element, colourBy_); }
    TableLook look() const;
    const LegendLayout& legend() const;

    void pick(const ElementInfo& element);
    void hover(const ElementInfo* element);
    void setColourBy(const QString& colourBy);
    // Tapping a legend chip: the picked-out family again clears the filter.
    void tapFamily(Family family);
    void setFilter(std::optional<Family> family);
    // Types into the search field (as a learner does).
    void setSearch(const QString& text);

    // The spin of the shells (0 to 1) and whether it runs.
    double spin() const;
    bool spinning() const { return frames_.running(); }

    PeriodicGrid* grid() const { return grid_; }
    ElementDetail* detail() const { return detail_; }
    QLineEdit* searchField() const { return search_; }
    Choices<QString>* colourSwitch() const { return colourSwitch_; }
    ToolFrame* frame() const { return frame_; }

protected:
    void rebuild() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followMotion();
    // The panel is 360 px wide beside a body wider than 1200 px, else 310.
    void fitPanel();
    void onFrame(qint64 elapsedMs);
    void searched();
    QString nameText() const;

    const ElementInfo* selected_;
    const ElementInfo* hovered_ = nullptr;
    QString colourBy_ = QStringLiteral("family");
    std::optional<Family> filter_;
    double spinBase_ = 0;   // where the spin stood when it last started
    double spinNow_ = 0;
    FrameClock frames_;
    mutable std::optional<std::pair<std::pair<QString, int>, LegendLayout>> legend_;

    ToolFrame* frame_ = nullptr;
    QLineEdit* search_ = nullptr;
    Choices<QString>* colourSwitch_ = nullptr;
    PeriodicGrid* grid_ = nullptr;
    ElementDetail* detail_ = nullptr;
};

} // namespace qb::periodic
