#include "quillbrook_desktop/teacher/pages/authoring/assessment_details.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_rules.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/assessment_row.h"
#include "quillbrook_desktop/teacher/views/pickers.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/date_time_pickers.h"
#include "quillbrook_desktop/widgets/number_field.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

QString settingText(const Json& settings, const char* key, const char* missing) {
    if (settings.is_object() && settings.contains(key) && settings[key].is_string())
        return QString::fromStdString(settings[key].get<std::string>());
    return QString::fromUtf8(missing);
}

// A whole number of the synced settings within [lo, hi]; anything else (a
// number out of range included) reads as missing.
qint64 settingWhole(const Json& settings, const char* key, qint64 lo, qint64 hi, qint64 missing) {
    if (!settings.is_object() || !settings.contains(key) || !settings[key].is_number()) return missing;
    return intFromDouble(settings[key].get<double>(), lo, hi).value_or(missing);
}

// Only false is off / only true is on.
bool settingFlag(const Json& settings, const char* key, bool onUnlessFalse) {
    if (!settings.is_object() || !settings.contains(key) || !settings[key].is_boolean()) return onUnlessFalse;
    return settings[key].get<bool>();
}

StyledLabel* line(const QString& text, const TextStyle& style, const char* name = nullptr) {
    auto* label = new StyledLabel(text, style);
    label->setWordWrap(true);
    if (name) label->setObjectName(QString::fromUtf8(name));
    return label;
}

QWidget* panel(QVBoxLayout*& column, const char* name) {
    auto* inner = new QWidget;
    column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* p = new Panel(inner, QMargins(16, 14, 16, 14));
    p->setObjectName(QString::fromUtf8(name));
    return p;
}

QComboBox* dropDown(const char* name, const QList<std::pair<QString, QVariant>>& items, const QVariant& selected) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromUtf8(name));
    for (const auto& [label, value] : items) box->addItem(label, value);
    box->setCurrentIndex(box->findData(selected)); // -1 shows nothing selected
    return box;
}

QWidget* labelled(const QString& caption, QWidget* control) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(line(caption, Qb::small()));
    column->addWidget(control);
    return box;
}

// The chosen items as chips with a cross each, or the empty text, and the
// choose button under them.
QWidget* chosen(const char* name, const QString& title, const QString& icon, const QString& emptyText,
                const QList<std::pair<qint64, QString>>& items, std::function<void()> choose,
                std::function<void(qint64)> removeOne) {
    auto* box = new QWidget;
    box->setObjectName(QString::fromUtf8(name));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (items.isEmpty()) {
        column->addWidget(line(emptyText, Qb::small(), "chosenEmpty"));
    } else {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(6, 6, chips);
        for (const auto& [id, label] : items) {
            auto* chip = new QPushButton(glyphIcon(QStringLiteral("close"), QColor::fromRgba(palette::muted), 14), label);
            chip->setObjectName(QStringLiteral("chip-%1").arg(id));
            chip->setToolTip(QStringLiteral("Take off"));
            chip->setLayoutDirection(Qt::RightToLeft);
            setButtonKind(chip, ButtonKind::outlined);
            QObject::connect(chip, &QPushButton::clicked, chip, [removeOne, id] { removeOne(id); });
            wrap->addWidget(chip);
        }
        column->addWidget(chips);
    }
    const QString text = items.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title).arg(items.size());
    auto* button = new QPushButton(glyphIcon(icon, QColor::fromRgba(palette::primary), 18), text);
    button->setObjectName(QStringLiteral("chooseButton"));
    setButtonKind(button, ButtonKind::outlined);
    QObject::connect(button, &QPushButton::clicked, button, [choose] { choose(); });
    column->addWidget(button, 0, Qt::AlignLeft);
    return box;
}

QLineEdit* numberBox(const char* name, const QString& text) {
    auto* box = new QLineEdit(text);
    box->setObjectName(QString::fromUtf8(name));
    box->setMaximumWidth(170);
    return box;
}

