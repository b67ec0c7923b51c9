#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/geometry/construction.h"

#include <QString>

#include <functional>
#include <optional>

namespace qb {
class SeededRandom;
}

namespace qb::geometry {

// The drawing progress of one construction step: 0 to 1 over 1800 ms, a
// frame every 16 ms from an injected ticker, time from an injected clock.
class StepDraw {
public:
    static constexpr int kStepMs = 1800;

    StepDraw(TickerFactory tickers = {}, const Clock* clock = nullptr);
    ~StepDraw();
    StepDraw(const StepDraw&) = delete;
    StepDraw& operator=(const StepDraw&) = delete;

    // Where frames and time come from (null: the program's own); stops it.
    void setSources(TickerFactory tickers, const Clock* clock);

    std::function<void()> onFrame;    // the value moved: repaint the drawing
    std::function<void()> onComplete; // the value reached 1

    // Runs from 0.
    void forward();
    // Stops where it is; nothing is reported.
    void stop();
    // Stops and jumps: 1 on a controller not yet complete reports completion
    // once; 0 (or anything else) reports nothing.
    void setValue(double v);

    double value() const { return value_; }
    bool running() const { return clock_.running(); }

private:
    void frame(qint64 elapsedMs);

    FrameClock clock_;
    double value_ = 0;
    bool complete_ = false;
};

// The constructions mode: the construction on show, how many steps are
// drawn, "Play all", the drawing of the newest step and the measurement.
class ConstructionRun {
public:
    explicit ConstructionRun(TickerFactory tickers = {}, const Clock* clock = nullptr);

    std::function<void()> onFrame;   // a frame of the drawing: repaint the paper
    std::function<void()> onChanged; // anything else: rebuild

    StepDraw& draw() { return draw_; }
    const StepDraw& draw() const { return draw_; }

    ConKind kind() const { return kind_; }
    const QList<int>& sides() const { return sides_; }
    const Construction& con() const;
    int step() const { return step_; }
    int steps() const { return int(con().steps.size()); }
    bool playing() const { return playing_; }
    // The newest step's progress: drawn in the first 75 % of its time.
    double t() const;
    const QString& field() const { return field_; }
    std::optional<bool> measureOk() const { return measureOk_; }
    // The measuring panel: every step shown, the drawing at rest, something to measure.
    bool measuring() const;

    // A new construction from the kind and sides, nothing drawn, no verdict.
    void restart();
    // The kind, with the triangles' default sides ([7, 6, 5] and [8, 6]).
    void useKind(ConKind kind);
    // Fresh sides for the triangles; nothing for other kinds.
    void newMeasurements(SeededRandom& rng);
    // One step more, drawn from its start.
    void next();

    // The panel's buttons.
    void playAll();
    void backStep();
    // The lab's actions, stricter: next and back end a running play.
    void labNext();
    void labPlayAll();
    void labBack();

    void setField(const QString& text) { field_ = text; }
    void checkMeasure();

private:
    void completed();
    void changed() const;

    ConKind kind_ = ConKind::bisectLine;
    QList<int> sides_{7, 6, 5};
    mutable std::optional<Construction> con_;
    int step_ = 0;
    bool playing_ = false;
    QString field_;
    std::optional<bool> measureOk_;
    StepDraw draw_;
};

} // namespace qb::geometry
