#include "quillbrook_desktop/teacher/pages/results/results_page.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/marking/mark_text.h"
#include "quillbrook_desktop/teacher/pages/marking/marking_page.h"
#include "quillbrook_desktop/teacher/pages/results/assessment_list.h"
#include "quillbrook_desktop/teacher/pages/results/result_tables.h"
#include "quillbrook_desktop/teacher/pages/results/student_answers_page.h"
#include "quillbrook_desktop/teacher/pages/results/student_rows.h"
#include "quillbrook/teacher/question_records.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/teacher/teacher_db.h"
#include "quillbrook/teacher/theory_answers.h"
#include "quillbrook_desktop/teacher/views/assessment_row.h"
#include "quillbrook_desktop/teacher/views/browser_link.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QDialog>
#include <QEasingCurve>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kGreen = 0xFF12B76A;
constexpr QRgb kOrange = 0xFFFF7A00;
constexpr QRgb kRed = 0xFFFF5E62;
constexpr QRgb kGreenInk = 0xFF067647;
constexpr QRgb kGreenFill = 0xFFECFDF3;
constexpr QRgb kAmberInk = 0xFFB54708;
constexpr QRgb kAmberFill = 0xFFFFFAEB;
constexpr std::array<QRgb, 5> kBandColors{0xFFFF5E62, 0xFFFF7A00, 0xFFFFB020, 0xFF4FA3FF, 0xFF12B76A};

std::optional<QTimeZone>& exportZone() {
    static std::optional<QTimeZone> zone;
    return zone;
}

QPushButton* actionButton(const QString& text, const char* name, const QString& icon, ButtonKind kind) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    if (!icon.isEmpty())
        button->setIcon(glyphIcon(icon, kind == ButtonKind::filled ? QColor(Qt::white) : QColor::fromRgba(palette::primary), 18));
    setButtonKind(button, kind);
    return button;
}

// A question with a "no" and a "yes" button; true only for "yes".
QCoro::Task<bool> ask(QWidget* context, QString title, QString text, QString no, QString yes) {
    auto* dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("resultsConfirm"));
    dialog->setMinimumWidth(380);
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(12);
    auto* head = new StyledLabel(title, Qb::title(), dialog);
    head->setObjectName(QStringLiteral("confirmTitle"));
    column->addWidget(head);
    auto* body = new StyledLabel(text, Qb::text(), dialog);
    body->setObjectName(QStringLiteral("confirmText"));
    body->setWordWrap(true);
    column->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* noButton = actionButton(no, "confirmNo", {}, ButtonKind::text);
    auto* yesButton = actionButton(yes, "confirmYes", {}, ButtonKind::filled);
    buttons->addWidget(noButton);
    buttons->addWidget(yesButton);
    column->addLayout(buttons);
    QObject::connect(noButton, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yesButton, &QPushButton::clicked, dialog, &QDialog::accept);
    co_return co_await awaitDialog(dialog) == QDialog::Accepted;
}

QString jsonWord(const Json& reply, const char* key) {
    if (!reply.is_object() || !reply.contains(key)) return QString();
    const Json& v = reply[key];
    return v.is_string() ? v.get<QString>() : QString::fromStdString(v.dump());
}

QRgb shareColor(double share) {
    if (share >= 0.7) return kGreen;
    if (share >= 0.4) return kOrange;
    return kRed;
}

StyledLabel* label(const QString& text, TextStyle style, const char* name = nullptr) {
    auto* l = new StyledLabel(text, std::move(style));
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

// A bar 8 px high on a pale track, filled to the share.
class ShareBar : public QWidget {
public:
    ShareBar(double share, QRgb color) : share_(share), color_(color) { setFixedHeight(8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(palette::cardBorder));
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        p.setBrush(QColor::fromRgba(color_));
        p.drawRoundedRect(QRectF(0, 0, width() * std::clamp(share_, 0.0, 1.0), height()), 4, 4);
    }

private:
    double share_;
    QRgb color_;
};

// The page the actions' notices belong to: the results page holding the
// view, which outlives the view's redraws.
QWidget* noticeHost(QWidget* view) {
    for (QWidget* w = view; w; w = w->parentWidget())
        if (qobject_cast<ResultsPage*>(w)) return w;
    return view;
}

// Asks where to save and writes the file whole; false when cancelled or
// when it could not be written (told in red while the page is shown).
QCoro::Task<bool> writeChosen(QPointer<QWidget> host, QString suggested, QByteArray bytes) {
    FileChoice choice;
    choice.mode = FileChoice::Mode::save;
    choice.title = QStringLiteral("Save as CSV");
    choice.nameFilters = {QStringLiteral("CSV (*.csv)")};
    choice.suggestedName = suggested;
    const std::optional<QString> path = co_await FileChooser::choose(host, choice);
    if (!path) co_return false;
    if (!writeWholeFile(*path, bytes)) {
        if (host)
            replaceMessageToast(QStringLiteral("The file could not be saved there. Choose another place and try again."),
                                host, true);
        co_return false;
    }
    co_return true;
}

// The left column: the assessment list with a thin border on its right, in
// the card border's colour made opaque.
class ListColumn : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(width() - 1, 0, 1, height()), QColor(QColor::fromRgba(palette::cardBorder).rgb()));
    }
};

} // namespace

