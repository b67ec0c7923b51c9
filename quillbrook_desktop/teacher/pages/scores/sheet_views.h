#pragma once

// The views every score sheet shares: the send bar at its top, the sign
// beside a typed row and the conflict note under it, the dialogs that set a
// normal sheet's maximum scores and fill a column from a teacher's test.

#include "quillbrook/teacher/scores/normal_sheet.h"
#include "quillbrook/teacher/scores/sheet_ref.h"
#include "quillbrook/teacher/scores/sheet_rules.h"
#include "quillbrook_desktop/theme/desk_theme.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qb {

// "1 student", "2 students".
QString studentCount(qsizetype n);

class Chip;
class StyledLabel;

// The chip colours of a tone.
struct ToneColors {
    QRgb ink;
    QRgb fill;
};
ToneColors toneColors(SheetTone tone);
// A small filled circle of the colour: the sign of work not sent.
QWidget* sheetDot(int size, QRgb color);
// The sheets' buttons: the kind's look, the icon in the kind's colour.
QPushButton* sheetButton(const QString& text, const QString& name, ButtonKind kind, const QString& icon,
                         QWidget* parent = nullptr);
// A panel with one text in the body style (object name "sheetNotice"),
// after an icon of the colour when one is named.
QWidget* sheetNotice(const QString& text, const QString& icon = {}, QRgb color = 0);
// A sheet dialog's last row, at the right: "Cancel" (`cancelName`), which
// rejects, and the default filled button `text` (`name`), returned.
QPushButton* sheetDialogButtons(QDialog* dialog, QBoxLayout* column, const QString& cancelName, const QString& text,
                                const QString& name);
// The notice of a sheet that cannot be typed here, after an amber "info".
QWidget* sheetWarning(const QString& text);
// The violet chip of a sheet's bar (a setup waiting to be sent, a group).
Chip* sheetChip(const QString& text, const QString& name, const QString& icon = {});

// A question with a cancel and a go-ahead button, the latter filled (in
// `danger`'s pink-red when given); true only for the go-ahead.
QCoro::Task<bool> confirmSheet(QWidget* context, const QString& title, const QString& text, const QString& cancel,
                               const QString& yes, bool danger = false);

// The head of a score sheet: title, subtitle, the draft's state chip, the
// problems that stop sending, the sheet's own actions, "Throw away" and
// "Send to Scoreloft". Reads the draft when made; made afresh at every
// build of the sheet.
class SheetBar : public QWidget {
    Q_OBJECT
public:
    // `stored`, when given, is the sheet's stored draft as the caller has
    // just read it; else the bar reads it.
    SheetBar(const SheetRef& sheet, const QString& title, const QString& subtitle, int bad,
             std::optional<QString> lockNote, bool locked, QList<QWidget*> actions, bool canSend,
             const std::optional<ScoreDraft>* stored = nullptr, QWidget* parent = nullptr);

    QPushButton* sendButton() const { return send_; }
    QPushButton* throwAwayButton() const { return throwAway_; } // null when not shown
    Chip* statusChip() const { return status_; }
    // The tooltip over "Send to Scoreloft".
    QString sendTooltip() const;

private:
    std::shared_ptr<SheetRef> sheet_;
    QPushButton* send_ = nullptr;
    QPushButton* throwAway_ = nullptr;
    QWidget* sendHolder_ = nullptr;
    Chip* status_ = nullptr;
};

// The sign beside a student's name, or null.
QWidget* rowMark(const std::optional<ScoreDraft>& draft, const QString& tag);
// The conflict note under a row with the buttons that settle it, or null
// when the stored draft holds no conflict for the student. `stamp` is
// Scoreloft's stored row's; `theirs` what Scoreloft now holds.
QWidget* rowNote(const SheetRef& sheet, const QString& tag, const QString& stamp,
                 const std::optional<QString>& theirs = std::nullopt);
// The same over the stored draft as the caller has just read it, so that a
// sheet reads its draft once for all its rows.
QWidget* rowNote(const SheetRef& sheet, const std::optional<ScoreDraft>& stored, const QString& tag,
                 const QString& stamp, const std::optional<QString>& theirs = std::nullopt);

// The boxes of the maximum scores of a normal sheet's parts: one per
// exercise of each editable part that counts; gives part key -> texts.
class MaximaDialog : public QDialog {
    Q_OBJECT
public:
    MaximaDialog(const NormalLayout& layout, const QMap<QString, QStringList>& maxima, bool create,
                 const QString& sheetLine, QWidget* parent = nullptr);

    // The parts shown: editable, with a weight above 0.
    static QList<NormalPart> partsOf(const NormalLayout& layout);
    // A box is acceptable empty or with a number above 0.
    static bool boxTakes(const QString& text);
    bool ok() const;
    // Part key -> its boxes' trimmed texts (empty ones included).
    QMap<QString, QStringList> answer() const;
    QPushButton* mainButton() const { return main_; }
    QList<QLineEdit*> boxes(const QString& part) const { return boxes_.value(part); }

    // Opens the dialog and gives its answer, or none when cancelled.
    static QCoro::Task<std::optional<QMap<QString, QStringList>>> ask(QWidget* context, const NormalLayout& layout,
                                                                     const QMap<QString, QStringList>& maxima,
                                                                     bool create, const QString& sheetLine);

private:
    QList<QString> order_;
    QMap<QString, QList<QLineEdit*>> boxes_;
    QPushButton* main_ = nullptr;
};

// What a filled column brings: the column and tag -> the value as text.
using FillAnswer = std::pair<GridColumn, QMap<QString, QString>>;

// The test and the column to fill, with how many shown students sat it.
class FillDialog : public QDialog {
    Q_OBJECT
public:
    FillDialog(QList<TAssessment> tests, QList<GridColumn> columns,
               std::function<QMap<QString, double>(const TAssessment&)> scores, int shown, QWidget* parent = nullptr);

    QComboBox* testBox() const { return testBox_; }
    QComboBox* columnBox() const { return columnBox_; }
    QPushButton* fillButton() const { return fill_; }
    QString countText() const;
    FillAnswer answer() const;

private:
    void refresh();

    QList<TAssessment> tests_;
    QList<GridColumn> columns_;
    std::function<QMap<QString, double>(const TAssessment&)> scores_;
    int shown_;
    QComboBox* testBox_;
    QComboBox* columnBox_;
    StyledLabel* count_;
    QPushButton* fill_;
};

// Finds the teacher's tests that fit the sheet and asks which to put into
// which of the fillable columns; none when cancelled, when nothing fits or
// when the asking view is gone.
QCoro::Task<std::optional<FillAnswer>> fillFromTest(QWidget* context, const SheetRef& sheet,
                                                    const QList<GridColumn>& columns, const QSet<QString>& shown);

} // namespace qb
