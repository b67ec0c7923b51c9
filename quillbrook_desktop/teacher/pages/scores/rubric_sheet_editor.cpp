#include "quillbrook_desktop/teacher/pages/scores/rubric_sheet_editor.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kRubricViolet = 0xFF6941C6;
constexpr QRgb kRubricVioletFill = 0xFFF4F3FF;
constexpr QRgb kRubricAmber = 0xFFB54708;
constexpr QRgb kRubricBlue = 0xFF1668FF;

// "Age" and comments: a field that keeps what is typed while it has the focus.
void showText(QLineEdit* field, const QString& text) {
    if (!field->hasFocus() && field->text() != text) field->setText(text);
}

} // namespace

// ---- A child's card ------------------------------------------------------------------

QString RubricCard::keyOf(const Setup& setup) {
    QStringList keys;
    for (const SheetItem& item : setup.items) keys << item.area.t + QLatin1Char('/') + item.item.k;
    QStringList grades;
    for (const RubricGrade& grade : setup.scale) grades << grade.grade.k + QLatin1Char('=') + grade.shortName.t;
    return setup.child.tag + QLatin1Char('|') + keys.join(QLatin1Char(',')) + QLatin1Char('|') +
           (setup.grades ? grades.join(QLatin1Char(',')) : QString()) + (setup.comments ? QStringLiteral("|c") : QString()) +
           (setup.first ? QStringLiteral("|f") : QString()) + (setup.last ? QStringLiteral("|l") : QString());
}

