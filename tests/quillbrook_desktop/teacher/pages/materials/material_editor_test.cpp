// The note and book editor offscreen: saving and its checks through the
// page, the file chooser with the size limit, the preview, read-only
// materials, unknown values kept, students, classes and Delete.
#include "quillbrook_desktop/teacher/pages/materials/material_editor_page.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook_desktop/teacher/pages/materials/materials_page.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/pickers.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

class MaterialEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.storeRoster();
        host.app->db()->setJson("seasons", Json{{"list", Json::array({Json{{"id", 2026}, {"name", "2025/2026"}}})}});
    }
    void TearDown() override { FileChooser::setChooser({}); }
    MaterialEditorPage* open(const TMaterial& m, bool isNew) {
        auto* page = new MaterialEditorPage(m, isNew);
        (void)host.stack->push(page);
        host.settle();
        return page;
    }
    template <class W = QWidget>
    static W* find(QWidget* page, const char* name) {
        return page->findChild<W*>(name);
    }
    static bool shown(QWidget* page, const char* name) {
        QWidget* w = find(page, name);
        return w && w->isVisibleTo(page);
    }
    static QString error(MaterialEditorPage* page) { return find<StyledLabel>(page, "errorLine")->text(); }
    void chooseNext(std::optional<QString> path) {
        FileChooser::setChooser([path](QWidget*, FileChoice) -> QCoro::Task<std::optional<QString>> { co_return path; });
    }
    QString fileOf(const QString& name, qint64 size) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }
    QDialog* waitForDialog(const char* name) {
        QDialog* found = nullptr;
        EXPECT_TRUE(test::waitUntil([&] { return (found = host.root.findChild<QDialog*>(name)) && found->isVisible(); }));
        return found;
    }

    QTemporaryDir dir;
    test::TeacherViewHost host;
};

TEST_F(MaterialEditorTest, ANewNoteSavesAsADraftButNeedsContentToPublish) {
    const TMaterial fresh = host.app->newMaterial();
    MaterialEditorPage* page = open(fresh, true);
    EXPECT_FALSE(shown(page, "deleteButton"));
    EXPECT_FALSE(shown(page, "readOnlyPanel"));
    EXPECT_FALSE(shown(page, "rightsSection"));
    EXPECT_EQ(find<StyledLabel>(page, "bodyHeading")->text(), "The note");

    find<QPushButton>(page, "publishButton")->click();
    host.settle();
    EXPECT_EQ(error(page), "Give it a title.");
    page->titleBox()->setText("  Fractions ");
    find<QPushButton>(page, "publishButton")->click();
    host.settle();
    EXPECT_EQ(error(page), "Choose a class or at least one student.");
    find<ChoiceChip>(page, "class-4")->click();
    find<ChoiceChip>(page, "class-3")->click();
    find<ChoiceChip>(page, "class-4")->click(); // unticked
    find<ChoiceChip>(page, "class-4")->click(); // and again: appended at the end
    host.settle();
    EXPECT_EQ(page->working().classIds, QList<qint64>({3, 4}));
    find<QPushButton>(page, "publishButton")->click();
    host.settle();
    EXPECT_EQ(error(page), "Write the note, add a file, or give the link to a free copy before publishing.");
    EXPECT_FALSE(host.app->db()->material(fresh.uuid));
    EXPECT_EQ(host.stack->top(), page);

    find<QPushButton>(page, "draftButton")->click();
    host.settle();
    EXPECT_EQ(host.stack->depth(), 1);
    const std::optional<TMaterial> saved = host.app->db()->material(fresh.uuid);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->title, "Fractions");
    EXPECT_EQ(saved->publish, false);
    EXPECT_EQ(saved->classIds, QList<qint64>({3, 4}));
    EXPECT_EQ(saved->createdBy, 900);
}

