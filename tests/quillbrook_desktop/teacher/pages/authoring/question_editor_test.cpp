// The question editor page offscreen: a new question, saving (also "Save
// and write another"), pictures, retiring and another teacher's question.
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/group_panel.h"

#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/pages/authoring/test_pictures.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

class QuestionEditorTest : public ::testing::Test {
protected:
    void SetUp() override { host.storeRoster(); }
    void TearDown() override { FileChooser::setChooser({}); }
    QuestionEditorPage* open(const TQuestion& q, bool isNew, QuestionEditorPage::Setup setup = {}) {
        auto* page = new QuestionEditorPage(q, isNew, std::move(setup));
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    QStringList toasts() const { return host.toasts(); }
    test::TeacherViewHost host;
};

TEST_F(QuestionEditorTest, ANewQuestionOpensAsAnObjectiveOneAndSavesAsADraft) {
    TQuestion fresh = host.app->newQuestion(0);
    QuestionEditorPage* page = open(fresh, true);
    EXPECT_EQ(page->working().subjectId, 3); // the school's first subject, at the first build
    EXPECT_EQ(page->working().type, "single_choice");
    EXPECT_EQ(page->marksBox()->text(), "5");
    EXPECT_EQ(page->findChild<StyledLabel*>("editorTitle")->text(), "Write a question");
    EXPECT_EQ(page->findChild<StyledLabel*>("problemsLine")->text(),
              "Still a draft: Write the question. Give at least four options. Mark the right option.");
    EXPECT_NE(page->findChild<QPushButton*>("saveAnotherButton"), nullptr);
    EXPECT_EQ(page->findChild<QPushButton*>("retireButton"), nullptr);

    page->findChild<QPushButton*>("kind-theory")->click();
    host.settle();
    page->stemBox()->setText("Explain osmosis.");
    page->marksBox()->setText("250");
    host.settle();
    page->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    const std::optional<TQuestion> saved = host.app->question(fresh.uuid);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->marks, 100);
    EXPECT_EQ(saved->type, "theory");
    EXPECT_EQ(host.stack->depth(), 1);
    EXPECT_TRUE(toasts().contains("Saved to the bank. It goes up at the next sync."));
}

TEST_F(QuestionEditorTest, TheDraftLineIsWholeOrTwoLinesEndingInAnEllipsis) {
    QuestionEditorPage* page = open(host.app->newQuestion(0), true);
    auto* line = page->findChild<StyledLabel*>("problemsLine");
    ASSERT_NE(line, nullptr);
    const QString whole = line->text();
    ASSERT_TRUE(whole.startsWith("Still a draft: "));
    const QMargins m = line->contentsMargins();
    const int twoLines = int(std::ceil(2 * line->textStyle().lineHeight())) + m.top() + m.bottom();

    EXPECT_EQ(line->shownText(), whole) << "room enough: the whole line";
    EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "nothing cut off below";

    host.stack->resize(420, 800);
    host.settle();
    const QString shown = line->shownText();
    EXPECT_EQ(line->text(), whole);
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 1) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(QString(shown).chopped(1).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed()))
        << shown.toStdString();
    EXPECT_EQ(line->heightForWidth(line->width()), twoLines);
    EXPECT_GE(line->height(), twoLines) << "both lines shown whole";
}

TEST_F(QuestionEditorTest, SaveAndWriteAnotherHandsEverySavedQuestionOn) {
    QStringList saved;
    QuestionEditorPage::Setup setup{std::nullopt, QString("Goes into the bank and into Week 4."),
                                    [&](const TQuestion& q) { saved << q.uuid; }};
    TQuestion first = host.app->newQuestion(3);
    first.topic = "Cells";
    QuestionEditorPage* page = open(first, true, setup);
    EXPECT_EQ(page->findChild<StyledLabel*>("editorTitle")->text(), "Change a question");
    page->findChild<QPushButton*>("saveAnotherButton")->click();
    host.settle();
    auto* next = qobject_cast<QuestionEditorPage*>(host.stack->top());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->working().uuid, first.uuid);
    EXPECT_EQ(next->working().topic, "Cells");
    EXPECT_TRUE(toasts().contains("Saved as a draft and added to the assessment: Write the question. Give at least four "
                                  "options. Mark the right option."));
    next->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    EXPECT_EQ(saved, (QStringList{first.uuid, next->working().uuid}));
}

