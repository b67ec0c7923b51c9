#pragma once

#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <exception>

class QLineEdit;
class QVBoxLayout;

namespace qb {

class ColumnGridLayout;

// What a library search shows: nothing yet or running, a failure, or its
// answer. Only the latest search is shown; an older one that ends later is
// dropped.
enum class SearchState { running, failed, done };

// The service's free books: a search field and the books as cards that open
// the material reader. The first search runs after the first frame; later
// ones on Enter, "Search" and "Try again".
class KnowledgeBooks : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeBooks(QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    SearchState state() const { return state_; }
    const QList<KbBook>& books() const { return books_; }
    // The grid of the last answer, or null.
    ColumnGridLayout* grid() const { return grid_; }

    // Searches that have ended, shown or not.
    int finishedSearches() const { return finished_; }

    // Starts a new search with the field's text.
    void load();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showResult();

    QLineEdit* search_;
    QVBoxLayout* column_;
    QWidget* result_ = nullptr;
    ColumnGridLayout* grid_ = nullptr;
    bool started_ = false;
    int generation_ = 0;
    int finished_ = 0;
    SearchState state_ = SearchState::running;
    QList<KbBook> books_;
    QString searched_;
    std::exception_ptr failure_;
};

// One free book: cover, title, subject and level, about, its mark, and a
// favourite star. A tap keeps the book and opens it in the reader.
class BookCard : public View {
    Q_OBJECT
public:
    explicit BookCard(KbBook book, QWidget* parent = nullptr);

    const KbBook& book() const { return book_; }
    void open();

protected:
    void rebuild() override;

private:
    KbBook book_;
    QWidget* content_ = nullptr;
};

// The panel of a failed search: the icon, the text and "Try again".
QWidget* searchFailurePanel(bool offline, const QString& text, std::function<void()> retry);

} // namespace qb
