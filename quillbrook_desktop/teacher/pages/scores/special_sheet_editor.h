#pragma once

#include "quillbrook_desktop/teacher/pages/scores/grid_sheet_editor.h"
#include "quillbrook/teacher/scores/special_sheet_model.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace qb {

// One special mark sheet (a class, a subject, a term) on the score grid:
// named columns with their own maxima, letters or numbers, CA and total per
// cent worked out as Scoreloft does, every keystroke saved in the sheet's
// draft, and the maxima of this sheet changed here. Holds nothing of its
// own: each build reads the stored draft (as the score sync keeps it) and
// the book.
class SpecialSheetEditor : public GridSheetEditor {
    Q_OBJECT
public:
    explicit SpecialSheetEditor(const SheetRef& sheet, QWidget* parent = nullptr);

    // The page hands the editor its sheet again at each of its builds.
    void setSheet(const SheetRef& sheet);

    void set(const QString& tag, const GridColumn& column, const QString& text) override;
    // Asks for new maxima of the columns in force and keeps them in the draft.
    QCoro::Task<void> changeMaxima();

    QString subtitle() const;

protected:
    void rebuild() override;
    std::optional<QList<GridColumn>> modelColumns() const override;
    QSet<QString> shownTags() const override;

private:
    QList<QWidget*> extras(const SpecialSheetModel& model);

    std::shared_ptr<const SpecialSheetModel> model_;
};

// New maxima for the columns of one special sheet: a field per column,
// "Change them" while every field reads as a number of 0 or more.
class SpecialMaximaDialog : public QDialog {
    Q_OBJECT
public:
    SpecialMaximaDialog(const QList<SpecialColumn>& columns, const QString& sheetLine, QWidget* parent = nullptr);

    const QList<QLineEdit*>& fields() const { return fields_; }
    QPushButton* mainButton() const { return main_; }
    // The fields' trimmed texts, in column order.
    QStringList answer() const;

    static QCoro::Task<std::optional<QStringList>> ask(QWidget* context, const QList<SpecialColumn>& columns,
                                                      const QString& sheetLine);

private:
    QList<QLineEdit*> fields_;
    QPushButton* main_ = nullptr;
};

} // namespace qb
