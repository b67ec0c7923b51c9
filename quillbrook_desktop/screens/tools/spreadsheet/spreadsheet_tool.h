#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/sheet.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_grid.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_question.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qb {
class ToolScreen;
} // namespace qb

namespace qb::spreadsheet {

// The spreadsheet tool: three sample worksheets in a grid. The learner
// chooses a cell, types into it, fills formulas down, shows the formulas,
// and reads how a cell is worked out with the cells it uses tinted; or
// practises seven kinds of question.
class SpreadsheetTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit SpreadsheetTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~SpreadsheetTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // The actions of the buttons, fields, grid and lab.
    void pickSheet(int index);
    // Selects the cell a text names ("b3", " $B$3 "); a text that names no
    // cell of the sheet changes nothing.
    void select(const QString& text);
    void put(const QString& text);
    void fill();
    void resetSheet();
    void setFormulas(bool on);

    const Sheet& sheet() const { return sheets_[std::size_t(sheetIndex_)]; }
    const std::vector<Sheet>& sheets() const { return sheets_; }
    const QString& selected() const { return selected_; }
    const QStringList& filled() const { return filled_; }
    bool formulas() const { return formulas_; }
    PracticeState& practice() const { return *practice_; }
    // The texts of the two fields.
    const QString& cellText() const { return cellText_; }
    const QString& contentText() const { return contentText_; }

    // The "grid" reading: rows joined by " / ", cells by " | ".
    QString gridText() const;
    QString filledLine() const;

    // The parts, for tests (null while their mode is not shown).
    ToolScreen* screen() const { return screen_; }
    SheetGrid* grid() const { return grid_; }
    QLineEdit* cellField() const { return cellField_; }
    QLineEdit* contentField() const { return contentField_; }
    QPushButton* putButton() const { return putButton_; }
    QPushButton* fillButton() const { return fillButton_; }
    QPushButton* resetButton() const { return resetButton_; }
    QCheckBox* formulasSwitch() const { return formulasSwitch_; }
    ResultTile* valueTile() const { return valueTile_; }
    WorkingLine* workingLine() const { return workingLine_; }
    StyledLabel* filledLabel() const { return filledLabel_; }
    QList<ChoicesChip*> sheetChips() const;

protected:
    void rebuild() override;

private:
    QList<QWidget*> sheetLeft();
    QWidget* gridColumn();

    std::vector<Sheet> sheets_;
    int sheetIndex_ = 0;
    QString selected_ = QStringLiteral("E2");
    bool formulas_ = false;
    QStringList filled_;
    QString cellText_;
    QString contentText_;
    PracticeState* practice_ = nullptr;

    ToolScreen* screen_ = nullptr;
    QPointer<SheetGrid> grid_;
    QPointer<QLineEdit> cellField_;
    QPointer<QLineEdit> contentField_;
    QPointer<QPushButton> putButton_;
    QPointer<QPushButton> fillButton_;
    QPointer<QPushButton> resetButton_;
    QPointer<QCheckBox> formulasSwitch_;
    QPointer<ResultTile> valueTile_;
    QPointer<WorkingLine> workingLine_;
    QPointer<LabMark> workingMark_;
    QPointer<StyledLabel> filledLabel_;
    QPointer<StyledLabel> aboutLabel_;
    QList<QPointer<ChoicesChip>> chips_;
};

} // namespace qb::spreadsheet
