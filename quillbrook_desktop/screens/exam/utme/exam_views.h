#pragma once

#include "quillbrook/practice/engine/progress_view.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qb {

// The small views the Exam Mode screen and the UTME result and review
// screens are built from. They read nothing from the session: everything
// they show is given.

// Shows its child unchanged and holds one capture-protection request with
// AppWindow from its creation to its destruction (never per rebuild), so
// the window stays protected while any Protected, or any other holder, is
// alive.
class Protected : public QWidget {
    Q_OBJECT
public:
    explicit Protected(QWidget* child, QWidget* parent = nullptr);
    ~Protected() override;

    QWidget* child() const { return child_; }

private:
    QWidget* child_;
};

// The exam screens' own mastery pill: the state's label ("New" without a
// state), then " · " and the rounded percentage when a fraction is given
// with a state; an aced pill starts with a gold trophy.
class ExamAcePill : public QWidget {
    Q_OBJECT
public:
    explicit ExamAcePill(std::optional<AceState> state, std::optional<double> fraction = std::nullopt,
                         QWidget* parent = nullptr);

    static QString text(std::optional<AceState> state, std::optional<double> fraction);
    // Background and text colour of a state's pill.
    static QColor background(std::optional<AceState> state);
    static QColor ink(std::optional<AceState> state);

    const QString& text() const { return text_; }
    std::optional<AceState> state() const { return state_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<AceState> state_;
    QString text_;
};

// A rounded square icon tile: corners 0.32 of the side, the icon 0.52 of
// it; filled (colour ground, white icon) or not (the colour at 12 %
// opacity, icon in the colour).
class Bubble : public QWidget {
    Q_OBJECT
public:
    Bubble(QString icon, QColor color, double size, bool filled, QWidget* parent = nullptr);

    double radius() const { return 0.32 * size_; }
    double iconSize() const { return 0.52 * size_; }
    const QString& icon() const { return icon_; }
    QColor color() const { return color_; }
    bool filled() const { return filled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QColor color_;
    double size_;
    bool filled_;
};

// The head of a section of a page: bold 17/800 text across the width, 22
// above and 10 below.
class SectionTitle : public QWidget {
    Q_OBJECT
public:
    explicit SectionTitle(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QWidget* label_;
};

// A tinted message box: the colour at 8 % with a 1-unit border at 22 %,
// corners 16; the icon in the colour, the title in weight 800 (the colour
// 35 % toward black) and the body, when given, below it.
class Notice : public QWidget {
    Q_OBJECT
public:
    Notice(QString icon, QString title, std::optional<QString> body, QColor color, QWidget* parent = nullptr);

    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// `color` mixed `amount` of the way toward black.
QColor towardBlack(QColor color, double amount);

} // namespace qb
