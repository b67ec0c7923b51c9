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

class StudyApp;

// A video lesson played inside the program: a layer over the whole window,
// a black barrier at 87 % with a white card holding the player (the
// service's player page in the web view) and, under it, the title, the
// source, the vote and the save button. When the page asks for full screen
// the layer shows the player alone and the host window covers the monitor.
class VideoWindow : public QWidget {
    Q_OBJECT
public:
    // `session`: the student's session the window was opened from, which
    // its save button and vote use and whose going closes it. The window
    // stands over the whole window, above the views that hand the session
    // down, so it is given it rather than looking for it.
    VideoWindow(KbVideo video, QWidget* window, StudyApp* session = nullptr);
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

    // The profile the lesson pages share and the check loads a blank page
    // in (made on first use).
    static QWebEngineProfile* profile();
    // The player's profile for the account whose folder this is ("webview"
    // inside it), so no account sees another's cookies; the shared profile
    // without an account.
    static QWebEngineProfile* profileFor(const QString& accountFolder);
    // Forgets the player's store of the account whose folder this is (its
    // profile closed first, then "webview" inside the folder deleted), when
    // another student signs in there; throws QbException when it could not
    // be deleted.
    static void forgetStore(const QString& accountFolder);

    // What a navigation of the player's page does: the window shows the
    // site of its player address only. A link to another site that the
    // user activated (clicked, or chose by key, just before) opens in the
    // browser instead; the page's own moves to another site (a script's, a
    // timer's, even soon after a click elsewhere on the page) are refused,
    // but for the ordinary redirects of the player's address (http to
    // https, the site's other names, YouTube's short address and consent
    // page), which play on. Frames inside the page (the embedded player) go
    // where they like.
    enum class Navigation { stay, browser, refuse };
    enum class Cause { user, page, redirect };
    static Navigation navigation(const QUrl& player, const QUrl& to, Cause cause, bool mainFrame);
    // How long after a click or key in the window a navigation counts as
    // the user's, as a browser's user activation lasts.
    static constexpr qint64 kUserActionMs = 5000;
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
    // Tab and Shift+Tab go round the window's own controls: the page behind
    // the barrier is out of reach while it is open.
    bool focusNextPrevChild(bool next) override;

private:
    // Watches the web view's input widgets, made as the page renders, for
    // the user's clicks and keys.
    void watchInput(QObject* child);
    QCoro::Task<void> start();
    void setError(const QString& text);
    void place();

    KbVideo video_;
    QString accountFolder_;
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
