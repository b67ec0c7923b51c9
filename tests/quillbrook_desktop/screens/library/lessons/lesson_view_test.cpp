// The lesson page in the real web view: Chromium under Xvfb.
#include "quillbrook_desktop/screens/library/lessons/lesson_web_view.h"

#include "quillbrook/core/completer.h"
#include "quillbrook/ui/licences.h"
#include "quillbrook_desktop/screens/library/video_window.h"
#include "lessons_fixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWebEngineView>

namespace qb::test {
namespace {

// A web view that counts the scripts the lesson page runs in it.
class CountingView : public LessonWebView {
public:
    explicit CountingView(int* scripts) : scripts_(scripts) {}
    void runScript(const QString& script) override {
        ++*scripts_;
        LessonWebView::runScript(script);
    }

private:
    int* scripts_;
};

class LessonViewTest : public LessonsTest {
protected:
    static void SetUpTestSuite() {
        static QTemporaryDir data;
        VideoWindow::setDataFolder(data.path());
    }

    void SetUp() override {
        LessonsTest::SetUp();
        LessonPage::playerAvailable() = [] { return VideoWindow::available(); };
        LessonPage::setViews([this] {
            auto view = std::make_shared<CountingView>(&scripts);
            made = view.get();
            return view;
        });
    }

    void TearDown() override {
        LessonPage::setViews(nullptr);
        LessonsTest::TearDown();
    }

    // Opens the lesson and waits for the web view to show it.
    LessonPage* play(qint64 id) {
        auto* page = new LessonPage(info(id));
        host->push(page);
        EXPECT_TRUE(waitUntil([&] { return page->mode().has_value(); }, 90000));
        EXPECT_EQ(page->mode(), true) << "the web view did not start";
        return page;
    }

    // Plays the lesson and waits until the page has drawn it both times the
    // program sends it (on the page's "ready" and after the start's pause),
    // so nothing the program sends lands after what a test then asks of it.
    LessonPage* playShown(qint64 id) {
        LessonPage* page = play(id);
        EXPECT_TRUE(waitUntil([&] {
            return page->sent() >= 2 &&
                   read(page, QStringLiteral("Number(document.body.getAttribute('data-shown'))")).toInt() >= page->sent();
        }, 60000)) << "the lesson was not shown twice";
        return page;
    }

    QVariant read(LessonPage* page, const QString& script) {
        return runTask(static_cast<LessonWebView*>(page->view())->evaluate(script));
    }

    void postFromPage(LessonPage* page, const QString& text) {
        read(page, QStringLiteral("window.chrome.webview.postMessage(%1); true").arg(text));
    }

