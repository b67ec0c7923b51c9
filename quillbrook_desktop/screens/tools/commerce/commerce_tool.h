#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/commerce/commerce_document.h"
#include "quillbrook_desktop/screens/tools/commerce/commerce_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qb {
class ToolScreen;
} // namespace qb

namespace qb::commerce {

// How a calculator's number moves: a plain count, a naira amount on a
// grid from its minimum, a percentage on a grid from 0, or months in
// threes.
enum class NumberKind { Plain, Money, Percent, Months };

// One of the seventeen numbers of the calculators: its lab id, the label
// of its slider and lab control, the mode that shows it, its kind, range
// and step, and its lab unit.
struct CommerceNumber {
    const char* id;
    const char* label;
    const char* mode;
    NumberKind kind;
    double min;
    double max;
    double step;
    const char* unit;
    double start;
};

// The numbers in the order of the lab's controls (and of each mode's sliders).
const std::array<CommerceNumber, 17>& commerceNumbers();

// A value as its slider leaves it: snapped to its grid (halves away from
// zero) and held within its range.
double snapNumber(const CommerceNumber& number, double v);

// The commerce calculators: an invoice, an insurance claim under the
// average clause, a shareholding and a hire purchase agreement, each worked
// on sliders and shown as a filled-in document, and practice questions in
// naira. Every value lives in the open tool.
class CommerceTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit CommerceTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~CommerceTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The number with this lab id (0 for an unknown id), and setting it as
    // its slider does: snapped and held within its range.
    double value(const char* id) const;
    void setValue(const char* id, double v);

    Invoice invoice() const;
    Cover cover() const;
    Holding holding() const;
    HirePurchase hirePurchase() const;
    // The document of a calculator mode; none in practice.
    std::optional<CommerceDocument> document() const;
    std::optional<CommerceDocument> documentFor(const QString& mode) const;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const CommerceQuestion& question() const { return practice_->questionAs<CommerceQuestion>(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> modeLeft(const QString& mode);
    QWidget* modeRight(const QString& mode);
    int indexOf(const char* id) const;
    void changed() { markNeedsRebuild(); }

    std::array<double, 17> values_{};
    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    KeptViews kept_;
};

} // namespace qb::commerce
