#include "quillbrook_desktop/shell/shell.h"

#include "quillbrook_desktop/data/sync_age_scope.h"
#include "quillbrook_desktop/widgets/sidebar_views.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/sign_in_confirm.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/exam_server/at_school_chip.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/shell/section_pages.h"
#include "quillbrook_desktop/shell/shell_texts.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/flame.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {




// One clickable row of the search's suggestions.
class SearchRowWidget : public QWidget {
public:
    SearchRowWidget(const SearchRow& row, const QList<SearchTool>& tools, std::function<void()> onClick,
                    QWidget* parent)
        : QWidget(parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(10, 6, 10, 6);
        line->setSpacing(12);
        if (row.kind == SearchRow::Kind::tool && row.toolIndex >= 0 && row.toolIndex < tools.size()) {
            const SearchTool& tool = tools[row.toolIndex];
            line->addWidget(new IconTile(tool.icon, tool.color, 32, 9, 18, Qt::white, this));
        } else {
            line->addWidget(new SubjectBadge(row.subjectCode, 32, this));
        }
        auto* texts = new QVBoxLayout();
        texts->setSpacing(0);
        texts->addWidget(new StyledLabel(row.title, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), this));
        texts->addWidget(new StyledLabel(row.subtitle, Qb::small(), this));
        line->addLayout(texts, 1);
    }

    // Marked by the keyboard (Down and Up in the search field).
    void setHighlighted(bool on) {
        if (highlighted_ == on) return;
        highlighted_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!underMouse() && !highlighted_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(palette::page));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        if (highlighted_) {
            p.setPen(QPen(QColor::fromRgba(palette::primary), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 9, 9);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_)
            guarded(onClick_, "search row");
    }

private:
    std::function<void()> onClick_;
    bool highlighted_ = false;
};

bool activates(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

} // namespace

// ---- Sidebar -----------------------------------------------------------------

namespace {


// The scrolling column of sections. It paints the selected item's blurred
// glow behind the items, where the glow has room to fade out.
class SidebarColumn : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (const SidebarItem* item : findChildren<SidebarItem*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!item->selected() || item->isHidden()) continue;
            QColor glow = QColor::fromRgba(palette::primary);
            glow.setAlphaF(0.35);
            BoxShadow{glow, QPointF(0, 4), 14}.paint(p, QRectF(item->geometry()).adjusted(0, 0, 0, 40 - item->height()), 12);
        }
    }
};

} // namespace

