#pragma once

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

// Checks the tools' tests share: the catalogue row and tile, and whether a
// drawing paints at all.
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

} // namespace qb::test
