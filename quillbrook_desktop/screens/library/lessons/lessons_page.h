#pragma once

#include "quillbrook/lessons/lesson_bank.h"
#include "quillbrook/ui/view.h"

#include <QColor>
#include <QHash>
#include <QMetaObject>
#include <QPair>
#include <QPointer>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

namespace qb {

class StyledLabel;

// One lesson in a level's list: its title and, on one line, the subject
// (when asked) and the intro, with an arrow. Hovering fills it light blue,
// widens its side padding and turns the arrow blue, over 160 ms while
// motion is on and at once otherwise. A click, Enter or Space runs the tap.
// It paints itself (one widget a row), so a search over thousands of
// lessons stays quick.
class LessonRow : public QWidget {
    Q_OBJECT
public:
    LessonRow(LessonInfo lesson, bool showSubject, std::function<void()> onTap, QWidget* parent = nullptr);

    const LessonInfo& lesson() const { return lesson_; }
    // The second line as written, before it is cut to fit.
    QString detail() const;
    bool hovered() const { return hovered_; }
    // 0 at rest, 1 hovered; between while animating.
    double hoverProgress() const { return progress_; }
    // The side padding, fill and arrow colour at the current progress.
    int sidePadding() const;
    QColor fill() const;
    QColor arrowColor() const;
    // The hover animation, made at the first hover with motion on.
    QVariantAnimation* animation() const { return animation_; }
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

    static constexpr int kAnimationMs = 160;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);
    void apply(double t);
    int titleHeight(int textWidth) const;

    LessonInfo lesson_;
    bool showSubject_;
    std::function<void()> onTap_;
    bool hovered_ = false;
    double progress_ = 0;
    QVariantAnimation* animation_ = nullptr;
    mutable int cachedWidth_ = -1;
    mutable double cachedScale_ = -1;
    mutable int cachedHeight_ = 0;
    mutable int titleAdvance_ = -1;
    mutable double titleScale_ = -1;
};

// The page of the "Lessons" section: the subjects with lessons on this
// computer as a grid, a search over every lesson, and a subject's lessons
// by class level with a chip per level.
class LessonsPage : public View {
    Q_OBJECT
public:
    explicit LessonsPage(QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    const std::optional<qint64>& chosenSubject() const { return subject_; }
    const std::optional<QString>& chosenLevel() const { return level_; }
    void chooseSubject(qint64 subjectId);
    void chooseLevel(std::optional<QString> level);
    // "Every subject": clears the subject and the level, keeps the search.
    void showEverySubject();

    // The subject grid's columns for an available width: ⌊width / 230⌋
    // kept between 2 and 6.
    static int gridColumns(int width);
    // "1 lesson", "<n> lessons".
    static QString lessonCount(int count);
    // The class levels of `lessons` in the order their panels show: the
    // student's own first, the others in text order.
    static QStringList levelsInOrder(const QList<LessonInfo>& lessons, const std::optional<QString>& ownLevel);

protected:
    void rebuild() override;

private:
    QWidget* subjectGrid(const QList<LessonSubject>& subjects);
    QWidget* levelChips(const QStringList& levels, const std::optional<QString>& ownLevel);
    QWidget* levelPanel(const QString& level, const QList<LessonInfo>& lessons, bool showSubject);

    // A level's panel with its rows by lesson id, kept while the list shows
    // that level, so typing a search reorders rows rather than making them.
    struct LevelPanel {
        QPointer<QWidget> panel;
        QVBoxLayout* column = nullptr;
        StyledLabel* count = nullptr;
        QHash<qint64, QPointer<LessonRow>> rows;
    };

    std::optional<qint64> subject_;
    std::optional<QString> level_;
    // The subjects are read again only when the session changes.
    std::optional<QList<LessonSubject>> subjects_;
    QMetaObject::Connection watchingApp_;
    QHash<QPair<QString, bool>, LevelPanel> panels_;
    bool staleRows_ = false;
    StyledLabel* heading_;
    QLineEdit* search_;
    QPushButton* everySubject_;
    QVBoxLayout* content_;
    QList<QWidget*> shown_;
};

// Pushes a LessonPage for the lesson on the page stack of `context`;
// completes when that page is closed (at once without a page stack).
QCoro::Task<void> openLesson(QWidget* context, LessonInfo lesson);

} // namespace qb
