#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/osmosis/osmosis_model.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <array>
#include <cstdint>

namespace qb {
class Panel;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
} // namespace qb

namespace qb::osmosis {

// The osmosis and diffusion tool: dye diffusing in a tank, an osmometer,
// the potato strips practical, a cell in three solutions, and practice.
// Nothing moves by itself: the particles and the level follow their time.
class OsmosisTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit OsmosisTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~OsmosisTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    double seconds() const { return seconds_; }
    double celsius() const { return celsius_; }
    double inside() const { return inside_; }
    double outside() const { return outside_; }
    double minutes() const { return minutes_; }
    const Potato& potato() const { return potato_; }
    CellKind cell() const { return cell_; }
    Bathed bathed() const { return bathed_; }
    const Diffusion& diffusion() const { return diffusion_; }

    // Another potato, always of another sap.
    void newPotato();
    // Which way water moves in the osmometer, in words.
    QString water() const;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const OsmosisQuestion& question() const;
    // How many times the right panel's drawing was painted anew (tests).
    int drawings() const { return drawing_.renders(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> diffusionLeft();
    QList<QWidget*> osmosisLeft();
    QList<QWidget*> potatoLeft();
    QList<QWidget*> cellsLeft();
    void paintMode(QPainter& painter, const QSizeF& size);
    void fill();
    void changed() { markNeedsRebuild(); }

    double seconds_ = 0;
    double celsius_ = 25;
    double inside_ = 0.5;
    double outside_ = 0;
    double minutes_ = 0;
    Potato potato_;
    CellKind cell_ = CellKind::plant;
    Bathed bathed_ = Bathed::water;
    Diffusion diffusion_;
    CachedLayer drawing_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    QPointer<SliderRow> secondsRow_, celsiusRow_, insideRow_, outsideRow_, minutesRow_;
    QPointer<ResultTile> rightTile_, spreadTile_, levelTile_, cellTile_;
    QPointer<QWidget> osmometerPanel_, tablePanel_, cellPanel_, cellChips_, bathChips_;
    std::array<QPointer<StyledLabel>, 6> after_;
    std::array<QPointer<StyledLabel>, 6> change_;
};

} // namespace qb::osmosis