// ---- ScoreBands ---------------------------------------------------------------------------

ScoreBands::ScoreBands(const QList<double>& scores, QWidget* parent)
    : QWidget(parent), counts_(bandCounts(scores)) {
    setObjectName(QStringLiteral("scoreBands"));
    setFixedHeight(180);
    largest_ = std::max(1, *std::max_element(counts_.begin(), counts_.end()));
}

double ScoreBands::shownHeight(int band) const {
    const double full = bandBarHeight(counts_[size_t(band)], largest_);
    return 4 + (full - 4) * grown_;
}

void ScoreBands::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    if (!PrefsScope::motionIfProvided(this)) return;
    grown_ = 0;
    growth_ = new QVariantAnimation(this);
    growth_->setStartValue(0.0);
    growth_->setEndValue(1.0);
    growth_->setDuration(kGrowMs);
    growth_->setEasingCurve(QEasingCurve::OutCubic);
    connect(growth_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        grown_ = v.toDouble();
        update();
    });
    growth_->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScoreBands::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double column = width() / 5.0;
    QFont bold = font();
    bold.setBold(true);
    const int labelHeight = 18;
    const double bottom = height() - labelHeight - 4;
    for (int i = 0; i < 5; ++i) {
        const double x = i * column;
        const double h = shownHeight(i);
        const double barWidth = std::min(column - 16, 56.0);
        const QRectF bar(x + (column - barWidth) / 2, bottom - h, barWidth, h);
        QPainterPath path;
        path.addRoundedRect(bar, 6, 6);
        p.fillPath(path, QColor::fromRgba(kBandColors[size_t(i)]));
        p.setPen(QColor::fromRgba(palette::ink));
        p.setFont(bold);
        p.drawText(QRectF(x, bar.top() - 20, column, 18), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::number(counts_[size_t(i)]));
        p.setFont(font());
        p.setPen(QColor::fromRgba(palette::muted));
        p.drawText(QRectF(x, height() - labelHeight, column, labelHeight), Qt::AlignCenter, bandLabels()[size_t(i)]);
    }
}

// ---- ResultsView --------------------------------------------------------------------------

void ResultsView::setExportZone(std::optional<QTimeZone> zone) { exportZone() = std::move(zone); }

