#include "quillbrook_desktop/screens/exam/school/school_tests_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/school/school_lists.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/school/school_parts.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/screens/exam/school/school_start.h"
#include "quillbrook_desktop/screens/exam/school/school_texts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <chrono>
#include <cmath>
#include <utility>

namespace qb {

namespace {

constexpr QRgb kAmberFill = 0xFFFFFAEB;
constexpr QRgb kAmberBorder = 0xFFFEDF89;
constexpr QRgb kAmberInk = 0xFF93370D;
constexpr QRgb kPurple = 0xFF6941C6;

QCoro::Task<void> pageDone(QCoro::Task<QVariant> task) { co_await std::move(task); }

// Empties a box's column: its widgets and its spacing both go.
void clearBox(QWidget* box) {
    if (QLayout* column = box->layout())
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

QVBoxLayout* columnOf(QWidget* box, int spacing) {
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    if (!column) {
        column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
    }
    column->setSpacing(spacing);
    return column;
}

// An amber card: an icon, the text and, with an action, a close button.
QWidget* noticeCard(const QString& icon, const QString& text, const QString& name, std::function<void()> close) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new Icon(icon, 22, QColor::fromRgba(kAmberInk)), 0, Qt::AlignTop);
    row->addWidget(schoolText(text, Qb::text(QColor::fromRgba(kAmberInk)), QStringLiteral("noticeText"), true), 1);
    if (close) {
        auto* button = new BoxButton(QString(), QStringLiteral("close"), Qt::transparent, QColor::fromRgba(kAmberInk),
                                     false, 32);
        button->setFixedWidth(32);
        button->setToolTip(QStringLiteral("Close"));
        button->setObjectName(QStringLiteral("noticeClose"));
        QObject::connect(button, &QAbstractButton::clicked, button, guard([close](auto&&...) { close(); }, "notice"));
        row->addWidget(button, 0, Qt::AlignTop);
    }
    auto* card = new Panel(content, QMargins(16, 12, 12, 12), QColor::fromRgba(kAmberFill),
                           QColor::fromRgba(kAmberBorder), 16);
    card->setObjectName(name);
    return card;
}

QWidget* wayCard(const QString& icon, const QString& title, const QString& text, const QString& status,
                 QColor statusInk, const QString& name) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconTile(icon, QColor::fromRgba(0xFFEEF4FF), 44, 12, 24, QColor::fromRgba(palette::primary)), 0,
                   Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(schoolText(title, Qb::title(), QStringLiteral("wayTitle")));
    column->addWidget(schoolText(text, Qb::small(QColor::fromRgba(palette::body)), QStringLiteral("wayText"), true));
    column->addWidget(schoolText(status, Qb::small(statusInk).withWeight(600), QStringLiteral("wayStatus"), true));
    column->addStretch(1);
    row->addLayout(column, 1);
    auto* card = new Panel(content, QMargins(18, 16, 18, 16));
    card->setObjectName(name);
    return card;
}

// A status pill of at most two lines.
QWidget* statusPill(const StatusPill& pill) {
    auto* label = static_cast<StyledLabel*>(
        schoolText(pill.text, Qb::small(QColor::fromRgba(pill.ink)).withWeight(600), QStringLiteral("rowStatusText"), true));
    label->setMaximumHeight(int(std::ceil(2 * label->textStyle().lineHeight())) + 2);
    auto* box = new Panel(label, QMargins(10, 4, 10, 4), QColor::fromRgba(pill.fill), QColor::fromRgba(pill.fill), 12);
    box->setObjectName(QStringLiteral("rowStatus"));
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return box;
}

// The common row: badge, title, meta, status, score and, when it opens, a chevron.
QWidget* rowCard(const RowTexts& t, std::function<void()> tap, const QString& name) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new SubjectBadge(t.subjectCode, 48), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = schoolText(t.title, Qb::title(), QStringLiteral("rowTitle"));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(title);
    auto* meta = static_cast<StyledLabel*>(schoolText(t.meta, Qb::small(), QStringLiteral("rowMeta"), true));
    meta->setMaximumHeight(int(std::ceil(2 * meta->textStyle().lineHeight())) + 2);
    column->addWidget(meta);
    column->addWidget(statusPill(t.status), 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    if (t.score) {
        auto* score = schoolText(*t.score, Qb::big(24), QStringLiteral("rowScore"));
        score->setFixedWidth(96);
        static_cast<StyledLabel*>(score)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(score, 0, Qt::AlignVCenter);
    }
    if (tap) row->addWidget(new Icon(QStringLiteral("chevron_right"), 22, QColor::fromRgba(palette::hint)), 0,
                            Qt::AlignVCenter);
    auto* card = new Panel(content, QMargins(16, 14, 16, 14));
    auto* lift = new HoverLift(card, std::move(tap));
    lift->setObjectName(name);
    return lift;
}

