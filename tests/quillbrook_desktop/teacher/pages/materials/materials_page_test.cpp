// The notes and books list offscreen: cards, pills, filters, the two empty
// texts and the buttons that open the editor.
#include "quillbrook_desktop/teacher/pages/materials/materials_page.h"

#include "quillbrook_desktop/teacher/pages/materials/material_editor_page.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

class MaterialsPageTest : public ::testing::Test {
protected:
    void SetUp() override { host.storeRoster(); }
    void store(TMaterial m) {
        host.app->db()->editMaterial(m);
        host.app->notifyListeners();
        host.settle();
    }
    MaterialsPage* open() { return host.put(new MaterialsPage); }
    static QStringList texts(QWidget* page, const char* name) {
        QStringList out;
        for (StyledLabel* label : page->findChildren<StyledLabel*>(name)) out << label->text();
        return out;
    }
    static QStringList pills(QWidget* card) {
        QStringList out;
        for (Chip* chip : card->findChildren<Chip*>("materialPill")) out << chip->text();
        return out;
    }
    test::TeacherViewHost host;
};

TEST_F(MaterialsPageTest, CardsInTitleOrderWithFactsAndPills) {
    TMaterial book = test::teacherMaterial("b1", "book");
    book.title = "algebra book";
    book.subjectId = 3;
    book.fileName = "algebra.pdf";
    book.fileSize = 3 * 1048576 + 104858;
    book.published = true;
    store(book);
    TMaterial theirs = test::teacherMaterial("n2");
    theirs.title = "";
    theirs.createdBy = 901;
    theirs.author = "Mr Musa";
    theirs.classIds = {4};
    theirs.studentIds = {14};
    store(theirs);
    TMaterial gone = test::teacherMaterial("n3");
    gone.deleted = true;
    store(gone);

    MaterialsPage* page = open();
    EXPECT_EQ(texts(page, "materialTitle"), QStringList({"Untitled", "algebra book"}));
    EXPECT_EQ(texts(page, "materialFacts"),
              QStringList({"JSS 1B · 1 by name · Mr Musa", "Mathematics · JSS 1A · PDF · 3.1 MB · Mrs Bello"}));
    const QList<HoverLift*> cards = page->findChildren<HoverLift*>("materialCard");
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(pills(cards[0]), QStringList({"Not synced yet", "Draft"}));
    EXPECT_EQ(pills(cards[1]), QStringList({"Not synced yet", "Published"}));

    // Both filters at once, re-filtered at each keystroke.
    page->mineOnlyChip()->click();
    host.settle();
    EXPECT_EQ(texts(page, "materialTitle"), QStringList{"algebra book"});
    page->searchBox()->setText("ALGEBRA");
    host.settle();
    EXPECT_EQ(page->shown().size(), 1);
    page->searchBox()->setText("chemistry");
    host.settle();
    EXPECT_TRUE(page->shown().isEmpty());
    EXPECT_EQ(texts(page, "emptyText"), QStringList{"Nothing matches."});
}

TEST_F(MaterialsPageTest, NothingSharedYetEvenWithASearchTyped) {
    TMaterial gone = test::teacherMaterial("n3");
    gone.deleted = true;
    store(gone);
    MaterialsPage* page = open();
    page->searchBox()->setText("fractions");
    host.settle();
    EXPECT_EQ(texts(page, "emptyText"),
              QStringList{"Nothing shared yet. Write a note, or share a book or handout with your class: students keep it "
                          "on their computer and read it offline."});
}

TEST_F(MaterialsPageTest, TheButtonsAndCardsOpenTheEditor) {
    store(test::teacherMaterial("n1"));
    MaterialsPage* page = open();
    const auto editorTitle = [&] {
        auto* editor = qobject_cast<MaterialEditorPage*>(host.stack->top());
        return editor ? editor->findChild<StyledLabel*>("editorTitle")->text() : QString();
    };
    struct Case {
        const char* button;
        const char* title;
        const char* kind;
    };
    for (const Case& c : {Case{"writeNote", "Write a note", "note"}, Case{"shareBook", "Share a book", "book"}}) {
        page->findChild<QPushButton*>(c.button)->click();
        host.settle();
        EXPECT_EQ(editorTitle(), c.title);
        EXPECT_EQ(qobject_cast<MaterialEditorPage*>(host.stack->top())->working().kind, c.kind);
        host.stack->pop();
        host.settle();
    }
    QTest::mouseClick(page->findChild<HoverLift*>("materialCard"), Qt::LeftButton);
    host.settle();
    EXPECT_EQ(editorTitle(), "Edit note");
}

} // namespace
} // namespace qb