ResultsView::ResultsView(TeacherApp& app, TAssessment assessment, QWidget* parent, QuestionRows questionRows)
    : QWidget(parent), app_(app), assessment_(std::move(assessment)), questionRows_(questionRows) {
    setObjectName(QStringLiteral("resultsView"));
    const Roster roster = app_.roster();
    const QList<TResult> stored = app_.results(assessment_.uuid);
    ranked_ = rankedResults(stored);
    QHash<qint64, Question> pack;
    QList<qint64> ids;
    for (const QuestionRef& ref : assessment_.questions)
        if (ref.id) ids.append(*ref.id);
    if (!ids.isEmpty() && app_.bank())
        for (const Question& q : app_.bank()->loadMany(ids)) pack.insert(q.id, q);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(header(roster, stored));

    // The four figures.
    QList<double> scores;
    double sum = 0;
    for (const TResult& r : ranked_) {
        scores.append(r.score);
        sum += r.score;
    }
    const QString none = QStringLiteral("—");
    const QList<RosterStudent> targets = targetsOf(assessment_, roster);
    const QColor accent = QColor::fromRgba(palette::primary);
    tiles_ = {new StatTile(QStringLiteral("groups"), accent, QString::number(ranked_.size()),
                           // Students outside the set ones may have sat too:
                           // then "of" would count fewer than sat.
                           targets.size() >= ranked_.size() ? QStringLiteral("sat, of %1").arg(targets.size())
                                                            : QStringLiteral("sat")),
              new StatTile(QStringLiteral("functions"), accent, scores.isEmpty() ? none : scorePercent(sum / scores.size()),
                           QStringLiteral("Average")),
              new StatTile(QStringLiteral("trending_up"), accent, scores.isEmpty() ? none : scorePercent(scores.first()),
                           QStringLiteral("Highest")),
              new StatTile(QStringLiteral("trending_down"), accent, scores.isEmpty() ? none : scorePercent(scores.last()),
                           QStringLiteral("Lowest"))};
    const char* tileNames[] = {"satTile", "averageTile", "highestTile", "lowestTile"};
    for (int i = 0; i < 4; ++i) tiles_[i]->setObjectName(QLatin1String(tileNames[i]));
    tileBox_ = new QWidget;
    tileGrid_ = new QGridLayout(tileBox_);
    tileGrid_->setContentsMargins(0, 0, 0, 0);
    tileGrid_->setSpacing(14);
    column->addWidget(tileBox_);

    // The students beside (or under) the bands.
    students_ = studentList(roster, stored);
    auto* bandsInner = new QWidget;
    auto* bandsColumn = new QVBoxLayout(bandsInner);
    bandsColumn->setContentsMargins(0, 0, 0, 0);
    bandsColumn->setSpacing(10);
    bandsColumn->addWidget(label(QStringLiteral("How the scores fall"), Qb::title(), "bandsHeading"));
    bandsColumn->addWidget(new ScoreBands(scores));
    bands_ = new Panel(bandsInner, QMargins(16, 14, 16, 14));
    bands_->setObjectName(QStringLiteral("bandsPanel"));
    pair_ = new QWidget;
    pairGrid_ = new QGridLayout(pair_);
    pairGrid_->setContentsMargins(0, 0, 0, 0);
    pairGrid_->setSpacing(14);
    column->addWidget(pair_);

    if (QWidget* topics = topicsSection(pack)) column->addWidget(topics);
    column->addWidget(label(QStringLiteral("How each question went"), Qb::title(), "itemsHeading"));
    auto* explain = label(QStringLiteral("The share who got each one right, weakest first, and the wrong answer chosen most."),
                          Qb::small());
    explain->setWordWrap(true);
    column->addWidget(explain);
    column->addWidget(itemRows(pack));
    arrange();
}

