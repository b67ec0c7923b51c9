// qbm markup: parse, lay out and paint typical question stems and options at
// 720 px, beside Qt's QTextDocument laying out and painting the same texts as
// HTML with the mathematics left as plain text.
//
//   Qbm/FirstSight     every text parsed, every word shaped and every formula
//                      laid out anew (all of qbm's caches emptied each round)
//   Qbm/Cached         the steady state of a list scrolling past: the parse
//                      and formula caches warm, each text laid out and painted
//   QTextDocument/Html setHtml, layout and drawContents per text
//   Qbm/FirstSightOverTextDocument
//                      both of the first and the last, timed alike in one
//                      run: "over_text_document" is qbm's processor time
//                      over Qt's (goal: at most 0.5)
#include "quillbrook/core/qbm/font_cache.h"
#include "quillbrook/core/qbm/math_layout.h"
#include "quillbrook/core/qbm/qbm_layout.h"
#include "quillbrook/core/qbm/qbm_parser.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int kQuestions = 1000;  // each a stem and four options
constexpr int kWidth = 720;

// A small fixed generator, so every run benches the same texts.
struct Lcg {
    quint32 state = 12345;
    int next(int bound) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(bound));
    }
};

QStringList questionTexts() {
    const QStringList stems = {
        "Solve for $x$ in $2x^2 - %1x + %2 = 0$ and give the sum of the roots.",
        "Calculate the mass of \\ce{CaCO3} that reacts completely with %1 g of \\ce{HCl} in the reaction "
        "\\ce{CaCO3 + 2HCl -> CaCl2 + H2O + CO2 ^}.",
        "If $\\frac{%1}{x} + \\frac{%2}{2x} = 3$, find the value of $x$.",
        "A body of mass %1 kg moves with a velocity of %2 m/s. Calculate its kinetic energy, given that "
        "$E = \\frac{1}{2}mv^2$.",
        "Which of the following is **not** a property of ++ionic compounds++ such as \\ce{NaCl}?",
        "Evaluate $\\sqrt{%1^2 + %2^2}$ correct to two decimal places.",
        "The passage below describes the journey of the traveller across the river at dawn. *Read it carefully* and "
        "answer the question that follows: what did the traveller see first when the mist cleared?",
        "In the equilibrium \\ce{N2 + 3H2 <=> 2NH3}, what is the effect of increasing the pressure on the yield of "
        "\\ce{NH3} at %1 °C?",
        "Find the gradient of the line joining the points $(%1, %2)$ and $(-%2, %1)$.",
        "Simplify $\\left(\\frac{a^%1 b^2}{a b^%2}\\right)^{-1}$ where $a \\ne 0$ and $b \\ne 0$.",
    };
    const QStringList options = {
        "$x = %1$", "$\\frac{%1}{%2}$", "%1 J", "\\ce{Na+}", "They conduct electricity when molten",
        "%1.%2 m/s", "$%1\\sqrt{%2}$", "\\ce{SO4^2-}", "The yield increases", "None of the above",
    };
    auto fill = [](QString t, int a, int b) {
        return t.replace("%1", QString::number(a)).replace("%2", QString::number(b));
    };
    Lcg rng;
    QStringList out;
    for (int q = 0; q < kQuestions; ++q) {
        out << fill(stems[rng.next(stems.size())], rng.next(90) + 2, rng.next(90) + 2);
        for (int k = 0; k < 4; ++k) out << fill(options[rng.next(options.size())], rng.next(90) + 2, rng.next(9) + 1);
    }
    return out;
}

// What a Qt program would hand QTextDocument: the same text as HTML, the
// emphasis as tags and the mathematics and chemistry as their plain source.
QString asHtml(const QString& text) {
    QString h = text.toHtmlEscaped();
    h.replace(QRegularExpression("\\*\\*(.+?)\\*\\*"), "<b>\\1</b>");
    h.replace(QRegularExpression("\\*(.+?)\\*"), "<i>\\1</i>");
    h.replace(QRegularExpression("\\+\\+(.+?)\\+\\+"), "<u>\\1</u>");
    return "<p>" + h + "</p>";
}

QFont bodyFont() {
    QFont f("Lexend");
    f.setPixelSize(17);
    return f;
}

struct Canvas {
    QImage image{kWidth, 600, QImage::Format_ARGB32_Premultiplied};
    Canvas() { image.fill(Qt::white); }
};

qb::QbmLayoutOptions options() {
    qb::QbmLayoutOptions o;
    o.font = bodyFont();
    o.color = QColor(0x0E, 0x12, 0x33);
    o.lineHeight = 1.4;
    return o;
}

// Every text parsed, laid out and painted with qbm's caches emptied first.
void firstSight(const QStringList& texts, const qb::QbmLayoutOptions& o, Canvas& canvas) {
    qb::clearMathLayoutCache();
    qb::clearFontCache();
    QPainter p(&canvas.image);
    for (const QString& t : texts) {
        const auto doc = qb::parseQbm(t);
        const qb::QbmLayout layout = qb::layoutQbm(*doc, o, kWidth);
        qb::paint(p, QRectF(0, 0, kWidth, layout.height), layout);
    }
}

