// QbmView: shows one qbm markup text.
//
// Given the markup, an optional base text style (merged over the widget's
// own font and text colour), the pictures by asset key and an alignment (the
// start unless given). Empty markup, or markup that parses to nothing, takes
// no space. The height follows the width (height-for-width). Parsed
// documents come from the shared cache and layouts are kept per width, so a
// list of questions scrolling past neither parses nor lays out again.
#pragma once

#include "quillbrook/core/qbm/qbm_document.h"
#include "quillbrook/core/qbm/qbm_layout.h"
#include "quillbrook/core/qbm/qbm_text_style.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace qb {

class QbmView : public QWidget {
    Q_OBJECT

public:
    explicit QbmView(QWidget* parent = nullptr);
    explicit QbmView(const QString& markup, QWidget* parent = nullptr);

    void setMarkup(const QString& markup);
    const QString& markup() const { return markup_; }

    void setBaseStyle(const std::optional<QbmTextStyle>& style);
    const std::optional<QbmTextStyle>& baseStyle() const { return style_; }

    void setAssets(const DiagramMap& assets);
    const DiagramMap& assets() const { return assets_; }

    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }

    // Lets the reader select text with the mouse and copy it. Off by default,
    // so that a view inside a tappable tile leaves the taps to the tile.
    void setSelectable(bool selectable);
    bool isSelectable() const { return selectable_; }

    // What the reader sees, as text (formulas as their source).
    QString plainText() const;
    QString selectedText() const;

    // The layout at a width (kept for the last few widths asked for).
    const QbmLayout& layoutAt(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QbmLayoutOptions layoutOptions() const;
    void invalidate();
    int offsetAt(QPointF pos) const;
    void copySelection() const;

    QString markup_;
    std::shared_ptr<const QbmDocument> doc_;
    std::optional<QbmTextStyle> style_;
    DiagramMap assets_;
    Qt::Alignment alignment_ = Qt::AlignLeading;
    bool selectable_ = false;
    int anchor_ = -1, cursor_ = -1;

    struct Cached {
        int width = -1;
        QbmLayout layout;
    };
    mutable Cached cache_[3];
    mutable int nextSlot_ = 0;
};

}  // namespace qb