QWidget* ResultsView::header(const Roster& roster, const QList<TResult>& stored) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(new KindBadge(assessment_.kind));
    chips->addWidget(new TeacherStatusPill(assessment_.statusAt(app_.trustedNow())));
    chips->addStretch(1);
    column->addLayout(chips);
    auto* title = label(assessment_.title, Qb::h2(), "resultsTitle");
    title->setWordWrap(true);
    column->addWidget(title);
    QString line = app_.subjectName(assessment_.subjectId) + QStringLiteral(" · ") + targetLabel(assessment_, roster) +
                   QStringLiteral(" · ") + assessment_.termLabel();
    if (assessment_.seasonId) line += QStringLiteral(", ") + app_.seasonName(assessment_.seasonId);
    auto* facts = label(line, Qb::small(), "resultsLine");
    facts->setWordWrap(true);
    column->addWidget(facts);

    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("resultActions"));
    auto* wrap = new WrapLayout(8, 8, actions);
    const bool canMark = app_.canMark(assessment_);
    const bool any = !ranked_.isEmpty();
    QPointer<ResultsView> self(this);
    const QList<TheoryGroup> theory =
        canMark ? theoryAnswers(app_, assessment_, stored, [this](const QString& uuid) { return localQuestion(uuid); })
                : QList<TheoryGroup>();
    if (!theory.isEmpty()) {
        // What waitingToMark counts, from the groups already read.
        qint64 waiting = 0;
        for (const TheoryGroup& group : theory)
            for (const TheoryAnswer& answer : group.answers)
                if (!answer.marks) ++waiting;
        auto* mark = actionButton(waiting > 0 ? QStringLiteral("Mark theory answers · %1 waiting").arg(waiting)
                                              : QStringLiteral("Theory answers: all marked"),
                                  "markTheory", QStringLiteral("rate_review"), ButtonKind::outlined);
        const TAssessment a = assessment_;
        connect(mark, &QPushButton::clicked, this, [self, a] {
            if (PageStack* stack = self ? PageStack::of(self) : nullptr) (void)stack->push(new MarkingPage(a));
        });
        wrap->addWidget(mark);
    }
    if (assessment_.kind != QLatin1String("practice") && !assessment_.released() && canMark) {
        auto* release = actionButton(QStringLiteral("Release results"), "releaseResults", QStringLiteral("campaign"),
                                     ButtonKind::filled);
        connect(release, &QPushButton::clicked, this,
                guard([self](auto&&...) { if (self) spawn(self->release(), "release results"); }, "release results"));
        wrap->addWidget(release);
    } else if (assessment_.released()) {
        auto* chip = new Chip(QStringLiteral("Results released"), QColor::fromRgba(kGreenFill),
                              QColor::fromRgba(kGreenInk), QStringLiteral("check"));
        chip->setObjectName(QStringLiteral("releasedChip"));
        wrap->addWidget(chip);
    }
    auto* csv = actionButton(QStringLiteral("Save as CSV"), "saveCsv", QStringLiteral("download"), ButtonKind::outlined);
    csv->setEnabled(any);
    connect(csv, &QPushButton::clicked, this,
            guard([self](auto&&...) { if (self) spawn(self->exportResults(), "save results"); }, "save results"));
    wrap->addWidget(csv);
    auto* slips = actionButton(QStringLiteral("Print result slips"), "printSlips", QStringLiteral("print"),
                               ButtonKind::outlined);
    slips->setEnabled(any);
    connect(slips, &QPushButton::clicked, this,
            guard([self](auto&&...) { if (self) spawn(self->openSlips(), "result slips"); }, "result slips"));
    wrap->addWidget(slips);
    auto* paper = actionButton(QStringLiteral("Print the paper"), "printPaper", QStringLiteral("description"),
                               ButtonKind::outlined);
    connect(paper, &QPushButton::clicked, this,
            guard([self](auto&&...) { if (self) spawn(self->openPaper(), "print paper"); }, "print paper"));
    wrap->addWidget(paper);
    auto* sms = actionButton(QStringLiteral("Parents' SMS file"), "parentsSms", QStringLiteral("sms"),
                             ButtonKind::outlined);
    sms->setEnabled(any);
    connect(sms, &QPushButton::clicked, this,
            guard([self](auto&&...) { if (self) spawn(self->saveParentsFile(), "parents file"); }, "parents file"));
    wrap->addWidget(sms);
    if (canMark && any) {
        auto* again = actionButton(QStringLiteral("Mark again"), "markAgain", QStringLiteral("refresh"),
                                   ButtonKind::text);
        connect(again, &QPushButton::clicked, this,
                guard([self](auto&&...) { if (self) spawn(self->remark(), "mark again"); }, "mark again"));
        wrap->addWidget(again);
    }
    column->addWidget(actions);
    return box;
}

QWidget* ResultsView::studentList(const Roster& roster, const QList<TResult>& stored) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto addCells = [](QHBoxLayout* row, QList<QWidget*> cells) {
        const int shares[] = {5, 3, 2, 2};
        for (int i = 0; i < cells.size(); ++i) row->addWidget(cells[i], shares[i]);
    };
    auto* head = new QHBoxLayout;
    head->setContentsMargins(8, 4, 32, 8);
    addCells(head, {label(QStringLiteral("Student"), Qb::label()), label(QStringLiteral("Class"), Qb::label()),
                    label(QStringLiteral("Score"), Qb::label()), label(QStringLiteral("Right"), Qb::label())});
    column->addLayout(head);
    const auto className = [&roster](const std::optional<RosterStudent>& s) {
        if (!s || !s->classId) return QString();
        const auto cls = roster.classOf(*s->classId);
        return cls ? cls->name : QString();
    };
    QHash<qint64, int> kept; // hand-ins stored per student
    for (const TResult& r : stored) ++kept[r.studentId];
    QSet<qint64> sat;
    QList<StudentRow> rows;
    rows.reserve(ranked_.size());
    for (qsizetype i = 0; i < ranked_.size(); ++i) {
        const TResult& r = ranked_[i];
        sat.insert(r.studentId);
        const std::optional<RosterStudent> student = roster.student(r.studentId);
        StudentRow row;
        row.result = int(i);
        row.name = student ? student->name : QStringLiteral("Student %1").arg(r.studentId);
        row.className = className(student);
        row.score = scorePercent(r.score);
        row.right = rightText(r);
        row.late = r.late;
        if (!ownNotes(r).isEmpty()) row.notes = r.notes.join(QLatin1Char('\n'));
        row.moreKept = kept.value(r.studentId) - 1;
        rows.append(std::move(row));
    }
    int notSat = 0;
    for (const RosterStudent& s : targetsOf(assessment_, roster)) {
        if (sat.contains(s.id)) continue;
        if (++notSat > 30) break;
        StudentRow row;
        row.sat = false;
        row.name = s.name;
        row.className = className(s);
        rows.append(std::move(row));
    }
    auto* list = new StudentRows(std::move(rows));
    connect(list, &StudentRows::opened, this, [this](int result) {
        if (result >= 0 && result < ranked_.size()) openAnswers(ranked_[result]);
    });
    column->addWidget(list);
    auto* panel = new Panel(inner, QMargins(8, 10, 8, 10));
    panel->setObjectName(QStringLiteral("studentList"));
    return panel;
}

