#include "quillbrook_desktop/screens/home/achievements_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QGridLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

const QList<AchievementKind>& achievementKinds() {
    static const QList<AchievementKind> kinds = {
        {"subject_aced", "Subject aced", "A whole subject at 80% or more", "workspace_premium", 0xFF079455},
        {"topic_aced", "Topic aced", "Any topic taken to 80% or more", "star", 0xFFFFB020},
        {"streak_7", "7-day streak", "Daily Tessel seven days running", "local_fire_department", 0xFFFF7A00},
        {"streak_30", "30-day streak", "Daily Tessel for 30 days running", "local_fire_department", 0xFFE8590C},
        {"streak_100", "100-day streak", "Daily Tessel for 100 days running", "local_fire_department", 0xFFC4320A},
        {"first_mock", "First full mock", "Your first whole UTME practice", "flag", 0xFF1668FF},
        {"mock_aced", "Mock aced", "80% or more in a National Mock", "emoji_events", 0xFF7A5AF8},
        {"challenge_top", "Challenge top quarter", "The top 25% of a weekly Tessel Challenge", "track_changes",
         0xFFE0457B},
    };
    return kinds;
}

int kindsEarned(const QList<SummaryAchievement>& earned) {
    QSet<QString> types;
    for (const SummaryAchievement& a : earned) types.insert(a.type);
    return int(types.size());
}

QString achievementProgress(const QString& type, int streak) {
    for (const int days : {7, 30, 100})
        if (type == QStringLiteral("streak_%1").arg(days))
            return QStringLiteral("%1 of %2 days").arg(std::clamp(streak, 0, days)).arg(days);
    if (type == QLatin1String("mock_aced") || type == QLatin1String("challenge_top")) return QStringLiteral("On the website");
    return QStringLiteral("Not yet");
}

AchievementCard achievementCard(const AchievementKind& kind, const QList<SummaryAchievement>& earned, int streak) {
    AchievementCard card;
    const SummaryAchievement* first = nullptr;
    for (const SummaryAchievement& a : earned)
        if (a.type == kind.type) {
            if (!first) first = &a;
            ++card.count;
        }
    card.earned = first != nullptr;
    card.line = first && !first->detail.isEmpty() ? first->detail : kind.description;
    // The day it was earned in the school's zone, as every date shown.
    card.chip =
        first ? QStringLiteral("Earned ") + shortDate(lagos(first->earnedAt)) : achievementProgress(kind.type, streak);
    return card;
}

int achievementColumns(int width) { return width > 1050 ? 4 : 3; }

namespace {

// The medal: a disc of the kind's colour (grey when not earned) in a halo,
// the icon in white and, from two, the count badge over its top-right corner.
class Medal : public QWidget {
public:
    Medal(const AchievementKind& kind, const AchievementCard& card) : kind_(kind), card_(card) {
        setObjectName(QStringLiteral("medal"));
        setFixedSize(84 + 2 * 12, 84 + 2 * 8);
    }
    QRectF disc() const { return {12, 8, 84, 84}; }
    QColor fill() const { return QColor::fromRgba(card_.earned ? kind_.color : 0xFFC5CBE3); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor halo = QColor::fromRgba(card_.earned ? 0xFFFFB020 : 0xFFE3E7F7);
        halo.setAlphaF(0.35);
        p.setBrush(halo);
        p.drawEllipse(disc().adjusted(-6, -6, 6, 6));
        p.setBrush(fill());
        p.drawEllipse(disc());
        paintIcon(p, QRectF(disc().center() - QPointF(21, 21), QSizeF(42, 42)), kind_.icon, Qt::white);
        if (card_.count >= 2) {
            const TextStyle style = Qb::small(Qt::white).withSize(12).withWeight(700);
            const QString count = QString::number(card_.count);
            const QSizeF size = style.measure(count);
            const double w = std::max(size.width() + 14, size.height() + 6);
            const QRectF pill(disc().right() + 6 - w, disc().top() - 4, w, size.height() + 6);
            p.setBrush(QColor::fromRgba(palette::night));
            p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
            style.draw(p, QPointF(pill.center().x() - size.width() / 2, pill.top() + 3), count);
        }
    }

private:
    AchievementKind kind_;
    AchievementCard card_;
};

} // namespace

AchievementsPage::AchievementsPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("achievementsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

AchievementsPage::~AchievementsPage() = default;

void AchievementsPage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // The page body's sides take 64 of the page's width.
    if (content_ && achievementColumns(event->size().width() - 64) != columns_) markNeedsRebuild();
}

void AchievementsPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const std::optional<Summary> summary = Summary::of(app.snapshot().get());
    const QList<SummaryAchievement> earned = summary ? summary->achievements() : QList<SummaryAchievement>();
    const int streak = app.progress().streakOn(app.todayDate()).current;
    columns_ = achievementColumns(width() - 64);

    delete content_;
    QWidget* count = styledText(QStringLiteral("%1 of 8 kinds earned so far").arg(kindsEarned(earned)), Qb::text());
    count->setObjectName(QStringLiteral("kindsEarned"));

    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("achievementCards"));
    auto* grid = new QGridLayout(cards);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(14);
    for (int c = 0; c < columns_; ++c) grid->setColumnStretch(c, 1);
    const QList<AchievementKind>& kinds = achievementKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        const AchievementKind& kind = kinds[i];
        const AchievementCard card = achievementCard(kind, earned, streak);
        auto* column = new QWidget;
        auto* lines = new QVBoxLayout(column);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        lines->addWidget(new Medal(kind, card), 0, Qt::AlignHCenter);
        lines->addSpacing(14 - 8);
        QWidget* title = styledText(kind.title, Qb::title());
        title->setObjectName(QStringLiteral("cardTitle"));
        lines->addWidget(title, 0, Qt::AlignHCenter);
        lines->addSpacing(4);
        QWidget* line = styledText(card.line, Qb::small(), true);
        line->setObjectName(QStringLiteral("cardLine"));
        static_cast<QLabel*>(line)->setAlignment(Qt::AlignHCenter);
        lines->addWidget(line);
        lines->addSpacing(10);
        auto* chip = card.earned ? new Chip(card.chip, QColor::fromRgba(0xFFFFF4CC), QColor::fromRgba(0xFF7A4F00))
                                 : new Chip(card.chip, QColor::fromRgba(0xFFF7F8FD), QColor::fromRgba(0xFF3B4170));
        chip->setObjectName(QStringLiteral("cardChip"));
        lines->addWidget(chip, 0, Qt::AlignHCenter);
        lines->addStretch(1);
        auto* panel = new Panel(column, QMargins(20, 20, 20, 20));
        panel->setObjectName(QStringLiteral("achievement:") + kind.type);
        panel->setProperty("earned", card.earned);
        panel->setProperty("count", card.count);
        grid->addWidget(panel, i / columns_, i % columns_);
    }
    QWidget* note = styledText(QStringLiteral("Pictures to share come with each achievement once your parents allow "
                                              "sharing. Only your first name is on them, never a photo."),
                               Qb::small(), true);
    auto* body = new PageBody({count, cards, note}, 18);
    body->setObjectName(QStringLiteral("achievementsBody"));
    content_ = body;
    layout()->addWidget(content_);
}

} // namespace qb
