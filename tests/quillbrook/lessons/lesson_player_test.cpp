#include "quillbrook/lessons/lesson_player.h"

#include "quillbrook/core/qb_exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(LessonPlayerTest, MessagesAreMapsWithADo) {
    EXPECT_EQ(LessonPlayer::message(QStringLiteral(R"({"do":"tool","tool":"forces"})"))->value(QStringLiteral("tool")),
              QStringLiteral("forces"));
    QVariantMap posted{{QStringLiteral("do"), QStringLiteral("ready")}};
    EXPECT_EQ(LessonPlayer::message(posted), posted);
    EXPECT_FALSE(LessonPlayer::message(QStringLiteral(R"({"do":3})")));
    EXPECT_FALSE(LessonPlayer::message(QStringLiteral(R"({"tool":"x"})")));
    EXPECT_FALSE(LessonPlayer::message(QStringLiteral(R"(["do","ready"])")));
    EXPECT_FALSE(LessonPlayer::message(QStringLiteral("{not json")));
    EXPECT_FALSE(LessonPlayer::message(QVariant(42)));
    EXPECT_FALSE(LessonPlayer::message(QVariant()));
}

TEST(LessonPlayerTest, ShowScriptCarriesTheLessonAndTheTools) {
    const QString script = LessonPlayer::showScript(Json{{"lesson", "u-1"}, {"title", "Cells </script>"}}, 1.25,
                                                    {{QStringLiteral("forces"), QStringLiteral("Forces")}}, true);
    EXPECT_EQ(script,
              QStringLiteral(R"(window.QBLesson && window.QBLesson.show({"lesson":"u-1","title":"Cells </script>",)"
                             R"("tools":{"forces":"Forces"},"openTools":true,"scale":1.25});)"));
}

TEST(LessonPlayerTest, InstallsThePageOncePerProcess) {
    QTemporaryDir assets;
    QTemporaryDir data;
    auto put = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    EXPECT_THROW(LessonPlayer::install(data.path(), assets.path()), QbException); // no page in the assets

    put(assets.filePath(QStringLiteral("lesson.html")), "<html>new</html>");
    put(assets.filePath(QStringLiteral("notes.js")), "new js");
    put(assets.filePath(QStringLiteral("notes.css")), "new css");
    put(assets.filePath(QStringLiteral("katex/katex.min.js")), "katex new");
    put(assets.filePath(QStringLiteral("katex/fonts/a.woff2")), "font new");
    // What an earlier run left: an old page, a kept library file, an empty one.
    const QDir player(QDir(data.path()).filePath(QStringLiteral("lesson-player")));
    put(player.filePath(QStringLiteral("notes.js")), "old js");
    put(player.filePath(QStringLiteral("katex/katex.min.js")), "katex old");
    put(player.filePath(QStringLiteral("katex/fonts/a.woff2")), "");

    const QString page = LessonPlayer::install(data.path(), assets.path());
    EXPECT_EQ(page, player.filePath(QStringLiteral("lesson.html")));
    EXPECT_EQ(read(page), "<html>new</html>");
    EXPECT_EQ(read(player.filePath(QStringLiteral("notes.js"))), "new js");
    EXPECT_EQ(read(player.filePath(QStringLiteral("notes.css"))), "new css");
    EXPECT_EQ(read(player.filePath(QStringLiteral("katex/katex.min.js"))), "katex old");
    EXPECT_EQ(read(player.filePath(QStringLiteral("katex/fonts/a.woff2"))), "font new");

    // Later calls give the same file without writing again, while it is there.
    put(player.filePath(QStringLiteral("notes.js")), "edited");
    EXPECT_EQ(LessonPlayer::install(QStringLiteral("/elsewhere"), assets.path()), page);
    EXPECT_EQ(read(player.filePath(QStringLiteral("notes.js"))), "edited");
    QFile::remove(page);
    EXPECT_EQ(LessonPlayer::install(data.path(), assets.path()), page);
    EXPECT_EQ(read(page), "<html>new</html>");
}

} // namespace
} // namespace qb