// A number box with the line under it that says why what it holds is
// refused; the box takes back what `refused` holds for it while it still
// refuses that.
QWidget* checkedNumber(QLineEdit* box, const char* whyName, NumberRefusal refusal, const RefusedTexts& refused) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    StyledLabel* why = numberRefusalLine(whyName);
    why->setMaximumWidth(260);
    column->addWidget(box);
    column->addWidget(why);
    limitNumberBox(box, why, std::move(refusal));
    if (const auto left = refused.constFind(box->objectName()); left != refused.cend()) {
        const QString stored = box->text();
        box->setText(*left);
        if (!numberRefused(box)) box->setText(stored);
    }
    return holder;
}

} // namespace

// ---- TimeField -----------------------------------------------------------------

TimeField::TimeField(const QString& label, std::optional<QDateTime> value, QString emptyText, QDateTime now,
                     std::function<void(std::optional<QDateTime>)> onChange, QWidget* parent)
    : QWidget(parent), stored_(std::move(value)), now_(std::move(now)), onChange_(std::move(onChange)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(line(label, Qb::small()));
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    QString text = emptyText;
    if (stored_) {
        text = dateAndTime(lagos(*stored_));
    }
    value_ = new QPushButton(text, this);
    value_->setObjectName(QStringLiteral("timeValue"));
    setButtonKind(value_, ButtonKind::text);
    value_->setStyleSheet(QStringLiteral("color:%1;").arg(
        QColor::fromRgba(stored_ ? palette::ink : palette::muted).name()));
    connect(value_, &QPushButton::clicked, this, [this] { spawn(pick(), "time field"); });
    row->addWidget(value_);
    if (stored_) {
        clear_ = new QPushButton(glyphIcon(QStringLiteral("close"), QColor::fromRgba(palette::muted), 16), QString(), this);
        clear_->setObjectName(QStringLiteral("timeClear"));
        clear_->setToolTip(QStringLiteral("Clear"));
        setButtonKind(clear_, ButtonKind::text);
        connect(clear_, &QPushButton::clicked, this, [this] { onChange_(std::nullopt); });
        row->addWidget(clear_);
    }
    row->addStretch(1);
    column->addLayout(row);
}

QString TimeField::shownText() const { return value_->text(); }

QCoro::Task<void> TimeField::pick() {
    QPointer<TimeField> self(this);
    // The school's clock, not this computer's: the students' screens show
    // the window in Lagos time, so it is chosen and read back in it.
    const QDateTime start = lagos(stored_ ? *stored_ : now_);
    const DateChoice choice{start.date(), lagos(now_.addSecs(-31'536'000)).date(),
                            lagos(now_.addSecs(63'072'000)).date()};
    const std::optional<QDate> date = co_await DatePicker::pick(this, choice);
    if (!self || !date || !isVisible()) co_return;
    const std::optional<QTime> time = co_await TimePicker::pick(this, stored_ ? start.time() : QTime(9, 0));
    if (!self || !time) co_return;
    // Read as the Lagos clock (UTC plus one hour, lagos()'s inverse).
    onChange_(QDateTime(*date, QTime(time->hour(), time->minute(), 0), Qt::UTC).addSecs(-3600));
}

// ---- The choosers --------------------------------------------------------------

QCoro::Task<void> chooseClasses(QWidget* context, Roster roster, TAssessment a, EditStep edit) {
    QList<PickItem> items;
    for (const RosterClass& c : roster.classes)
        items << PickItem{c.name, roster.inClass(c.id).size() == 1 ? QStringLiteral("1 student")
                                                         : QStringLiteral("%1 students").arg(roster.inClass(c.id).size()), c.classLevel, c.id};
    auto* picker = new MultiPicker(QStringLiteral("Classes"), items, a.classIds, QStringLiteral("Find a class"),
                                   QStringLiteral("Nothing to choose yet."), context);
    const std::optional<QList<qint64>> picked = co_await picker->ask();
    if (!picked) co_return;
    QList<qint64> ids;
    for (const RosterClass& c : roster.classes)
        if (picked->contains(c.id)) ids << c.id;
    edit([ids](TAssessment& w) { w.classIds = ids; });
}

