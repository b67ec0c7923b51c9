#include "quillbrook_desktop/teacher/shell/teacher_shell.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/accounts/sign_in_confirm.h"
#include "quillbrook_desktop/exam_server/at_school_chip.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/teacher/pages/assessments/assessments_page.h"
#include "quillbrook_desktop/teacher/pages/bank/question_bank_page.h"
#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"
#include "quillbrook_desktop/teacher/pages/materials/materials_page.h"
#include "quillbrook_desktop/teacher/pages/reminders/reminders_page.h"
#include "quillbrook_desktop/teacher/pages/live/live_page.h"
#include "quillbrook_desktop/teacher/pages/scores/scores_page.h"
#include "quillbrook_desktop/teacher/pages/results/results_page.h"
#include "quillbrook_desktop/teacher/pages/settings/teacher_settings_page.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/classes_page.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/reports_page.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/teaching_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell_texts.h"
#include "quillbrook/teacher/teacher_db.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/sidebar_views.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace qb {

// ---- TeacherSyncPill -------------------------------------------------------------

TeacherSyncPill::TeacherSyncPill(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("TeacherSyncPill"));
    setFixedHeight(42);
    markNeedsRebuild();
}

void TeacherSyncPill::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    TeacherSyncState state;
    state.status = app.syncStatus();
    state.fraction = app.syncFraction();
    state.step = app.syncStep();
    state.problem = app.syncProblem();
    state.syncedOnServer = app.syncedOnServer();
    state.lastSyncedAt = app.lastSyncedAt();
    state.pending = app.pendingCount();
    const TeacherPillLook look = teacherPillLook(state, app.now());
    text_ = look.text;
    icon_ = look.icon;
    const QColor fill = QColor::fromRgba(look.fill);
    const QColor ink = QColor::fromRgba(look.ink);
    if (fill_.isValid() && (fill != fill_ || ink != ink_) && PrefsScope::motionIfProvided(this)) {
        // From the colours on screen now, so a change during a change does
        // not jump.
        fromFill_ = shownFill();
        fromInk_ = shownInk();
        if (colourChange_) colourChange_->stop();
        auto* anim = new QVariantAnimation(this);
        anim->setDuration(kColourMs);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        connect(anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
        colourChange_ = anim;
    }
    fill_ = fill;
    ink_ = ink;
    clickable_ = state.status != SyncStatus::syncing;
    setCursor(clickable_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(look.tooltip);
    updateGeometry();
    update();
}

QVariantAnimation* TeacherSyncPill::colourChange() const {
    return colourChange_ && colourChange_->state() != QAbstractAnimation::Stopped ? colourChange_.data() : nullptr;
}

QColor TeacherSyncPill::shownFill() const {
    return colourChange_ ? palette::mix(fromFill_, fill_, colourChange_->currentValue().toDouble()) : fill_;
}

QColor TeacherSyncPill::shownInk() const {
    return colourChange_ ? palette::mix(fromInk_, ink_, colourChange_->currentValue().toDouble()) : ink_;
}

QSize TeacherSyncPill::sizeHint() const { return syncPillSize(text_, ink_); }

void TeacherSyncPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintSyncPill(p, rect(), shownFill(), icon_, shownInk(), text_);
}

void TeacherSyncPill::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !clickable_ || !rect().contains(event->position().toPoint())) return;
    guarded([this] { spawn(TeacherScope::read(this).sync(), "sync"); }, "teacher sync pill");
}

// ---- TeacherSidebar --------------------------------------------------------------

