#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/map/map_land.h"
#include "quillbrook_desktop/screens/tools/map/map_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

namespace qb {
class ResultTile;
class SliderRow;
class ToolScreen;
struct ToolArtCanvas;

// The map reading tool: scale, grid references, relief and cross-sections on
// one invented map, and multiple-choice practice.
class MapTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit MapTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~MapTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }

    // The state, open for tests.
    int scale() const { return scale_; }
    double mapCm() const { return mapCm_; }
    const map::MapFeature& feature() const { return *feature_; }
    double east() const { return east_; }
    double north() const { return north_; }
    const map::Landform& landform() const { return *landform_; }
    const map::MapSection& section() const { return *section_; }
    // How often a change of state asked the shown drawing to repaint.
    int drawingRefreshes() const { return drawingRefreshes_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> scaleLeft();
    QList<QWidget*> gridLeft();
    QList<QWidget*> reliefLeft();
    QList<QWidget*> sectionLeft();
    void find(const map::MapFeature& feature);
    void setEast(double v);
    void setNorth(double v);
    QPointF cross() const { return {east_, north_}; }
    void refreshViews();
    // What the shown mode's drawing shows now.
    map::MapDrawing drawing() const;

    PracticeState* practice_;
    ToolScreen* screen_;
    int scale_ = 50000;
    double mapCm_ = 7.4;
    const map::MapFeature* feature_;
    double east_ = 23.2;
    double north_ = 45.8;
    const map::Landform* landform_;
    const map::MapSection* section_;
    // What the shown canvas last drew, and in which mode.
    QString drawnMode_;
    map::MapDrawing drawn_;
    int drawingRefreshes_ = 0;

    QPointer<QWidget> scaleChips_;
    QPointer<SliderRow> cmRow_;
    QPointer<ResultTile> wordsTile_;
    QPointer<ResultTile> groundTile_;
    QPointer<QWidget> featureChips_;
    QPointer<SliderRow> eastRow_;
    QPointer<SliderRow> northRow_;
    QPointer<ResultTile> grTile_;
    QPointer<ResultTile> hereTile_;
    QPointer<QWidget> landformChips_;
    QPointer<ResultTile> patternTile_;
    QPointer<QWidget> sectionChips_;
    QPointer<ResultTile> gradientTile_;
    QPointer<ResultTile> sightTile_;
};

// The catalogue tile's drawing: grid lines, contour rings and a river.
void drawMap(ToolArtCanvas& c);

} // namespace qb
