// Ticking one card of an import review of 150 items with pictures and ten
// passages, against laying out that card's markup alone with QbmView: the
// limit. The goal: a tick within 3 times that layout, so a tick never
// rebuilds the whole review. A tick of a card on screen also repaints that
// card, so the same markup laid out and painted alone is measured beside it.
#include "bench/widgets_bench_main.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/import/question_import_page.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/async.h"
#include "testkit/fake_reader.h"
#include "testkit/teacher_session.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kItems = 150;
constexpr int kPassages = 10;
constexpr qint64 kRow = 75;

QByteArray picture(int n) {
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 120, 230));
    QPainter(&image).drawEllipse(20, 10, 60, 60);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

qb::Json paper() {
    qb::Json items = qb::Json::array(), groups = qb::Json::object(), pictures = qb::Json::object();
    for (int g = 0; g < kPassages; ++g)
        groups["g" + std::to_string(g)] = qb::Json{{"title", "Passage " + std::to_string(g + 1)},
                                                   {"instruction", "Read the passage and answer {questions}."},
                                                   {"view_passage", std::string(600, 'w') + " and the rain came at last."}};
    for (int p = 0; p < 20; ++p) pictures["p" + std::to_string(p)] = qb::base64(picture(p)).toStdString();
    for (int n = 1; n <= kItems; ++n) {
        const std::string figure = n % 3 == 0 ? "![Figure](asset:imp-p" + std::to_string(n % 20) + ")\n" : "";
        const qb::Json options{{"A", "x² + " + std::to_string(n)}, {"B", "H₂O and **salt**"}, {"C", "$\\frac{1}{" + std::to_string(n) + "}$"}, {"D", "None of these"}};
        qb::Json item{{"row", n}, {"status", n % 10 == 0 ? "draft" : "ready"}, {"type", "single_choice"}, {"number", n},
                      {"stem", figure + "Question " + std::to_string(n) + ": which of these is **right** for the passage?"},
                      {"view", qb::Json{{"options", options}}}, {"options", options}, {"answer", "B"},
                      {"notes", qb::Json::array({"Answer taken from the key."})}};
        item["view"]["stem"] = item["stem"];
        if (n % 3 != 1) item["group"] = "g" + std::to_string((n / 15) % kPassages);
        items.push_back(item);
    }
    return qb::Json{{"ok", true}, {"source", "word"}, {"items", items}, {"groups", groups}, {"pictures", pictures}};
}

struct Fixture {
    qb::test::FakeReader reader;
    std::unique_ptr<qb::test::FakeReader::Installed> installed;
    std::unique_ptr<qb::test::TeacherSession> session;
    std::unique_ptr<qb::DeskPrefs> prefs;
    std::unique_ptr<QWidget> host;
    qb::PageStack* stack = nullptr;
    qb::QuestionImportPage* page = nullptr;

    Fixture() {
        qb::PlatformMotion::instance().setDisableAnimations(true);
        reader.scenario(qb::Json{{"reply", qb::dumpJson(paper()).toStdString()}});
        installed = std::make_unique<qb::test::FakeReader::Installed>(reader);
        session = std::make_unique<qb::test::TeacherSession>();
        qb::TeacherApp* app = &session->signedIn();
        prefs = qb::DeskPrefs::load(session->path(QStringLiteral("data")));
        host = std::make_unique<QWidget>();
        qb::PrefsScope::provide(host.get(), prefs.get());
        qb::TeacherScope::provide(host.get(), app);
        stack = new qb::PageStack(host.get());
        page = new qb::QuestionImportPage({3, QStringLiteral("Week 4"), {}, {}, [] {
                                               return qb::WordClipboard{QStringLiteral("<p>paper</p>"), std::nullopt, std::nullopt};
                                           }});
        (void)stack->push(page);
        host->resize(1280, 800);
        stack->resize(1280, 800);
        host->show();
        qb::test::runTask(page->paste());
        settle();
        if (page->cards().size() != kItems) throw std::runtime_error("the review did not show every item");
        // The ticked card is on screen, as the teacher sees it.
        for (QScrollArea* area : page->findChildren<QScrollArea*>())
            if (area->widget() && area->widget()->isAncestorOf(page->card(kRow))) area->ensureWidgetVisible(page->card(kRow));
        settle();
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> fixture;

// The limit: the ticked card's own markup (its question and four options)
// laid out by QbmView at the card's width.
void BM_CardMarkupAlone(benchmark::State& state) {
    qb::ImportItemCard* card = fixture->page->card(kRow);
    const qb::ImportItem item = card->item();
    const qb::DiagramMap diagrams = fixture->page->file()->diagrams();
    const int width = card->width();
    for (auto _ : state) {
        int height = 0;
        for (const QString& text : QStringList{item.viewStem.value_or(item.stem), item.viewOptions.value("A"),
                                               item.viewOptions.value("B"), item.viewOptions.value("C"), item.viewOptions.value("D")}) {
            qb::QbmView view(text);
            view.setAssets(diagrams);
            height += view.heightForWidth(width);
        }
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_CardMarkupAlone)->Unit(benchmark::kMicrosecond);

// The same markup laid out and painted into an image of the card's width:
// what redrawing the changed card costs at least.
void BM_CardMarkupPainted(benchmark::State& state) {
    qb::ImportItemCard* card = fixture->page->card(kRow);
    const qb::ImportItem item = card->item();
    const qb::DiagramMap diagrams = fixture->page->file()->diagrams();
    const int width = card->width();
    QImage image(width, card->height(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        int y = 0;
        for (const QString& text : QStringList{item.viewStem.value_or(item.stem), item.viewOptions.value("A"),
                                               item.viewOptions.value("B"), item.viewOptions.value("C"), item.viewOptions.value("D")}) {
            qb::QbmView view(text);
            view.setAssets(diagrams);
            const int height = view.heightForWidth(width);
            view.resize(width, height);
            view.render(&painter, QPoint(0, y));
            y += height;
        }
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_CardMarkupPainted)->Unit(benchmark::kMicrosecond);

// Unticking and ticking the card again, each followed by the event loop's
// layout and paint of the page.
void BM_TickOneCard(benchmark::State& state) {
    qb::QuestionImportPage* page = fixture->page;
    bool kept = true;
    for (auto _ : state) {
        kept = !kept;
        page->keep(kRow, kept);
        Fixture::settle();
    }
    if (page->cards().size() != kItems) state.SkipWithError("the review was rebuilt");
}
BENCHMARK(BM_TickOneCard)->Unit(benchmark::kMicrosecond);

// The same for the first card, scrolled out of view: the page's own work
// for a tick (its state, the card, the footer, the layout) without painting.
void BM_TickCardOutOfView(benchmark::State& state) {
    qb::QuestionImportPage* page = fixture->page;
    bool kept = true;
    for (auto _ : state) {
        kept = !kept;
        page->keep(1, kept);
        Fixture::settle();
    }
    if (page->cards().size() != kItems) state.SkipWithError("the review was rebuilt");
}
BENCHMARK(BM_TickCardOutOfView)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithWidgets(argc, argv, fixture); }
