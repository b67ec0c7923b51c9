#include "quillbrook_desktop/screens/library/knowledge_books.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook_desktop/screens/library/material_reader.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

namespace {

QWidget* plainPanel(const QString& text, const QString& objectName) {
    auto* label = new StyledLabel(text, Qb::text());
    label->setWordWrap(true);
    auto* panel = new Panel(label);
    panel->setObjectName(objectName);
    return panel;
}

} // namespace

QWidget* searchFailurePanel(bool offline, const QString& text, std::function<void()> retry) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new Icon(offline ? QStringLiteral("wifi_off") : QStringLiteral("error"), 24,
                            QColor::fromRgba(library::kGrey)));
    auto* label = new StyledLabel(text, Qb::text());
    label->setObjectName(QStringLiteral("failureText"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    auto* again = new QPushButton(QStringLiteral("Try again"));
    again->setObjectName(QStringLiteral("tryAgain"));
    setButtonKind(again, ButtonKind::text);
    again->setAutoDefault(false);
    QObject::connect(again, &QPushButton::clicked, inner, guard([retry](auto&&...) { retry(); }, "try again"));
    row->addWidget(again);
    auto* panel = new Panel(inner);
    panel->setObjectName(QStringLiteral("searchFailed"));
    return panel;
}

// ---- KnowledgeBooks ---------------------------------------------------------------

KnowledgeBooks::KnowledgeBooks(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("knowledgeBooks"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);

    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("bookSearch"));
    search_->setPlaceholderText(QStringLiteral("Search books: chemistry, accounting, algebra…"));
    auto* go = searchControls(search_, 420, QStringLiteral("searchBooks"), this, [this] { load(); }, "search books");
    row->addWidget(search_);
    row->addWidget(go);
    row->addStretch(1);
    column_->addWidget(bar);
    showResult();
}

void KnowledgeBooks::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    searchAfterFirstFrame(this, started_, [this] { load(); }, "search books");
}

void KnowledgeBooks::load() {
    const QString text = search_->text().trimmed();
    const int generation = ++generation_;
    state_ = SearchState::running;
    searched_ = text;
    showResult();
    StudyApp& app = AppScope::read(this);
    runSearch<QList<KbBook>>(this, app.knowledgeBooks(text), [this, generation](QList<KbBook> books, std::exception_ptr failure) {
        ++finished_;
        if (generation_ != generation) return;
        failure_ = failure;
        books_ = failure ? QList<KbBook>() : std::move(books);
        state_ = failure ? SearchState::failed : SearchState::done;
        showResult();
    });
}

void KnowledgeBooks::showResult() {
    delete result_;
    grid_ = nullptr;
    QWidget* shown = nullptr;
    if (state_ == SearchState::running) {
        shown = busyIndicator();
    } else if (state_ == SearchState::failed) {
        const bool offline = isOffline(failure_);
        const QString text =
            offline ? QStringLiteral("Books need the internet to browse. Connect, then search again. Books you "
                                     "downloaded are in Notes & books → Saved.")
                    : QStringLiteral("The books could not be fetched: ") + failureText(failure_);
        shown = searchFailurePanel(offline, text, [this] { load(); });
    } else if (books_.isEmpty()) {
        shown = plainPanel(searched_.isEmpty() ? QStringLiteral("Books are on their way.")
                                               : QStringLiteral("No book matches that."),
                           QStringLiteral("noBooks"));
    } else {
        shown = new QWidget;
        auto* list = new QVBoxLayout(shown);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(16);
        auto* cards = new QWidget;
        cards->setObjectName(QStringLiteral("bookGrid"));
        grid_ = new ColumnGridLayout(330, 4, 14, 14, cards);
        for (const KbBook& book : std::as_const(books_)) grid_->addWidget(new BookCard(book));
        list->addWidget(cards);
        auto* note = new StyledLabel(
            QStringLiteral("Free textbooks from OpenStax (Rice University), and Shakespeare and classics from Project "
                           "Gutenberg, read and downloaded from their own sites. Reading online uses far less data "
                           "than downloading. EPUB books open in an e-book reader."),
            Qb::small());
        note->setWordWrap(true);
        list->addWidget(note);
    }
    shown->setParent(this);
    result_ = shown;
    column_->addWidget(result_);
}

// ---- BookCard ------------------------------------------------------------------------

BookCard::BookCard(KbBook book, QWidget* parent) : View(parent), book_(std::move(book)) {
    setObjectName(QStringLiteral("book:%1").arg(book_.id));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

void BookCard::open() {
    StudyApp& app = AppScope::read(this);
    const SchoolMaterial material = toMaterial(book_);
    app.keepBook(material);
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new MaterialReader(material.uuid));
}

void BookCard::rebuild() {
    StudyApp& app = AppScope::of(this);
    const SchoolMaterial material = toMaterial(book_);
    const bool saved = app.isSaved(material);
    const bool favourite = app.materials().isFavourite(material.uuid);

    delete content_;
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new BookCover(book_.coverUrl, 76, 96), 0, Qt::AlignTop);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* title = new StyledLabel(book_.title, Qb::title().withSize(15));
    title->setObjectName(QStringLiteral("bookTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    column->addWidget(title);
    QStringList facts;
    if (book_.subject && !book_.subject->isEmpty()) facts.append(*book_.subject);
    if (book_.level && !book_.level->isEmpty()) facts.append(*book_.level);
    if (!facts.isEmpty()) column->addWidget(new StyledLabel(facts.join(QStringLiteral(" · ")), Qb::small()));
    if (book_.about && !book_.about->isEmpty()) {
        auto* about = new StyledLabel(*book_.about, Qb::small());
        about->setWordWrap(true);
        about->setMaximumHeight(about->fontMetrics().lineSpacing() * 2 + 4);
        column->addWidget(about);
    }
    QString markText = book_.format;
    if (book_.size && !book_.size->isEmpty()) markText += QStringLiteral(" · ") + *book_.size;
    Chip* mark = saved ? new Chip(QStringLiteral("Saved"), QColor::fromRgba(library::kGreenFill),
                                  QColor::fromRgba(library::kGreenInk), QStringLiteral("offline_pin"))
                       : new Chip(markText, QColor::fromRgba(library::kBlueFill), QColor::fromRgba(library::kBlue),
                                  QStringLiteral("download"));
    mark->setObjectName(QStringLiteral("bookMark"));
    column->addWidget(mark, 0, Qt::AlignLeft);
    column->addStretch(1);
    row->addWidget(texts, 1);

    auto* star = new FavouriteStar(favourite);
    connect(star, &QToolButton::clicked, this, guard([this, material, favourite](auto&&...) {
                AppScope::read(this).setFavourite(material, !favourite);
            }, "favourite a book"));
    row->addWidget(star, 0, Qt::AlignTop);

    auto* panel = new Panel(inner);
    content_ = new HoverLift(panel, [this] { guarded([this] { open(); }, "open a book"); });
    layout()->addWidget(content_);
}

} // namespace qb
