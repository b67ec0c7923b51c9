#pragma once

#include "quillbrook_desktop/teacher/pages/scores/grid_sheet_editor.h"
#include "quillbrook/teacher/scores/normal_sheet_model.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace qb {

// One normal mark sheet (a class, a subject, the end of a term) on the
// score grid: CA and total worked out as Scoreloft does at every keystroke,
// each keystroke saved in the sheet's draft, and the maximum scores, the
// template and filling from a test at hand. Holds nothing of its own: each
// build reads the stored draft (as the score sync keeps it) and the book.
class NormalSheetEditor : public GridSheetEditor {
    Q_OBJECT
public:
    explicit NormalSheetEditor(const SheetRef& sheet, QWidget* parent = nullptr);

    // The page hands the editor its sheet again at each of its builds (a
    // new book, the same key); the editor rebuilds.
    void setSheet(const SheetRef& sheet);

    void set(const QString& tag, const GridColumn& column, const QString& text) override;
    // Opens the maxima dialog to make (create) or change the sheet.
    QCoro::Task<void> maxima(bool create);
    // Asks, then goes back to the admin's template when the sheet is sent.
    QCoro::Task<void> reset();

    QString subtitle(int shown, int hidden) const;

protected:
    void rebuild() override;
    std::optional<QList<GridColumn>> modelColumns() const override;
    QSet<QString> shownTags() const override;

private:
    QWidget* firstScores();
    QList<QWidget*> extras(const NormalSheetModel& model);
    QList<ScoreStudent> shownStudents(const NormalClass& klass) const;

    std::shared_ptr<const NormalSheetModel> model_;
    // The model over the draft a keystroke has just saved, made from the one
    // before so that only the typed row is worked out again; the next build
    // shows it while that draft is still the stored one.
    std::shared_ptr<const NormalSheetModel> next_;
    QSet<QString> typedRows_; // the rows typed into since the last build
};

} // namespace qb