    int scripts = 0;
    QPointer<LessonView> made;
};

TEST_F(LessonViewTest, ThePageSaysReadyAndShowsTheLessonAgainWithoutHarm) {
    // "ready" comes through the channel and the lesson is sent.
    LessonPage* page = playShown(202);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(read(page, QStringLiteral("document.querySelector('h1').textContent")).toString(),
              QStringLiteral("Quadratic equations"));
    // The mathematics is typeset by KaTeX, not left as source.
    EXPECT_GE(read(page, QStringLiteral("document.querySelectorAll('.katex').length")).toInt(), 5);
    EXPECT_EQ(read(page, QStringLiteral("document.querySelectorAll('.math.raw, .katex-error').length")).toInt(), 0);
    EXPECT_EQ(read(page, QStringLiteral("Array.from(document.querySelectorAll('.key-points li'))"
                                        ".map(function (li) { return li.textContent; }).join('|')"))
                  .toString(),
              QStringLiteral("Two roots at most|Check by substituting"));
    // Text, callout and worked: the slider and the stray entry are left out.
    EXPECT_EQ(read(page, QStringLiteral("document.querySelectorAll('.block').length")).toInt(), 3);
    // KaTeX's own font came from the installed files.
    EXPECT_TRUE(waitUntil([&] {
        return read(page, QStringLiteral("document.fonts.check('16px KaTeX_Main')")).toBool();
    }));

    const int before = read(page, QStringLiteral("Number(document.body.getAttribute('data-shown'))")).toInt();
    page->show();
    ASSERT_TRUE(waitUntil([&] {
        return read(page, QStringLiteral("Number(document.body.getAttribute('data-shown'))")).toInt() == before + 1;
    }));
    EXPECT_EQ(read(page, QStringLiteral("document.querySelectorAll('h1').length")).toInt(), 1);
    EXPECT_EQ(read(page, QStringLiteral("document.querySelectorAll('.key-points').length")).toInt(), 1);
}

TEST_F(LessonViewTest, MessagesFromThePageOpenOnlyWebLinksAndKnownTools) {
    LessonPage::setTools({{QStringLiteral("graph"), QStringLiteral("Graph plotter"), [] {
                               auto* tool = new QWidget;
                               tool->setObjectName(QStringLiteral("graphTool"));
                               return tool;
                           }}});
    LessonPage* page = playShown(202);
    ASSERT_FALSE(HasFailure());
    // The lesson links no tool: "Try it yourself" does not list the program's.
    EXPECT_EQ(read(page, QStringLiteral("document.querySelectorAll('button.tool').length")).toInt(), 0);
    // A lesson that links the graph plotter twice and a tool the program
    // does not have lists the plotter once, after its own block.
    read(page, QStringLiteral(
                   "window.QBLesson.show({title: 'Graphs', openTools: true,"
                   " tools: {graph: 'Graph plotter', units: 'Unit converter'},"
                   " blocks: [{type: 'tool', tool: 'graph'}, {type: 'tool', tool: 'graph'},"
                   " {type: 'tool', tool: 'no-such-tool'}]}); true"));
    ASSERT_TRUE(waitUntil([&] { return read(page, QStringLiteral("document.querySelectorAll('.tools button.tool').length")).toInt() == 1; }));
    EXPECT_EQ(read(page, QStringLiteral("document.querySelector('.tools button.tool').getAttribute('data-tool')")).toString(),
              QStringLiteral("graph"));

    postFromPage(page, QStringLiteral("JSON.stringify({do: 'link', url: 'file:///etc/passwd'})"));
    postFromPage(page, QStringLiteral("'not JSON at all'"));
    postFromPage(page, QStringLiteral("JSON.stringify({do: 'tool', tool: 'no-such-tool'})"));
    postFromPage(page, QStringLiteral("JSON.stringify({do: 'link', url: 'https://example.org/more'})"));
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/more"))});
    EXPECT_EQ(host->top(), page);

    // The page's tool button opens the tool over the lesson; closing returns.
    read(page, QStringLiteral("document.querySelector('button.tool').click(); true"));
    ASSERT_TRUE(waitUntil([&] { return host->top()->objectName() == QStringLiteral("graphTool"); }));
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_EQ(host->top(), page);
}

TEST_F(LessonViewTest, ClosingBeforeReadyLeavesNothingBehind) {
    auto* page = new LessonPage(info(202));
    host->push(page);
    // Closed as soon as its web view exists, before the page has loaded.
    ASSERT_TRUE(waitUntil([&] { return !made.isNull(); }, 90000));
    EXPECT_FALSE(page->mode().has_value());
    QPointer<LessonPage> gone(page);
    host->stack().pop();
    ASSERT_TRUE(waitUntil([&] { return gone.isNull() && made.isNull(); }, 90000));
    ScreenHost::settle();
    EXPECT_EQ(scripts, 0);
    EXPECT_TRUE(host->findChildren<QWebEngineView*>().isEmpty());
    for (QWidget* w : QApplication::allWidgets()) EXPECT_FALSE(qobject_cast<QWebEngineView*>(w));
}

TEST(LessonViewNavigation, OnlyTheInstalledPageLoads) {
    const QUrl page = QUrl::fromLocalFile(QStringLiteral("/data/lesson-player/lesson.html"));
    const QList<std::pair<QString, bool>> cases{
        {QStringLiteral("file:///data/lesson-player/lesson.html"), true},
        {QStringLiteral("file:///data/lesson-player/lesson.html#key-points"), true},
        {QStringLiteral("file:///data/lesson-player/notes.js"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("https://example.org/lesson.html"), false},
        {QStringLiteral("qrc:/lesson-player/lesson.html"), false},
        {QStringLiteral("about:blank"), false},
    };
    for (const auto& [to, allowed] : cases)
        EXPECT_EQ(LessonWebView::allowsNavigation(page, QUrl(to)), allowed) << to.toStdString();
    EXPECT_FALSE(LessonWebView::allowsNavigation(QUrl(), QUrl()));
}

TEST(LessonViewLicences, KatexAndItsFontsAreListed) {
    Licences::reset();
    LessonWebView::install();
    QStringList packages;
    bool texts = true;
    for (const LicenceEntry& entry : Licences::all()) {
        packages += entry.packages;
        texts = texts && entry.text.contains(QStringLiteral("KaTeX"));
    }
    EXPECT_TRUE(packages.contains(QStringLiteral("KaTeX")));
    EXPECT_TRUE(packages.contains(QStringLiteral("KaTeX fonts")));
    EXPECT_TRUE(texts);
    Licences::reset();
    LessonPage::setViews(nullptr);
}

} // namespace
} // namespace qb::test