Sidebar::Sidebar(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("Sidebar"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    // The sections' column reaches the left edge so that the selected
    // item's glow fades out instead of being cut; the rest keeps 14 of
    // space on both sides.
    column->setContentsMargins(0, 20, 0, 14);
    column->setSpacing(0);
    auto* brandRow = new QHBoxLayout();
    brandRow->setContentsMargins(14, 0, 14, 0);
    brandRow->addWidget(new SidebarBrand(this));
    column->addLayout(brandRow);
    // The assistant's card; it shows nothing without an assistant.
    auto* assistantRow = new QHBoxLayout();
    assistantRow->setContentsMargins(14, 0, 14, 12);
    assistantRow->addWidget(new TesselMenuCard(this));
    column->addLayout(assistantRow);

    auto* list = new SidebarColumn(nullptr);
    list->setObjectName(QStringLiteral("sidebarList"));
    QScrollArea* scroll = sidebarScroll(list, this);
    auto* items = new QVBoxLayout(list);
    items->setContentsMargins(14, 0, 12, 0);
    items->setSpacing(0);
    QString group;
    for (Section section : kAllSections) {
        if (sectionGroup(section) != group) {
            group = sectionGroup(section);
            items->addWidget(new SidebarGroupLabel(group, group == QLatin1String("LEARN"), list));
        }
        auto* item = new SidebarItem(sectionLabel(section), sectionIcon(section), false, 0, list);
        item->setObjectName(QStringLiteral("section-") + sectionLabel(section));
        const QString tourId = sectionTourId(section);
        connect(item, &QAbstractButton::clicked, this, guard([this, section](auto&&...) {
                    NavScope::read(this).go(section);
                }, "sidebar"));
        item->installEventFilter(this);
        items->addWidget(new TesselTarget(tourId.isEmpty() ? std::nullopt : std::optional<QString>(tourId), item, list));
        items_ << item;
    }
    items->addStretch(1);
    auto* scrollRow = new QHBoxLayout();
    scrollRow->setContentsMargins(0, 0, 14, 0);
    scrollRow->addWidget(scroll);
    column->addLayout(scrollRow, 1);
    column->addSpacing(10);
    personSlot_ = new QVBoxLayout();
    personSlot_->setContentsMargins(14, 0, 14, 0);
    column->addLayout(personSlot_);
    column->addWidget(new SidebarMadeBy(this));
    connect(&TextScale::instance(), &TextScale::changed, this, [this] { fitWidth(); });
    fitWidth();
    markNeedsRebuild();
}

void Sidebar::fitWidth() {
    // The items' margins in the list (14 and 12) and the list's 14 beside
    // the scroll bar.
    constexpr int kAround = 14 + 12 + 14;
    int need = kWidth;
    for (const SidebarItem* item : items_) need = std::max(need, item->widthForLabel() + kAround);
    setFixedWidth(need);
}

SidebarItem* Sidebar::item(Section section) const { return items_.value(static_cast<int>(section)); }

bool Sidebar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const qsizetype at = items_.indexOf(qobject_cast<SidebarItem*>(watched));
        if (at >= 0 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            // Up and Down move along the sections and stop at the ends.
            const qsizetype next = std::clamp<qsizetype>(at + (key == Qt::Key_Down ? 1 : -1), 0, items_.size() - 1);
            items_[next]->setFocus(key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return View::eventFilter(watched, event);
}

void Sidebar::rebuild() {
    const Nav& nav = NavScope::of(this);
    // Marked in place, so the focused entry keeps the focus and the others
    // their hover state.
    for (int i = 0; i < items_.size(); ++i) items_[i]->setSelected(static_cast<int>(nav.current()) == i);
    StudyApp* app = AppScope::maybeOf(this);
    const std::optional<StudentInfo> student = app ? app->student() : std::nullopt;
    const QString name = student ? student->name : QString();
    const QString role = student && student->classLevel ? *student->classLevel : QStringLiteral("Student");
    if (!person_ || person_->name() != name || person_->role() != role) {
        delete person_;
        person_ = new SidebarPerson(name, role, [this] { spawn(confirmSignOut(this), "sign out"); }, this);
        personSlot_->addWidget(person_);
        // Reached with Tab right after the last section, as it is seen.
        QWidget::setTabOrder(items_.last(), person_->signOutButton());
    }
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(palette::night));
}

// ---- SyncPill ----------------------------------------------------------------

SyncPill::SyncPill(const Clock& clock, QWidget* parent) : View(parent), clock_(clock) {
    setObjectName(QStringLiteral("SyncPill"));
    setFixedHeight(42);
    setFocusPolicy(Qt::StrongFocus);
    markNeedsRebuild();
}

void SyncPill::rebuild() {
    StudyApp& app = AppScope::of(this);
    const SyncLook look = syncLook(app.syncStatus(), app.syncFraction(), app.lastSyncedAt(), syncAgeAt(this, clock_));
    text_ = look.text;
    icon_ = look.icon;
    fill_ = QColor::fromRgba(look.fill);
    ink_ = QColor::fromRgba(look.ink);
    clickable_ = app.syncStatus() != SyncStatus::syncing;
    setCursor(clickable_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    tooltip_ = syncTooltip(app.syncStatus(), app.syncStep(), app.syncProblem(), app.pendingCount());
    setToolTip(compact_ ? text_ + QLatin1Char('\n') + tooltip_ : tooltip_);
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void SyncPill::setCompact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    setToolTip(compact_ ? text_ + QLatin1Char('\n') + tooltip_ : tooltip_);
    updateGeometry();
    update();
}

int SyncPill::widthFor(bool compact) const {
    // Compact: the icon between the pill's two paddings.
    return compact ? 14 + 17 + 14 : syncPillSize(text_, ink_).width();
}

QSize SyncPill::sizeHint() const { return {widthFor(compact_), 42}; }

void SyncPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintSyncPill(p, rect(), fill_, icon_, ink_, compact_ ? QString() : text_);
    paintFocusRingIfFocused(p, this, QRectF(rect()), 12);
}

void SyncPill::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !clickable_ || !rect().contains(event->position().toPoint())) return;
    syncNow();
}

