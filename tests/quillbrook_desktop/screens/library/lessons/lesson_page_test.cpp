#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "testkit/fake_tessel_routes.h"
#include "lessons_fixture.h"

#include <QAbstractButton>
#include <QJsonDocument>

namespace qb::test {
namespace {

QStringList markupIn(QWidget* parent) {
    QStringList out;
    for (QbmView* view : parent->findChildren<QbmView*>()) out.append(view->markup());
    return out;
}

class LessonPageTest : public LessonsTest {
protected:
    void SetUp() override {
        LessonsTest::SetUp();
        LessonPage::playerAvailable() = []() -> QCoro::Task<bool> { co_return false; };
    }

    LessonPage* open(const LessonInfo& lesson) {
        auto* page = new LessonPage(lesson);
        host->push(page);
        EXPECT_TRUE(waitUntil([&] { return page->mode().has_value(); }));
        ScreenHost::settle();
        return page;
    }

    static QAbstractButton* button(QWidget* page, const QString& name) {
        return page->findChild<QAbstractButton*>(name);
    }
};

TEST_F(LessonPageTest, WithoutTheWebViewTheLessonsWordsShowNatively) {
    LessonPage* page = open(info(202));
    EXPECT_EQ(page->mode(), false);
    EXPECT_EQ(page->findChild<StyledLabel*>(QStringLiteral("lessonWhere"))->text(), QStringLiteral("MATHEMATICS · SS2"));
    auto* plain = page->findChild<PlainLesson*>();
    ASSERT_TRUE(plain);
    auto* notice = plain->findChild<Panel*>(QStringLiteral("plainNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(static_cast<StyledLabel*>(notice->child())->text().startsWith(
        QStringLiteral("This computer cannot show the lesson's drawings, animations and activities: its web view")));
    EXPECT_EQ(plain->findChild<StyledLabel*>(QStringLiteral("plainTitle"))->text(), QStringLiteral("Quadratic equations"));
    EXPECT_EQ(plain->findChild<StyledLabel*>(QStringLiteral("plainIntro"))->text(),
              QStringLiteral("Two roots from one formula"));
    EXPECT_EQ(plain->findChild<StyledLabel*>(QStringLiteral("blockHeading"))->text(), QStringLiteral("The formula"));
    // Text, callout and worked blocks in order, the slider and the stray
    // text left out, then the key points as bullets.
    EXPECT_EQ(markupIn(plain), (QStringList{"Roots of $ax^2+bx+c=0$.", "Check the **discriminant** first.",
                                            "Solve $x^2-5x+6=0$.", "1. Factorise: $(x-2)(x-3)=0$",
                                            "2. Each factor is zero", "**Answer:** $x=2$ or $x=3$",
                                            "- Two roots at most", "- Check by substituting"}));
    EXPECT_TRUE(plain->findChild<Panel*>(QStringLiteral("calloutBlock")));
    EXPECT_TRUE(plain->findChild<Panel*>(QStringLiteral("workedBlock")));
    // At most 780 px wide, in the middle of the page.
    QWidget* words = plain->findChild<QWidget*>(QStringLiteral("plainWords"));
    EXPECT_EQ(words->width(), PlainLesson::kMaxWidth);
    const int left = words->mapTo(plain->widget(), QPoint(0, 0)).x();
    EXPECT_NEAR(left, plain->widget()->width() - left - words->width(), 2);
}

TEST_F(LessonPageTest, TheAssistantHearsOfTheOpenLessonAndIsAskedAboutIt) {
    FakeTesselRoutes routes(session.service);
    routes.answer(FakeTesselRoutes::answerOf(Json{{"id", 1}, {"role", "tessel"}, {"text", "One idea at a time."}}));
    TesselUi ui(new Tessel(app->api()), false);
    TesselUi::setActive(&ui);

    QPointer<LessonPage> page = open(info(202));
    EXPECT_EQ(ui.lessonId, 202) << "a question asked while the lesson is open carries its id";
    auto* ask = button(page, QStringLiteral("askAboutLesson"));
    ASSERT_TRUE(ask) << "shown before the assistant has loaded";
    EXPECT_EQ(ask->text(), QStringLiteral("Ask Tessel about this lesson"));
    ask->click();
    // The panel opens beside the lesson, over its window.
    QWidget* beside = page->window()->findChild<QWidget*>(QStringLiteral("TesselBeside"));
    ASSERT_TRUE(beside);
    EXPECT_TRUE(beside->isVisible());
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 1; }));
    const Json body = parseJson(routes.asks()[0].body);
    EXPECT_EQ(body.value("question", std::string()), "Explain this lesson to me in simple words, one idea at a time.");
    EXPECT_EQ(body.value("lesson_id", qint64(0)), 202);
    ASSERT_TRUE(waitUntil([&] { return !ui.tessel().thinking(); }));

    // Closed, the lesson is no longer the assistant's business.
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(ui.lessonId, std::nullopt);

    // An assistant that said it is not there shows no button.
    routes.setState(FakeTesselRoutes::availableState({{"available", false}}));
    runTask(ui.tessel().load());
    ASSERT_TRUE(ui.tessel().loaded());
    LessonPage* other = open(info(203));
    EXPECT_FALSE(button(other, QStringLiteral("askAboutLesson")));
    EXPECT_EQ(ui.lessonId, 203);
    TesselUi::setActive(nullptr);
    host->stack().pop();
    ScreenHost::settle();
}

