#include "quillbrook_desktop/data/desk_prefs.h"

#include "quillbrook/core/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace qb {

Q_LOGGING_CATEGORY(lcPrefs, "qb.prefs")

std::unique_ptr<DeskPrefs> DeskPrefs::load(const QString& dataDir) {
    std::unique_ptr<DeskPrefs> prefs(new DeskPrefs(QDir(dataDir).filePath(QStringLiteral("desktop.json"))));
    prefs->read();
    return prefs;
}

void DeskPrefs::read() {
    // Fields are set one by one as their keys are read, so a fault stops the
    // reading with the earlier fields already taken from the file.
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly)) return;
    Json json;
    try {
        json = parseJson(f.readAll());
    } catch (const JsonError&) {
        return;
    }
    if (!json.is_object()) return;

    const auto field = [&](const char* key) -> const Json* {
        const auto it = json.find(key);
        return it == json.end() ? nullptr : &*it;
    };
    const Json* animations = field("animations");
    animations_ = !(animations && animations->is_boolean() && !animations->get<bool>());
    const Json* sounds = field("sounds");
    sounds_ = sounds && sounds->is_boolean() && sounds->get<bool>();
    const Json* scale = field("text_scale");
    if (scale && !scale->is_null()) {
        if (!scale->is_number()) return;
        // A scale far outside what the settings offer would leave the text
        // unreadable (and the control that mends it with it) or overflow
        // the layout's arithmetic.
        textScale_ = boundedTextScale(scale->get<double>());
    }
    const Json* hey = field("hey_tessel");
    heyTessel_ = hey && hey->is_boolean() && hey->get<bool>();
}

double DeskPrefs::boundedTextScale(double scale) {
    if (!std::isfinite(scale)) return 1.0;
    return std::clamp(scale, kTextScaleMin, kTextScaleMax);
}

void DeskPrefs::update(const Changes& changes) {
    if (changes.animations) animations_ = *changes.animations;
    if (changes.heyTessel) heyTessel_ = *changes.heyTessel;
    if (changes.textScale) textScale_ = boundedTextScale(*changes.textScale);
    notifyListeners();
    write();
}

Json DeskPrefs::toJson() const {
    Json json = Json::object();
    json["animations"] = animations_;
    json["sounds"] = sounds_;
    json["text_scale"] = double(textScale_);
    json["hey_tessel"] = heyTessel_;
    return json;
}

void DeskPrefs::write() const {
    if (!DurableFile::write(file_, dumpJson(toJson())))
        qCWarning(lcPrefs).noquote() << "could not write" << QDir::toNativeSeparators(file_);
}

} // namespace qb