RubricCard::RubricCard(const Setup& setup, Actions actions, QWidget* parent)
    : QWidget(parent), setup_(setup), key_(keyOf(setup)) {
    setObjectName(QStringLiteral("rubricCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);

    auto* head = new QHBoxLayout;
    auto* name = new StyledLabel(setup.child.name, Qb::title());
    name->setObjectName(QStringLiteral("childName"));
    head->addWidget(name, 1);
    head->addWidget(new StyledLabel(QStringLiteral("Age"), Qb::label()));
    age_ = new QLineEdit;
    age_->setObjectName(QStringLiteral("age|") + setup.child.tag);
    age_->setPlaceholderText(QStringLiteral("Age"));
    age_->setFixedWidth(80);
    const auto onAge = actions.age;
    connect(age_, &QLineEdit::textEdited, this, [onAge](const QString& text) { onAge(text); });
    head->addWidget(age_);
    lines->addLayout(head);
    noteHolder_ = new QVBoxLayout;
    noteHolder_->setContentsMargins(0, 0, 0, 0);
    lines->addLayout(noteHolder_);

    // Groups by area text, in the order first met.
    QStringList areas;
    for (const SheetItem& item : setup.items)
        if (!areas.contains(item.area.t)) areas << item.area.t;
    const auto onChange = actions.change;
    for (const QString& area : areas) {
        if (!area.isEmpty()) {
            auto* heading = new StyledLabel(area.toUpper(), Qb::label(QColor::fromRgba(kRubricViolet)));
            heading->setObjectName(QStringLiteral("areaHeading"));
            lines->addWidget(heading);
        }
        for (const SheetItem& item : setup.items) {
            if (item.area.t != area) continue;
            const QString key = item.item.k;
            auto* line = new QHBoxLayout;
            line->setSpacing(10);
            auto* text = new StyledLabel(itemText(item.item.t), Qb::text());
            text->setObjectName(QStringLiteral("itemText"));
            text->setWordWrap(true);
            line->addWidget(text, 1);
            if (setup.grades) {
                auto* chipBox = new QWidget;
                auto* wrap = new WrapLayout(6, 6, chipBox);
                wrap->setContentsMargins(0, 0, 0, 0);
                for (const RubricGrade& grade : setup.scale) {
                    auto* chip = new ChoiceChip(grade.shortName.t.isEmpty() ? grade.grade.t : grade.shortName.t);
                    chip->setObjectName(QStringLiteral("gradeChip"));
                    chip->setProperty("grade", grade.grade.k);
                    chip->setToolTip(grade.grade.t);
                    const QString gradeKey = grade.grade.k;
                    QPointer<ChoiceChip> guarded(chip);
                    connect(chip, &ChoiceChip::clicked, this, guard([onChange, key, gradeKey, guarded](auto&&...) {
                                // The chip's state before the click says whether it was chosen.
                                const bool wasChosen = guarded && guarded->property("chosen").toBool();
                                onChange(key, wasChosen ? rubric::Change{.clearGrade = true}
                                                        : rubric::Change{.grade = gradeKey});
                            }, "choose a grade"));
                    wrap->addWidget(chip);
                    chips_[key].append(chip);
                }
                line->addWidget(chipBox, 1);
            }
            lines->addLayout(line);
            if (setup.comments) {
                auto* comment = new QLineEdit;
                comment->setObjectName(QStringLiteral("c|") + setup.child.tag + QLatin1Char('|') + key);
                comment->setPlaceholderText(QStringLiteral("Comment"));
                connect(comment, &QLineEdit::textEdited, this, [onChange, key](const QString& text) {
                    onChange(key, rubric::Change{.comment = text});
                });
                comments_.insert(key, comment);
                lines->addWidget(comment);
            }
        }
    }

    auto* foot = new QHBoxLayout;
    done_ = new StyledLabel(QString(), Qb::small());
    done_->setObjectName(QStringLiteral("itemsDone"));
    foot->addWidget(done_, 1);
    const auto onMove = actions.move;
    if (!setup.first) {
        auto* previous = sheetButton(QStringLiteral("Previous"), QStringLiteral("previousChild"), ButtonKind::text, {}, this);
        connect(previous, &QPushButton::clicked, this, guard([onMove](auto&&...) { onMove(-1); }, "previous child"));
        foot->addWidget(previous);
    }
    if (!setup.last) {
        auto* next = sheetButton(QStringLiteral("Next child"), QStringLiteral("nextChild"), ButtonKind::outlined, {}, this);
        connect(next, &QPushButton::clicked, this, guard([onMove](auto&&...) { onMove(1); }, "next child"));
        foot->addWidget(next);
    }
    lines->addLayout(foot);
    outer->addWidget(new Panel(box));
}

void RubricCard::show(const Json& row, QWidget* note) {
    showText(age_, row.is_object() && row.contains("age") && row["age"].is_string() ? row["age"].get<QString>() : QString());
    for (auto chips = chips_.cbegin(); chips != chips_.cend(); ++chips) {
        const QString grade = rubric::gradeIn(row, chips.key());
        for (ChoiceChip* chip : *chips) {
            const bool chosen = !grade.isEmpty() && chip->property("grade").toString() == grade;
            chip->setProperty("chosen", chosen);
            chip->setCheckable(true);
            chip->setChecked(chosen);
        }
    }
    for (auto field = comments_.cbegin(); field != comments_.cend(); ++field)
        showText(*field, rubric::commentIn(row, field.key()));
    delete note_;
    note_ = note;
    if (note_) noteHolder_->addWidget(note_);
    done_->setText(QString::number(rubric::done(row, setup_.items).size()) + QStringLiteral(" of ") +
                   QString::number(setup_.items.size()) + QStringLiteral(" items done"));
}

// ---- The editor -------------------------------------------------------------------

RubricSheetEditor::RubricSheetEditor(const SheetRef& sheet, QWidget* parent)
    : View(parent), sheet_(std::make_unique<SheetRef>(sheet)) {
    setObjectName(QStringLiteral("rubricSheetEditor"));
    connect(&sheet.app, &Notifier::changed, this, [this] { listStands_.reset(); });
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(14);
    markNeedsRebuild();
}

void RubricSheetEditor::setSheet(const SheetRef& sheet) {
    sheet_ = std::make_unique<SheetRef>(sheet);
    listStands_.reset(); // another book: the stored results may differ
    markNeedsRebuild();
}

void RubricSheetEditor::select(const QString& tag) {
    selected_ = tag;
    markNeedsRebuild();
}

QString RubricSheetEditor::title() const {
    return sheet_->klass.name().t + QStringLiteral(" · ") +
           (sheet_->which == QLatin1String("mid") ? QStringLiteral("Mid-term") : QStringLiteral("End of term")) +
           QStringLiteral(" rubric");
}

QString RubricSheetEditor::subtitle() const {
    return sheet_->term.t + QStringLiteral(" · ") + sheet_->book.session().t + QStringLiteral(" session · ") +
           QString::number(sheet_->klass.students().size()) + QStringLiteral(" children");
}

std::optional<Json> RubricSheetEditor::setupInForce(const std::optional<ScoreDraft>& own) const {
    const StoredDraft other = sheet_->app.scores() ? sheet_->app.scores()->storedDraft(rubric::draftKey(
                                                         sheet_->klass.name(), sheet_->term, rubric::otherHalf(sheet_->which)))
                                                   : std::make_shared<const std::optional<ScoreDraft>>();
    return rubric::pendingSetup(own, *other);
}

void RubricSheetEditor::clearBody() {
    delete bar_;
    bar_ = nullptr;
    qDeleteAll(below_);
    below_.clear();
}

QWidget* RubricSheetEditor::noItems(const Rubric& rubric) {
    auto* box = new QWidget;
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    lines->addWidget(new Icon(QStringLiteral("checklist"), 28, QColor::fromRgba(kRubricBlue)));
    auto* heading = new StyledLabel(QStringLiteral("The first results for ") + sheet_->klass.name().t +
                                        QStringLiteral(" this term"),
                                    Qb::title());
    heading->setObjectName(QStringLiteral("sheetNotice"));
    heading->setWordWrap(true);
    lines->addWidget(heading);
    auto* text = new StyledLabel(
        rubric.itemTemplate().isEmpty()
            ? QStringLiteral("Your admin has not set the rubric's items on Scoreloft. You can type the items yourself, or "
                             "ask your admin to set them.")
            : QStringLiteral("Scoreloft copies your admin's rubric for this class, as it does when you first enter "
                             "results there. Check the items, change or add any you need."),
        Qb::text());
    text->setWordWrap(true);
    lines->addWidget(text);
    auto* check = sheetButton(QStringLiteral("Check the items"), QStringLiteral("checkItems"), ButtonKind::filled,
                              QStringLiteral("checklist"));
    QPointer<RubricSheetEditor> self(this);
    connect(check, &QPushButton::clicked, this, guard([self](auto&&...) {
                if (self) spawn(self->editItems(true), "check the items");
            }, "check items"));
    lines->addWidget(check, 0, Qt::AlignLeft);
    return new Panel(box);
}

QWidget* RubricSheetEditor::childList(const QList<ScoreStudent>& children, const std::optional<ScoreDraft>& draft,
                                      const Rubric& rubric, const QList<SheetItem>& items, const QString& shown,
                                      int width) {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("childList"));
    holder->setFixedWidth(width);
    auto* lines = new QVBoxLayout(holder);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    QPointer<RubricSheetEditor> self(this);
    for (const ScoreStudent& child : children) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* name = new StyledLabel(child.name, Qb::text());
        name->setObjectName(QStringLiteral("childListName"));
        name->setElide(Qt::ElideRight);
        name->setMinimumWidth(0);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        // The box lays its child out at the child's own width: give it the row's.
        content->setFixedWidth(width - 2 * 14 - 4);
        const std::string tag = child.tag.toStdString();
        const bool conflict = draft && draft->conflicts.is_object() && draft->conflicts.contains(tag);
        if (conflict) {
            auto* warning = new Icon(QStringLiteral("warning"), 16, QColor::fromRgba(kRubricAmber));
            warning->setObjectName(QStringLiteral("childConflict"));
            line->addWidget(warning);
        } else if (draft && draft->rows.is_object() && draft->rows.contains(tag)) {
            if (QWidget* mark = rowMark(draft, child.tag)) line->addWidget(mark);
        } else {
            // Not in the draft: the counts come from the stored result.
            const Json row = rubric::current(std::nullopt, rubric::resultOf(rubric, sheet_->term, sheet_->which, child.tag),
                                             child.tag);
            auto* count = new StyledLabel(QString::number(rubric::done(row, items).size()) + QLatin1Char('/') +
                                              QString::number(items.size()),
                                          Qb::small(QColor::fromRgba(palette::hint)));
            count->setObjectName(QStringLiteral("childDone"));
            line->addWidget(count);
        }
        const QString chosen = child.tag;
        auto* box = new ChoiceBox(child.tag == shown, [self, chosen] {
            if (self) self->select(chosen);
        }, content);
        box->setObjectName(QStringLiteral("child|") + child.tag);
        lines->addWidget(box);
    }
    lines->addStretch(1);
    return holder;
}

