#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_rules.h"
#include "quillbrook/teacher/question_records.h"
#include "quillbrook/teacher/teacher_app.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>

class QCompleter;
class QStringListModel;
class QFrame;
class QScrollArea;
class QVBoxLayout;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qb {

class GroupPanel;
class QbmInput;
class QuestionPreview;
class StyledLabel;

// The letter of an option in the editor's option rows: green with a white
// letter for the right one, pale with a dark letter for the others, its
// colours changing over 160 ms while motion is on.
class OptionBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 30;
    static constexpr int kChangeMs = 160;

    explicit OptionBadge(const QString& letter, QWidget* parent = nullptr);

    bool isRight() const { return right_; }
    void setRight(bool right, bool animate);
    // The colours painted now, and those of each state at rest.
    QColor shownFill() const;
    QColor shownInk() const;
    static QColor fillOf(bool right);
    static QColor inkOf(bool right);
    // The running colour change, or null.
    QVariantAnimation* colourChange() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString letter_;
    bool right_ = false;
    QColor fromFill_, fromInk_;
    QPointer<QVariantAnimation> change_;
};

// The full-page editor of one of the teacher's questions: a working copy
// of the question, collected from the boxes at every redraw, saved to the
// bank through TeacherApp::saveQuestion. "Save" closes the page with the
// saved question's uuid as its result. Another teacher's question is
// shown read-only with "Make my own copy". Leaving with edits not saved
// asks first.
class QuestionEditorPage : public View {
    Q_OBJECT
public:
    struct Setup {
        std::optional<QuestionImage> picture; // a picture not yet stored for it
        std::optional<QString> note;          // in place of the kind hint
        std::function<void(const TQuestion&)> onSaved;
    };

    QuestionEditorPage(const TQuestion& question, bool isNew, Setup setup = {}, QWidget* parent = nullptr);

    static QWidget* make(const TQuestion& question, bool isNew);
    // Installs the editor in the teacher views' seam.
    static void install();

    const TQuestion& working() const { return q_; }
    QuestionForm form() const;
    bool canChange();
    // The current picture: none once removed, else the chosen one, else
    // the stored one.
    std::optional<QByteArray> currentPicture();

    QbmInput* stemBox() const { return stem_; }
    QLineEdit* marksBox() const { return marks_; }
    QLineEdit* topicBox() const { return topic_; }
    // The topic box's suggestions for what is typed in it now.
    QStringList topicsOffered() const;
    QbmInput* answersBox() const { return answers_; }
    QbmInput* optionBox(int i) const { return options_[i]; }
    QRadioButton* rightButton(int i) const { return right_[i]; }
    OptionBadge* optionBadge(int i) const { return badges_[i]; }
    QuestionPreview* preview() const { return preview_; }
    GroupPanel* groupPanel() const { return groupPanel_; }
    // Whether the form and the preview stand side by side (wider than
    // 1050), else the preview is under the form in one column.
    bool sideBySide() const;

    void save(bool another);
    void retire();
    void ownCopy();
    QCoro::Task<void> pickPicture();
    // Takes a chosen file's bytes as the picture (what pickPicture does
    // with the file it read); a refused one changes nothing.
    void takePicture(const QByteArray& bytes);
    void removePicture();

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TeacherApp& app();
    void collect();
    void setKind(const QString& type);
    void replaceWith(QWidget* page);
    void closePage(const QVariant& result = {});
    // The back arrow: asks first when something differs from the question
    // as opened.
    QCoro::Task<void> leave();
    // The question as collected from the boxes, with the picture chosen or
    // removed here, as leaving compares it.
    Json leaveState();
    void arrange();
    void offerTopics();

    TQuestion q_;
    bool isNew_;
    Setup setup_;
    std::optional<QByteArray> newImage_;
    bool pictureRemoved_ = false;
    bool subjectDefaulted_ = false;
    Json opened_; // leaveState() at the first build

    StyledLabel* title_ = nullptr;
    StyledLabel* subtitle_ = nullptr;
    QHBoxLayout* pending_ = nullptr;
    QWidget* form_ = nullptr;
    QComboBox* subject_ = nullptr;
    QLineEdit* topic_ = nullptr;
    QCompleter* topicCompleter_ = nullptr;
    QStringListModel* topicModel_ = nullptr;
    QStringList topics_;                    // the subject's suggestions
    std::optional<qint64> topicsSubject_;   // whose they are; none after a sync
    QComboBox* level_ = nullptr;
    std::array<QPushButton*, 3> kinds_{};
    QbmInput* stem_ = nullptr;
    QPushButton* pickButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QLineEdit* alt_ = nullptr;
    QWidget* altRow_ = nullptr;
    QWidget* gapPanel_ = nullptr;
    QbmInput* answers_ = nullptr;
    QWidget* theoryPanel_ = nullptr;
    QLineEdit* marks_ = nullptr;
    QWidget* optionsPanel_ = nullptr;
    QCheckBox* keepOptions_ = nullptr;
    std::array<QRadioButton*, 5> right_{};
    std::array<OptionBadge*, 5> badges_{};
    std::array<QbmInput*, 5> options_{};
    StyledLabel* explanationTitle_ = nullptr;
    StyledLabel* explanationNote_ = nullptr;
    QbmInput* explanation_ = nullptr;
    GroupPanel* groupPanel_ = nullptr;
    StyledLabel* problems_ = nullptr;
    QScrollArea* formScroll_ = nullptr;
    QVBoxLayout* formPane_ = nullptr;
    QFrame* rule_ = nullptr;
    QScrollArea* previewScroll_ = nullptr;
    QWidget* previewHolder_ = nullptr;
    QuestionPreview* preview_ = nullptr;
    bool arranged_ = false;
    // What the last redraw showed, so that a keystroke changes only the rest.
    std::optional<bool> pendingShown_;
    QList<std::pair<qint64, QString>> shownSubjects_;
    QString shownKind_;
    QString shownButtons_;
    QHBoxLayout* buttons_ = nullptr;
};

} // namespace qb