TEST_F(QuestionEditorTest, PicturesAreCheckedAndTheStoredOneCanBeRemoved) {
    TQuestion q = test::teacherQuestion("q1");
    q.imageKey = "k1";
    q.stem = "![Map](asset:k1)\n\nWhich river?";
    host.app->db()->takeQuestion(test::serverQuestion(q, test::pngOf()));
    QuestionEditorPage* page = open(*host.app->question("q1"), false);
    EXPECT_EQ(page->stemBox()->text(), "Which river?");
    EXPECT_EQ(page->findChild<QPushButton*>("pictureButton")->text(), "Change the picture");

    QTemporaryDir dir;
    const QString path = dir.filePath("notes.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    FileChooser::setChooser([path](QWidget*, FileChoice) -> QCoro::Task<std::optional<QString>> { co_return path; });
    test::runTask(page->pickPicture());
    EXPECT_TRUE(toasts().contains("That file is not a picture this program can show. Choose a PNG or JPEG file."));
    page->takePicture(QByteArray(1'048'577, 'x'));
    EXPECT_TRUE(toasts().contains("That picture is larger than 1 MB. Save it smaller and choose it again."));
    page->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    EXPECT_EQ(host.app->question("q1")->stem, "![Figure](asset:k1)\n\nWhich river?"); // no alt text stored

    page = open(*host.app->question("q1"), false);
    page->findChild<QPushButton*>("removePicture")->click();
    host.settle();
    EXPECT_EQ(page->findChild<QPushButton*>("pictureButton")->text(), "Add a picture");
    page->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    const TQuestion stored = *host.app->question("q1");
    EXPECT_EQ(stored.imageKey, std::nullopt);
    EXPECT_EQ(stored.stem, "Which river?");
    EXPECT_EQ(host.app->imageOf("q1"), std::nullopt);
}

TEST_F(QuestionEditorTest, AltTextWithLineBreaksKeepsOnePictureLineOverSaves) {
    TQuestion q = test::teacherQuestion("q1");
    q.imageKey = "k1";
    q.imageAlt = "The river Niger\r\nat Lokoja";
    q.stem = "Which river?";
    host.app->db()->takeQuestion(test::serverQuestion(q, test::pngOf()));
    for (int save = 0; save < 3; ++save) {
        QuestionEditorPage* page = open(*host.app->question("q1"), false);
        EXPECT_EQ(page->stemBox()->text(), "Which river?") << save;
        page->findChild<QPushButton*>("saveButton")->click();
        host.settle();
        EXPECT_EQ(host.app->question("q1")->stem, "![The river Niger at Lokoja](asset:k1)\n\nWhich river?") << save;
    }
    EXPECT_EQ(host.app->question("q1")->imageAlt, "The river Niger\r\nat Lokoja"); // the alt text itself stays
}

TEST_F(QuestionEditorTest, RetireAndAnotherTeachersQuestion) {
    TQuestion mine = test::teacherQuestion("mine");
    host.app->saveQuestion(mine);
    QuestionEditorPage* page = open(*host.app->question("mine"), false);
    page->findChild<QPushButton*>("retireButton")->click();
    host.settle();
    EXPECT_EQ(host.app->question("mine")->status, "retired");

    TQuestion theirs = test::teacherQuestion("theirs");
    theirs.authorId = 901;
    host.app->db()->takeQuestion(test::serverQuestion(theirs));
    page = open(*host.app->question("theirs"), false);
    EXPECT_EQ(page->findChild<StyledLabel*>("editorTitle")->text(), "A question");
    EXPECT_EQ(page->findChild<StyledLabel*>("editorSubtitle")->text(), "Written by Mr Musa");
    EXPECT_FALSE(page->findChild<QWidget*>("questionForm")->isEnabled());
    EXPECT_EQ(page->findChild<QPushButton*>("saveButton"), nullptr);
    page->findChild<QPushButton*>("ownCopyButton")->click();
    host.settle();
    auto* copy = qobject_cast<QuestionEditorPage*>(host.stack->top());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->working().uuid, "theirs");
    EXPECT_EQ(copy->working().authorId, 900);
}

