#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/lab/tool_lab.h"

#include <QString>

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;

namespace qb {
template <typename T>
class Choices;
class ResultTile;
class SliderRow;
} // namespace qb

namespace qb::test {

// A small tool for testing the lab protocol, built from the tools' own
// controls: a gas in a cylinder with two pages, "pressure" and "practise"
// (picked with Choices), and one control of every kind, each shown the way
// the lab contract finds it.
//
// Pressure page (in a scroll area): the "Volume" slider row (number 1 .. 10,
// step 0.5, "L"), the gas as Choices (choice), "Heat" (a check box,
// toggle), "Reset" (a button, action), the "Note" field (text); the
// "Pressure" reading in a ResultTile, and the "Log" reading in a LabMark far
// below the fold. The "Temperature" reading has no widget. Practise page:
// "Another question" and the "Question" reading in a LabMark; "Their answer"
// has no widget.
class LabSampleTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit LabSampleTool(QWidget* parent = nullptr);
    ~LabSampleTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // State, open for tests.
    QString mode = QStringLiteral("pressure");
    double volume = 4;
    QString gas = QStringLiteral("he");
    bool heat = false;
    QString note;
    int question = 1;
    int resets = 0;
    int volumeSets = 0;              // calls of the volume's setter
    std::vector<LabControl> extra;   // appended to the controls

    QScrollArea* scroll() const { return scroll_; }
    QWidget* logMark() const { return logMark_; }
    // The button of gas option i (Helium, Neon) in the form shown.
    QAbstractButton* gasOption(int i) const;
    SliderRow* volumeRow() const { return volumeRow_; }
    ResultTile* pressureTile() const { return pressureTile_; }

protected:
    void rebuild() override;

private:
    QStackedWidget* pages_;
    QScrollArea* scroll_;
    Choices<QString>* modes_;
    SliderRow* volumeRow_;
    Choices<QString>* gases_;
    QCheckBox* heatBox_;
    QLineEdit* noteField_;
    ResultTile* pressureTile_;
    QWidget* logMark_;
    QLabel* questionText_;
};

} // namespace qb::test
