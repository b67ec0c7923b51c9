#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/geometry/bearings.h"
#include "quillbrook_desktop/screens/tools/geometry/step_draw.h"
#include "quillbrook_desktop/screens/tools/geometry/theorems.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>
#include <optional>

class QComboBox;
class QPainter;
class QPushButton;
class QVBoxLayout;

namespace qb {
class Panel;
class PracticeField;
class ResultTile;
class SliderRow;
class StyledLabel;
class ToolScreen;
class WorkingLine;
template <typename T>
class Choices;
} // namespace qb

namespace qb::geometry {

// The geometry tool: ruler-and-compasses constructions drawn step by step
// (with a measured triangle to check), seven circle theorems whose points
// are dragged round the circle, and two-leg bearings to explore and
// practise. Every mode keeps its state while another is shown.
class GeometryTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit GeometryTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~GeometryTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // Where the step drawing's frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    ConstructionRun& run() { return run_; }
    const ConstructionRun& run() const { return run_; }
    Theorem theorem() const { return theorem_; }
    const PointMap& points() const { return points_; }
    const std::optional<QString>& dragging() const { return dragging_; }
    Journey journey() const { return {d1_, b1_, d2_, b2_}; }
    bool practising() const { return practise_; }
    PracticeState& practice() const { return *practice_; }
    const BearingQuestion& question() const;
    ToolScreen* screen() const { return screen_; }
    // How often the paper's still layer was painted anew (tests).
    int paperRenders() const { return paperStill_.renders(); }

    // The mode Parts' operations, also for the lab.
    void chooseKind(ConKind kind);
    void chooseTheorem(Theorem t);
    // A drag or the lab moving a point under the theorem's rules.
    void movePoint(const QString& name, QPointF unit);
    void placePoint(const QString& name, double degrees);
    double pointAngle(const QString& name) const;
    void setLeg(double d1, double b1, double d2, double b2);
    void setPractise(bool on);

    // The parts, for tests and anchors.
    QComboBox* constructionMenu() const;
    QWidget* stepCard() const { return stepCard_; }
    Panel* measurePanel() const;
    PracticeField* measureField() const;
    StyledLabel* measureVerdict() const;
    QWidget* statementPanel() const { return statementPanel_; }
    QWidget* measuredPanel() const { return measuredPanel_; }
    QWidget* resultsCard() const { return resultsCard_; }
    QWidget* questionCard() const { return questionCard_; }
    QWidget* drawing() const;

protected:
    void rebuild() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> constructionLeft();
    QList<QWidget*> theoremLeft();
    QList<QWidget*> bearingLeft();
    void paintMode(QPainter& painter, const QRectF& area);
    void fillConstruction();
    void fillSteps();
    void fillTheorem();
    void fillBearings();
    void checkMeasure();
    void changed() { markNeedsRebuild(); }
    void watchPaper();

    ConstructionRun run_;
    Theorem theorem_ = Theorem::centre;
    PointMap points_ = theoremStart(Theorem::centre);
    std::optional<QString> dragging_;
    double d1_ = 5, b1_ = 60, d2_ = 8, b2_ = 150;
    bool practise_ = false;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    // The grid and the finished steps: only the newest step is painted on
    // each frame.
    CachedLayer paperStill_;

    // The constructions column.
    QPointer<QComboBox> combo_;
    QPointer<QPushButton> newSides_, nextButton_, playButton_, backButton_, againButton_;
    QPointer<QWidget> stepsBox_, stepCard_;
    QPointer<Panel> measurePanel_;
    QPointer<StyledLabel> measureAsk_, measureVerdict_;
    QPointer<PracticeField> measureField_;
    QString cardsKey_;
    int cardsStep_ = -1;
    // The theorems column.
    QPointer<QWidget> theoremChips_, statementPanel_, measuredPanel_;
    QPointer<StyledLabel> statement_;
    QPointer<QVBoxLayout> measuredRows_;
    QPointer<QObject> watchedCanvas_;
    // The bearings column.
    QPointer<QWidget> exploreBox_, practiseBox_, resultsCard_, questionCard_, workingBox_, questionWorking_;
    QPointer<SliderRow> d1Row_, b1Row_, d2Row_, b2Row_;
    QPointer<ResultTile> distanceTile_, bearingTile_, backTile_;
    QList<QPointer<WorkingLine>> workingLines_;
    QList<QPointer<WorkingLine>> questionLines_;
    QPointer<StyledLabel> questionAnswer_;
    QPointer<Choices<bool>> practiseSwitch_;
    int shownSerial_ = -1;
};

} // namespace qb::geometry
