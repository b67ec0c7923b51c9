#include "quillbrook_desktop/screens/library/video_window.h"

#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/folder_stores.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QChildEvent>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QSaveFile>
#include <QRegularExpression>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <chrono>

namespace qb {

namespace {

constexpr int kMargin = 24;
constexpr int kCardPadding = 20;
constexpr double kRadius = 18;

QString& dataFolderOverride() {
    static QString folder;
    return folder;
}

std::optional<bool>& cachedAnswer() {
    static std::optional<bool> answer;
    return answer;
}

} // namespace

// The player's page: it stays on the player's site and may not open
// windows of its own. Its site follows the ordinary redirects of its
// address.
class VideoPlayerPage : public QWebEnginePage {
public:
    VideoPlayerPage(QWebEngineProfile* profile, QUrl player, QObject* parent)
        : QWebEnginePage(profile, parent), player_(std::move(player)) {
        sinceInput_.invalidate();
        // The link under the pointer, or the one the keyboard's focus is on:
        // the engine names it as the status line would.
        connect(this, &QWebEnginePage::linkHovered, this, [this](const QString& url) { pointed_ = QUrl(url); });
    }

    // A click or key of the user's in the window: it activates the link it
    // was made on, if any.
    void noteUserInput() {
        activated_ = pointed_;
        sinceInput_.start();
    }

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        using Cause = VideoWindow::Cause;
        // Only the link the user's own click or key activated is the user's:
        // a page that moves itself soon after a click elsewhere (a timer, a
        // script) moves by itself, however soon.
        const bool userActed = sinceInput_.isValid() && sinceInput_.elapsed() <= VideoWindow::kUserActionMs;
        const bool userLink = userActed && type == NavigationTypeLinkClicked && activated_.isValid() &&
                              activated_.adjusted(QUrl::StripTrailingSlash) == url.adjusted(QUrl::StripTrailingSlash);
        const Cause cause = type == NavigationTypeRedirect ? Cause::redirect
                            : userLink                     ? Cause::user
                                                           : Cause::page;
        switch (VideoWindow::navigation(player_, url, cause, isMainFrame)) {
        case VideoWindow::Navigation::stay:
            if (isMainFrame && cause == Cause::redirect) player_ = url;
            return true;
        case VideoWindow::Navigation::browser:
            // One input opens one page.
            sinceInput_.invalidate();
            activated_.clear();
            (void)WebLinks::open(url.toString());
            return false;
        case VideoWindow::Navigation::refuse:
            qWarning("video window: refused to leave the player for %s", qPrintable(url.host()));
            return false;
        }
        return false;
    }

private:
    QUrl player_;
    QElapsedTimer sinceInput_;
    QUrl pointed_;
    QUrl activated_;
};

namespace {

int defaultPort(const QUrl& url) { return url.port(url.scheme() == u"https" ? 443 : 80); }

// A host without the "www." or "m." its site is also reached by.
QString bareHost(const QUrl& url) {
    QString host = url.host().toLower();
    for (const QLatin1String prefix : {QLatin1String("www."), QLatin1String("m.")})
        if (host.startsWith(prefix)) return host.mid(prefix.size());
    return host;
}

// The names YouTube's player answers under and sends its visitors to.
bool youTubeHost(const QString& bare) {
    static const QStringList hosts = {QStringLiteral("youtube.com"), QStringLiteral("youtu.be"),
                                      QStringLiteral("consent.youtube.com"), QStringLiteral("youtube-nocookie.com")};
    return hosts.contains(bare);
}

// A redirect the player's own address is ordinarily given: to https, to
// another name of the same site, or within YouTube's own addresses; never
// down to plain http.
bool ordinaryRedirect(const QUrl& from, const QUrl& to) {
    if (to.scheme() != u"https" && to.scheme() != from.scheme()) return false;
    const QString fromHost = bareHost(from), toHost = bareHost(to);
    if (fromHost == toHost) return to.scheme() != from.scheme() || defaultPort(to) == defaultPort(from);
    return youTubeHost(fromHost) && youTubeHost(toHost) && defaultPort(to) == 443;
}

} // namespace

