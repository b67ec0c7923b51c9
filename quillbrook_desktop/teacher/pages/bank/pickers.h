#pragma once

#include "quillbrook/practice/question.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/question_records.h"
#include "quillbrook/teacher/teacher_db.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace qb {

class HoverLift;
class QbmView;
class StyledLabel;
class TeacherApp;

// Toggles `value` in the tick order: removed when present, else appended.
template <class T>
void toggleTick(QList<T>& picked, const T& value) {
    if (!picked.removeOne(value)) picked.append(value);
}

// The school's ready questions of the subject (TeacherApp::readyQuestions)
// that the assessment does not hold yet, in the bank's order.
QList<QuestionHead> bankCandidates(QList<QuestionHead> ready, const QSet<QuestionRef>& inAssessment);
// Their distinct topics by character codes (capitals first).
QStringList bankTopics(const QList<QuestionHead>& candidates);

// The dialog that adds the school's own ready questions to an assessment:
// searched by words, narrowed to a topic, ticked in any number. Ticks are
// kept in the order made and survive a search that hides them. Cards are
// made for the first shown questions only, and for the next ones as the
// list scrolls near its end; a card still among the first shown after a
// search is kept. The questions are read again only when something was
// written to the teacher's database since the last read, and only as far
// as the list and its search need; a question's whole record is decoded
// when its card is made.
class BankPicker : public QDialog {
    Q_OBJECT
public:
    // Cards made at a time: about what the list shows at once.
    static constexpr int kCardBatch = 5;
    // Pixels from the end of the made cards at which the next are made.
    static constexpr int kGrowWithin = 24;

    BankPicker(TeacherApp& app, qint64 subjectId, QSet<QuestionRef> inAssessment, QWidget* parent = nullptr);

    // The dialog frame sizes its card by the hint.
    QSize sizeHint() const override { return {760, 560}; }

    // Opens the dialog over `context` with open() and waits: the picked
    // references in tick order (possibly none), or none when cancelled.
    static QCoro::Task<std::optional<QList<QuestionRef>>> pick(QWidget* context, TeacherApp& app, qint64 subjectId,
                                                               QSet<QuestionRef> inAssessment);

    QLineEdit* searchBox() const { return search_; }
    QComboBox* topicBox() const { return topicBox_; }
    QPushButton* tickAllButton() const { return tickAll_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* cancelButton() const { return cancel_; }
    QScrollArea* listArea() const { return scroll_; }
    const QList<QString>& picked() const { return picked_; }
    const QList<QuestionHead>& shown() const { return shown_; }
    // How many of the shown questions have their card made.
    int cardsMade() const { return int(cards_.size()); }
    // The check box of a shown question whose card is made; null otherwise.
    QCheckBox* checkOf(const QString& uuid) const;
    // Taps a shown question's card (one that is made).
    void tapCard(const QString& uuid);
    StyledLabel* emptyLine() const { return empty_; }
    QList<QuestionRef> result() const;

private:
    struct Card {
        QString uuid;
        QWidget* card;
        QCheckBox* check;
    };
    void redraw();
    void readQuestions();
    void placeCards();
    Card makeCard(const QuestionHead& question, int index);
    void growCards();
    void toggle(const QString& uuid);
    void showTicks();
    bool allShownTicked() const;

    TeacherApp& app_;
    qint64 subjectId_;
    QSet<QuestionRef> in_;
    QList<QString> picked_;
    std::optional<QString> topic_;
    QList<QuestionHead> candidates_;
    std::optional<std::int64_t> readAt_; // the database's change count at the last read
    QStringList topics_;
    QList<QuestionHead> shown_;

    QLineEdit* search_ = nullptr;
    QComboBox* topicBox_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    StyledLabel* empty_ = nullptr;
    QList<Card> cards_; // the first shown questions', in shown order
    bool growing_ = false;
    QPushButton* tickAll_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* add_ = nullptr;
};

// One past question in the pool picker: a check box beside the stem (with
// its pictures, clipped at 66 pixels) over its source and, when it has a
// right option, " · X is right". A tap anywhere toggles it.
class PoolLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStemHeight = 66;

