#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/shell/shell_search.h"
#include "quillbrook_desktop/widgets/sidebar_views.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace qb {

class AskTesselButton;
class StudyApp;
class StyledLabel;

// The dark column of sections on the left.
class Sidebar : public View {
    Q_OBJECT
public:
    explicit Sidebar(QWidget* parent = nullptr);

    // Its width at the normal text size; a larger text widens it so that
    // every section's name shows whole.
    static constexpr int kWidth = 248;
    SidebarItem* item(Section section) const;
    SidebarPerson* person() const { return person_; }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitWidth();

    QList<SidebarItem*> items_; // by Section value
    SidebarPerson* person_ = nullptr;
    QVBoxLayout* personSlot_ = nullptr;
};

// The sync state pill of the top bar; a click, Enter or Space syncs now.
class SyncPill : public View {
    Q_OBJECT
public:
    explicit SyncPill(const Clock& clock, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QString icon() const { return icon_; }
    QColor fill() const { return fill_; }
    QColor ink() const { return ink_; }
    bool clickable() const { return clickable_; }
    // Compact, the pill shows its icon alone and says its text in the
    // tooltip: the top bar's title keeps its words at a small window.
    bool compact() const { return compact_; }
    void setCompact(bool compact);
    int widthFor(bool compact) const;

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void syncNow();

    const Clock& clock_;
    QString text_;
    QString icon_;
    QColor fill_;
    QColor ink_;
    QString tooltip_;
    bool clickable_ = false;
    bool compact_ = false;
};

// What the top bar's search keeps between openings: its text.
struct SearchController {
    QString query;
    bool open = false;
};

// The suggestions card that opens over the top bar.
class SearchView : public QWidget {
    Q_OBJECT
public:
    SearchView(SearchController& controller, QWidget* parent);

    QLineEdit* field() const { return field_; }
    const QList<SearchRow>& rows() const { return rows_; }
    // The clickable widget of row i (null for the hint and "nothing" rows).
    QWidget* rowWidget(int i) const;
    void setSources(QList<SearchTool> tools, std::function<QList<SubjectInfo>()> subjects,
                    std::function<QList<TopicInfo>(const SubjectInfo&)> topicsOf);
    void refresh();
    // The row marked with Down and Up (-1: none); Enter opens it, or the
    // first result when none is marked.
    int highlightedRow() const { return highlighted_; }
    // Places the card for the search box's rectangle in the parent.
    void placeFor(const QRect& anchor);

signals:
    void chosen(const qb::SearchRow& row);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void highlight(int row);
    void moveHighlight(int step);
    void openHighlighted();

    SearchController& controller_;
    QWidget* card_;
    QLineEdit* field_;
    QScrollArea* scroll_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    QList<SearchRow> rows_;
    QList<QWidget*> rowWidgets_;
    QList<SearchTool> tools_;
    std::function<QList<SubjectInfo>()> subjects_;
    std::function<QList<TopicInfo>(const SubjectInfo&)> topicsOf_;
    int highlighted_ = -1;
};

// The white bar over the page: title (and subtitle), the search box, the
// sync pill and the streak.
class TopBar : public QWidget {
    Q_OBJECT
public:
    TopBar(const Clock& clock, QWidget* parent = nullptr);

    static constexpr int kHeight = 72;
    static constexpr int kNarrowBelow = 820;
    static constexpr int kCompactAskBelow = 1200; // the assistant's button shows its face alone

    void setTitle(const QString& title, const std::optional<QString>& subtitle);
    void setStreak(int days);
    bool narrow() const { return width() < kNarrowBelow; }

    QString title() const;
    // The subtitle shown, or an empty text when none shows.
    QString subtitleShown() const;
    QWidget* searchBox() const { return searchBox_; }
    SyncPill* syncPill() const { return syncPill_; }
    QWidget* streakPill() const { return streak_; }
    AskTesselButton* askTessel() const { return askTessel_; }

signals:
    void searchClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QWidget* titleRow_;
    StyledLabel* title_;
    StyledLabel* subtitle_;
    std::optional<QString> subtitleText_;
    QWidget* searchBox_;
    AskTesselButton* askTessel_;
    QWidget* atSchool_;
    SyncPill* syncPill_;
    QWidget* streak_;
    QLabel* streakCount_;
};

// The student's window once signed in: the sidebar of sections, the top bar
// and the page of the current section. Needs an AppScope (and an
// AccountScope for signing out) above it; provides NavScope to its pages.
// Ctrl+K opens the search (Ctrl+J is the assistant host's, around it).
class Shell : public View {
    Q_OBJECT
public:
    explicit Shell(const Clock& clock = Clock::system(), QWidget* parent = nullptr);
    ~Shell() override;

    static constexpr int kPageFadeMs = 220;

    Nav& nav() { return nav_; }
    Sidebar* sidebar() const { return sidebar_; }
    TopBar* topBar() const { return topBar_; }
    QWidget* page() const { return page_; }
    Section shownSection() const { return shown_; }
    SearchView* searchView() const { return search_; }
    const SearchController& searchController() const { return searchState_; }

    void openSearch();
    void closeSearch();
    // The tools the search offers, in catalogue order.
    void setTools(QList<SearchTool> tools);
    const QList<SearchTool>& tools() const { return tools_; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followNav();
    void showPage(bool fade);
    void choose(const SearchRow& row);

    const Clock& clock_;
    Nav nav_;
    SearchController searchState_;
    QList<SearchTool> tools_;
    Sidebar* sidebar_;
    TopBar* topBar_;
    // Says, under the top bar, that this account's earlier work on this
    // computer could not be read and was put aside.
    QWidget* dataNotice_;
    QLabel* dataNoticeText_;
    QWidget* pageHost_;
    QVBoxLayout* pageLayout_;
    QPointer<QWidget> page_;
    Section shown_ = Section::home;
    int seenGo_ = 0;
    SearchView* search_ = nullptr;
    bool focusPlaced_ = false;
};

} // namespace qb
