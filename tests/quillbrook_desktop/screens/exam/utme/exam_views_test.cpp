#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook_desktop/screens/exam/utme/exam_views.h"
#include "testkit/recording_host.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {
namespace {

TEST(ProtectedTest, holdsOneRequestFromCreationToDestruction) {
    RecordingHost window;
    const int before = AppWindow::protectCount();
    auto first = std::make_unique<Protected>(new QLabel("one"));
    auto second = std::make_unique<Protected>(new QLabel("two"));
    first->show();
    second->show();
    // A hide and show (a page covered and uncovered) takes no second hold.
    first->hide();
    first->show();
    RecordingHost::drain();
    EXPECT_EQ(AppWindow::protectCount(), before + 2);
    first.reset();
    RecordingHost::drain();
    EXPECT_EQ(AppWindow::protectCount(), before + 1) << "the second still holds it";
    EXPECT_EQ(window.callsOf("setProtected"), (QList<ChannelCall>{{"setProtected", true}}));
    second.reset();
    RecordingHost::drain();
    EXPECT_EQ(AppWindow::protectCount(), before);
    EXPECT_EQ(window.callsOf("setProtected"), (QList<ChannelCall>{{"setProtected", true}, {"setProtected", false}}));
}

TEST(ExamAcePillTest, textsAndColours) {
    struct Case {
        std::optional<AceState> state;
        std::optional<double> fraction;
        const char* text;
    };
    const Case cases[] = {
        {std::nullopt, 0.5, "New"},
        {AceState::aced, std::nullopt, "Aced"},
        {AceState::notYet, std::nullopt, "Not yet"},
        {AceState::nearly, 0.726, "Nearly · 73%"},
        {AceState::nearly, 0.724, "Nearly · 72%"},
        {AceState::aced, 1.0, "Aced · 100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExamAcePill(c.state, c.fraction).text(), QString::fromUtf8(c.text)) << c.text;
    // The states' text colours are their tones 35 % toward black; "New" keeps its own.
    EXPECT_EQ(ExamAcePill::ink(AceState::aced).rgb(), qRgb(159, 119, 0));
    EXPECT_EQ(ExamAcePill::ink(std::nullopt).rgb(), qRgb(0x66, 0x70, 0x94));
    EXPECT_EQ(ExamAcePill::background(AceState::nearly), QColor::fromRgba(0xFFFFF1E0));
}

TEST(BubbleTest, cornerAndIconFollowTheSide) {
    Bubble bubble(QStringLiteral("timer"), Qt::blue, 40, false);
    EXPECT_DOUBLE_EQ(bubble.radius(), 12.8);
    EXPECT_DOUBLE_EQ(bubble.iconSize(), 20.8);
    EXPECT_EQ(bubble.size(), QSize(40, 40));
}

TEST(NoticeTest, aBodyOnlyWhenGiven) {
    Notice bare(QStringLiteral("info"), QStringLiteral("Choose a length."), std::nullopt, QColor::fromRgba(0xFFD92D20));
    EXPECT_EQ(bare.findChild<QLabel*>("noticeTitle")->text(), "Choose a length.");
    EXPECT_EQ(bare.findChild<QLabel*>("noticeBody"), nullptr);
    Notice full(QStringLiteral("info"), QStringLiteral("Title"), QStringLiteral("Body"), Qt::red);
    EXPECT_EQ(full.findChild<QLabel*>("noticeBody")->text(), "Body");
}

} // namespace
} // namespace qb::test
