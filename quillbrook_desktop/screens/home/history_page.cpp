#include "quillbrook_desktop/screens/home/history_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/home/home_art.h"
#include "quillbrook_desktop/screens/practice/result_page.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

QString lagosDay(const QDateTime& time) { return lagos(time).date().toString(QStringLiteral("yyyy-MM-dd")); }

QString historyWhen(const QDateTime& time, const QDateTime& now) {
    const QDateTime shifted = lagos(time);
    if (lagosDay(time) == lagosDay(now)) return QStringLiteral("Today, ") + clockTime(time);
    return shortDate(shifted);
}

QList<HistoryRow> mergeHistory(const QList<HistoryRow>& service, const QList<HistoryItem>& local) {
    QList<HistoryRow> rows = service;
    QSet<QString> ids;
    for (const HistoryRow& row : service) ids.insert(row.id);
    for (const HistoryItem& item : local) {
        if (ids.contains(item.id)) continue;
        HistoryRow row;
        row.id = item.id;
        row.mode = item.mode;
        row.title = item.title;
        row.questions = item.total;
        row.correct = item.correct;
        row.submittedAt = item.submittedAt;
        rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HistoryRow& a, const HistoryRow& b) { return a.submittedAt > b.submittedAt; });
    return rows;
}

QList<HistoryRow> filterHistory(const QList<HistoryRow>& rows, const QString& filter) {
    if (filter == QLatin1String("all")) return rows;
    QList<HistoryRow> kept;
    for (const HistoryRow& row : rows)
        if (row.mode == filter || (filter == QLatin1String("exam") && row.mode == QLatin1String("mock")))
            kept.append(row);
    return kept;
}

QSet<QString> studyDays(const QSet<QString>& calendar, const QList<HistoryRow>& rows) {
    QSet<QString> days = calendar;
    for (const HistoryRow& row : rows) days.insert(lagosDay(row.submittedAt));
    return days;
}

int daysStudied(const QSet<QString>& days, const QDateTime& now) {
    // Each day text read as Lagos midnight (UTC+1), the same in every time zone.
    const QDateTime since = now.toUTC().addSecs(-9676800);
    int count = 0;
    for (const QString& day : days) {
        const QDate date = QDate::fromString(day, Qt::ISODate);
        if (!date.isValid()) continue;
        if (QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(-3600) > since) ++count;
    }
    return count;
}

QString modeName(const QString& mode) {
    if (mode == QLatin1String("daily")) return QStringLiteral("Daily Tessel");
    if (mode == QLatin1String("practice")) return QStringLiteral("Study Mode");
    if (mode == QLatin1String("exam")) return QStringLiteral("Exam Mode");
    if (mode == QLatin1String("school_exam")) return QStringLiteral("School test");
    if (mode == QLatin1String("mock")) return QStringLiteral("National Mock");
    return mode;
}

QString resultText(const HistoryRow& row) {
    return row.score ? *row.score : QStringLiteral("%1 / %2").arg(row.correct).arg(row.questions);
}

std::optional<ResultPill> resultPill(const HistoryRow& row, const Rules& rules) {
    if (row.mode == QLatin1String("daily")) return ResultPill{AceState::aced, std::nullopt, QStringLiteral("Done")};
    if (row.questions < 1) return std::nullopt;
    // A school test whose marks are still with the teacher has a text for
    // its result and nothing right yet to judge it by.
    if (row.mode == QLatin1String("school_exam") && row.score && row.correct == 0) return std::nullopt;
    const double score = double(row.correct) / row.questions;
    const AceState state = score >= rules.aceThreshold         ? AceState::aced
                           : score >= rules.aceNearlyThreshold ? AceState::nearly
                                                               : AceState::notYet;
    return ResultPill{state, score, std::nullopt};
}

