#include "quillbrook_desktop/screens/tools/probability/probability_paint.h"

#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace qb::probability {
namespace {

QImage painted(const QSizeF& size, const std::function<void(QPainter&)>& paint) {
    QImage image(size.toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paint(p);
    return image;
}

int pixelsOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST(ProbabilityBars, NoBarsBeforeATrialAndBarsAfter) {
    const QSizeF size(600, 400);
    const QImage empty = painted(size, [&](QPainter& p) { paintBars(p, size, Experiment::Die, QList<std::int64_t>(6, 0)); });
    EXPECT_EQ(pixelsOf(empty, colours::bar), 0);
    EXPECT_GT(pixelsOf(empty, colours::mark), 0); // the probability marks still show
    const QImage run =
        painted(size, [&](QPainter& p) { paintBars(p, size, Experiment::Die, {10, 20, 5, 0, 15, 10}); });
    EXPECT_GT(pixelsOf(run, colours::bar), 0);
    // The first bar (1/6 of 60 = 10/60) reaches its probability mark; the
    // fourth (never thrown) has no height.
    const double h = 400 - 60, w = 600 - 60, s = w / 6, y0 = 12 + h;
    const double T = 1.6 / 6;
    const int mid0 = int(48 + 0.5 * s), mid3 = int(48 + 3.5 * s);
    EXPECT_EQ(run.pixel(mid0, int(y0 - 0.5 * (1.0 / 6) * h / T)), colours::bar);
    EXPECT_NE(run.pixel(mid3, int(y0 - 5)), colours::bar);
}

// A checking device that also keeps each text drawn with its font.
struct TextRecorder : test::CheckingPaintDevice {
    struct Engine : test::CheckingPaintEngine {
        std::vector<std::pair<QString, QFont>> drawn;
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            CheckingPaintEngine::drawTextItem(at, item);
            drawn.emplace_back(item.text(), item.font());
        }
    };
    mutable Engine recorder;
    QPaintEngine* paintEngine() const override { return &recorder; }

    QFont fontOf(const QString& text) const {
        for (const auto& [t, font] : recorder.drawn)
            if (t == text) return font;
        ADD_FAILURE() << "no text " << text.toStdString();
        return {};
    }
};

TEST(ProbabilityBars, ElevenOutcomesWriteSmallerThanEightOrFewer) {
    const QSizeF size(900, 500);
    TextRecorder dice, die;
    {
        QPainter p(&dice);
        paintBars(p, size, Experiment::TwoDice, QList<std::int64_t>(11, 0));
    }
    {
        QPainter p(&die);
        paintBars(p, size, Experiment::Die, QList<std::int64_t>(6, 0));
    }
    // Two dice: eleven outcomes at the scale's size (11); the die's six larger (12.5).
    const QFont scale = dice.fontOf(QStringLiteral("0.20"));
    EXPECT_EQ(dice.fontOf(QStringLiteral("2")), scale);
    EXPECT_EQ(dice.fontOf(QStringLiteral("12")), scale);
    const QFont six = die.fontOf(QStringLiteral("6"));
    EXPECT_GT(six.pixelSize() > 0 ? double(six.pixelSize()) : six.pointSizeF(),
              scale.pixelSize() > 0 ? double(scale.pixelSize()) : scale.pointSizeF());
    // The scale's four figures with two places, and the key under the chart.
    for (const char* figure : {"0.07", "0.13", "0.20", "0.27"}) dice.fontOf(QString::fromLatin1(figure));
    dice.fontOf(QStringLiteral("bars: relative frequency     line: probability"));
}

// The key's descenders ("q", "y", "p") stay on the canvas: painted on a
// taller image, nothing falls below the canvas's height.
TEST(ProbabilityBars, TheKeyEndsAboveTheCanvasBottom) {
    for (const QSizeF size : {QSizeF(600, 400), QSizeF(480, 330)}) {
        QImage image(size.toSize() + QSize(0, 30), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintBars(p, size, Experiment::Die, QList<std::int64_t>(6, 0));
        }
        const QImage below = image.copy(0, int(size.height()), image.width(), 30);
        EXPECT_EQ(pixelsOf(below, QColor(Qt::white).rgb()), below.width() * below.height()) << size.height();
    }
}

TEST(ProbabilityTree, MarksTheEventsPathsAndFirstBranches) {
    const QSizeF size(800, 400);
    const Bag bag{{3, 5}, false};
    // The middle of each first branch: marked in the event's colour or plain.
    auto firstBranchMarked = [&](const QImage& image, int i) {
        const QPointF mid = (QPointF(30, 200) + treeFirstNode(size, i)) / 2;
        return image.pixel(mid.toPoint()) == colours::branch;
    };
    const QImage zero = painted(size, [&](QPainter& p) { paintTree(p, size, bag, 0); });
    EXPECT_TRUE(firstBranchMarked(zero, 0));
    EXPECT_FALSE(firstBranchMarked(zero, 1));
    for (int event = 1; event < kEvents; ++event) {
        const QImage image = painted(size, [&](QPainter& p) { paintTree(p, size, bag, event); });
        EXPECT_TRUE(firstBranchMarked(image, 0) && firstBranchMarked(image, 1)) << event;
    }
    // A marked path has its dot beside the second pick.
    auto dot = [&](const QImage& image, int i, int j) {
        return image.pixel(QPointF(0.56 * 800 + 22, treeSecondNode(size, i, j).y()).toPoint()) == colours::branch;
    };
    const QImage three = painted(size, [&](QPainter& p) { paintTree(p, size, bag, 3); });
    EXPECT_TRUE(dot(three, 0, 0) && dot(three, 0, 1) && dot(three, 1, 0));
    EXPECT_FALSE(dot(three, 1, 1));
}

TEST(ProbabilityDrawings, OddSizesStayFiniteAndTinyOnesDrawNothing) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800)}) {
        test::CheckingPaintDevice bars, tree;
        {
            QPainter p(&bars);
            paintBars(p, size, Experiment::TwoDice, QList<std::int64_t>(11, 3));
        }
        {
            QPainter p(&tree);
            paintTree(p, size, Bag{{1, 1}, false}, 3);
        }
        EXPECT_EQ(bars.engine.notFinite + tree.engine.notFinite, 0) << size.width() << "×" << size.height();
        if (size.width() < 30) EXPECT_EQ(bars.engine.shapes + tree.engine.shapes + bars.engine.texts, 0);
    }
}

} // namespace
} // namespace qb::probability

#include "quillbrook_desktop/screens/tools/tool_art.h"

namespace qb::probability {
namespace {

TEST(ProbabilityTile, DieFaceAndGoldCounter) {
    QImage image(QSize(300, 200), QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(colours::tool));
    {
        QPainter p(&image);
        ToolArtCanvas canvas(p, QSizeF(300, 200));
        drawProbabilityTile(canvas);
    }
    EXPECT_EQ(image.pixelColor(150 + 56, 100 + 10), QColor::fromRgba(0xFFFFD27A));
    EXPECT_EQ(image.pixelColor(150 - 36, 100 + 20), QColor(Qt::white)); // the face between dots
    EXPECT_EQ(image.pixelColor(150 - 36, 100), QColor::fromRgba(colours::tool)); // the middle dot
}

} // namespace
} // namespace qb::probability
