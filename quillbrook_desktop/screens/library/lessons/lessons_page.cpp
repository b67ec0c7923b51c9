#include "quillbrook_desktop/screens/library/lessons/lessons_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/empty_panel.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr QRgb kHoverFill = 0xFFEEF4FF;
constexpr int kRestPadding = 6;
constexpr int kHoverPadding = 14;

} // namespace

// ---- LessonRow ------------------------------------------------------------------------

LessonRow::LessonRow(LessonInfo lesson, bool showSubject, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), lesson_(std::move(lesson)), showSubject_(showSubject), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("lessonRow:") + QString::number(lesson_.id));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(lesson_.title);
    setAccessibleDescription(detail());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

namespace {

constexpr int kRowVertical = 10;
constexpr int kArrow = 20;
constexpr int kGap = 12;

// The rows' two text styles with their fonts, made once per text scale:
// a list of a thousand rows lays out without making a font per row.
struct RowLook {
    double scale = -1;
    TextStyle title;
    TextStyle detail;
    QFont titleFont;
    QFont detailFont;
    int detailHeight = 0;
};

const RowLook& rowLook() {
    static RowLook look;
    const double scale = TextScale::instance().value();
    if (look.scale != scale) {
        look.scale = scale;
        look.title = Qb::title();
        look.detail = Qb::small();
        look.titleFont = look.title.font();
        look.detailFont = look.detail.font();
        look.detailHeight = int(std::ceil(look.detail.lineHeight()));
    }
    return look;
}

} // namespace

int LessonRow::titleHeight(int textWidth) const {
    const QFontMetrics title(rowLook().titleFont);
    // Most titles fit on one line: measured once, they need no line breaking.
    if (titleAdvance_ < 0 || titleScale_ != rowLook().scale) {
        titleAdvance_ = title.horizontalAdvance(lesson_.title);
        titleScale_ = rowLook().scale;
    }
    if (titleAdvance_ <= textWidth) return title.height();
    return title.boundingRect(QRect(0, 0, std::max(1, textWidth), 10000), Qt::TextWordWrap, lesson_.title).height();
}

int LessonRow::heightForWidth(int width) const {
    if (width == cachedWidth_ && cachedScale_ == rowLook().scale) return cachedHeight_;
    const int text = width - 2 * kHoverPadding - kArrow - kGap;
    cachedWidth_ = width;
    cachedScale_ = rowLook().scale;
    cachedHeight_ = kRowVertical * 2 + titleHeight(text) + 2 + rowLook().detailHeight;
    return cachedHeight_;
}

QSize LessonRow::sizeHint() const { return QSize(400, heightForWidth(400)); }

QSize LessonRow::minimumSizeHint() const { return QSize(120, heightForWidth(400)); }

QString LessonRow::detail() const {
    return (showSubject_ ? lesson_.subjectName + QStringLiteral(" · ") : QString()) + lesson_.intro;
}

int LessonRow::sidePadding() const {
    return int(std::lround(kRestPadding + (kHoverPadding - kRestPadding) * progress_));
}

QColor LessonRow::fill() const {
    QColor clear = QColor::fromRgba(kHoverFill);
    clear.setAlpha(0);
    return palette::mix(clear, QColor::fromRgba(kHoverFill), progress_);
}

QColor LessonRow::arrowColor() const {
    return palette::mix(QColor::fromRgba(palette::muted), QColor::fromRgba(palette::primary), progress_);
}

void LessonRow::apply(double t) {
    progress_ = t;
    update();
}

void LessonRow::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    const double target = hovered ? 1.0 : 0.0;
    if (animation_) animation_->stop();
    if (PrefsScope::motionIfProvided(this)) {
        // Made at the first hover: a long list makes no animation per row.
        if (!animation_) {
            animation_ = new QVariantAnimation(this);
            animation_->setDuration(kAnimationMs);
            animation_->setEasingCurve(QEasingCurve::OutCubic);
            connect(animation_, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant& v) { apply(v.toDouble()); });
        }
        animation_->setStartValue(progress_);
        animation_->setEndValue(target);
        animation_->start();
    } else {
        apply(target);
    }
}

void LessonRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

void LessonRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

void LessonRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
        guarded(onTap_, "open a lesson");
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void LessonRow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && onTap_) {
        guarded(onTap_, "open a lesson");
        return;
    }
    QWidget::keyPressEvent(event);
}

void LessonRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(box, fill());

    const RowLook& look = rowLook();
    const int pad = sidePadding();
    const int textWidth = width() - 2 * pad - kArrow - kGap;
    const int titleH = heightForWidth(width()) - 2 * kRowVertical - 2 - look.detailHeight;
    p.setFont(look.titleFont);
    p.setPen(look.title.color);
    p.drawText(QRect(pad, kRowVertical, textWidth, titleH), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               lesson_.title);
    p.setFont(look.detailFont);
    p.setPen(look.detail.color);
    const QFontMetrics small(look.detailFont);
    p.drawText(QRect(pad, kRowVertical + titleH + 2, textWidth, look.detailHeight), Qt::AlignLeft | Qt::AlignVCenter,
               small.elidedText(detail(), Qt::ElideRight, textWidth));
    paintIcon(p, QRectF(width() - pad - kArrow, (height() - kArrow) / 2.0, kArrow, kArrow),
              QStringLiteral("arrow_forward"), arrowColor());
    paintFocusRingIfFocused(p, this, QRectF(rect()), 12);
}

// ---- LessonsPage ----------------------------------------------------------------------

LessonsPage::LessonsPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("lessonsPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* hero = new QWidget;
    auto* words = new QVBoxLayout(hero);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(8);
    words->addWidget(new StyledLabel(QStringLiteral("LESSONS"), Qb::label(QColor(255, 255, 255, 190))));
    heading_ = new StyledLabel(QString(), Qb::h1(Qt::white));
    heading_->setObjectName(QStringLiteral("lessonsHeading"));
    heading_->setWordWrap(true);
    words->addWidget(heading_);
    auto* intro = new StyledLabel(
        QStringLiteral("Quillbrook's own lessons: drawings, animations that build up one step at a time, sliders you "
                       "move, and quick checks as you go. They are on this computer, so they open with no internet."),
        Qb::text(QColor(255, 255, 255, 220)));
    intro->setWordWrap(true);
    words->addWidget(intro);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("lessonSearch"));
    search_->setPlaceholderText(QStringLiteral("Search a topic: mitosis, demand, quadratic equations…"));
    search_->setMaximumWidth(440);
    search_->setClearButtonEnabled(true);
    search_->addAction(glyphIcon(QStringLiteral("search"), QColor::fromRgba(palette::muted), 18),
                       QLineEdit::LeadingPosition);
    connect(search_, &QLineEdit::textChanged, this, [this] { markNeedsRebuild(); });
    controls->addWidget(search_, 1);
    everySubject_ = libraryButton(QStringLiteral("Every subject"), QStringLiteral("grid_view"), int(ButtonKind::text),
                                  QStringLiteral("everySubject"), Qt::white);
    everySubject_->setStyleSheet(QStringLiteral("color: white;"));
    everySubject_->hide();
    connect(everySubject_, &QPushButton::clicked, this,
            guard([this](auto&&...) { showEverySubject(); }, "show every subject"));
    controls->addWidget(everySubject_);
    controls->addStretch(0);
    words->addLayout(controls);
    auto* night = new NightPanel(hero, QMargins(28, 24, 28, 24), QColor::fromRgba(palette::primary));

    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("lessonsContent"));
    content_ = new QVBoxLayout(holder);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(18);
    outer->addWidget(new PageBody({night, holder}));
    markNeedsRebuild();
}

void LessonsPage::chooseSubject(qint64 subjectId) {
    subject_ = subjectId;
    markNeedsRebuild();
}

void LessonsPage::chooseLevel(std::optional<QString> level) {
    level_ = std::move(level);
    markNeedsRebuild();
}

void LessonsPage::showEverySubject() {
    subject_.reset();
    level_.reset();
    markNeedsRebuild();
}

int LessonsPage::gridColumns(int width) { return ColumnGridLayout::columnsFor(width, 230, 6, 2); }

QString LessonsPage::lessonCount(int count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" lesson") : QStringLiteral(" lessons"));
}

