#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/qualitative/qa_model.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <optional>

#include <QComboBox>
#include <QPushButton>
class QScrollArea;

namespace qb {
class ToolCanvas;
}

namespace qb::qa {

// The qualitative-analysis tool: salt X, not named, the bench tests with a
// drawing of each outcome, a table of observations with one picked
// inference per row, and the naming of the two ions.
class QualitativeTool : public View, public ToolLab {
    Q_OBJECT
public:
    // One row of the table of results.
    struct Row {
        QaTest test;
        Outcome outcome;
        QStringList choices;  // drawn once, when the row is made
        std::optional<QString> picked{};
    };

    // Frames and time (the scroll to a row) come from Qt's timer and the
    // system clock unless given.
    explicit QualitativeTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                             const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~QualitativeTool() override;

    // How long the table takes to bring the row on the bench into view.
    static constexpr int kScrollMs = 250;

    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    int saltIndex() const { return salt_; }
    const Salt& salt() const { return salts()[salt_]; }
    const QList<Row>& rows() const { return rows_; }
    std::optional<int> current() const { return current_; }
    std::optional<Cation> cation() const { return cation_; }
    std::optional<Anion> anion() const { return anion_; }
    std::optional<bool> verdict() const { return verdict_; }
    bool revealed() const { return revealed_; }

    // Makes this salt X and starts afresh: the table emptied, nothing chosen.
    void use(int index);
    // Another salt, never the one on screen.
    void newSalt();
    // Does a test offered for the salt: a new row, or the test's row brought back.
    void doTest(QaTest test);
    // Picks an inference of a row that has no pick yet.
    void pick(int row, const QString& inference);
    void setCation(std::optional<Cation> c);
    void setAnion(std::optional<Anion> a);
    // Judges the named ions; nothing unless both are chosen.
    void check();
    // "Show me": tells what X is after a wrong check.
    void reveal();

    // The verdict line under "Check"; empty while there is none.
    QString verdictLine() const;
    // The hint under "Name the ions in X".
    QString hint() const;

    // The parts, for tests and the lab's pointer.
    QWidget* saltCard() const { return saltCard_; }
    QWidget* benchPanel() const { return benchPanel_; }
    QComboBox* cationBox() const { return cationBox_; }
    QComboBox* anionBox() const { return anionBox_; }
    QPushButton* checkButton() const { return checkButton_; }
    QPushButton* revealButton() const { return revealButton_; }
    QWidget* rowWidget(int row) const;
    QWidget* testTile(QaTest test) const;
    QScrollArea* tableScroll() const { return tableScroll_; }

protected:
    void rebuild() override;

private:
    QWidget* makeLeft();
    QWidget* makeTable();
    QWidget* makeRow(int index);
    void changed() { markNeedsRebuild(); }
    // Starts the scroll that brings the bench row into view (its top a
    // tenth of the way down the table), once the rebuilt table is laid out.
    void startScroll();
    void onFrame(qint64 elapsedMs);
    // Where the table's scroll bar brings the row's top to a tenth of the
    // viewport, within the bar's range.
    int scrollTarget(int row) const;

    SeededRandom rng_;
    int salt_ = 0;
    QList<Row> rows_;
    std::optional<int> current_;
    std::optional<Cation> cation_;
    std::optional<Anion> anion_;
    std::optional<bool> verdict_;
    bool revealed_ = false;
    bool scrollPending_ = false;
    FrameClock frames_;
    std::optional<int> scrollRow_;  // the row the table is scrolling to
    int scrollFrom_ = 0;

    QScrollArea* leftScroll_ = nullptr;
    QScrollArea* tableScroll_ = nullptr;
    QWidget* benchPanel_ = nullptr;
    ToolCanvas* bench_ = nullptr;
    QPointer<QWidget> saltCard_;
    QPointer<QComboBox> cationBox_, anionBox_;
    QPointer<QPushButton> checkButton_, revealButton_;
    QList<QPointer<QWidget>> rowWidgets_;
    std::map<QaTest, QPointer<QWidget>> tiles_;
};

} // namespace qb::qa
