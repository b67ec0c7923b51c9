#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/venn/venn_paint.h"
#include "quillbrook_desktop/screens/tools/venn/venn_problem.h"

#include <QList>
#include <QPointer>

#include <cstdint>
#include <optional>

class QPainter;
class QPushButton;

namespace qb {
class LabMark;
class Panel;
class StyledLabel;
class ToolScreen;
} // namespace qb

namespace qb::venn {

// The sets and Venn diagrams tool: the regions a set expression shades (with
// the twin that shades the same ones and its law), a quiz on which set is
// shaded, and word problems filled in a region at a time.
class VennTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit VennTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~VennTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The shading: the number of sets brings its list's first expression and
    // a new quiz expression; an expression of the other list switches the
    // count but keeps the expression.
    void setSets(int count);
    void setQuiz(bool on);
    void setExpression(const SetExpr& e);
    // The quiz: a pick counts once, until "Next".
    void pick(const SetExpr& e);
    void newWhich();
    int sets() const { return sets_; }
    bool quiz() const { return quiz_; }
    const SetExpr& expression() const { return expr_; }
    const SetExpr& which() const { return which_; }
    const std::optional<SetExpr>& picked() const { return picked_; }
    const QList<SetExpr>& list() const { return SetExpr::listFor(sets_); }

    // The problems: another of a new kind, one more region, every region.
    void nextProblem();
    void fillOne();
    void fillAll();
    void check(const QString& typed);
    const VennProblem& problem() const { return problem_; }
    int filled() const { return filled_; }
    bool allFilled() const { return filled_ >= int(problem_.order.size()); }
    const std::optional<bool>& verdict() const { return verdict_; }

    // The drawing as the right panel shows it now.
    VennDrawing drawing() const;
    ToolScreen* screen() const { return screen_; }
    PracticeField* answerField() const { return field_; }
    QList<PracticeOption*> quizButtons() const;

    // The readings' texts.
    QString shadedText() const;
    QString twinText() const;
    QString filledText() const;
    QString answerText() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> shadeLeft();
    QList<QWidget*> problemsLeft();
    void fill();
    void changed() { markNeedsRebuild(); }

    SeededRandom rng_;
    int sets_ = 2;
    SetExpr expr_;
    bool quiz_ = false;
    SetExpr which_;
    std::optional<SetExpr> picked_;
    VennProblem problem_;
    int filled_ = 0;
    QString typed_;
    std::optional<bool> verdict_;

    ToolScreen* screen_ = nullptr;
    QString shownShape_;

    QPointer<QWidget> setsSwitch_, viewSwitch_;
    QPointer<QWidget> showView_, quizView_;
    QPointer<QWidget> chipsBox_;
    QList<QPointer<QWidget>> chips_;
    QPointer<StyledLabel> exprName_, exprShaded_, exprTwin_;
    QPointer<Panel> rosePanel_;
    QPointer<LabMark> shadedMark_, twinMark_;
    QPointer<QWidget> quizBox_;
    QList<QPointer<PracticeOption>> quizButtons_;
    QPointer<StyledLabel> quizVerdict_;
    QPointer<QWidget> quizNext_;

    QPointer<StyledLabel> problemText_;
    QPointer<PracticeField> field_;
    QPointer<QPushButton> fillButton_, showButton_;
    QPointer<StyledLabel> problemVerdict_;
    QPointer<Panel> workingPanel_;
    QPointer<QWidget> workingLines_;
    QPointer<StyledLabel> answerLine_;
    QPointer<LabMark> answerMark_;
};

} // namespace qb::venn
