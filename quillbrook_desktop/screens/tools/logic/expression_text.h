#pragma once

#include "quillbrook_desktop/screens/tools/logic/logic_model.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

namespace qb::logic {

// An expression on one line, weight 700, line height 1.75: each run of
// barred segments gets one overline 1.6 px thick, painted here (a font's
// overline breaks between runs). Screen readers hear its plain form.
class ExpressionText : public QWidget {
    Q_OBJECT
public:
    ExpressionText(Segments segments, double size, QColor colour, Qt::Alignment align = Qt::AlignLeft,
                   QWidget* parent = nullptr);

    const Segments& segments() const { return segments_; }
    QString plainText() const { return segText(segments_); }
    // The overlines' x ranges as painted at the current width, for tests.
    std::vector<std::pair<double, double>> barRuns() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double startX() const;

    Segments segments_;
    double size_;
    QColor colour_;
    Qt::Alignment align_;
};

// A cell of the tool's tables: its text centred on a fill, a light border;
// a tappable cell is a button.
class TableCell : public QAbstractButton {
    Q_OBJECT
public:
    TableCell(const QString& text, QColor textColour, QColor fill, int weight, QWidget* parent = nullptr);
    QColor fill() const { return fill_; }
    QColor textColour() const { return colour_; }
    int weight() const { return weight_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_, fill_;
    int weight_;
};

} // namespace qb::logic
