#include "quillbrook_desktop/screens/tools/genetics/punnett_view.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qb::genetics {

namespace {

constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kLine = 0xFFE3E7F7;
constexpr QRgb kHeadFill = 0xFFF7F8FD;
constexpr QRgb kPhenotypeInk = 0xFF3B4170;

QColor colourOf(QRgb c) { return QColor::fromRgba(c); }

QFont alleleFont(double size, int weight) {
    TextStyle style;
    style.size = size;
    style.weight = weight;
    QFont font = style.font();
    font.setPixelSize(std::max(1, int(std::lround(size))));
    return font;
}

QStringList allelesOf(const Genotype& g) { return {g.first, g.second}; }

QWidget* centred(QWidget* child) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(child);
    row->addStretch();
    return box;
}

// A gamete: a white circle holding one allele.
class GameteCircle : public QWidget {
public:
    explicit GameteCircle(QString allele) : allele_(std::move(allele)) { setFixedSize(46, 46); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(strokePaint(colourOf(kLine), 2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1, 1, 44, 44));
        paintAllelesCentred(p, QRectF(0, 0, 46, 46), {allele_}, 17, 700);
    }

private:
    QString allele_;
};

// A key's swatch: 14 × 14, rounded 4, a hairline border.
class Swatch : public QWidget {
public:
    explicit Swatch(QColor fill) : fill_(fill) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(strokePaint(colourOf(kLine), 1));
        p.setBrush(fill_);
        p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 4, 4);
    }

private:
    QColor fill_;
};

} // namespace

QColor phenotypeFill(int position) {
    static constexpr std::array<QRgb, 6> fills{0xFFDCFCE7, 0xFFFEF3C7, 0xFFDBEAFE, 0xFFFCE7F3, 0xFFEDE9FE, 0xFFFFE4E6};
    return colourOf(fills[std::size_t(((position % 6) + 6) % 6)]);
}

std::vector<AlleleRun> alleleRuns(const QStringList& alleles) {
    std::vector<AlleleRun> runs;
    for (const QString& a : alleles) {
        if (a.size() == 2 && a.startsWith(u'X')) {
            runs.push_back({QStringLiteral("X"), false});
            runs.push_back({a.mid(1), true});
        } else {
            runs.push_back({a, false});
        }
    }
    return runs;
}

double allelesWidth(const QStringList& alleles, double size, int weight) {
    const QFontMetricsF base(alleleFont(size, weight));
    const QFontMetricsF small(alleleFont(0.62 * size, weight));
    double width = 0;
    for (const AlleleRun& run : alleleRuns(alleles))
        width += (run.raised ? small : base).horizontalAdvance(run.text);
    return width;
}

void paintAlleles(QPainter& p, const QPointF& topLeft, const QStringList& alleles, double size, int weight) {
    const QFont baseFont = alleleFont(size, weight);
    const QFont smallFont = alleleFont(0.62 * size, weight);
    const QFontMetricsF base(baseFont);
    const QFontMetricsF small(smallFont);
    const double baseline = topLeft.y() + base.ascent();
    double x = topLeft.x();
    p.save();
    p.setPen(colourOf(kInk));
    for (const AlleleRun& run : alleleRuns(alleles)) {
        p.setFont(run.raised ? smallFont : baseFont);
        p.drawText(QPointF(x, run.raised ? baseline - 0.42 * size : baseline), run.text);
        x += (run.raised ? small : base).horizontalAdvance(run.text);
    }
    p.restore();
}

void paintAllelesCentred(QPainter& p, const QRectF& box, const QStringList& alleles, double size, int weight) {
    const QFontMetricsF base(alleleFont(size, weight));
    const double w = allelesWidth(alleles, size, weight);
    paintAlleles(p, QPointF(box.center().x() - w / 2, box.center().y() - base.height() / 2), alleles, size, weight);
}

AlleleText::AlleleText(QStringList alleles, double size, int weight, QWidget* parent)
    : QWidget(parent), alleles_(std::move(alleles)), size_(size), weight_(weight) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AlleleText::sizeHint() const {
    const QFontMetricsF base(alleleFont(size_, weight_));
    return {int(std::ceil(allelesWidth(alleles_, size_, weight_))) + 1, int(std::ceil(base.height()))};
}

void AlleleText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintAllelesCentred(p, QRectF(rect()), alleles_, size_, weight_);
}

