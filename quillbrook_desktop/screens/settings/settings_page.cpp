#include "quillbrook_desktop/screens/settings/settings_page.h"

#include "quillbrook_desktop/data/sync_age_scope.h"
#include "quillbrook/ui/message_toast.h"

#include "quillbrook_desktop/screens/settings/settings_parts.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/core/update/release_notice.h"
#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/accounts/sign_in_confirm.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/summary.h"
#include "quillbrook_desktop/exam_server/exam_server_line.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/update/check_for_updates_button.h"
#include "quillbrook_desktop/widgets/about_panel.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/reflow_row.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace qb {

namespace {

constexpr QRgb kAmber = 0xFFB45309;
constexpr qint64 kOfflineDays = 30;

QString percent(double fraction) { return QString::number(qint64(std::round(fraction * 100))); }

void openOnSite(const QString& path) { WebLinks::open(WebLinks::sitePage(path)); }

// A labelled line with an action: the label in a 96-pixel column, the value
// in bold, a text button at the right.
QWidget* row(const QString& labelText, const QString& value, const QString& actionLabel, const QString& name,
             std::function<void()> action) {
    auto* line = new QWidget;
    line->setObjectName(name);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* title = settingsLabel(labelText, Qb::small(), {}, false);
    title->setFixedWidth(96);
    layout->addWidget(title);
    TextStyle bold = Qb::text(QColor::fromRgba(palette::ink));
    bold.weight = 700;
    layout->addWidget(settingsLabel(value, bold, name + QStringLiteral("Value")), 1);
    auto* act = settingsButton(actionLabel, name + QStringLiteral("Action"), ButtonKind::text);
    QObject::connect(act, &QPushButton::clicked, line, guard([action](auto&&...) { action(); }, "settings row"));
    layout->addWidget(act);
    return line;
}

// One figure with a caption in a tinted box.
QWidget* fact(const QString& value, const QString& caption, const QString& name) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(settingsLabel(value, Qb::big(22), name + QStringLiteral("Value"), false));
    column->addWidget(settingsLabel(caption, Qb::small(), {}, false));
    auto* panel = new Panel(box, QMargins(14, 12, 14, 12), QColor::fromRgba(palette::page),
                            QColor::fromRgba(palette::cardBorder), 14);
    panel->setObjectName(name);
    return panel;
}

// Below this width the two columns stand one above the other, so the right
// column's buttons stay inside a small laptop's window.
constexpr int kColumnsSideBySideFrom = 820;

} // namespace

QString SettingsPage::initials(const std::optional<QString>& name) {
    const QString trimmed = name.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("S");
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = trimmed.split(spaces);
    QString letters;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i)
        if (!words[i].isEmpty()) letters += words[i].left(1).toUpper();
    return letters;
}

QString SettingsPage::examsText(const QList<Countdown>& countdowns) {
    QStringList parts;
    for (const Countdown& countdown : countdowns)
        parts.append(countdown.label + QStringLiteral(" (") + QString::number(countdown.days) + QStringLiteral(" days)"));
    return parts.isEmpty() ? QStringLiteral("None set") : parts.join(QStringLiteral(" · "));
}

QString SettingsPage::syncStatusText(SyncStatus status, const std::optional<QString>& step, double fraction,
                                     const std::optional<QDateTime>& lastSynced, const QDateTime& now) {
    if (status == SyncStatus::syncing)
        return QStringLiteral("Syncing · ") + step.value_or(QStringLiteral("starting")) + QStringLiteral(" · ") +
               percent(fraction) + QStringLiteral("%");
    if (status == SyncStatus::offline)
        return lastSynced ? QStringLiteral("Offline · last synced ") + ago(*lastSynced, now) : QStringLiteral("Offline");
    return lastSynced ? QStringLiteral("Last synced ") + ago(*lastSynced, now) : QStringLiteral("Not synced yet");
}

QString SettingsPage::packStatusText(PackStatus status, double progress, int done, int fetching, int installed) {
    if (status == PackStatus::downloading)
        return QStringLiteral("Downloading · ") + percent(progress) + QStringLiteral("% · ") + QString::number(done) +
               QStringLiteral(" of ") + QString::number(fetching) + QStringLiteral(" subjects");
    if (installed >= 1)
        return QString::number(installed) + (installed == 1 ? QStringLiteral(" subject") : QStringLiteral(" subjects")) +
               QStringLiteral(" on this computer");
    return QStringLiteral("Not on this computer yet. Your school tests work without them.");
}

QString SettingsPage::packsInstalledText(const QStringList& names) {
    if (names.isEmpty()) return QStringLiteral("Past questions are up to date.");
    if (names.size() > 3) return QStringLiteral("Updated: %1 subjects.").arg(names.size());
    return QStringLiteral("Updated: ") + names.join(QStringLiteral(", ")) + u'.';
}

QString SettingsPage::waitingText(int waiting) {
    return waiting == 0 ? QStringLiteral("Nothing") : QString::number(waiting);
}

QString SettingsPage::offlineUntilText(const std::optional<QDateTime>& lastSynced) {
    if (!lastSynced) return QStringLiteral("—");
    return shortDate(lagos(lastSynced->addSecs(kOfflineDays * 24 * 60 * 60)));
}