QCoro::Task<void> chooseStudents(QWidget* context, Roster roster, TAssessment a, EditStep edit) {
    auto* picker = new StudentPicker(roster, a.studentIds, context);
    const std::optional<QList<qint64>> picked = co_await picker->ask();
    if (!picked) co_return;
    edit([ids = *picked](TAssessment& w) { w.studentIds = ids; });
}

QCoro::Task<void> chooseDelegates(QWidget* context, TeacherApp& app, Roster roster, TAssessment a, EditStep edit) {
    const std::optional<qint64> owner = a.authorId ? a.authorId
                                        : app.account() ? std::optional<qint64>(app.account()->id)
                                                        : std::nullopt;
    QList<PickItem> items;
    for (auto it = roster.staff.cbegin(); it != roster.staff.cend(); ++it)
        if (it.key() != owner) items << PickItem{it.value(), std::nullopt, std::nullopt, it.key()};
    std::stable_sort(items.begin(), items.end(), [](const PickItem& x, const PickItem& y) { return x.label < y.label; });
    auto* picker = new MultiPicker(QStringLiteral("Teachers who watch and mark it"), items,
                                   a.delegateIds.value_or(QList<qint64>{}), QStringLiteral("Find a teacher by name"),
                                   QStringLiteral("Nothing to choose yet."), context);
    const std::optional<QList<qint64>> picked = co_await picker->ask();
    if (!picked) co_return;
    QList<qint64> ids = *picked;
    std::sort(ids.begin(), ids.end());
    edit([ids](TAssessment& w) { w.delegateIds = ids; });
}

// ---- The form ------------------------------------------------------------------

RefusedTexts refusedTexts(const QWidget* form) {
    RefusedTexts out;
    if (!form) return out;
    for (const QLineEdit* box : form->findChildren<QLineEdit*>())
        if (numberRefused(box)) out.insert(box->objectName(), box->text());
    return out;
}

