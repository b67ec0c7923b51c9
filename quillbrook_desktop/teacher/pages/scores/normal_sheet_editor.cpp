#include "quillbrook_desktop/teacher/pages/scores/normal_sheet_editor.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"
#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/scores/sheet_json.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

QString opOf(const ScoreDraft& draft) {
    if (!draft.setup || !draft.setup->is_object()) return {};
    const auto op = draft.setup->find("op");
    return op != draft.setup->end() && op->is_string() ? op->get<QString>() : QString();
}

} // namespace

NormalSheetEditor::NormalSheetEditor(const SheetRef& sheet, QWidget* parent)
    : GridSheetEditor(sheet, QStringLiteral("normalSheetEditor"), parent) {
    connect(&sheet.app, &Notifier::changed, this, [this] { next_.reset(); });
    markNeedsRebuild();
}

void NormalSheetEditor::setSheet(const SheetRef& sheet) {
    sheet_ = std::make_unique<SheetRef>(sheet);
    next_.reset(); // made over the book before
    markNeedsRebuild();
}

QString NormalSheetEditor::subtitle(int shown, int hidden) const {
    QString text = sheet_->term.t + QStringLiteral(" · ") + sheet_->book.session().t + QStringLiteral(" session · ") +
                   studentCount(shown);
    if (hidden > 0)
        text += QStringLiteral(" (%1 do not offer %2)").arg(hidden).arg(sheet_->subject ? sheet_->subject->t : QString());
    return text;
}

QList<ScoreStudent> NormalSheetEditor::shownStudents(const NormalClass& klass) const {
    const QSet<QString> hidden = klass.hidden(sheet_->subject.value_or(FName{}));
    QList<ScoreStudent> out;
    for (const ScoreStudent& student : sheet_->klass.students())
        if (!hidden.contains(student.tag)) out.append(student);
    return out;
}

QWidget* NormalSheetEditor::firstScores() {
    auto* box = new QWidget;
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    lines->addWidget(new Icon(QStringLiteral("post_add"), 28, QColor::fromRgba(palette::primary)));
    const QString subject = sheet_->subject ? sheet_->subject->t : QString();
    auto* heading = new StyledLabel(QStringLiteral("The first scores for ") + subject + QStringLiteral(" in ") +
                                        sheet_->klass.name().t + QStringLiteral(" this term"),
                                    Qb::title());
    heading->setObjectName(QStringLiteral("sheetNotice"));
    heading->setWordWrap(true);
    lines->addWidget(heading);
    auto* text = new StyledLabel(
        QStringLiteral("Scoreloft makes this class's mark sheet from your admin's template, as it does when you first "
                       "enter scores there. Check the maximum scores, change any you need, then type the scores."),
        Qb::text());
    text->setWordWrap(true);
    lines->addWidget(text);
    auto* check = sheetButton(QStringLiteral("Check the maximum scores"), QStringLiteral("checkMaxima"),
                               ButtonKind::filled, QStringLiteral("tune"));
    QPointer<NormalSheetEditor> self(this);
    connect(check, &QPushButton::clicked, this, guard([self](auto&&...) {
                if (self) spawn(self->maxima(true), "maximum scores");
            }, "check maxima"));
    lines->addWidget(check, 0, Qt::AlignLeft);
    return new Panel(box);
}

QList<QWidget*> NormalSheetEditor::extras(const NormalSheetModel& model) {
    QList<QWidget*> out;
    if (const QString op = model.op(); !op.isEmpty()) {
        const QString text = op == QLatin1String("create")  ? QStringLiteral("New sheet: made on Scoreloft when you send")
                             : op == QLatin1String("reset") ? QStringLiteral("Back to the admin's template when you send")
                                                            : QStringLiteral("New maximum scores: changed when you send");
        out.append(sheetChip(text, QStringLiteral("setupChip"), QStringLiteral("tune")));
    }
    QPointer<NormalSheetEditor> self(this);
    const bool stored = model.storedHasLayout();
    auto* maximaButton = sheetButton(QStringLiteral("Maximum scores"), QStringLiteral("maximaButton"),
                                      ButtonKind::outlined, QStringLiteral("tune"));
    connect(maximaButton, &QPushButton::clicked, this, guard([self, stored](auto&&...) {
                if (self) spawn(self->maxima(!stored), "maximum scores");
            }, "maxima"));
    out.append(maximaButton);
    if (stored && model.klass().layoutTemplate()) {
        auto* resetButton = sheetButton(QStringLiteral("Reset to template"), QStringLiteral("resetButton"),
                                         ButtonKind::outlined, QStringLiteral("restart_alt"));
        connect(resetButton, &QPushButton::clicked, this, guard([self](auto&&...) {
                    if (self) spawn(self->reset(), "reset to template");
                }, "reset"));
        out.append(resetButton);
    }
    out.append(fillButton());
    return out;
}

