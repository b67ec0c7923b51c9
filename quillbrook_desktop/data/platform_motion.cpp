#include "quillbrook_desktop/data/platform_motion.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QLibrary>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qb {

Q_LOGGING_CATEGORY(lcMotion, "qb.motion")

namespace {

QStringList currentDesktops() {
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

bool desktopIsOneOf(std::initializer_list<const char*> names) {
    for (const QString& desktop : currentDesktops()) {
        for (const char* name : names) {
            if (desktop.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

#ifdef Q_OS_LINUX
// The few GSettings calls needed, taken from the system's GIO at run time so
// that the program neither builds against nor requires it.
struct Gio {
    using SourceGetDefault = void* (*)();
    using SourceLookup = void* (*)(void* source, const char* schemaId, int recursive);
    using SchemaHasKey = int (*)(void* schema, const char* key);
    using SchemaUnref = void (*)(void* schema);
    using SettingsNew = void* (*)(const char* schemaId);
    using GetBoolean = int (*)(void* settings, const char* key);
    using Callback = void (*)();
    using SignalConnect = unsigned long (*)(void* instance, const char* signal, Callback handler, void* data,
                                            void (*destroy)(void*, void*), int flags);

    SourceGetDefault sourceGetDefault = nullptr;
    SourceLookup sourceLookup = nullptr;
    SchemaHasKey schemaHasKey = nullptr;
    SchemaUnref schemaUnref = nullptr;
    SettingsNew settingsNew = nullptr;
    GetBoolean getBoolean = nullptr;
    SignalConnect signalConnect = nullptr;

    bool load() {
        QLibrary lib(QStringLiteral("gio-2.0"), 0);
        if (!lib.load()) return false;
        sourceGetDefault = reinterpret_cast<SourceGetDefault>(lib.resolve("g_settings_schema_source_get_default"));
        sourceLookup = reinterpret_cast<SourceLookup>(lib.resolve("g_settings_schema_source_lookup"));
        schemaHasKey = reinterpret_cast<SchemaHasKey>(lib.resolve("g_settings_schema_has_key"));
        schemaUnref = reinterpret_cast<SchemaUnref>(lib.resolve("g_settings_schema_unref"));
        settingsNew = reinterpret_cast<SettingsNew>(lib.resolve("g_settings_new"));
        getBoolean = reinterpret_cast<GetBoolean>(lib.resolve("g_settings_get_boolean"));
        signalConnect = reinterpret_cast<SignalConnect>(lib.resolve("g_signal_connect_data"));
        // The library stays loaded for the process: the settings object and
        // its signal handler live as long as the program.
        return sourceGetDefault && sourceLookup && schemaHasKey && schemaUnref && settingsNew && getBoolean &&
               signalConnect;
    }
};

constexpr const char* kGnomeSchema = "org.gnome.desktop.interface";
constexpr const char* kGnomeKey = "enable-animations";

Gio& gio() {
    static Gio g;
    return g;
}

void onGnomeChanged(void* settings, const char* /*key*/, void* /*data*/) {
    PlatformMotion::instance().setDisableAnimations(!gio().getBoolean(settings, kGnomeKey));
}
#endif

} // namespace

PlatformMotion& PlatformMotion::instance() {
    static PlatformMotion* motion = [] {
        auto* m = new PlatformMotion();  // lives for the process
        m->readDesktop();
        return m;
    }();
    return *motion;
}

PlatformMotion::PlatformMotion() = default;

void PlatformMotion::setDisableAnimations(bool disable) {
    if (disable == disable_) return;
    disable_ = disable;
    notifyListeners();
}

void PlatformMotion::readDesktop() {
#if defined(Q_OS_WIN)
    BOOL enabled = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0)) disable_ = !enabled;
#elif defined(Q_OS_LINUX)
    if (desktopIsOneOf({"GNOME", "Unity", "Budgie", "Pantheon"}) && followGnome()) return;
    if (desktopIsOneOf({"KDE"})) followKde();
#endif
}

bool PlatformMotion::followGnome() {
#ifdef Q_OS_LINUX
    Gio& g = gio();
    if (!g.load()) return false;
    // g_settings_new aborts on a schema that is not installed: look first.
    void* source = g.sourceGetDefault();
    if (!source) return false;
    void* schema = g.sourceLookup(source, kGnomeSchema, 1);
    if (!schema) return false;
    const bool hasKey = g.schemaHasKey(schema, kGnomeKey) != 0;
    g.schemaUnref(schema);
    if (!hasKey) return false;
    void* settings = g.settingsNew(kGnomeSchema);  // kept for the process, for its signal
    if (!settings) return false;
    disable_ = !g.getBoolean(settings, kGnomeKey);
    g.signalConnect(settings, "changed::enable-animations", reinterpret_cast<Gio::Callback>(&onGnomeChanged),
                    nullptr, nullptr, 0);
    return true;
#else
    return false;
#endif
}

void PlatformMotion::followKde() {
    kdeFile_ = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    if (kdeFile_.isEmpty()) return;
    disable_ = kdeDisablesAnimations(kdeFile_).value_or(false);
    kdeWatcher_ = new QFileSystemWatcher({kdeFile_}, this);
    connect(kdeWatcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        // The file is usually replaced rather than edited: watch the new one.
        if (!kdeWatcher_->files().contains(kdeFile_) && QFile::exists(kdeFile_)) kdeWatcher_->addPath(kdeFile_);
        setDisableAnimations(kdeDisablesAnimations(kdeFile_).value_or(false));
    });
}

std::optional<bool> PlatformMotion::kdeDisablesAnimations(const QString& kdeglobalsPath) {
    QFile f(kdeglobalsPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    bool inKde = false;
    std::optional<bool> result;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inKde = line == QLatin1String("[KDE]");
            continue;
        }
        if (!inKde) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("AnimationDurationFactor")) continue;
        bool ok = false;
        const double factor = line.mid(eq + 1).trimmed().toDouble(&ok);
        if (ok) result = factor == 0.0;
    }
    return result;
}

} // namespace qb