void SyncPill::keyPressEvent(QKeyEvent* event) {
    if (!activates(event) || event->modifiers() != Qt::NoModifier) {
        View::keyPressEvent(event);
        return;
    }
    if (clickable_ && !event->isAutoRepeat()) syncNow();
}

void SyncPill::syncNow() {
    guarded([this] { spawn(AppScope::read(this).sync(), "sync"); }, "sync pill");
}

// ---- SearchView --------------------------------------------------------------

SearchView::SearchView(SearchController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller), card_(new QWidget(this)), field_(new QLineEdit(card_)),
      scroll_(new QScrollArea(card_)), list_(new QWidget(scroll_)), listLayout_(new QVBoxLayout(list_)) {
    setObjectName(QStringLiteral("SearchView"));
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    field_->setObjectName(QStringLiteral("searchField"));
    field_->setPlaceholderText(QStringLiteral("Search topics, subjects and tools"));
    field_->setMinimumHeight(42);
    field_->setFont(Qb::text().font());
    field_->installEventFilter(this);
    // The card's shadow is painted by this view, outside the card: when the
    // card shrinks or moves, the old shadow must be painted over too.
    card_->installEventFilter(this);
    column->addWidget(field_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(2);
    scroll_->setWidget(list_);
    column->addWidget(scroll_);
    connect(field_, &QLineEdit::textChanged, this, guard([this](const QString& text) {
                controller_.query = text;
                refresh();
            }, "search"));
}

void SearchView::setSources(QList<SearchTool> tools, std::function<QList<SubjectInfo>()> subjects,
                            std::function<QList<TopicInfo>(const SubjectInfo&)> topicsOf) {
    tools_ = std::move(tools);
    subjects_ = std::move(subjects);
    topicsOf_ = std::move(topicsOf);
}

QWidget* SearchView::rowWidget(int i) const { return rowWidgets_.value(i); }

void SearchView::highlight(int row) {
    highlighted_ = row;
    for (int i = 0; i < rowWidgets_.size(); ++i)
        if (auto* widget = dynamic_cast<SearchRowWidget*>(rowWidgets_[i])) widget->setHighlighted(i == row);
    if (QWidget* widget = rowWidgets_.value(row)) scroll_->ensureWidgetVisible(widget, 0, 0);
}

void SearchView::moveHighlight(int step) {
    // Up with nothing marked starts from the bottom.
    const int from = highlighted_ < 0 && step < 0 ? int(rowWidgets_.size()) : highlighted_;
    for (int i = from + step; i >= 0 && i < rowWidgets_.size(); i += step) {
        if (rowWidgets_[i]) {
            highlight(i);
            return;
        }
    }
}

void SearchView::openHighlighted() {
    int row = highlighted_;
    // Enter without a marked row opens the first result.
    if (!rowWidgets_.value(row)) {
        const auto first = std::find_if(rowWidgets_.cbegin(), rowWidgets_.cend(), [](QWidget* w) { return w; });
        if (first == rowWidgets_.cend()) return;
        row = int(first - rowWidgets_.cbegin());
    }
    emit chosen(rows_[row]);
}

void SearchView::refresh() {
    if (field_->text() != controller_.query) {
        const QSignalBlocker block(field_);
        field_->setText(controller_.query);
    }
    rows_ = searchRows(controller_.query, tools_, subjects_ ? subjects_() : QList<SubjectInfo>{}, topicsOf_);
    for (QWidget* w : rowWidgets_) delete w;
    rowWidgets_.clear();
    highlighted_ = -1;
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const SearchRow& row : rows_) {
        if (row.kind == SearchRow::Kind::hint || row.kind == SearchRow::Kind::nothing) {
            auto* label = new StyledLabel(row.title, Qb::small(), list_);
            label->setWordWrap(true);
            label->setContentsMargins(10, 8, 10, 8);
            listLayout_->addWidget(label);
            rowWidgets_ << nullptr;
            continue;
        }
        auto* widget = new SearchRowWidget(row, tools_, [this, row] { emit chosen(row); }, list_);
        listLayout_->addWidget(widget);
        rowWidgets_ << widget;
    }
    listLayout_->addStretch(1);
    int wanted = 0;
    for (int i = 0; i < listLayout_->count(); ++i) {
        QWidget* w = listLayout_->itemAt(i)->widget();
        if (!w) continue;
        const int h = w->hasHeightForWidth() ? w->heightForWidth(std::max(200, scroll_->viewport()->width()))
                                             : w->sizeHint().height();
        w->setMinimumHeight(h);
        wanted += h + listLayout_->spacing();
    }
    scroll_->setFixedHeight(std::clamp(wanted, 40, 420));
    card_->adjustSize();
}