// Every text as HTML set, laid out and drawn by its own QTextDocument.
void textDocuments(const QStringList& html, const QFont& font, Canvas& canvas) {
    QPainter p(&canvas.image);
    for (const QString& h : html) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setHtml(h);
        doc.setTextWidth(kWidth);
        benchmark::DoNotOptimize(doc.size().height());
        doc.drawContents(&p);
    }
}

QStringList htmlTexts() {
    QStringList html;
    for (const QString& t : questionTexts()) html << asHtml(t);
    return html;
}

void QbmFirstSight(benchmark::State& state) {
    const QStringList texts = questionTexts();
    const qb::QbmLayoutOptions o = options();
    Canvas canvas;
    for (auto _ : state) firstSight(texts, o, canvas);
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(QbmFirstSight)->Name("Qbm/FirstSight")->Unit(benchmark::kMillisecond);

void QbmCached(benchmark::State& state) {
    const QStringList texts = questionTexts();
    const qb::QbmLayoutOptions o = options();
    Canvas canvas;
    for (const QString& t : texts) qb::layoutQbm(*qb::cachedQbm(t), o, kWidth);
    for (auto _ : state) {
        QPainter p(&canvas.image);
        for (const QString& t : texts) {
            const auto doc = qb::cachedQbm(t);
            const qb::QbmLayout layout = qb::layoutQbm(*doc, o, kWidth);
            qb::paint(p, QRectF(0, 0, kWidth, layout.height), layout);
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(QbmCached)->Name("Qbm/Cached")->Unit(benchmark::kMillisecond);

void QbmLayoutOnly(benchmark::State& state) {
    const QStringList texts = questionTexts();
    const qb::QbmLayoutOptions o = options();
    std::vector<std::shared_ptr<const qb::QbmDocument>> docs;
    for (const QString& t : texts) docs.push_back(qb::parseQbm(t));
    for (auto _ : state) {
        for (const auto& d : docs) benchmark::DoNotOptimize(qb::layoutQbm(*d, o, kWidth).height);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(QbmLayoutOnly)->Name("Qbm/LayoutOnly")->Unit(benchmark::kMillisecond);

void QbmPaintOnly(benchmark::State& state) {
    const QStringList texts = questionTexts();
    const qb::QbmLayoutOptions o = options();
    std::vector<qb::QbmLayout> layouts;
    for (const QString& t : texts) layouts.push_back(qb::layoutQbm(*qb::parseQbm(t), o, kWidth));
    Canvas canvas;
    for (auto _ : state) {
        QPainter p(&canvas.image);
        for (const auto& l : layouts) qb::paint(p, QRectF(0, 0, kWidth, l.height), l);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(QbmPaintOnly)->Name("Qbm/PaintOnly")->Unit(benchmark::kMillisecond);

void QbmParseOnly(benchmark::State& state) {
    const QStringList texts = questionTexts();
    for (auto _ : state) {
        for (const QString& t : texts) benchmark::DoNotOptimize(qb::parseQbm(t));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(QbmParseOnly)->Name("Qbm/ParseOnly")->Unit(benchmark::kMillisecond);

void TextDocumentHtml(benchmark::State& state) {
    const QStringList html = htmlTexts();
    const QFont font = bodyFont();
    Canvas canvas;
    for (auto _ : state) textDocuments(html, font, canvas);
    state.SetItemsProcessed(state.iterations() * html.size());
}
BENCHMARK(TextDocumentHtml)->Name("QTextDocument/Html")->Unit(benchmark::kMillisecond);

void QbmOverTextDocument(benchmark::State& state) {
    const QStringList texts = questionTexts();
    const QStringList html = htmlTexts();
    const qb::QbmLayoutOptions o = options();
    const QFont font = bodyFont();
    Canvas canvas;
    // Processor time of this thread: a loaded machine stretches the wall
    // clock of either side unevenly, not the work each does.
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    double qbm = 0, qt = 0;
    for (auto _ : state) {
        double start = cpu();
        firstSight(texts, o, canvas);
        qbm += cpu() - start;
        start = cpu();
        textDocuments(html, font, canvas);
        qt += cpu() - start;
    }
    state.counters["over_text_document"] = qt > 0 ? qbm / qt : 0;
}
// Several rounds a run: one round of each side swings by a fifth from one
// run to the next on a shared machine, and the ratio of two single rounds
// with it.
BENCHMARK(QbmOverTextDocument)->Name("Qbm/FirstSightOverTextDocument")->MinTime(4.0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir fonts(qEnvironmentVariableIsEmpty("QB_FONTS_DIR") ? QCoreApplication::applicationDirPath() + "/data/fonts"
                                                                   : qEnvironmentVariable("QB_FONTS_DIR"));
    for (const QString& file : fonts.entryList({"Lexend_*.ttf"})) QFontDatabase::addApplicationFont(fonts.filePath(file));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
