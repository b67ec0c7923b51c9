#include "quillbrook_desktop/teacher/pages/scores/grid_sheet_editor.h"

#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"
#include "quillbrook_desktop/theme/desk_theme.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

GridSheetEditor::GridSheetEditor(const SheetRef& sheet, const QString& name, QWidget* parent)
    : View(parent), sheet_(std::make_unique<SheetRef>(sheet)) {
    setObjectName(name);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(14);
}

QString GridSheetEditor::title() const {
    return sheet_->klass.name().t + QStringLiteral(" · ") + (sheet_->subject ? sheet_->subject->t : QString());
}

void GridSheetEditor::clearExtras() {
    delete bar_;
    bar_ = nullptr;
    qDeleteAll(below_);
    below_.clear();
}

void GridSheetEditor::dropGrid() {
    delete grid_;
    grid_ = nullptr;
    gridKey_.clear();
}

void GridSheetEditor::placeBar(SheetBar* bar) {
    bar_ = bar;
    column_->insertWidget(0, bar_);
}

void GridSheetEditor::placeBelow(QWidget* view) {
    below_.append(view);
    column_->addWidget(view);
}

QPushButton* GridSheetEditor::fillButton() {
    auto* fill = sheetButton(QStringLiteral("Fill from a Quillbrook test"), QStringLiteral("fillButton"),
                             ButtonKind::outlined, QStringLiteral("download_done"));
    QPointer<GridSheetEditor> self(this);
    connect(fill, &QPushButton::clicked, this, guard([self](auto&&...) {
                if (self) spawn(self->fillColumn(), "fill from a test");
            }, "fill"));
    return fill;
}

void GridSheetEditor::placeGrid(ScoreGrid::Setup setup, const QStringList& ids,
                                const std::optional<QSet<QString>>& rows) {
    QPointer<GridSheetEditor> self(this);
    setup.onChange = [self](const QString& tag, const GridColumn& column, const QString& text) {
        if (self) self->set(tag, column, text);
    };
    const QString key = sheet_->key() + QLatin1Char('|') + ids.join(QLatin1Char(','));
    showGrid(grid_, gridKey_, key, std::move(setup), column_, 1, rows);
}

QCoro::Task<void> GridSheetEditor::fillColumn() {
    QPointer<GridSheetEditor> self(this);
    const std::optional<QList<GridColumn>> columns = modelColumns();
    if (!columns) co_return;
    QList<GridColumn> fillable;
    for (const GridColumn& c : *columns)
        if (!c.computed && !c.freeText) fillable.append(c);
    const std::optional<FillAnswer> answer = co_await fillFromTest(this, *sheet_, fillable, shownTags());
    if (!self || !answer) co_return;
    for (const auto& [tag, value] : answer->second.asKeyValueRange()) self->set(tag, answer->first, value);
}

} // namespace qb