TeacherSidebar::TeacherSidebar(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("TeacherSidebar"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 14);
    column->setSpacing(0);
    auto* brandRow = new QHBoxLayout();
    brandRow->setContentsMargins(14, 0, 14, 0);
    brandRow->addWidget(new SidebarBrand(this));
    column->addLayout(brandRow);
    // The assistant's card; it shows nothing without an assistant.
    auto* assistantRow = new QHBoxLayout();
    assistantRow->setContentsMargins(14, 0, 14, 12);
    card_ = new TesselMenuCard(this);
    assistantRow->addWidget(card_);
    column->addLayout(assistantRow);
    auto* list = new QWidget(nullptr);
    list->setObjectName(QStringLiteral("teacherSidebarList"));
    list_ = new QVBoxLayout(list);
    list_->setContentsMargins(14, 0, 12, 0);
    list_->setSpacing(0);
    scroll_ = sidebarScroll(list, this);
    scroll_->viewport()->installEventFilter(this);
    column->addWidget(scroll_, 1);
    column->addSpacing(10);
    personSlot_ = new QVBoxLayout();
    personSlot_->setContentsMargins(14, 0, 14, 0);
    column->addLayout(personSlot_);
    column->addWidget(new SidebarMadeBy(this));
    markNeedsRebuild();
}

QList<SidebarItem*> TeacherSidebar::itemsOf(const QString& group) const { return groups_.value(group); }

void TeacherSidebar::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    const TeacherNav& nav = TeacherNavScope::of(this);
    // Worked out from the database, again whenever it was written since the
    // last count: a notification without a change (a sync's steps) reads
    // no assessment and no draft.
    const std::int64_t changes = app.db() ? app.db()->changeCount() : 0;
    if (!badges_ || badges_->db != app.db() || badges_->changes != changes) {
        Badges b{app.db(), changes};
        b.scoresShown = app.scoresShown();
        b.results = app.db() ? resultsBadge(app.assessments()) : 0;
        b.scores = b.scoresShown && app.db() ? scoresBadge(app.db()->scoreDrafts()) : 0;
        badges_ = b;
    }
    const bool scoresShown = badges_->scoresShown;
    const int results = badges_->results;
    const int scores = badges_->scores;
    const QString key = QStringLiteral("%1/%2/%3").arg(scoresShown).arg(results).arg(scores);
    if (key != layoutKey_) {
        // The items are made anew only when what they show changes, so a
        // move keeps the focus and the hover in place.
        layoutKey_ = key;
        while (QLayoutItem* old = list_->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        items_.clear();
        groups_.clear();
        QString group;
        for (TeacherSection section : allTeacherSections()) {
            if (section == TeacherSection::scores && !scoresShown) continue;
            if (teacherSectionGroup(section) != group) {
                group = teacherSectionGroup(section);
                list_->addWidget(new SidebarGroupLabel(group, group == QLatin1String("TEACH")));
            }
            const int badge = section == TeacherSection::results ? results
                              : section == TeacherSection::scores ? scores
                                                                  : 0;
            auto* item = new SidebarItem(teacherSectionLabel(section), teacherSectionIcon(section), false, badge);
            item->setObjectName(QStringLiteral("teacher-") + teacherSectionLabel(section));
            connect(item, &QAbstractButton::clicked, this, guard([this, section](auto&&...) {
                        TeacherNavScope::read(this).go(section);
                    }, "teacher sidebar"));
            // The guided tour points at teaching and assessments.
            if (section == TeacherSection::teaching)
                list_->addWidget(new TesselTarget(QStringLiteral("teaching"), item));
            else if (section == TeacherSection::assessments)
                list_->addWidget(new TesselTarget(QStringLiteral("assessments"), item));
            else
                list_->addWidget(item);
            items_.insert(static_cast<int>(section), item);
            groups_[group] << item;
        }
        list_->addStretch(1);
        fitRows();
    }
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        it.value()->setSelected(it.key() == static_cast<int>(nav.section()));

    const std::optional<StaffInfo>& staff = app.account();
    const QString name = staff ? staff->name : QString();
    const QString role = teacherRoleLine(staff);
    if (!person_ || person_->name() != name || person_->role() != role) {
        delete person_;
        person_ = new SidebarPerson(name, role, [this] { spawn(confirmSignOut(this), "sign out"); }, this);
        personSlot_->addWidget(person_);
    }
}

bool TeacherSidebar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitRows();
    return View::eventFilter(watched, event);
}