TEST_F(MaterialEditorTest, TheBodyShowsAsStudentsSeeIt) {
    MaterialEditorPage* page = open(host.app->newMaterial(), true);
    EXPECT_FALSE(shown(page, "preview"));
    page->bodyBox()->setPlainText("The mole: $n = \\frac{m}{M}$");
    host.settle();
    EXPECT_TRUE(shown(page, "preview"));
    EXPECT_EQ(find<StyledLabel>(page, "previewLabel")->text(), "HOW STUDENTS SEE IT");
    EXPECT_EQ(find<QbmView>(page, "previewView")->markup(), "The mole: $n = \\frac{m}{M}$");
    page->bodyBox()->setPlainText("   ");
    host.settle();
    EXPECT_FALSE(shown(page, "preview"));
}

TEST_F(MaterialEditorTest, FilesUpToFiftyMegabytesAreChosenAndNeedRights) {
    TMaterial book = host.app->newMaterial("book");
    book.classIds = {3};
    MaterialEditorPage* page = open(book, true);
    EXPECT_EQ(find<StyledLabel>(page, "editorTitle")->text(), "Share a book");
    EXPECT_EQ(find<StyledLabel>(page, "fileText")->text(), "No file");
    EXPECT_EQ(find<QPushButton>(page, "fileButton")->text(), "Choose a file");

    const QString exact = fileOf("exact.pdf", 52428800);
    chooseNext(exact);
    test::runTask(page->pickFile());
    host.settle();
    EXPECT_EQ(page->chosenFile(), exact);
    EXPECT_EQ(find<StyledLabel>(page, "fileText")->text(), "exact.pdf · goes up at the next sync");
    EXPECT_EQ(find<QPushButton>(page, "fileButton")->text(), "Choose another");
    EXPECT_TRUE(shown(page, "rightsSection"));

    struct Refused {
        QString path;
        const char* words;
    };
    for (const Refused& r : {Refused{fileOf("big.pdf", 52428801), "That file is larger than 50 MB. Split it, or save it smaller."},
                             Refused{fileOf("tool.exe", 10), "Choose a PDF, Word, PowerPoint, Excel, EPUB, text or picture file."}}) {
        chooseNext(r.path);
        test::runTask(page->pickFile());
        host.settle();
        EXPECT_EQ(error(page), r.words);
        EXPECT_EQ(page->chosenFile(), exact); // the earlier choice stays
    }
    chooseNext(std::nullopt); // cancelled
    test::runTask(page->pickFile());
    EXPECT_EQ(page->chosenFile(), exact);

    // Saved with a small file, so the sync it starts sends little.
    chooseNext(fileOf("algebra.pdf", 2048));
    test::runTask(page->pickFile());
    page->titleBox()->setText("Algebra");
    find<QPushButton>(page, "publishButton")->click();
    host.settle();
    EXPECT_EQ(error(page), "Say whose this book is before sharing it.");
    find<QRadioButton>(page, "rights-own")->click();
    find<QPushButton>(page, "publishButton")->click();
    host.settle();
    const std::optional<TMaterial> saved = host.app->db()->material(book.uuid);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->fileName, "algebra.pdf");
    EXPECT_EQ(saved->fileSize, 2048);
    EXPECT_EQ(saved->rights, "own");
}

TEST_F(MaterialEditorTest, AFileRemovedBeforeSavingKeepsTheEditorOpen) {
    TMaterial note = host.app->newMaterial();
    note.classIds = {3};
    MaterialEditorPage* page = open(note, true);
    const QString path = fileOf("handout.txt", 100);
    chooseNext(path);
    test::runTask(page->pickFile());
    find<QRadioButton>(page, "rights-own")->click();
    page->titleBox()->setText("Handout");
    page->bodyBox()->setPlainText("Read it.");
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(page->save(true));
    host.settle();
    EXPECT_EQ(error(page), "The chosen file can no longer be opened on this computer. Choose it again.");
    EXPECT_EQ(host.stack->top(), page);
    EXPECT_EQ(page->titleBox()->text(), "Handout");
    EXPECT_EQ(page->bodyBox()->toPlainText(), "Read it.");
    EXPECT_FALSE(host.app->db()->material(note.uuid));
}

