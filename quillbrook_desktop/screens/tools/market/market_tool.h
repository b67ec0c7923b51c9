#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/market/market_diagram.h"
#include "quillbrook_desktop/screens/tools/market/market_model.h"
#include "quillbrook_desktop/screens/tools/market/market_question.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"

#include <QLineEdit>
#include <QPointer>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;

namespace qb {
class LabMark;
class StyledLabel;
class ToolScreen;
} // namespace qb

namespace qb::market {

// The demand and supply tool: ten events that shift the curves of a linear
// market, price controls on the starting market, the four elasticities from
// typed figures, and practice. Every value lives in the open tool.
class MarketTool : public View, public ToolLab {
    Q_OBJECT
public:
    // The elasticity fields, in the order of their lab ids "x1" "x2" "q1" "q2".
    enum Field { X1, X2, Q1, Q2 };

    explicit MarketTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~MarketTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The chosen event (its index in shocks()), or none.
    std::optional<int> chosenEvent() const { return event_; }
    // Chooses an event and takes its shifts; none clears the event and both
    // shifts.
    void chooseEvent(std::optional<int> index);
    double demandShift() const { return demandShift_; }
    double supplyShift() const { return supplyShift_; }
    // A slider's shift: rounded, held within ±30; the event is cleared.
    void setDemandShift(double units);
    void setSupplyShift(double units);
    // "Back to the start": both shifts 0, the event kept.
    void backToStart();
    bool shifted() const { return demandShift_ != 0 || supplyShift_ != 0; }
    // The market of the "Market" mode: the starting market shifted.
    Market now() const { return kStartMarket.shifted(demandShift_, supplyShift_); }

    PriceControl control() const { return control_; }
    // Sets the kind and starts the price at ₦22 (a ceiling) or ₦38 (a floor),
    // also when the kind does not change.
    void setControlKind(bool maximum);
    void setControlPrice(double price);

    ElasticityKind elasticity() const { return kind_; }
    void setElasticity(ElasticityKind kind);
    const QString& fieldText(Field field) const { return texts_[field]; }
    // Replaces a field's whole text (the lab's "x1" … "q2").
    void setFieldText(Field field, const QString& text);
    std::optional<ElasticityFigures> figures() const;
    QLineEdit* fieldView(Field field) const { return fields_[field]; }

    // What the diagram of a mode draws at this size: the shifted market over
    // the starting one ("market"), or the starting market under the control
    // ("controls").
    MarketDiagram diagram(const QString& mode, const QSizeF& size) const;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const MarketQuestion& question() const { return practice_->questionAs<MarketQuestion>(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> marketLeft();
    QList<QWidget*> controlsLeft();
    QList<QWidget*> elasticityLeft();
    QWidget* elasticityRight();
    QLineEdit* makeField(Field field);
    struct Drawn {
        Market now;
        std::optional<Market> before;
        std::optional<PriceControl> control;
    };
    Drawn drawn(const QString& mode) const;
    void changed() { markNeedsRebuild(); }

    std::optional<int> event_;
    double demandShift_ = 0;
    double supplyShift_ = 0;
    PriceControl control_{true, 22};
    ElasticityKind kind_ = ElasticityKind::Price;
    std::array<QString, 4> texts_{QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("100"),
                                  QStringLiteral("70")};

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    KeptViews kept_;
    std::array<QPointer<QLineEdit>, 4> fields_{};
    // The pointer's targets of the "value" reading: the result, or the prompt.
    QPointer<QWidget> valueView_, promptView_;
};

} // namespace qb::market
