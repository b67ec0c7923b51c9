// QbmInput: the editing box for qbm markup.
//
// Given the smallest and largest number of lines, a hint, an optional label
// and a compact flag. Not compact: a bar above the box with a tools menu,
// "Equation", "Chemistry" and the symbols ² × ÷ ± ° → (each with the tooltip
// "Type " and the symbol). Compact: a dense box with the tools menu as a
// button inside it. The buttons are out of the Tab chain; Ctrl+M or
// Alt+Menu in the box opens the menu, which also holds the bar's
// "Equation…" and "Chemistry". A largest number of lines of 1 makes a single-line box.
// changed() carries the whole text after every edit, tool inserts included.
#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace qb {

class BoundedTextEdit;
class QbmView;

// The equation dialog: a TeX field with a live preview of the formula.
class EquationDialog : public QDialog {
    Q_OBJECT

public:
    explicit EquationDialog(const QString& tex, QWidget* parent = nullptr);

    QString tex() const;
    QLineEdit* texField() const { return field_; }
    QbmView* preview() const { return preview_; }

private:
    QLineEdit* field_ = nullptr;
    QbmView* preview_ = nullptr;
};

class QbmInput : public QWidget {
    Q_OBJECT

public:
    struct Options {
        int minLines = 1;
        int maxLines = 1;
        QString hint;
        QString label;  // none when empty
        bool compact = false;
    };

    explicit QbmInput(const Options& options, QWidget* parent = nullptr);

    // The six symbols of the bar.
    static const QStringList& barSymbols();

    QString text() const;
    // Replaces the text without reporting a change.
    void setText(const QString& text);

    bool isSingleLine() const { return line_ != nullptr; }
    bool isCompact() const { return compact_; }

    // The typing box: a QLineEdit when single-line, else a BoundedTextEdit.
    QWidget* editor() const;
    QLineEdit* lineEditor() const { return line_; }
    BoundedTextEdit* textEditor() const { return box_; }

    QToolButton* toolsButton() const { return tools_; }
    QMenu* toolsMenu() const { return menu_; }
    QWidget* symbolBar() const { return bar_; }  // null when compact
    QLabel* label() const { return label_; }      // null without a label

    // Puts `before` + selection + `after` at the cursor; the cursor lands
    // after the selection (inside the construct).
    void wrapSelection(const QString& before, const QString& after);
    void insertText(const QString& text);

    // Opens the equation dialog; its Insert puts "$tex$" at the cursor.
    EquationDialog* openEquation();

    // Opens the tools menu under its button, as a click on it does; what the
    // box's Ctrl+M (toolsKey) and Alt+Menu do.
    void openTools();
    static QKeySequence toolsKey();

signals:
    void changed(const QString& text);

private:
    void buildMenu();
    void toolTemplate(const QString& beforeSelection, const QString& afterSelection, const QString& afterCursor);

    bool compact_ = false;
    QLineEdit* line_ = nullptr;
    BoundedTextEdit* box_ = nullptr;
    QToolButton* tools_ = nullptr;
    QMenu* menu_ = nullptr;
    QWidget* bar_ = nullptr;
    QLabel* label_ = nullptr;
};

}  // namespace qb
