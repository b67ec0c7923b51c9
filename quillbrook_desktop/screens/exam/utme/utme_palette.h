#pragma once

#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QEasingCurve>
#include <QPalette>
#include <QRgb>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

// The colours and text sizes the UTME screens share (inside their sources
// only).
namespace qb::utme {

inline constexpr QRgb kBlue = 0xFF1668FF;
inline constexpr QRgb kGreen = 0xFF0E9F5D;
inline constexpr QRgb kPurple = 0xFF7A5AF8;
inline constexpr QRgb kOrange = 0xFFFF9F0A;
inline constexpr QRgb kRunningOrange = 0xFFFF9500;
inline constexpr QRgb kNoticeRed = 0xFFD92D20;
inline constexpr QRgb kWrongRed = 0xFFF04438;
inline constexpr QRgb kGold = 0xFFF5B700;
inline constexpr QRgb kGreyBlue = 0xFF667094;
inline constexpr QRgb kCyan = 0xFF19C2FF;
inline constexpr QRgb kViolet = 0xFF7A5AF8;
inline constexpr QRgb kYellow = 0xFFFFC53D;

inline TextStyle sized(TextStyle style, double size, int weight) {
    style.size = size;
    style.weight = weight;
    return style;
}

// A full page's ground: the page colour behind everything.
inline void fillWithPage(QWidget* page, const QString& name) {
    page->setObjectName(name);
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    page->setPalette(pal);
}

// Runs `onValue` from 0 to 1 over `ms` along `curve` (`loops` times, -1
// for ever) on an animation owned by `owner`, and returns it started.
inline QVariantAnimation* animate(QObject* owner, int ms, QEasingCurve curve, std::function<void(double)> onValue,
                                  int loops = 1) {
    auto* animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    animation->setLoopCount(loops);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [onValue = std::move(onValue)](const QVariant& v) { onValue(v.toDouble()); });
    animation->start();
    return animation;
}

} // namespace qb::utme