const TQuestion* ResultsView::localQuestion(const QString& uuid) {
    auto it = questions_.find(uuid);
    if (it == questions_.end()) it = questions_.insert(uuid, app_.question(uuid));
    return *it ? &**it : nullptr;
}

QWidget* ResultsView::topicsSection(const QHash<qint64, Question>& pack) {
    QHash<qint64, QString> names;
    if (app_.bank())
        for (const TopicInfo& t : app_.bank()->topics(assessment_.subjectId)) names.insert(t.id, t.name);
    const QList<TopicTally> topics = tallyTopics(ranked_, [&](const QuestionRef& ref) -> QStringList {
        QStringList out;
        if (ref.id) {
            if (const auto it = pack.constFind(*ref.id); it != pack.constEnd())
                for (qint64 id : it->topicIds)
                    if (names.contains(id)) out.append(names.value(id));
        } else if (ref.uuid) {
            if (const TQuestion* q = localQuestion(*ref.uuid); q && q->topic && !q->topic->isEmpty())
                out.append(*q->topic);
        }
        return out;
    });
    if (topics.isEmpty()) return nullptr;
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("topicsSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(label(QStringLiteral("Topics to teach again"), Qb::title()));
    column->addWidget(label(QStringLiteral("The share of answers right on each topic, weakest first."), Qb::small()));
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    for (const TopicTally& t : topics) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("topicRow"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* name = label(t.name, Qb::text(), "topicName");
        name->setElide(Qt::ElideRight);
        row->addWidget(name, 4);
        auto* count = label(QStringLiteral("%1/%2").arg(t.right).arg(t.all), Qb::small(), "topicCount");
        count->setFixedWidth(70);
        row->addWidget(count);
        const double share = t.share();
        const QRgb color = share >= 0.8 ? kGreen : share >= 0.5 ? kOrange : kRed;
        auto* track = new ShareBar(share, color);
        track->setObjectName(QStringLiteral("topicBar"));
        row->addWidget(track, 3);
        auto* percent = label(scorePercent(share), Qb::text(QColor::fromRgba(palette::ink)).withWeight(700), "topicShare");
        percent->setFixedWidth(56);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(percent);
        rows->addWidget(line);
    }
    column->addWidget(new Panel(inner, QMargins(16, 14, 16, 14)));
    column->addSpacing(6);
    return section;
}

QWidget* ResultsView::itemRows(const QHash<qint64, Question>& pack) {
    const QHash<QuestionRef, QuestionTally> tallies = tallyQuestions(ranked_);
    items_ = new QWidget;
    items_->setObjectName(QStringLiteral("itemRows"));
    auto* column = new QVBoxLayout(items_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const QuestionRef& ref : questionsWeakestFirst(assessment_.questions, tallies)) {
        ItemLine line;
        const int number = int(assessment_.questions.indexOf(ref)) + 1;
        line.share = questionShare(tallies, ref);
        std::optional<QString> stem;
        if (ref.id) {
            if (const auto it = pack.constFind(*ref.id); it != pack.constEnd()) stem = it->stemQbm;
        } else if (ref.uuid) {
            if (const TQuestion* q = localQuestion(*ref.uuid)) stem = q->stem;
        }
        line.stem = stem ? withoutPictureLines(*stem) : missingQuestionText(ref, number);
        if (const auto it = tallies.constFind(ref); it != tallies.constEnd()) line.mostWrong = it->mostWrong();
        itemLines_.append(std::move(line));
    }
    if (questionRows_ == QuestionRows::atOnce) makeItemRows();
    return items_;
}

void ResultsView::makeItemRows() {
    if (itemLines_.isEmpty()) return;
    const QList<ItemLine> lines = std::exchange(itemLines_, {});
    auto* column = static_cast<QVBoxLayout*>(items_->layout());
    for (const ItemLine& item : lines) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("itemRow"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        const bool counted = item.share <= 1;
        auto* big = label(counted ? scorePercent(item.share) : QStringLiteral("—"),
                          Qb::big(22, QColor::fromRgba(counted ? shareColor(item.share) : palette::hint)), "itemShare");
        big->setFixedWidth(72);
        row->addWidget(big);
        auto* text = new QbmView(item.stem);
        text->setObjectName(QStringLiteral("itemText"));
        text->setMaximumHeight(46);
        row->addWidget(text, 1);
        if (item.mostWrong) {
            auto* chip = new Chip(QStringLiteral("%1 chose %2").arg(item.mostWrong->second).arg(item.mostWrong->first),
                                  QColor::fromRgba(kAmberFill), QColor::fromRgba(kAmberInk));
            chip->setObjectName(QStringLiteral("itemWrong"));
            row->addWidget(chip, 0, Qt::AlignVCenter);
        }
        column->addWidget(new Panel(line, QMargins(16, 10, 16, 10)));
    }
}

void ResultsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (questionRowsMade() || scroller_) return;
    for (QWidget* w = parentWidget(); w && !scroller_; w = w->parentWidget())
        scroller_ = qobject_cast<QAbstractScrollArea*>(w);
    if (!scroller_) {
        makeItemRows();
        return;
    }
    QScrollBar* bar = scroller_->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ResultsView::makeItemRowsIfNear);
    connect(bar, &QScrollBar::rangeChanged, this, &ResultsView::makeItemRowsIfNear);
    makeItemRowsIfNear();
}