void SearchView::placeFor(const QRect& anchor) {
    setGeometry(parentWidget()->rect());
    const int w = std::max(anchor.width(), 460);
    const int x = std::clamp(anchor.right() - w, 8, std::max(8, width() - w - 8));
    card_->setFixedWidth(w);
    card_->adjustSize();
    card_->move(x, std::max(8, anchor.top() - 12));
    raise();
}

void SearchView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x0E, 0x14, 0x38, 40));
    const QRectF box = QRectF(card_->geometry());
    BoxShadow{QColor(0x0E, 0x14, 0x38, 60), QPointF(0, 12), 32}.paint(p, box, 16);
    p.setPen(QColor::fromRgba(palette::cardBorder));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 16, 16);
}

void SearchView::mousePressEvent(QMouseEvent* event) {
    if (!card_->geometry().contains(event->position().toPoint())) emit closeRequested();
}

bool SearchView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == card_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) update();
    if (watched != field_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape: emit closeRequested(); return true;
    case Qt::Key_Down: moveHighlight(1); return true;
    case Qt::Key_Up: moveHighlight(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: openHighlighted(); return true;
    // The field is the search's only stop: Tab does not wander to the
    // page behind it.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

// ---- TopBar ------------------------------------------------------------------

namespace {

class SearchBox : public QWidget {
public:
    explicit SearchBox(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent), onClick_(std::move(onClick)) {
        setObjectName(QStringLiteral("searchBox"));
        setFixedHeight(42);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 0, 8, 0);
        row->setSpacing(10);
        row->addWidget(new Icon(QStringLiteral("search"), 19, QColor::fromRgba(palette::muted), this));
        auto* hint = new StyledLabel(QStringLiteral("Search topics and tools"), Qb::text(QColor::fromRgba(palette::muted)),
                                     this);
        hint->setObjectName(QStringLiteral("searchHint"));
        hint->setElide(Qt::ElideRight);
        hint->setMinimumWidth(10);
        row->addWidget(hint, 1);
        hint_ = hint;
        key_ = new Kbd(QStringLiteral("Ctrl K"), false, this);
        row->addWidget(key_);
        row->addStretch(0);
        setAccessibleName(QStringLiteral("Search topics and tools"));
    }

    // The icon alone, for a bar whose title needs the room; the hint and
    // the key go to the tooltip.
    static constexpr int kCompactWidth = 14 + 19 + 14;
    void setCompact(bool compact) {
        if (compact == compact_) return;
        compact_ = compact;
        hint_->setVisible(!compact);
        key_->setVisible(!compact);
        setToolTip(compact ? QStringLiteral("Search topics and tools (Ctrl K)") : QString());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(palette::page));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        paintFocusRingIfFocused(p, this, QRectF(rect()), 12);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onClick_) guarded(onClick_, "search box");
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!activates(event) || event->modifiers() != Qt::NoModifier || event->isAutoRepeat()) {
            QWidget::keyPressEvent(event);
            return;
        }
        if (onClick_) guarded(onClick_, "search box");
    }


private:
    std::function<void()> onClick_;
    QWidget* hint_ = nullptr;
    QWidget* key_ = nullptr;
    bool compact_ = false;
};

class StreakPill : public QWidget {
public:
    explicit StreakPill(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("streakPill"));
        setFixedHeight(42);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF1, 0xE0));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace

TopBar::TopBar(const Clock& clock, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TopBar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(32, 0, 32, 1);
    row->setSpacing(0);
    // The title and the subtitle sit on one baseline: both hang from the top
    // of a row centred in the bar, the subtitle lowered by the difference of
    // their baselines (layOut).
    titleRow_ = new QWidget(this);
    titleRow_->setObjectName(QStringLiteral("barTitles"));
    auto* titles = new QHBoxLayout(titleRow_);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(12);
    title_ = new StyledLabel(QString(), Qb::h1(), titleRow_);
    title_->setObjectName(QStringLiteral("barTitle"));
    title_->setElide(Qt::ElideRight);
    title_->setMinimumWidth(20);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    subtitle_ = new StyledLabel(QString(), Qb::small(), titleRow_);
    subtitle_->setObjectName(QStringLiteral("barSubtitle"));
    subtitle_->setElide(Qt::ElideRight);
    subtitle_->setMinimumWidth(10);
    subtitle_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    titles->addWidget(title_, 0, Qt::AlignTop);
    titles->addWidget(subtitle_, 1, Qt::AlignTop);
    row->addWidget(titleRow_, 1, Qt::AlignVCenter);
    // The titles end in "…" short of the search box, never touching it.
    row->addSpacing(16);
    connect(&TextScale::instance(), &TextScale::changed, this, [this] { layOut(); });
    searchBox_ = new SearchBox([this] { emit searchClicked(); }, this);
    row->addWidget(searchBox_);
    row->addSpacing(12);
    askTessel_ = new AskTesselButton(false, this);
    row->addWidget(askTessel_);
    // The chip brings its own gap after it, and takes no room when hidden.
    atSchool_ = new AtSchoolChip(this);
    row->addWidget(atSchool_);
    syncPill_ = new SyncPill(clock, this);
    row->addWidget(syncPill_);
    row->addSpacing(10);
    streak_ = new StreakPill(this);
    auto* streakRow = new QHBoxLayout(streak_);
    streakRow->setContentsMargins(14, 0, 14, 0);
    streakRow->setSpacing(6);
    streakRow->addWidget(new Flame(19, QColor(0xFFB54708), streak_));
    streakCount_ = new StyledLabel(QStringLiteral("0"), styleOf(14, 700, QColor(0xFFB54708)), streak_);
    streakRow->addWidget(streakCount_);
    row->addWidget(streak_);
    layOut();
}

void TopBar::setTitle(const QString& title, const std::optional<QString>& subtitle) {
    title_->setText(title);
    subtitleText_ = subtitle;
    layOut();
}

void TopBar::setStreak(int days) {
    streakCount_->setText(QString::number(days));
    streak_->setToolTip(QString::number(days) + QStringLiteral("-day streak"));
}

QString TopBar::title() const { return title_->text(); }

QString TopBar::subtitleShown() const { return subtitle_->isHidden() ? QString() : subtitle_->text(); }

void TopBar::layOut() {
    const bool isNarrow = narrow();
    subtitle_->setText(subtitleText_.value_or(QString()));
    subtitle_->setVisible(subtitleText_.has_value() && !isNarrow);
    subtitle_->setContentsMargins(0, 0, 0, 0);
    const int lower = int(std::lround(title_->firstBaseline() - subtitle_->firstBaseline()));
    subtitle_->setContentsMargins(0, std::max(0, lower), 0, 0);
    askTessel_->setCompact(width() < kCompactAskBelow);
    // The title keeps its words: what else the bar holds gives way first,
    // in turn, until the titles fit whole. The search box takes its narrow
    // width, then the sync pill shows its icon alone, then the subtitle
    // goes (it is never cut), then the search box narrows further, and at
    // last keeps only its icon when that lets the title fit. Only a title
    // longer than the whole bar still ends in "…".
    constexpr int kLeastSearch = 180;
    const auto shownWidth = [](const QWidget* w) { return w->isHidden() ? 0 : w->sizeHint().width(); };
    const int fixed = 32 + 16 + 12 + shownWidth(askTessel_) + shownWidth(atSchool_) + 10 + shownWidth(streak_) + 32;
    const int titleNeed = title_->sizeHint().width();
    const int subtitleNeed = 12 + subtitle_->sizeHint().width();
    int search = isNarrow ? 250 : 320;
    bool compactPill = false;
    bool withSubtitle = subtitleText_.has_value() && !isNarrow;
    const auto fits = [&] {
        const int room = width() - fixed - search - syncPill_->widthFor(compactPill);
        return room >= titleNeed + (withSubtitle ? subtitleNeed : 0);
    };
    if (!fits()) search = 250;
    if (!fits()) compactPill = true;
    if (!fits()) withSubtitle = false;
    // Last, the search box gives what the title still lacks, down to room
    // for its icon, a word of its hint and its key.
    if (!fits()) search = std::clamp(width() - fixed - syncPill_->widthFor(true) - titleNeed, kLeastSearch, search);
    // Then it keeps only its icon, when that is enough for the title.
    bool compactSearch = false;
    if (!fits()) {
        const int before = search;
        search = SearchBox::kCompactWidth;
        compactSearch = fits();
        if (!compactSearch) search = before;
    }
    static_cast<SearchBox*>(searchBox_)->setCompact(compactSearch);
    searchBox_->setFixedWidth(search);
    syncPill_->setCompact(compactPill);
    subtitle_->setVisible(withSubtitle);
}