void RubricSheetEditor::rebuild() {
    TeacherScope::of(this); // rebuild whenever the session notifies
    clearBody();
    const SheetRef& s = *sheet_;

    StoredDraft stored = std::make_shared<const std::optional<ScoreDraft>>();
    std::optional<Rubric> rubricData;
    QList<SheetItem> items;
    std::optional<QString> problem;
    const StoredDraft stands = std::exchange(listStands_, nullptr);
    try {
        stored = s.storedDraft();
        rubricData = s.klass.rubric();
        if (!rubricData) throw ScoreBookError(); // a kinder class without its rubric
        items = rubric::items(*rubricData, s.term, setupInForce(*stored));
        rubricData->scale(); // read now: a malformed scale shows its notice here
        rubricData->results();
    } catch (const QbException& e) {
        problem = e.message();
    }
    const std::optional<ScoreDraft>& draft = *stored;
    shown_ = stored;
    const auto dropCards = [this] {
        delete split_;
        split_ = nullptr;
        splitLine_ = nullptr;
        list_ = nullptr;
        card_ = nullptr;
    };
    const auto place = [this](QWidget* view) {
        below_.append(view);
        column_->addWidget(view);
    };
    if (problem) {
        dropCards();
        bar_ = new SheetBar(s, title(), subtitle(), 0, std::nullopt, false, {}, false, &draft);
        column_->insertWidget(0, bar_);
        place(sheetNotice(*problem, QStringLiteral("info"), kRubricAmber));
        return;
    }
    const Rubric& r = *rubricData;
    if (items.isEmpty()) {
        dropCards();
        bar_ = new SheetBar(s, title(), subtitle(), 0, std::nullopt, false, {}, false, &draft);
        column_->insertWidget(0, bar_);
        place(noItems(r));
        return;
    }

    const QList<ScoreStudent> children = s.klass.students();
    qsizetype at = -1;
    for (qsizetype i = 0; i < children.size(); ++i)
        if (children[i].tag == selected_) at = i;
    if (at < 0 && !children.isEmpty()) {
        at = 0;
        if (selected_.isEmpty()) selected_ = children.first().tag;
    }

    QList<QWidget*> extras;
    QPointer<RubricSheetEditor> self(this);
    if (draft && draft->setup) {
        auto* chip = new Chip(QStringLiteral("Rubric changed: copied to Scoreloft when you send"),
                              QColor::fromRgba(kRubricVioletFill), QColor::fromRgba(kRubricViolet));
        chip->setObjectName(QStringLiteral("setupChip"));
        extras.append(chip);
    }
    auto* edit = sheetButton(QStringLiteral("Edit the items"), QStringLiteral("editItems"), ButtonKind::outlined,
                             QStringLiteral("edit"));
    connect(edit, &QPushButton::clicked, this, guard([self](auto&&...) {
                if (self) spawn(self->editItems(false), "edit the items");
            }, "edit items"));
    extras.append(edit);
    if (!r.itemTemplate().isEmpty()) {
        auto* reset = sheetButton(QStringLiteral("Reset to the admin's"), QStringLiteral("resetItems"), ButtonKind::outlined,
                                  QStringLiteral("restart_alt"));
        connect(reset, &QPushButton::clicked, this, guard([self](auto&&...) {
                    if (self) spawn(self->editItems(true), "reset the items");
                }, "reset items"));
        extras.append(reset);
    }
    bar_ = new SheetBar(s, title(), subtitle(), 0, std::nullopt, false, extras, true, &draft);
    column_->insertWidget(0, bar_);

    const bool grades = r.grades();
    if (grades && r.scale().isEmpty()) {
        dropCards();
        place(sheetNotice(QStringLiteral("Your admin has not set the grades for this rubric on Scoreloft (Results → Rubric "
                                         "grades), so there is nothing to choose yet.")));
        return;
    }
    if (children.isEmpty()) {
        dropCards();
        place(sheetNotice(QStringLiteral("Scoreloft lists no children in ") + s.klass.name().t +
                          QStringLiteral(" this session.")));
        return;
    }

    if (!split_) {
        split_ = new QWidget;
        split_->setObjectName(QStringLiteral("rubricCards"));
        splitLine_ = new QHBoxLayout(split_);
        splitLine_->setContentsMargins(0, 0, 0, 0);
        splitLine_->setSpacing(16);
        column_->insertWidget(1, split_);
    }
    // A chosen child no longer in the class: the first shows as chosen.
    const int listWidth = width() > 760 ? 250 : 170;
    if (!list_ || !stands || stands != stored || listShown_ != children[at].tag || listWidth_ != listWidth) {
        delete list_;
        list_ = childList(children, draft, r, items, children[at].tag, listWidth);
        splitLine_->insertWidget(0, list_, 0, Qt::AlignTop);
        listShown_ = children[at].tag;
        listWidth_ = listWidth;
    }

    const ScoreStudent& child = children[at];
    const QString comment = r.comment();
    RubricCard::Setup setup{child,
                            items,
                            grades ? r.scale() : QList<RubricGrade>{},
                            grades,
                            comment == QLatin1String("only") || comment == QLatin1String("both"),
                            at == 0,
                            at == children.size() - 1};
    if (!card_ || card_->key() != RubricCard::keyOf(setup)) {
        delete card_;
        const QString tag = child.tag;
        RubricCard::Actions actions;
        actions.age = [self, tag](const QString& age) {
            if (self) self->edit(tag, [&age](const Json& row) {
                Json out = copyJson(row);
                out["age"] = age;
                return out;
            });
        };
        actions.change = [self, tag](const QString& itemKey, const rubric::Change& change) {
            if (self) self->edit(tag, [&](const Json& row) { return rubric::changed(row, itemKey, change); });
        };
        actions.move = [self, at](int by) {
            if (!self) return;
            const QList<ScoreStudent> all = self->sheet_->klass.students();
            const qsizetype to = at + by;
            if (to >= 0 && to < all.size()) self->select(all[to].tag);
        };
        card_ = new RubricCard(setup, std::move(actions));
        splitLine_->addWidget(card_, 1, Qt::AlignTop);
    }
    const std::optional<RubricResult> result = rubric::resultOf(r, s.term, s.which, child.tag);
    card_->show(rubric::current(draft, result, child.tag),
                rowNote(s, draft, child.tag, result ? result->stamp() : QString()));
}