VideoWindow::Navigation VideoWindow::navigation(const QUrl& player, const QUrl& to, Cause cause, bool mainFrame) {
    if (!mainFrame) return Navigation::stay;
    const bool web = WebLinks::isWebAddress(to);
    const bool sameSite = web && WebLinks::isWebAddress(player) && to.scheme() == player.scheme() &&
                          to.host().compare(player.host(), Qt::CaseInsensitive) == 0 &&
                          defaultPort(to) == defaultPort(player);
    if (sameSite) return Navigation::stay;
    if (cause == Cause::redirect && web && WebLinks::isWebAddress(player) && ordinaryRedirect(player, to))
        return Navigation::stay;
    return web && cause == Cause::user ? Navigation::browser : Navigation::refuse;
}

// ---- The web view's environment -------------------------------------------------------

// Qt Gui's setter of the context that every OpenGL context of the process
// shares with; exported by Qt Gui, declared only in its private headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The web engine draws through OpenGL contexts shared with the window's. Qt
// makes the shared context while its application object starts when asked
// before, which loads the OpenGL driver ahead of the first window and keeps
// it in memory for every run; the host asks only afterwards, and the context
// is made here, before the first web profile, as Qt would have made it. It
// lives until the process ends: the engine holds it until its own late
// shutdown.
void shareOpenGlWithWebViews() {
    // Only where the host asked for sharing (it sets the attribute after
    // its application object, so Qt made nothing yet).
    if (QOpenGLContext::globalShareContext() || !QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) return;
    static bool tried = false; // once: where it fails, it fails again
    if (tried) return;
    tried = true;
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Without OpenGL (the offscreen platform, a bare server) the engine
    // composites in software, as it did when Qt could not make the context.
    if (context->create()) qt_gl_set_global_share_context(context);
    else delete context;
}

} // namespace

void VideoWindow::setDataFolder(const QString& folder) { dataFolderOverride() = folder; }

void VideoWindow::setAvailableAnswer(std::optional<bool> answer) { cachedAnswer() = answer; }

QWebEngineProfile* VideoWindow::profile() {
    static QPointer<QWebEngineProfile> shared;
    if (shared) return shared;
    shareOpenGlWithWebViews();
    const QString base = dataFolderOverride().isEmpty() ? AccountManager::defaultDataFolder() : dataFolderOverride();
    const QString folder = QDir(base).filePath(QStringLiteral("webview"));
    QDir().mkpath(folder);
    // A named profile keeps its storage on disk, never in the temporary folder.
    auto* p = new QWebEngineProfile(QStringLiteral("quillbrook"), QCoreApplication::instance());
    p->setPersistentStoragePath(folder);
    p->setCachePath(QDir(folder).filePath(QStringLiteral("cache")));
    // A lesson starts without a click.
    p->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    p->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    shared = p;
    return p;
}

namespace {

// The profiles made for account folders, by folder.
QHash<QString, QPointer<QWebEngineProfile>>& profilesMade() {
    static QHash<QString, QPointer<QWebEngineProfile>> made;
    return made;
}

} // namespace

namespace {

// The file in an account's "webview" that names the player's store in it.
constexpr auto kStoreName = "store";

// The folder of the account's player store: "webview/<name>", the name kept
// in "webview/store" and made anew once a student's store is forgotten. A
// profile being closed may still write to its own folder for a moment; the
// next student's store is another folder, so none of that is ever read, and
// whatever else "webview" holds (such a folder, or what an older version
// kept there) is removed as the store is opened.
QString playerStore(const QString& accountFolder) {
    const QDir webview(QDir(accountFolder).filePath(QStringLiteral("webview")));
    QDir().mkpath(webview.path());
    const QString namePath = webview.filePath(QString::fromLatin1(kStoreName));
    QString name;
    if (QFile kept(namePath); kept.open(QIODevice::ReadOnly)) name = QString::fromLatin1(kept.read(64)).trimmed();
    static const QRegularExpression valid(QStringLiteral("^[0-9a-f]{32}$"));
    if (!valid.match(name).hasMatch()) {
        name = QUuid::createUuid().toString(QUuid::Id128);
        QSaveFile out(namePath);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(name.toLatin1());
            out.commit();
        }
    }
    for (const QFileInfo& entry :
         webview.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == name || entry.fileName() == QLatin1String(kStoreName)) continue;
        if (entry.isDir() && !entry.isSymLink()) QDir(entry.filePath()).removeRecursively();
        else QFile::remove(entry.filePath());
    }
    return webview.filePath(name);
}

} // namespace

