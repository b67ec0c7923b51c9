#include "quillbrook_desktop/screens/library/knowledge_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/library/knowledge_books.h"
#include "quillbrook_desktop/screens/library/knowledge_videos.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook_desktop/screens/library/material_reader.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/empty_panel.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

constexpr QRgb kPurple = 0xFF7A5AF8;
constexpr QRgb kLightPurple = 0xFFF1EEFF;
constexpr QRgb kCountBox = 0xFF1B2150;

struct Shelf {
    QString key;
    QString name;
    QString icon;
};

const QList<Shelf>& shelves() {
    static const QList<Shelf> list{{QStringLiteral("browse"), QStringLiteral("Browse"), QStringLiteral("explore")},
                                   {QStringLiteral("saved"), QStringLiteral("Saved"), QStringLiteral("offline_pin")},
                                   {QStringLiteral("favourites"), QStringLiteral("Favourites"), QStringLiteral("star")}};
    return list;
}

QWidget* emptyShelf(const QString& shelf) {
    ComingPanel* panel = nullptr;
    const QColor blue = QColor::fromRgba(library::kBlue);
    if (shelf == QLatin1String("saved")) {
        panel = new EmptyPanel(QStringLiteral("offline_pin"), blue, QStringLiteral("Nothing saved yet"),
                                QStringLiteral("Download a note or a book from Browse: it is kept here, on this "
                                               "computer, so you can read it with no internet."));
    } else if (shelf == QLatin1String("favourites")) {
        panel = new EmptyPanel(QStringLiteral("star"), blue, QStringLiteral("No favourites yet"),
                                QStringLiteral("Star a note or a book to keep it here for quick reach. Favourites open "
                                               "while you are online; download one to read it offline."));
    } else {
        panel = new EmptyPanel(
            QStringLiteral("library_books"), blue, QStringLiteral("Nothing from your teachers yet"),
            QStringLiteral("When a teacher shares a note or a book with your class, it appears here the next time the "
                           "app syncs."),
            {QStringLiteral("Written notes, with equations and formulas"),
             QStringLiteral("Books and handouts: PDF, Word, PowerPoint"), QStringLiteral("Free books from trusted sites")});
    }
    panel->setObjectName(QStringLiteral("emptyShelf"));
    return panel;
}

} // namespace

// ---- MaterialRow ----------------------------------------------------------------------

