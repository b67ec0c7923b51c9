#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/tools/atom/atom_model.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>

#include <cstdint>

namespace qb {
class LabMark;
class ResultTile;
class ScriptText;
class StyledLabel;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::atom {

// The atom builder: build an atom or ion of one of the first twenty
// elements on a turning Bohr model, weigh an element's isotopes into its
// relative atomic mass, and practise. The electrons turn only while motion
// is allowed.
class AtomTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit AtomTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~AtomTool() override;

    // Where the turning electrons' frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Atom atom() const { return {protons_, neutrons_, electrons_}; }
    // As the Protons slider: the element's commonest neutral atom.
    void setProtons(int protons);
    void setNeutrons(int neutrons);
    void setElectrons(int electrons);
    const QString& isotopeElement() const { return isotopeElement_; }
    const Isotopes& isotopes() const { return isotopes_; }
    // The element's row of the table, its shares as the table has them.
    void setIsotopeElement(const QString& name);
    // The first isotope's share (the second takes the rest); nothing for an
    // element with three isotopes.
    void setShare(double share);
    // The label of the share's slider and lab control.
    QString shareLabel() const;
    QString shareText() const;

    // Seconds of the turning electrons, and whether they turn.
    double turn() const { return turn_; }
    bool turning() const { return frames_.running(); }
    int paints() const { return paints_; }

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const AtomQuestion& question() const;
    SliderRow* shareRow() const { return shareRow_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> buildLeft();
    QList<QWidget*> isotopesLeft();
    void paintModel(QPainter& painter, const QRectF& area);
    void followMotion();
    // Brings the shown columns up to date with the state.
    void fill();
    void onFrame(qint64 elapsedMs);
    void changed();
    QString ramText() const;
    QString ramWorking() const;
    QString isotopesText() const;

    int protons_ = 6;
    int neutrons_ = 6;
    int electrons_ = 6;
    QString isotopeElement_ = QStringLiteral("Chlorine");
    Isotopes isotopes_;
    double turn_ = 0;
    int paints_ = 0;
    FrameClock frames_;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    // The build column.
    QPointer<SliderRow> protonsRow_, neutronsRow_, electronsRow_;
    QPointer<StyledLabel> nameLabel_;
    QPointer<ScriptText> whatText_;
    QPointer<ResultTile> numberTile_, massTile_, chargeTile_;
    QPointer<WorkingLine> elementLine_, massLine_, chargeLine_, shellsLine_;
    QPointer<StyledLabel> foundLabel_;
    QPointer<ScriptText> tendencyText_;
    // The isotopes column.
    QPointer<QWidget> chips_;
    QPointer<SliderRow> shareRow_;
    QPointer<ResultTile> ramTile_;
    QPointer<WorkingLine> ramLine_;
    QPointer<LabMark> isotopesMark_;
};

} // namespace qb::atom
