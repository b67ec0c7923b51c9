#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/weather/weather_model.h"
#include "quillbrook_desktop/screens/tools/weather/weather_paint.h"
#include "quillbrook_desktop/screens/tools/weather/weather_question.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qb {
class Panel;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::weather {

// The weather instruments tool: the reading of one of five instruments set
// with sliders, drawn and worked out; a made-up year of a savanna or a
// tropical wet station as a table, its annual figures and its climate
// graph; and practice. Every value lives in the open tool only.
class WeatherTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit WeatherTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~WeatherTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    const InstrumentReading& reading() const { return reading_; }
    void setInstrument(Instrument instrument);
    // Each keeps min ≤ max and wet ≤ dry.
    void setMax(double v);
    void setMin(double v);
    void setDry(double v);
    // The wet bulb is never set above the dry one; returns the value stored.
    double setWet(double v);
    void setCollected(double cm3);
    void setPressure(double mb);
    void setWindKmh(double kmh);
    void setWindFrom(int point);

    const QString& kind() const { return kind_; }
    // The current station: a new object for every new year.
    const std::shared_ptr<const Station>& station() const { return station_; }
    // Sets the kind and always makes a new year of it.
    void chooseKind(const QString& kind);
    void anotherYear();

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const WeatherQuestion& question() const { return practice_->questionAs<WeatherQuestion>(); }
    // The climate graph's kept image (tests: how often it was drawn).
    const CachedLayer& climateLayer() const { return climateLayer_; }
    // The station table's panel, where "station_table" points.
    QWidget* tablePanel() const { return tablePanel_.data(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> instrumentsLeft();
    QList<QWidget*> stationLeft();
    QWidget* results(const QList<QWidget*>& tiles, const QList<QWidget*>& working, const QString& note);
    void newStation(SeededRandom& rng);
    void fill();
    void changed() { markNeedsRebuild(); }

    InstrumentReading reading_;
    QString kind_ = QStringLiteral("savanna");
    std::shared_ptr<const Station> station_;
    int stationSerial_ = 0;
    CachedLayer climateLayer_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The instruments column.
    QPointer<QWidget> instrumentChips_, windChips_;
    std::array<QPointer<SliderRow>, 2> rows_{};
    std::array<QPointer<ResultTile>, 2> tiles_{};
    std::array<QPointer<WorkingLine>, 2> lines_{};
    // The station column.
    QPointer<QWidget> kindChips_;
    QPointer<QWidget> tablePanel_;
    std::array<std::array<QPointer<StyledLabel>, 3>, 12> cells_{};
    QPointer<ResultTile> meanTile_, rangeTile_, totalTile_, wettestTile_;
    QPointer<StyledLabel> stationNote_;
};

} // namespace qb::weather