QWidget* assessmentDetails(TeacherApp& app, const TAssessment& a, bool mayChange, const EditStep& edit,
                           const RefusedTexts& refused) {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("detailsForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const bool practice = a.kind == QLatin1String("practice");
    const Roster roster = app.roster();
    QPointer<QWidget> context(form);

    // Panel 1: type, its line, subject, term and session.
    QVBoxLayout* p = nullptr;
    column->addWidget(panel(p, "typePanel"));
    p->addWidget(line(QStringLiteral("Type"), Qb::small()));
    auto* types = new QHBoxLayout;
    types->setSpacing(6);
    for (const QString& kind : {QStringLiteral("exam"), QStringLiteral("test"), QStringLiteral("practice")}) {
        auto* segment = new QPushButton(glyphIcon(kindLook(kind).icon, QColor::fromRgba(palette::ink), 18),
                                        assessmentTypeName(kind));
        segment->setObjectName(QStringLiteral("type-") + kind);
        segment->setCheckable(true);
        segment->setChecked(a.kind == kind);
        setButtonKind(segment, a.kind == kind ? ButtonKind::filled : ButtonKind::outlined);
        segment->setEnabled(!a.locked);
        QObject::connect(segment, &QPushButton::clicked, segment, [edit, kind] {
            edit([kind](TAssessment& w) { changeKind(w, kind); });
        });
        types->addWidget(segment);
    }
    types->addStretch(1);
    p->addLayout(types);
    p->addWidget(line(practice ? QStringLiteral("Practice: no lock, the right answer and your explanation after each "
                                                "question, any number of attempts, not in term results.")
                      : a.kind == QLatin1String("test")
                          ? QStringLiteral("A test runs like an examination: timed, locked, results when you release them.")
                          : QStringLiteral("An examination: timed, full screen and locked, results when you release them."),
                      Qb::small(), "typeLine"));
    auto* lists = new QWidget;
    auto* listsWrap = new WrapLayout(10, 10, lists);
    QList<std::pair<QString, QVariant>> subjects;
    for (const SchoolSubject& s : app.subjects()) subjects << std::pair{s.name, QVariant(s.id)};
    QComboBox* subject = dropDown("subjectBox", subjects, QVariant(a.subjectId));
    subject->setEnabled(!a.locked);
    QObject::connect(subject, &QComboBox::activated, subject, [edit, subject](int i) {
        const qint64 id = subject->itemData(i).toLongLong();
        edit([id](TAssessment& w) { w.subjectId = id; });
    });
    listsWrap->addWidget(labelled(QStringLiteral("Subject"), subject));
    QComboBox* term = dropDown("termBox", {{"First term", 1}, {"Second term", 2}, {"Third term", 3}}, QVariant(a.term));
    QObject::connect(term, &QComboBox::activated, term, [edit, term](int i) {
        const qint64 value = term->itemData(i).toLongLong();
        edit([value](TAssessment& w) { w.term = value; });
    });
    listsWrap->addWidget(labelled(QStringLiteral("Term"), term));
    QList<std::pair<QString, QVariant>> seasons;
    for (const SchoolSeason& s : app.seasons()) seasons << std::pair{s.name, QVariant(s.id)};
    QComboBox* season = dropDown("seasonBox", seasons, a.seasonId ? QVariant(*a.seasonId) : QVariant());
    QObject::connect(season, &QComboBox::activated, season, [edit, season](int i) {
        const qint64 id = season->itemData(i).toLongLong();
        edit([id](TAssessment& w) { w.seasonId = id; });
    });
    listsWrap->addWidget(labelled(QStringLiteral("Session"), season));
    p->addWidget(lists);

    // Panel 2: who sits it.
    column->addWidget(panel(p, "whoPanel"));
    p->addWidget(line(QStringLiteral("Who sits it"), Qb::title()));
    p->addWidget(line(QStringLiteral("Tick one or more classes, and add students by name."), Qb::small()));
    if (roster.classes.isEmpty()) {
        p->addWidget(line(QStringLiteral("Your school's classes come with the first sync."), Qb::small(), "noClasses"));
    } else {
        QList<std::pair<qint64, QString>> items;
        for (const RosterClass& c : roster.classes)
            if (a.classIds.contains(c.id))
                items << std::pair{c.id, c.name + QStringLiteral(" \u00b7 ") + QString::number(roster.inClass(c.id).size())};
        p->addWidget(chosen("classesChosen", QStringLiteral("Choose classes"), QStringLiteral("groups"),
                            QStringLiteral("No class yet."), items,
                            [context, roster, a, edit] {
                                if (context) spawn(chooseClasses(context, roster, a, edit), "class chooser");
                            },
                            [edit](qint64 id) { edit([id](TAssessment& w) { w.classIds.removeAll(id); }); }));
    }
    auto* studentsRow = new QHBoxLayout;
    auto* byName = new QPushButton(glyphIcon(QStringLiteral("person_add"), QColor::fromRgba(palette::primary), 18),
                                   QStringLiteral("Students by name"));
    byName->setObjectName(QStringLiteral("studentsButton"));
    setButtonKind(byName, ButtonKind::outlined);
    QObject::connect(byName, &QPushButton::clicked, byName, [context, roster, a, edit] {
        if (context) spawn(chooseStudents(context, roster, a, edit), "student chooser");
    });
    studentsRow->addWidget(byName);
    QStringList names;
    for (qint64 id : a.studentIds)
        if (const std::optional<RosterStudent> s = roster.student(id)) names << s->name;
    auto* namesLine = new StyledLabel(names.join(QStringLiteral(", ")), Qb::small());
    namesLine->setObjectName(QStringLiteral("studentNames"));
    namesLine->setWordWrap(true);
    namesLine->setMaximumHeight(2 * namesLine->fontMetrics().lineSpacing() + 4);
    studentsRow->addWidget(namesLine, 1);
    p->addLayout(studentsRow);
    p->addWidget(line(QStringLiteral("%1 students in all.").arg(targetsOf(a, roster).size()), Qb::text(), "targetCount"));

    // Panel 3: other teachers.
    column->addWidget(panel(p, "teachersPanel"));
    p->addWidget(line(QStringLiteral("Teachers who watch and mark it"), Qb::title()));
    p->addWidget(line(QStringLiteral("They see it on Live, mark the theory answers, change marks and release the "
                                     "results, as you can. Only you and the school's admins change the questions."),
                      Qb::small()));
    if (roster.staff.size() > 1) {
        QList<std::pair<qint64, QString>> items;
        for (qint64 id : a.delegateIds.value_or(QList<qint64>{}))
            if (roster.staff.contains(id)) items << std::pair{id, roster.staff.value(id)};
        TeacherApp* teacher = &app;
        p->addWidget(chosen("teachersChosen", QStringLiteral("Choose teachers"), QStringLiteral("person_search"),
                            QStringLiteral("Nobody else yet."), items,
                            [context, teacher, roster, a, edit] {
                                if (context) spawn(chooseDelegates(context, *teacher, roster, a, edit), "teacher chooser");
                            },
                            [edit](qint64 id) {
                                edit([id](TAssessment& w) {
                                    QList<qint64> ids = w.delegateIds.value_or(QList<qint64>{});
                                    ids.removeAll(id);
                                    w.delegateIds = ids;
                                });
                            }));
    } else {
        p->addWidget(line(QStringLiteral("Your school's teachers come with the next sync."), Qb::small(), "noTeachers"));
    }

    // Panel 4: when and how.
    column->addWidget(panel(p, "whenPanel"));
    p->addWidget(line(QStringLiteral("When and how"), Qb::title()));
    auto* times = new QWidget;
    auto* timesWrap = new WrapLayout(12, 10, times);
    const QDateTime now = app.now();
    auto* opens = new TimeField(QStringLiteral("Opens"), a.opensAt, QStringLiteral("As soon as it is published"), now,
                                [edit](std::optional<QDateTime> t) { edit([t](TAssessment& w) { w.opensAt = t; }); });
    opens->setObjectName(QStringLiteral("opensField"));
    timesWrap->addWidget(opens);
    auto* closes = new TimeField(QStringLiteral("Closes"), a.closesAt, QStringLiteral("When you close it"), now,
                                 [edit](std::optional<QDateTime> t) { edit([t](TAssessment& w) { w.closesAt = t; }); });
    closes->setObjectName(QStringLiteral("closesField"));
    timesWrap->addWidget(closes);
    // The number boxes store as the teacher types and keep the form as it
    // is, so the box being typed in stays.
    // A refused number stores nothing; the page redraws its buttons, and
    // Save stays off while the box refuses.
    QLineEdit* minutes = numberBox("minutesBox", QString::number(a.durationMinutes));
    QWidget* minutesField = checkedNumber(minutes, "minutesWhy", minutesRefusal(a.kind), refused);
    QObject::connect(minutes, &QLineEdit::textEdited, minutes, [edit, minutes](const QString& text) {
        if (numberRefused(minutes)) return edit({}, true);
        edit([text](TAssessment& w) { w.durationMinutes = minutesFrom(text, w.durationMinutes); }, true);
    });
    timesWrap->addWidget(
        labelled(practice ? QStringLiteral("Minutes (0 = untimed)") : QStringLiteral("Minutes"), minutesField));
    QLineEdit* attempts = numberBox("attemptsBox", QString::number(a.attempts()));
    QWidget* attemptsField = checkedNumber(attempts, "attemptsWhy", attemptsRefusal(a.kind), refused);
    QObject::connect(attempts, &QLineEdit::textEdited, attempts, [edit, attempts](const QString& text) {
        if (numberRefused(attempts)) return edit({}, true);
        edit([text](TAssessment& w) { setSetting(w, "attempts", attemptsFrom(text, w.kind)); }, true);
    });
    timesWrap->addWidget(
        labelled(practice ? QStringLiteral("Attempts (0 = any)") : QStringLiteral("Attempts"), attemptsField));
    p->addWidget(times);
    if (!practice) {
        const QString release = settingText(a.settings, "results_release", "manual");
        QComboBox* results = dropDown("resultsBox",
                                      {{"When I release them", "manual"},
                                       {"Straight after handing in", "immediate"},
                                       {"When it closes", "after_close"}},
                                      release);
        QObject::connect(results, &QComboBox::activated, results, [edit, results](int i) {
            const std::string value = results->itemData(i).toString().toStdString();
            edit([value](TAssessment& w) { setSetting(w, "results_release", value); });
        });
        p->addWidget(labelled(QStringLiteral("Students see their results"), results));
    }
    const qint64 answerAny = settingWhole(a.settings, "answer_any", 0, 50, 0);
    qint64 theory = 0;
    for (const QuestionRef& ref : a.questions)
        if (ref.uuid)
            if (const std::optional<TQuestion> q = app.question(*ref.uuid); q && q->isTheory()) ++theory;
    QLineEdit* any = numberBox("answerAnyBox", QString::number(answerAny));
    QWidget* anyField = checkedNumber(any, "answerAnyWhy", answerAnyRefusal(theory), refused);
    StyledLabel* anyHint = line(answerAnyHint(answerAny), Qb::small(), "answerAnyHint");
    if (numberRefused(any)) anyHint->hide();
    QObject::connect(any, &QLineEdit::textEdited, any, [edit, any, anyHint](const QString& text) {
        // A number the paper cannot hold says why in place of the hint.
        anyHint->setVisible(!numberRefused(any));
        if (numberRefused(any)) return edit({}, true);
        const qint64 value = answerAnyFrom(text);
        anyHint->setText(answerAnyHint(value));
        edit([value](TAssessment& w) { setSetting(w, "answer_any", value); }, true);
    });
    p->addWidget(labelled(QStringLiteral("Theory questions to answer (0 = all)"), anyField));
    p->addWidget(anyHint);
    const auto toggle = [&](const char* name, const QString& text, const char* key, bool onUnlessFalse) {
        auto* box = new QCheckBox(text);
        box->setObjectName(QString::fromUtf8(name));
        box->setChecked(settingFlag(a.settings, key, onUnlessFalse));
        QObject::connect(box, &QCheckBox::toggled, box, [edit, key](bool on) {
            edit([key, on](TAssessment& w) { setSetting(w, key, on); });
        });
        p->addWidget(box);
    };
    toggle("shuffleQuestions", QStringLiteral("Shuffle the questions for each student"), "shuffle_questions", true);
    toggle("shuffleOptions", QStringLiteral("Shuffle the options A to E"), "shuffle_options", true);
    if (!practice) {
        toggle("lockSwitch", QStringLiteral("Lock the exam"), "fullscreen", false);
        p->addWidget(line(QStringLiteral("Full screen; leaving it hands the paper in. A one-time exit code is in Live."),
                          Qb::small()));
    }

    // Read-only: the values show, nothing takes input.
    if (!mayChange)
        for (QWidget* child : form->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child) || qobject_cast<QLineEdit*>(child))
                child->setEnabled(false);
    return form;
}

} // namespace qb
