#pragma once

#include "quillbrook/knowledge/knowledge_records.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QStackedWidget;
class QWebEngineProfile;
class QWebEngineView;

namespace qb {

// A video lesson played inside the program: a layer over the whole window,
// a black barrier at 87 % with a white card holding the player (the
// service's player page in the web view) and, under it, the title, the
// source, the vote and the save button. When the page asks for full screen
// the layer shows the player alone and the host window covers the monitor.
class VideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit VideoWindow(KbVideo video, QWidget* window);
    ~VideoWindow() override;

    // Whether the embedded web view can play here: its one persistent profile
    // ("webview" in the program's data folder, playback without a click)
    // loads a blank page. Checked once per process; a false answer stays.
    static QCoro::Task<bool> available();
    // Plays in a new window over the context's window when the web view is
    // available, else opens the watch page in the browser; completes when
    // the window closes.
    static QCoro::Task<void> play(QWidget* context, KbVideo video);
    // Makes play() the program's way to play videos.
    static void install();

    // The profile every embedded page shares (made on first use).
    static QWebEngineProfile* profile();
    // Tests: the folder that holds "webview" (the program's data folder
    // otherwise), and the cached answer of available() (none: ask again).
    static void setDataFolder(const QString& folder);
    static void setAvailableAnswer(std::optional<bool> answer);

    // clamp(window width − 120, 480, 1100).
    static int dialogWidth(int windowWidth);
    // The player at 16:9 inside a dialog of `width`, no taller than the
    // window's height less 200.
    static QSize playerSize(int dialogWidth, int windowHeight);

    const KbVideo& video() const { return video_; }
    bool ready() const { return ready_; }
    bool fullScreen() const { return fullScreen_; }
    const std::optional<QString>& error() const { return error_; }
    // The card (dialog) and player rectangles in this layer's coordinates.
    QRect cardRect() const { return card_; }
    QWidget* playerArea() const;
    QWebEngineView* webView() const { return view_; }

    // What the page's full-screen notices call.
    void setFullScreen(bool on);
    void closeWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> start();
    void setError(const QString& text);
    void place();

    KbVideo video_;
    bool ready_ = false;
    bool fullScreen_ = false;
    std::optional<QString> error_;
    QRect card_;
    QStackedWidget* player_;
    QWidget* spinner_;
    QWidget* failed_;
    QWebEngineView* view_ = nullptr;
    QWidget* info_;
};

} // namespace qb
