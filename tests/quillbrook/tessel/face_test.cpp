#include "quillbrook/tessel/face.h"

#include "testkit/manual_animations.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace qb {
namespace {

QImage face(const QString& mood, double t, bool speaking = false, int size = 64) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintTesselFace(p, size, mood, t, speaking);
    return image;
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

enum Ink { kInk, kWhite, kOther };

// What a design point shows, after the breathing of phase t.
Ink at(const QImage& image, double x, double y, double t) {
    const double s = std::sin(1.3 * 2 * std::numbers::pi * t);
    const double k = 1 + 0.015 * s;
    const QColor c = image.pixelColor(int(32 + k * (x - 32)), int(40 + k * (y - 40 - 1.2 * s)));
    if (c.red() < 60 && c.green() < 60 && c.blue() < 90 && c.alpha() > 200) return kInk;
    if (c.red() > 225 && c.green() > 225 && c.blue() > 225) return kWhite;
    return kOther;
}

// Ink pixels down the left eye, left of its catch light.
int eyeHeight(const QImage& image) {
    int n = 0;
    for (int y = 20; y < 38; ++y)
        if (image.pixelColor(23, y).red() < 60 && image.pixelColor(23, y).alpha() > 200) ++n;
    return n;
}

TEST(TesselFace, EachMoodDrawsItsEyesAndMouth) {
    struct Probe {
        const char* mood;
        double x, y;
        Ink ink;
    };
    const std::vector<Probe> probes = {
        {"warm", 24, 29, kInk},     {"warm", 32, 42.5, kInk},   {"warm", 32, 38.5, kWhite}, {"warm", 24, 20, kWhite},
        {"cheer", 24, 27.5, kInk},  {"cheer", 24, 32, kWhite},  {"cheer", 32, 39, kInk},    {"cheer", 32, 45.5, kInk},
        {"proud", 24, 27.5, kInk},  {"proud", 32, 42.5, kInk},  {"proud", 32, 39, kWhite},
        {"calm", 24, 30.75, kInk},  {"calm", 24, 27, kWhite},   {"calm", 32, 41.75, kInk},  {"calm", 25, 40, kWhite},
        {"think", 26, 26.5, kInk},  {"think", 32, 41, kInk},    {"think", 32, 43.5, kWhite},
        {"encourage", 24, 20, kInk}, {"encourage", 24, 29, kInk}, {"encourage", 32, 39, kInk},
    };
    for (double t : {0.0, 0.965}) {
        for (const auto& p : probes) {
            if (t > 0 && (QLatin1String(p.mood) == "warm" || QLatin1String(p.mood) == "think" ||
                          QLatin1String(p.mood) == "encourage") && p.y < 32 && p.y > 25)
                continue; // open eyes blink: checked below
            EXPECT_EQ(at(face(p.mood, t), p.x, p.y, t), p.ink) << p.mood << " at " << p.x << "," << p.y << " t " << t;
        }
    }
    // The sparkle and the thought dots stand on the head's colours.
    const QColor sparkle = face("proud", 0).pixelColor(51, 14);
    EXPECT_GT(sparkle.red(), 200);
    EXPECT_LT(sparkle.blue(), 120);
    const QColor dot = face("think", 0).pixelColor(53, 5);
    const QColor plain = face("warm", 0).pixelColor(53, 5);
    EXPECT_GT(dot.green(), plain.green() + 40);
}

TEST(TesselFace, TheBlinkClosesTheEyesAndDropsTheCatchLights) {
    const QImage open = face("warm", 0);
    const QImage blink = face("warm", 0.965);
    EXPECT_GE(eyeHeight(open), 8);
    EXPECT_LE(eyeHeight(blink), 2);
    EXPECT_EQ(at(open, 25.2, 27.4, 0), kWhite) << "catch light";
    EXPECT_EQ(at(open, 22, 31, 0), kInk);
    EXPECT_EQ(at(blink, 25.2, 27.4, 0.965), kWhite);
    EXPECT_EQ(at(blink, 22, 31, 0.965), kWhite);
}

TEST(TesselFace, AnUnknownMoodIsWarmAndSpeakingOpensTheMouth) {
    EXPECT_EQ(face("sulky", 0.3), face("warm", 0.3));
    EXPECT_EQ(face("", 0), face("warm", 0));
    EXPECT_NE(face("warm", 0, true), face("warm", 0));
    EXPECT_EQ(at(face("calm", 0.25, true), 32, 41, 0.25), kInk);
}

TEST(TesselFace, WithoutMotionTheViewDrawsPhaseZero) {
    test::ManualAnimations animations;
    TesselFaceView view("warm", 64, true, false);
    EXPECT_FALSE(view.animating());
    EXPECT_EQ(view.phase(), 0);
    QImage grabbed(64, 64, QImage::Format_ARGB32_Premultiplied);
    grabbed.fill(Qt::transparent);
    view.render(&grabbed, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(grabbed, face("warm", 0, false)) << "still, and the mood's mouth while the voice plays";

    view.setMotion(true);
    settle(); // the animation registers on a later turn
    animations.advanceBy(TesselFaceView::kPeriodMs / 4);
    EXPECT_NEAR(view.phase(), 0.25, 0.02);
    view.setMotion(false);
    EXPECT_EQ(view.phase(), 0);
    view.setMotion(true);
    settle();
    EXPECT_NEAR(view.phase(), 0.25, 0.02) << "the clock starts again from where it stopped";
}

} // namespace
} // namespace qb