MaterialRow::MaterialRow(QString uuid, QWidget* parent) : View(parent), uuid_(std::move(uuid)) {
    setObjectName(QStringLiteral("material:") + uuid_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

void MaterialRow::open() {
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new MaterialReader(uuid_));
}

void MaterialRow::rebuild() {
    StudyApp& app = AppScope::of(this);
    // The star outlives the rebuild, so a swap on its way goes on.
    if (star_) star_->setParent(this);
    delete content_;
    content_ = nullptr;
    const std::optional<SchoolMaterial> found = app.materials().byUuid(uuid_);
    if (!found) return;
    const SchoolMaterial& m = *found;
    const bool favourite = app.materials().isFavourite(m.uuid);

    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    if (m.coverUrl && !m.coverUrl->trimmed().isEmpty())
        row->addWidget(new BookCover(m.coverUrl, 44, 56));
    else if (m.isBook())
        row->addWidget(new IconTile(QStringLiteral("menu_book"), QColor::fromRgba(library::kLightOrange), 48, 12, 26,
                                    QColor::fromRgba(library::kOrange)));
    else
        row->addWidget(new IconTile(QStringLiteral("description"), QColor::fromRgba(kLightPurple), 48, 12, 26,
                                    QColor::fromRgba(kPurple)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new StyledLabel(m.title, Qb::title());
    title->setObjectName(QStringLiteral("materialTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    texts->addWidget(title);
    auto* what = new StyledLabel(whatItIs(m), Qb::small());
    what->setObjectName(QStringLiteral("whatItIs"));
    what->setElide(Qt::ElideRight);
    texts->addWidget(what);
    row->addLayout(texts, 1);

    if (!star_) {
        star_ = new FavouriteStar(favourite, this);
        connect(star_, &QToolButton::clicked, this, guard([this](auto&&...) {
                    StudyApp& app = AppScope::read(this);
                    if (const auto material = app.materials().byUuid(uuid_))
                        app.setFavourite(*material, !star_->favourite());
                }, "favourite a material"));
    } else {
        star_->setFavourite(favourite, PrefsScope::motionIfProvided(this));
    }
    row->addWidget(star_);
    star_->show();

    const bool hasLink = m.link && !m.link->trimmed().isEmpty();
    if (!m.file && !hasLink) {
        mark_ = QStringLiteral("Read here");
        row->addWidget(new Chip(mark_, QColor::fromRgba(library::kBlueFill), QColor::fromRgba(library::kBlue),
                                QStringLiteral("chrome_reader_mode")));
    } else if (app.downloading().contains(m.uuid)) {
        mark_.clear();
        auto* busy = new QProgressBar;
        busy->setObjectName(QStringLiteral("rowDownloading"));
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(48, 6);
        row->addWidget(busy);
    } else if (app.isSaved(m)) {
        mark_ = QStringLiteral("Saved");
        row->addWidget(new Chip(mark_, QColor::fromRgba(library::kGreenFill), QColor::fromRgba(library::kGreenInk),
                                QStringLiteral("offline_pin")));
    } else {
        mark_ = QStringLiteral("Download");
        row->addWidget(new Chip(mark_, QColor::fromRgba(library::kBlueFill), QColor::fromRgba(library::kBlue),
                                QStringLiteral("download")));
    }
    content_ = new HoverLift(new Panel(inner), [this] { guarded([this] { open(); }, "open a material"); });
    layout()->addWidget(content_);
}

// ---- NotesTab -------------------------------------------------------------------------------

NotesTab::NotesTab(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("notesTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("notesControls"));
    auto* wrap = new WrapLayout(10, 10, controls);
    wrap->setCentredRows(true);
    shelves_ = new QWidget;
    auto* shelfRow = new QHBoxLayout(shelves_);
    shelfRow->setContentsMargins(0, 0, 0, 0);
    shelfRow->setSpacing(10);
    wrap->addWidget(shelves_);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("notesSearch"));
    search_->setPlaceholderText(QStringLiteral("Search notes and books"));
    search_->setFixedWidth(300);
    search_->addAction(glyphIcon(QStringLiteral("search"), QColor::fromRgba(library::kGrey), 18),
                       QLineEdit::LeadingPosition);
    connect(search_, &QLineEdit::textChanged, this, [this] { markNeedsRebuild(); });
    wrap->addWidget(search_);
    subjects_ = new QComboBox;
    subjects_->setObjectName(QStringLiteral("subjectFilter"));
    subjects_->hide();
    connect(subjects_, &QComboBox::activated, this, [this](int index) {
        const QVariant value = subjects_->itemData(index);
        subject_ = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        markNeedsRebuild();
    });
    wrap->addWidget(subjects_);
    column->addWidget(controls);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("notesList"));
    list_ = new QVBoxLayout(list);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(10);
    column->addWidget(list);
    markNeedsRebuild();
}

void NotesTab::setShelf(const QString& shelf) {
    shelf_ = shelf;
    markNeedsRebuild();
}

QList<SchoolMaterial> NotesTab::filtered(const QList<SchoolMaterial>& list, const std::optional<QString>& subject,
                                         const QString& search) {
    const QString needle = search.trimmed().toLower();
    QList<SchoolMaterial> out;
    for (const SchoolMaterial& m : list) {
        if (subject && m.subject != subject) continue;
        if (!needle.isEmpty()) {
            const QString hay = (m.title + QLatin1Char(' ') + m.description.value_or(QString()) + QLatin1Char(' ') +
                                 m.subject.value_or(QString()) + QLatin1Char(' ') + m.author.value_or(QString()))
                                    .toLower();
            if (!hay.contains(needle)) continue;
        }
        out.append(m);
    }
    return out;
}

QList<MaterialRow*> NotesTab::rows() const {
    QList<MaterialRow*> out;
    for (int i = 0; i < list_->count(); ++i)
        if (auto* appear = qobject_cast<Appear*>(list_->itemAt(i)->widget()))
            out.append(static_cast<MaterialRow*>(appear->child()));
    return out;
}

QList<Appear*> NotesTab::appearing() const {
    QList<Appear*> out;
    for (int i = 0; i < list_->count(); ++i)
        if (auto* appear = qobject_cast<Appear*>(list_->itemAt(i)->widget())) out.append(appear);
    return out;
}

void NotesTab::rebuild() {
    StudyApp& app = AppScope::of(this);
    const QList<SchoolMaterial> browse = app.schoolMaterials();
    const QList<SchoolMaterial> saved = app.savedMaterials();
    const QList<SchoolMaterial> favourites = app.favouriteMaterials();
    const QList<SchoolMaterial>& shelfList =
        shelf_ == QLatin1String("saved") ? saved : shelf_ == QLatin1String("favourites") ? favourites : browse;

    // The shelves, with their whole lists' sizes.
    while (QLayoutItem* item = shelves_->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Shelf& shelf : shelves()) {
        const qsizetype size = shelf.key == QLatin1String("saved")        ? saved.size()
                               : shelf.key == QLatin1String("favourites") ? favourites.size()
                                                                          : browse.size();
        const bool selected = shelf.key == shelf_;
        const QString key = shelf.key;
        auto* box = new ChoiceBox(selected, [this, key] { setShelf(key); },
                                  choiceContent(shelf.icon, shelf.name + QStringLiteral(" · ") + QString::number(size),
                                                selected));
        box->setObjectName(QStringLiteral("shelf:") + shelf.key);
        shelves_->layout()->addWidget(box);
    }

    // Subjects of the school's materials.
    QStringList subjects;
    for (const SchoolMaterial& m : browse)
        if (m.subject && !m.subject->isEmpty() && !subjects.contains(*m.subject)) subjects.append(*m.subject);
    std::sort(subjects.begin(), subjects.end());
    subjects_->clear();
    subjects_->addItem(QStringLiteral("Every subject"), QVariant());
    for (const QString& s : subjects) subjects_->addItem(s, s);
    const int current = subject_ ? subjects_->findData(*subject_) : 0;
    subjects_->setCurrentIndex(std::max(0, current));
    subjects_->setVisible(subjects.size() >= 2);

    // The list: rows already shown stay (their fade is not played again).
    while (QLayoutItem* item = list_->takeAt(0)) delete item;
    for (QWidget* w : std::as_const(others_)) delete w;
    others_.clear();
    const QList<SchoolMaterial> kept = filtered(shelfList, subject_, search_->text());
    QSet<QString> wanted;
    if (shelfList.isEmpty()) {
        others_.append(emptyShelf(shelf_));
    } else if (kept.isEmpty()) {
        auto* text = new StyledLabel(QStringLiteral("Nothing matches that search."), Qb::text());
        auto* panel = new Panel(text);
        panel->setObjectName(QStringLiteral("noMatch"));
        others_.append(panel);
    }
    for (QWidget* w : std::as_const(others_)) list_->addWidget(w);
    for (int i = 0; i < kept.size(); ++i) {
        const QString& uuid = kept[i].uuid;
        wanted.insert(uuid);
        QPointer<Appear> appear = shown_.value(uuid);
        if (!appear) {
            appear = new Appear(i, new MaterialRow(uuid));
            shown_.insert(uuid, appear);
        }
        list_->addWidget(appear);
        appear->show();
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (!wanted.contains(it.key())) {
            delete it.value().data();
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- KnowledgePage ----------------------------------------------------------------------------

KnowledgePage::KnowledgePage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("knowledgePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // The header.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(20);
    auto* words = new QVBoxLayout;
    words->setSpacing(6);
    words->addWidget(new StyledLabel(QStringLiteral("KNOWLEDGE BASE"), Qb::label(QColor(255, 255, 255, 190))));
    words->addWidget(new StyledLabel(QStringLiteral("Lessons, notes and books"), Qb::h1(Qt::white)));
    auto* intro = new StyledLabel(
        QStringLiteral("Videos from trusted teachers, matched to your syllabus, free textbooks, and notes and books "
                       "from your teachers. Download books and notes to read them offline."),
        Qb::text(QColor(255, 255, 255, 220)));
    intro->setWordWrap(true);
    words->addWidget(intro);
    headerRow->addLayout(words, 1);
    auto* countInner = new QWidget;
    auto* countColumn = new QVBoxLayout(countInner);
    countColumn->setContentsMargins(0, 0, 0, 0);
    countColumn->setSpacing(0);
    count_ = new StyledLabel(QStringLiteral("0"), Qb::big(30, Qt::white));
    count_->setObjectName(QStringLiteral("savedCount"));
    count_->setAlignment(Qt::AlignCenter);
    countColumn->addWidget(count_);
    auto* countLabel = new StyledLabel(QStringLiteral("saved"), Qb::small(QColor(255, 255, 255, 200)));
    countLabel->setAlignment(Qt::AlignCenter);
    countColumn->addWidget(countLabel);
    auto* countBox = new Panel(countInner, QMargins(18, 10, 18, 10), QColor::fromRgba(kCountBox),
                               QColor::fromRgba(kCountBox), 14);
    headerRow->addWidget(countBox, 0, Qt::AlignVCenter);
    auto* night = new NightPanel(header, QMargins(28, 24, 28, 24));

    // The tab row.
    auto* tabRow = new QWidget;
    tabRow->setObjectName(QStringLiteral("knowledgeTabs"));
    auto* tabs = new WrapLayout(10, 10, tabRow);
    const QList<Shelf> tabList{{QStringLiteral("videos"), QStringLiteral("Videos"), QStringLiteral("play_circle")},
                               {QStringLiteral("books"), QStringLiteral("Free books"), QStringLiteral("menu_book")},
                               {QStringLiteral("notes"), QStringLiteral("Notes & books"), QStringLiteral("library_books")}};
    for (const Shelf& t : tabList) {
        const QString key = t.key;
        auto* box = new ChoiceBox(key == tab_, [this, key] { guarded([this, key] { setTab(key); }, "tab"); },
                                  choiceContent(t.icon, t.name, key == tab_));
        box->setObjectName(QStringLiteral("tab:") + key);
        tabs_.insert(key, box);
        tabs->addWidget(box);
    }

    auto* holder = new QWidget;
    holder_ = new QVBoxLayout(holder);
    holder_->setContentsMargins(0, 0, 0, 0);
    auto* body = new PageBody({night, tabRow, holder});
    outer->addWidget(body);
    showTab();
    markNeedsRebuild();
}

void KnowledgePage::setTab(const QString& tab) {
    if (tab == tab_) return;
    tab_ = tab;
    showTab();
}

void KnowledgePage::showTab() {
    for (auto it = tabs_.begin(); it != tabs_.end(); ++it) {
        const bool selected = it.key() == tab_;
        it.value()->setSelected(selected);
        if (auto* icon = it.value()->child()->findChild<Icon*>())
            icon->setColor(QColor::fromRgba(selected ? library::kBlue : library::kGrey));
    }
    delete body_;
    if (tab_ == QLatin1String("books"))
        body_ = new KnowledgeBooks;
    else if (tab_ == QLatin1String("notes"))
        body_ = new NotesTab;
    else
        body_ = new KnowledgeVideos(std::nullopt, topic_);
    holder_->addWidget(body_);
}

void KnowledgePage::rebuild() {
    StudyApp& app = AppScope::of(this);
    savedCount_ = int(app.savedMaterials().size());
    count_->setText(QString::number(savedCount_));
    if (Nav* nav = NavScope::maybeRead(this)) {
        if (const auto query = nav->take<KnowledgeQuery>()) {
            topic_ = query->topic;
            tab_ = QStringLiteral("videos");
            // A new topic starts a fresh view whose first search is for it.
            showTab();
        }
    }
}

} // namespace qb
