#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/figures/figures_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QColor>
#include <QWidget>

#include <cstdint>

namespace qb {
class ToolScreen;
struct ToolArtCanvas;
} // namespace qb

namespace qb::figures {

// The colour of a rhyme letter: purple, teal, orange, green by (letter − A)
// mod 4.
QColor rhymeColour(QChar letter);
// The foot boxes of a line: its syllables in runs of the foot's length, a
// shorter last run holding any left over.
std::vector<std::vector<Syllable>> footBoxes(const MetreLine& line);
// A stanza line split after its last space: the lead and the end word.
std::pair<QString, QString> splitLastWord(const QString& line);

// One foot of a scanned line: its syllable columns in a lilac-bordered box.
class FootBox : public QWidget {
    Q_OBJECT
public:
    explicit FootBox(QWidget* row, QWidget* parent = nullptr);
    const BoxDecoration& decoration() const { return look_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BoxDecoration look_;
};

// The figures-of-speech tool: 24 devices by family with marked examples,
// six lines scanned for their metre, four rhyme schemes, and practice.
class FiguresTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit FiguresTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~FiguresTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const PracticeQuestion& question() const { return practice_->question(); }

    const Figure& figure() const { return *figure_; }
    const MetreLine& line() const { return *line_; }
    const Stanza& stanza() const { return *stanza_; }
    void setFigure(const Figure& f);
    void setLine(const MetreLine& l);
    void setStanza(const Stanza& s);

protected:
    void rebuild() override;

private:
    QList<QWidget*> devicesLeft();
    QWidget* devicesRight();
    QList<QWidget*> metreLeft();
    QWidget* metreRight();
    QList<QWidget*> rhymeLeft();
    QWidget* rhymeRight();
    void changed() { markNeedsRebuild(); }

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    const Figure* figure_;
    const MetreLine* line_;
    const Stanza* stanza_;
};

// The catalogue tile: lines of a passage with one phrase picked out.
void drawFiguresTile(ToolArtCanvas& c);

} // namespace qb::figures
