// The question editor's rules: collecting the boxes, the picture line,
// the picture checks and the saved notice.
#include "quillbrook_desktop/teacher/pages/authoring/question_rules.h"

#include "testkit/teacher_records.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace qb {
namespace {

QByteArray picture(const char* format, int side = 4) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(QuestionRulesTest, MarksAreWholeNumbersFromOneToAHundred) {
    TQuestion q = test::theoryQuestion("q", 7);
    QuestionForm form = formOf(q);
    struct Case {
        const char* typed;
        qint64 marks;
    };
    for (const Case& c : {Case{"0", 1}, Case{"250", 100}, Case{"2.5", 7}, Case{"ten", 7}, Case{" 12 ", 12}}) {
        q.marks = 7;
        form.marks = c.typed;
        collectForm(q, form, true);
        EXPECT_EQ(q.marks, c.marks) << c.typed;
    }
}

TEST(QuestionRulesTest, AnswersAndOptionsAreCollectedTrimmed) {
    TQuestion q("q", 3, 900);
    QuestionForm form = formOf(q);
    EXPECT_EQ(form.marks, "5");
    form.answers = "  H2O \n\nwater";
    form.options = {"Sodium", " Chlorine ", "", "Argon", ""};
    form.topic = "  ";
    collectForm(q, form, true);
    EXPECT_EQ(q.answers, (QStringList{"H2O", "water"}));
    EXPECT_EQ(q.options, (TQuestion::Options{{"A", "Sodium"}, {"B", "Chlorine"}, {"D", "Argon"}}));
    EXPECT_EQ(q.topic, std::nullopt);
    q.correct = "C";
    EXPECT_EQ(q.localProblems(), (QStringList{"Write the question.", "Give at least four options.", "Mark the right option."}));
}

TEST(QuestionRulesTest, TheStoredPictureKeepsItsLineOnlyWhileUnchanged) {
    TQuestion q = test::teacherQuestion("q");
    q.imageKey = "k1";
    q.imageAlt = "Map [1]";
    q.stem = "![Map 1](asset:k1)\n\nWhich river?";
    QuestionForm form = formOf(q);
    EXPECT_EQ(form.stem, "Which river?");
    form.stem = "Which river is longest?";
    collectForm(q, form, true);
    EXPECT_EQ(q.stem, "![Map 1](asset:k1)\n\nWhich river is longest?");
    form.alt = "";
    collectForm(q, form, true);
    EXPECT_EQ(q.stem, "![Figure](asset:k1)\n\nWhich river is longest?");
    collectForm(q, form, false); // a picture chosen here, or the picture removed
    EXPECT_EQ(q.stem, "Which river is longest?");
}

TEST(QuestionRulesTest, OnlySmallPngAndJpegPicturesAreTaken) {
    EXPECT_EQ(pictureRefusal(picture("PNG")), std::nullopt);
    EXPECT_EQ(pictureRefusal(picture("JPEG")), std::nullopt);
    const QString notPicture = "That file is not a picture this program can show. Choose a PNG or JPEG file.";
    EXPECT_EQ(pictureRefusal("not a picture at all"), notPicture);
    EXPECT_EQ(pictureRefusal(picture("BMP")), notPicture);
    QByteArray cut = picture("PNG", 64);
    cut.truncate(cut.size() / 2);
    EXPECT_EQ(pictureRefusal(cut), notPicture);
    QByteArray big = picture("PNG");
    big.append(QByteArray(kMaxPictureBytes - big.size(), '\0')); // trailing bytes after the picture
    EXPECT_EQ(pictureRefusal(big), std::nullopt);
    big.append('\0');
    EXPECT_EQ(pictureRefusal(big), "That picture is larger than 1 MB. Save it smaller and choose it again.");
}

TEST(QuestionRulesTest, TheSavedNotice) {
    EXPECT_EQ(questionSavedNotice({}, false), "Saved to the bank. It goes up at the next sync.");
    EXPECT_EQ(questionSavedNotice({}, true), "Saved to the bank and added to the assessment. It goes up at the next sync.");
    EXPECT_EQ(questionSavedNotice({"Write the question.", "Mark the right option."}, true),
              "Saved as a draft and added to the assessment: Write the question. Mark the right option.");
}

TEST(QuestionRulesTest, TopicSuggestionsJoinTheSchoolsAndThePacksAndMatchInAnyCase) {
    const QList<RosterTopic> school{{3, "Moles"}, {5, "Poetry"}, {3, "Acids"}, {3, "Bonding"}};
    const QList<TopicInfo> packs{{1, "Acids"}, {2, "Alkanes"}, {3, "atoms"}};
    const QStringList all = topicSuggestions(school, packs, 3);
    EXPECT_EQ(all, (QStringList{"Acids", "Alkanes", "Bonding", "Moles", "atoms"})); // plain character order
    EXPECT_EQ(matchingTopics(all, "AL"), QStringList{"Alkanes"});
    EXPECT_EQ(matchingTopics(all, "o"), (QStringList{"Bonding", "Moles", "atoms"}));
    EXPECT_TRUE(matchingTopics(all, "xyz").isEmpty());
    QStringList many;
    for (int i = 10; i < 30; ++i) many << QStringLiteral("Topic %1").arg(i);
    EXPECT_EQ(matchingTopics(many, ""), many.mid(0, 12));
}

} // namespace
} // namespace qb