QString SettingsPage::dataFolderText(const QString& folder) {
    // Capture protection is only claimed where the platform gives it.
#ifdef Q_OS_WIN
    return QStringLiteral("Your subjects are stored here encrypted, and question screens show black in screenshots and "
                          "recordings. Your data folder is ") +
           folder + QStringLiteral(".");
#else
    return QStringLiteral("Your subjects are stored here encrypted. Your data folder is ") + folder + QStringLiteral(".");
#endif
}

SettingsPage::SettingsPage(const Clock& clock, QWidget* parent) : View(parent), clock_(clock) {
    setObjectName(QStringLiteral("SettingsPage"));
    // Sign out and the other controls sit low on this page: a toast finds a
    // place clear of them.
    setProperty(kToastKeepsClear, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    about_ = new AboutPanel(QString::fromLatin1(kRunningVersion), new CheckForUpdatesButton, this);
    about_->hide();
    markNeedsRebuild();
}

void SettingsPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    DeskPrefs& prefs = PrefsScope::of(this);
    QPointer<StudyApp> study(&app);
    QPointer<SettingsPage> self(this);
    const QDateTime now = clock_.nowUtc();

    // ---- The student -------------------------------------------------------
    const std::optional<StudentInfo>& student = app.student();
    const std::optional<Summary> summary = Summary::of(app.snapshot().get());
    QStringList classAndSchool;
    if (summary && summary->className()) classAndSchool.append(*summary->className());
    else if (student && student->classLevel) classAndSchool.append(*student->classLevel);
    if (summary && summary->school()) classAndSchool.append(*summary->school());
    const QList<Countdown> countdowns = app.snapshot() ? app.snapshot()->countdowns() : QList<Countdown>();

    auto* who = new QWidget;
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(14);
    whoRow->addWidget(new SettingsAvatar(initials(student ? std::optional<QString>(student->name) : std::nullopt), 72, QStringLiteral("settingsAvatar")), 0,
                      Qt::AlignTop);
    whoRow->addWidget(settingsColumn({settingsLabel(student ? student->name : QString(), Qb::h2(), QStringLiteral("settingsName")),
                              settingsLabel(classAndSchool.join(QStringLiteral(" · ")), Qb::text(),
                                    QStringLiteral("settingsClass")),
                              settingsLabel(QStringLiteral("Your school adds your photo"), Qb::small())},
                             4),
                      1);
    auto* studentPanel = new Panel(settingsColumn(
        {who,
         row(QStringLiteral("My exams"), examsText(countdowns), QStringLiteral("Change on the website"),
             QStringLiteral("settingsExams"), [] { openOnSite(QStringLiteral("/me")); }),
         row(QStringLiteral("Password"), QStringLiteral("Kept on the website"), QStringLiteral("Change it"),
             QStringLiteral("settingsPassword"), [] { openOnSite(QStringLiteral("/me")); })}));

    // ---- The sync ----------------------------------------------------------
    const bool syncing = app.syncStatus() == SyncStatus::syncing;
    auto* syncNow = settingsButton(QStringLiteral("Sync now"), QStringLiteral("settingsSyncNow"), ButtonKind::filled);
    syncNow->setEnabled(!syncing);
    connect(syncNow, &QPushButton::clicked, this, guard([study](auto&&...) {
                if (study) spawn(study->sync(), "sync");
            }, "sync"));
    QList<QWidget*> syncChildren = {
        settingsLabel(QStringLiteral("Sync"), Qb::title()),
        settingsLabel(syncStatusText(app.syncStatus(), app.syncStep(), app.syncFraction(), app.lastSyncedAt(),
                                     syncAgeAt(this, clock_)),
              Qb::text(), QStringLiteral("settingsSyncStatus")),
        syncNow,
    };
    if (syncing) syncChildren.append(settingsBar(app.syncFraction(), QStringLiteral("settingsSyncBar")));
    if (app.syncProblem())
        syncChildren.append(settingsLabel(*app.syncProblem(), Qb::text(QColor::fromRgba(kAmber)), QStringLiteral("settingsSyncProblem")));
    if (app.syncProblemDetail()) {
        auto* detail = settingsLabel(*app.syncProblemDetail(), Qb::small(), QStringLiteral("settingsSyncDetail"));
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        syncChildren.append(detail);
    }
    syncChildren.append(settingsLabel(QStringLiteral("The sync carries your answers up and your school tests and notes down: "
                                             "small, and quick even on the school network. The past questions are a "
                                             "separate download, below."),
                              Qb::small()));
    auto* facts = new QWidget;
    auto* factRow = new QHBoxLayout(facts);
    factRow->setContentsMargins(0, 0, 0, 0);
    factRow->setSpacing(12);
    factRow->addWidget(fact(waitingText(app.pendingCount() + app.school().pendingCount()),
                            QStringLiteral("waiting to upload"), QStringLiteral("settingsWaiting")), 1);
    factRow->addWidget(fact(offlineUntilText(app.lastSyncedAt()), QStringLiteral("works offline until"),
                            QStringLiteral("settingsOfflineUntil")), 1);
    syncChildren.append(facts);
    auto* syncPanel = new Panel(settingsColumn(syncChildren));

    // ---- The past questions ------------------------------------------------
    const int installed = app.bank() ? int(app.bank()->subjects().size()) : 0;
    const bool downloading = app.packStatus() == PackStatus::downloading;
    auto* download = settingsButton(installed > 0 ? QStringLiteral("Update") : QStringLiteral("Download past questions"),
                            QStringLiteral("settingsDownloadPacks"), ButtonKind::filled);
    download->setIcon(glyphIcon(QStringLiteral("download"), Qt::white));
    download->setEnabled(!downloading);
    connect(download, &QPushButton::clicked, this, guard([study](auto&&...) {
                if (study) spawn(study->downloadPacks(), "past questions");
            }, "past questions"));
    QList<QWidget*> packChildren = {
        settingsLabel(QStringLiteral("Past questions"), Qb::title()),
        settingsLabel(packStatusText(app.packStatus(), app.packProgress(), app.packsDone(), app.packsFetching(), installed),
              Qb::text(), QStringLiteral("settingsPackStatus")),
        download,
    };
    if (downloading) packChildren.append(settingsBar(app.packProgress(), QStringLiteral("settingsPackBar")));
    if (app.packStatus() == PackStatus::done && app.packsInstalled()) {
        QStringList names;
        for (const qint64 id : *app.packsInstalled()) {
            QString name = QStringLiteral("subject %1").arg(id);
            if (app.bank())
                for (const SubjectInfo& subject : app.bank()->subjects())
                    if (subject.subjectId == id) name = subject.name;
            names.append(name);
        }
        packChildren.append(settingsLabel(packsInstalledText(names), Qb::text(), QStringLiteral("settingsPackDone")));
    }
    if (app.packMessage())
        packChildren.append(settingsLabel(*app.packMessage(), Qb::text(QColor::fromRgba(kAmber)), QStringLiteral("settingsPackMessage")));
    packChildren.append(settingsLabel(app.examLink() ? QStringLiteral("In the lab they come from the school's exam server, so no "
                                                              "internet is needed. It can take a while on the school "
                                                              "network; the rest of the app works meanwhile.")
                                             : QStringLiteral("They download once, encrypted, and then work with no "
                                                              "internet. Updates are small."),
                              Qb::small(), QStringLiteral("settingsPackNote")));
    auto* packPanel = new Panel(settingsColumn(packChildren));

    // ---- This computer -----------------------------------------------------
    auto* computerPanel = new Panel(settingsColumn({
        settingsLabel(QStringLiteral("This computer"), Qb::title()),
        settingsLabel(dataFolderText(app.accountFolder()), Qb::text(), QStringLiteral("settingsDataFolder")),
        fact(QString::number(installed) + QStringLiteral(" subjects"), QStringLiteral("downloaded on this computer"),
             QStringLiteral("settingsInstalled")),
        new ExamServerLine,
    }));

    // ---- How it looks ------------------------------------------------------
    QWidget* segments = textSizeChoice(this, prefs.textScale(), QStringLiteral("settingsTextSize"));
    QCheckBox* animations = animationsSwitch(this, prefs.animations(), QStringLiteral("settingsAnimations"));
    auto* looksPanel = new Panel(settingsColumn({
        settingsLabel(QStringLiteral("How it looks"), Qb::title()),
        settingsLabel(QStringLiteral("Text size"), Qb::label()),
        segments,
        animations,
        settingsLabel(QStringLiteral("The sunrise, the flame and the moving pictures"), Qb::small()),
        // The assistant's switch lines; each shows nothing without an active
        // assistant (the wake phrase's, nor in a build that does not offer it).
        new TesselSwitchTile(TesselUi::active() ? &TesselUi::active()->tessel() : nullptr),
        new HeyTesselTile(TesselUi::active() ? &TesselUi::active()->tessel() : nullptr),
    }));

    QWidget* about = about_;
    if (about) about->setParent(nullptr);
    auto* signOut = settingsButton(QStringLiteral("Sign out"), QStringLiteral("settingsSignOut"), ButtonKind::filled);
    signOut->setIcon(glyphIcon(QStringLiteral("logout"), Qt::white));
    signOut->setFixedHeight(54);
    connect(signOut, &QPushButton::clicked, this, guard([self](auto&&...) {
                if (self) spawn(confirmSignOut(self), "sign out");
            }, "sign out"));

    // ---- Two columns in the page frame --------------------------------------
    auto* columns = new ReflowRow(kColumnsSideBySideFrom, 18);
    QBoxLayout* both = columns->columns();
    both->addWidget(settingsColumn({studentPanel, syncPanel}, 18), 1, Qt::AlignTop);
    both->addWidget(settingsColumn({packPanel, computerPanel, looksPanel, about, signOut}, 18), 1, Qt::AlignTop);

    delete body_;
    auto* body = new PageBody({columns});
    if (about) about->show();
    body->setObjectName(QStringLiteral("settingsBody"));
    body_ = body;
    layout()->addWidget(body);
}

} // namespace qb