QStringList LessonsPage::levelsInOrder(const QList<LessonInfo>& lessons, const std::optional<QString>& ownLevel) {
    QStringList levels;
    for (const LessonInfo& lesson : lessons)
        if (!levels.contains(lesson.classLevel)) levels.append(lesson.classLevel);
    std::sort(levels.begin(), levels.end(), [&](const QString& a, const QString& b) {
        const bool aOwn = ownLevel && a == *ownLevel, bOwn = ownLevel && b == *ownLevel;
        if (aOwn != bOwn) return aOwn;
        return a < b;
    });
    return levels;
}

void LessonsPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    if (!watchingApp_)
        watchingApp_ = connect(&app, &StudyApp::changed, this, [this] {
            subjects_.reset();
            staleRows_ = true;
        });
    LessonBank* bank = app.lessons();
    if (!subjects_) subjects_ = bank ? bank->subjects() : QList<LessonSubject>();
    const QList<LessonSubject>& subjects = *subjects_;
    const QString q = search_->text().trimmed();
    const std::optional<QString> own = app.student() ? app.student()->classLevel : std::nullopt;
    std::optional<LessonSubject> found;
    if (subject_)
        for (const LessonSubject& s : subjects)
            if (s.subjectId == *subject_) found = s;

    heading_->setText(found ? found->subjectName : QStringLiteral("Learn a topic, step by step"));
    everySubject_->setVisible(found.has_value());

    // Everything but the level panels is made afresh; the panels, and the
    // rows inside them, stay where they are wanted again, so typing a
    // search reorders rows rather than making (or moving) a thousand.
    while (QLayoutItem* item = content_->takeAt(0)) delete item;
    for (QWidget* w : std::as_const(shown_)) delete w;
    shown_.clear();
    if (staleRows_) {
        // The packs may have changed a lesson's words: nothing is reused.
        for (const LevelPanel& panel : std::as_const(panels_)) delete panel.panel.data();
        panels_.clear();
        staleRows_ = false;
    }
    QList<QWidget*> panels;
    if (subjects.isEmpty()) {
        auto* none = new EmptyPanel(
            QStringLiteral("lightbulb"), QColor::fromRgba(palette::primary),
            QStringLiteral("No lessons on this computer yet"),
            QStringLiteral("Lessons come down with your subjects. Sync while the internet is on, or at school through "
                           "the exam server, and they appear here."));
        none->setObjectName(QStringLiteral("noLessons"));
        shown_.append(none);
    } else if (!found && q.isEmpty()) {
        shown_.append(subjectGrid(subjects));
    } else {
        const QList<LessonInfo> list =
            bank->list(level_, found ? std::optional<qint64>(found->subjectId) : std::nullopt, q);
        if (found) shown_.append(levelChips(bank->levels(), own));
        if (list.isEmpty()) {
            const QColor muted = QColor::fromRgba(palette::muted);
            auto* empty = q.isEmpty()
                              ? new EmptyPanel(QStringLiteral("search_off"), muted, QStringLiteral("No lessons here yet"),
                                                QStringLiteral("Choose another class, or every class."))
                              : new EmptyPanel(QStringLiteral("search_off"), muted,
                                                QStringLiteral("No lesson matches that"),
                                                QStringLiteral("Try the topic in one or two words."));
            empty->setObjectName(QStringLiteral("noMatch"));
            shown_.append(empty);
        }
        QSet<QPair<QString, bool>> wanted;
        for (const QString& level : levelsInOrder(list, own)) {
            QList<LessonInfo> ofLevel;
            for (const LessonInfo& lesson : list)
                if (lesson.classLevel == level) ofLevel.append(lesson);
            wanted.insert({level, !found});
            panels.append(levelPanel(level, ofLevel, !found));
        }
        for (auto it = panels_.begin(); it != panels_.end();) {
            if (wanted.contains(it.key())) {
                ++it;
                continue;
            }
            delete it.value().panel.data();
            it = panels_.erase(it);
        }
    }
    if (subjects.isEmpty() || (!found && q.isEmpty())) {
        for (const LevelPanel& panel : std::as_const(panels_)) delete panel.panel.data();
        panels_.clear();
    }
    for (QWidget* w : std::as_const(shown_)) content_->addWidget(w);
    for (QWidget* w : std::as_const(panels)) {
        content_->addWidget(w);
        w->show();
    }
}