QWidget* emptyCard(const QString& text) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new Icon(QStringLiteral("inbox"), 24, QColor::fromRgba(palette::hint)), 0, Qt::AlignVCenter);
    row->addWidget(schoolText(text, Qb::text(), QStringLiteral("emptyText"), true), 1);
    auto* card = new Panel(content, QMargins(20, 18, 20, 18));
    card->setObjectName(QStringLiteral("emptyCard"));
    return card;
}

// A small green dot before the open card's pill text.
class Dot : public QWidget {
public:
    Dot() { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(0xFF6CE9A6));
        p.drawEllipse(QRectF(rect()));
    }
};

class TabButton : public QAbstractButton {
public:
    TabButton(const QString& key, const QString& label, QWidget* parent) : QAbstractButton(parent), label_(label) {
        setObjectName(QStringLiteral("tab-") + key);
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    void setState(int count, bool chosen) {
        if (count == count_ && chosen == chosen_) return;
        count_ = count;
        chosen_ = chosen;
        updateGeometry();
        update();
    }
    int count() const { return count_; }
    QSize sizeHint() const override {
        const TextStyle style = Qb::text(QColor::fromRgba(palette::ink)).withWeight(600);
        const QSizeF text = style.measure(label_);
        const QSizeF pill = Qb::small().measure(QString::number(count_));
        return {int(std::ceil(text.width() + pill.width() + 16 + 8 + 36)), 40};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TextStyle style = Qb::text(QColor::fromRgba(chosen_ ? palette::ink : palette::muted)).withWeight(600);
        const QSizeF text = style.measure(label_);
        const QString number = QString::number(count_);
        const TextStyle small = Qb::small(QColor::fromRgba(chosen_ ? palette::white : palette::body)).withWeight(600);
        const QSizeF pill = small.measure(number);
        const double total = text.width() + 8 + pill.width() + 16;
        double x = (width() - total) / 2;
        style.draw(p, QPointF(x, (height() - text.height()) / 2), label_);
        x += text.width() + 8;
        const QRectF pillBox(x, (height() - pill.height() - 4) / 2, pill.width() + 16, pill.height() + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(chosen_ ? palette::primary : palette::cardBorder));
        p.drawRoundedRect(pillBox, pillBox.height() / 2, pillBox.height() / 2);
        small.draw(p, QPointF(x + 8, pillBox.top() + 2), number);
        if (hasFocus()) {
            p.setPen(QPen(QColor::fromRgba(palette::primary), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        }
    }

private:
    QString label_;
    int count_ = 0;
    bool chosen_ = false;
};

const char* const kTabKeys[] = {"open", "soon", "done"};

QString rowKey(const RowTexts& row) {
    return QStringList{row.subjectCode, row.title, row.meta, row.status.text, row.score.value_or(QString())}.join(
        QChar(0x1F));
}

// Everything the chosen tab shows, as one text: the same text shows the
// same cards, so they can stay.
QString contentKey(StudyApp& app, const SchoolLists& lists, const QString& tab, const QDateTime& now) {
    QStringList key{tab};
    if (tab == QLatin1String("open")) {
        if (lists.running) {
            std::optional<qint64> minutes;
            if (lists.running->deadlineAt)
                minutes = std::chrono::duration_cast<std::chrono::minutes>(app.timeLeft(*lists.running)).count();
            key << lists.running->id << lists.running->title << runningLine(*lists.running, minutes);
        }
        for (const SchoolTest& test : lists.open)
            key << test.uuid << rowKey(testRow(test, true, now)) << openPill(test, now) << testMeta(test)
                << test.subject.value_or(QString());
        for (int i = 0; i < lists.coming.size() && i < 3; ++i)
            key << lists.coming[i].uuid << rowKey(testRow(lists.coming[i], false, now));
    } else if (tab == QLatin1String("soon")) {
        for (const SchoolTest& test : lists.coming) key << test.uuid << rowKey(testRow(test, false, now));
    } else {
        for (const DoneItem& item : lists.done)
            key << (item.result ? item.result->id : QString()) << rowKey(doneRow(item));
    }
    return key.join(QChar(0x1E));
}

} // namespace

// ---- SchoolTabs ------------------------------------------------------------------------

SchoolTabs::SchoolTabs(QWidget* parent) : QWidget(parent), slide_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("schoolTabs"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    const QString labels[] = {QStringLiteral("Open now"), QStringLiteral("Coming up"), QStringLiteral("Done")};
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(kTabKeys[i]);
        auto* button = new TabButton(key, labels[i], this);
        connect(button, &QAbstractButton::clicked, this, guard([this, key](auto&&...) { emit pressed(key); }, "tab"));
        row->addWidget(button);
    }
    row->addStretch(1);
    slide_->setDuration(200);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        face_ = value.toRectF();
        update();
    });
}

