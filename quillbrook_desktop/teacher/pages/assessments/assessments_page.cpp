#include "quillbrook_desktop/teacher/pages/assessments/assessments_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"
#include "quillbrook_desktop/teacher/views/assessment_row.h"
#include "quillbrook_desktop/teacher/views/list_controls.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace qb {

namespace {

QString subjectNameIn(const QList<SchoolSubject>& subjects, qint64 id) {
    for (const SchoolSubject& s : subjects)
        if (s.id == id) return s.name;
    return QStringLiteral("Subject");
}

bool passes(const TAssessment& a, const AssessmentFilters& f, std::optional<qint64> staffId,
            const QList<SchoolSubject>& subjects, const QDateTime& now, const QString& needle) {
    if (f.seasonId && a.seasonId != f.seasonId) return false;
    if (f.term && a.term != *f.term) return false;
    if (f.kind && a.kind != *f.kind) return false;
    if (f.classId && !a.classIds.contains(*f.classId)) return false;
    if (f.status != QLatin1String("all") && a.statusAt(now) != f.status) return false;
    if (f.mineOnly) {
        const bool author = staffId && a.authorId == staffId;
        const bool delegate = staffId && a.delegateIds && a.delegateIds->contains(*staffId);
        if (!author && !delegate) return false;
    }
    if (!needle.isEmpty() && !a.title.toLower().contains(needle) &&
        !subjectNameIn(subjects, a.subjectId).toLower().contains(needle))
        return false;
    return true;
}

} // namespace

QList<TAssessment> listedAssessments(const QList<TAssessment>& all, const AssessmentFilters& filters,
                                     std::optional<qint64> staffId, const QList<SchoolSubject>& subjects,
                                     const QDateTime& now) {
    const QString needle = filters.search.trimmed().toLower();
    QList<TAssessment> own;
    QList<TAssessment> others;
    for (const TAssessment& a : all) {
        if (!passes(a, filters, staffId, subjects, now, needle)) continue;
        (staffId && a.authorId == staffId ? own : others).append(a);
    }
    return own + others;
}

AssessmentsPage::AssessmentsPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("AssessmentsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    body_ = new PageBody({}, 14, this);
    body_->setObjectName(QStringLiteral("assessmentsBody"));
    layout->addWidget(body_);

    const SearchRow top = makeSearchRow(QStringLiteral("Find an assessment by title or subject"));
    search_ = top.search;
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        filters_.search = text;
        markNeedsRebuild();
    });
    new_ = new QPushButton(glyphIcon(QStringLiteral("add"), Qt::white, 18), QStringLiteral("New assessment"));
    new_->setObjectName(QStringLiteral("newAssessment"));
    new_->setToolTip(QStringLiteral("New assessment"));
    setButtonKind(new_, ButtonKind::filled);
    auto* menu = new QMenu(new_);
    menu->setObjectName(QStringLiteral("newAssessmentMenu"));
    for (const QString& kind : assessmentKinds()) {
        const KindLook look = kindLook(kind);
        QAction* action = menu->addAction(glyphIcon(look.icon, QColor::fromRgba(look.ink), 18),
                                          QStringLiteral("New ") + look.label.toLower());
        action->setData(kind);
        connect(action, &QAction::triggered, this, [this, kind] { openNewAssessment(this, kind); });
    }
    new_->setMenu(menu);
    top.row->addWidget(new_);
    body_->addChild(top.widget);
    markNeedsRebuild();
}