QWebEngineProfile* VideoWindow::profileFor(const QString& accountFolder) {
    if (accountFolder.isEmpty()) return profile();
    auto& made = profilesMade();
    if (QWebEngineProfile* p = made.value(accountFolder)) return p;
    shareOpenGlWithWebViews();
    const QString folder = playerStore(accountFolder);
    // Named after the folder, so two accounts never share a store on disk.
    const QString name = QStringLiteral("quillbrook-") +
        QString::fromLatin1(QCryptographicHash::hash(QDir(accountFolder).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha256).toHex().left(24));
    auto* p = new QWebEngineProfile(name, QCoreApplication::instance());
    p->setPersistentStoragePath(folder);
    p->setCachePath(QDir(folder).filePath(QStringLiteral("cache")));
    p->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    p->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    made.insert(accountFolder, p);
    return p;
}

void VideoWindow::forgetStore(const QString& accountFolder) {
    // Closed first: a live profile keeps cookies and local storage in memory
    // and writes them back. Whatever it held in memory is dropped with it,
    // so nothing of the student it served can be written back after.
    if (QPointer<QWebEngineProfile> live = profilesMade().take(accountFolder)) {
        // Its disk cache is in the store's folder, removed below. Clearing
        // it here would start a clear that the profile's end does not wait
        // for, and the web engine's finishing it reads the profile as it is
        // taken apart.
        live->cookieStore()->deleteAllCookies();
        live->clearAllVisitedLinks();
        delete live.data();
    }
    // Without its name the store is never opened again: the next student's
    // player starts a store of its own, whatever the closing profile still
    // writes to this one.
    const QDir webview(QDir(accountFolder).filePath(QStringLiteral("webview")));
    const QString namePath = webview.filePath(QString::fromLatin1(kStoreName));
    if (QFile::exists(namePath) && !QFile::remove(namePath))
        throw QbException(
            QStringLiteral("What the last student's video player kept on this computer could not be deleted."));
    // Gone now where it can be; what the closing profile still held open goes
    // when the next store is opened.
    QDir(webview).removeRecursively();
}

QCoro::Task<bool> VideoWindow::available() {
    if (cachedAnswer()) co_return *cachedAnswer();
    bool ok = false;
    try {
        auto* page = new QWebEnginePage(profile());
        page->setUrl(QUrl(QStringLiteral("about:blank")));
        auto loading = qCoro(page, &QWebEnginePage::loadFinished, std::chrono::seconds(30));
        const std::optional<bool> loaded = co_await std::move(loading);
        ok = loaded.value_or(false);
        page->deleteLater();
    } catch (...) {
        ok = false;
    }
    // Another check may have answered meanwhile: the first answer stays.
    if (!cachedAnswer()) cachedAnswer() = ok;
    co_return *cachedAnswer();
}

QCoro::Task<void> VideoWindow::play(QWidget* context, KbVideo video) {
    QPointer<QWidget> caller(context);
    auto checking = available();
    const bool ok = co_await std::move(checking);
    if (!ok) {
        WebLinks::open(video.url);
        co_return;
    }
    if (!caller || !caller->isVisible()) co_return;
    QPointer<VideoWindow> shown = new VideoWindow(std::move(video), caller->window(), AppScope::maybeRead(caller));
    shown->show();
    shown->raise();
    shown->setFocus();
    if (!shown) co_return;
    auto closing = qCoro(shown.data(), &QObject::destroyed);
    co_await std::move(closing);
}

