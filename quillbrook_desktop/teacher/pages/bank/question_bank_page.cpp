#include "quillbrook_desktop/teacher/pages/bank/question_bank_page.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/bank/passages_page.h"
#include "quillbrook_desktop/teacher/pages/import/question_import_page.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/list_controls.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_question_card.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace qb {

// The cards in a grid of one or two equal columns, 14 apart both ways; the
// column count follows the grid's own width.
class CardGrid : public QWidget {
public:
    explicit CardGrid(QList<QWidget*> cards, QWidget* parent) : QWidget(parent), cards_(std::move(cards)) {
        setObjectName(QStringLiteral("bankCards"));
        grid_ = new QGridLayout(this);
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setSpacing(14);
        for (QWidget* card : cards_) card->setParent(this);
        place(bankColumns(width()));
    }
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (bankColumns(event->size().width()) != columns_) place(bankColumns(event->size().width()));
    }

private:
    void place(int columns) {
        for (QWidget* card : cards_) grid_->removeWidget(card);
        columns_ = columns;
        for (int i = 0; i < cards_.size(); ++i) grid_->addWidget(cards_[i], i / columns, i % columns, Qt::AlignTop);
        for (int c = 0; c < 2; ++c) grid_->setColumnStretch(c, c < columns ? 1 : 0);
    }

    QList<QWidget*> cards_;
    QGridLayout* grid_;
    int columns_ = 0;
};

QuestionBankPage::QuestionBankPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("QuestionBankPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    body_ = new PageBody({}, 14, this);
    body_->setObjectName(QStringLiteral("bankBody"));
    layout->addWidget(body_);

    const SearchRow top = makeSearchRow(QStringLiteral("Find a question by its words or topic"));
    search_ = top.search;
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        filters_.search = text;
        markNeedsRebuild();
    });
    QHBoxLayout* row = top.row;
    const auto button = [&](const char* name, const QString& text, const QString& icon, ButtonKind kind) {
        auto* b = new QPushButton(glyphIcon(icon, kind == ButtonKind::filled ? QColor(Qt::white)
                                                                             : QColor::fromRgba(palette::primary), 18),
                                  text);
        b->setObjectName(QLatin1String(name));
        setButtonKind(b, kind);
        row->addWidget(b);
        return b;
    };
    // "&" marks a shortcut letter on a button; "&&" shows it.
    connect(button("passages", QStringLiteral("Passages && instructions"), QStringLiteral("article"), ButtonKind::text),
            &QPushButton::clicked, this, [this] { openPassages(); });
    connect(button("addMany", QStringLiteral("Add many at once"), QStringLiteral("library_add"), ButtonKind::outlined),
            &QPushButton::clicked, this, [this] { addMany(); });
    connect(button("writeQuestion", QStringLiteral("Write a question"), QStringLiteral("add"), ButtonKind::filled),
            &QPushButton::clicked, this, [this] { writeQuestion(); });
    body_->addChild(top.widget);
    markNeedsRebuild();
}

int QuestionBankPage::cardColumns() const { return cards_ ? cards_->columns() : 0; }

void QuestionBankPage::writeQuestion() {
    TeacherApp& app = TeacherScope::read(this);
    openQuestionEditor(this, app.newQuestion(newBankQuestionSubject(filters_, subjects_, app.subjects())), true);
}

void QuestionBankPage::addMany() {
    QuestionImportPage::Setup setup;
    setup.subjectId = filters_.subject;
    setup.readClipboard = &WordClipboard::read;
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new QuestionImportPage(std::move(setup)));
}

void QuestionBankPage::openPassages() {
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new PassagesPage);
}

QWidget* QuestionBankPage::chipRows(TeacherApp& app, const QList<TQuestion>& loaded, const QList<qint64>& subjects) {
    auto* box = new QWidget(body_->widget());
    box->setObjectName(QStringLiteral("bankChips"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* subjectRow = new QWidget;
    auto* subjectWrap = new WrapLayout(8, 8, subjectRow);
    const auto subjectChip = [&](const QString& text, std::optional<qint64> id) {
        auto* chip = new ChoiceChip(text, subjectRow);
        chip->setObjectName(QStringLiteral("subjectChip"));
        chip->setCheckable(true);
        chip->setChecked(filters_.subject == id);
        connect(chip, &ChoiceChip::clicked, this, [this, chip, id] {
            chip->setChecked(true);
            filters_.subject = id;
            markNeedsRebuild();
        });
        subjectWrap->addWidget(chip);
    };
    subjectChip(QStringLiteral("All subjects · ") + QString::number(loaded.size()), std::nullopt);
    for (qint64 id : subjects) {
        const auto count = std::count_if(loaded.begin(), loaded.end(), [id](const TQuestion& q) { return q.subjectId == id; });
        subjectChip(app.subjectName(id) + QStringLiteral(" · ") + QString::number(count), id);
    }
    column->addWidget(subjectRow);

    auto* statusRow = new QWidget;
    auto* statusWrap = new WrapLayout(8, 8, statusRow);
    addStatusFilters(statusWrap, statusRow,
                     {{QStringLiteral("all"), QStringLiteral("Everything")},
                      {QStringLiteral("ready"), QStringLiteral("Ready")},
                      {QStringLiteral("draft"), QStringLiteral("Drafts")},
                      {QStringLiteral("retired"), QStringLiteral("Retired")}},
                     filters_.status, filters_.mineOnly, [this] { markNeedsRebuild(); });
    column->addWidget(statusRow);
    return box;
}

void QuestionBankPage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    // Retired questions are loaded only while they are asked for.
    const QList<TQuestion> loaded = app.questions(std::nullopt, filters_.status == QLatin1String("retired"));
    subjects_ = bankSubjects(loaded, [&app](qint64 id) { return app.subjectName(id); });
    std::optional<qint64> staffId;
    if (app.account()) staffId = app.account()->id;
    shown_ = shownBankQuestions(loaded, filters_, staffId);

    delete chips_;
    delete cards_;
    delete empty_;
    cards_ = nullptr;
    empty_ = nullptr;
    chips_ = chipRows(app, loaded, subjects_);
    body_->addChild(chips_);
    if (shown_.isEmpty()) {
        empty_ = makeEmptyListNote(QStringLiteral("inventory_2"),
                                   loaded.isEmpty() ? QStringLiteral("The bank is empty. Write your first question, or "
                                                                     "wait for the first sync to bring the school's.")
                                                    : QStringLiteral("Nothing matches."),
                                   body_->widget());
        body_->addChild(empty_);
        return;
    }
    // The cards are made inside the page first: they find the preferences
    // through their parents.
    auto* holder = new QWidget(body_->widget());
    QList<QWidget*> cards;
    for (int i = 0; i < shown_.size() && i < kMostBankCards; ++i) {
        auto* card = new TeacherQuestionCard(shown_[i], app, nullptr, {}, holder);
        cards.append(card);
    }
    cards_ = new CardGrid(cards, body_->widget());
    delete holder;
    body_->addChild(cards_);
}

} // namespace qb
