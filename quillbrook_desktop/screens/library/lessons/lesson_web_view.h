#pragma once

#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"

#include <QPointer>
#include <QUrl>

class QWebChannel;
class QWebEnginePage;
class QWebEngineView;

namespace qb {

// What the lesson page's script reaches through the web channel: the page
// posts its messages (JSON text) here.
class LessonBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void postMessage(const QString& message) { emit posted(message); }

signals:
    void posted(const QString& message);
};

// The lesson page's web view over Qt WebEngine, in the profile the video
// window uses. The page may show only the installed page: every other
// navigation and every new window is refused. Its script posts through
// `window.chrome.webview.postMessage(text)`, a shim over the web channel.
class LessonWebView : public LessonView {
    Q_OBJECT
public:
    explicit LessonWebView(QObject* parent = nullptr);
    ~LessonWebView() override;

    QWidget* widget() override;
    QCoro::Task<void> initialise() override;
    void setBackground(const QColor& color) override;
    void denyPopups() override;
    QCoro::Task<void> load(const QUrl& url) override;
    void runScript(const QString& script) override;

    QWebEnginePage* page() const;
    // Runs a script in the page and gives its result (for tests and
    // checks).
    QCoro::Task<QVariant> evaluate(const QString& script);

    // Whether the page may go to `to`: only the installed page itself (its
    // fragment and query aside) is ever loaded.
    static bool allowsNavigation(const QUrl& installed, const QUrl& to);

    // Makes the program's lesson pages play in this web view, when
    // VideoWindow::available says it runs, and lists KaTeX's licences.
    static void install();

private:
    QPointer<QWebEngineView> view_;
    QPointer<QWebEnginePage> page_;
    QWebChannel* channel_ = nullptr;
    LessonBridge* bridge_ = nullptr;
    bool denyPopups_ = false;
};

} // namespace qb
