#pragma once

#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace qb {

// The small painted labels: a mastery pill, a chip, a key cap. Each is as
// large as its content and follows the text scale.

// A pill of a mastery state: "Aced 84%", "Nearly", "New", or a label of the
// caller's in the state's colours.
class AcePill : public QWidget {
    Q_OBJECT
public:
    AcePill(std::optional<AceState> state, std::optional<double> score = std::nullopt,
            std::optional<QString> label = std::nullopt, QWidget* parent = nullptr);

    // The label when given; else "New" without a state; else the state's
    // label, with the score in whole percent (halves away from zero) when
    // given: "Nearly 72%".
    static QString textFor(std::optional<AceState> state, std::optional<double> score,
                           const std::optional<QString>& label);
    struct Colors {
        QRgb fill;
        QRgb ink;
    };
    static Colors colorsFor(std::optional<AceState> state);

    QString text() const { return textFor(state_, score_, label_); }
    Colors colors() const { return colorsFor(state_); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<AceState> state_;
    std::optional<double> score_;
    std::optional<QString> label_;
};

// A pill of a fill colour holding an optional icon and a text in the ink
// colour.
class Chip : public QWidget {
    Q_OBJECT
public:
    Chip(QString text, QColor fill, QColor ink, QString icon = {}, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    const QString& icon() const { return icon_; }
    QColor fill() const { return fill_; }
    QColor ink() const { return ink_; }
    // Another text and colours, for a chip that follows what it stands for.
    void setLook(QString text, QColor fill, QColor ink);

    // A chip that may be narrower than its text: it ends the text with "…"
    // where it does not fit, and carries the whole text as its tooltip.
    void setElides(bool on);
    bool elides() const { return elides_; }
    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A chip's size and look without a widget, for views that paint many.
    static QSize sizeFor(const QString& text, const QString& icon = {});
    static void paint(QPainter& painter, const QRectF& rect, const QString& text, const QColor& fill, const QColor& ink,
                      const QString& icon = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor fill_;
    QColor ink_;
    QString icon_;
    bool elides_ = false;
};

// A key cap such as "Ctrl K"; `dark` for night backgrounds.
class Kbd : public QWidget {
    Q_OBJECT
public:
    explicit Kbd(QString keys, bool dark = false, QWidget* parent = nullptr);

    const QString& keys() const { return keys_; }
    bool dark() const { return dark_; }
    QColor fill() const;
    QColor border() const;
    QColor ink() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString keys_;
    bool dark_;
};

// A square tile of a subject's colour with its icon in white.
class SubjectBadge : public QWidget {
    Q_OBJECT
public:
    SubjectBadge(QString subjectId, double size, QWidget* parent = nullptr);

    const QString& subjectId() const { return subjectId_; }
    double badgeSize() const { return size_; }
    double radius() const { return 0.3 * size_; }
    double iconSize() const { return 0.56 * size_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString subjectId_;
    double size_;
};

// A rounded tile of one colour with an icon centred on it.
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(QString icon, QColor fill, double size, double radius, double iconSize, QColor iconColor = Qt::white,
             QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QColor fill_;
    double size_;
    double radius_;
    double iconSize_;
    QColor iconColor_;
};

// Lays `widget` out again and repaints it whenever the text scale changes.
void followTextScale(QWidget* widget);

} // namespace qb
