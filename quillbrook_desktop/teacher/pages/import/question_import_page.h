#pragma once

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/teacher/pages/import/import_items.h"
#include "quillbrook_desktop/teacher/pages/import/word_clipboard.h"
#include "quillbrook/teacher/question_imports.h"

#include <QFont>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QStyle;
class QVBoxLayout;

namespace qb {

class CardFace;
class Chip;
class StyledLabel;
class TeacherApp;

// One item's card on the review: ticking, the answer and the busy state
// change only the card, never the whole review.
class ImportItemCard : public QWidget {
    Q_OBJECT
public:
    ImportItemCard(const ImportItem& item, const DiagramMap& diagrams, bool first, bool fromWord, QWidget* parent = nullptr);

    const ImportItem& item() const { return item_; }
    QCheckBox* keepBox() const { return keep_; }
    QComboBox* answerBox() const { return answerBox_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* joinButton() const { return join_; }
    StyledLabel* title() const { return title_; }
    // The option rows by letter; the answer's row is marked.
    QWidget* optionRow(const QString& letter) const { return rows_.value(letter); }
    bool marked(const QString& letter) const;
    // Full strength when kept, else 55 %.
    double opacity() const;

    void setKept(bool kept, bool animate = true);
    void setAnswer(const std::optional<QString>& answer);
    void setBusy(bool busy);
    // Whether a draft still needs the teacher ("Needs attention" and its
    // problems) or is whole with the answer picked ("Ready").
    void setNeedsAttention(bool needs);

signals:
    void keepToggled(qint64 row, bool kept);
    void answerChosen(qint64 row, std::optional<QString> answer);
    void editAsked(qint64 row);
    void joinAsked(qint64 row);

private:
    ImportItem item_;
    QCheckBox* keep_ = nullptr;
    StyledLabel* title_ = nullptr;
    QComboBox* answerBox_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* join_ = nullptr;
    QMap<QString, QWidget*> rows_;
    QMap<QString, QWidget*> answerWords_;
    CardFace* face_ = nullptr;
    Chip* status_ = nullptr;
    QList<StyledLabel*> problems_;
    bool kept_ = true;
    bool needsAttention_ = false;

    void showAttention(bool needs);
};

// The page for adding many questions at once from a Word paper, an Excel
// sheet or what was copied in Word: a start screen, a wait while a reader
// or server reads it, and the review, where each question is checked before
// the kept ones go into the bank (and the assessment it was opened from).
// It closes with the uuids added ready to use; the back control or setting
// the file aside closes it with nothing.
class QuestionImportPage : public View {
    Q_OBJECT
public:
    struct Setup {
        std::optional<qint64> subjectId;
        std::optional<QString> into;
        std::function<void(const QStringList&)> onAdded;
        std::function<void(qint64)> onAnswerAny;
        std::function<WordClipboard()> readClipboard = &WordClipboard::read;
    };
    enum class State { start, reading, review, reviewBusy };

    explicit QuestionImportPage(Setup setup, QWidget* parent = nullptr);

    State state() const;
    const std::optional<qint64>& subject() const { return subject_; }
    const std::optional<QString>& busy() const { return busy_; }
    const std::optional<QString>& error() const { return error_; }
    const QuestionFile* file() const { return file_.get(); }
    const QSet<qint64>& dropped() const { return dropped_; }
    const QMap<qint64, QString>& answers() const { return answers_; }
    StyledLabel* heading() const { return title_; }
    StyledLabel* subtitle() const { return subtitle_; }
    // The review's card of a row; null when not shown.
    ImportItemCard* card(qint64 row) const;
    QList<ImportItemCard*> cards() const;
    QPushButton* addButton() const { return add_; }
    QPushButton* asideButton() const { return aside_; }
    // The ways-in cards stand side by side.
    bool waysSideBySide() const;

    // The actions.
    QCoro::Task<void> chooseFile();
    QCoro::Task<void> paste();
    QCoro::Task<void> read(QuestionImportInput input);
    QCoro::Task<void> join(qint64 row);
    QCoro::Task<void> edit(qint64 row);
    QCoro::Task<void> setAside();
    QCoro::Task<void> add();
    void keep(qint64 row, bool kept);
    void choose(qint64 row, const std::optional<QString>& answer);
    void updateCounts();

    // The wait text for a reading now.
    QString waitText();

protected:
    void rebuild() override;

private:
    TeacherApp& app();
    // Runs the work; a server out of reach or a refusal becomes a notice and
    // false. Any other failure ends the wait and goes on.
    QCoro::Task<bool> attempt(std::function<QCoro::Task<void>()> work);
    QCoro::Task<void> call(std::function<QCoro::Task<void>(QuestionFile&)> change);
    void showBody();
    QWidget* startScreen();
    QWidget* waitScreen();
    QWidget* review();
    QWidget* groupPanel(const ImportGroup& group, const DiagramMap& diagrams);
    void updateFooter();
    void setBusy(std::optional<QString> text);
    void snack(const QString& message);
    void close(const QVariant& result = {});

    Setup setup_;
    std::optional<qint64> subject_;
    std::shared_ptr<QuestionFile> file_;
    std::optional<QString> busy_;
    std::optional<QString> error_;
    QSet<qint64> dropped_;
    QMap<qint64, QString> answers_;
    ImportFileView view_; // the file as the review shows it, read when it is drawn
    bool started_ = false;
    int shownBody_ = -1; // which body is shown: 0 start, 1 wait, 2 review

    StyledLabel* title_ = nullptr;
    StyledLabel* subtitle_ = nullptr;
    QVBoxLayout* holder_ = nullptr;
    QWidget* body_ = nullptr;
    QBoxLayout* ways_ = nullptr;
    QWidget* waysBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QMap<qint64, ImportItemCard*> cards_;
    Chip* readyChip_ = nullptr;
    Chip* attentionChip_ = nullptr;
    QWidget* footer_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* aside_ = nullptr;
    // The add button's size for each text it showed, in its font and style.
    struct {
        QFont font;
        const QStyle* style = nullptr;
        QHash<QString, QSize> sizes;
    } addHints_;
};

} // namespace qb
