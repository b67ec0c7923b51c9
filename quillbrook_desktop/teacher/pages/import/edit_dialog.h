#pragma once

#include "quillbrook_desktop/teacher/pages/import/import_items.h"

#include <QDialog>
#include <QMap>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qb {

class StyledLabel;

// Corrects one item of a file being imported before anything is added: its
// kind, text, options and answer, accepted answers, marks and explanation.
// It checks nothing; "Save this question" gives the record of EditFields.
class EditDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditDialog(const ImportItem& item, QWidget* parent = nullptr);

    // Opens the dialog over `context` and waits: the record, or none when it
    // was cancelled or dismissed.
    static QCoro::Task<std::optional<Json>> edit(QWidget* context, const ImportItem& item);

    // The fields as they stand now.
    EditFields fields() const;

    QAbstractButton* kindButton(const QString& type) const;
    QPlainTextEdit* stemBox() const { return stem_; }
    QLineEdit* optionBox(const QString& letter) const { return options_.value(letter); }
    QRadioButton* answerButton(const QString& letter) const { return radios_.value(letter); }
    QLineEdit* acceptedBox() const { return accepted_; }
    QLineEdit* marksBox() const { return marks_; }
    QPlainTextEdit* explanationBox() const { return explanation_; }
    StyledLabel* explanationLabel() const { return explanationLabel_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void showKind();

    QString type_;
    QButtonGroup* kinds_ = nullptr;
    QPlainTextEdit* stem_ = nullptr;
    QWidget* objective_ = nullptr;
    QWidget* gap_ = nullptr;
    QWidget* theory_ = nullptr;
    QMap<QString, QLineEdit*> options_;
    QMap<QString, QRadioButton*> radios_;
    QButtonGroup* answers_ = nullptr;
    QLineEdit* accepted_ = nullptr;
    QLineEdit* marks_ = nullptr;
    StyledLabel* explanationLabel_ = nullptr;
    QPlainTextEdit* explanation_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace qb