void RubricSheetEditor::edit(const QString& tag, const std::function<Json(const Json&)>& how) {
    const std::optional<Rubric> r = sheet_->klass.rubric();
    if (!r || !sheet_->app.scores()) return;
    // Typed into a copy of the stored draft as the score sync holds it now.
    const StoredDraft before = sheet_->storedDraft();
    std::optional<ScoreDraft> draft = *before ? *before : std::optional(sheet_->draftNow());
    const std::optional<RubricResult> result = rubric::resultOf(*r, sheet_->term, sheet_->which, tag);
    const Json row = how(rubric::current(draft, result, tag));
    draft->setRow(tag, result ? result->stamp() : QString(), row);
    // Written to teacher.db before this returns; the next build reads the
    // copy kept.
    const StoredDraft saved = sheet_->app.scores()->saveKept(std::move(*draft));
    // A child typed into before keeps its sign in the list, unless another
    // writer stored the draft since the list was made (or since the last
    // keystroke that kept it, when no build came between).
    const bool typedBefore = rubric::typedRow(*before, tag) != nullptr;
    const bool unchanged = before == (listStands_ ? listStands_ : shown_);
    listStands_ = typedBefore && unchanged ? saved : nullptr;
    markNeedsRebuild();
}

void RubricSheetEditor::set(const QString& tag, const Json& row) {
    edit(tag, [&row](const Json&) { return row; });
}

