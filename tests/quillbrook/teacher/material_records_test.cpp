// Notes and books, the staff account and the school's roster.
#include "quillbrook/teacher/material_records.h"

#include "testkit/teacher_records.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(TMaterialTest, ReadsTheServersFileAndPublishedState) {
    TMaterial sent = test::teacherMaterial("m-1", "book");
    sent.fileName = QStringLiteral("algebra.pdf");
    sent.fileSize = 250880;
    sent.published = true;
    const TMaterial m = TMaterial::fromJson(test::serverMaterial(sent));
    EXPECT_EQ(m.fileName, "algebra.pdf");
    EXPECT_EQ(m.fileSize, 250880);
    EXPECT_TRUE(m.published);
    EXPECT_EQ(m.publish, true); // null wish takes the published state
    EXPECT_EQ(m.fileLabel(), "PDF · 245 KB");

    const Json stored = m.toJson();
    EXPECT_EQ(test::jsonKeys(stored), (std::vector<std::string>{"uuid", "version", "kind", "title", "description",
                                                        "subject_id", "class_ids", "student_ids", "term", "season_id",
                                                        "body", "link", "file_name", "file_size", "rights",
                                                        "published", "publish", "deleted", "created_by", "author"}));
    EXPECT_EQ(dumpJson(TMaterial::fromJson(stored).toJson()), dumpJson(stored));

    const TMaterial wish = TMaterial::fromJson(Json{{"uuid", "m"}, {"published", false}, {"publish", true},
                                                    {"version", 2.7}, {"class_ids", {3, 4.5}}});
    EXPECT_FALSE(wish.published);
    EXPECT_EQ(wish.toUpload()["published"], true);
    EXPECT_EQ(wish.version, 2);
    EXPECT_EQ(wish.classIds, (QList<qint64>{3, 4}));

    for (const Json& broken : {Json{{"uuid", "m"}, {"class_ids", {3, "x"}}}, Json{{"uuid", 1}},
                               Json{{"uuid", "m"}, {"file", Json{{"name", 5}}}}, Json{{"uuid", "m"}, {"publish", 1}}})
        EXPECT_THROW(TMaterial::fromJson(broken), JsonError) << broken.dump();
    EXPECT_FALSE(TMaterial::fromJson(Json{{"uuid", "m"}, {"file", "x"}}).fileName); // no object: ignored
}

TEST(TMaterialTest, UploadSendsRightsOnlyWithALink) {
    TMaterial m = test::teacherMaterial("m-1");
    m.rights = QStringLiteral("own");
    m.fileName = QStringLiteral("a.pdf");
    m.createdBy = 900;
    const std::vector<std::string> keys{"uuid", "base_version", "kind", "title", "description", "subject_id",
                                        "class_ids", "student_ids", "term", "season_id", "body", "link", "published"};
    EXPECT_EQ(test::jsonKeys(m.toUpload()), keys);
    m.link = QStringLiteral("https://example.org/book");
    m.deleted = true;
    const Json upload = m.toUpload();
    EXPECT_EQ(upload["rights"], "own");
    EXPECT_EQ(upload["deleted"], true);
    EXPECT_EQ(test::jsonKeys(upload).size(), keys.size() + 2);
}

TEST(TMaterialTest, FileLabels) {
    struct Case {
        std::optional<QString> name;
        std::optional<qint64> size;
        std::optional<QString> label;
    } cases[] = {
        {std::nullopt, 100, std::nullopt},
        {"notes", 512, "FILE · 1 KB"},
        {"a.b.docx", 1536, "DOCX · 2 KB"}, // 1.5 KB rounds up
        {"x.pdf", 0, "PDF · 0 KB"},
        {"list.txt", 49, "TXT · under 1 KB"}, // a few bytes do not read as nothing
        {"x.pdf", std::nullopt, "PDF · 0 KB"},
        {"x.pdf", 1048575, "PDF · 1024 KB"},
        {"x.pdf", 1048576, "PDF · 1.0 MB"},
        {"x.pdf", 1310720, "PDF · 1.3 MB"}, // 1.25 MB: halves go up
    };
    for (const Case& c : cases) {
        TMaterial m;
        m.fileName = c.name;
        m.fileSize = c.size;
        EXPECT_EQ(m.fileLabel(), c.label) << c.name.value_or("none").toStdString() << c.size.value_or(-1);
    }
}

