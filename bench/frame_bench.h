#pragma once

#include "quillbrook/ui/fonts.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace qb::bench {

// A screen-sized image to paint frames into, with the program's fonts
// loaded: the fixture of a tool's frame benchmark.
struct FrameImage {
    FrameImage() : image(1280, 800, QImage::Format_ARGB32_Premultiplied) { loadFonts(fontsDirBesideProgram()); }
    QImage image;
};

// Paints one frame per iteration into `image`: `advance` (if given) moves
// the picture on first, outside the timing; then the image is filled white
// and `paint` draws on it, both timed. The "ms" counter is the time a frame
// took; "budget" is its share of a 16 ms frame.
inline void runFrames(benchmark::State& state, QImage& image, const std::function<void()>& advance,
                      const std::function<void(QPainter&, const QSizeF&)>& paint) {
    using Clock = std::chrono::steady_clock;
    const QSizeF size(image.size());
    Clock::duration spent{};
    for (auto _ : state) {
        if (advance) advance();
        const auto start = Clock::now();
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paint(p, size);
        }
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(image.constBits());
    }
    const double msPerFrame = std::chrono::duration<double, std::milli>(spent).count() / double(state.iterations());
    state.counters["ms"] = msPerFrame;
    state.counters["budget"] = msPerFrame / 16.0;
}

// The same, handing `paint` each frame's number, counted from 1.
inline void runNumberedFrames(benchmark::State& state, QImage& image,
                              const std::function<void(QPainter&, const QSizeF&, int)>& paint) {
    int frame = 0;
    runFrames(state, image, [&] { ++frame; }, [&](QPainter& p, const QSizeF& size) { paint(p, size, frame); });
}

} // namespace qb::bench
