#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/material_records.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qb {

class ChoiceChip;
class PageBody;

// The teacher window's notes and books section: the school's notes and
// books (deleted ones left out) as cards by title, a search over title and
// description, "Mine only", and "Write a note" / "Share a book". A card
// opens the editor over the page. Rebuilt from the TeacherApp in
// TeacherScope, so it follows every save, delete and sync.
class MaterialsPage : public View {
    Q_OBJECT
public:
    explicit MaterialsPage(QWidget* parent = nullptr);

    QLineEdit* searchBox() const { return search_; }
    ChoiceChip* mineOnlyChip() const { return mine_; }
    // The materials the cards show now.
    const QList<TMaterial>& shown() const { return shown_; }

    // Opens the editor on the material over this page.
    void openEditor(const TMaterial& material, bool isNew = false);

protected:
    void rebuild() override;

private:
    PageBody* body_;
    QLineEdit* search_;
    ChoiceChip* mine_;
    QWidget* cards_ = nullptr;
    QList<TMaterial> shown_;
};

} // namespace qb
