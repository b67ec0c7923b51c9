#include "quillbrook/lessons/lesson_player.h"

#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/qb_exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutex>

namespace qb::LessonPlayer {
namespace {

const QStringList kPageFiles = {QStringLiteral("lesson.html"), QStringLiteral("notes.js"),
                                QStringLiteral("notes.css")};

[[noreturn]] void cannotInstall() {
    throw QbException(QStringLiteral("The lesson page could not be set up on this computer."));
}

void copyFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly) || !DurableFile::write(to, source.readAll())) cannotInstall();
}

} // namespace

QString install(const QString& folder, const QString& assets) {
    static QMutex mutex;
    static QString installed;
    const QMutexLocker lock(&mutex);
    if (!installed.isEmpty() && QFileInfo(installed).isFile()) return installed;

    const QDir source(assets);
    if (!QFileInfo(source.filePath(QStringLiteral("lesson.html"))).isFile()) cannotInstall();
    const QDir target(QDir(folder).filePath(QStringLiteral("lesson-player")));
    QDirIterator files(assets, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString relative = source.relativeFilePath(from);
        const QString to = target.filePath(relative);
        const bool page = kPageFiles.contains(relative);
        if (!page && QFileInfo(to).isFile() && QFileInfo(to).size() > 0) continue;
        copyFile(from, to);
    }
    installed = target.filePath(QStringLiteral("lesson.html"));
    return installed;
}

std::optional<QVariantMap> message(const QVariant& posted) {
    QVariant value = posted;
    if (posted.typeId() == QMetaType::QString || posted.typeId() == QMetaType::QByteArray) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(posted.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
        value = document.toVariant();
    }
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    QVariantMap map = value.toMap();
    if (map.value(QStringLiteral("do")).typeId() != QMetaType::QString) return std::nullopt;
    return map;
}

QString showScript(Json lesson, double scale, const QMap<QString, QString>& tools, bool openTools) {
    if (!lesson.is_object()) lesson = Json::object();
    Json toolMap = Json::object();
    for (auto it = tools.cbegin(); it != tools.cend(); ++it) toolMap[it.key().toStdString()] = it.value();
    lesson["tools"] = toolMap;
    lesson["openTools"] = openTools;
    lesson["scale"] = scale;
    return QStringLiteral("window.QBLesson && window.QBLesson.show(") + QString::fromUtf8(dumpJson(lesson))
           + QStringLiteral(");");
}

} // namespace qb::LessonPlayer
