#pragma once

#include "quillbrook/teacher/question_records.h"

#include <QDialog>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qb {

class QbmInput;
class StyledLabel;
class TeacherApp;

// The words of a passage or instruction: title, instruction, passage and
// whether its questions shuffle among themselves. "Use it" needs words in at
// least one of the three texts.
class GroupDialog : public QDialog {
    Q_OBJECT
public:
    explicit GroupDialog(const TGroup& group, QWidget* parent = nullptr);

    // The dialog frame sizes its card by the hint: the fixed width, whole.
    QSize sizeHint() const override { return {620, 640}; }

    // Opens the dialog over `context` with open() and waits: the group with
    // its new words (blank texts as none), or none when cancelled,
    // dismissed or used with every text blank.
    static QCoro::Task<std::optional<TGroup>> edit(QWidget* context, TGroup group);

    QLineEdit* titleBox() const { return title_; }
    QbmInput* instructionBox() const { return instruction_; }
    QbmInput* passageBox() const { return passage_; }
    QCheckBox* shuffleSwitch() const { return shuffle_; }
    QPushButton* useButton() const { return use_; }
    QPushButton* cancelButton() const { return cancel_; }
    // What "Use it" gives back now.
    std::optional<TGroup> result() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TGroup group_;
    QLineEdit* title_;
    QbmInput* instruction_;
    QbmInput* passage_;
    QCheckBox* shuffle_;
    QPushButton* use_;
    QPushButton* cancel_;
};

// The question editor's "Passage or instruction" panel: which set the
// question belongs to, a new set, the words of the set (for whoever may
// change them: then written into every stored question of the set at
// once), and the question's place in it. Works on the editor's working
// copy and calls `changed` after each change.
class GroupPanel : public QWidget {
    Q_OBJECT
public:
    GroupPanel(TQuestion& working, std::function<void()> changed, QWidget* parent = nullptr);

    // Shows the working copy's set against the subject's sets.
    void present(TeacherApp& app);

    QComboBox* belongsBox() const { return belongs_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* wordsButton() const { return words_; }
    StyledLabel* positionLine() const { return position_; }
    // Chooses the entry at `index` of "Belongs to" (0: on its own).
    void choose(int index);

private:
    void newGroup();
    void changeWords();

    TQuestion& q_;
    std::function<void()> changed_;
    TeacherApp* app_ = nullptr;
    QList<TGroup> offered_; // after "On its own", in list order
    std::optional<qint64> groupsSubject_;
    QList<TGroup> groups_;  // the subject's stored sets
    QStringList shownEntries_;
    QComboBox* belongs_;
    QPushButton* new_;
    QPushButton* words_;
    StyledLabel* position_;
};

} // namespace qb