void ResultsView::makeItemRowsIfNear() {
    if (questionRowsMade() || !scroller_ || !isVisible()) return;
    QWidget* viewport = scroller_->viewport();
    // Within two screens below what is in sight (or anywhere above it).
    if (items_->mapTo(viewport, QPoint(0, 0)).y() < 3 * viewport->height()) makeItemRows();
}

void ResultsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
    makeItemRowsIfNear();
}

void ResultsView::arrange() {
    const int perRow = width() > 760 ? 4 : 2;
    if (perRow != tilesPerRow_) {
        tilesPerRow_ = perRow;
        for (StatTile* t : tiles_) tileGrid_->removeWidget(t);
        for (int i = 0; i < tiles_.size(); ++i) tileGrid_->addWidget(tiles_[i], i / perRow, i % perRow);
        for (int c = 0; c < 4; ++c) tileGrid_->setColumnStretch(c, c < perRow ? 1 : 0);
    }
    const int side = width() > 900 ? 1 : 0;
    if (side != side_) {
        side_ = side;
        pairGrid_->removeWidget(students_);
        pairGrid_->removeWidget(bands_);
        if (side) {
            pairGrid_->addWidget(students_, 0, 0, Qt::AlignTop);
            pairGrid_->addWidget(bands_, 0, 1, Qt::AlignTop);
            pairGrid_->setColumnStretch(0, 3);
            pairGrid_->setColumnStretch(1, 2);
        } else {
            pairGrid_->addWidget(bands_, 0, 0);
            pairGrid_->addWidget(students_, 1, 0);
            pairGrid_->setColumnStretch(0, 1);
            pairGrid_->setColumnStretch(1, 0);
        }
    }
}

void ResultsView::openAnswers(const TResult& result) {
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new StudentAnswersPage(app_, assessment_, result));
}

QCoro::Task<void> ResultsView::release() {
    TeacherApp& app = app_;
    const TAssessment assessment = assessment_;
    QPointer<QWidget> host(noticeHost(this));
    const qint64 n = waitingToMark(app, assessment);
    if (n > 0) {
        const bool one = n == 1;
        const bool yes = co_await ask(this, QStringLiteral("Release before marking?"),
                                      QStringLiteral("%1 theory %2 not marked yet and will count nothing until you mark %3.")
                                          .arg(n)
                                          .arg(one ? QStringLiteral("answer is") : QStringLiteral("answers are"))
                                          .arg(one ? QStringLiteral("it") : QStringLiteral("them")),
                                      QStringLiteral("Mark them first"), QStringLiteral("Release now"));
        if (!yes || !host) co_return;
    } else {
        // Released results cannot be taken back: asked once.
        const bool yes = co_await ask(this, QStringLiteral("Release the results?"), releaseLine(),
                                      QStringLiteral("Not yet"), QStringLiteral("Release results"));
        if (!yes || !host) co_return;
    }
    app.releaseResults(assessment);
    if (host)
        showMessageToast(QStringLiteral("Results released. Students see their scores after the next sync."), host,
                         kMessageToastMs);
}

