#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

namespace qb {
class ResultTile;
class SliderRow;
class ToolScreen;
} // namespace qb

namespace qb::test {

// A stand-in study tool built from the screen and practice pattern the way a
// real one is: two drawing modes, "moments" (a loaded beam) and "pendulum",
// and "practise" with three kinds of question: a moment (numeric, "N m"), a
// pendulum's period (numeric, "s") and which quantity is a vector (choice).
// Tolerance max(1 %, 0.01); answers at two places.
class PatternSampleTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit PatternSampleTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~PatternSampleTool() override;

    // The tool's question class: `random` and `make`.
    static PracticeQuestion random(SeededRandom& rng, std::optional<int> previous);
    static PracticeQuestion make(int kind, SeededRandom& rng);
    static constexpr int kKinds = 3;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }

    // State, open for tests.
    double load = 20;      // N, at 2 m from the pivot
    double length = 1;     // m
    QString bob = QStringLiteral("steel");  // or "wood": the period does not care
    int beamPaints = 0;    // times the beam was painted

protected:
    void rebuild() override;

private:
    QList<QWidget*> momentsLeft();
    QList<QWidget*> pendulumLeft();
    void paintBeam(QPainter& painter, const QRectF& area);
    void paintPendulum(QPainter& painter, const QRectF& area) const;
    QString momentText() const;
    QString periodText() const;

    PracticeState* practice_;
    ToolScreen* screen_;
    QPointer<SliderRow> loadRow_;
    QPointer<ResultTile> momentTile_;
    QPointer<SliderRow> lengthRow_;
    QPointer<ResultTile> periodTile_;
    QPointer<QWidget> bobSection_;
};

} // namespace qb::test
