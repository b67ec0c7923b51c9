#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/widgets/arranged_layout.h"
#include "quillbrook_desktop/widgets/hover_lift.h"

#include <QColor>
#include <QLayout>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QLineEdit;

namespace qb {

class ChoiceChip;
class StyledLabel;
struct ToolInfo;

// The top of a tool's tile: the tool's colour with its ToolArt drawing over
// the whole banner, its top corners rounded as the card's.
class ToolBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 128;

    ToolBanner(QString id, QColor colour, double radius, QWidget* parent = nullptr);

    const QString& toolId() const { return id_; }
    QColor colour() const { return colour_; }

    QSize sizeHint() const override { return QSize(240, kHeight); }
    QSize minimumSizeHint() const override { return QSize(0, kHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString id_;
    QColor colour_;
    double radius_;
};

// One catalogue entry on the tools page: a card with the banner, the title,
// the blurb and the subject chip, lifting on hover. A tap opens the tool in
// its host on the nearest page stack.
class ToolTile : public HoverLift {
    Q_OBJECT
public:
    // The catalogue row outlives every tile.
    explicit ToolTile(const ToolInfo& info, QWidget* parent = nullptr);

    const ToolInfo& info() const { return info_; }
    ToolBanner* banner() const { return banner_; }
    // Pushes a new host of the tool (ToolInfo::route) and does not wait for it.
    void open();

private:
    const ToolInfo& info_;
    ToolBanner* banner_;
};

// The tiles in rows of equal columns 16 px apart both ways, in the order
// added: 4 columns above 1100 px, 3 otherwise. A row is as tall as its
// tallest tile; hidden tiles take no place.
class ToolGridLayout : public ArrangedLayout {
public:
    static constexpr int kGap = 16;

    explicit ToolGridLayout(QWidget* parent = nullptr);

    static int columnsFor(int width) { return width > 1100 ? 4 : 3; }
    // The tile width for a width: (width − (c − 1) × 16) ÷ c.
    static double tileWidth(int width);

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    QSize sizeHint() const override;

private:
    int arrange(const QRect& rect, bool apply) const override;

};

// The page of the tools section (in both shells): the search field, the
// subject chips and the grid of the catalogue's tiles that pass both, or a
// notice when none does. The chip and the search start afresh with each page.
class ToolsPage : public View {
    Q_OBJECT
public:
    explicit ToolsPage(QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    // The clear button inside the field, visible while the trimmed search is
    // not empty.
    QAction* clearAction() const { return clear_; }
    const QString& subject() const { return subject_; }
    void chooseSubject(const QString& subject);
    const QList<ChoiceChip*>& chips() const { return chips_; }
    // Every tile, shown or not, in catalogue order.
    const QList<ToolTile*>& tiles() const { return tiles_; }
    // The tiles the filters let through, in catalogue order.
    QList<ToolTile*> shownTiles() const;
    QWidget* grid() const { return grid_; }
    // The notice shown instead of an empty grid, hidden otherwise.
    QWidget* notice() const { return notice_; }
    QString noticeText() const;

    // "All tools", the subjects of the fixed order that occur in the list,
    // then any other subject in order of first appearance.
    static QStringList chipTexts(const QList<ToolInfo>& list);
    // The entries of the subject ("All tools": every one) that match the
    // trimmed query, in list order.
    static QList<const ToolInfo*> shown(const QList<ToolInfo>& list, const QString& subject, const QString& query);
    // The no-match sentence for a query (trimmed here) under a chip.
    static QString noticeFor(const QString& query, const QString& subject);

    static QString allTools();

protected:
    void rebuild() override;

private:
    QString subject_;
    QLineEdit* search_;
    QAction* clear_;
    QList<ChoiceChip*> chips_;
    QList<ToolTile*> tiles_;
    QWidget* grid_;
    QWidget* notice_;
    StyledLabel* noticeLabel_;
};

} // namespace qb