QCoro::Task<void> ResultsView::remark() {
    TeacherApp& app = app_;
    const QString uuid = assessment_.uuid;
    QPointer<QWidget> host(noticeHost(this));
    const bool yes = co_await ask(
        this, QStringLiteral("Mark every hand-in again?"),
        QStringLiteral("Each answer is marked again against the questions as they are now (after you changed a question "
                       "or its answer). Theory marks and marks set by hand stay."),
        QStringLiteral("Cancel"), QStringLiteral("Mark again"));
    if (!yes || !host) co_return;
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = withProgress<Json>(host, QStringLiteral("Marking again…"), [&app, uuid]() -> QCoro::Task<Json> {
        // Called before the co_await: GCC 12 destroys a lambda made in one twice.
        auto started = app.onServer<Json>([uuid](ApiClient& api) { return api.remarkAssessment(uuid); }, true);
        Json out = co_await std::move(started);
        co_await app.sync(false);
        co_return out;
    });
    const std::optional<Json> reply = co_await std::move(started);
    if (!reply || !host) co_return;
    showMessageToast(QStringLiteral("Marked %1 hand-ins again: %2 answers changed.")
                         .arg(jsonWord(*reply, "sittings"), jsonWord(*reply, "answers")),
                     host);
}

QCoro::Task<void> ResultsView::exportResults() {
    QPointer<QWidget> host(noticeHost(this));
    const QList<QStringList> rows =
        resultsCsvRows(ranked_, app_.roster(), exportZone().value_or(QTimeZone::systemTimeZone()));
    const QString name = suggestedCsvName(assessment_.title, QStringLiteral("-results.csv"));
    const bool saved = co_await writeChosen(host, name, csvBytes(rows));
    if (saved && host) showMessageToast(QStringLiteral("Saved %1 results.").arg(rows.size() - 1), host);
}

QCoro::Task<void> ResultsView::saveParentsFile() {
    TeacherApp& app = app_;
    const QString uuid = assessment_.uuid;
    const QString name = suggestedCsvName(assessment_.title, QStringLiteral("-parents-messages.csv"));
    QPointer<QWidget> host(noticeHost(this));
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = withProgress<Json>(
        host, QStringLiteral("Preparing the parents' messages…"),
        [&app, uuid] { return app.onServer<Json>([uuid](ApiClient& api) { return api.parentsSmsRows(uuid); }, true); });
    const std::optional<Json> reply = co_await std::move(started);
    if (!reply || !host) co_return;
    const QList<QStringList> rows = parentsCsvRows(*reply);
    const bool saved = co_await writeChosen(host, name, csvBytes(rows));
    if (saved && host) {
        const qsizetype n = std::max<qsizetype>(0, rows.size() - 1);
        QString text = n == 1 ? QStringLiteral("Saved 1 message for parents. Send them from Scoreloft.")
                              : QStringLiteral("Saved %1 messages for parents. Send them from Scoreloft.").arg(n);
        if (const QString none = noPhoneLine(rows); !none.isEmpty()) text += QLatin1Char(' ') + none;
        showMessageToast(text, host);
    }
}

QCoro::Task<void> ResultsView::openSlips() {
    return openLink(QStringLiteral("Preparing the result slips…"),
                    QStringLiteral("The slips could not be opened in the browser."), true);
}

QCoro::Task<void> ResultsView::openPaper() {
    return openLink(QStringLiteral("Preparing the paper…"),
                    QStringLiteral("The paper could not be opened in the browser."), false);
}

QCoro::Task<void> ResultsView::openLink(const QString& busy, const QString& failed, bool slips) {
    TeacherApp& app = app_;
    const QString uuid = assessment_.uuid;
    const QString failure = failed;
    const QString title = assessment_.title;
    QPointer<QWidget> host(noticeHost(this));
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = withProgress<Json>(host, busy, [&app, uuid, slips] {
        return app.onServer<Json>(
            [uuid, slips](ApiClient& api) { return slips ? api.resultSlipsLink(uuid) : api.printPaperLink(uuid); },
            true);
    });
    const std::optional<Json> reply = co_await std::move(started);
    if (!reply || !host) co_return;
    const bool given = reply->is_object() && reply->contains("url") && (*reply)["url"].is_string();
    // Only web addresses are opened: a reply may not start a program or open
    // a file here.
    // Made before the co_await: GCC 12 destroys an aggregate made in one twice.
    BrowserLink link{given ? jsonWord(*reply, "url") : QString(), title,
                     slips ? QStringLiteral("slips") : QStringLiteral("paper"), failure};
    co_await openInBrowser(host, app, std::move(link));
}

