#include "quillbrook_desktop/teacher/pages/reminders/reminders_page.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/reminders/new_reminder_dialog.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kTile = 0xFFEEF2FF;

QString textOf(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) return QString();
    const Json& value = object[key];
    if (value.is_string()) return value.get<QString>();
    if (value.is_null()) return QString();
    return QString::fromStdString(value.dump());
}

bool present(const Json& object, const char* key) {
    return object.is_object() && object.contains(key) && !object[key].is_null();
}

StyledLabel* label(const QString& text, const TextStyle& style, const char* name, bool wrap = false) {
    auto* out = new StyledLabel(text, style);
    out->setObjectName(QString::fromLatin1(name));
    out->setWordWrap(wrap);
    return out;
}

} // namespace

QString reminderLine(const Json& reminder) {
    QStringList parts{textOf(reminder, "when")};
    if (present(reminder, "from")) parts << QStringLiteral("from ") + textOf(reminder, "from");
    if (reminder.is_object() && reminder.value("email", Json(false)) == Json(true)) parts << QStringLiteral("by email too");
    return parts.join(QStringLiteral(" \u00B7 "));
}

TeacherRemindersPage::TeacherRemindersPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TeacherRemindersPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    loader_ = new OnlineLoader(
        [this]() -> QCoro::Task<Json> {
            // Only the online service keeps reminders: no exam server stands in.
            return TeacherScope::read(this).onServer<Json>([](ApiClient& client) { return client.teacherReminders(); });
        },
        [this](QWidget*, const Json& reply, std::function<void()> reload) { return build(reply, std::move(reload)); },
        [this] { return offlineRules(); }, this);
    layout->addWidget(loader_);
}

QWidget* TeacherRemindersPage::build(const Json& reply, std::function<void()> reload) {
    auto* body = new PageBody({}, 14);
    body->setObjectName(QStringLiteral("remindersBody"));

    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(16);
    headRow->addWidget(label(QStringLiteral("Reminders ring on this computer while Quillbrook is open, and come by "
                                            "email. You can also ask Tessel: \u201CRemind my class about Friday's test\u201D."),
                             Qb::text(), "remindersIntro", true),
                       1);
    auto* add = new QPushButton(glyphIcon(QStringLiteral("alarm_add"), Qt::white, 18), QStringLiteral("New reminder"));
    add->setObjectName(QStringLiteral("newReminderButton"));
    setButtonKind(add, ButtonKind::filled);
    connect(add, &QPushButton::clicked, this, [this, reload] { spawn(newReminder(reload), "new reminder"); });
    headRow->addWidget(add, 0, Qt::AlignTop);
    body->addChild(head);

    const Json list = reply.is_object() && reply.contains("reminders") && reply["reminders"].is_array() ? reply["reminders"]
                                                                                                        : Json::array();
    for (const Json& reminder : list) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        row->addWidget(new IconTile(QStringLiteral("alarm"), QColor::fromRgba(kTile), 40, 12, 22,
                                    QColor::fromRgba(palette::primary)),
                       0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        QString title = textOf(reminder, "title");
        column->addWidget(label(title, Qb::title(), "reminderTitle", true));
        column->addWidget(label(reminderLine(reminder), Qb::small(), "reminderLine", true));
        const QString note = textOf(reminder, "body");
        if (!note.isEmpty()) column->addWidget(label(note, Qb::text(), "reminderBody", true));
        row->addLayout(column, 1);
        // The id as text, whatever its kind (42 goes as "42"); a reminder
        // without one cannot be named in a DELETE.
        const QString uuid = textOf(reminder, "uuid");
        if (!uuid.isEmpty()) {
            auto* stop = new QPushButton(glyphIcon(QStringLiteral("stop_circle"), QColor::fromRgba(palette::primary), 18),
                                         QStringLiteral("Stop"));
            stop->setObjectName(QStringLiteral("stopReminder"));
            setButtonKind(stop, ButtonKind::text);
            connect(stop, &QPushButton::clicked, this, [this, uuid, reload] { spawn(this->stop(uuid, reload), "stopping a reminder"); });
            row->addWidget(stop, 0, Qt::AlignTop);
        }
        auto* panel = new Panel(content, QMargins(16, 14, 16, 14));
        panel->setObjectName(QStringLiteral("reminder"));
        body->addChild(panel);
    }
    if (list.empty()) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new Icon(QStringLiteral("alarm_off"), 24, QColor::fromRgba(palette::muted)));
        row->addWidget(label(QStringLiteral("No reminders yet."), Qb::text(), "noReminders"), 1);
        auto* panel = new Panel(content, QMargins(18, 18, 18, 18));
        panel->setObjectName(QStringLiteral("noRemindersPanel"));
        body->addChild(panel);
    }
    return body;
}

QWidget* TeacherRemindersPage::offlineRules() {
    QList<ReminderRule> rules;
    if (TeacherApp* app = TeacherScope::maybeRead(this)) {
        try {
            rules = app->reminders();
        } catch (const std::exception&) {
            // Unreadable rules show as none: the page still offers Try again.
        }
    }
    if (rules.isEmpty()) {
        auto* none = new QWidget;
        none->setObjectName(QStringLiteral("noOfflineRules"));
        none->setFixedHeight(0);
        return none;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(label(QStringLiteral("Ringing on this computer"), Qb::title(), "offlineRulesTitle"));
    for (const ReminderRule& rule : rules) {
        if (rule.timetable) continue;
        // The rule keeps "07:30"; it is shown as every time is.
        const QTime at = QTime::fromString(rule.time, QStringLiteral("HH:mm"));
        column->addWidget(label(QStringLiteral("\u2022 ") + rule.title + QStringLiteral(" \u00B7 ") +
                                    (at.isValid() ? timeOfDay(at) : rule.time),
                                Qb::text(), "offlineRule"));
    }
    auto* panel = new Panel(content, QMargins(18, 16, 18, 16));
    panel->setObjectName(QStringLiteral("offlineRules"));
    return panel;
}

QCoro::Task<void> TeacherRemindersPage::stop(QString uuid, std::function<void()> reload) {
    QPointer<TeacherRemindersPage> self(this);
    QPointer<TeacherApp> app(&TeacherScope::read(this));
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = withProgress<bool>(this, QStringLiteral("Stopping\u2026"), [app, uuid]() -> QCoro::Task<bool> {
        if (!app) throw OfflineException();
        // Called before the co_await: GCC 12 destroys a lambda made in one twice.
        auto started = app->onServer<void>([uuid](ApiClient& client) { return client.stopTeacherReminder(uuid); });
        co_await std::move(started);
        if (app) co_await app->sync(false);
        co_return true;
    });
    const std::optional<bool> stopped = co_await std::move(started);
    if (self && stopped.value_or(false)) reload();
}

QCoro::Task<void> TeacherRemindersPage::newReminder(std::function<void()> reload) {
    QPointer<TeacherRemindersPage> self(this);
    auto* dialog = new NewReminderDialog(TeacherScope::read(this), this);
    const int answer = co_await awaitDialog(dialog);
    if (self && answer == QDialog::Accepted) reload();
}

} // namespace qb
