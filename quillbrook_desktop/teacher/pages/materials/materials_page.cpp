#include "quillbrook_desktop/teacher/pages/materials/materials_page.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/materials/material_editor_page.h"
#include "quillbrook_desktop/teacher/pages/materials/material_rules.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/list_controls.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

struct Look {
    QRgb fill;
    QRgb ink;
};
constexpr Look kBook{0xFFFFF4E5, 0xFFF79009};
constexpr Look kNote{0xFFF4F0FF, 0xFF7A5AF8};
constexpr Look kAmber{0xFFFFFAEB, 0xFFB54708};
constexpr Look kGreen{0xFFECFDF3, 0xFF027A48};
constexpr Look kBlue{0xFFEFF4FF, 0xFF1668FF};

Chip* pill(const QString& text, const Look& look, const QString& icon) {
    auto* chip = new Chip(text, QColor::fromRgba(look.fill), QColor::fromRgba(look.ink), icon);
    chip->setObjectName(QStringLiteral("materialPill"));
    return chip;
}

} // namespace

MaterialsPage::MaterialsPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("MaterialsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    body_ = new PageBody({}, 14, this);
    body_->setObjectName(QStringLiteral("materialsBody"));
    layout->addWidget(body_);

    const SearchRow top = makeSearchRow(QStringLiteral("Find a note or a book"));
    search_ = top.search;
    connect(search_, &QLineEdit::textChanged, this, [this] { markNeedsRebuild(); });
    QHBoxLayout* row = top.row;
    auto* write = new QPushButton(glyphIcon(QStringLiteral("note_add"), Qt::white, 18), QStringLiteral("Write a note"));
    write->setObjectName(QStringLiteral("writeNote"));
    setButtonKind(write, ButtonKind::filled);
    connect(write, &QPushButton::clicked, this, [this] { openEditor(TeacherScope::read(this).newMaterial(), true); });
    row->addWidget(write);
    auto* share = new QPushButton(glyphIcon(QStringLiteral("menu_book"), QColor::fromRgba(palette::primary), 18),
                                  QStringLiteral("Share a book"));
    share->setObjectName(QStringLiteral("shareBook"));
    setButtonKind(share, ButtonKind::outlined);
    connect(share, &QPushButton::clicked, this,
            [this] { openEditor(TeacherScope::read(this).newMaterial(QStringLiteral("book")), true); });
    row->addWidget(share);
    body_->addChild(top.widget);

    auto* filters = new QWidget;
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(0, 0, 0, 0);
    mine_ = makeMineOnlyChip(filters, false, [this](bool) { markNeedsRebuild(); });
    filterRow->addWidget(mine_);
    filterRow->addStretch(1);
    body_->addChild(filters);
    markNeedsRebuild();
}

void MaterialsPage::openEditor(const TMaterial& material, bool isNew) {
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new MaterialEditorPage(material, isNew));
}

void MaterialsPage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    const QList<TMaterial> all = app.materials();
    bool anyShared = false;
    for (const TMaterial& m : all) anyShared = anyShared || !m.deleted;
    shown_ = shownMaterials(all, mine_->isChecked(), app.account(), search_->text());
    const QList<SchoolSubject> subjects = app.subjects();
    const Roster roster = app.roster();

    delete cards_;
    // Parented at once: the cards find the preferences through their parents.
    cards_ = new QWidget(body_->widget());
    cards_->setObjectName(QStringLiteral("materialCards"));
    auto* column = new QVBoxLayout(cards_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const TMaterial& m : shown_) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        const bool book = m.kind == QLatin1String("book");
        const Look look = book ? kBook : kNote;
        row->addWidget(new IconTile(book ? QStringLiteral("menu_book") : QStringLiteral("description"),
                                    QColor::fromRgba(look.fill), 44, 12, 24, QColor::fromRgba(look.ink)));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto* title = new StyledLabel(m.title.isEmpty() ? QStringLiteral("Untitled") : m.title, Qb::title());
        title->setObjectName(QStringLiteral("materialTitle"));
        title->setElide(Qt::ElideRight);
        lines->addWidget(title);
        auto* facts = new StyledLabel(materialFacts(m, subjects, roster), Qb::small());
        facts->setObjectName(QStringLiteral("materialFacts"));
        facts->setElide(Qt::ElideRight);
        lines->addWidget(facts);
        row->addLayout(lines, 1);
        if (m.dirty) row->addWidget(pill(QStringLiteral("Not synced yet"), kAmber, QStringLiteral("upload")));
        row->addWidget(m.published ? pill(QStringLiteral("Published"), kGreen, QStringLiteral("check"))
                                   : pill(QStringLiteral("Draft"), kBlue, QStringLiteral("edit")));
        const TMaterial opened = m;
        auto* card = new HoverLift(new Panel(content, QMargins(16, 12, 16, 12)), [this, opened] { openEditor(opened); });
        card->setObjectName(QStringLiteral("materialCard"));
        column->addWidget(card);
    }
    if (shown_.isEmpty())
        column->addWidget(makeEmptyListNote(QStringLiteral("auto_stories"),
                                            anyShared ? QStringLiteral("Nothing matches.")
                                                      : QStringLiteral("Nothing shared yet. Write a note, or share a book or "
                                                                       "handout with your class: students keep it on their "
                                                                       "computer and read it offline.")));
    body_->addChild(cards_);
}

} // namespace qb
