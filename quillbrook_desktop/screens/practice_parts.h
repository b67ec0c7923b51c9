#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace qb {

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
