#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/genetics/genetics_model.h"
#include "quillbrook_desktop/screens/tools/genetics/punnett_view.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

// Whole: moc's code reads the QPointer<QComboBox>, which needs the class.
#include <QComboBox>
#include <QPointer>

#include <cstdint>
#include <optional>

#include <QComboBox>
class QPushButton;
class QVBoxLayout;

namespace qb {
class Panel;
class PracticeOption;
class StyledLabel;
struct ToolArtCanvas;
class ToolScreen;
} // namespace qb

namespace qb::genetics {

// The genetics cross lab: pick two parents for one of five kinds of cross
// and see the gametes, the Punnett square and the ratios, take the F2 of a
// uniform F1, and answer questions whose cross is shown once answered.
class GeneticsTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit GeneticsTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~GeneticsTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    CrossKind kind() const { return kind_; }
    const Trait& trait() const { return traits()[std::size_t(trait_)]; }
    int generation() const { return generation_; }
    const std::optional<Genotype>& selfed() const { return selfed_; }
    bool practising() const;

    // The cross of "Make a cross": the picked parents, or the F1 with itself.
    Cross cross() const;
    // The picked parents' cross, even while the F2 is shown.
    Cross pickedCross() const;
    // Whether the F2 button is offered: a uniform F1 of a monohybrid or
    // incomplete cross of the picked parents.
    bool f2Offered() const;
    void takeF2();
    void backToParents();
    // Sets the kind and its opening parents; the same kind resets too.
    void useKind(CrossKind kind);
    void setTrait(int index);
    // A parent from a typed genotype (ᴺ, ⁿ and spaces allowed, either order,
    // case counting); false and nothing changed when none matches.
    bool setParent(const QString& typed, bool first);
    void setParentIndex(int index, bool first);

    // The current question, drawn at its first use.
    const GeneticsQuestion& question() const;
    const std::optional<QString>& picked() const { return picked_; }
    // Picks an option once per question.
    void pick(const QString& option);
    void anotherQuestion();
    // The verdict line shown after a pick; empty before.
    QString verdict() const;

    ToolScreen* screen() const { return screen_; }
    PunnettView* punnettView() const { return punnett_; }
    QComboBox* traitBox() const { return traitBox_; }
    QWidget* parentsPanel() const;
    QList<PracticeOption*> options() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> crossLeft();
    QList<QWidget*> practiseLeft();
    QWidget* rightSide();
    void fill();
    void fillParents();
    void fillCard();
    QWidget* ratiosPanel(const Cross& cross);
    std::optional<Cross> shownCross() const;
    void changed() { markNeedsRebuild(); }
    SeededRandom& rng() const;

    CrossKind kind_ = CrossKind::monohybrid;
    int trait_ = 0;
    int parent1_ = 1;
    int parent2_ = 1;
    int generation_ = 1;
    std::optional<Genotype> selfed_;
    std::uint64_t seed_;
    mutable std::optional<SeededRandom> rng_;
    mutable std::optional<GeneticsQuestion> q_;
    int serial_ = 0;
    std::optional<QString> picked_;

    ToolScreen* screen_ = nullptr;
    // What each part last showed: a rebuild remakes only the parts whose
    // state moved.
    QString parentsShown_, crossRatiosShown_, cardShown_, rightShown_;
    QPointer<QWidget> kindChips_;
    QPointer<QWidget> traitSection_;
    QPointer<QComboBox> traitBox_;
    QPointer<QVBoxLayout> parentsBox_;
    QPointer<Panel> parentsPanel_;
    QPointer<QVBoxLayout> crossRatiosBox_;
    QPointer<QVBoxLayout> cardBox_;
    QPointer<Panel> questionCard_;
    QPointer<QWidget> ratiosPanel_;
    QPointer<QVBoxLayout> rightBox_;
    QPointer<PunnettView> punnett_;
};

// The catalogue tile: a 2 × 2 square with its alleles and "3 : 1".
void drawGeneticsTile(ToolArtCanvas& c);

} // namespace qb::genetics
