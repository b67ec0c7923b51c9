#include "quillbrook_desktop/screens/study/mistakes_view.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/json.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

// Chemistry (7) 201-204, Physics (8) 801-802, Biology (9, hidden) 901, and
// Geography (10) with 25 questions 1001-1025.
QList<test::PackBuilder> mistakePacks() {
    test::PackBuilder chemistry(7, QStringLiteral("full"), 41);
    chemistry.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry")).topic(1, QStringLiteral("Acids"));
    for (qint64 id : {201, 202, 203, 204}) chemistry.question(test::choiceQuestion(id, {1}));
    test::PackBuilder physics(8, QStringLiteral("full"), 41);
    physics.subject(QStringLiteral("Physics"), QStringLiteral("physics")).topic(5, QStringLiteral("Motion"));
    for (qint64 id : {801, 802}) physics.question(test::choiceQuestion(id, {5}));
    test::PackBuilder biology(9, QStringLiteral("full"), 41);
    biology.subject(QStringLiteral("Biology"), QStringLiteral("biology")).topic(6, QStringLiteral("Cells"));
    biology.question(test::choiceQuestion(901, {6}));
    test::PackBuilder geography(10, QStringLiteral("full"), 41);
    geography.subject(QStringLiteral("Geography"), QStringLiteral("geography")).topic(7, QStringLiteral("Maps"));
    for (qint64 id = 1001; id <= 1025; ++id) geography.question(test::choiceQuestion(id, {7}));
    return {chemistry, physics, biology, geography};
}

class MistakesViewTest : public ::testing::Test {
protected:
    // Opens the session with these mistakes (question id, due in seconds
    // from now, streak).
    void open(const QList<std::tuple<qint64, qint64, int>>& mistakes) {
        const QDateTime now = session.clock.nowUtc();
        Json progress = session.service.progress();
        Json list = Json::array();
        for (const auto& [id, dueIn, streak] : mistakes)
            list.push_back({{"question_id", id}, {"due_at", isoUtc(now.addSecs(dueIn))}, {"streak", streak}, {"step", 1}});
        progress["mistakes"] = list;
        progress["hidden_subject_ids"] = {9};
        session.service.setProgress(progress);
        session.install(mistakePacks());
        app = &session.signedIn();
        host = std::make_unique<test::ScreenHost>(*app);
        view = new MistakesView(&session.clock);
        host->push(view);
    }
    void TearDown() override {
        host.reset();
        test::ScreenHost::settle();
    }
    QString header() const { return view->findChild<QLabel*>(QStringLiteral("mistakesHeader"))->text(); }
    QStringList cardLines() const {
        QStringList lines;
        for (QWidget* card : view->findChildren<QWidget*>())
            if (card->objectName().startsWith(QStringLiteral("mistakes:")))
                lines.append(card->objectName() + u' ' + card->findChild<QLabel*>(QStringLiteral("mistakeLine"))->text());
        return lines;
    }
    QList<qint64> practise(qint64 subjectId) {
        auto* card = view->findChild<QWidget*>(QStringLiteral("mistakes:%1").arg(subjectId));
        if (!card) return {};
        QTest::mouseClick(card->findChild<QAbstractButton*>(QStringLiteral("practiseThem")), Qt::LeftButton);
        test::ScreenHost::settle();
        auto* player = qobject_cast<PracticePage*>(host->top());
        if (!player) return {};
        QList<qint64> ids = player->sitting().questionIds;
        host->stack().pop();
        test::ScreenHost::settle();
        return ids;
    }

    test::StudySession session;
    StudyApp* app = nullptr;
    std::unique_ptr<test::ScreenHost> host;
    MistakesView* view = nullptr;
};

TEST_F(MistakesViewTest, TheHeaderCountsMoreThanTheCards) {
    // Due: 201, 801, 901 (hidden subject) and 103 (no pack here); 202 and
    // 802 are not due yet.
    open({{201, -3600, 0}, {202, 7200, 1}, {801, 0, 0}, {802, 86400, 1}, {901, -60, 0}, {103, -60, 0}});
    EXPECT_EQ(header(),
              QStringLiteral("Questions you got wrong come back after 1, 3, 7, 14 and 30 days, until you answer them "
                             "right twice in a row. 4 are due today; Daily Tessel gives you those first."));
    EXPECT_EQ(cardLines(), (QStringList{QStringLiteral("mistakes:7 2 waiting · 1 due today"),
                                        QStringLiteral("mistakes:8 2 waiting · 1 due today")}));
    EXPECT_EQ(MistakesView::headerText(1).contains(QStringLiteral(" 1 is due today;")), true);
    EXPECT_EQ(MistakesView::headerText(0).contains(QStringLiteral(" 0 are due today;")), true);
}

TEST_F(MistakesViewTest, ASubjectWithNothingDueStillStartsItsReviewAndLeavesOnceCleared) {
    open({{802, 86400, 0}});
    EXPECT_EQ(cardLines(), QStringList{QStringLiteral("mistakes:8 1 waiting · 0 due today")});
    EXPECT_EQ(practise(8), QList<qint64>{802});

    // Answered right twice in a row, before any sync (the service is busy):
    // the subject leaves.
    session.service.route("POST", QStringLiteral("/sync"), test::FakeService::Reply::json(Json{{"error", "busy"}}, 503));
    for (int i = 0; i < 2; ++i) {
        std::optional<Sitting> sitting = app->startPractice(test::StudySession::subject(*app, 8), [] {
            PracticeChoice choice;
            choice.order = QStringLiteral("review");
            return choice;
        }());
        ASSERT_TRUE(sitting);
        AnswerDraft& draft = sitting->answerFor(802, 1, session.clock);
        draft.chosenLabel = QStringLiteral("B");
        draft.checked = true;
        app->finish(*sitting);
        session.clock.advance(60000);
    }
    test::ScreenHost::settle();
    EXPECT_TRUE(cardLines().isEmpty());
    EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("noMistakes")));
}

TEST_F(MistakesViewTest, AReviewHoldsTheTwentyDueEarliest) {
    QList<std::tuple<qint64, qint64, int>> mistakes;
    // 1001 is due last, 1025 first.
    for (qint64 id = 1001; id <= 1025; ++id) mistakes.append({id, -3600 * (id - 1000), 0});
    open(mistakes);
    QList<qint64> ids = practise(10);
    std::sort(ids.begin(), ids.end());
    QList<qint64> earliest;
    for (qint64 id = 1006; id <= 1025; ++id) earliest.append(id);
    EXPECT_EQ(ids, earliest);
}

} // namespace
} // namespace qb