QCoro::Task<void> openPastSitting(QWidget* context, QString id) {
    QPointer<QWidget> view(context);
    StudyApp& app = AppScope::read(context);
    std::optional<Sitting> exam = app.examResult(id);
    Sitting sitting;
    if (exam) {
        sitting = *exam;
    } else {
        try {
            sitting = co_await app.openPastSitting(id);
        } catch (const OfflineException&) {
            showMessageToast(QStringLiteral("This one was done on another device or the website: connect to the "
                                            "internet to open it here."),
                             view.data());
            co_return;
        } catch (const ApiException& error) {
            showMessageToast(error.status() == 404
                                 ? QStringLiteral("Quillbrook does not have this one yet: sync, then try again.")
                                 : error.message(),
                             view.data());
            co_return;
        }
        if (!view) co_return;
    }
    const QList<Question> loaded = app.bank() ? app.bank()->loadMany(sitting.questionIds) : QList<Question>();
    if (loaded.size() < sitting.questionIds.size()) {
        if (loaded.isEmpty()) {
            showMessageToast(QStringLiteral("These questions are not on this computer yet: download the subject in "
                                            "My Subjects to see them."),
                             view.data());
            co_return;
        }
        showMessageToast(QStringLiteral("Some of these questions are not on this computer yet: download the subject "
                                        "in My Subjects to see them all."),
                         view.data());
    }
    PageStack* stack = PageStack::of(view.data());
    if (!stack) co_return;
    QWidget* page = nullptr;
    if (sitting.mode == QLatin1String("exam") && exam) page = new ExamResultPage(sitting);
    else if (sitting.mode == QLatin1String("practice")) page = new ResultPage(sitting);
    else if (sitting.mode == QLatin1String("daily")) page = new ReviewPage(sitting, QStringLiteral("Daily Tessel: your answers"));
    else page = new ReviewPage(sitting, sitting.title + QStringLiteral(": your answers"));
    co_await stack->push(page);
}

namespace {

// The 16-week calendar at the width it is given.
class CalendarView : public QWidget {
public:
    explicit CalendarView(StudyCalendar calendar) : calendar_(std::move(calendar)) {
        setObjectName(QStringLiteral("studyCalendar"));
        setMouseTracking(true);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return int(std::ceil(calendarHeight(w))); }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintCalendar(p, width(), calendar_);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const QPoint at = static_cast<QHelpEvent*>(event)->pos();
            for (int w = 0; w < 16; ++w)
                for (int d = 0; d < 7; ++d)
                    if (calendarCellRect(width(), w, d).contains(at) &&
                        calendarCell(calendar_, w, d) != CalendarCellKind::future) {
                        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                                           calendarTooltip(calendar_, w, d), this);
                        return true;
                    }
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    StudyCalendar calendar_;
};

struct KindLook {
    const char* icon;
    QRgb fill;
    QRgb ink;
};

KindLook kindLook(const QString& mode) {
    if (mode == QLatin1String("daily")) return {"wb_twilight", 0xFFFFF1E0, 0xFFB54708};
    if (mode == QLatin1String("exam") || mode == QLatin1String("mock"))
        return {"assignment_turned_in", palette::night, 0xFFFFFFFF};
    if (mode == QLatin1String("school_exam")) return {"account_balance", 0xFFF4F3FF, 0xFF6941C6};
    return {"menu_book", 0xFFEEF4FF, palette::primary};
}

// A row of the table with the fixed column widths.
// The table's rows. Where the page is wide the columns keep their widths;
// in a small window the fixed columns narrow and the question count, which
// the result repeats, steps aside, so the title and the action keep room.
class HistoryTable : public QWidget {
public:
    static constexpr int kNarrowBelow = 820;

    // A row of the five cells (WHEN, WHAT, QUESTIONS, RESULT, the action;
    // a missing one left empty).
    QWidget* row(const QList<QWidget*>& cells, QMargins margins) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(margins);
        layout->setSpacing(12);
        QList<QWidget*> kept;
        for (int i = 0; i < 5; ++i) {
            QWidget* cell = cells.value(i) ? cells[i] : new QWidget;
            layout->addWidget(cell, i == 1 ? 1 : 0);
            kept.append(cell);
        }
        rows_.append(kept);
        apply(kept);
        return row;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const bool narrow = width() < kNarrowBelow;
        if (narrow == narrow_) return;
        narrow_ = narrow;
        for (const QList<QWidget*>& cells : std::as_const(rows_)) apply(cells);
    }

