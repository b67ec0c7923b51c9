#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QStackedLayout;
class QVariantAnimation;

namespace qb {

class AskTesselButton;
class AtSchoolChip;
class SidebarItem;
class TesselMenuCard;
class SidebarPerson;
class StyledLabel;

// The top bar's view of the teacher's sync: what it is doing, what waits to
// go up; a click starts a sync with packs (none while one runs). A change of
// colour animates over 200 ms while animations may run.
class TeacherSyncPill : public View {
    Q_OBJECT
public:
    explicit TeacherSyncPill(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    const QString& icon() const { return icon_; }
    // The colours of the state shown; while the colour animation runs the
    // pill is painted in shownFill and shownInk, on their way to these.
    QColor fill() const { return fill_; }
    QColor ink() const { return ink_; }
    QColor shownFill() const;
    QColor shownInk() const;
    // The colour change under way (running or paused), or null.
    QVariantAnimation* colourChange() const;
    bool clickable() const { return clickable_; }

    static constexpr int kColourMs = 200;

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString text_;
    QString icon_;
    QColor fill_;
    QColor ink_;
    QColor fromFill_;
    QColor fromInk_;
    QPointer<QVariantAnimation> colourChange_;
    bool clickable_ = true;
};

// The teacher's sidebar: the sections in their groups, the badges of the
// results and the scores, and the signed-in person with sign-out.
class TeacherSidebar : public View {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;
    explicit TeacherSidebar(QWidget* parent = nullptr);

    // Null while the section has no item (scores while they are hidden).
    SidebarItem* item(TeacherSection section) const { return items_.value(static_cast<int>(section)); }
    SidebarPerson* person() const { return person_; }
    TesselMenuCard* assistantCard() const { return card_; }
    // Items shown under the heading.
    QList<SidebarItem*> itemsOf(const QString& group) const;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The items' rows as tall as the room lets them be, down to a compact
    // height, so that every item is in sight in a window 800 high.
    void fitRows();

    QVBoxLayout* list_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* personSlot_;
    QHash<int, SidebarItem*> items_;
    QHash<QString, QList<SidebarItem*>> groups_;
    SidebarPerson* person_ = nullptr;
    TesselMenuCard* card_;
    QString personKey_;
    QString layoutKey_;
    // The badges' counts and the database state they were counted at: they
    // are counted again only after something was written.
    struct Badges {
        const void* db = nullptr;
        std::int64_t changes = 0;
        bool scoresShown = false;
        int results = 0;
        int scores = 0;
    };
    std::optional<Badges> badges_;
};

// The teacher's top bar: title, subtitle, school chip, the assistant's
// button, the at-school chip and the sync pill; narrow below 820 of width
// (no subtitle, no school chip), the assistant's button compact below 1200.
class TeacherTopBar : public View {
    Q_OBJECT
public:
    explicit TeacherTopBar(QWidget* parent = nullptr);

    bool narrow() const { return width() < 820; }
    // Compact assistant button below 1200 of width.
    bool compact() const { return width() < 1200; }
    StyledLabel* title() const { return title_; }
    StyledLabel* subtitle() const { return subtitle_; }
    QWidget* schoolChip() const { return chip_; }
    StyledLabel* schoolName() const { return school_; }
    TeacherSyncPill* pill() const { return pill_; }
    AskTesselButton* askTessel() const { return askTessel_; }
    AtSchoolChip* atSchool() const { return atSchool_; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    StyledLabel* title_;
    StyledLabel* subtitle_;
    QWidget* chip_;
    StyledLabel* school_;
    AskTesselButton* askTessel_;
    AtSchoolChip* atSchool_;
    TeacherSyncPill* pill_;
};

// The teacher window: the sidebar, the top bar and the page of the current
// section. Shown by the root while a staff account is open; it needs a
// TeacherApp in TeacherScope.
class TeacherShell : public View {
    Q_OBJECT
public:
    explicit TeacherShell(QWidget* parent = nullptr);
    ~TeacherShell() override;

    TeacherNav& nav() { return *nav_; }
    TeacherSidebar* sidebar() const { return sidebar_; }
    TeacherTopBar* topBar() const { return topBar_; }
    static constexpr int kPageFadeMs = 220;
    // The page now shown.
    QWidget* page() const { return page_; }
    TeacherSection pageSection() const { return pageSection_; }

protected:
    void rebuild() override;

private:
    void showSection(TeacherSection section);
    // The page built for a section.
    static QWidget* makePage(TeacherSection section);

    TeacherNav* nav_;
    TeacherSidebar* sidebar_;
    TeacherTopBar* topBar_;
    QWidget* pageHost_;
    QVBoxLayout* pageSlot_;
    QPointer<QWidget> page_;
    TeacherSection pageSection_ = TeacherSection::home;
};

} // namespace qb
