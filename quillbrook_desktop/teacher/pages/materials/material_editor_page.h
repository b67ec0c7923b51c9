#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/material_records.h"

#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;

namespace qb {

class Icon;
class QbmView;
class StyledLabel;
class TeacherApp;

// The full page that writes, changes, publishes or deletes one note or
// book, or shows one the teacher may not change. It works on a copy of the
// material: kind, subject, term, session, classes and students change only
// the copy, the boxes only themselves, until a save passes its checks and
// writes through TeacherApp::saveMaterial. The back arrow drops everything,
// after asking when anything differs from the material as opened.
// A file chosen here is only named: the sync sends it later.
class MaterialEditorPage : public View {
    Q_OBJECT
public:
    MaterialEditorPage(const TMaterial& material, bool isNew, QWidget* parent = nullptr);

    const TMaterial& working() const { return m_; }
    const std::optional<QString>& chosenFile() const { return chosen_; }
    const std::optional<QString>& rightsChoice() const { return rights_; }
    const std::optional<QString>& error() const { return error_; }
    bool mayChange();

    QLineEdit* titleBox() const { return title_; }
    QPlainTextEdit* descriptionBox() const { return description_; }
    QPlainTextEdit* bodyBox() const { return body_; }
    QLineEdit* linkBox() const { return link_; }
    QComboBox* subjectBox() const { return subject_; }
    QComboBox* termBox() const { return term_; }
    QComboBox* sessionBox() const { return session_; }

    // Checks and saves (publishing or as a draft); closes the page and
    // gives true when saved, else shows why and gives false.
    bool save(bool publish);
    QCoro::Task<void> pickFile();
    QCoro::Task<void> pickStudents();
    QCoro::Task<void> askDelete();
    void setKind(const QString& kind);
    void setRights(const QString& key);
    void toggleClass(qint64 classId, bool on);

protected:
    void rebuild() override;

private:
    TeacherApp& app();
    bool isOpen() const;
    void closePage();
    // The back arrow: asks first when something differs from the material
    // as opened.
    QCoro::Task<void> leave();
    // The copy with the boxes' texts and the file and rights chosen, as
    // leaving compares it.
    Json leaveState() const;
    void showError(std::optional<QString> error);
    // Scrolls the form so that `field` is in sight.
    void reveal(QWidget* field);

    TMaterial m_;
    const bool isNew_;
    const std::optional<QString> openedLink_;
    std::optional<QString> chosen_;
    std::optional<QString> rights_;
    std::optional<QString> error_;
    Json opened_; // leaveState() at the first build

    StyledLabel* barTitle_;
    QPushButton* delete_;
    QWidget* readOnly_;
    QLineEdit* title_;
    QMap<QString, QPushButton*> kinds_;
    QComboBox* subject_;
    QComboBox* term_;
    QComboBox* session_;
    QPlainTextEdit* description_;
    QWidget* classChips_;
    StyledLabel* noClasses_;
    QPushButton* students_;
    StyledLabel* studentNames_;
    Icon* fileIcon_;
    StyledLabel* fileText_;
    QPushButton* fileButton_;
    QLineEdit* link_;
    QWidget* rightsSection_;
    QMap<QString, QRadioButton*> rightsButtons_;
    StyledLabel* bodyHeading_;
    QPlainTextEdit* body_;
    QWidget* preview_;
    QbmView* previewView_;
    StyledLabel* errorLine_;
    QWidget* saveRow_;
    QWidget* actionsBar_;
    QScrollArea* scroll_;
};

} // namespace qb