bool TopBar::event(QEvent* event) {
    // A child's size changed (the pill's text, the school chip shown or
    // hidden): the bar weighs again what gives way.
    if (event->type() == QEvent::LayoutRequest) layOut();
    return QWidget::event(event);
}

void TopBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void TopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(palette::cardBorder));
}

// ---- Shell -------------------------------------------------------------------

Shell::Shell(const Clock& clock, QWidget* parent) : View(parent), clock_(clock) {
    setObjectName(QStringLiteral("Shell"));
    // Holds the focus for the shortcuts after a click on a blank spot, but is
    // no stop of its own for Tab.
    setFocusPolicy(Qt::ClickFocus);
    NavScope::provide(this, &nav_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new Sidebar(this);
    row->addWidget(sidebar_);
    auto* right = new QWidget(this);
    right->setAutoFillBackground(true);
    QPalette pal = right->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    right->setPalette(pal);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    topBar_ = new TopBar(clock_, right);
    column->addWidget(topBar_);
    dataNotice_ = new QWidget(right);
    dataNotice_->setObjectName(QStringLiteral("dataNoticeBar"));
    dataNotice_->setAutoFillBackground(true);
    QPalette amber = dataNotice_->palette();
    amber.setColor(QPalette::Window, QColor::fromRgba(0xFFFFF4E0));
    dataNotice_->setPalette(amber);
    auto* noticeRow = new QHBoxLayout(dataNotice_);
    noticeRow->setContentsMargins(24, 10, 24, 10);
    dataNoticeText_ = new StyledLabel(QString(), Qb::text(QColor(0xFF8A4B00)), dataNotice_);
    dataNoticeText_->setObjectName(QStringLiteral("dataNotice"));
    dataNoticeText_->setWordWrap(true);
    noticeRow->addWidget(dataNoticeText_, 1);
    dataNotice_->hide();
    column->addWidget(dataNotice_);
    pageHost_ = new QWidget(right);
    pageLayout_ = new QVBoxLayout(pageHost_);
    pageLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pageHost_, 1);
    row->addWidget(right, 1);

    connect(topBar_, &TopBar::searchClicked, this, guard([this](auto&&...) { openSearch(); }, "search"));
    connect(&nav_, &Nav::changed, this, guard([this](auto&&...) { followNav(); }, "nav"));

    auto* ctrlK = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    ctrlK->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ctrlK, &QShortcut::activated, this, guard([this](auto&&...) { openSearch(); }, "Ctrl+K"));

    // Tab goes from the sections to the top bar, then to the page.
    QWidget::setTabOrder(sidebar_->item(kAllSections.back()), topBar_->searchBox());
    QWidget::setTabOrder(topBar_->searchBox(), topBar_->syncPill());
    showPage(false);
    markNeedsRebuild();
}

void Shell::showEvent(QShowEvent* event) {
    View::showEvent(event);
    // The shell opens with the focus on the current section's entry, from
    // which Up and Down move through the sections.
    if (!focusPlaced_) {
        focusPlaced_ = true;
        sidebar_->item(nav_.current())->setFocus(Qt::OtherFocusReason);
    }
}

Shell::~Shell() = default;

