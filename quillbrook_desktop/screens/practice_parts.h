#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QLayout>
#include <QList>
#include <QString>

namespace qb {

// Lays its items out in rows, left to right, starting a new row when the
// next item does not fit: the "wrap" of chips and key hints.
class PracticeWrapLayout : public QLayout {
public:
    PracticeWrapLayout(int hSpacing, int vSpacing, QWidget* parent = nullptr);
    ~PracticeWrapLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int hSpacing_;
    int vSpacing_;
};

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
