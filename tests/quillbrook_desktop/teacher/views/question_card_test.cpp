#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/teacher/views/teacher_question_card.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "teacher_view_host.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

QByteArray pngBytes() {
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class QuestionCardTest : public ::testing::Test {
protected:
    void TearDown() override { setQuestionEditor({}); }
    test::TeacherViewHost host;
};

TEST_F(QuestionCardTest, AStemOfOnlyItsPictureShowsTheThumbnailAndTheFallback) {
    TQuestion q = test::teacherQuestion("q-pic");
    q.imageKey = "fig1";
    q.stem = "![A triangle](asset:fig1)\n";
    host.app->saveQuestion(q, QuestionImage{pngBytes()});
    auto* card = host.put(new TeacherQuestionCard(*host.app->question("q-pic"), *host.app, nullptr, {}, host.page));
    EXPECT_TRUE(card->hasThumbnail());
    EXPECT_EQ(card->stemShown(), "*No question text yet*");
    // Saved here: a pending mark with its tooltip.
    auto* mark = card->findChild<PendingMark*>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->toolTip(), "Saved on this computer; goes up at the next sync");

    TQuestion other = test::teacherQuestion("q-text");
    other.imageKey = "fig2";
    other.stem = "Look:\n![Graph](asset:fig2)\nWhat is the slope?";
    EXPECT_EQ(TeacherQuestionCard::stemOf(other), "Look:\nWhat is the slope?");
}

TEST_F(QuestionCardTest, ChipsTellStateGroupTopicAnswerAndAuthor) {
    host.storeRoster();
    TQuestion noRight = test::teacherQuestion("q-1");
    noRight.correct.reset();
    noRight.authorId = 901;
    noRight.classLevel = "JSS 1";
    noRight.group = test::passageGroup("g-1", "Read the passage.");
    auto* card = host.put(new TeacherQuestionCard(noRight, *host.app, nullptr, {}, host.page));
    const QStringList chips = card->chipTexts();
    ASSERT_EQ(chips.size(), 6);
    EXPECT_TRUE(chips[0].startsWith("Draft: ")) << chips[0].toStdString();
    EXPECT_EQ(chips[1], noRight.group->label());
    EXPECT_EQ(chips[2], "Addition");
    EXPECT_EQ(chips[3], "JSS 1");
    EXPECT_EQ(chips[4], "4 options · ? right");
    EXPECT_EQ(chips[5], "Mr Musa");
    EXPECT_EQ(card->findChild<PendingMark*>(), nullptr); // not changed here

    TQuestion ready = test::teacherQuestion("q-2");
    EXPECT_EQ(TeacherQuestionCard::answerText(ready), "4 options · A right");
    TQuestion theory = test::theoryQuestion("q-3", 1);
    EXPECT_EQ(TeacherQuestionCard::answerText(theory), "Theory · 1 mark");
    ready.status = "retired";
    EXPECT_EQ(TeacherQuestionCard::statusText(ready), "Retired");
}

TEST_F(QuestionCardTest, ATapRunsTheActionOrOpensTheStoredQuestion) {
    TQuestion q = test::teacherQuestion("q-open");
    host.app->saveQuestion(q);
    TQuestion older = *host.app->question("q-open");
    TQuestion stored = older;
    stored.stem = "Newer words";
    host.app->saveQuestion(stored);

    int taps = 0;
    auto* box = new QCheckBox;
    auto* picked = host.put(new TeacherQuestionCard(older, *host.app, box, [&] { ++taps; }, host.page));
    EXPECT_EQ(box->parentWidget() != nullptr, true);
    QTest::mouseClick(picked->lift(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(host.stack->depth(), 1);

    std::optional<std::pair<TQuestion, bool>> opened;
    setQuestionEditor([&](const TQuestion& question, bool isNew) {
        opened = {question, isNew};
        return new QWidget;
    });
    auto* card = host.put(new TeacherQuestionCard(older, *host.app, nullptr, {}, host.page));
    QTest::mouseClick(card->lift(), Qt::LeftButton, {}, QPoint(10, 10));
    host.settle();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->first.stem, "Newer words");
    EXPECT_FALSE(opened->second);
    EXPECT_EQ(host.stack->top()->objectName(), "questionEditor");
}

} // namespace
} // namespace qb
