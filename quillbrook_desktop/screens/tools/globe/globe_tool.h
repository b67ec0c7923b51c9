#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/globe/globe_model.h"
#include "quillbrook_desktop/screens/tools/globe/globe_question.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace qb {
class ToolScreen;
}

namespace qb::globe {

// The globe drawing, turned by dragging: each move hands the pointer's
// movement in pixels to `onDrag`.
class GlobePaper : public QWidget {
    Q_OBJECT
public:
    GlobePaper(std::function<void(QPainter&, const QSizeF&)> paint, std::function<void(double, double)> onDrag,
               QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::function<void(QPainter&, const QSizeF&)> paint_;
    std::function<void(double, double)> onDrag_;
    QPointF last_;
};

// The latitude and longitude tool: distances along parallels and meridians,
// nautical miles, the great circle and local time on a turnable globe, and
// typed practice. Every value lives in the open tool only.
class GlobeTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit GlobeTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~GlobeTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const EarthQuestion& question() const { return practice_->questionAs<EarthQuestion>(); }
    // The globe while a drawing mode is shown; null in Practise.
    GlobePaper* paper() const { return paper_; }

    double spin() const { return spin_; }
    double tilt() const { return tilt_; }
    // What the globe shows in the current mode.
    GlobeScene scene() const;
    // Turns the view by a drag of (dx, dy) pixels.
    void drag(double dx, double dy);

protected:
    void rebuild() override;

private:
    enum class Angle { lat, pLong, qLong, mLong, m1, m2, aLong, bLong };
    double& angle(Angle which);
    // Stores a whole degree and re-centres the view.
    void setAngle(Angle which, double value);
    void setClock(double hours);
    // Turns the view to frame the mode's points.
    void centre();
    QWidget* angleRow(const QString& label, bool latitude, Angle which, double min, double max);
    QWidget* paperPanel();
    QList<QWidget*> parallelsLeft();
    QList<QWidget*> meridiansLeft();
    QList<QWidget*> timeLeft();

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    KeptViews kept_;
    QPointer<GlobePaper> paper_;
    CachedLayer sea_;  // the globe's sea, which does not turn
    QPointer<QWidget> greatCircleNote_;
    QPointer<QWidget> clockRow_;

    double spin_ = 0, tilt_ = 0;
    double lat_ = 30, pLong_ = 3, qLong_ = 33;
    double mLong_ = 8, m1_ = 6, m2_ = -30;
    double aLong_ = 0, bLong_ = 60, clock_ = 12;
};

} // namespace qb::globe