void NormalSheetEditor::rebuild() {
    TeacherScope::of(this); // rebuild whenever the session notifies
    clearExtras();
    const SheetRef& s = *sheet_;
    const FName subject = s.subject.value_or(FName{});

    std::optional<NormalClass> normal;
    StoredDraft draft = std::make_shared<const std::optional<ScoreDraft>>();
    std::shared_ptr<const NormalSheetModel> model;
    QList<ScoreStudent> students;
    QList<GridColumn> columns;
    int bad = 0;
    SheetLock lock;
    std::optional<QString> problem;
    std::optional<QSet<QString>> onlyRows;
    // What the keystrokes since the last build left: used at most once.
    const std::shared_ptr<const NormalSheetModel> next = std::exchange(next_, nullptr);
    const QSet<QString> typed = std::exchange(typedRows_, {});
    try {
        draft = s.storedDraft();
        normal = s.klass.normal();
        if (!normal) throw ScoreBookError(); // a normal class without its sheets
        // After a keystroke only the typed row is worked out and shown again.
        if (next && next->storedDraft() == draft) {
            model = next;
            onlyRows = typed;
        } else {
            model = std::make_shared<const NormalSheetModel>(*normal, subject, s.term, draft);
        }
        students = shownStudents(*normal);
        if (model->layout() && !model->layout()->advanced()) {
            columns = model->columns();
            bad = model->bad(columns);
            lock = lockOf(normal->locks(), s.term, s.subject);
        }
    } catch (const QbException& e) {
        problem = e.message();
    }

    const auto plainBar = [this, &students, &normal, &draft] {
        const int hidden = normal ? int(normal->hidden(sheet_->subject.value_or(FName{})).size()) : 0;
        placeBar(new SheetBar(*sheet_, title(), subtitle(int(students.size()), hidden), 0, std::nullopt, false, {}, false,
                              draft.get()));
    };

    if (problem) {
        dropGrid();
        model_.reset();
        plainBar();
        placeBelow(sheetWarning(*problem));
        return;
    }
    model_ = model;
    const std::optional<NormalLayout>& layout = model->layout();
    if (!layout) {
        dropGrid();
        plainBar();
        const std::optional<NormalLayout> template_ = normal->layoutTemplate();
        if (!template_) {
            placeBelow(sheetWarning(QStringLiteral("Your admin has not given ") + s.klass.name().t +
                                    QStringLiteral(" a mark sheet template on Scoreloft. Ask them to set one (Results → "
                                                   "Mark sheet), then press Refresh here.")));
        } else if (template_->advanced()) {
            placeBelow(sheetWarning(s.klass.name().t + QStringLiteral("'s template uses Scoreloft's advanced layout, "
                                                                      "which Quillbrook does not enter. Use Scoreloft "
                                                                      "for this class.")));
        } else {
            placeBelow(firstScores());
        }
        return;
    }
    if (layout->advanced()) {
        dropGrid();
        plainBar();
        placeBelow(sheetWarning(QStringLiteral("This mark sheet uses Scoreloft's advanced layout, which Quillbrook "
                                               "does not enter. Use Scoreloft for it.")));
        return;
    }

    const int hidden = int(normal->hidden(subject).size());
    placeBar(new SheetBar(s, title(), subtitle(int(students.size()), hidden), bad, lock.text, lock.barred, extras(*model),
                          true, draft.get()));

    ScoreGrid::Setup setup;
    setup.students = students;
    setup.columns = columns;
    setup.value = [model](const QString& tag, const GridColumn& column) { return model->value(tag, column); };
    const auto ref = std::make_shared<SheetRef>(s);
    setup.note = [ref, model](const QString& tag) -> QWidget* {
        const std::optional<NormalRow> row = model->bookRow(tag);
        return rowNote(*ref, model->draft(), tag, row ? row->stamp() : QString(), model->theirs(tag));
    };
    setup.mark = [model](const QString& tag) { return rowMark(model->draft(), tag); };

    QStringList ids;
    for (const GridColumn& c : columns) ids << c.id;
    placeGrid(std::move(setup), ids, onlyRows);
    for (const NormalPart& part : layout->overWide())
        placeBelow(sheetWarning(QStringLiteral("Scoreloft gives ") + part.name() +
                                QStringLiteral(" more columns than the %1 a sheet holds: only its first %1 can have a "
                                               "maximum score here. The rest of the sheet is as Scoreloft sent it.")
                                    .arg(NormalPart::kMaxColumns)));
    auto* foot = new StyledLabel(
        QStringLiteral("CA and total are worked out here as Scoreloft works them out; positions come from Scoreloft after "
                       "you send."),
        Qb::small());
    foot->setObjectName(QStringLiteral("sheetFoot"));
    foot->setWordWrap(true);
    placeBelow(foot);
}

