#include "quillbrook_desktop/screens/library/lessons/lesson_web_view.h"

#include "quillbrook/core/completer.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/licences.h"
#include "quillbrook_desktop/screens/library/video_window.h"

#include <QFile>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <qcoro/qcorosignal.h>

#include <chrono>

namespace qb {

Q_LOGGING_CATEGORY(lcLessonView, "qb.lessons.view")

namespace {

// Gives the page `window.chrome.webview.postMessage(text)`: messages wait
// until the web channel is connected, then go to the bridge in order.
const char* const kShim = R"JS(
(function () {
  var queue = [], bridge = null;
  window.chrome = window.chrome || {};
  window.chrome.webview = {
    postMessage: function (message) {
      var text = typeof message === 'string' ? message : JSON.stringify(message);
      if (bridge) bridge.postMessage(text); else queue.push(text);
    }
  };
  function connect() {
    if (!(window.qt && window.qt.webChannelTransport)) { setTimeout(connect, 20); return; }
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
      bridge = channel.objects.lessonBridge;
      var waiting = queue; queue = [];
      waiting.forEach(function (text) { bridge.postMessage(text); });
    });
  }
  connect();
})();
)JS";

QString channelScript() {
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly)) throw QbException(QStringLiteral("The lesson page's channel is missing."));
    return QString::fromUtf8(library.readAll()) + QLatin1Char('\n') + QString::fromUtf8(kShim);
}

// The lesson's page: it stays on the installed page and opens no windows.
class LessonPlayerPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QUrl allowed;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        const bool ok = LessonWebView::allowsNavigation(allowed, url);
        if (!ok) qCInfo(lcLessonView) << "refused navigation to" << url.scheme();
        return ok;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString&) override {
        if (level == ErrorMessageLevel) qCWarning(lcLessonView) << "page:" << line << message;
        else qCDebug(lcLessonView) << "page:" << line << message;
    }
};

} // namespace

bool LessonWebView::allowsNavigation(const QUrl& installed, const QUrl& to) {
    const auto pageOnly = [](const QUrl& url) { return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery); };
    return installed.isValid() && installed.isLocalFile() && pageOnly(to) == pageOnly(installed);
}

LessonWebView::LessonWebView(QObject* parent) : LessonView(parent) {}

LessonWebView::~LessonWebView() {
    // The view before its page, and the page before the profile.
    delete view_.data();
    delete page_.data();
}

QWidget* LessonWebView::widget() { return view_; }

QWebEnginePage* LessonWebView::page() const { return page_; }

QCoro::Task<void> LessonWebView::initialise() {
    auto* page = new LessonPlayerPage(VideoWindow::profile(), this);
    page_ = page;
    bridge_ = new LessonBridge(this);
    connect(bridge_, &LessonBridge::posted, this, [this](const QString& text) { emit posted(text); });
    channel_ = new QWebChannel(this);
    channel_->registerObject(QStringLiteral("lessonBridge"), bridge_);
    page->setWebChannel(channel_);
    QWebEngineScript shim;
    shim.setName(QStringLiteral("lesson-bridge"));
    shim.setSourceCode(channelScript());
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shim.setWorldId(QWebEngineScript::MainWorld);
    shim.setRunsOnSubFrames(false);
    page->scripts().insert(shim);
    view_ = new QWebEngineView;
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    co_return;
}

void LessonWebView::setBackground(const QColor& color) {
    if (page_) page_->setBackgroundColor(color);
}

void LessonWebView::denyPopups() {
    // The page's createWindow gives no window, whatever asks.
    denyPopups_ = true;
}

QCoro::Task<void> LessonWebView::load(const QUrl& url) {
    QPointer<QWebEnginePage> page = page_;
    if (!page) throw QbException(QStringLiteral("The lesson page is not set up."));
    static_cast<LessonPlayerPage*>(page.data())->allowed = url;
    auto loading = qCoro(page.data(), &QWebEnginePage::loadFinished, std::chrono::seconds(60));
    page->load(url);
    const std::optional<bool> loaded = co_await std::move(loading);
    if (!loaded.value_or(false)) throw QbException(QStringLiteral("The lesson page did not load."));
}

void LessonWebView::runScript(const QString& script) {
    if (page_) page_->runJavaScript(script);
}

QCoro::Task<QVariant> LessonWebView::evaluate(const QString& script) {
    if (!page_) co_return QVariant();
    Completer<QVariant> done;
    page_->runJavaScript(script, [done](const QVariant& result) mutable { done.complete(result); });
    const std::optional<QVariant> result = co_await done.future();
    co_return result.value_or(QVariant());
}

void LessonWebView::install() {
    LessonPage::setViews([] { return std::make_shared<LessonWebView>(); });
    LessonPage::playerAvailable() = [] { return VideoWindow::available(); };
    Licences::addSource([] {
        const auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        return QList<LicenceEntry>{
            {{QStringLiteral("KaTeX"), QStringLiteral("mhchem for KaTeX")},
             read(QStringLiteral(":/lesson-licences/libjs-katex.txt"))},
            {{QStringLiteral("KaTeX fonts")}, read(QStringLiteral(":/lesson-licences/fonts-katex.txt"))},
        };
    });
}

} // namespace qb