QWidget* LessonsPage::subjectGrid(const QList<LessonSubject>& subjects) {
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("subjectGrid"));
    auto* layout = new ColumnGridLayout(230, 6, 14, 14, grid);
    layout->setMinColumns(2);
    for (const LessonSubject& subject : subjects) {
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        column->addWidget(new IconTile(QStringLiteral("lightbulb"), QColor::fromRgba(library::kBlueFill), 40, 12, 22,
                                       QColor::fromRgba(palette::primary)),
                          0, Qt::AlignLeft);
        auto* name = new StyledLabel(subject.subjectName, Qb::title());
        name->setObjectName(QStringLiteral("subjectName"));
        name->setWordWrap(true);
        name->setMaximumHeight(int(std::ceil(Qb::title().lineHeight() * 2)) + 2);
        column->addWidget(name);
        auto* count = new StyledLabel(lessonCount(subject.count), Qb::small());
        count->setObjectName(QStringLiteral("subjectCount"));
        column->addWidget(count);
        const qint64 id = subject.subjectId;
        auto* tile = new HoverLift(new qb::Panel(inner, QMargins(16, 16, 16, 16)), [this, id] { chooseSubject(id); });
        tile->setObjectName(QStringLiteral("subjectTile:") + QString::number(id));
        layout->addWidget(tile);
    }
    return grid;
}

QWidget* LessonsPage::levelChips(const QStringList& levels, const std::optional<QString>& ownLevel) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("levelChips"));
    auto* wrap = new WrapLayout(10, 10, row);
    const auto chip = [&](const std::optional<QString>& level, const QString& text) {
        auto* label = new StyledLabel(text, Qb::text().withWeight(600));
        label->setObjectName(QStringLiteral("choiceLabel"));
        auto* box = new ChoiceBox(level_ == level, [this, level] { chooseLevel(level); }, label);
        box->setObjectName(QStringLiteral("levelChip:") + level.value_or(QStringLiteral("every")));
        wrap->addWidget(box);
    };
    chip(std::nullopt, QStringLiteral("Every class"));
    for (const QString& level : levels)
        chip(level, ownLevel && level == *ownLevel ? level + QStringLiteral(" (my class)") : level);
    return row;
}

QWidget* LessonsPage::levelPanel(const QString& level, const QList<LessonInfo>& lessons, bool showSubject) {
    const QPair<QString, bool> key(level, showSubject);
    LevelPanel& shown = panels_[key];
    if (!shown.panel) {
        auto* inner = new QWidget;
        shown.column = new QVBoxLayout(inner);
        shown.column->setContentsMargins(0, 0, 0, 0);
        shown.column->setSpacing(4);
        auto* head = new QHBoxLayout;
        head->setContentsMargins(6, 0, 6, 6);
        head->setSpacing(10);
        auto* name = new StyledLabel(level, Qb::h2());
        name->setObjectName(QStringLiteral("levelName"));
        head->addWidget(name);
        shown.count = new StyledLabel(QString(), Qb::small());
        shown.count->setObjectName(QStringLiteral("levelCount"));
        head->addWidget(shown.count, 0, Qt::AlignVCenter);
        head->addStretch(1);
        shown.column->addLayout(head);
        shown.panel = new qb::Panel(inner, QMargins(12, 16, 12, 12));
        shown.panel->setObjectName(QStringLiteral("levelPanel:") + level);
        shown.rows.clear();
    }
    shown.count->setText(lessonCount(int(lessons.size())));

    // The rows in list order: kept ones re-slotted, new ones made, the rest
    // deleted. The header stays the column's first item.
    while (shown.column->count() > 1) delete shown.column->takeAt(1);
    QHash<qint64, QPointer<LessonRow>> rows;
    for (const LessonInfo& lesson : lessons) {
        LessonRow* row = shown.rows.take(lesson.id);
        if (!row) row = new LessonRow(lesson, showSubject, {});
        row->setOnTap([this, lesson] { spawn(openLesson(this, lesson), "open a lesson"); });
        shown.column->addWidget(row);
        row->show();
        rows.insert(lesson.id, row);
    }
    for (const QPointer<LessonRow>& gone : std::as_const(shown.rows)) delete gone.data();
    shown.rows = std::move(rows);
    return shown.panel;
}

QCoro::Task<void> openLesson(QWidget* context, LessonInfo lesson) {
    PageStack* stack = PageStack::of(context);
    if (!stack) co_return;
    co_await stack->push(new LessonPage(std::move(lesson)));
}

} // namespace qb
