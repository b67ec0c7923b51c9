#pragma once

#include "quillbrook/core/json.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace qb {

// The lesson page: a web page of the program's own that shows a lesson
// (window.QBLesson.show) and posts {"do": "ready" | "tool" | "link"} back.
namespace LessonPlayer {

// Once per process, copies the page ("lesson.html", "notes.js",
// "notes.css") and the mathematics library's files from `assets` (a folder
// or a Qt resource path) into "<folder>/lesson-player" and returns the path
// of "lesson.html". The page's own files are always written afresh; a
// library file already there with a size above 0 is kept. Later calls return
// the same path while that file exists. Throws QbException when the assets
// hold no page or a file cannot be written.
QString install(const QString& folder, const QString& assets = QStringLiteral(":/lesson-player"));

// What the page posted, as a map, when it is a map (or JSON text of one)
// whose "do" is a text; none otherwise, and none for text that is not JSON.
std::optional<QVariantMap> message(const QVariant& posted);

// "window.QBLesson && window.QBLesson.show(<lesson with "tools", "openTools"
// and "scale">);" for the page to run.
QString showScript(Json lesson, double scale, const QMap<QString, QString>& tools, bool openTools);

} // namespace LessonPlayer

} // namespace qb
