#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook_desktop/lab/lab_records.h"

#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

namespace qb {

class LabController;
class View;

// The second base of every tool's view: how scripts and the assistant read
// and drive the tool.
//
//   class ForcesTool : public View, public ToolLab {
//   public:
//       ForcesTool() : ToolLab(this) {}
//       std::vector<LabControl> labControls() const override;
//       ...
//   };
//
// The tool attaches itself to the LabController of the nearest LabScope when
// it is placed under one (its parent changes or it is first shown) and
// detaches when it is destroyed.
class ToolLab {
public:
    explicit ToolLab(View* self);
    virtual ~ToolLab();
    ToolLab(const ToolLab&) = delete;
    ToolLab& operator=(const ToolLab&) = delete;

    // What every tool supplies, built afresh from its current state on every
    // call. A tool with pages starts its controls with the "mode" choice.
    virtual std::vector<LabControl> labControls() const = 0;
    virtual std::vector<LabReading> labReadings() const = 0;
    virtual std::vector<LabDemo> labDemos() const = 0;

    // The first control with this id.
    std::optional<LabControl> labControl(const QString& id) const;

    // Accepts the raw value through the control and stores it, asking the
    // tool for a rebuild. False, with nothing changed, when the id is
    // unknown, the value refused (an action refuses every value) or the tool
    // is not mounted. A setter's failure reaches the caller.
    bool labSet(const QString& id, const Json& raw);

    // Runs an action control and asks for a rebuild when the tool is still
    // mounted. False when the id is unknown, not an action or the tool is not
    // mounted.
    bool labPress(const QString& id);

    // {"controls": [...], "readings": [...]}. While attached, a reading of
    // the current page (or of every page) that cannot be placed on screen
    // carries "shown": false.
    Json labState() const;

    // The controller the tool is attached to, or null.
    // (This, the attach and dispose steps and labState are defined beside
    // the controller, which they need whole; this header stays below it.)
    LabController* labController() const;

    // The tool's own widget, and whether it is mounted: alive and placed in
    // a window (a parent, or shown as a window of its own).
    View* labView() const { return self_; }
    bool labMounted() const;

    // The attach step: looks up the nearest LabScope and moves to its
    // controller. Runs by itself on a parent change and the first show.
    void labAttach();

    // The dispose step: leaves the controller (a playing script ends
    // quietly). Runs in ~ToolLab; a tool whose destructor tears down what
    // its controls use calls it first.
    void labDetach();

private:
    View* self_;
    QPointer<View> guard_;
    QPointer<LabController> controller_;
};

} // namespace qb