AlleleChip::AlleleChip(const Genotype& genotype, QWidget* parent)
    : ChoiceChip(QString(), parent), alleles_(allelesOf(genotype)) {
    setAccessibleName(Cross::text(genotype));
}

QSize AlleleChip::sizeHint() const {
    const double check = isChecked() && showsCheck() ? 24 : 0;
    const double height = QFontMetricsF(alleleFont(14, 600)).height();
    return {int(std::ceil(allelesWidth(alleles_, 14, 600) + check + 28)), int(std::ceil(std::max(32.0, height + 12)))};
}

void AlleleChip::paintEvent(QPaintEvent* event) {
    ChoiceChip::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double x = 14 + (isChecked() && showsCheck() ? 22 : 0);
    const double height = QFontMetricsF(alleleFont(14, 600)).height();
    paintAlleles(p, QPointF(x, (this->height() - height) / 2), alleles_, 14, 600);
}

PunnettTable::PunnettTable(const Cross& cross, QWidget* parent) : QWidget(parent), cross_(cross) {
    setFixedSize(sizeHint());
}

QString PunnettTable::cornerText(const Cross& cross) {
    const bool peas = cross.kind == CrossKind::incomplete ||
                      (cross.kind == CrossKind::monohybrid && cross.trait->organism != QLatin1String("humans"));
    return peas ? QStringLiteral("gametes") : QStringLiteral("mother \\ father");
}

QColor PunnettTable::cellFill(int row, int column) const {
    const Genotype g = cross_.square()[std::size_t(row)][std::size_t(column)];
    const QString phenotype = cross_.phenotype(g);
    const Tally tally = cross_.phenotypeTally();
    for (std::size_t i = 0; i < tally.size(); ++i)
        if (tally[i].first == phenotype) return phenotypeFill(int(i));
    return phenotypeFill(0);
}

QSize PunnettTable::sizeHint() const { return {3 * kColumn, kHead + 2 * kCell}; }

void PunnettTable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0.75, 0.75, width() - 1.5, height() - 1.5);
    QPainterPath clip;
    clip.addRoundedRect(whole, 12, 12);
    p.save();
    p.setClipPath(clip);
    const auto cell = [](int col, int row) {
        const double y = row == 0 ? 0 : kHead + (row - 1) * kCell;
        return QRectF(col * kColumn, y, kColumn, row == 0 ? kHead : kCell);
    };
    TextStyle small = Qb::small();
    // The heading cells.
    p.fillRect(cell(0, 0), Qt::white);
    small.draw(p, cell(0, 0).center() - QPointF(small.measure(cornerText(cross_)).width() / 2, small.lineHeight() / 2),
               cornerText(cross_));
    const std::array<QString, 2> cols{cross_.parent2.first, cross_.parent2.second};
    const std::array<QString, 2> rows{cross_.parent1.first, cross_.parent1.second};
    for (int i = 0; i < 2; ++i) {
        p.fillRect(cell(i + 1, 0), colourOf(kHeadFill));
        paintAllelesCentred(p, cell(i + 1, 0), {cols[std::size_t(i)]}, 18, 700);
        p.fillRect(cell(0, i + 1), colourOf(kHeadFill));
        paintAllelesCentred(p, cell(0, i + 1), {rows[std::size_t(i)]}, 18, 700);
    }
    // The four cells: the genotype, 2 px, its phenotype.
    const auto square = cross_.square();
    TextStyle phenotypeStyle = Qb::small(colourOf(kPhenotypeInk)).withSize(11.5);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            const QRectF box = cell(c + 1, r + 1);
            p.fillRect(box, cellFill(r, c));
            const Genotype& g = square[std::size_t(r)][std::size_t(c)];
            const QFontMetricsF base(alleleFont(20, 700));
            const QRectF textBox = box.adjusted(6, 0, -6, 0);
            QFont font = phenotypeStyle.font();
            const QFontMetricsF fm(font);
            const QRectF wrapped = fm.boundingRect(textBox, Qt::AlignHCenter | Qt::TextWordWrap, cross_.phenotype(g));
            const double total = base.height() + 2 + wrapped.height();
            const double top = box.center().y() - total / 2;
            paintAllelesCentred(p, QRectF(box.left(), top, box.width(), base.height()), allelesOf(g), 20, 700);
            p.setFont(font);
            p.setPen(colourOf(kPhenotypeInk));
            p.drawText(QRectF(textBox.left(), top + base.height() + 2, textBox.width(), wrapped.height()),
                       Qt::AlignHCenter | Qt::TextWordWrap, cross_.phenotype(g));
        }
    // The lines around and between the cells.
    p.setPen(strokePaint(colourOf(kLine), 1.5));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i < 3; ++i) p.drawLine(QPointF(i * kColumn, 0), QPointF(i * kColumn, height()));
    for (const double y : {double(kHead), double(kHead + kCell)}) p.drawLine(QPointF(0, y), QPointF(width(), y));
    p.restore();
    p.setPen(strokePaint(colourOf(kLine), 1.5));
    p.drawRoundedRect(whole, 12, 12);
}