// The form reads top to bottom as a teacher writes: where the question
// belongs, the question, its kind's panel, then the explanation with the
// note of who sees it.
TEST_F(QuestionEditorTest, TheFormRunsFromTheSetToTheExplanationWithItsNote) {
    struct Row {
        const char* kind;
        const char* title;
        const char* note;
    };
    const Row rows[] = {
        {"single_choice", "Explanation (optional)",
         "Why the answer is right. Students see it in practice, and once results are released."},
        {"gap", "Explanation (optional)", "Why the answer is right. Students see it in practice, and once results are released."},
        {"theory", "Model answer (optional)",
         "What a full answer says. You see it while marking; students see it in practice, and once results are released."},
    };
    QuestionEditorPage* page = open(host.app->newQuestion(3), true);
    QWidget* form = page->findChild<QWidget*>("questionForm");
    const auto top = [form](QWidget* w) { return w->mapTo(form, QPoint(0, 0)).y(); };
    for (const Row& row : rows) {
        page->findChild<QPushButton*>(QStringLiteral("kind-") + row.kind)->click();
        host.settle();
        auto* title = page->findChild<StyledLabel*>("explanationTitle");
        auto* note = page->findChild<StyledLabel*>("explanationNote");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(title->text(), row.title) << row.kind;
        EXPECT_EQ(note->text(), row.note) << row.kind;
        EXPECT_TRUE(note->isVisible()) << row.kind;
        EXPECT_LT(top(page->findChild<QComboBox*>("subjectBox")), top(page->groupPanel())) << row.kind;
        EXPECT_LT(top(page->groupPanel()), top(page->stemBox())) << row.kind;
        EXPECT_LT(top(page->stemBox()), top(title)) << row.kind;
        EXPECT_LT(top(title), top(note)) << row.kind;
        EXPECT_LT(top(note), top(page->findChild<QWidget*>("explanationBox"))) << row.kind;
    }
}

// Each option row: a choice button, the letter's badge and the option's box.
// The badge of the right letter is green with a white letter, the others
// pale with a dark one; the choice follows the mouse and the keyboard.
TEST_F(QuestionEditorTest, TheBadgesShowTheRightLetterChosenByMouseOrKeyboard) {
    QuestionEditorPage* page = open(host.app->newQuestion(3), true);
    const auto rightLetters = [page] {
        QString out;
        for (int i = 0; i < 5; ++i) {
            OptionBadge* badge = page->optionBadge(i);
            EXPECT_EQ(badge->size(), QSize(30, 30));
            if (badge->isRight()) out += QChar(u'A' + i);
        }
        return out;
    };
    const auto settleColours = [page] {
        for (int i = 0; i < 5; ++i)
            if (QVariantAnimation* change = page->optionBadge(i)->colourChange()) change->setCurrentTime(change->duration());
    };
    EXPECT_EQ(rightLetters(), "");
    EXPECT_TRUE(page->rightButton(0)->text().isEmpty()); // the badge shows the letter
    const QPoint bLeft = page->optionBadge(1)->mapTo(page, QPoint(0, 0));
    EXPECT_LT(page->rightButton(1)->mapTo(page, QPoint(0, 0)).x(), bLeft.x());
    EXPECT_LT(bLeft.x(), page->optionBox(1)->mapTo(page, QPoint(0, 0)).x());

    QTest::mouseClick(page->rightButton(1), Qt::LeftButton);
    host.settle();
    EXPECT_EQ(rightLetters(), "B");
    EXPECT_EQ(page->working().correct, "B");
    ASSERT_NE(page->optionBadge(1)->colourChange(), nullptr); // it changes over 160 ms
    EXPECT_EQ(page->optionBadge(1)->colourChange()->duration(), 160);
    settleColours();
    EXPECT_EQ(page->optionBadge(1)->shownFill(), OptionBadge::fillOf(true));
    EXPECT_EQ(page->optionBadge(1)->shownInk(), QColor(Qt::white));
    EXPECT_EQ(page->optionBadge(0)->shownFill(), OptionBadge::fillOf(false));
    EXPECT_LT(page->optionBadge(0)->shownInk().lightness(), 80); // dark on pale
    EXPECT_GT(OptionBadge::fillOf(false).lightness(), 200);
    EXPECT_GT(OptionBadge::fillOf(true).green(), OptionBadge::fillOf(true).red());

    // With B chosen, Tab still reaches the other letters' buttons, Space
    // makes the focused one right, and the focus shows.
    page->rightButton(1)->setFocus(Qt::TabFocusReason);
    bool reached = false;
    for (int step = 0; step < 12 && !reached; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = QApplication::focusWidget() == page->rightButton(2);
    }
    ASSERT_TRUE(reached);
    const QImage focused = page->rightButton(2)->grab().toImage();
    QTest::keyClick(page->rightButton(2), Qt::Key_Space);
    host.settle();
    settleColours();
    EXPECT_EQ(rightLetters(), "C");
    EXPECT_EQ(page->working().correct, "C");
    EXPECT_FALSE(page->rightButton(1)->isChecked());
    EXPECT_EQ(page->optionBadge(1)->shownFill(), OptionBadge::fillOf(false));
    EXPECT_NE(focused, page->rightButton(3)->grab().toImage()); // the focused button looks focused

    page->findChild<QPushButton*>("saveButton")->click();
    host.settle();
    EXPECT_EQ(host.app->question(page->working().uuid)->correct, "C");
}

} // namespace
} // namespace qb
