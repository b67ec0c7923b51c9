#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/data/summary.h"

#include <QList>
#include <QRgb>
#include <QString>

namespace qb {

// One kind of achievement of the fixed catalogue.
struct AchievementKind {
    QString type;
    QString title;
    QString description;
    QString icon;
    QRgb color;
};

// The eight kinds, in display order.
const QList<AchievementKind>& achievementKinds();

// The number of distinct types earned, unknown types counted.
int kindsEarned(const QList<SummaryAchievement>& earned);
// The progress text of a kind not yet earned, from the current streak.
QString achievementProgress(const QString& type, int streak);

// What a card shows.
struct AchievementCard {
    bool earned = false;
    int count = 0;        // times earned
    QString line;         // the first's detail, else the description
    QString chip;         // "Earned <date>" or the progress text
};
AchievementCard achievementCard(const AchievementKind& kind, const QList<SummaryAchievement>& earned, int streak);

// The number of card columns at an available width: 4 above 1050, else 3.
int achievementColumns(int width);

// The student shell's achievements: the eight kinds as medals, earned or not.
class AchievementsPage : public View {
    Q_OBJECT
public:
    explicit AchievementsPage(QWidget* parent = nullptr);
    ~AchievementsPage() override;

    int columns() const { return columns_; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int columns_ = 3;
    QWidget* content_ = nullptr;
};

} // namespace qb