QCoro::Task<void> RubricSheetEditor::editItems(bool fromAdmin) {
    QPointer<RubricSheetEditor> self(this);
    const std::optional<Rubric> r = sheet_->klass.rubric();
    if (!r) co_return;
    QList<SheetItem> start;
    if (!fromAdmin) start = rubric::items(*r, sheet_->term, setupInForce(sheet_->draft()));
    if (start.isEmpty()) start = rubric::templateItems(*r);
    const QString line = sheet_->klass.name().t + QStringLiteral(" · ") + sheet_->term.t;
    const std::optional<QList<SheetItem>> answer =
        co_await RubricItemsDialog::ask(this, *r, start, line, !r->items(sheet_->term));
    if (!self || !answer || !self->sheet_->app.scores()) co_return;
    const SheetRef& s = *self->sheet_;
    // One setup for both halves: the other half's gives way unless it is being sent.
    if (std::optional<ScoreDraft> other =
            s.app.scores()->draft(rubric::draftKey(s.klass.name(), s.term, rubric::otherHalf(s.which)));
        other && other->setup && !other->inflight) {
        other->setSetup(std::nullopt);
        s.app.scores()->save(*other);
    }
    Json setup = Json::array();
    for (const SheetItem& item : *answer) setup.push_back(item.toSetup());
    ScoreDraft draft = s.draftNow();
    draft.setSetup(Json{{"items", std::move(setup)}});
    s.app.saveScores(draft);
}