    PoolLine(const Question& question, bool ticked, std::function<void()> onTap, QWidget* parent = nullptr);

    // The small line under the stem.
    static QString sourceLine(const Question& question);

    const Question& question() const { return question_; }
    // Shows another question (a line is kept from page to page), its look
    // set at once.
    void setQuestion(const Question& question, bool ticked);
    bool ticked() const { return ticked_; }
    void setTicked(bool ticked);
    QCheckBox* check() const { return check_; }
    HoverLift* lift() const { return lift_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Question question_;
    bool ticked_;
    double shown_; // 0 plain, 1 ticked; between while the look changes
    QbmView* stem_;
    StyledLabel* source_;
    QCheckBox* check_;
    HoverLift* lift_;
    QVariantAnimation* look_;
};

// The dialog that adds past questions of the installed pack of the subject
// to an assessment, 25 to a page, narrowed by words, exam, year and topic.
// Ticks survive paging and filtering; only the page's questions are loaded
// in full, and a text search runs only when the trimmed query changes.
class PoolPicker : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPageSize = 25;

    PoolPicker(TeacherApp& app, qint64 subjectId, QSet<QuestionRef> inAssessment, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {820, 580}; }

    static QCoro::Task<std::optional<QList<QuestionRef>>> pick(QWidget* context, TeacherApp& app, qint64 subjectId,
                                                               QSet<QuestionRef> inAssessment);

    QLineEdit* searchBox() const { return search_; }
    QAction* clearAction() const { return clear_; }
    QComboBox* examBox() const { return examBox_; }
    QComboBox* yearBox() const { return yearBox_; }
    QComboBox* topicBox() const { return topicBox_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* cancelButton() const { return cancel_; }
    StyledLabel* countLine() const { return count_; }
    StyledLabel* pageLine() const { return pageLine_; }
    StyledLabel* tickedLine() const { return tickedLine_; }
    // The no-hits line; null while questions show.
    StyledLabel* emptyLine() const;
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    int matching() const { return int(matching_.size()); }
    // How many text searches ran against the pack.
    int searchesRun() const { return searches_; }
    const QList<qint64>& picked() const { return picked_; }
    QList<PoolLine*> lines() const;
    // Sets the filters as their drop-downs do.
    void chooseExam(const std::optional<QString>& exam);
    void chooseYear(std::optional<int> year);
    void chooseTopic(std::optional<qint64> topic);
    QList<QuestionRef> result() const;

private:
    void redraw();
    void turn(int delta);
    void showTicks();

    TeacherApp& app_;
    qint64 subjectId_;
    QSet<QuestionRef> in_;
    QList<qint64> picked_;
    std::optional<QString> exam_;
    std::optional<int> year_;
    std::optional<qint64> topic_;
    int page_ = 0;
    std::optional<std::pair<QSet<qint64>, QString>> lastSearch_;
    QList<qint64> matching_;
    int pageCount_ = 1;
    int searches_ = 0;
    // What the drop-downs list now.
    QStringList exams_;
    QList<int> years_;
    QList<std::pair<qint64, QString>> topics_;
    std::optional<quint64> topicsAt_; // the packs' generation the topics were read at

    QLineEdit* search_ = nullptr;
    QAction* clear_ = nullptr;
    QComboBox* examBox_ = nullptr;
    QComboBox* yearBox_ = nullptr;
    QComboBox* topicBox_ = nullptr;
    StyledLabel* count_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QList<PoolLine*> lines_; // kept from page to page; the first used_ show
    int used_ = 0;
    StyledLabel* empty_ = nullptr;
    StyledLabel* tickedLine_ = nullptr;
    StyledLabel* pageLine_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* add_ = nullptr;
};

} // namespace qb
