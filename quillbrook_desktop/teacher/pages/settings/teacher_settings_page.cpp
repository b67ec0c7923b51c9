#include "quillbrook_desktop/teacher/pages/settings/teacher_settings_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/accounts/sign_in_confirm.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/exam_server/exam_server_line.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/screens/settings/settings_parts.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/about_panel.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

namespace qb {

namespace {

constexpr QRgb kRed = 0xFFC01048;
constexpr int kFrameMargins = 32 + 32; // PageBody's left and right spacing

// The length in UTF-16 units of the character at `at`.
qsizetype charLength(const QString& text, qsizetype at) {
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

// The first `n` characters of `text` (whole characters, never half of a
// surrogate pair), and "…" when it was longer.
QString cut(const QString& text, int n) {
    qsizetype at = 0;
    for (int count = 0; count < n && at < text.size(); ++count) at += charLength(text, at);
    if (at >= text.size()) return text;
    return text.left(at) + QStringLiteral("…");
}

} // namespace

QString TeacherSettingsPage::avatarLetter(const std::optional<StaffInfo>& staff) {
    const QString first = staff ? staff->firstName() : QString();
    if (first.isEmpty()) return QStringLiteral("?");
    return first.left(charLength(first, 0));
}

QString TeacherSettingsPage::percent(double fraction) {
    return QString::number(static_cast<long long>(std::round(fraction * 100))) + QLatin1Char('%');
}

QString TeacherSettingsPage::syncLine(const std::optional<QDateTime>& lastSynced, bool onServer, int pending,
                                      const QDateTime& nowUtc) {
    if (!lastSynced) return QStringLiteral("Not synced yet.");
    if (onServer)
        return QStringLiteral("Last saved on the school's exam server ") + ago(*lastSynced, nowUtc) +
               QStringLiteral(". It sends your work on to Quillbrook online when it is online.");
    return QStringLiteral("Last synced ") + ago(*lastSynced, nowUtc) + QStringLiteral(". ") +
           (pending == 1  ? QStringLiteral("1 change waits to go up.")
            : pending > 0 ? QString::number(pending) + QStringLiteral(" changes wait to go up.")
                          : QStringLiteral("Everything is up."));
}

bool TeacherSettingsPage::waitingRefused(const WaitingItem& item) { return item.refused || item.held > 0; }

QString TeacherSettingsPage::waitingLine(const WaitingItem& item) {
    QString line = item.kind + QStringLiteral(": ") + cut(item.title, kTitleCut);
    if (item.refused) line += QStringLiteral(" — the server did not accept it: ") + *item.refused;
    else if (item.held > 0)
        line += QStringLiteral(" — waits for ") +
                (item.held == 1 ? QStringLiteral("one of its questions")
                                : QString::number(item.held) + QStringLiteral(" of its questions")) +
                QStringLiteral(" the server did not accept");
    else line += QStringLiteral(" — goes up at the next sync");
    return line;
}

TeacherSettingsPage::TeacherSettingsPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("TeacherSettingsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

void TeacherSettingsPage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    DeskPrefs& prefs = PrefsScope::of(this);
    QPointer<TeacherApp> session(&app);
    QPointer<TeacherSettingsPage> self(this);
    const std::optional<StaffInfo>& staff = app.account();
    const QDateTime now = app.now();
    // Only the waiting lines shown are read; the rest are counted.
    const TeacherApp::WaitingHead waiting = app.waitingHead(kWaitingShown);
    QSet<qint64> installed;
    if (QuestionBank* bank = app.bank())
        for (const auto& subject : bank->subjects()) installed.insert(subject.subjectId);
    const QSet<qint64> wanted = app.downloadSubjects();
    const QList<SchoolSubject> subjects = app.subjects();

    // A notification that changes nothing shown (most steps of a sync) keeps
    // the page, its texts laid out once.
    QStringList shown{avatarLetter(staff),
                      staff ? staff->name : QString(),
                      staff ? staff->roleLabel() + staff->schoolName : QString(),
                      syncLine(app.lastSyncedAt(), app.syncedOnServer(), app.pendingCount(), now),
                      QString::number(int(app.syncStatus())),
                      percent(app.syncFraction()) + app.syncStep(),
                      app.syncProblem().value_or(QStringLiteral("-")),
                      app.syncProblemDetail().value_or(QStringLiteral("-")),
                      QString::number(waiting.total),
                      QString::number(prefs.textScale()) + QString::number(prefs.animations()),
                      QString::number(quintptr(TesselUi::active()))};
    for (const WaitingItem& item : waiting.first) shown << waitingLine(item) + QString::number(waitingRefused(item));
    for (const SchoolSubject& subject : subjects)
        shown << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(subject.id)
                     .arg(subject.name)
                     .arg(wanted.contains(subject.id))
                     .arg(installed.contains(subject.id))
                     .arg(app.packProgress().value(subject.id, -1));
    if (body_ && shown == shown_) return;
    shown_ = shown;

    // ---- Account ------------------------------------------------------------
    auto* who = new QWidget;
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(14);
    whoRow->addWidget(new SettingsAvatar(avatarLetter(staff), 56, QStringLiteral("teacherAvatar")), 0, Qt::AlignTop);
    auto* profile = settingsButton(QStringLiteral("Profile on the website"), QStringLiteral("teacherProfile"), ButtonKind::text);
    connect(profile, &QPushButton::clicked, this, guard([](auto&&...) {
                WebLinks::open(WebLinks::sitePage(QStringLiteral("/me")));
            }, "profile"));
    const QString role = (staff ? staff->roleLabel() : QStringLiteral("Teacher")) + QStringLiteral(" · ") +
                         (staff ? staff->schoolName : QString());
    whoRow->addWidget(settingsColumn({settingsLabel(staff ? staff->name : QString(), Qb::h2(), QStringLiteral("teacherName")),
                              settingsLabel(role, Qb::text(), QStringLiteral("teacherRole")), profile},
                             4),
                      1);
    profile->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* accountPanel = new Panel(who);
    accountPanel->setObjectName(QStringLiteral("teacherAccountPanel"));

    // ---- Sync ---------------------------------------------------------------
    const bool syncing = app.syncStatus() == SyncStatus::syncing;
    QList<QWidget*> sync = {
        settingsLabel(QStringLiteral("Sync"), Qb::title()),
        settingsLabel(syncLine(app.lastSyncedAt(), app.syncedOnServer(), app.pendingCount(), now), Qb::text(),
              QStringLiteral("teacherSyncLine")),
    };
    if (syncing) {
        sync << settingsBar(app.syncFraction(), QStringLiteral("teacherSyncBar"), 6)
             << settingsLabel(QStringLiteral("Now: ") + app.syncStep() + QStringLiteral(" · ") + percent(app.syncFraction()),
                      Qb::small(), QStringLiteral("teacherSyncNow"));
    }
    if (app.syncProblem())
        sync << settingsLabel(*app.syncProblem(), Qb::text(QColor::fromRgba(kRed)), QStringLiteral("teacherSyncProblem"));
    if (app.syncProblemDetail()) {
        auto* detail = settingsLabel(*app.syncProblemDetail(), Qb::small(QColor::fromRgba(palette::hint)),
                             QStringLiteral("teacherSyncDetail"));
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        sync << detail;
    }
    if (waiting.total > 0) {
        QList<QWidget*> lines{settingsLabel(QStringLiteral("Waiting to go up"), Qb::text(QColor::fromRgba(palette::ink)).withWeight(700))};
        for (const WaitingItem& item : waiting.first) {
            const bool refused = waitingRefused(item);
            auto* line = settingsLabel(waitingLine(item), Qb::small(refused ? QColor::fromRgba(kRed) : QColor::fromRgba(palette::body)));
            line->setProperty("refused", refused);
            lines << line;
        }
        if (waiting.total > kWaitingShown)
            lines << settingsLabel(QStringLiteral("and ") + QString::number(waiting.total - kWaitingShown) + QStringLiteral(" more"),
                           Qb::small());
        QWidget* list = settingsColumn(lines, 4);
        list->setObjectName(QStringLiteral("teacherWaiting"));
        sync << list;
    }
    sync << settingsLabel(QStringLiteral("Your work is kept on this computer as you go, and goes up whenever the computer "
                                 "reaches Quillbrook online. You can work with no internet at all."),
                  Qb::small());
    auto* syncNow = settingsButton(syncing ? QStringLiteral("Syncing ") + percent(app.syncFraction()) : QStringLiteral("Sync now"),
                           QStringLiteral("teacherSyncNowButton"), ButtonKind::filled);
    syncNow->setIcon(glyphIcon(QStringLiteral("sync"), Qt::white));
    syncNow->setEnabled(!syncing);
    syncNow->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(syncNow, &QPushButton::clicked, this, guard([session](auto&&...) {
                if (session) spawn(session->sync(), "sync");
            }, "sync now"));
    sync << syncNow << new ExamServerLine;
    auto* syncPanel = new Panel(settingsColumn(sync));
    syncPanel->setObjectName(QStringLiteral("teacherSyncPanel"));

    // ---- How it looks -------------------------------------------------------
    QWidget* segments = textSizeChoice(this, prefs.textScale(), QStringLiteral("teacherTextSize"));
    QCheckBox* animations = animationsSwitch(this, prefs.animations(), QStringLiteral("teacherAnimations"));
    Tessel* tessel = TesselUi::active() ? &TesselUi::active()->tessel() : nullptr;
    auto* looksPanel = new Panel(settingsColumn({
        settingsLabel(QStringLiteral("How it looks"), Qb::title()),
        settingsLabel(QStringLiteral("Text size"), Qb::label()),
        segments,
        animations,
        new TesselSwitchTile(tessel, /*teacher=*/true),
        new HeyTesselTile(tessel),
    }));

    // ---- About and sign out -------------------------------------------------
    auto* about = new AboutPanel(QStringLiteral("0.9.43"), nullptr);
    auto* signOut = settingsButton(QStringLiteral("Sign out"), QStringLiteral("teacherSignOut"), ButtonKind::filled);
    signOut->setIcon(glyphIcon(QStringLiteral("logout"), Qt::white));
    signOut->setFixedHeight(54);
    // Dark, not the primary blue: it ends the session.
    signOut->setStyleSheet(QStringLiteral("QPushButton { background-color: #0E1438; } "
                                          "QPushButton:hover { background-color: #232A52; }"));
    connect(signOut, &QPushButton::clicked, this, guard([self](auto&&...) {
                if (self) spawn(confirmSignOut(self), "sign out");
            }, "sign out"));

    // ---- Subjects on this computer ------------------------------------------
    QList<QWidget*> subjectRows = {
        settingsLabel(QStringLiteral("Quillbrook past questions on this computer"), Qb::title()),
        settingsLabel(QStringLiteral("Tick the subjects you set work in. Their past questions download at the next sync and "
                             "then work offline, ready to put in your assessments."),
              Qb::small()),
    };
    if (subjects.isEmpty())
        subjectRows << settingsLabel(QStringLiteral("The list of subjects comes with the first sync."), Qb::text(),
                             QStringLiteral("teacherNoSubjects"));
    for (const SchoolSubject& subject : subjects) {
        auto* rowWidget = new QWidget;
        rowWidget->setObjectName(QStringLiteral("subject-%1").arg(subject.id));
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* tick = new QCheckBox(subject.name);
        tick->setObjectName(QStringLiteral("subjectTick"));
        tick->setChecked(wanted.contains(subject.id));
        connect(tick, &QCheckBox::toggled, this, guard([session, id = subject.id](bool on) {
                    if (!session) return;
                    QSet<qint64> next = session->downloadSubjects();
                    if (on) next.insert(id);
                    else next.remove(id);
                    session->setDownloadSubjects(next);
                }, "download subjects"));
        row->addWidget(tick, 1);
        if (installed.contains(subject.id)) {
            auto* chip = new Chip(QStringLiteral("On this computer"), QColor(0xFFECFDF3), QColor(0xFF05603A));
            chip->setObjectName(QStringLiteral("subjectInstalled"));
            row->addWidget(chip);
        } else if (app.packProgress().contains(subject.id)) {
            QProgressBar* progress = settingsBar(app.packProgress().value(subject.id), QStringLiteral("subjectProgress"), 4);
            progress->setFixedWidth(90);
            row->addWidget(progress);
        }
        subjectRows << rowWidget;
    }
    auto* subjectsPanel = new Panel(settingsColumn(subjectRows, 8));
    subjectsPanel->setObjectName(QStringLiteral("teacherSubjectsPanel"));

    // ---- The page -------------------------------------------------------------
    auto* columns = new QWidget;
    columns_ = new QBoxLayout(QBoxLayout::TopToBottom, columns);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(18);
    columns_->addWidget(settingsColumn({accountPanel, syncPanel, looksPanel, about, signOut}, 18), 1, Qt::AlignTop);
    columns_->addWidget(subjectsPanel, 1, Qt::AlignTop);
    delete body_;
    auto* body = new PageBody({columns});
    body->setObjectName(QStringLiteral("teacherSettingsBody"));
    body_ = body;
    layout()->addWidget(body);
    place();
}

void TeacherSettingsPage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    place();
}

void TeacherSettingsPage::place() {
    sideBySide_ = width() - kFrameMargins > kSideBySideAbove;
    if (columns_) columns_->setDirection(sideBySide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace qb
