#include "quillbrook_desktop/teacher/pages/scores/special_sheet_editor.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"
#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/scores/sheet_json.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

} // namespace

SpecialSheetEditor::SpecialSheetEditor(const SheetRef& sheet, QWidget* parent)
    : GridSheetEditor(sheet, QStringLiteral("specialSheetEditor"), parent) {
    markNeedsRebuild();
}

void SpecialSheetEditor::setSheet(const SheetRef& sheet) {
    sheet_ = std::make_unique<SheetRef>(sheet);
    markNeedsRebuild();
}

QString SpecialSheetEditor::subtitle() const {
    return sheet_->term.t + QStringLiteral(" · ") + sheet_->book.session().t +
           QStringLiteral(" session · special mark sheet · ") + studentCount(sheet_->klass.students().size());
}

QList<QWidget*> SpecialSheetEditor::extras(const SpecialSheetModel& model) {
    QList<QWidget*> out;
    if (model.info()->group && !model.info()->group->isEmpty())
        out.append(sheetChip(QStringLiteral("Part of ") + *model.info()->group, QStringLiteral("groupChip")));
    if (model.draft() && model.draft()->maxima)
        out.append(sheetChip(QStringLiteral("New maximum scores: changed when you send"), QStringLiteral("setupChip"),
                              QStringLiteral("tune")));
    if (model.letters()) return out;
    QPointer<SpecialSheetEditor> self(this);
    if (!model.columnsInForce().isEmpty()) {
        auto* maxima = sheetButton(QStringLiteral("Maximum scores"), QStringLiteral("maximaButton"), ButtonKind::outlined,
                                   QStringLiteral("tune"));
        connect(maxima, &QPushButton::clicked, this, guard([self](auto&&...) {
                    if (self) spawn(self->changeMaxima(), "maximum scores");
                }, "maxima"));
        out.append(maxima);
    }
    out.append(fillButton());
    return out;
}

void SpecialSheetEditor::rebuild() {
    TeacherScope::of(this); // rebuild whenever the session notifies
    clearExtras();
    const SheetRef& s = *sheet_;
    const QString subjectName = s.subject ? s.subject->t : QString();

    StoredDraft draft = std::make_shared<const std::optional<ScoreDraft>>();
    std::shared_ptr<SpecialSheetModel> model;
    QList<GridColumn> columns;
    int bad = 0;
    SheetLock lock;
    std::optional<QString> problem;
    try {
        draft = s.storedDraft();
        const std::optional<SpecialClass> special = s.klass.special();
        if (!special) throw ScoreBookError(); // a special class without its sheets
        model = std::make_shared<SpecialSheetModel>(*special, s.subject.value_or(FName{}), s.term, *draft);
        problem = model->notice(subjectName, s.klass.name().t);
        if (!problem) {
            columns = model->gridColumns();
            bad = model->bad(columns);
            lock = lockOf(special->locks(), s.term, s.subject);
        }
    } catch (const QbException& e) {
        problem = e.message();
        model.reset();
    }

    if (problem) {
        dropGrid();
        model_.reset();
        placeBar(new SheetBar(s, title(), subtitle(), 0, std::nullopt, false, {}, false, draft.get()));
        placeBelow(model ? sheetNotice(*problem) : sheetWarning(*problem));
        return;
    }
    model_ = model;
    placeBar(new SheetBar(s, title(), subtitle(), bad, lock.text, lock.barred, extras(*model), true, draft.get()));

    ScoreGrid::Setup setup;
    setup.students = s.klass.students();
    setup.columns = columns;
    setup.value = [model](const QString& tag, const GridColumn& column) { return model->value(tag, column); };
    const auto ref = std::make_shared<SheetRef>(s);
    setup.note = [ref, model](const QString& tag) -> QWidget* {
        const std::optional<SpecialMark> mark = model->mark(tag);
        return rowNote(*ref, model->draft(), tag, mark ? mark->stamp() : QString(),
                       mark ? std::optional<QString>(QStringLiteral("total ") + mark->total()) : std::nullopt);
    };
    setup.mark = [model](const QString& tag) { return rowMark(model->draft(), tag); };

    // New maxima give a fresh grid.
    QStringList ids;
    for (const GridColumn& c : columns) ids << c.id + (c.maximum ? scoreNumber(*c.maximum) : QString());
    placeGrid(std::move(setup), ids);
}