void VideoWindow::install() {
    setVideoPlayer([](QWidget* context, KbVideo video) { return play(context, std::move(video)); });
    // The player's web store is the student's: it goes with their data.
    setFolderStoreForgetter(QStringLiteral("video player"), &VideoWindow::forgetStore);
}

int VideoWindow::dialogWidth(int windowWidth) { return std::clamp(windowWidth - 120, 480, 1100); }

QSize VideoWindow::playerSize(int dialogWidth, int windowHeight) {
    const int inner = dialogWidth - 2 * kCardPadding;
    int height = inner * 9 / 16;
    const int most = std::max(0, windowHeight - 200);
    int width = inner;
    if (height > most) {
        height = most;
        width = height * 16 / 9;
    }
    return QSize(width, height);
}

// ---- The window ------------------------------------------------------------------------

VideoWindow::VideoWindow(KbVideo video, QWidget* window, StudyApp* session)
    : QWidget(window), video_(std::move(video)) {
    setObjectName(QStringLiteral("videoWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    AppScope::provide(this, session);
    if (session) {
        accountFolder_ = session->accountFolder();
        // The window is the session's: signing out closes it.
        connect(session, &QObject::destroyed, this, [this] { closeWindow(); });
    }
    setFocusPolicy(Qt::StrongFocus);
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }

    player_ = new QStackedWidget(this);
    player_->setObjectName(QStringLiteral("playerArea"));
    player_->setAutoFillBackground(true);
    QPalette black = player_->palette();
    black.setColor(QPalette::Window, Qt::black);
    player_->setPalette(black);

    spinner_ = new QWidget;
    auto* spinRow = new QHBoxLayout(spinner_);
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(120, 6);
    spinRow->addStretch(1);
    spinRow->addWidget(busy);
    spinRow->addStretch(1);
    player_->addWidget(spinner_);

    failed_ = new QWidget;
    failed_->setObjectName(QStringLiteral("videoFailed"));
    auto* failColumn = new QVBoxLayout(failed_);
    failColumn->addStretch(1);
    auto* failText = new StyledLabel(QStringLiteral("The video could not play here."),
                                     Qb::text(QColor(255, 255, 255, 179)));
    failText->setAlignment(Qt::AlignCenter);
    failColumn->addWidget(failText);
    auto* watch = libraryButton(QStringLiteral("Watch on YouTube"), QStringLiteral("open_in_new"),
                                int(ButtonKind::filled), QStringLiteral("watchOnYouTube"));
    connect(watch, &QPushButton::clicked, this, guard([this](auto&&...) { WebLinks::open(video_.url); }, "watch"));
    failColumn->addWidget(watch, 0, Qt::AlignHCenter);
    failColumn->addStretch(1);
    player_->addWidget(failed_);

    info_ = new QWidget(this);
    info_->setObjectName(QStringLiteral("videoInfo"));
    auto* row = new QHBoxLayout(info_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new StyledLabel(video_.title, Qb::title());
    title->setObjectName(QStringLiteral("videoTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    texts->addWidget(title);
    auto* source = new StyledLabel(videoSourceLine(video_), Qb::small());
    source->setObjectName(QStringLiteral("videoSource"));
    texts->addWidget(source);
    texts->addWidget(new VideoVote(video_, Qb::small()));
    row->addLayout(texts, 1);
    row->addWidget(new VideoSaveButton(video_, nullptr, QColor::fromRgba(library::kInk), true), 0, Qt::AlignTop);
    auto* youtube = libraryButton(QStringLiteral("YouTube"), QStringLiteral("open_in_new"), int(ButtonKind::text),
                                  QStringLiteral("openYouTube"));
    connect(youtube, &QPushButton::clicked, this, guard([this](auto&&...) { WebLinks::open(video_.url); }, "youtube"));
    row->addWidget(youtube, 0, Qt::AlignTop);
    auto* close = libraryIconButton(QStringLiteral("close"), QColor::fromRgba(library::kInk), 22,
                                    QStringLiteral("Close"), QStringLiteral("closeVideo"));
    connect(close, &QToolButton::clicked, this, guard([this](auto&&...) { closeWindow(); }, "close the video"));
    row->addWidget(close, 0, Qt::AlignTop);

    place();
    spawn(start(), "start the video");
}

VideoWindow::~VideoWindow() {
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    // The host window is never left full screen.
    if (fullScreen_) spawn(AppWindow::videoFullScreen(false), "leave full screen");
}

QWidget* VideoWindow::playerArea() const { return player_; }

QCoro::Task<void> VideoWindow::start() {
    const QUrl address(video_.playUrl.trimmed(), QUrl::StrictMode);
    if (!WebLinks::isWebAddress(address)) {
        setError(QStringLiteral("The player's address is not a web address."));
        co_return;
    }
    try {
        auto* page = new VideoPlayerPage(profileFor(accountFolder_), address, this);
        page->setBackgroundColor(Qt::black);
        connect(page, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
            request.accept();
            setFullScreen(request.toggleOn());
        });
        connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (!ok) setError(QStringLiteral("The player did not load."));
        });
        view_ = new QWebEngineView;
        view_->setObjectName(QStringLiteral("videoWebView"));
        // The view renders into child widgets it makes as the page shows:
        // the user's clicks and keys arrive there.
        view_->installEventFilter(this);
        for (QObject* child : view_->children()) watchInput(child);
        view_->setPage(page);
        player_->addWidget(view_);
        page->load(address);
        ready_ = true;
        if (!error_) player_->setCurrentWidget(view_);
    } catch (const std::exception& e) {
        setError(QString::fromUtf8(e.what()));
    }
    co_return;
}

void VideoWindow::setError(const QString& text) {
    error_ = text;
    player_->setCurrentWidget(failed_);
}

void VideoWindow::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    spawn(AppWindow::videoFullScreen(on), "video full screen");
    place();
    update();
}

