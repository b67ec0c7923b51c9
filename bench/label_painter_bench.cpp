// Drawn labels: 200 labels laid out by labelPainter and painted into a
// 1280 × 800 image, against QPainter::drawText of the same texts with one
// font prepared beforehand (the limit). Goal: within 2×.

#include "bench/widgets_bench_main.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace qb {

struct LabelFixture {
    LabelFixture() : image(1280, 800, QImage::Format_ARGB32_Premultiplied) {
        loadFonts(fontsDirBesideProgram());
        image.fill(Qt::white);
        const QStringList words{QStringLiteral("Load"), QStringLiteral("T ="), QStringLiteral("Moment"),
                                QStringLiteral("F\u2081"), QStringLiteral("40 N"), QStringLiteral("2.01 s")};
        for (int i = 0; i < 200; ++i) {
            texts << QStringLiteral("%1 %2").arg(words[i % words.size()]).arg(i * 0.25);
            where << QPointF(40 + (i % 10) * 120, 30 + (i / 10) * 38);
        }
        font.setFamilies(fontFamiliesFor(QStringLiteral("Lexend")));
        setPixelSizeF(font, 13);
        font.setWeight(QFont::Bold);
    }
    QImage image;
    QStringList texts;
    QList<QPointF> where;
    QFont font;
};

std::unique_ptr<LabelFixture> fixture;

void BM_LabelPainter(benchmark::State& state) {
    const QColor ink(0xFF1B1F3B);
    for (auto _ : state) {
        QPainter painter(&fixture->image);
        for (int i = 0; i < fixture->texts.size(); ++i) {
            const LabelPainter label = labelPainter(fixture->texts[i], ink, 13);
            label.paint(painter, fixture->where[i] - QPointF(label.width() / 2, 0));
        }
    }
}
BENCHMARK(BM_LabelPainter)->Unit(benchmark::kMicrosecond);

void BM_DrawText(benchmark::State& state) {
    const QColor ink(0xFF1B1F3B);
    for (auto _ : state) {
        QPainter painter(&fixture->image);
        painter.setFont(fixture->font);
        painter.setPen(ink);
        for (int i = 0; i < fixture->texts.size(); ++i)
            painter.drawText(fixture->where[i] + QPointF(0, 13), fixture->texts[i]);
    }
}
BENCHMARK(BM_DrawText)->Unit(benchmark::kMicrosecond);

} // namespace qb

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, qb::fixture); }
