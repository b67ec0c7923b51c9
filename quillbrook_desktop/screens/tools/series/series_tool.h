#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/series/series_model.h"

#include <QPointer>

#include <cstdint>

class QPainter;

namespace qb {
class ResultTile;
class ScriptText;
class SliderRow;
class StyledLabel;
struct ToolArtCanvas;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::series {

// The sequences and series tool: an arithmetic progression paired into its
// sum, a geometric progression creeping to its sum to infinity, (p + qx)ⁿ
// beside Pascal's triangle, and practice whose answers are fractions. Every
// number is exact.
class SeriesTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit SeriesTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~SeriesTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The models of the current settings.
    Ap ap() const;
    Gp gp() const;
    Binomial binomial() const;
    int apTerms() const { return apN_; }
    int gpTerms() const { return gpN_; }
    int power() const { return n_; }
    int k() const { return k_; }

    // Setters as the sliders, chips and lab use them: a whole first term,
    // d to the nearest half, counts to whole numbers; n lowers k, k is held
    // at n. A ratio, p or q outside its list changes nothing.
    void setApA(double v);
    void setApD(double v);
    void setApN(double v);
    void setGpA(double v);
    void setGpN(double v);
    void setRatio(const Frac& r);
    void setP(const Frac& p);
    void setQ(const Frac& q);
    void setPower(double v);
    void setK(double v);

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    // How often the right panel's drawing was painted anew (tests).
    int drawingRenders() const { return drawing_.renders(); }

    // The terms lines: the panels' (six AP or five GP terms, then the last)
    // and the readings' (up to six, then ", ...").
    QString apTermsLine() const;
    QString gpTermsLine() const;
    QString apTermsReading() const;
    QString gpTermsReading() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> apLeft();
    QList<QWidget*> gpLeft();
    QList<QWidget*> binomialLeft();
    void paintMode(QPainter& painter, const QRectF& area);
    void fill();
    void changed() { markNeedsRebuild(); }

    double apA_ = 2, apD_ = 3;
    int apN_ = 10;
    double gpA_ = 8;
    Frac ratio_{1, 2};
    int gpN_ = 6;
    Frac p_{1}, q_{2};
    int n_ = 5, k_ = 3;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    CachedLayer drawing_;

    QPointer<SliderRow> apARow_, apDRow_, apNRow_;
    QPointer<ScriptText> apTerms_;
    QPointer<ResultTile> apTermTile_, apSumTile_;
    QPointer<WorkingLine> apTermLine_, apSumLine_, apPairLine_;

    QPointer<SliderRow> gpARow_, gpNRow_;
    QPointer<QWidget> ratioChips_;
    QPointer<ScriptText> gpTerms_;
    QPointer<ResultTile> gpTermTile_, gpSumTile_, gpInfinityTile_;
    QPointer<WorkingLine> gpTermLine_, gpSumLine_, gpInfinityLine_;
    QPointer<StyledLabel> gpNote_;

    QPointer<QWidget> pChips_, qChips_;
    QPointer<SliderRow> powerRow_, kRow_;
    QPointer<ScriptText> expansion_;
    QPointer<ResultTile> coefficientTile_;
    QPointer<WorkingLine> termLine_, chooseLine_;
};

// The catalogue tile: seven rising bars, the last in gold.
void drawSeriesTile(ToolArtCanvas& canvas);

} // namespace qb::series
