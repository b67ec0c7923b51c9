#pragma once

#include "host/exam_keys.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

namespace qb::host {

class WindowPlatform;

// The program's one top-level window. It holds the application's root view
// and the state the window channel changes: full screen (with the state and
// geometry it came from), the exam lock and, through the platform, capture
// protection. While the exam lock is on, the window refuses to close.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    // Created hidden: 1280 x 800 logical pixels at (10, 10) within the
    // screen's available area (see initialPlacement), at least 1000 x 620,
    // titled "Quillbrook". Qt scales logical pixels for the monitor's DPI.
    explicit HostWindow(WindowPlatform& platform, QWidget* parent = nullptr);

    // Where the window opens on a screen whose free area (without panels
    // and taskbars) is `available`: 1280 x 800 at (10, 10) from its corner,
    // made smaller and moved so that it stays inside, though never below
    // the minimum size.
    static QRect initialPlacement(const QRect& available);
    ~HostWindow() override;

    // Places the application's root view over the whole window; the window
    // takes ownership.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // Shows the window maximised on the next turn of the event loop, once
    // its content is laid out, so the user never sees an empty window.
    void showWhenReady();

    // The window channel's operations.

    // Enters full screen over the whole monitor, saving the window state and
    // geometry, or restores exactly that state and geometry. Nothing when
    // unchanged or when the native window does not exist yet.
    void setFullScreen(bool on);
    // Turns the exam lock on or off: keyboard lock, the switching keys
    // swallowed, topmost band, close refused. Nothing when unchanged.
    void applyExamLock(bool on);
    // Keeps the window out of screen captures, or allows them again. Returns
    // false when this platform cannot do it.
    bool setProtected(bool on);
    bool isForeground() const;
    // JPEG of the whole virtual screen (see encodeScreenJpeg); empty when no
    // picture could be made.
    QByteArray captureScreenJpeg();

    bool fullScreenOn() const { return fullScreen_; }
    bool examLocked() const { return examLocked_; }
    // Whether the platform holds the keyboard lock (false when it could not
    // be taken, for example because another program holds a grab).
    bool keyboardHeld() const { return keyboardHeld_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void releaseExamLock();

    WindowPlatform& platform_;
    QPointer<QWidget> content_;
    ExamKeyFilter keyFilter_;
    bool fullScreen_ = false;
    bool examLocked_ = false;
    bool keyboardHeld_ = false;
    bool platformToldCreated_ = false;
    Qt::WindowStates savedState_;
    QByteArray savedGeometry_;
};

} // namespace qb::host