void VideoWindow::closeWindow() {
    hide();
    deleteLater();
}

void VideoWindow::place() {
    if (fullScreen_) {
        card_ = rect();
        info_->hide();
        player_->setGeometry(rect());
        return;
    }
    info_->show();
    const int width = dialogWidth(this->width());
    const QSize player = playerSize(width, height());
    const int infoHeight = info_->sizeHint().height();
    const int cardHeight = std::min(height() - 2 * kMargin, kCardPadding + player.height() + 16 + infoHeight + kCardPadding);
    card_ = QRect((this->width() - width) / 2, std::max(kMargin, (height() - cardHeight) / 2), width, cardHeight);
    player_->setGeometry(card_.x() + (width - player.width()) / 2, card_.y() + kCardPadding, player.width(),
                         player.height());
    info_->setGeometry(card_.x() + kCardPadding, player_->geometry().bottom() + 1 + 16, width - 2 * kCardPadding,
                       infoHeight);
}

void VideoWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (fullScreen_) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.fillRect(rect(), QColor(0, 0, 0, int(std::round(0.87 * 255))));
    QPainterPath card;
    card.addRoundedRect(card_, kRadius, kRadius);
    p.fillPath(card, Qt::white);
}

void VideoWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void VideoWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (fullScreen_ && view_) {
            view_->page()->triggerAction(QWebEnginePage::ExitFullScreen);
            setFullScreen(false);
        } else {
            closeWindow();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

bool VideoWindow::focusNextPrevChild(bool next) {
    QList<QWidget*> stops;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            stops.append(w);
    if (stops.isEmpty()) {
        setFocus(Qt::TabFocusReason);
        return true;
    }
    QWidget* focus = window()->focusWidget();
    const qsizetype at = stops.indexOf(focus);
    qsizetype to = 0;
    if (at < 0) to = next ? 0 : stops.size() - 1;
    else to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void VideoWindow::watchInput(QObject* child) {
    if (child->isWidgetType()) child->installEventFilter(this);
}

bool VideoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    if (view_ && watched == view_ && event->type() == QEvent::ChildAdded)
        watchInput(static_cast<QChildEvent*>(event)->child());
    if (view_ && watched != parentWidget()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            if (auto* page = dynamic_cast<VideoPlayerPage*>(view_->page())) page->noteUserInput();
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qb
