#pragma once

#include "quillbrook_desktop/lab/lab_records.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Checks the tools' tests share: the catalogue row and tile, whether a
// drawing paints at all, and the readings a demonstration leaves.
namespace qb::test {

// Fails unless the catalogue's row `id` opens a `Tool`.
template <typename Tool>
void expectToolView(const QString& id) {
    const auto* make = toolViewFor(id);
    ASSERT_NE(make, nullptr) << id.toStdString();
    std::unique_ptr<QWidget> view((*make)());
    EXPECT_NE(dynamic_cast<Tool*>(view.get()), nullptr) << id.toStdString();
}

// The catalogue tile of `id` drawn at 400 × 128 on an image of this colour.
inline QImage tileImage(const QString& id, Qt::GlobalColor ground = Qt::transparent) {
    QImage image(400, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter p(&image);
    ToolArt(id).paint(p, QSizeF(image.size()));
    return image;
}

// Whether `paint` changes any pixel of a white 1280 × 800 image.
inline bool drawsOnWhite(const std::function<void(QPainter&, const QSizeF&)>& paint) {
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QImage blank = image;
    {
        QPainter p(&image);
        paint(p, QSizeF(image.size()));
    }
    return image != blank;
}

// The catalogue's view for `id` makes a Tool, and the tile drawing paints
// something on the banner; returns the banner it drew on (320 × 140, black).
template <typename Tool>
QImage expectToolAndTile(const QString& id, ToolDrawing draw) {
    expectToolView<Tool>(id);
    QImage image(QSize(320, 140), QImage::Format_ARGB32);
    image.fill(Qt::black);
    const QImage blank = image;
    {
        QPainter p(&image);
        ToolArtCanvas canvas(p, QSizeF(320, 140));
        draw(canvas);
    }
    EXPECT_NE(image, blank) << id.toStdString();
    return image;
}

// How a reading is held against the text given for it.
enum class ReadingMatch { startsWith, equals, contains };

// Plays every demonstration of the scene's tool step by step (the scene's
// playDemos) and checks, after each step, the named reading against the text
// given for it: by default that it starts with it.
template <typename Scene>
void expectDemoReadings(Scene& s, const std::vector<std::vector<std::pair<const char*, QString>>>& said,
                        ReadingMatch match = ReadingMatch::startsWith) {
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), said.size());
    for (std::size_t d = 0; d < demos.size(); ++d) ASSERT_EQ(demos[d].steps.size(), said[d].size()) << d;
    s.playDemos(demos, [&](int d, int i) {
        const auto& [id, want] = said[std::size_t(d)][std::size_t(i)];
        const QString got = s.text(id);
        const bool ok = match == ReadingMatch::equals     ? got == want
                        : match == ReadingMatch::contains ? got.contains(want)
                                                          : got.startsWith(want);
        EXPECT_TRUE(ok) << d << ' ' << i << ' ' << id << ": " << got.toStdString() << " (wanted " << want.toStdString() << ')';
    });
}

// A reading a demonstration leaves after one of its steps.
struct DemoReading {
    int demo, step;
    const char* reading;
    const char* value;
};

// Plays the demonstrations from `first` on (the scene's playDemos) and checks
// each reading named for a step against its text, right after that step.
template <typename Scene>
void expectReadingsAt(Scene& s, const std::vector<LabDemo>& demos, const std::vector<DemoReading>& points,
                      std::size_t first = 0) {
    s.playDemos(
        demos,
        [&](int d, int k) {
            for (const DemoReading& point : points)
                if (point.demo == d && point.step == k)
                    EXPECT_EQ(s.text(point.reading).toStdString(), point.value) << d << "/" << k;
        },
        first);
}

// For a tool whose choice questions take one pick: picks a wrong option and
// checks that the verdict names the right one, the reading tells what was
// picked, the right option is marked and every option is locked.
template <typename Scene, typename Question>
void expectWrongPickLocksTheOptions(Scene& s, const Question& q) {
    auto options = s.panel()->options();
    ASSERT_EQ(options.size(), 4);
    const int right = int(q.choices->indexOf(q.correct));
    const int wrong = (right + 1) % 4;
    options[wrong]->click();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Not quite: ") + q.correct + u'.');
    EXPECT_EQ(s.text("their_answer"), q.choices->at(wrong) + QStringLiteral(", not right"));
    options = s.panel()->options();
    EXPECT_EQ(options[right]->fill(), QColor::fromRgba(0xFFECFDF3));
    EXPECT_EQ(options[right]->textColour(), QColor::fromRgba(0xFF05603A));
    EXPECT_EQ(options[wrong]->fill(), QColor::fromRgba(0xFFFFF1F3));
    for (auto* o : options) EXPECT_FALSE(o->isEnabled());
}

// One slider as a tool's Part lists it: its label, range, divisions and
// colour, and the value text it shows now.
struct SliderSpec {
    const char* label;
    double min, max;
    int divisions;
    QRgb colour;
    const char* shown;
};

// Fails unless each slider is on the scene as listed, its value typeable.
template <typename Scene>
void expectSliders(const Scene& s, const std::vector<SliderSpec>& sliders) {
    for (const SliderSpec& want : sliders) {
        const auto* row = s.row(QString::fromUtf8(want.label));
        ASSERT_NE(row, nullptr) << want.label;
        EXPECT_EQ(row->setup().min, want.min) << want.label;
        EXPECT_EQ(row->setup().max, want.max) << want.label;
        EXPECT_EQ(row->setup().divisions, want.divisions) << want.label;
        EXPECT_EQ(row->setup().colour, QColor::fromRgba(want.colour)) << want.label;
        EXPECT_TRUE(row->setup().typeable) << want.label;
        EXPECT_EQ(row->valueText(), QString::fromUtf8(want.shown)) << want.label;
    }
}

} // namespace qb::test