TEST_F(MaterialEditorTest, ABooksTitleChangesWithoutRightsAgainButANewLinkAsks) {
    TMaterial book = test::teacherMaterial("b1", "book");
    book.link = "https://example.org/old.pdf";
    book.rights = "open";
    book.version = 3;
    host.app->db()->editMaterial(book);
    MaterialEditorPage* page = open(book, false);
    EXPECT_EQ(find<StyledLabel>(page, "editorTitle")->text(), "Edit book");
    EXPECT_TRUE(shown(page, "deleteButton"));
    EXPECT_TRUE(shown(page, "rightsSection"));
    EXPECT_TRUE(find<QRadioButton>(page, "rights-open")->isChecked());

    // A rights choice changed alone is not stored.
    find<QRadioButton>(page, "rights-own")->click();
    page->titleBox()->setText("Chemistry for SS2");
    ASSERT_TRUE(page->save(true));
    EXPECT_EQ(host.app->db()->material("b1")->rights, "open");
    EXPECT_EQ(host.app->db()->material("b1")->title, "Chemistry for SS2");

    // The link replaced: the rights choice (starting as the stored one) is taken.
    page = open(*host.app->db()->material("b1"), false);
    find<QRadioButton>(page, "rights-permitted")->click();
    page->linkBox()->setText("https://example.org/new.pdf");
    ASSERT_TRUE(page->save(true));
    EXPECT_EQ(host.app->db()->material("b1")->rights, "permitted");
}