void SchoolTabs::set(const QString& chosen, int open, int soon, int done) {
    const int counts[] = {open, soon, done};
    if (chosen == chosen_ && count(QStringLiteral("open")) == open && count(QStringLiteral("soon")) == soon
        && count(QStringLiteral("done")) == done)
        return;
    for (int i = 0; i < 3; ++i)
        if (auto* button = findChild<TabButton*>(QStringLiteral("tab-") + QLatin1String(kTabKeys[i])))
            button->setState(counts[i], chosen == QLatin1String(kTabKeys[i]));
    layout()->activate();
    const bool changed = !chosen_.isEmpty() && chosen != chosen_;
    chosen_ = chosen;
    const QRectF target = faceFor(chosen);
    const bool motion = PrefsScope::motionIfProvided(this);
    if (changed && motion && isVisible()) {
        slide_->stop();
        slide_->setStartValue(face_);
        slide_->setEndValue(target);
        slide_->start();
    } else if (slide_->state() != QAbstractAnimation::Running) {
        face_ = target;
        update();
    }
}

int SchoolTabs::count(const QString& key) const {
    auto* button = findChild<TabButton*>(QStringLiteral("tab-") + key);
    return button ? button->count() : 0;
}

QRectF SchoolTabs::faceFor(const QString& key) const {
    auto* button = findChild<TabButton*>(QStringLiteral("tab-") + key);
    return button ? QRectF(button->geometry()) : QRectF();
}

void SchoolTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    auto* row = static_cast<QHBoxLayout*>(layout());
    QRectF track;
    for (int i = 0; i < 3; ++i)
        if (QWidget* w = row->itemAt(i)->widget()) track = track.united(QRectF(w->geometry()));
    track.adjust(-4, -4, 4, 4);
    p.setBrush(QColor::fromRgba(palette::cardBorder));
    p.drawRoundedRect(track, 14, 14);
    // The face follows the chosen tab when the layout moved it.
    const QRectF face = slide_->state() == QAbstractAnimation::Running ? face_ : faceFor(chosen_);
    p.setBrush(Qt::white);
    p.drawRoundedRect(face, 10, 10);
}

// ---- SchoolTestsPage -----------------------------------------------------------------

SchoolTestsPage::SchoolTestsPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("schoolTestsPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    notices_ = new QWidget;
    notices_->setObjectName(QStringLiteral("schoolNotices"));
    ways_ = new QWidget;
    ways_->setObjectName(QStringLiteral("schoolWays"));
    tabs_ = new SchoolTabs;
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("tabContent"));
    auto* note = new QWidget;
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(12);
    noteRow->addWidget(new Icon(QStringLiteral("lock"), 20, QColor::fromRgba(palette::muted)), 0, Qt::AlignTop);
    noteRow->addWidget(
        schoolText(QStringLiteral("Examinations and tests run like Exam Mode: full screen and locked until you hand in, "
                                  "and no answers until your teacher releases the results. Practice shows the answer "
                                  "after each question. If the network drops, your answers stay on this computer and "
                                  "go to your school when it is back."),
                   Qb::small(QColor::fromRgba(palette::body)), QStringLiteral("closingNote"), true),
        1);
    auto* closing = new Panel(note, QMargins(18, 14, 18, 14));
    auto* tabsRow = new QWidget;
    auto* tabsLayout = new QHBoxLayout(tabsRow);
    tabsLayout->setContentsMargins(0, 0, 0, 0);
    tabsLayout->addWidget(tabs_);
    tabsLayout->addStretch(1);
    auto* body = new PageBody({notices_, ways_, tabsRow, content_, closing});
    body->setObjectName(QStringLiteral("schoolTestsBody"));
    outer->addWidget(body);
    connect(tabs_, &SchoolTabs::pressed, this, [this](const QString& key) { chooseTab(key); });
    markNeedsRebuild();
}

