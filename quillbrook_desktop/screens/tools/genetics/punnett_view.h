#pragma once

#include "quillbrook_desktop/screens/tools/genetics/genetics_model.h"
#include "quillbrook_desktop/widgets/choice_chip.h"

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

class QPainter;

namespace qb::genetics {

// The six phenotype fills, by a phenotype's place in the phenotype tally (mod 6).
QColor phenotypeFill(int position);

// How alleles are written: "X" and, for XN and Xn, the raised letter at 0.62
// of the size, 0.42 of the size above the baseline; others as they stand.
struct AlleleRun {
    QString text;
    bool raised = false;
};
std::vector<AlleleRun> alleleRuns(const QStringList& alleles);
// The width of the written alleles, and painting them with their line box's
// top-left corner at `topLeft` in the ink colour.
double allelesWidth(const QStringList& alleles, double size, int weight);
void paintAlleles(QPainter& painter, const QPointF& topLeft, const QStringList& alleles, double size, int weight);
// The written alleles centred in `box`.
void paintAllelesCentred(QPainter& painter, const QRectF& box, const QStringList& alleles, double size, int weight);

// One or more alleles as text, X alleles with a raised N or n.
class AlleleText : public QWidget {
    Q_OBJECT
public:
    explicit AlleleText(QStringList alleles, double size, int weight = 700, QWidget* parent = nullptr);
    const QStringList& alleles() const { return alleles_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList alleles_;
    double size_;
    int weight_;
};

// A parent's chip: the chips' look, its label the genotype's alleles as
// AlleleText writes them (14 px, weight 600).
class AlleleChip : public ChoiceChip {
    Q_OBJECT
public:
    explicit AlleleChip(const Genotype& genotype, QWidget* parent = nullptr);
    const QStringList& alleles() const { return alleles_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList alleles_;
};

// The square's table: the corner and parent 2's gametes across the top,
// parent 1's down the side, four cells filled by phenotype.
class PunnettTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumn = 118;
    static constexpr int kHead = 46;
    static constexpr int kCell = 78;

    explicit PunnettTable(const Cross& cross, QWidget* parent = nullptr);
    // "gametes" for pea plants and incomplete dominance, else "mother \ father".
    static QString cornerText(const Cross& cross);
    QColor cellFill(int row, int column) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Cross cross_;
};

// The right panel's view of a cross: the parents, their four gametes, the
// Punnett square and the colour key.
class PunnettView : public QWidget {
    Q_OBJECT
public:
    explicit PunnettView(const Cross& cross, QWidget* parent = nullptr);
    const Cross& cross() const { return cross_; }
    PunnettTable* table() const { return table_; }
    // The key's entries: each phenotype and its fill, in tally order.
    std::vector<std::pair<QString, QColor>> keyEntries() const;

private:
    Cross cross_;
    PunnettTable* table_ = nullptr;
};

} // namespace qb::genetics