PunnettView::PunnettView(const Cross& cross, QWidget* parent) : QWidget(parent), cross_(cross) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool sexLinked = cross.kind == CrossKind::sexLinked;

    const auto parentColumn = [&](const QString& label, const Genotype& g) {
        auto* box = new QWidget;
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        col->addWidget(new StyledLabel(label, Qb::small()), 0, Qt::AlignHCenter);
        col->addSpacing(4);
        col->addWidget(new AlleleText(allelesOf(g), 26, 700), 0, Qt::AlignHCenter);
        col->addWidget(new StyledLabel(cross.phenotype(g), Qb::small(colourOf(kPhenotypeInk))), 0, Qt::AlignHCenter);
        return box;
    };
    auto* parents = new QWidget;
    auto* parentsRow = new QHBoxLayout(parents);
    parentsRow->setContentsMargins(0, 0, 0, 0);
    parentsRow->setSpacing(0);
    parentsRow->addStretch();
    parentsRow->addWidget(parentColumn(sexLinked ? QStringLiteral("Mother") : QStringLiteral("Parent 1"), cross.parent1));
    parentsRow->addSpacing(28);
    parentsRow->addWidget(new StyledLabel(QStringLiteral("×"), Qb::text(colourOf(0xFF5F6690)).withSize(28)));
    parentsRow->addSpacing(28);
    parentsRow->addWidget(parentColumn(sexLinked ? QStringLiteral("Father") : QStringLiteral("Parent 2"), cross.parent2));
    parentsRow->addStretch();
    column->addWidget(parents);

    column->addSpacing(14);
    column->addWidget(new StyledLabel(QStringLiteral("GAMETES"), Qb::label()), 0, Qt::AlignHCenter);
    column->addSpacing(6);
    auto* gametes = new QWidget;
    auto* gameteRow = new QHBoxLayout(gametes);
    gameteRow->setContentsMargins(0, 0, 0, 0);
    gameteRow->setSpacing(0);
    gameteRow->addStretch();
    gameteRow->addWidget(new GameteCircle(cross.parent1.first));
    gameteRow->addSpacing(8);
    gameteRow->addWidget(new GameteCircle(cross.parent1.second));
    gameteRow->addSpacing(60);
    gameteRow->addWidget(new GameteCircle(cross.parent2.first));
    gameteRow->addSpacing(8);
    gameteRow->addWidget(new GameteCircle(cross.parent2.second));
    gameteRow->addStretch();
    column->addWidget(gametes);

    column->addSpacing(18);
    column->addWidget(new StyledLabel(QStringLiteral("THE PUNNETT SQUARE"), Qb::label()), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    table_ = new PunnettTable(cross);
    column->addWidget(centred(table_));

    column->addSpacing(14);
    auto* key = new QWidget;
    auto* wrap = new WrapLayout(14, 6, key);
    wrap->setCentredRows(true);
    for (const auto& [name, fill] : keyEntries()) {
        auto* entry = new QWidget;
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new Swatch(fill));
        row->addWidget(new StyledLabel(name, Qb::small(colourOf(kPhenotypeInk)).withSize(12.5).withHeight(1.4)));
        wrap->addWidget(entry);
    }
    column->addWidget(centred(key));
    column->addStretch();
}

std::vector<std::pair<QString, QColor>> PunnettView::keyEntries() const {
    std::vector<std::pair<QString, QColor>> entries;
    const Tally tally = cross_.phenotypeTally();
    for (std::size_t i = 0; i < tally.size(); ++i) entries.emplace_back(tally[i].first, phenotypeFill(int(i)));
    return entries;
}

} // namespace qb::genetics
