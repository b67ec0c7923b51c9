#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/scores/score_book.h"
#include "quillbrook/teacher/scores/score_drafts.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qb {

struct SheetRef;

class PageBody;
class TeacherApp;

// The teacher's scores section: brings the score book from Scoreloft, lets
// the teacher choose a term, a class and a subject, and shows under a status
// strip the sheet editor of the class's kind, kept while its draft key stays.
// It holds only the teacher's choices and a busy flag.
class ScoresPage : public View {
    Q_OBJECT
public:
    // A book fetched at most this long ago is not fetched again on opening.
    static constexpr qint64 kFreshSecs = 600;
    // Above this width the class list is 290 wide, else 240.
    static constexpr int kWideAbove = 1100;
    // Narrower than this the term and the class are chosen above the
    // sheet, whose grid would otherwise show no more than two score columns.
    static constexpr int kClassesBesideFrom = 900;

    explicit ScoresPage(QWidget* parent = nullptr);

    // Whether opening the page fetches the book.
    static bool needsRefresh(const std::optional<QDateTime>& bookAt, const QDateTime& now);
    // The term shown: the chosen one while the book lists it, else the
    // current one, else the first, else an empty name.
    static FName termShown(const ScoreBook& book, const std::optional<FName>& chosen);
    // The class's drafts for the term that have work or a conflict, over
    // every subject and part of the term.
    static int pendingOf(const QList<ScoreDraft>& drafts, const FName& klass, const FName& term);
    // A draft of the class, subject and term has work or a conflict.
    static bool subjectPending(const QList<ScoreDraft>& drafts, const FName& klass, const FName& subject,
                               const FName& term);

    QCoro::Task<void> refresh();
    bool busy() const { return busy_; }

    void chooseTerm(const QString& key);
    void chooseClass(const QString& key);
    void chooseSubject(const QString& key);
    void chooseWhich(const QString& which);

    // The editor shown (a NormalSheetEditor), or null.
    QWidget* editor() const { return editor_; }
    const QString& editorKey() const { return editorKey_; }
    // What the last build showed.
    const FName& shownTerm() const { return shownTerm_; }
    bool welcomeShown() const { return welcome_ != nullptr; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void firstFrame();
    QWidget* welcome(TeacherApp& app);
    // The classes, the strip and the sheet of a readable book.
    void showBook(TeacherApp& app, const ScoreBook& book);
    QWidget* classList(TeacherApp& app, const ScoreBook& book, const QList<ScoreClass>& classes,
                       const std::optional<ScoreClass>& shown, const QList<ScoreDraft>& drafts);
    // The same choices in one row of drop-downs above the sheet.
    QWidget* classRow(const ScoreBook& book, const QList<ScoreClass>& classes, const std::optional<ScoreClass>& shown,
                      const QList<ScoreDraft>& drafts);
    QComboBox* termChoice(const ScoreBook& book);
    QWidget* statusStrip(TeacherApp& app, const ScoreBook& book, const QList<ScoreDraft>& drafts);
    void sheetViews(TeacherApp& app, const ScoreBook& book, const ScoreClass& klass, const QList<ScoreDraft>& drafts);
    QPushButton* refreshButton(const QString& text, const QString& name, bool filled);
    void dropEditor();
    // Shows the sheet in an editor of the kind, kept while the sheet's key stays.
    template <class Editor>
    void showEditor(const SheetRef& ref);
    void place(QWidget* view);

    std::optional<FName> term_;
    std::optional<QString> class_;
    std::optional<QString> subject_;
    QString which_ = QStringLiteral("end");
    bool busy_ = false;
    bool unreachable_ = false; // the last refresh failed in a way the session does not word

    QVBoxLayout* root_;
    PageBody* welcome_ = nullptr;
    QWidget* main_;
    QHBoxLayout* mainLine_;
    QWidget* left_ = nullptr;
    QScrollArea* right_;
    QVBoxLayout* rightList_;
    QList<QWidget*> rightItems_; // made afresh at every build
    QWidget* editor_ = nullptr;
    QString editorKey_;
    FName shownTerm_;
    bool laidWide_ = false;
    bool laidAbove_ = false;
};

} // namespace qb
