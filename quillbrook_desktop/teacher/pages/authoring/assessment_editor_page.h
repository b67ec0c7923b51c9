#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_rules.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qb {

class Icon;
class StyledLabel;
class TeacherApp;
struct TQuestion;

// The page on which a teacher sets up one examination, test or practice and
// carries it from draft to published, closed and released. It edits a
// working copy of the given assessment; nothing reaches teacher.db until it
// saves. Pushed over the teacher's page, it hands nothing back.
class AssessmentEditorPage : public View {
    Q_OBJECT
public:
    AssessmentEditorPage(const TAssessment& assessment, bool isNew, QWidget* parent = nullptr);

    // The maker installed in the teacher views' editor seam.
    static QWidget* make(const TAssessment& assessment, bool isNew);
    // Installs the maker; the program calls it once at start.
    static void install();

    const TAssessment& working() const { return a_; }
    bool isNew() const { return isNew_; }
    bool changed() const { return changed_; }
    QLineEdit* titleBox() const { return title_; }
    QPlainTextEdit* instructionsBox() const { return instructions_; }
    // The question section's holder, filled at every redraw.
    QWidget* questionSection() const { return questions_; }
    // The details form's holder below the title and instructions.
    QWidget* detailsSection() const { return details_; }
    // The scrolling body: the details' column, which at narrow widths also
    // holds the question section; wide, the questions scroll beside it.
    QScrollArea* detailsScroll() const { return detailsScroll_; }
    QScrollArea* questionsScroll() const { return questionsScroll_; }

    // The edit step: runs the change on the working copy, puts the question
    // list back in paper order unless the assessment is locked, and marks
    // the page changed.
    void edit(const std::function<void(TAssessment&)>& change, bool keepForm = false);
    // Saves the working copy with the title and instructions boxes' text.
    void save(const std::optional<QString>& message = std::nullopt, bool quiet = false);
    // The publish checks as they stand.
    QStringList problems();
    // What the actions bar shows.
    EditorState state();

    // The actions of the bar.
    void publish();
    void unpublish();
    // Asks, then closes it: nobody new can start, and it stays closed.
    QCoro::Task<void> closeNow();
    QCoro::Task<void> release();
    QCoro::Task<void> remove();
    void copy();
    QCoro::Task<void> printPaper();
    // The back action, with the leave guard.
    QCoro::Task<void> leave();

    // Adding questions. Each action's result goes through one of these, so
    // the page or dialog in front of it can change.
    // "Write a new one": the question editor with a note; each question it
    // saves goes into the list once and the assessment is saved quietly.
    void writeNew();
    void addWritten(const TQuestion& question);
    // The import's results: the uuids added ready to use (appended when new,
    // then a quiet save), and how many theory questions its paper asks to
    // answer (taken only when none is set, not saved).
    void addImported(const QStringList& uuids);
    void takeAnswerAny(qint64 n);
    // References chosen in a picker or drawn: appended, not saved.
    void appendPicked(const QList<QuestionRef>& refs);
    // "Quillbrook past questions": asks to download a subject this computer
    // lacks; true when the subject's past questions are here. After
    // "Download it" the picker opens by itself once they come in, while
    // this page is on top.
    QCoro::Task<bool> pastQuestionsHere();
    // The past-question picker, after the check above; the picked go in.
    QCoro::Task<void> addFromPool();
    // A line's "Change it (as your own copy)": the question editor on a
    // draft copy; a saved copy takes the reference's place.
    QCoro::Task<void> changeQuestion(QuestionRef ref);
    void replaceChanged(const QuestionRef& ref, const TQuestion& saved);

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Place {
        int details = 0;
        int questions = 0;
        QString focusName;
    };
    Place place() const;
    void restore(const Place& where);
    void arrange(bool wide);
    TeacherApp& app();
    void setFlag(const std::function<void(TAssessment&)>& flag, const QString& message);
    void toast(const QString& message);
    void pop();
    // The assessment with the boxes' texts, as leaving compares it.
    Json leaveState() const;
    void buildActions(const EditorState& state);
    QPushButton* actionButton(const QString& name);
    QWidget* addButtons();
    QWidget* previewButton();

    TAssessment a_;
    bool isNew_;
    bool changed_ = false;
    Json opened_; // what leaving compares with: as opened, or as last saved
    bool keepForm_ = false; // the next redraw keeps the details form
    QMetaObject::Connection awaitingPool_; // a download asked from the picker, until it is in

    Icon* kindIcon_ = nullptr;
    QWidget* kindTile_ = nullptr;
    StyledLabel* heading_ = nullptr;
    StyledLabel* subheading_ = nullptr;
    QHBoxLayout* marks_ = nullptr;
    QBoxLayout* body_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPlainTextEdit* instructions_ = nullptr;
    QWidget* details_ = nullptr;
    QWidget* questions_ = nullptr;
    QWidget* detailsColumn_ = nullptr;
    QWidget* oneColumn_ = nullptr;
    QScrollArea* detailsScroll_ = nullptr;
    QScrollArea* questionsScroll_ = nullptr;
    bool wide_ = false;
    bool arranged_ = false;
    StyledLabel* status_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
};

} // namespace qb
