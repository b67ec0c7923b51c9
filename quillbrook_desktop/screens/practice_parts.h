#pragma once

#include "quillbrook/core/qbm/qbm_document.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

class QScrollArea;
class QVariantAnimation;

namespace qb {

class QbmView;

// Markup in a theme text style (italic when asked), with the question's
// assets when given.
QbmView* markupView(const QString& markup, const TextStyle& style, const DiagramMap* assets, QWidget* parent,
                    bool italic = false);

// A vertical scroll area over `content` with no frame and no ground of its
// own, which takes no keyboard focus: a click in the text leaves the keys
// with the player.
QScrollArea* plainScroll(QWidget* content, QWidget* parent);

// A 0-to-1 animation over `ms` that keeps its value in `t` and repaints
// `owner` at every step: the colour changes of option tiles and map squares.
QVariantAnimation* colourFade(QWidget* owner, double& t, int ms = 200);

// A selectable pill: the reasons of the report dialog.
class ChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChoiceChip(QString text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A small button of an icon, an optional text and its colours: the tip,
// back and report buttons of the player.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    PaintedButton(QString icon, QString text, QColor fill, QColor ink, int height, double radius,
                  QWidget* parent = nullptr);

    const QString& iconName() const { return icon_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextStyle style() const;

    QString icon_;
    QColor fill_;
    QColor ink_;
    int height_;
    double radius_;
};

} // namespace qb
