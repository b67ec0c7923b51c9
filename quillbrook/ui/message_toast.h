#pragma once

#include <QRgb>
#include <QString>

class QWidget;

namespace qb {

// How long a toast stays, in milliseconds.
inline constexpr int kMessageToastMs = 4000;

// Shows a user-facing message briefly at the bottom of the active window.
void showMessageToast(const QString& message);
// The same in the window of `keepClear`, placed so that it does not cover
// that widget (the view the message is about); as above when it is null.
void showMessageToast(const QString& message, const QWidget* keepClear);
// The same, staying `ms` milliseconds.
void showMessageToast(const QString& message, const QWidget* keepClear, int ms);

// A page whose controls a toast never covers, even those in its scrolling
// body (Settings, where Sign out sits low): set this property to true on it.
inline constexpr const char* kToastKeepsClear = "qbToastKeepsClear";

// Hides the toast showing in the window of `keepClear` (or the active
// window), if any, and shows this one in its place; on a red background when
// `error` is set.
void replaceMessageToast(const QString& message, const QWidget* keepClear, bool error = false);

// How messages look. A plain toast uses its own grey; an application with a
// theme gives them its snack bars' look.
struct ToastLook {
    QRgb background = 0xE6101828;
    int radius = 10;
    int width = 520;
    QRgb errorBackground = 0xF0B42318;
};
void setMessageToastLook(const ToastLook& look);
const ToastLook& messageToastLook();

// Makes the guard show QbException messages as toasts.
void installToastMessageSink();

} // namespace qb