void Shell::setTools(QList<SearchTool> tools) {
    tools_ = std::move(tools);
    if (search_) search_->setSources(tools_, nullptr, nullptr);
}

void Shell::rebuild() {
    StudyApp& app = AppScope::of(this);
    const BarTitle bar = barTitle(nav_.current(), clock_.nowUtc(), app.student(), app.schoolName());
    topBar_->setTitle(bar.title, bar.subtitle);
    topBar_->setStreak(app.streak().current);
    const std::optional<QString>& notice = app.dataNotice();
    if (notice) dataNoticeText_->setText(*notice);
    dataNotice_->setVisible(notice.has_value());
}

void Shell::followNav() {
    const bool fresh = nav_.goCount() != seenGo_;
    seenGo_ = nav_.goCount();
    if (nav_.current() != shown_) {
        shown_ = nav_.current();
        showPage(true);
    } else if (fresh && nav_.hasPending()) {
        // The section is already shown: a new page takes the new argument,
        // instead of leaving it for whichever page takes next.
        showPage(false);
    }
    markNeedsRebuild();
}

void Shell::showPage(bool fade) {
    const bool motion = fade && PrefsScope::maybeRead(this) && PrefsScope::motion(this);
    const int slide = qRound(pageHost_->height() * 0.015);
    if (page_) {
        // The page may be what called Nav.go (a button of its own): it goes
        // once its call has returned.
        QWidget* old = page_;
        pageLayout_->removeWidget(old);
        if (motion && old->isVisible()) {
            runPageTransition(old, false, pageLayout_, slide, kPageFadeMs);
        } else {
            old->hide();
            old->deleteLater();
        }
    }
    QWidget* page = makeSectionPage(shown_);
    page->setParent(pageHost_);
    pageLayout_->setContentsMargins(0, 0, 0, 0);
    pageLayout_->addWidget(page);
    page_ = page;
    page->show();
    page->raise();
    if (motion) runPageTransition(page, true, pageLayout_, slide, kPageFadeMs);
}

void Shell::openSearch() {
    if (!search_) {
        search_ = new SearchView(searchState_, this);
        connect(search_, &SearchView::closeRequested, this, guard([this](auto&&...) { closeSearch(); }, "search"));
        connect(search_, &SearchView::chosen, this, guard([this](const SearchRow& row) { choose(row); }, "search"));
    }
    QPointer<Shell> self(this);
    search_->setSources(
        tools_,
        [self]() -> QList<SubjectInfo> {
            StudyApp* app = self ? AppScope::maybeRead(self) : nullptr;
            return app && app->bank() ? app->subjects() : QList<SubjectInfo>{};
        },
        [self](const SubjectInfo& subject) -> QList<TopicInfo> {
            StudyApp* app = self ? AppScope::maybeRead(self) : nullptr;
            if (!app || !app->bank()) return {};
            AppCatalogueSource source(*app);
            return Catalogue::shared().topics(source, subject);
        });
    searchState_.open = true;
    search_->refresh();
    const QRect box = topBar_->searchBox()->geometry().translated(topBar_->mapTo(this, QPoint(0, 0)));
    search_->placeFor(box);
    search_->show();
    search_->field()->setFocus();
    search_->field()->selectAll();
}

void Shell::closeSearch() {
    searchState_.open = false;
    if (search_) search_->hide();
    topBar_->searchBox()->setFocus();
}

void Shell::choose(const SearchRow& row) {
    closeSearch();
    switch (row.kind) {
    case SearchRow::Kind::tool:
        if (row.toolIndex >= 0 && row.toolIndex < tools_.size() && tools_[row.toolIndex].build) {
            if (PageStack* stack = PageStack::of(this)) (void)stack->push(tools_[row.toolIndex].build());
        }
        break;
    case SearchRow::Kind::subject: nav_.go(Section::study, StudyPreset{row.subjectId, std::nullopt}); break;
    case SearchRow::Kind::topic: nav_.go(Section::study, StudyPreset{row.subjectId, row.topicId}); break;
    default: break;
    }
}

void Shell::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (search_ && search_->isVisible()) {
        const QRect box = topBar_->searchBox()->geometry().translated(topBar_->mapTo(this, QPoint(0, 0)));
        search_->placeFor(box);
    }
}

} // namespace qb