void NormalSheetEditor::set(const QString& tag, const GridColumn& column, const QString& text) {
    if (!model_ || !sheet_->app.scores()) return;
    // Typed into the stored draft as the score sync holds it now, and
    // written to teacher.db before this returns.
    const StoredDraft stored = sheet_->storedDraft();
    ScoreDraft draft = *stored ? **stored : sheet_->draftNow();
    const std::shared_ptr<const NormalSheetModel> base = next_ ? next_ : model_;
    base->type(draft, tag, column, text);
    const StoredDraft saved = sheet_->app.scores()->saveKept(std::move(draft));
    // Only this row changed since the model shown was made, unless another
    // writer (the score sync) stored the draft meanwhile.
    next_ = stored == base->storedDraft() ? std::make_shared<const NormalSheetModel>(*base, saved, tag) : nullptr;
    typedRows_.insert(tag);
    markNeedsRebuild();
}

QCoro::Task<void> NormalSheetEditor::maxima(bool create) {
    QPointer<NormalSheetEditor> self(this);
    const std::optional<NormalClass> normal = sheet_->klass.normal();
    if (!normal) co_return;
    const FName subject = sheet_->subject.value_or(FName{});
    const ScoreDraft draft = sheet_->draftNow();
    const NormalSheetModel model(*normal, subject, sheet_->term, draft);
    const bool making = create || model.op() == QLatin1String("create");
    const std::optional<NormalLayout> from =
        making ? normal->layoutTemplate() : (model.stored() ? model.stored()->layout : std::nullopt);
    if (!from) co_return;
    const QString line = sheet_->klass.name().t + QStringLiteral(" · ") + subject.t + QStringLiteral(" · ") + sheet_->term.t;
    const std::optional<QMap<QString, QStringList>> answer =
        co_await MaximaDialog::ask(this, *from, model.setupMaxima(), create, line);
    if (!self || !answer) co_return;
    ScoreDraft again = self->sheet_->draftNow();
    Json maxima = Json::object();
    for (const auto& [key, texts] : answer->asKeyValueRange()) {
        Json list = Json::array();
        for (const QString& text : texts) list.push_back(text);
        maxima[key.toStdString()] = std::move(list);
    }
    const bool creating = create || opOf(again) == QLatin1String("create");
    again.setSetup(Json{{"op", creating ? "create" : "update"}, {"maxima", std::move(maxima)}});
    self->sheet_->app.saveScores(again);
}

QCoro::Task<void> NormalSheetEditor::reset() {
    QPointer<NormalSheetEditor> self(this);
    const bool yes = co_await confirmSheet(
        this, QStringLiteral("Back to the admin's template?"),
        QStringLiteral("The sheet's maximum scores go back to the template your admin set, when you send it. Scores "
                       "already entered stay, and are worked out again."),
        QStringLiteral("Cancel"), QStringLiteral("Use the template"));
    if (!self || !yes) co_return;
    ScoreDraft draft = self->sheet_->draftNow();
    draft.setSetup(Json{{"op", "reset"}});
    self->sheet_->app.saveScores(draft);
}

std::optional<QList<GridColumn>> NormalSheetEditor::modelColumns() const {
    if (!model_) return std::nullopt;
    return model_->columns();
}

QSet<QString> NormalSheetEditor::shownTags() const {
    QSet<QString> shown;
    if (const std::optional<NormalClass> normal = sheet_->klass.normal())
        for (const ScoreStudent& student : shownStudents(*normal)) shown.insert(student.tag);
    return shown;
}

} // namespace qb