QWidget* AssessmentsPage::filterRow(TeacherApp& app) {
    auto* view = new QWidget(body_->widget());
    view->setObjectName(QStringLiteral("assessmentFilters"));
    auto* wrap = new WrapLayout(8, 8, view);
    wrap->setCentredRows(true);
    QPointer<AssessmentsPage> self(this);

    // One bordered drop-down whose first entry is its label and clears the
    // filter. A value it does not offer stays in force and shows no entry.
    using Pairs = QList<std::pair<qint64, QString>>;
    const auto drop = [&](const char* name, const QString& label, std::optional<qint64> value, const Pairs& pairs,
                          std::function<void(std::optional<qint64>)> set) {
        auto* box = new QComboBox(view);
        box->setObjectName(QLatin1String(name));
        box->addItem(label);
        for (const auto& [key, text] : pairs) box->addItem(text, key);
        box->setCurrentIndex(value ? box->findData(*value) : 0);
        connect(box, &QComboBox::activated, this, guard([self, box, set](int index) {
                    if (!self) return;
                    set(index <= 0 ? std::nullopt : std::optional<qint64>(box->itemData(index).toLongLong()));
                    self->markNeedsRebuild();
                }, "assessment filter"));
        wrap->addWidget(box);
    };
    Pairs sessions;
    for (const SchoolSeason& s : app.seasons()) sessions.append({s.id, s.name});
    drop("sessionFilter", QStringLiteral("Every session"), filters_.seasonId, sessions,
         [this](std::optional<qint64> v) { filters_.seasonId = v; });
    drop("termFilter", QStringLiteral("Every term"), filters_.term,
         {{1, QStringLiteral("First term")}, {2, QStringLiteral("Second term")}, {3, QStringLiteral("Third term")}},
         [this](std::optional<qint64> v) { filters_.term = v; });
    // The types go through their index in assessmentKinds.
    const QList<QString> kinds = assessmentKinds();
    Pairs types;
    for (int i = 0; i < kinds.size(); ++i) types.append({i, kindLook(kinds[i]).label});
    const std::optional<qint64> kindIndex =
        filters_.kind ? std::optional<qint64>(kinds.indexOf(*filters_.kind)) : std::nullopt;
    drop("typeFilter", QStringLiteral("Every type"), kindIndex, types, [this, kinds](std::optional<qint64> v) {
        filters_.kind = v ? std::optional<QString>(kinds.value(int(*v))) : std::nullopt;
    });
    Pairs classes;
    for (const RosterClass& c : app.roster().classes) classes.append({c.id, c.name});
    drop("classFilter", QStringLiteral("Every class"), filters_.classId, classes,
         [this](std::optional<qint64> v) { filters_.classId = v; });

    addStatusFilters(wrap, view,
                     {{QStringLiteral("all"), QStringLiteral("All")},
                      {QStringLiteral("draft"), QStringLiteral("Drafts")},
                      {QStringLiteral("scheduled"), QStringLiteral("Coming up")},
                      {QStringLiteral("open"), QStringLiteral("Open")},
                      {QStringLiteral("closed"), QStringLiteral("Closed")}},
                     filters_.status, filters_.mineOnly, [this] { markNeedsRebuild(); });
    return view;
}

void AssessmentsPage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    if (!sessionTaken_) {
        filters_.seasonId = app.current().seasonId;
        sessionTaken_ = true;
    }
    const QList<TAssessment> all = app.assessments();
    std::optional<qint64> staffId;
    if (app.account()) staffId = app.account()->id;
    shown_ = listedAssessments(all, filters_, staffId, app.subjects(), app.trustedNow());

    delete filtersView_;
    delete list_;
    filtersView_ = filterRow(app);
    body_->addChild(filtersView_);
    list_ = new QWidget(body_->widget());
    list_->setObjectName(QStringLiteral("assessmentList"));
    auto* column = new QVBoxLayout(list_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Parented at once: the rows find the teacher through their parents.
    for (const TAssessment& a : shown_) column->addWidget(new AssessmentRow(a, list_));
    if (shown_.isEmpty())
        column->addWidget(makeEmptyListNote(QStringLiteral("assignment"),
                                            all.isEmpty()
                                                ? QStringLiteral("No assessments yet. Set your first with \"New assessment\".")
                                                : QStringLiteral("Nothing matches these filters.")));
    body_->addChild(list_);
}

} // namespace qb