TEST_F(LessonPageTest, ALessonNotOnTheComputerSaysSo) {
    LessonInfo gone = info(202);
    gone.id = 999;
    LessonPage* page = open(gone);
    EXPECT_EQ(page->mode(), false);
    EXPECT_FALSE(page->lesson());
    EXPECT_TRUE(page->findChild<ComingPanel*>(QStringLiteral("missingLesson")));
    EXPECT_FALSE(page->findChild<Panel*>(QStringLiteral("plainNotice")));
}

TEST_F(LessonPageTest, NeighboursReplaceThePageAtTheEndsOfTheirLevel) {
    LessonPage* first = open(info(202));
    EXPECT_FALSE(button(first, QStringLiteral("beforeLesson")));
    ASSERT_TRUE(button(first, QStringLiteral("nextLesson")));
    EXPECT_EQ(button(first, QStringLiteral("nextLesson"))->toolTip(), QStringLiteral("Next: Circle theorems"));
    const int depth = host->stack().depth();

    QPointer<LessonPage> old(first);
    button(first, QStringLiteral("nextLesson"))->click();
    ScreenHost::settle();
    auto* last = qobject_cast<LessonPage*>(host->top());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->info().id, 203);
    EXPECT_EQ(host->stack().depth(), depth); // swapped, not stacked
    EXPECT_FALSE(old);
    ASSERT_TRUE(waitUntil([&] { return last->mode().has_value(); }));
    ScreenHost::settle();
    EXPECT_EQ(button(last, QStringLiteral("beforeLesson"))->toolTip(), QStringLiteral("Before: Quadratic equations"));
    EXPECT_FALSE(button(last, QStringLiteral("nextLesson")));
}

TEST_F(LessonPageTest, PractiseTheTopicOrHearThatThereIsNothingToPractise) {
    LessonPage* algebra = open(info(202));
    ASSERT_TRUE(button(algebra, QStringLiteral("practiseTopic")));
    button(algebra, QStringLiteral("practiseTopic"))->click();
    ScreenHost::settle();
    auto* practice = qobject_cast<PracticePage*>(host->top());
    ASSERT_TRUE(practice);
    EXPECT_EQ(practice->sitting().questionIds.size(), 10);

    host->stack().pop();
    ScreenHost::settle();
    ASSERT_EQ(host->top(), algebra);
    // A hidden subject offers no practice.
    runTask(app->setHiddenSubjects({2}));
    ScreenHost::settle();
    EXPECT_FALSE(button(algebra, QStringLiteral("practiseTopic")));

    // Geometry has no questions: no button, and a practice asked for all
    // the same (the bank changed under the page) ends in the snack bar.
    runTask(app->setHiddenSubjects({}));
    LessonPage* geometry = open(info(203));
    EXPECT_FALSE(button(geometry, QStringLiteral("practiseTopic")));
    geometry->practise();
    ScreenHost::settle();
    EXPECT_EQ(host->top(), geometry);
    EXPECT_EQ(toast(), LessonPage::noPracticeText());
}

TEST_F(LessonPageTest, WhatThePagePostsIsAnsweredByItsKind) {
    int toolsOpened = 0;
    LessonPage::setTools({{QStringLiteral("graph"), QStringLiteral("Graph plotter"), [&] {
                               ++toolsOpened;
                               auto* tool = new QWidget;
                               tool->setObjectName(QStringLiteral("graphTool"));
                               return tool;
                           }}});
    LessonPage* page = open(info(202));
    const auto post = [&](const Json& message) { page->heard(QString::fromUtf8(dumpJson(message))); };

    post(Json{{"do", "link"}, {"url", "file:///etc/passwd"}});
    post(Json{{"do", "link"}, {"url", "javascript:alert(1)"}});
    page->heard(QStringLiteral("not json {"));
    post(Json{{"do", "tool"}, {"tool", "no-such-tool"}});
    post(Json{{"do", "dance"}});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(toolsOpened, 0);
    EXPECT_EQ(host->top(), page);

    post(Json{{"do", "link"}, {"url", "https://example.org/lesson?x=1"}});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/lesson?x=1")));

    post(Json{{"do", "tool"}, {"tool", "graph"}});
    ScreenHost::settle();
    EXPECT_EQ(toolsOpened, 1);
    EXPECT_EQ(host->top()->objectName(), QStringLiteral("graphTool"));
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_EQ(host->top(), page);

    // Without a web view a "ready" sends nothing.
    post(Json{{"do", "ready"}});
    EXPECT_EQ(page->sent(), 0);
}

} // namespace
} // namespace qb::test