private:
    void apply(const QList<QWidget*>& cells) const {
        static constexpr int wide[] = {150, -1, 110, 200, 100};
        static constexpr int small[] = {110, -1, 0, 160, 90};
        for (int i = 0; i < 5; ++i) {
            const int width = narrow_ ? small[i] : wide[i];
            if (width < 0) continue;
            cells[i]->setVisible(width > 0);
            if (width > 0) cells[i]->setFixedWidth(width);
        }
    }

    bool narrow_ = false;
    QList<QList<QWidget*>> rows_;
};

class HeaderFill : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(topRounded(QRectF(rect()), 20), QColor::fromRgba(0xFFF7F8FD));
    }
};

class Divider : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(0xFFEEF0F8)); }
};

const QList<std::pair<QString, QString>>& filters() {
    static const QList<std::pair<QString, QString>> list = {
        {QStringLiteral("all"), QStringLiteral("Everything")},
        {QStringLiteral("daily"), QStringLiteral("Daily Tessel")},
        {QStringLiteral("practice"), QStringLiteral("Study Mode")},
        {QStringLiteral("exam"), QStringLiteral("Exam Mode")},
        {QStringLiteral("school_exam"), QStringLiteral("School tests")},
    };
    return list;
}

} // namespace

HistoryPage::HistoryPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("historyPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

HistoryPage::~HistoryPage() = default;

void HistoryPage::setFilter(const QString& filter) {
    filter_ = filter;
    markNeedsRebuild();
}

void HistoryPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const std::optional<Summary> summary = Summary::of(app.snapshot().get());
    const QDateTime now = app.trustedNow();
    const QList<HistoryRow> rows = mergeHistory(summary ? summary->history() : QList<HistoryRow>(), app.history(60));
    shown_ = filterHistory(rows, filter_);
    const QSet<QString> days = studyDays(summary ? summary->calendar() : QSet<QString>(), rows);
    const Rules& rules = app.rules();

    delete content_;

    // Calendar panel.
    auto* left = new QWidget;
    left->setFixedWidth(190);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    leftColumn->addWidget(namedText(QStringLiteral("Days you studied"), Qb::title()));
    leftColumn->addWidget(namedText(QStringLiteral("The last 16 weeks"), Qb::small()));
    leftColumn->addSpacing(8);
    leftColumn->addWidget(namedText(QStringLiteral("%1 days").arg(daysStudied(days, now)),
                               Qb::big(30, QColor::fromRgba(palette::primary)), QStringLiteral("daysStudied")));
    leftColumn->addStretch(1);
    auto* calendarRow = new QWidget;
    auto* calendarLayout = new QHBoxLayout(calendarRow);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    calendarLayout->setSpacing(20);
    calendarLayout->addWidget(left);
    calendarLayout->addWidget(new CalendarView({lagos(now), days}), 1);
    auto* calendarPanel = new Panel(calendarRow, QMargins(20, 20, 20, 20));
    calendarPanel->setObjectName(QStringLiteral("calendarPanel"));

    // Filter chips.
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(8, 8, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const auto& [key, label] : filters()) {
        const bool selected = key == filter_;
        auto* chip = new BoxButton(label, selected ? QStringLiteral("check") : QString(),
                                   QColor::fromRgba(selected ? 0xFFE3ECFF : palette::white),
                                   QColor::fromRgba(selected ? palette::primary : palette::body), !selected, 36);
        chip->setObjectName(QStringLiteral("filter:") + key);
        chip->setCheckable(true);
        chip->setChecked(selected);
        connect(chip, &QAbstractButton::clicked, this, guard([this, key](auto&&...) { setFilter(key); }, "filter"));
        wrap->addWidget(chip);
    }

    // Table.
    auto* table = new HistoryTable;
    auto* lines = new QVBoxLayout(table);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    QList<QWidget*> heads;
    for (const char* head : {"WHEN", "WHAT", "QUESTIONS", "RESULT", ""}) heads.append(namedText(QString::fromLatin1(head), Qb::label()));
    auto* header = table->row(heads, QMargins(20, 12, 20, 12));
    auto* headerFill = new HeaderFill;
    auto* headerBox = new QVBoxLayout(headerFill);
    headerBox->setContentsMargins(0, 0, 0, 0);
    headerBox->addWidget(header);
    lines->addWidget(headerFill);
    if (shown_.isEmpty()) {
        auto* empty = namedText(QStringLiteral("Nothing here yet."), Qb::text(), QStringLiteral("historyEmpty"));
        empty->setContentsMargins(20, 20, 20, 20);
        lines->addWidget(empty);
    }
    const TextStyle body = Qb::text().withSize(14).withHeight(1.45);
    for (int i = 0; i < shown_.size(); ++i) {
        const HistoryRow& row = shown_[i];
        if (i > 0) lines->addWidget(new Divider);
        const KindLook look = kindLook(row.mode);
        auto* title = new StyledLabel(row.title, Qb::text(QColor::fromRgba(palette::ink)).withSize(13.5).withWeight(600));
        // A long title ("English Language practice") takes a second line in
        // a small window rather than losing its words.
        title->setWordWrap(true);
        title->setObjectName(QStringLiteral("rowTitle"));
        auto* what = new QWidget;
        auto* whatRow = new QHBoxLayout(what);
        whatRow->setContentsMargins(0, 0, 0, 0);
        whatRow->setSpacing(12);
        whatRow->addWidget(new IconTile(QString::fromLatin1(look.icon), QColor::fromRgba(look.fill), 34, 10, 18,
                                        QColor::fromRgba(look.ink)));
        auto* words = new QWidget;
        auto* wordsColumn = new QVBoxLayout(words);
        wordsColumn->setContentsMargins(0, 0, 0, 0);
        wordsColumn->setSpacing(0);
        wordsColumn->addWidget(title);
        wordsColumn->addWidget(namedText(modeName(row.mode),
                                    Qb::text(QColor::fromRgba(palette::muted)).withSize(12.5).withHeight(1.4),
                                    QStringLiteral("rowMode")));
        whatRow->addWidget(words, 1);

        auto* result = new QWidget;
        auto* resultRow = new QHBoxLayout(result);
        resultRow->setContentsMargins(0, 0, 0, 0);
        resultRow->setSpacing(10);
        resultRow->addWidget(namedText(resultText(row), body.withWeight(700), QStringLiteral("rowResult")));
        if (const auto pill = resultPill(row, rules)) {
            auto* ace = new AcePill(pill->state, pill->score, pill->label);
            ace->setObjectName(QStringLiteral("rowPill"));
            resultRow->addWidget(ace);
        }
        resultRow->addStretch(1);

        QWidget* action = nullptr;
        if (row.mode == QLatin1String("practice") || row.mode == QLatin1String("daily") ||
            row.mode == QLatin1String("exam")) {
            auto* button = new BoxButton(row.mode == QLatin1String("exam") ? QStringLiteral("Result")
                                                                           : QStringLiteral("Review"),
                                         {}, Qt::transparent, QColor::fromRgba(palette::primary), false, 36);
            button->setObjectName(QStringLiteral("rowAction"));
            connect(button, &QAbstractButton::clicked, this, guard([this, id = row.id](auto&&...) {
                        spawn(openPastSitting(this, id), "open past sitting");
                    }, "open past sitting"));
            action = new QWidget;
            auto* actionRow = new QHBoxLayout(action);
            actionRow->setContentsMargins(0, 0, 0, 0);
            actionRow->addStretch(1);
            actionRow->addWidget(button);
        }
        auto* line = table->row({namedText(historyWhen(row.submittedAt, now), body, QStringLiteral("rowWhen")), what,
                               namedText(QString::number(row.questions), body, QStringLiteral("rowQuestions")), result,
                               action},
                              QMargins(20, 12, 20, 12));
        line->setObjectName(QStringLiteral("historyRow:") + row.id);
        lines->addWidget(line);
    }
    auto* tablePanel = new Panel(table, QMargins(0, 0, 0, 0));
    tablePanel->setObjectName(QStringLiteral("historyTable"));

    auto* page = new PageBody({calendarPanel, chips, tablePanel}, 18);
    page->setObjectName(QStringLiteral("historyBody"));
    content_ = page;
    layout()->addWidget(content_);
}

} // namespace qb
