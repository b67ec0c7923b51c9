#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/sun/sun_model.h"
#include "quillbrook_desktop/screens/tools/sun/sun_question.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace qb {
class ToolScreen;
}

namespace qb::sun {

// The earth and the sun tool: the seasons from the tilted axis, the midday
// sun and the length of the day anywhere, eclipses, and practice. Every
// value lives in the open tool only.
class SunTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit SunTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~SunTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const SunQuestion& question() const { return practice_->questionAs<SunQuestion>(); }
    // The night-sky panel of the drawing modes; null in Practise.
    Panel* bench() const { return bench_; }

    int day() const { return day_; }
    double lat() const { return lat_; }
    Eclipse eclipse() const { return eclipse_; }
    double dec() const { return declination(day_); }
    // A whole day within 1 … 365.
    void setDay(double day);
    // The nearest half degree within −90 … 90.
    void setLat(double lat);
    void setEclipse(Eclipse e);

protected:
    void rebuild() override;

private:
    QWidget* dateSlider();
    QWidget* jumps();
    QWidget* drawing(const QString& mode);
    QList<QWidget*> seasonsLeft();
    QList<QWidget*> noonLeft();
    QList<QWidget*> eclipsesLeft();

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    KeptViews kept_;
    QPointer<Panel> bench_;
    QPointer<QWidget> canvas_;

    int day_ = 172;
    double lat_ = 6.5;
    Eclipse eclipse_ = Eclipse::solar;
};

} // namespace qb::sun
