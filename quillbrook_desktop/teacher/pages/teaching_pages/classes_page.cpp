#include "quillbrook_desktop/teacher/pages/teaching_pages/classes_page.h"

#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/page_texts.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace qb {

namespace {

constexpr QRgb kBlueFill = 0xFFE6EEFF;
constexpr QRgb kHeaderFill = 0xFFF7F8FD;

// A thin line across (or, when upright, down).
QWidget* line(bool upright = false) {
    auto* out = new QWidget;
    out->setObjectName(QStringLiteral("line"));
    if (upright) out->setFixedWidth(1);
    else out->setFixedHeight(1);
    out->setAutoFillBackground(true);
    QPalette colours = out->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(palette::cardBorder));
    out->setPalette(colours);
    return out;
}

// A row of the student table: the cells in widths of 5, 3, 2 and 2 parts.
QWidget* tableRow(const QList<QWidget*>& cells, const char* name) {
    static constexpr int kParts[] = {5, 3, 2, 2};
    auto* row = new QWidget;
    row->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 11, 16, 11);
    layout->setSpacing(10);
    for (int i = 0; i < cells.size(); ++i) {
        cells[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(cells[i], kParts[i]);
    }
    return row;
}

} // namespace

std::optional<double> HandInTally::average() const {
    if (sat == 0) return std::nullopt;
    return scoreSum / double(sat);
}

QHash<qint64, HandInTally> tallyHandIns(TeacherApp& app) {
    QHash<qint64, HandInTally> tallies;
    for (const TAssessment& assessment : app.assessments()) {
        if (assessment.kind == QLatin1String("practice") || assessment.deleted) continue;
        for (const TResult& result : app.results(assessment.uuid)) {
            HandInTally& tally = tallies[result.studentId];
            ++tally.sat;
            tally.scoreSum += result.score;
        }
    }
    return tallies;
}

std::optional<RosterClass> shownClass(const Roster& roster, std::optional<qint64> chosen) {
    if (roster.classes.isEmpty()) return std::nullopt;
    if (chosen)
        if (std::optional<RosterClass> klass = roster.classOf(*chosen)) return klass;
    return roster.classes.first();
}

QList<RosterStudent> byName(QList<RosterStudent> students) {
    // Students of one name keep their roster order.
    QList<qsizetype> order(students.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&students](qsizetype a, qsizetype b) {
        const int names = QString::compare(students[a].name, students[b].name, Qt::CaseSensitive);
        return names != 0 ? names < 0 : a < b;
    });
    QList<RosterStudent> sorted;
    sorted.reserve(students.size());
    for (qsizetype i : order) sorted.append(students[i]);
    return sorted;
}

ClassesPage::ClassesPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("ClassesPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    markNeedsRebuild();
}

void ClassesPage::choose(qint64 classId) {
    chosen_ = classId;
    markNeedsRebuild();
}

void ClassesPage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    const Roster roster = app.roster();
    delete content_;
    content_ = nullptr;

    const std::optional<RosterClass> shown = shownClass(roster, chosen_);
    if (!shown) {
        auto* text = pageLabel(QStringLiteral("Your school's classes come with the first sync. Connect to the internet, "
                                              "then press the sync button at the top."),
                               Qb::text(), "emptyText");
        text->setWordWrap(true);
        auto* panel = new Panel(text, QMargins(18, 18, 18, 18));
        panel->setObjectName(QStringLiteral("emptyPanel"));
        content_ = new PageBody({panel}, 18, this);
        content_->setObjectName(QStringLiteral("classesBody"));
        layout()->addWidget(content_);
        return;
    }

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("classesColumns"));
    auto* columns = new QHBoxLayout(content_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(classList(roster, shown->id));

    const QList<RosterStudent> students = byName(roster.inClass(shown->id));
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(pageLabel(shown->name, Qb::h2(), "className"), 1);
    auto* count = new Chip(students.size() == 1 ? QStringLiteral("1 student") : QString::number(students.size()) + QStringLiteral(" students"), QColor::fromRgba(kBlueFill),
                           QColor::fromRgba(palette::primary), QStringLiteral("groups"));
    count->setObjectName(QStringLiteral("studentCount"));
    head->addWidget(count, 0, Qt::AlignVCenter);
    auto* heading = new QWidget;
    heading->setObjectName(QStringLiteral("classHeading"));
    auto* headColumn = new QVBoxLayout(heading);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(4);
    headColumn->addLayout(head);
    auto* note = pageLabel(QStringLiteral("Averages are from the examinations and tests whose results are on this computer."),
                           Qb::small(), "averagesNote");
    note->setWordWrap(true);
    headColumn->addWidget(note);

    auto* body = new PageBody({heading, studentTable(students, tallyHandIns(app))}, 14);
    body->setObjectName(QStringLiteral("classBody"));
    columns->addWidget(body, 1);
    layout()->addWidget(content_);
}

