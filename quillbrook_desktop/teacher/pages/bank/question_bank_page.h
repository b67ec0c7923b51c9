#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/teacher/pages/bank/bank_rules.h"

#include <QList>

class QLineEdit;
class QPushButton;

namespace qb {

class CardGrid;
class PageBody;

// The teacher window's question bank section: the school's questions as
// this computer holds them, as cards (at most 200, two columns when wide),
// narrowed by subject, status, "Mine only" and a search; and the ways in:
// writing a question, adding many at once, the passages and instructions.
// It only reads; the pages it opens make the changes. Rebuilt from the
// TeacherApp in TeacherScope.
class QuestionBankPage : public View {
    Q_OBJECT
public:
    explicit QuestionBankPage(QWidget* parent = nullptr);

    QLineEdit* searchBox() const { return search_; }
    const BankFilters& filters() const { return filters_; }
    // The questions that pass the filters (every one, not only those drawn).
    const QList<TQuestion>& shown() const { return shown_; }
    // The columns the cards take now.
    int cardColumns() const;

protected:
    void rebuild() override;

private:
    QWidget* chipRows(TeacherApp& app, const QList<TQuestion>& loaded, const QList<qint64>& subjects);
    void writeQuestion();
    void addMany();
    void openPassages();

    PageBody* body_;
    QLineEdit* search_;
    QWidget* chips_ = nullptr;
    CardGrid* cards_ = nullptr;
    QWidget* empty_ = nullptr;
    BankFilters filters_;
    QList<TQuestion> shown_;
    QList<qint64> subjects_;
};

} // namespace qb
