#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/teacher/scores/normal_sheet_model.h"
#include "quillbrook_desktop/teacher/scores/sheet_ref.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace qb {

class ScoreGrid;
class SheetBar;

// One normal mark sheet (a class, a subject, the end of a term) on the
// score grid: CA and total worked out as Scoreloft does at every keystroke,
// each keystroke saved in the sheet's draft, and the maximum scores, the
// template and filling from a test at hand. Holds nothing of its own: each
// build reads the stored draft (as the score sync keeps it) and the book.
class NormalSheetEditor : public View {
    Q_OBJECT
public:
    explicit NormalSheetEditor(const SheetRef& sheet, QWidget* parent = nullptr);

    // The page hands the editor its sheet again at each of its builds (a
    // new book, the same key); the editor rebuilds.
    void setSheet(const SheetRef& sheet);
    const SheetRef& sheet() const { return *sheet_; }

    SheetBar* bar() const { return bar_; }
    ScoreGrid* grid() const { return grid_; }
    // The grid's key: the sheet's key and the column ids.
    const QString& gridKey() const { return gridKey_; }

    // Types a cell's whole text into the draft and saves it (no notify).
    void set(const QString& tag, const GridColumn& column, const QString& text);
    // Opens the maxima dialog to make (create) or change the sheet.
    QCoro::Task<void> maxima(bool create);
    // Asks, then goes back to the admin's template when the sheet is sent.
    QCoro::Task<void> reset();
    // Fills a column from one of the teacher's tests.
    QCoro::Task<void> fillColumn();

    QString title() const;
    QString subtitle(int shown, int hidden) const;

protected:
    void rebuild() override;

private:
    QWidget* notice(const QString& icon, QRgb color, const QString& text) const;
    QWidget* firstScores();
    QList<QWidget*> extras(const NormalSheetModel& model);
    void clearExtras();
    QList<ScoreStudent> shownStudents(const NormalClass& klass) const;

    std::unique_ptr<SheetRef> sheet_;
    QVBoxLayout* column_;
    SheetBar* bar_ = nullptr;
    ScoreGrid* grid_ = nullptr;
    QString gridKey_;
    QList<QWidget*> below_; // made afresh at every build
    std::shared_ptr<const NormalSheetModel> model_;
    // The model over the draft a keystroke has just saved, made from the one
    // before so that only the typed row is worked out again; the next build
    // shows it while that draft is still the stored one.
    std::shared_ptr<const NormalSheetModel> next_;
    QSet<QString> typedRows_; // the rows typed into since the last build
};

} // namespace qb