void TeacherSidebar::fitRows() {
    if (items_.isEmpty()) return;
    // What the list needs besides the rows: its headings and margins.
    int fixed = list_->contentsMargins().top() + list_->contentsMargins().bottom();
    for (int i = 0; i < list_->count(); ++i)
        if (auto* heading = qobject_cast<SidebarGroupLabel*>(list_->itemAt(i)->widget())) fixed += heading->sizeHint().height();
    const int room = scroll_->viewport()->height();
    int row = 40;
    for (const int height : {40, 36, 34, 32}) {
        row = height;
        if (fixed + int(items_.size()) * (height + 2) <= room) break;
    }
    for (SidebarItem* item : std::as_const(items_)) item->setRowHeight(row);
}

void TeacherSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(palette::night));
}

// ---- TeacherTopBar ---------------------------------------------------------------

TeacherTopBar::TeacherTopBar(QWidget* parent)
    : View(parent), title_(new StyledLabel(QString(), Qb::h1(), this)),
      subtitle_(new StyledLabel(QString(), Qb::small(), this)), chip_(new QWidget(this)),
      school_(new StyledLabel(QString(), Qb::small(QColor::fromRgba(palette::ink)), chip_)),
      askTessel_(new AskTesselButton(false, this)), atSchool_(new AtSchoolChip(this)), pill_(new TeacherSyncPill(this)) {
    setObjectName(QStringLiteral("TeacherTopBar"));
    setFixedHeight(72);
    title_->setObjectName(QStringLiteral("teacherTitle"));
    subtitle_->setObjectName(QStringLiteral("teacherSubtitle"));
    chip_->setObjectName(QStringLiteral("schoolChip"));
    school_->setObjectName(QStringLiteral("schoolName"));
    chip_->setStyleSheet(QStringLiteral("QWidget#schoolChip { background: #F2F4FB; border-radius: 10px; }"));
    // The public-building mark before the school's name (place() keeps its room).
    auto* building = new Icon(QStringLiteral("account_balance"), 18, QColor::fromRgba(palette::muted), chip_);
    building->setObjectName(QStringLiteral("schoolIcon"));
    building->setGeometry(10, (34 - 18) / 2, 18, 18);
    // Both show and hide themselves (no assistant; no exam server in reach),
    // and the bar places its row again when they do.
    askTessel_->installEventFilter(this);
    atSchool_->installEventFilter(this);
    markNeedsRebuild();
}

bool TeacherTopBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::LayoutRequest: place(); break;
    default: break;
    }
    return View::eventFilter(watched, event);
}

void TeacherTopBar::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    const TeacherNav& nav = TeacherNavScope::of(this);
    const TeacherBarTitle bar = teacherBarTitle(nav.section(), app.now(), app.account());
    title_->setText(bar.title);
    subtitle_->setText(bar.subtitle.value_or(QString()));
    subtitle_->setProperty("given", bar.subtitle.has_value());
    school_->setText(app.account() ? app.account()->schoolName : QString());
    place();
}

void TeacherTopBar::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    place();
}

void TeacherTopBar::place() {
    const int pad = 24;
    const int h = height();
    const QSize pillSize = pill_->sizeHint();
    int right = width() - pad;
    pill_->setGeometry(right - pillSize.width(), (h - pillSize.height()) / 2, pillSize.width(), pillSize.height());
    right -= pillSize.width() + 12;
    if (!atSchool_->isHidden()) {
        // Its size includes the gap after it.
        const QSize at = atSchool_->sizeHint();
        atSchool_->setGeometry(right + 12 - at.width(), (h - at.height()) / 2, at.width(), at.height());
        right -= at.width();
    }
    askTessel_->setCompact(compact());
    if (!askTessel_->isHidden()) {
        const QSize ask = askTessel_->sizeHint();
        askTessel_->setGeometry(right - ask.width(), (h - ask.height()) / 2, ask.width(), ask.height());
        right -= ask.width() + 12;
    }
    const bool wide = !narrow();
    chip_->setVisible(wide);
    if (wide) {
        const int textWidth = std::min(220, school_->fontMetrics().horizontalAdvance(school_->text()) + 4);
        const int chipWidth = 10 + 18 + 6 + textWidth + 12;
        chip_->setGeometry(right - chipWidth, (h - 34) / 2, chipWidth, 34);
        school_->setGeometry(10 + 18 + 6, 0, textWidth, 34);
        right -= chipWidth + 12;
    }
    const int free = std::max(0, right - pad);
    // The greeting keeps its words: it takes the width it needs first, and
    // the date beside it shows only where it fits whole.
    const int titleWidth = std::min(free, title_->sizeHint().width());
    const int dateRoom = free - titleWidth - 8;
    const bool withSubtitle = wide && subtitle_->property("given").toBool() &&
                              dateRoom >= subtitle_->sizeHint().width();
    subtitle_->setVisible(withSubtitle);
    title_->setGeometry(pad, 0, withSubtitle ? titleWidth : free, h);
    title_->setToolTip(title_->text());
    if (withSubtitle) subtitle_->setGeometry(pad + titleWidth + 8, 0, dateRoom, h);
}

void TeacherTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0xFFE7E9F3));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

// ---- TeacherShell ----------------------------------------------------------------

TeacherShell::TeacherShell(QWidget* parent) : View(parent), nav_(new TeacherNav(this)) {
    setObjectName(QStringLiteral("TeacherShell"));
    TeacherNavScope::provide(this, nav_);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new TeacherSidebar(this);
    row->addWidget(sidebar_);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    topBar_ = new TeacherTopBar(this);
    column->addWidget(topBar_);
    pageHost_ = new QWidget(this);
    pageHost_->setObjectName(QStringLiteral("teacherPageHost"));
    pageSlot_ = new QVBoxLayout(pageHost_);
    pageSlot_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pageHost_, 1);
    row->addLayout(column, 1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    setPalette(pal);
    markNeedsRebuild();
}

TeacherShell::~TeacherShell() = default;

void TeacherShell::rebuild() {
    TeacherScope::of(this);
    const TeacherNav& nav = TeacherNavScope::of(this);
    // The page is kept across rebuilds of the shell; a move builds the new
    // section's page afresh.
    if (!page_ || nav.section() != pageSection_) showSection(nav.section());
}

QWidget* TeacherShell::makePage(TeacherSection section) {
    switch (section) {
    case TeacherSection::home: return new TeacherHomePage;
    case TeacherSection::tools: return new ToolsPage;
    case TeacherSection::settings: return new TeacherSettingsPage;
    case TeacherSection::reminders: return new TeacherRemindersPage;
    case TeacherSection::materials: return new MaterialsPage;
    case TeacherSection::classes: return new ClassesPage;
    case TeacherSection::teaching: return new TeachingPage;
    case TeacherSection::reports: return new TeacherReportsPage;
    case TeacherSection::live: return new LivePage;
    case TeacherSection::scores: return new ScoresPage;
    case TeacherSection::results: return new ResultsPage;
    case TeacherSection::assessments: return new AssessmentsPage;
    case TeacherSection::bank: return new QuestionBankPage;
    default: break;
    }
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page-") + teacherSectionText(section));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 24, 32, 24);
    column->addWidget(new ComingPanel(teacherSectionIcon(section), QColor::fromRgba(palette::primary),
                                      teacherSectionLabel(section),
                                      QStringLiteral("This part of the teacher workspace is coming soon.")));
    column->addStretch(1);
    return page;
}

void TeacherShell::showSection(TeacherSection section) {
    // The pages cross-fade, the new one rising from 1.5 % of its height
    // below its place, while animations may run.
    const bool motion = PrefsScope::motionIfProvided(this);
    const int slide = qRound(pageHost_->height() * 0.015);
    if (page_) {
        QWidget* old = page_;
        pageSlot_->removeWidget(old);
        if (motion && old->isVisible()) runPageTransition(old, false, pageSlot_, slide, kPageFadeMs);
        else delete old;
    }
    pageSection_ = section;
    QWidget* page = makePage(section);
    page->setParent(pageHost_);
    pageSlot_->setContentsMargins(0, 0, 0, 0);
    pageSlot_->addWidget(page);
    page_ = page;
    page->show();
    page->raise();
    if (motion) runPageTransition(page, true, pageSlot_, slide, kPageFadeMs);
}

} // namespace qb