TEST(StaffInfoTest, ReadsTheNestedAndTheFlatForm) {
    const StaffInfo nested = StaffInfo::fromJson(
        Json{{"id", 900}, {"name", "  Adaeze  Bello "}, {"school", {{"id", 7}, {"name", "X"}, {"code", nullptr}}}});
    EXPECT_EQ(nested.schoolId, 7);
    EXPECT_EQ(nested.schoolName, "X");
    EXPECT_FALSE(nested.schoolCode);
    EXPECT_EQ(nested.firstName(), "Adaeze");
    const Json flat = nested.toJson();
    EXPECT_EQ(test::jsonKeys(flat), (std::vector<std::string>{"id", "name", "role", "school_id", "school_name", "school_code"}));
    EXPECT_EQ(dumpJson(StaffInfo::fromJson(flat).toJson()), dumpJson(flat));
    EXPECT_EQ(StaffInfo::fromJson(Json{{"id", 1}, {"school_id", 7}}).schoolId, 7);

    const StaffInfo bare = StaffInfo::fromJson(Json{{"id", 4}});
    EXPECT_EQ(bare.name, "Teacher");
    EXPECT_EQ(bare.role, "teacher");
    EXPECT_EQ(bare.roleLabel(), "Teacher");
    EXPECT_FALSE(bare.isAdmin());
    const StaffInfo admin = StaffInfo::fromJson(Json{{"id", 4}, {"role", "school_admin"}, {"name", " "}});
    EXPECT_EQ(admin.roleLabel(), "School admin");
    EXPECT_EQ(admin.firstName(), "");

    for (const Json& broken : {Json{{"id", "900"}}, Json{{"name", "x"}}, Json{{"id", 1}, {"school_id", "7"}}})
        EXPECT_THROW(StaffInfo::fromJson(broken), JsonError) << broken.dump();
}

TEST(RosterTest, ReadsInOrderAndLooksUp) {
    const Roster empty = Roster::fromJson(Json::object());
    EXPECT_TRUE(empty.classes.isEmpty() && empty.students.isEmpty() && empty.staff.isEmpty() && empty.topics.isEmpty());
    EXPECT_FALSE(empty.classOf(1));
    EXPECT_FALSE(empty.student(1));
    EXPECT_TRUE(empty.inClass(1).isEmpty());

    const Roster r = Roster::fromJson(Json{
        {"classes", {Json{{"id", 3}, {"name", "JSS 1A"}, {"class_level", "JSS1"}}, Json{{"id", 4}, {"name", "JSS 1B"}}}},
        {"students",
         {Json{{"id", 41}, {"class_id", 3}}, Json{{"id", 42}, {"name", "Tunde"}}, Json{{"id", 43}, {"class_id", 3}}}},
        {"staff", {Json{{"id", 900}, {"name", "Old"}}, Json{{"id", 900}, {"name", "Mrs Bello"}}}},
        {"topics", {Json{{"id", 1}, {"subject_id", 3}, {"name", "Fractions"}}}}});
    EXPECT_EQ(r.classOf(3)->name, "JSS 1A");
    EXPECT_EQ(r.student(41)->name, "Student");
    EXPECT_EQ(r.inClass(3).size(), 2);
    EXPECT_EQ(r.inClass(3)[1].id, 43);
    EXPECT_EQ(r.staff.value(900), "Mrs Bello");
    EXPECT_EQ(r.topics[0].name, "Fractions");

    for (const Json& broken : {Json{{"classes", {5}}}, Json{{"classes", {Json{{"id", 3}}}}},
                               Json{{"students", {Json{{"name", "x"}}}}}, Json{{"topics", {Json{{"name", "x"}}}}},
                               Json{{"staff", "x"}}})
        EXPECT_THROW(Roster::fromJson(broken), JsonError) << broken.dump();
}

} // namespace
} // namespace qb