void SchoolTestsPage::chooseTab(const QString& key) {
    if (key == tab_) return;
    tab_ = key;
    markNeedsRebuild();
}

void SchoolTestsPage::showEvent(QShowEvent* event) {
    View::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // After the first frame, and only while the page is still there.
    QMetaObject::invokeMethod(
        this,
        [this] {
            guarded([this] {
                if (isVisible()) AppScope::read(this).closeExpiredExam();
            }, "close expired exam");
        },
        Qt::QueuedConnection);
}

void SchoolTestsPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const SchoolLists lists = SchoolLists::of(app);
    fillNotices(app);
    fillWays(app);
    tabs_->set(tab_, int(lists.open.size()) + (lists.running ? 1 : 0), int(lists.coming.size()),
               int(lists.done.size()));
    fillContent(app, lists);
}

void SchoolTestsPage::fillNotices(StudyApp& app) {
    const std::optional<QString> title = app.unseenSchool();
    const std::optional<QString> notice = app.schoolNotice();
    const std::optional<QString>& problem = app.schoolSyncProblem();
    const QString key = QStringList{title.value_or(QString()), notice.value_or(QString()),
                                    problem.value_or(QString()), QString::number(int(title.has_value())),
                                    QString::number(int(notice.has_value())), QString::number(int(problem.has_value()))}
                            .join(QChar(0x1E));
    // Cards that would come out the same stay, so the page is not laid out again.
    if (key == noticesKey_ && notices_->layout()) return;
    noticesKey_ = key;
    clearBox(notices_);
    QVBoxLayout* column = columnOf(notices_, 12);
    QPointer<SchoolTestsPage> self(this);
    if (title)
        column->addWidget(noticeCard(QStringLiteral("timer_off"),
                                     QStringLiteral("Your ") + *title
                                         + QStringLiteral(" was handed in when its time ran out, with the answers you "
                                                          "had given."),
                                     QStringLiteral("noticeUnseen"), [self] {
                                         if (self) AppScope::read(self).seenSchool();
                                     }));
    if (notice)
        column->addWidget(noticeCard(QStringLiteral("back_hand"), *notice, QStringLiteral("noticeSchool"), [self] {
            if (self) AppScope::read(self).seenSchoolNotice();
        }));
    if (problem)
        column->addWidget(noticeCard(QStringLiteral("sync_problem"),
                                     QStringLiteral("Your school tests could not be brought up to date: ") + *problem,
                                     QStringLiteral("noticeSync"), {}));
    notices_->setVisible(column->count() > 0);
}

void SchoolTestsPage::fillWays(StudyApp& app) {
    const int stored = storedCount(app);
    const QString line = storedLine(stored, app.schoolSyncedAt(), app.trustedNow());
    // Read as the top bar's chip and Settings' exam-server line read it.
    const AccountManager* accounts = AccountScope::maybeOf(this);
    const std::optional<ExamServer> server = accounts ? accounts->examServer() : std::nullopt;
    const ServerWay way = serverWay(server ? std::optional<QString>(server->schoolName()) : std::nullopt,
                                    accounts ? accounts->serverReachable() : std::nullopt);
    const QString key = line + QChar(0x1E) + way.text;
    if (key == waysKey_ && ways_->layout()) return;
    waysKey_ = key;
    clearBox(ways_);
    QVBoxLayout* column = columnOf(ways_, 0);
    auto* row = new BreakRow(760, 16);
    row->setObjectName(QStringLiteral("waysRow"));
    row->addWidget(wayCard(QStringLiteral("download"), QStringLiteral("Downloaded ahead"),
                           QStringLiteral("A test your teacher publishes downloads at your next sync and waits, locked, "
                                          "until it opens. On the day you need no internet."),
                           line, QColor::fromRgba(stored > 0 ? 0xFF05603A : palette::hint), QStringLiteral("wayAhead")));
    row->addWidget(wayCard(QStringLiteral("dns"), QStringLiteral("The school's exam server"),
                           QStringLiteral("In the computer lab, Quillbrook will find the school's exam server by itself, "
                                          "take the tests from it and hand your answers back to it."),
                           way.text, QColor::fromRgba(way.ink), QStringLiteral("wayServer")));
    column->addWidget(row);
}

