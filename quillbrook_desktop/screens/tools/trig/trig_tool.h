#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/screens/tools/trig/trig_model.h"
#include "quillbrook_desktop/screens/tools/trig/trig_question.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qb {
class ResultTile;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::trig {

// The any-angle drawing: the unit circle and the graphs, where a press or
// drag within 1.4 radii of the centre sets θ to a whole degree.
class UnitCircle : public QWidget {
    Q_OBJECT
public:
    UnitCircle(std::function<double()> angle, std::function<void(int)> onAngle, QWidget* parent = nullptr);
    CircleLayout layout() const { return CircleLayout(QSizeF(size())); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pressAt(const QPointF& at);
    std::function<double()> angle_;
    std::function<void(int)> onAngle_;
    CachedLayer still_;
};

// The trigonometry tool: SOH CAH TOA on a triangle, a tower and a cliff;
// the sine and cosine rules; any angle round the unit circle; and practice.
// Every value lives in the open tool only.
class TrigTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit TrigTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~TrigTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Scene scene() const { return scene_; }
    TriSide known() const { return known_; }
    double theta() const { return theta_; }
    double side() const { return side_; }
    RightTriangle triangle() const { return {known_, theta_, side_}; }
    // Loads the picture's usual question.
    void setScene(Scene scene);
    // Moves the given length to another side of the same triangle.
    void setKnown(TriSide side);
    void setTheta(double degrees);
    void setSide(double length);

    TriangleGiven given() const { return given_; }
    const std::array<double, 3>& values(TriangleGiven given) const;
    SolvedTriangle solved() const;
    void setGiven(TriangleGiven given);
    // Switches to that case and sets its value at `index`; in the aas case B
    // is then held to at most 170° − A.
    void setRule(TriangleGiven given, int index, double value);

    double angle() const { return angle_; }
    AngleReading reading() const { return {angle_}; }
    void setAngle(double degrees);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const TrigQuestion& question() const;
    // The any-angle drawing while that mode is shown.
    UnitCircle* unitCircle() const { return circle_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> rightLeft();
    QList<QWidget*> rulesLeft();
    QList<QWidget*> circleLeft();
    QWidget* circleRight();
    void changed() { markNeedsRebuild(); }
    void fill();
    void fillRight();
    void fillRules();
    void fillCircle();

    Scene scene_ = Scene::triangle;
    TriSide known_ = TriSide::hypotenuse;
    double theta_ = 30;
    double side_ = 10;
    TriangleGiven given_ = TriangleGiven::sas;
    std::array<double, 3> sas_{7, 9, 50};
    std::array<double, 3> sss_{7, 8, 10};
    std::array<double, 3> aas_{40, 65, 10};
    double angle_ = 150;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The ratios column.
    QPointer<Choices<Scene>> sceneChoice_;
    QPointer<Choices<TriSide>> knownChoice_;
    QPointer<SliderRow> thetaRow_, sideRow_;
    std::array<QPointer<ResultTile>, 3> sideTiles_{};
    std::array<QPointer<WorkingLine>, 3> rightLines_{};
    QPointer<StyledLabel> sceneNote_;
    QPointer<QWidget> rightPanel_;
    // The rules column.
    QPointer<Choices<TriangleGiven>> givenChoice_;
    QPointer<StyledLabel> givenNote_;
    std::array<QPointer<SliderRow>, 3> ruleRows_{};
    QPointer<QWidget> ruleResults_;
    std::array<QPointer<ResultTile>, 3> ruleSides_{}, ruleAngles_{};
    QPointer<ResultTile> areaTile_;
    std::array<QPointer<WorkingLine>, 5> ruleLines_{};
    QPointer<QWidget> rulesPanel_;
    // The any-angle column and drawing.
    QPointer<SliderRow> angleRow_;
    std::array<QPointer<ResultTile>, 3> ratioTiles_{};
    QPointer<StyledLabel> where_;
    std::array<QPointer<WorkingLine>, 3> ratioLines_{};
    QPointer<WorkingLine> exactLine_;
    QPointer<UnitCircle> circle_;
};

} // namespace qb::trig
