#include "quillbrook_desktop/teacher/shell/teacher_shell.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/accounts/sign_in_confirm.h"
#include "quillbrook_desktop/main/teacher_scope.h"
#include "quillbrook_desktop/shell/sidebar_views.h"
#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell_texts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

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
    fill_ = QColor::fromRgba(look.fill);
    ink_ = QColor::fromRgba(look.ink);
    clickable_ = state.status != SyncStatus::syncing;
    setCursor(clickable_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(look.tooltip);
    updateGeometry();
    update();
}

QSize TeacherSyncPill::sizeHint() const { return syncPillSize(text_, ink_); }

void TeacherSyncPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintSyncPill(p, rect(), fill_, icon_, ink_, text_);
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
    auto* list = new QWidget(nullptr);
    list->setObjectName(QStringLiteral("teacherSidebarList"));
    list_ = new QVBoxLayout(list);
    list_->setContentsMargins(14, 0, 12, 0);
    list_->setSpacing(0);
    column->addWidget(sidebarScroll(list, this), 1);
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
    const bool scoresShown = app.scoresShown();
    // Worked out afresh at every build: nothing is cached.
    const int results = app.db() ? resultsBadge(app.assessments()) : 0;
    const int scores = scoresShown && app.db() ? scoresBadge(app.db()->scoreDrafts()) : 0;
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
            if (section == TeacherSection::teaching) item->setProperty("tourId", QStringLiteral("teaching"));
            if (section == TeacherSection::assessments) item->setProperty("tourId", QStringLiteral("assessments"));
            connect(item, &QAbstractButton::clicked, this, guard([this, section](auto&&...) {
                        TeacherNavScope::read(this).go(section);
                    }, "teacher sidebar"));
            list_->addWidget(item);
            items_.insert(static_cast<int>(section), item);
            groups_[group] << item;
        }
        list_->addStretch(1);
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

void TeacherSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(palette::night));
}

// ---- TeacherTopBar ---------------------------------------------------------------

TeacherTopBar::TeacherTopBar(QWidget* parent)
    : View(parent), title_(new StyledLabel(QString(), Qb::h1(), this)),
      subtitle_(new StyledLabel(QString(), Qb::small(), this)), chip_(new QWidget(this)),
      school_(new StyledLabel(QString(), Qb::small(QColor::fromRgba(palette::ink)), chip_)),
      pill_(new TeacherSyncPill(this)) {
    setObjectName(QStringLiteral("TeacherTopBar"));
    setFixedHeight(72);
    title_->setObjectName(QStringLiteral("teacherTitle"));
    subtitle_->setObjectName(QStringLiteral("teacherSubtitle"));
    chip_->setObjectName(QStringLiteral("schoolChip"));
    school_->setObjectName(QStringLiteral("schoolName"));
    chip_->setStyleSheet(QStringLiteral("QWidget#schoolChip { background: #F2F4FB; border-radius: 10px; }"));
    markNeedsRebuild();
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
    const bool withSubtitle = wide && subtitle_->property("given").toBool();
    subtitle_->setVisible(withSubtitle);
    const int titleWidth = withSubtitle ? free * 3 / 5 : free;
    const QFontMetrics titleMetrics(title_->font());
    title_->setGeometry(pad, 0, titleWidth, h);
    title_->setToolTip(title_->text());
    if (withSubtitle) subtitle_->setGeometry(pad + titleWidth + 8, 0, free - titleWidth - 8, h);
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
    pageSlot_ = new QVBoxLayout();
    pageSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pageSlot_, 1);
    row->addLayout(column, 1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    setPalette(pal);
    // Ctrl+J without Shift, Alt or Meta, repeats included.
    auto* ctrlJ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    ctrlJ->setContext(Qt::WidgetWithChildrenShortcut);
    ctrlJ->setAutoRepeat(true);
    connect(ctrlJ, &QShortcut::activated, this, guard([this](auto&&...) {
                if (assistantToggle_) assistantToggle_();
            }, "Ctrl+J"));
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

void TeacherShell::showSection(TeacherSection section) {
    delete page_;
    pageSection_ = section;
    QWidget* page = section == TeacherSection::home ? new TeacherHomePage(this) : new QWidget(this);
    if (section != TeacherSection::home) {
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(32, 24, 32, 24);
        column->addWidget(new ComingPanel(teacherSectionIcon(section), QColor::fromRgba(palette::primary),
                                          teacherSectionLabel(section),
                                          QStringLiteral("This part of the teacher workspace is coming soon.")));
        column->addStretch(1);
    }
    page->setObjectName(QStringLiteral("page-") + teacherSectionText(section));
    pageSlot_->addWidget(page);
    page_ = page;
    // The incoming page fades in over 220 ms, rising from 1.5 % of its
    // height below its place.
    auto* fade = new QGraphicsOpacityEffect(page);
    fade->setOpacity(0);
    page->setGraphicsEffect(fade);
    auto* anim = new QPropertyAnimation(fade, "opacity", page);
    anim->setDuration(220);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace qb