// ---- ResultsPage --------------------------------------------------------------------------

ResultsPage::ResultsPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("ResultsPage"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    markNeedsRebuild();
}

void ResultsPage::choose(const QString& uuid) {
    uuid_ = uuid;
    markNeedsRebuild();
}

void ResultsPage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (left_) left_->setFixedWidth(width() > 1000 ? 300 : 230);
}

ResultsPage::Sources ResultsPage::sourcesNow(TeacherApp& app, std::int64_t changes) const {
    Sources s{app.db(), changes, app.packs() ? app.packs()->generation() : 0, uuid_, {}, false};
    if (view_) {
        s.status = view_->assessment().statusAt(app.trustedNow());
        s.canMark = app.canMark(view_->assessment());
    }
    return s;
}

void ResultsPage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    if (!uuid_)
        if (TeacherNav* nav = TeacherNavScope::maybeRead(this)) uuid_ = nav->take<QString>();
    // A notification often changes nothing shown here (a sync's steps):
    // then the page stays as it is, its hand-ins unread.
    const std::int64_t changes = app.db() ? app.db()->changeCount() : 0;
    if (builtFrom_ && *builtFrom_ == sourcesNow(app, changes)) return;

    listed_.clear();
    const QSet<QString> handedIn = app.assessmentsWithResults();
    for (const TAssessment& a : app.assessments())
        if (a.sat > 0 || handedIn.contains(a.uuid)) listed_.append(a);
    builtFrom_.reset();

    const TAssessment* chosen = listed_.isEmpty() ? nullptr : &listed_.first();
    for (const TAssessment& a : listed_)
        if (uuid_ && a.uuid == *uuid_) chosen = &a;
    const QList<SchoolSubject> subjects = listed_.isEmpty() ? QList<SchoolSubject>() : app.subjects();
    QList<ListedBox> boxes;
    boxes.reserve(listed_.size());
    int chosenAt = 0;
    for (const TAssessment& a : listed_) {
        if (&a == chosen) chosenAt = int(boxes.size());
        QString subject = QStringLiteral("Subject");
        for (const SchoolSubject& s : subjects)
            if (s.id == a.subjectId) subject = s.name;
        boxes.append({a.uuid, a.title,
                      kindWord(a.kind) + QStringLiteral(" · ") + subject + QStringLiteral(" · %1 sat").arg(a.sat),
                      a.kind != QLatin1String("practice") && !a.released()});
    }
    // The same boxes keep their list: its scroll, the keyboard's place in
    // it and its focus stay while another assessment is chosen.
    const bool keepList = list_ && left_ && list_->boxes() == boxes;
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (!(keepList && item->widget() == left_)) delete item->widget();
        delete item;
    }
    if (!keepList) {
        left_ = nullptr;
        list_ = nullptr;
    }
    right_ = nullptr;
    view_ = nullptr;

    if (listed_.isEmpty()) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new Icon(QStringLiteral("insights"), 26, QColor::fromRgba(palette::muted)), 0, Qt::AlignTop);
        auto* text = label(QStringLiteral("Results show here once students have handed in, and this computer has synced."),
                           Qb::text(), "noResults");
        text->setWordWrap(true);
        row->addWidget(text, 1);
        auto* body = new PageBody({new Panel(content, QMargins(18, 18, 18, 18))});
        row_->addWidget(body);
        right_ = body;
        builtFrom_ = sourcesNow(app, changes);
        return;
    }

    // The list on the left.
    if (keepList) {
        list_->setChosen(chosenAt);
    } else {
        auto* list = new AssessmentList(std::move(boxes), chosenAt);
        list_ = list;
        QPointer<ResultsPage> self(this);
        connect(list, &AssessmentList::chose, this, [self](const QString& uuid) {
            if (self) self->choose(uuid);
        });
        auto* scroll = new QScrollArea;
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        left_ = new ListColumn;
        left_->setObjectName(QStringLiteral("resultsList"));
        auto* leftColumn = new QVBoxLayout(left_);
        leftColumn->setContentsMargins(0, 0, 1, 0);
        leftColumn->addWidget(scroll);
    }
    left_->setFixedWidth(width() > 1000 ? 300 : 230);
    row_->addWidget(left_);

    view_ = new ResultsView(app, *chosen, nullptr, ResultsView::QuestionRows::whenNear);
    auto* body = new PageBody({view_});
    body->setObjectName(QStringLiteral("resultsBody"));
    row_->addWidget(body, 1);
    right_ = body;
    builtFrom_ = sourcesNow(app, changes);
}

} // namespace qb