// ---- The items dialog -------------------------------------------------------------

RubricItemsDialog::RubricItemsDialog(const Rubric& rubric, const QList<SheetItem>& start, const QString& line,
                                     bool firstItems, QWidget* parent)
    : QDialog(parent), start_(rubric::dialogAreas(rubric, start)) {
    setObjectName(QStringLiteral("rubricItemsDialog"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new StyledLabel(firstItems ? QStringLiteral("The rubric's items for this term")
                                             : QStringLiteral("Edit the rubric's items"),
                                  Qb::title(), this);
    title->setObjectName(QStringLiteral("itemsTitle"));
    column->addWidget(title);

    auto* content = new QWidget;
    content->setFixedWidth(560);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    list->addWidget(new StyledLabel(line, Qb::small()));
    auto* intro = new StyledLabel(
        QStringLiteral("Scoreloft keeps a copy of the rubric for each class and term. Change any item, add your own, or "
                       "clear one to take it out. Results already entered for an item whose words change no longer show "
                       "against it."),
        Qb::text());
    intro->setWordWrap(true);
    list->addWidget(intro);
    TextStyle headingStyle = Qb::label(QColor::fromRgba(kRubricViolet)).withSize(12).withWeight(600);
    headingStyle.letterSpacing = 0.8;
    for (int a = 0; a < start_.size(); ++a) {
        const FName& area = start_[a].area;
        if (!area.t.isEmpty()) {
            auto* heading = new StyledLabel(area.t.toUpper(), headingStyle);
            heading->setObjectName(QStringLiteral("itemsArea"));
            list->addWidget(heading);
        }
        auto* box = new QVBoxLayout;
        box->setSpacing(6);
        list->addLayout(box);
        boxes_.append(box);
        fields_.append(QList<QLineEdit*>());
        for (const rubric::DialogLine& l : start_[a].lines) addLine(a, l.text);
        auto* add = sheetButton(area.t.isEmpty() ? QStringLiteral("Add an item")
                                                 : QStringLiteral("Add an item to ") + area.t.toLower(),
                                QStringLiteral("addItem"), ButtonKind::text, QStringLiteral("add"), content);
        connect(add, &QPushButton::clicked, this, [this, a] { addLine(a, QString())->setFocus(); });
        list->addWidget(add, 0, Qt::AlignLeft);
        adds_.append(add);
    }
    list->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setMinimumWidth(580);
    scroll->setMinimumHeight(360);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = sheetButton(QStringLiteral("Cancel"), QStringLiteral("itemsCancel"), ButtonKind::text, {}, this);
    use_ = sheetButton(QStringLiteral("Use these items"), QStringLiteral("itemsUse"), ButtonKind::filled, {}, this);
    buttons->addWidget(cancel);
    buttons->addWidget(use_);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(use_, &QPushButton::clicked, this, [this] {
        if (!result().isEmpty()) accept(); // no items: the dialog stays
    });
}

QLineEdit* RubricItemsDialog::addLine(int area, const QString& text) {
    auto* field = new QLineEdit(text);
    field->setObjectName(QStringLiteral("itemLine"));
    boxes_[area]->addWidget(field);
    fields_[area].append(field);
    return field;
}

QList<rubric::DialogArea> RubricItemsDialog::areas() const {
    QList<rubric::DialogArea> out;
    for (int a = 0; a < start_.size(); ++a) {
        rubric::DialogArea area{start_[a].area, {}};
        for (int i = 0; i < fields_[a].size(); ++i)
            area.lines.append(rubric::DialogLine{i < start_[a].lines.size() ? start_[a].lines[i].original : std::nullopt,
                                                 fields_[a][i]->text()});
        out.append(area);
    }
    return out;
}

QCoro::Task<std::optional<QList<SheetItem>>> RubricItemsDialog::ask(QWidget* context, const Rubric& rubric,
                                                                    const QList<SheetItem>& start, const QString& line,
                                                                    bool firstItems) {
    QPointer<RubricItemsDialog> dialog = new RubricItemsDialog(rubric, start, line, firstItems, context);
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted || !dialog) co_return std::nullopt;
    co_return dialog->result();
}

} // namespace qb
