#include "quillbrook_desktop/screens/tools/geometry/step_draw.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>

namespace qb::geometry {

StepDraw::StepDraw(TickerFactory tickers, const Clock* clock)
    : clock_([this](qint64 ms) { frame(ms); }, std::move(tickers), clock) {}

StepDraw::~StepDraw() { clock_.stop(); }

void StepDraw::setSources(TickerFactory tickers, const Clock* clock) { clock_.setSources(std::move(tickers), clock); }

void StepDraw::forward() {
    clock_.stop();
    value_ = 0;
    complete_ = false;
    clock_.start();
}

void StepDraw::stop() { clock_.stop(); }

void StepDraw::setValue(double v) {
    clock_.stop();
    value_ = safeClamp(v, 0, 1);
    if (value_ >= 1) {
        if (complete_) return;
        complete_ = true;
        if (onComplete) onComplete();
        return;
    }
    complete_ = false;
}

void StepDraw::frame(qint64 elapsedMs) {
    value_ = std::min(1.0, double(elapsedMs) / kStepMs);
    if (value_ >= 1) {
        clock_.stop();
        complete_ = true;
        if (onComplete) onComplete();
        return;
    }
    if (onFrame) onFrame();
}

ConstructionRun::ConstructionRun(TickerFactory tickers, const Clock* clock) : draw_(std::move(tickers), clock) {
    draw_.onFrame = [this] {
        if (onFrame) onFrame();
    };
    draw_.onComplete = [this] { completed(); };
}

const Construction& ConstructionRun::con() const {
    if (!con_) con_ = Construction::make(kind_, sides_);
    return *con_;
}

double ConstructionRun::t() const { return safeClamp(draw_.value() / 0.75, 0, 1); }

bool ConstructionRun::measuring() const { return step_ == steps() && !draw_.running() && !con().measure.isEmpty(); }

void ConstructionRun::changed() const {
    if (onChanged) onChanged();
}

void ConstructionRun::restart() {
    con_ = Construction::make(kind_, sides_);
    step_ = 0;
    playing_ = false;
    draw_.setValue(0);
    field_.clear();
    measureOk_.reset();
}

void ConstructionRun::useKind(ConKind kind) {
    kind_ = kind;
    if (kind == ConKind::sss) sides_ = {7, 6, 5};
    if (kind == ConKind::sas) sides_ = {8, 6};
    restart();
}

void ConstructionRun::newMeasurements(SeededRandom& rng) {
    if (kind_ != ConKind::sss && kind_ != ConKind::sas) return;
    sides_ = Construction::sidesFor(kind_, rng);
    restart();
}

void ConstructionRun::next() {
    if (step_ >= steps()) return;
    ++step_;
    draw_.forward();
}

void ConstructionRun::playAll() {
    playing_ = true;
    if (!draw_.running()) next();
}

void ConstructionRun::backStep() {
    if (step_ < 1) return;
    --step_;
    draw_.setValue(1);
}

void ConstructionRun::labNext() {
    if (step_ >= steps()) return;
    playing_ = false;
    next();
}

void ConstructionRun::labPlayAll() {
    if (step_ >= steps() || playing_) return;
    playAll();
}

void ConstructionRun::labBack() {
    if (step_ < 1) return;
    playing_ = false;
    draw_.stop();
    --step_;
    draw_.setValue(1);
}

void ConstructionRun::checkMeasure() { measureOk_ = geometry::checkMeasure(con(), field_); }

void ConstructionRun::completed() {
    if (playing_) {
        if (step_ < steps()) next();
        else playing_ = false;
    }
    changed();
}

} // namespace qb::geometry