void SpecialSheetEditor::set(const QString& tag, const GridColumn& column, const QString& text) {
    if (!model_ || !sheet_->app.scores()) return;
    ScoreDraft draft = sheet_->draftNow();
    model_->type(draft, tag, column, text);
    // Written to teacher.db before this returns; the next build reads the
    // copy kept.
    sheet_->app.scores()->saveKept(std::move(draft));
    markNeedsRebuild();
}

QCoro::Task<void> SpecialSheetEditor::changeMaxima() {
    QPointer<SpecialSheetEditor> self(this);
    if (!model_) co_return;
    const QList<SpecialColumn> columns = model_->columnsInForce();
    const QString line = QStringLiteral("For ") + sheet_->klass.name().t + QStringLiteral(", ") +
                         (sheet_->subject ? sheet_->subject->t : QString()) + QStringLiteral(", ") + sheet_->term.t +
                         QStringLiteral(" only, as Scoreloft's Change Maximum Scores does. Scores already entered keep "
                                        "their figures until they are sent again.");
    const std::optional<QStringList> answer = co_await SpecialMaximaDialog::ask(this, columns, line);
    if (!self || !answer) co_return;
    ScoreDraft draft = self->sheet_->draftNow();
    draft.setMaxima(SpecialSheetModel::maximaJson(columns, *answer));
    self->sheet_->app.saveScores(draft);
}

std::optional<QList<GridColumn>> SpecialSheetEditor::modelColumns() const {
    if (!model_) return std::nullopt;
    return model_->gridColumns();
}

QSet<QString> SpecialSheetEditor::shownTags() const {
    QSet<QString> tags;
    for (const ScoreStudent& student : sheet_->klass.students()) tags.insert(student.tag);
    return tags;
}

// ---- The maxima of one special sheet -------------------------------------------------

SpecialMaximaDialog::SpecialMaximaDialog(const QList<SpecialColumn>& columns, const QString& sheetLine, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("specialMaximaDialog"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(QStringLiteral("Change the maximum scores"), Qb::title(), this));
    auto* intro = new StyledLabel(sheetLine, Qb::text(), this);
    intro->setWordWrap(true);
    intro->setFixedWidth(460);
    column->addWidget(intro);
    for (const SpecialColumn& c : columns) {
        auto* line = new QHBoxLayout;
        line->addWidget(new StyledLabel(c.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), this), 1);
        auto* field = new QLineEdit(c.max, this);
        field->setObjectName(QStringLiteral("maximumField"));
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(80);
        line->addWidget(field);
        column->addLayout(line);
        fields_.append(field);
    }
    main_ = sheetDialogButtons(this, column, QStringLiteral("maximaCancel"), QStringLiteral("Change them"),
                               QStringLiteral("maximaOk"));
    connect(main_, &QPushButton::clicked, this, [this] {
        if (SpecialSheetModel::maximaTake(answer())) accept();
    });
    const auto recheck = [this] { main_->setEnabled(SpecialSheetModel::maximaTake(answer())); };
    for (QLineEdit* field : fields_) connect(field, &QLineEdit::textChanged, this, recheck);
    recheck();
}

QStringList SpecialMaximaDialog::answer() const {
    QStringList out;
    for (const QLineEdit* field : fields_) out.append(field->text().trimmed());
    return out;
}

QCoro::Task<std::optional<QStringList>> SpecialMaximaDialog::ask(QWidget* context, const QList<SpecialColumn>& columns,
                                                                 const QString& sheetLine) {
    QPointer<SpecialMaximaDialog> dialog = new SpecialMaximaDialog(columns, sheetLine, context);
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted || !dialog) co_return std::nullopt;
    co_return dialog->answer();
}

} // namespace qb
