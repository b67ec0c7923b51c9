#pragma once

#include "quillbrook_desktop/screens/tools/lab/lab_records.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"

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
// something on the banner.
template <typename Tool>
void expectToolAndTile(const QString& id, ToolDrawing draw) {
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
}

// Plays every demonstration of the scene's tool step by step and checks,
// after each step, that the named reading starts with the text given for it.
template <typename Scene>
void expectDemoReadings(Scene& s, const std::vector<std::vector<std::pair<const char*, QString>>>& said) {
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), said.size());
    for (std::size_t d = 0; d < demos.size(); ++d) {
        ASSERT_EQ(demos[d].steps.size(), said[d].size()) << d;
        for (std::size_t i = 0; i < said[d].size(); ++i) {
            s.play(demos[d].steps[i]);
            const QString got = s.text(said[d][i].first);
            EXPECT_TRUE(got.startsWith(said[d][i].second)) << d << ' ' << i << ": " << got.toStdString();
        }
    }
}

} // namespace qb::test
