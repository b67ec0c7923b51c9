// The rules the notes and books pages share: files, links, the list's
// filters, the facts line and the checks of a save.
#include "quillbrook_desktop/teacher/pages/materials/material_rules.h"

#include "testkit/teacher_records.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

const QString kTooBig = "That file is larger than 50 MB. Split it, or save it smaller.";
const QString kWrongType = "Choose a PDF, Word, PowerPoint, Excel, EPUB, text or picture file.";

TEST(MaterialRulesTest, FilesByTypeAndSize) {
    struct Case {
        const char* path;
        qint64 size;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {"/tmp/book.pdf", 52428800, std::nullopt},
        {"/tmp/book.pdf", 52428801, kTooBig},
        {"/tmp/Slides.PPTX", 10, std::nullopt},
        {"/tmp/photo.jpeg", 0, std::nullopt},
        {"/tmp/setup.exe", 10, kWrongType},
        {"/tmp/README", 10, kWrongType},
        {"/tmp/archive.pdf.zip", 10, kWrongType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(materialFileRefusal(c.path, c.size), c.refusal);
    }
    EXPECT_TRUE(materialFileFilter().startsWith("Documents, slides, e-books and pictures (*.pdf *.doc *.docx"));
}

TEST(MaterialRulesTest, Links) {
    for (const char* good : {"https://example.org/book.pdf", "http://a.b", "https://openstax.org/details/books/chemistry"})
        EXPECT_TRUE(isMaterialLink(good)) << good;
    for (const char* bad : {"https://localhost/book", "HTTPS://example.org", "ftp://example.org", "example.org",
                            "https:// example.org", "javascript:alert(1).x"})
        EXPECT_FALSE(isMaterialLink(bad)) << bad;
}

TEST(MaterialRulesTest, TheListDropsDeletedAndAppliesBothFilters) {
    TMaterial mine = test::teacherMaterial("m1");
    mine.title = "Fractions";
    mine.description = "Halves and QUARTERS";
    TMaterial theirs = test::teacherMaterial("m2");
    theirs.title = "Quarters of a circle";
    theirs.createdBy = 901;
    TMaterial gone = test::teacherMaterial("m3");
    gone.deleted = true;
    TMaterial nobody = test::teacherMaterial("m4");
    nobody.title = "Loose handout";
    nobody.createdBy.reset();
    const QList<TMaterial> all{mine, theirs, gone, nobody};
    StaffInfo staff;
    staff.id = 900;
    const auto uuids = [](const QList<TMaterial>& list) {
        QStringList out;
        for (const TMaterial& m : list) out << m.uuid;
        return out;
    };
    EXPECT_EQ(uuids(shownMaterials(all, false, staff, "")), QStringList({"m1", "m2", "m4"}));
    EXPECT_EQ(uuids(shownMaterials(all, false, staff, "  quarters ")), QStringList({"m1", "m2"}));
    EXPECT_EQ(uuids(shownMaterials(all, true, staff, "quarters")), QStringList{"m1"});
    EXPECT_EQ(uuids(shownMaterials(all, true, std::nullopt, "")), QStringList{"m4"});
    EXPECT_EQ(uuids(shownMaterials(all, false, staff, "fractions halves")), QStringList{"m1"});
}

TEST(MaterialRulesTest, TheFactsLine) {
    const QList<SchoolSubject> subjects{{"MTH", 3, "Mathematics"}};
    Roster roster;
    roster.classes = {RosterClass{3, "JSS 1A", std::nullopt}, RosterClass{4, "JSS 1B", std::nullopt}};
    TMaterial m = test::teacherMaterial("m1");
    m.subjectId = 3;
    m.classIds = {4, 99, 3};
    m.studentIds = {11, 12};
    m.fileName = "chapter.pdf";
    m.fileSize = 250880;
    EXPECT_EQ(materialFacts(m, subjects, roster), "Mathematics · JSS 1B, JSS 1A · 2 by name · PDF · 245 KB · Mrs Bello");
    m.subjectId = 77;
    m.classIds = {99};
    m.studentIds.clear();
    m.fileName.reset();
    m.author.reset();
    EXPECT_EQ(materialFacts(m, subjects, roster), "Subject");
    m.subjectId.reset();
    EXPECT_EQ(materialFacts(m, subjects, roster), "");
}

TEST(MaterialRulesTest, SaveChecksInOrder) {
    const QString publishFirst = "Write the note, add a file, or give the link to a free copy before publishing.";
    const QString whose = "Say whose this book is before sharing it.";
    const QString whoseNote = "Say whose this note is before sharing it."; // named as chosen
    TMaterial note = test::teacherMaterial("n1");
    note.body.reset();
    TMaterial book = test::teacherMaterial("b1", "book");
    book.body.reset();
    book.link = "https://example.org/old.pdf";
    book.rights = "open";
    struct Case {
        const char* name;
        TMaterial start;
        MaterialSave save;
        std::optional<QString> problem;
    };
    const auto input = [](QString title, QString link, std::optional<QString> rights, std::optional<QString> opened,
                          bool publish, QString body = {}, std::optional<QString> file = {}) {
        return MaterialSave{title, "", body, link, file, rights, opened, publish};
    };
    TMaterial noClass = note;
    noClass.classIds.clear();
    const Case cases[] = {
        {"no title", note, input("   ", "", {}, {}, false), "Give it a title."},
        {"nobody", noClass, input("Notes", "", {}, {}, false), "Choose a class or at least one student."},
        {"no point", note, input("Notes", "https://localhost", "own", {}, false),
         "That link is not a web address (it should start with https://)."},
        {"capital scheme", note, input("Notes", "HTTPS://example.org", "own", {}, false),
         "That link is not a web address (it should start with https://)."},
        {"a link of spaces is none: the draft passes", note, input("Notes", "   ", {}, {}, false), std::nullopt},
        {"a draft needs no body", note, input("Notes", "", {}, {}, false), std::nullopt},
        {"publishing does", note, input("Notes", "", {}, {}, true), publishFirst},
        {"publishing with a body of spaces", note, input("Notes", "", {}, {}, true, "  \n"), publishFirst},
        {"publishing with a body", note, input("Notes", "", {}, {}, true, "$x^{2}$"), std::nullopt},
        {"a file without rights", note, input("Notes", "", {}, {}, true, "", "/tmp/a.pdf"), whoseNote},
        {"a file with rights", note, input("Notes", "", "own", {}, true, "", "/tmp/a.pdf"), std::nullopt},
        {"a book's title changed alone", book, input("New title", book.link.value(), "open", book.link, true), std::nullopt},
        {"its link replaced without rights", book, input("Book", "https://example.org/new.pdf", {}, book.link, true), whose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMaterial m = c.start;
        EXPECT_EQ(applyMaterialSave(m, c.save), c.problem);
    }

    // What is copied in: a replaced link takes the choice, an unchanged one keeps the stored rights.
    TMaterial m = book;
    EXPECT_EQ(applyMaterialSave(m, input("  Book ", " https://example.org/new.pdf ", "permitted", book.link, false, "Read it")),
              std::nullopt);
    EXPECT_EQ(m.title, "Book");
    EXPECT_EQ(m.link, "https://example.org/new.pdf");
    EXPECT_EQ(m.rights, "permitted");
    EXPECT_EQ(m.body, "Read it");
    EXPECT_EQ(m.publish, false);
    m = book;
    EXPECT_EQ(applyMaterialSave(m, input("Book", *book.link, "own", book.link, true)), std::nullopt);
    EXPECT_EQ(m.rights, "open");
    // A blank box removes the link.
    m = book;
    (void)applyMaterialSave(m, input("Book", " ", "open", book.link, false));
    EXPECT_EQ(m.link, std::nullopt);
    EXPECT_EQ(m.description, std::nullopt);
}

} // namespace
} // namespace qb