TEST_F(MaterialEditorTest, TheActionsStayInAFixedBarWhileTheFormScrolls) {
    TMaterial long_ = test::teacherMaterial("n7");
    long_.body = QString("A line of the note.\n").repeated(60);
    host.root.resize(1024, 700);
    host.stack->resize(1024, 700);
    MaterialEditorPage* page = open(long_, false);
    auto* scroll = find<QScrollArea>(page, "materialScroll");
    auto* publish = find<QPushButton>(page, "publishButton");
    ASSERT_TRUE(scroll && publish);
    EXPECT_FALSE(scroll->isAncestorOf(publish)) << "the actions are not at the end of the scroll";
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the form is taller than the page";
    for (const int at : {bar->minimum(), bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(at);
        host.settle();
        EXPECT_TRUE(publish->isVisible()) << at;
        const QRect onPage(publish->mapTo(page, QPoint(0, 0)), publish->size());
        EXPECT_TRUE(page->rect().contains(onPage)) << at;
        const QRect view(scroll->mapTo(page, QPoint(0, 0)), scroll->size());
        EXPECT_FALSE(view.intersects(onPage)) << "the bar sits under the form, not over it";
    }
}

TEST_F(MaterialEditorTest, AnotherTeachersMaterialIsReadOnlyExceptForASchoolAdmin) {
    TMaterial theirs = test::teacherMaterial("n9");
    theirs.title = "Mr Musa's notes";
    theirs.createdBy = 901;
    MaterialEditorPage* page = open(theirs, false);
    EXPECT_EQ(find<StyledLabel>(page, "editorTitle")->text(), "Mr Musa's notes");
    EXPECT_TRUE(shown(page, "readOnlyPanel"));
    for (const char* absent : {"saveRow", "deleteButton", "fileButton", "rightsSection"}) EXPECT_FALSE(shown(page, absent)) << absent;
    EXPECT_FALSE(page->titleBox()->isEnabled());
    EXPECT_FALSE(page->bodyBox()->isEnabled());
    EXPECT_FALSE(find<ChoiceChip>(page, "class-3")->isEnabled());
    EXPECT_FALSE(page->save(true));
    host.stack->pop();
    host.settle();

    Json admin = host.session.loginReply();
    admin["account"]["role"] = "school_admin";
    test::runTask(host.app->acceptLogin(admin));
    host.session.settle(*host.app);
    page = open(theirs, false);
    EXPECT_EQ(find<StyledLabel>(page, "editorTitle")->text(), "Edit note");
    EXPECT_FALSE(shown(page, "readOnlyPanel"));
    EXPECT_TRUE(shown(page, "saveRow"));
    EXPECT_TRUE(page->titleBox()->isEnabled());
}

TEST_F(MaterialEditorTest, UnknownSubjectTermAndSessionAreShownEmptyAndKept) {
    TMaterial odd = test::teacherMaterial("n5");
    odd.subjectId = 77;
    odd.term = 5;
    odd.seasonId = 999;
    MaterialEditorPage* page = open(odd, false);
    EXPECT_EQ(page->subjectBox()->currentText(), "Any subject");
    EXPECT_EQ(page->termBox()->currentIndex(), -1);
    EXPECT_EQ(page->sessionBox()->currentIndex(), -1);
    ASSERT_TRUE(page->save(false));
    const std::optional<TMaterial> saved = host.app->db()->material("n5");
    EXPECT_EQ(saved->subjectId, 77);
    EXPECT_EQ(saved->term, 5);
    EXPECT_EQ(saved->seasonId, 999);

    // Known values show; a choice sets them, "Any subject" clears the subject.
    page = open(*saved, false);
    page->sessionBox()->activated(0);
    page->termBox()->activated(1);
    page->subjectBox()->activated(1);
    host.settle();
    EXPECT_EQ(page->subjectBox()->currentText(), "Mathematics");
    EXPECT_EQ(page->working().seasonId, 2026);
    EXPECT_EQ(page->working().term, 2);
    page->subjectBox()->activated(0);
    EXPECT_EQ(page->working().subjectId, std::nullopt);
}

TEST_F(MaterialEditorTest, StudentsByNameAndTheKindSwitch) {
    MaterialEditorPage* page = open(host.app->newMaterial(), true);
    find<QPushButton>(page, "studentsButton")->click();
    auto* picker = static_cast<PickerDialog*>(waitForDialog("studentPicker"));
    ASSERT_NE(picker, nullptr);
    picker->rows()[2]->click(); // Chidi
    picker->rows()[0]->click(); // Ada
    picker->chooseButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return page->working().studentIds.size() == 2; }));
    host.settle();
    EXPECT_EQ(page->working().studentIds, QList<qint64>({13, 11}));
    EXPECT_EQ(find<StyledLabel>(page, "studentNames")->text(), "Chidi Eze, Ada Obi");

    // Cancelling changes nothing.
    find<QPushButton>(page, "studentsButton")->click();
    picker = static_cast<PickerDialog*>(waitForDialog("studentPicker"));
    picker->cancelButton()->click();
    host.settle();
    EXPECT_EQ(page->working().studentIds.size(), 2);

    find<QPushButton>(page, "kind-book")->click();
    host.settle();
    EXPECT_EQ(find<StyledLabel>(page, "editorTitle")->text(), "Share a book");
    EXPECT_EQ(find<StyledLabel>(page, "bodyHeading")->text(), "Notes with it (optional)");
    EXPECT_EQ(page->titleBox()->placeholderText(), "e.g. New School Chemistry for SS2");
}

TEST_F(MaterialEditorTest, DeleteAsksFirst) {
    TMaterial kept = test::teacherMaterial("n7");
    kept.version = 2;
    host.app->db()->editMaterial(kept);
    MaterialEditorPage* page = open(kept, false);
    find<QPushButton>(page, "deleteButton")->click();
    QDialog* asked = waitForDialog("askDialog");
    EXPECT_EQ(asked->findChild<StyledLabel*>("askTitle")->text(), "Delete this?");
    asked->findChild<QPushButton*>("answerNo")->click();
    host.settle();
    EXPECT_EQ(host.stack->top(), page);
    EXPECT_FALSE(host.app->db()->material("n7")->deleted);

    find<QPushButton>(page, "deleteButton")->click();
    asked = waitForDialog("askDialog");
    asked->findChild<QPushButton*>("answerYes")->click();
    ASSERT_TRUE(test::waitUntil([&] { return host.stack->depth() == 1; }));
    EXPECT_TRUE(host.app->db()->material("n7")->deleted);
}

} // namespace
} // namespace qb