QWidget* ClassesPage::classList(const Roster& roster, qint64 shown) {
    QHash<qint64, int> counts;
    for (const RosterStudent& student : roster.students)
        if (student.classId) ++counts[*student.classId];

    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(14, 20, 14, 20);
    column->setSpacing(8);
    QPointer<ClassesPage> self(this);
    for (const RosterClass& klass : roster.classes) {
        auto* inside = new QWidget;
        // The box keeps its child at its own width: the count goes to the
        // right edge of the list's column.
        inside->setFixedWidth(kListWidth - 2 * 14 - 2 * 14 - 6);
        auto* row = new QHBoxLayout(inside);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* name = pageLabel(klass.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), "className");
        name->setElide(Qt::ElideRight);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 1);
        row->addWidget(pageLabel(QString::number(counts.value(klass.id)), Qb::small(QColor::fromRgba(palette::hint)),
                                 "classCount"));
        const qint64 id = klass.id;
        auto* box = new ChoiceBox(klass.id == shown, [self, id] {
            if (self) self->choose(id);
        }, inside);
        box->setObjectName(QStringLiteral("class-") + QString::number(klass.id));
        column->addWidget(box);
    }
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("classList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);

    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("classSide"));
    side->setFixedWidth(kListWidth);
    auto* sideRow = new QHBoxLayout(side);
    sideRow->setContentsMargins(0, 0, 0, 0);
    sideRow->setSpacing(0);
    sideRow->addWidget(scroll, 1);
    sideRow->addWidget(line(true));
    return side;
}

QWidget* ClassesPage::studentTable(const QList<RosterStudent>& students, const QHash<qint64, HandInTally>& tallies) {
    auto* table = new QWidget;
    auto* column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QList<QWidget*> titles;
    for (const char* title : {"Student", "Admission no.", "Sat", "Average"})
        titles << pageLabel(QString::fromUtf8(title), Qb::label(), "columnTitle");
    QWidget* header = tableRow(titles, "tableHeader");
    header->setAutoFillBackground(true);
    QPalette colours = header->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(kHeaderFill));
    header->setPalette(colours);
    column->addWidget(header);

    for (const RosterStudent& student : students) {
        column->addWidget(line());
        const HandInTally tally = tallies.value(student.id);
        auto* name = pageLabel(student.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(500), "studentName");
        name->setElide(Qt::ElideRight);
        auto* admission = pageLabel(student.admissionNo.value_or(QString()), Qb::small(QColor::fromRgba(palette::hint)),
                                    "admissionNo");
        admission->setElide(Qt::ElideRight);
        column->addWidget(tableRow({name, admission, pageLabel(QString::number(tally.sat), Qb::text(), "sat"),
                                    pageLabel(teacherPercent(tally.average()),
                                              Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), "average")},
                                   "studentRow"));
    }
    auto* panel = new Panel(table, QMargins(6, 6, 6, 6));
    panel->setObjectName(QStringLiteral("studentTable"));
    return panel;
}

} // namespace qb
