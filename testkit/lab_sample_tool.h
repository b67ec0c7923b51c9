#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/tools/lab/lab_labelled.h"
#include "quillbrook_desktop/screens/tools/lab/tool_lab.h"

#include <QString>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QStackedWidget;

namespace qb {
class ChoiceBox;
}

namespace qb::test {

// A slider with its label, standing in for the tools' slider row: it tells
// the lab player it shows a number control's label.
class LabSampleSlider : public QWidget, public LabLabelled {
    Q_OBJECT
public:
    LabSampleSlider(const QString& label, QWidget* parent = nullptr);
    QSlider* slider() const { return slider_; }
    unsigned labKinds() const override { return LabLabelled::Number; }
    QString labLabel() const override { return label_; }

private:
    QString label_;
    QSlider* slider_;
};

// A small tool for testing the lab protocol: a gas in a cylinder with two
// pages, "pressure" and "practise", and one control of every kind, each shown
// the way the lab contract finds it.
//
// Pressure page (in a scroll area): the "Volume" slider (number 1 .. 10,
// step 0.5, "L"), the gas as two ChoiceBoxes (choice), "Heat" (a check
// box, toggle), "Reset" (a button, action), the "Note" field (text); the
// "Pressure" reading in a LabMark, and the "Log" reading far below the fold.
// The "Temperature" reading has no widget. Practise page: "Another question"
// and the "Question" reading; "Their answer" has no widget.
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
    ChoiceBox* gasBox(int i) const { return gasBoxes_[i]; }

protected:
    void rebuild() override;

private:
    QStackedWidget* pages_;
    QScrollArea* scroll_;
    QPushButton* pressureTab_;
    QPushButton* practiseTab_;
    LabSampleSlider* volumeRow_;
    ChoiceBox* gasBoxes_[2];
    QCheckBox* heatBox_;
    QLineEdit* noteField_;
    QLabel* pressureText_;
    QWidget* logMark_;
    QLabel* questionText_;
};

} // namespace qb::test
