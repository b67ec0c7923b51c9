#pragma once

#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QPainter;
class QScrollArea;
class QVariantAnimation;

namespace qb {

// The sidebar's views, shared by the student's and the teacher's shells.

// A text style of the given size, weight and colour.
TextStyle styleOf(double size, int weight, QColor color);

// The top bar's sync pill, the same in both shells: its size for a text,
// and its rounded fill with the icon and the text.
QSize syncPillSize(const QString& text, const QColor& ink);
void paintSyncPill(QPainter& p, const QRect& rect, const QColor& fill, const QString& icon, const QColor& ink,
                   const QString& text);

// The first letters of the first two words of the trimmed name, in upper
// case; "?" when there are none.
QString initialsOf(const QString& name);

// A small square button holding one icon.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(QString icon, QColor fill, QColor ink, int size, int iconSize, double radius, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QColor fill_;
    QColor ink_;
    int iconSize_;
    double radius_;
};

// One entry of the sidebar: icon, label and an optional red count, coloured
// by its selected and hovered state.
class SidebarItem : public QAbstractButton {
    Q_OBJECT
public:
    SidebarItem(QString label, QString icon, bool selected, int badge, QWidget* parent = nullptr);

    bool selected() const { return selected_; }
    bool hovering() const { return hover_; }
    int badge() const { return badge_; }
    // Fill and ink of the state now shown (mid-way while it changes).
    QColor fill() const;
    QColor ink() const;
    // The colour change that follows setSelected (140 ms).
    QVariantAnimation* selectAnimation() const { return selectAnim_; }

    QSize sizeHint() const override;
    void setSelected(bool selected);
    // The height of its rounded row (40, or less in a sidebar short of
    // room), with 2 of space below.
    void setRowHeight(int height);
    int rowHeight() const { return row_; }

    // The label as it is drawn at the item's width ("…" when it does not
    // fit), and the item width that draws it whole.
    QString shownLabel() const;
    int widthForLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void animateHover(bool on);

    QString icon_;
    int row_ = 40;
    bool selected_;
    int badge_;
    bool hover_ = false;
    double hoverT_ = 0; // 0 = not hovered, 1 = hovered
    double selectedT_;  // 0 = not selected, 1 = selected
    QVariantAnimation* hoverAnim_;
    QVariantAnimation* selectAnim_;
};

// The signed-in person at the foot of the sidebar, with the sign-out button.
class SidebarPerson : public QWidget {
    Q_OBJECT
public:
    SidebarPerson(QString name, QString role, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    const QString& role() const { return role_; }
    QString initials() const;
    QAbstractButton* signOutButton() const { return signOut_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QString role_;
    QAbstractButton* signOut_;
};

// The sidebar's scrolling column holding `list` (which needs an object
// name): no frame, no sideways scrolling, scrollbars for dark backgrounds,
// the night showing through; the items take the focus, never the column.
QScrollArea* sidebarScroll(QWidget* list, QWidget* parent);

// The product's mark and name at the top of the sidebar.
class SidebarBrand : public QWidget {
    Q_OBJECT
public:
    explicit SidebarBrand(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A group's heading in capitals; the first group sits closer to the top.
class SidebarGroupLabel : public StyledLabel {
    Q_OBJECT
public:
    SidebarGroupLabel(const QString& text, bool first, QWidget* parent = nullptr);
};

// The maker's credit at the foot of the sidebar.
class SidebarMadeBy : public QWidget {
    Q_OBJECT
public:
    explicit SidebarMadeBy(QWidget* parent = nullptr);
};

// One half of a shell's page switch: the page fades in and rises from
// `slide` pixels below its place (or, going out, the reverse) over
// `durationMs`, with an ease-out curve. Going in, the rise is `layout`'s top
// margin; going out, the page has left the layout, is moved itself and is
// deleted at the end. A page still on its way in stops that first.
void runPageTransition(QWidget* page, bool in, QBoxLayout* layout, int slide, int durationMs);

} // namespace qb