void SchoolTestsPage::fillContent(StudyApp& app, const SchoolLists& lists) {
    const QDateTime now = app.trustedNow();
    const QString key = contentKey(app, lists, tab_, now);
    if (content_ && key == contentKey_) return;
    contentKey_ = key;
    // The new rows are laid into a box not yet on screen, which then takes
    // the old one's place: hundreds of rows shown one by one would lay the
    // page out once for each.
    QWidget* fresh = new QWidget;
    fresh->setObjectName(QStringLiteral("tabContent"));
    if (QWidget* old = std::exchange(content_, fresh)) {
        if (QLayoutItem* was = old->parentWidget()->layout()->replaceWidget(old, fresh)) delete was;
        delete old;
    }
    QVBoxLayout* column = columnOf(content_, 12);
    QPointer<SchoolTestsPage> self(this);
    // Presses read the session afresh: the cards may outlive a change that
    // did not alter what they show.
    const auto start = [self](const SchoolTest& shown) {
        return [self, uuid = shown.uuid] {
            if (!self) return;
            if (const std::optional<SchoolTest> test = AppScope::read(self).school().test(uuid))
                spawn(startSchoolTest(self, *test), "start school test");
        };
    };
    const auto testRows = [&](const QList<SchoolTest>& tests, int from, int count, bool canOpen) {
        for (int i = from; i < tests.size() && i < from + count; ++i)
            column->addWidget(rowCard(testRow(tests[i], canOpen, now), canOpen ? start(tests[i]) : std::function<void()>(),
                                      QStringLiteral("testRow")));
    };

    if (tab_ == QLatin1String("open")) {
        if (lists.running) {
            const Sitting sitting = *lists.running;
            std::optional<qint64> minutes;
            if (sitting.deadlineAt)
                minutes = std::chrono::duration_cast<std::chrono::minutes>(app.timeLeft(sitting)).count();
            auto* content = new QWidget;
            auto* row = new QHBoxLayout(content);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(18);
            row->addWidget(new IconTile(QStringLiteral("edit_note"), QColor(255, 255, 255, 30), 56, 16, 30), 0,
                           Qt::AlignVCenter);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(4);
            texts->addWidget(schoolText(QStringLiteral("UNDER WAY"), Qb::label(QColor::fromRgba(0xFFC9CEF0))));
            texts->addWidget(schoolText(sitting.title, Qb::title(Qt::white), QStringLiteral("runningTitle"), true));
            texts->addWidget(schoolText(runningLine(sitting, minutes), Qb::small(QColor::fromRgba(0xFFC9CEF0)),
                                        QStringLiteral("runningLine"), true));
            row->addLayout(texts, 1);
            auto* carry = new BoxButton(QStringLiteral("Carry on"), QStringLiteral("play_arrow"), Qt::white,
                                        QColor::fromRgba(palette::ink), false);
            carry->setObjectName(QStringLiteral("carryOn"));
            connect(carry, &QAbstractButton::clicked, this, guard([self](auto&&...) {
                        if (!self) return;
                        if (const std::optional<Sitting> running = AppScope::read(self).activeSchool())
                            spawn(pageDone(openSchoolSitting(self, *running)), "carry on");
                    }, "carry on"));
            row->addWidget(carry, 0, Qt::AlignVCenter);
            auto* card = new NightPanel(content, QMargins(24, 20, 24, 20), QColor::fromRgba(0xFF7A5AF8));
            card->setObjectName(QStringLiteral("runningCard"));
            column->addWidget(card);
        }
        int first = 0;
        if (!lists.running && !lists.open.isEmpty()) {
            const SchoolTest& test = lists.open.first();
            first = 1;
            auto* lead = new QWidget;
            auto* leadRow = new QHBoxLayout(lead);
            leadRow->setContentsMargins(0, 0, 0, 0);
            leadRow->setSpacing(18);
            leadRow->addWidget(new SubjectBadge(test.subjectCode.value_or(QString()), 72), 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(6);
            auto* pill = new QWidget;
            auto* pillRow = new QHBoxLayout(pill);
            pillRow->setContentsMargins(0, 0, 0, 0);
            pillRow->setSpacing(8);
            pillRow->addWidget(new Dot, 0, Qt::AlignVCenter);
            pillRow->addWidget(schoolText(openPill(test, now), Qb::label(Qt::white), QStringLiteral("heroPill")), 0,
                               Qt::AlignVCenter);
            texts->addWidget(new Panel(pill, QMargins(10, 4, 12, 4), QColor(255, 255, 255, 36),
                                       QColor(255, 255, 255, 36), 12),
                             0, Qt::AlignLeft);
            auto* title = static_cast<StyledLabel*>(schoolText(test.title, Qb::big(24, Qt::white),
                                                               QStringLiteral("heroTitle"), true));
            title->setMaximumHeight(int(std::ceil(2 * title->textStyle().lineHeight())) + 2);
            texts->addWidget(title);
            QStringList line;
            if (test.subject && !test.subject->isEmpty()) line.append(*test.subject);
            line.append(testMeta(test));
            texts->addWidget(schoolText(line.join(QStringLiteral(" · ")), Qb::small(QColor::fromRgba(0xFFE9E3FF)),
                                        QStringLiteral("heroMeta"), true));
            leadRow->addLayout(texts, 1);
            auto* button = new BoxButton(openButton(test), QStringLiteral("play_arrow"), Qt::white,
                                         QColor::fromRgba(kPurple), false);
            button->setObjectName(QStringLiteral("heroStart"));
            connect(button, &QAbstractButton::clicked, this, guard([go = start(test)](auto&&...) { go(); }, "start"));
            // It follows the page's width, as the ways cards do.
            auto* split = new BreakRow(760, 18);
            split->measureWidthOf(content_);
            split->setObjectName(QStringLiteral("heroRow"));
            split->addWidget(lead, 1);
            split->box()->addWidget(button, 0, Qt::AlignLeft | Qt::AlignVCenter);
            auto* hero = new Panel(split, QMargins(24, 22, 24, 22), QColor::fromRgba(kPurple), QColor::fromRgba(kPurple),
                                   24);
            hero->setObjectName(QStringLiteral("openHero"));
            column->addWidget(hero);
        }
        testRows(lists.open, first, int(lists.open.size()), true);
        if (!lists.running && lists.open.isEmpty())
            column->addWidget(emptyCard(QStringLiteral("Nothing is open just now. A test appears here when it opens.")));
        if (!lists.coming.isEmpty()) {
            column->addSpacing(6);
            column->addWidget(schoolText(QStringLiteral("Coming up next"), Qb::title(), QStringLiteral("comingNext")));
            testRows(lists.coming, 0, 3, false);
        }
    } else if (tab_ == QLatin1String("soon")) {
        if (lists.coming.isEmpty())
            column->addWidget(emptyCard(QStringLiteral("Nothing is coming up. When a teacher publishes a test for you, it "
                                                       "downloads at your next sync.")));
        testRows(lists.coming, 0, int(lists.coming.size()), false);
    } else {
        if (lists.done.isEmpty())
            column->addWidget(emptyCard(
                QStringLiteral("What you hand in appears here, with your result once your teacher releases it.")));
        for (const DoneItem& item : lists.done) {
            std::function<void()> tap;
            if (item.result && item.result->released && !item.waiting && !item.refusal) {
                tap = [self, id = item.result->id] {
                    if (!self) return;
                    PageStack* stack = PageStack::of(self);
                    if (!stack) return;
                    for (const SchoolResult& result : AppScope::read(self).school().results())
                        if (result.id == id && result.released) {
                            spawn(pageDone(stack->push(new SchoolResultPage(result))), "school result");
                            return;
                        }
                };
            }
            column->addWidget(rowCard(doneRow(item), std::move(tap), QStringLiteral("doneRow")));
        }
    }
}

} // namespace qb
