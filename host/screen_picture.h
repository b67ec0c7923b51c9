#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

namespace qb::host {

// The size a screen picture is sent at: at most 1280 pixels wide, the height
// scaled in proportion and rounded (1920 x 1080 -> 1280 x 720, 3840 x 1080 ->
// 1280 x 360, 1366 x 768 -> 1280 x 720; 1280 x 1024 stays).
QSize screenPictureSize(QSize screen);

// The picture as JPEG at quality 62, scaled to screenPictureSize with smooth
// (bicubic-like) filtering and stored as 24-bit RGB. Empty when the picture is
// null or cannot be encoded.
QByteArray encodeScreenJpeg(const QImage& screen);

// One monitor's picture and its place on the virtual desktop.
struct ScreenGrab {
    QRect geometry;  // logical pixels, as the windowing system reports it
    QImage image;    // device pixels
};

// Joins the monitors' pictures into one picture of the virtual desktop, each
// at its place relative to the leftmost, topmost point (which may be negative).
// Null when there is nothing to join.
QImage composeScreens(const QList<ScreenGrab>& grabs);

} // namespace qb::host
