#include "quillbrook_desktop/tessel/cards.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/exam/utme_choice_exception.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/exam_server/exam_server_dialog.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/update/update_scope.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>
#include <QUrl>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

namespace {

constexpr QRgb kDoneInk = 0xFF12B76A;
constexpr QRgb kDoneFill = 0xFFECFDF3;
constexpr int kTileHeight = 52;

// ---- Reading params -------------------------------------------------------------

std::optional<qint64> wholeOf(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18) return std::nullopt;
        return qint64(std::trunc(d));
    }
    return std::nullopt;
}

std::optional<qint64> wholeAt(const Json& params, const char* key) {
    const auto it = params.find(key);
    return it == params.end() ? std::nullopt : wholeOf(*it);
}

std::optional<QString> textAt(const Json& params, const char* key) {
    const auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    return it->get<QString>();
}

QString textOr(const Json& params, const char* key) { return textAt(params, key).value_or(QString()); }

// A raw key of the card's own object, when it is a text.
std::optional<QString> raw(const TesselCard& card, const char* key) { return textAt(card.json(), key); }

// ---- Shared steps ---------------------------------------------------------------

struct Run {
    QPointer<QWidget> context;
    QPointer<TesselUi> ui;
    QPointer<Nav> nav;
    std::shared_ptr<TesselTeacherShell> teacher;
    StudyApp* app = nullptr;

    bool mounted() const { return !context.isNull(); }
    void hide() const {
        if (ui) ui->hide();
    }
    void say(const QString& text) const {
        if (context) showMessageToast(text, context);
    }
    QCoro::Task<QVariant> push(QWidget* page) const {
        PageStack* stack = context ? PageStack::of(context) : nullptr;
        // From the panel beside a page: over that page, the panel closed.
        if (QWidget* beside = !stack && context ? besidePage(context) : nullptr) {
            stack = PageStack::of(beside);
            closeBeside(context);
        }
        if (!stack) {
            delete page;
            co_return QVariant();
        }
        co_return co_await stack->push(page);
    }
};

Run runFor(QWidget* context) {
    Run r;
    r.context = context;
    r.ui = TesselScope::maybeRead(context);
    r.nav = NavScope::maybeRead(context);
    if (const auto& teacher = tesselCardPages().teacher) r.teacher = teacher(context);
    r.app = AppScope::maybeRead(context);
    return r;
}

QCoro::Task<void> web(const Run& r, std::optional<QString> address) {
    if (!address) co_return;
    if (!WebLinks::isWebAddress(QUrl(*address))) {
        // Only the web opens from a card: no program, no local file.
        qWarning("assistant card: refused to open %s", qPrintable(*address));
        co_return;
    }
    if (!WebLinks::open(*address) && r.mounted())
        r.say(QStringLiteral("Open ") + *address + QStringLiteral(" in your browser."));
}

QCoro::Task<void> lastRow(const Run& r, const TesselCard& card) {
    const std::optional<QString> question = raw(card, "question");
    if (card.type() == QLatin1String("ask") && question) {
        if (r.ui) runAssistantChain(r.ui->send(*question), "assistant question");
        co_return;
    }
    std::optional<QString> address = raw(card, "url");
    if (!address) address = raw(card, "fallback_url");
    co_await web(r, address);
}

std::optional<SubjectInfo> subjectOf(StudyApp& app, const Json& params) {
    const std::optional<qint64> id = wholeAt(params, "subject_id");
    if (!id) return std::nullopt;
    for (const SubjectInfo& s : app.subjects())
        if (s.subjectId == *id) return s;
    return std::nullopt;
}

QCoro::Task<void> practice(Run r, Json params) {
    if (!r.app) co_return;
    const std::optional<SubjectInfo> subject = subjectOf(*r.app, params);
    PracticeChoice choice;
    if (const auto it = params.find("topic_ids"); it != params.end() && it->is_array())
        for (const Json& t : *it)
            if (const auto id = wholeOf(t)) choice.topicIds.insert(*id);
    const QString pool = textOr(params, "pool");
    choice.order = pool == QLatin1String("wrong")    ? QStringLiteral("review")
                   : pool == QLatin1String("unseen") ? QStringLiteral("unseen")
                                                     : QStringLiteral("any");
    if (textOr(params, "classes") == QLatin1String("mine") && r.app->student())
        choice.upToClass = r.app->student()->classLevel;
    choice.count = int(std::clamp<qint64>(wholeAt(params, "count").value_or(10), 0, 100000));
    choice.examBody = textAt(params, "exam_body");
    std::optional<Sitting> sitting;
    if (subject) sitting = r.app->startPractice(*subject, choice);
    if (!sitting) {
        r.say(!subject ? QStringLiteral("That subject is not on this computer yet: sync, or add it in My Subjects.")
                       : QStringLiteral("There are no questions like that on this computer yet."));
        co_return;
    }
    r.hide();
    co_await r.push(tesselCardPages().practice(*sitting));
}

QCoro::Task<void> paper(Run r, Json params) {
    const std::optional<SubjectInfo> subject = subjectOf(*r.app, params);
    std::optional<PaperInfo> chosen;
    if (subject && r.app->bank()) {
        const QList<PaperInfo> papers = r.app->bank()->papers(subject->subjectId);
        const std::optional<qint64> paperId = wholeAt(params, "paper_id");
        for (const PaperInfo& p : papers)
            if (paperId && p.paperId == *paperId) {
                chosen = p;
                break;
            }
        if (!chosen) {
            const std::optional<qint64> year = wholeAt(params, "year");
            const std::optional<QString> exam = textAt(params, "exam");
            for (const PaperInfo& p : papers)
                if (year && p.year == *year && (!exam || p.examBody == *exam)) {
                    chosen = p;
                    break;
                }
        }
    }
    std::optional<Sitting> sitting;
    if (subject && chosen) {
        PracticeChoice choice;
        choice.paper = chosen;
        sitting = r.app->startPractice(*subject, choice);
    }
    if (!sitting) {
        r.say(QStringLiteral("That paper is not on this computer yet: sync, then try again."));
        co_return;
    }
    r.hide();
    co_await r.push(tesselCardPages().practice(*sitting));
}

QCoro::Task<void> daily(Run r) {
    const std::optional<DailyPlan> plan = r.app->todaysDaily();
    if (!plan) {
        r.say(QStringLiteral("Daily Tessel is not ready on this computer yet."));
        co_return;
    }
    std::optional<Sitting> active = r.app->activeSitting();
    const Sitting sitting = active && active->mode == QLatin1String("daily") && active->kind == plan->kind
                                ? *active
                                : r.app->startDaily(*plan);
    r.hide();
    co_await r.push(tesselCardPages().daily(sitting));
}

std::optional<QDate> dateOf(const QString& text) {
    const QString t = text.trimmed();
    QDateTime at = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!at.isValid()) at = QDateTime::fromString(t, Qt::ISODate);
    if (at.isValid()) return at.date();
    const QDate day = QDate::fromString(t, Qt::ISODate);
    if (day.isValid()) return day;
    return std::nullopt;
}

QCoro::Task<void> examDate(Run r, Json params) {
    const std::optional<QString> date = textAt(params, "date");
    const std::optional<QString> exam = textAt(params, "exam");
    const std::optional<QDate> day = date ? dateOf(*date) : std::nullopt;
    if (!day || !exam) co_return;
    QPointer<StudyApp> app(r.app);
    std::optional<QString> said;
    try {
        co_await r.app->setExamDate(*exam, *day);
        said = QStringLiteral("Saved. Your countdown and study guide follow it now.");
    } catch (const OfflineException&) {
        said = QStringLiteral("Saving the date needs the internet.");
    } catch (const ApiException& e) {
        said = e.message();
    }
    if (r.mounted() && said) r.say(*said);
}

QCoro::Task<void> utme(Run r, Json params) {
    QList<qint64> ids;
    if (const auto it = params.find("subject_ids"); it != params.end() && it->is_array())
        for (const Json& s : *it)
            if (const auto id = wholeOf(s)) ids << *id;
    const UtmeRules& rules = r.app->rules().utme;
    const QString wanted = textOr(params, "format");
    QString key = rules.formats.isEmpty() ? QString() : rules.formats.first().key;
    for (const UtmeFormat& f : rules.formats)
        if (f.key == wanted) key = wanted;
    QList<UtmePlanEntry> sections;
    try {
        sections = r.app->utme().check(ids, key);
    } catch (const UtmeChoiceException& e) {
        r.say(e.message());
        co_return;
    }
    const std::optional<UtmeFormat> format = rules.format(key);
    if (!format) co_return;
    r.hide();
    co_await r.push(tesselCardPages().jambReady(sections, *format));
}

QCoro::Task<void> update(Run r) {
    Updater* updater = r.context ? UpdateScope::maybeRead(r.context) : nullptr;
    if (!updater) {
        r.say(QStringLiteral("This copy updates from the website: ") + tesselAppPage());
        co_return;
    }
    QPointer<Updater> guardUpdater(updater);
    co_await updater->check();
    if (!r.mounted() || !guardUpdater) co_return;
    if (!updater->offer()) {
        r.say(QStringLiteral("You have the newest Quillbrook."));
        co_return;
    }
    const QString version = updater->offer()->version;
    if (updater->canInstall()) {
        r.say(QStringLiteral("Downloading Quillbrook ") + version + QStringLiteral(": it restarts by itself when ready."));
        co_await updater->install();
        co_return;
    }
    r.say(QStringLiteral("Quillbrook ") + version + QStringLiteral(" is out: download it from ") + tesselAppPage());
}

std::optional<Section> studentPage(const QString& key) {
    static const QList<std::pair<QString, Section>> table = {
        {QStringLiteral("home"), Section::home},           {QStringLiteral("practice"), Section::study},
        {QStringLiteral("lessons"), Section::lessons},     {QStringLiteral("study_guide"), Section::guide},
        {QStringLiteral("exam_mode"), Section::exam},      {QStringLiteral("school_exams"), Section::school},
        {QStringLiteral("videos"), Section::knowledge},    {QStringLiteral("tools"), Section::tools},
        {QStringLiteral("progress"), Section::progress},   {QStringLiteral("history"), Section::history},
        {QStringLiteral("achievements"), Section::achievements}, {QStringLiteral("subjects"), Section::subjects},
        {QStringLiteral("family"), Section::family},       {QStringLiteral("parents"), Section::family},
        {QStringLiteral("settings"), Section::settings},
    };
    for (const auto& [k, s] : table)
        if (k == key) return s;
    return std::nullopt;
}

std::optional<TesselTeacherSection> teacherPage(const QString& key) {
    using S = TesselTeacherSection;
    static const QList<std::pair<QString, S>> table = {
        {QStringLiteral("teaching"), S::teaching},       {QStringLiteral("assessments"), S::assessments},
        {QStringLiteral("new_assessment"), S::assessments}, {QStringLiteral("submissions"), S::results},
        {QStringLiteral("question_bank"), S::bank},      {QStringLiteral("notes_and_books"), S::materials},
        {QStringLiteral("reminders"), S::reminders},     {QStringLiteral("reports"), S::reports},
    };
    for (const auto& [k, s] : table)
        if (k == key) return s;
    return std::nullopt;
}

QCoro::Task<void> openAssessment(Run r, TesselCard card) {
    const QString uuid = textOr(card.params(), "uuid");
    r.hide();
    co_await r.teacher->sync(false);
    if (!r.mounted()) co_return;
    const std::optional<TesselAssessment> found = r.teacher->assessment(uuid);
    if (!found) {
        r.teacher->go(TesselTeacherSection::assessments);
        co_return;
    }
    if (card.icon() == QLatin1String("chart") && (found->sat >= 1 || found->hasResults)) {
        r.teacher->go(TesselTeacherSection::results, found->uuid);
        co_return;
    }
    r.teacher->go(TesselTeacherSection::assessments);
    co_await r.teacher->openEditor(r.context, found->uuid);
}

QCoro::Task<void> marking(Run r, TesselCard card) {
    const QString uuid = textOr(card.params(), "uuid");
    r.hide();
    co_await r.teacher->sync(false);
    if (!r.mounted()) co_return;
    if (!r.teacher->assessment(uuid)) {
        co_await web(r, raw(card, "url"));
        co_return;
    }
    co_await r.teacher->openMarking(r.context, uuid);
}

bool actsWhereTapped(const TesselCard& card, const QWidget* context) {
    const QString kind = card.kind();
    // A tool asked for beside a lesson opens over the lesson, as the
    // lesson's own tool links do.
    if (kind == QLatin1String("open_tool") && besidePage(context) && besideTools(context) == BesideTools::overPage)
        return true;
    return card.type() == QLatin1String("ask") || kind == QLatin1String("update_app") ||
           kind == QLatin1String("connect_school_server") || kind == QLatin1String("play_video") ||
           kind == QLatin1String("lab_script");
}

} // namespace

TesselCardPages& tesselCardPages() {
    static TesselCardPages pages;
    return pages;
}

QString tesselCardIcon(const TesselCard& card) {
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("book"), QStringLiteral("menu_book")},
        {QStringLiteral("flame"), QStringLiteral("local_fire_department")},
        {QStringLiteral("clock"), QStringLiteral("assignment_turned_in")},
        {QStringLiteral("calendar"), QStringLiteral("event")},
        {QStringLiteral("play"), QStringLiteral("play_circle")},
        {QStringLiteral("chart"), QStringLiteral("insights")},
        {QStringLiteral("check"), QStringLiteral("task_alt")},
        {QStringLiteral("edit"), QStringLiteral("edit_note")},
        {QStringLiteral("target"), QStringLiteral("flag")},
        {QStringLiteral("heart"), QStringLiteral("favorite")},
        {QStringLiteral("star"), QStringLiteral("star")},
        {QStringLiteral("settings"), QStringLiteral("tune")},
    };
    const QString key = card.icon();
    for (const auto& [k, glyph] : table)
        if (k == key) return glyph;
    return card.type() == QLatin1String("ask") ? QStringLiteral("chat_bubble") : QStringLiteral("arrow_forward");
}

QString tesselAppPage() {
    const QUrl site(AppConfig::webSiteUrl());
    return (site.host().isEmpty() ? AppConfig::webSiteUrl() : site.host()) + QStringLiteral("/app");
}

QCoro::Task<void> runTesselPractice(QWidget* context, Json params) {
    Run r = runFor(context);
    if (!r.nav || !r.app || !tesselCardPages().practice) co_return;
    co_await practice(r, std::move(params));
}

QCoro::Task<void> runTesselCard(QWidget* context, TesselCard card, std::optional<qint64> messageId) {
    Run r = runFor(context);
    const TesselCardPages& pages = tesselCardPages();

    // 1. A card tapped over the shell (a tool, a lesson, the panel beside a
    // page) closes those pages and acts in the shell.
    if (!r.nav && !r.teacher && !actsWhereTapped(card, context) && r.ui && r.ui->shellContext &&
        r.ui->shellContext.data() != context) {
        QPointer<QWidget> shell = r.ui->shellContext;
        PageStack* stack = PageStack::of(context);
        if (!stack) stack = PageStack::of(shell);
        if (stack) stack->popUntilFirst();
        closeBeside(context);
        co_await runTesselCard(shell, card, std::nullopt);
        co_return;
    }

    // 2. The kind table, in order; a row whose shell or opener is missing
    // goes on down to the last row.
    const QString kind = card.kind();
    const Json params = card.params();
    const bool student = r.nav && r.app;
    const bool teacher = r.teacher != nullptr;

    if (kind == QLatin1String("play_video") && pages.playVideo) {
        if (const std::optional<KbVideo> video = card.video()) {
            co_await pages.playVideo(context, *video);
            co_return;
        }
    }
    if (kind == QLatin1String("lab_script")) {
        const QString tool = textOr(params, "tool");
        if (r.ui && r.ui->tool && r.ui->tool->id == tool) {
            co_await r.ui->playScript(card, messageId);
            co_return;
        }
        if (pages.tool) {
            const std::function<QWidget*()> make = pages.tool(tool);
            if (!make) co_return; // a tool this catalogue does not hold
            r.hide();
            // Kept pending until the tool's page registers it.
            if (r.ui) runAssistantChain(r.ui->playScript(card, messageId), "assistant script");
            co_await r.push(make());
            co_return;
        }
    }
    if (student) {
        if (kind == QLatin1String("study") && pages.practice) {
            Json studyParams = Json::object();
            const std::optional<qint64> id = wholeAt(params, "subject_id");
            Json topics = Json::array();
            if (id) {
                for (const GuideSubject& g : r.app->studyGuide().subjects) {
                    if (g.subject.subjectId != *id) continue;
                    if (!g.nextTopics.isEmpty()) topics.push_back(g.nextTopics.first().topicId);
                    break;
                }
                studyParams["subject_id"] = *id;
            }
            studyParams["topic_ids"] = topics;
            co_await practice(r, studyParams);
            co_return;
        }
        if (kind == QLatin1String("start_practice") && pages.practice) {
            co_await practice(r, params);
            co_return;
        }
        if (kind == QLatin1String("start_daily_tessel") && pages.daily) {
            co_await daily(r);
            co_return;
        }
        if (kind == QLatin1String("exam_mode")) {
            r.hide();
            r.nav->go(Section::exam);
            co_return;
        }
        if (kind == QLatin1String("find_video")) {
            r.hide();
            r.nav->go(Section::knowledge, KnowledgeQuery{textOr(params, "topic")});
            co_return;
        }
        if (kind == QLatin1String("set_exam_date")) {
            co_await examDate(r, params);
            co_return;
        }
        if (kind == QLatin1String("past_paper") && pages.practice) {
            co_await paper(r, params);
            co_return;
        }
        if (kind == QLatin1String("start_utme") && pages.jambReady) {
            co_await utme(r, params);
            co_return;
        }
        if (kind == QLatin1String("open_school_tests")) {
            r.hide();
            r.nav->go(Section::school);
            co_return;
        }
    }
    if (kind == QLatin1String("open_tool") && pages.tool) {
        const std::function<QWidget*()> make = pages.tool(textOr(params, "tool"));
        if (!make) co_return;
        r.hide();
        co_await r.push(make());
        co_return;
    }
    if (student && kind == QLatin1String("open_lesson") && pages.openLesson && r.app->lessons()) {
        const auto it = params.find("lesson");
        QString uuid;
        if (it != params.end() && it->is_string()) uuid = it->get<QString>();
        else if (it != params.end() && it->is_number()) uuid = QString::fromStdString(it->dump());
        const std::optional<Lesson> lesson = uuid.isEmpty() ? std::nullopt : r.app->lessons()->loadByUuid(uuid);
        if (lesson) {
            r.hide();
            co_await pages.openLesson(context, lesson->info);
            co_return;
        }
    }
    if (kind == QLatin1String("sync")) {
        r.say(QStringLiteral("Syncing now…"));
        if (student) co_await r.app->sync();
        else if (teacher) co_await r.teacher->sync(true);
        co_return;
    }
    if (teacher && kind == QLatin1String("open_assessment")) {
        co_await openAssessment(r, card);
        co_return;
    }
    if (teacher && kind == QLatin1String("marking") && params.contains("uuid")) {
        co_await marking(r, card);
        co_return;
    }
    if (kind == QLatin1String("update_app")) {
        co_await update(r);
        co_return;
    }
    if (kind == QLatin1String("connect_school_server")) {
        r.hide();
        co_await showExamServerDialog(context);
        co_return;
    }
    if (kind == QLatin1String("open_page") && (student || teacher)) {
        const QString key = textOr(params, "page");
        if (student) {
            if (const auto section = studentPage(key)) {
                r.hide();
                r.nav->go(*section);
                co_return;
            }
        } else if (const auto section = teacherPage(key)) {
            r.hide();
            r.teacher->go(*section);
            co_return;
        }
        co_await web(r, raw(card, "url"));
        co_return;
    }
    co_await lastRow(r, card);
}

// ---- TesselActionTile -----------------------------------------------------------

TesselActionTile::TesselActionTile(QString label, QString icon, std::function<void()> onTap, bool done,
                                   std::optional<QString> trailing, QWidget* parent)
    : EntryBox(Qt::white, Qt::white, 14, std::move(onTap), parent), label_(std::move(label)), icon_(std::move(icon)),
      done_(done), trailing_(std::move(trailing)) {
    setObjectName(QStringLiteral("TesselActionTile"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label_);
}

void TesselActionTile::set(QString label, QString icon, bool done, std::optional<QString> trailing) {
    label_ = std::move(label);
    icon_ = std::move(icon);
    done_ = done;
    trailing_ = std::move(trailing);
    setAccessibleName(label_);
    updateGeometry();
    update();
}

QSize TesselActionTile::sizeHint() const {
    const double trailingWidth =
        trailing_ ? Qb::small().withWeight(600).measure(*trailing_).width() + 12 : 24;
    return {int(std::ceil(12 + 32 + 12 + Qb::text().withWeight(700).measure(label_).width() + 12 + trailingWidth + 14)),
            kTileHeight};
}

QSize TesselActionTile::minimumSizeHint() const { return {120, kTileHeight}; }

void TesselActionTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double rise = 1.5 * lift_;
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5 - rise + 1.5, -1.5, -1.5 - rise);
    const QColor accent = QColor::fromRgba(palette::primary);
    const QColor green = QColor::fromRgba(kDoneInk);
    if (lift_ > 0) {
        QColor shadow = accent;
        shadow.setAlphaF(0.10 * lift_);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawRoundedRect(box.translated(0, 2), 14, 14);
    }
    QColor border = done_ ? green : QColor::fromRgba(palette::cardBorder);
    if (!done_ && lift_ > 0) border = palette::mix(border, accent, lift_);
    p.setPen(QPen(border, 1));
    p.setBrush(done_ ? QColor::fromRgba(kDoneFill) : QColor(Qt::white));
    p.drawRoundedRect(box, 14, 14);

    const QColor ink = done_ ? green : accent;
    const QRectF iconTile(box.left() + 10, box.center().y() - 16, 32, 32);
    QColor tileFill = ink;
    tileFill.setAlphaF(0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(tileFill);
    p.drawRoundedRect(iconTile, 9, 9);
    paintIcon(p, iconTile.adjusted(6, 6, -6, -6), icon_, ink);

    double right = box.right() - 14;
    if (trailing_) {
        const TextStyle style = Qb::small(ink).withWeight(600);
        const QSizeF size = style.measure(*trailing_);
        right -= size.width();
        style.draw(p, QPointF(right, box.center().y() - size.height() / 2), *trailing_);
        right -= 12;
    } else {
        right -= 20;
        paintIcon(p, QRectF(right, box.center().y() - 10, 20, 20), QStringLiteral("arrow_forward"),
                  QColor::fromRgba(palette::muted));
        right -= 10;
    }
    const TextStyle style = Qb::text(QColor::fromRgba(palette::ink)).withWeight(700);
    const double left = iconTile.right() + 12;
    const QString text = QFontMetricsF(style.font()).elidedText(label_, Qt::ElideRight, std::max(0.0, right - left));
    style.draw(p, QPointF(left, box.center().y() - style.lineHeight() / 2), text);
    paintFocusRingIfFocused(p, this, box, 14);
}

void TesselActionTile::hoverChanged(bool hovered) {
    const double to = hovered ? 1 : 0;
    if (!PrefsScope::motionIfProvided(this)) {
        lift_ = to;
        update();
        return;
    }
    auto* a = new QVariantAnimation(this);
    a->setDuration(150);
    a->setStartValue(lift_);
    a->setEndValue(to);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        lift_ = v.toDouble();
        update();
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- The card forms ---------------------------------------------------------------

namespace {

// A card that changes a desktop preference, with undo.
class SettingCard : public View {
public:
    SettingCard(TesselCard card, bool fresh, QWidget* parent) : View(parent), card_(std::move(card)), fresh_(fresh) {
        setObjectName(QStringLiteral("TesselSettingCard"));
        setting_ = textOr(card_.params(), "setting");
        value_ = textOr(card_.params(), "value");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        tile_ = new TesselActionTile(QString(), QString(), [this] { apply(!applied_); }, false, std::nullopt, this);
        column->addWidget(tile_);
        markNeedsRebuild();
    }

    bool textSize() const { return setting_ == QLatin1String("text_size"); }
    double targetScale() const {
        if (value_ == QLatin1String("small")) return 0.9;
        if (value_ == QLatin1String("large") || value_ == QLatin1String("xlarge")) return 1.15;
        return 1.0;
    }
    bool targetFlag() const { return value_ != QLatin1String("off"); }

protected:
    void rebuild() override {
        if (!created_) {
            // The state is taken once, when the card is first in place.
            created_ = true;
            DeskPrefs* prefs = PrefsScope::maybeRead(this);
            if (textSize()) {
                previousScale_ = prefs ? prefs->textScale() : 1.0;
                applied_ = previousScale_ == targetScale();
            } else {
                previousFlag_ = prefs ? prefs->animations() : true;
                applied_ = previousFlag_ == targetFlag();
            }
            if (fresh_ && !applied_) {
                apply(true);
                return;
            }
        }
        show_();
    }

private:
    void apply(bool on) {
        if (DeskPrefs* prefs = PrefsScope::maybeRead(this)) {
            if (textSize()) {
                const double target = targetScale();
                const double scale = on ? target : (previousScale_ == target ? 1.0 : previousScale_);
                prefs->update({.textScale = scale});
            } else if (setting_ == QLatin1String("motion")) {
                prefs->update({.animations = on ? targetFlag() : !targetFlag()});
            }
        }
        applied_ = on;
        show_();
    }

    void show_() {
        if (applied_)
            tile_->set(card_.label() + QStringLiteral(" is on"), QStringLiteral("task_alt"), true, QStringLiteral("Undo"));
        else
            tile_->set(QStringLiteral("Changed back"), QStringLiteral("tune"), false, QStringLiteral("Redo"));
    }

    TesselCard card_;
    bool fresh_;
    QString setting_, value_;
    TesselActionTile* tile_;
    bool created_ = false;
    bool applied_ = false;
    double previousScale_ = 1.0;
    bool previousFlag_ = true;
};

// A white card with curved corners and a thin border.
class WhiteCard : public QWidget {
public:
    explicit WhiteCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(palette::cardBorder), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

QWidget* planCard(const TesselCard& card, QWidget* parent) {
    auto* box = new WhiteCard(parent);
    box->setObjectName(QStringLiteral("TesselPlanCard"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* header = new QWidget(box);
    header->setObjectName(QStringLiteral("TesselPlanHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#TesselPlanHeader{background:%1;border-top-left-radius:13px;"
                                         "border-top-right-radius:13px;}")
                              .arg(QColor(0xEE, 0xF4, 0xFF).name()));
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(14, 10, 14, 10);
    h->addWidget(new StyledLabel(card.label(), Qb::text(QColor::fromRgba(palette::ink)).withWeight(700), header));
    column->addWidget(header);
    const QList<Json> days = card.days();
    for (int i = 0; i < days.size(); ++i) {
        const Json& day = days[i];
        if (i > 0) {
            auto* line = new QFrame(box);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(QColor::fromRgba(palette::cardBorder).name()));
            column->addWidget(line);
        }
        auto* row = new QWidget(box);
        row->setObjectName(QStringLiteral("TesselPlanDay"));
        auto* r = new QHBoxLayout(row);
        r->setContentsMargins(14, 6, 8, 6);
        r->setSpacing(8);
        auto* dayLabel = new StyledLabel(textOr(day, "day"), Qb::small(QColor::fromRgba(palette::muted)), row);
        dayLabel->setFixedWidth(82);
        r->addWidget(dayLabel);
        auto* what = new QLabel(row);
        what->setTextFormat(Qt::RichText);
        what->setWordWrap(true);
        what->setFont(Qb::small().font());
        what->setText(QStringLiteral("<b>%1</b> · %2").arg(textOr(day, "subject").toHtmlEscaped(),
                                                           textOr(day, "topic").toHtmlEscaped()));
        r->addWidget(what, 1);
        auto* start = new QPushButton(QStringLiteral("Start"), row);
        start->setFlat(true);
        start->setCursor(Qt::PointingHandCursor);
        start->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:4px 10px;color:%1;font-weight:600;}")
                                 .arg(QColor::fromRgba(palette::primary).name()));
        Json params = Json::object();
        if (const auto it = day.find("params"); it != day.end() && it->is_object()) params = *it;
        params["pool"] = "mixed";
        QObject::connect(start, &QPushButton::clicked, start, guard([start, params](auto&&...) {
                             spawn(runTesselPractice(start, params), "assistant plan");
                         }, "plan"));
        r->addWidget(start);
        column->addWidget(row);
    }
    return box;
}

// The 112 x 63 picture of a video: the thumbnail or a dark box, a play mark
// and the duration badge.
class VideoThumbBox : public QWidget {
public:
    VideoThumbBox(QString duration, QWidget* parent) : QWidget(parent), duration_(std::move(duration)) {
        setFixedSize(112, 63);
    }
    void setPicture(const QPixmap& picture) {
        picture_ = picture;
        update();
    }
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        p.setClipPath(clip);
        p.fillRect(rect(), QColor(0x1B, 0x1F, 0x3B));
        if (!picture_.isNull()) {
            const QPixmap scaled = picture_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawPixmap(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        }
        paintIcon(p, QRectF(width() / 2.0 - 14, height() / 2.0 - 14, 28, 28), QStringLiteral("play_arrow"), Qt::white);
        if (!duration_.isEmpty()) {
            const TextStyle style = Qb::small(Qt::white).withSize(11).withWeight(600);
            const QSizeF size = style.measure(duration_);
            const QRectF badge(width() - size.width() - 10, height() - size.height() - 6, size.width() + 6, size.height() + 2);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 190));
            p.drawRoundedRect(badge, 4, 4);
            style.draw(p, badge.topLeft() + QPointF(3, 1), duration_);
        }
    }

private:
    QString duration_;
    QPixmap picture_;
};

// A video's title in at most two lines, the second ending in "…" when the
// title is longer.
class TwoLineTitle : public QLabel {
public:
    TwoLineTitle(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
        setObjectName(QStringLiteral("videoTitle"));
        setFont(Qb::text().withWeight(600).font());
        setWordWrap(true);
        setMaximumHeight(int(std::ceil(QFontMetricsF(font()).lineSpacing() * 2)) + 2);
        setText(full_);
    }
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const QString shown = clamp(width());
        if (shown != text()) setText(shown);
    }

private:
    QString clamp(int width) const {
        if (width <= 0) return full_;
        QTextLayout layout(full_, font());
        layout.beginLayout();
        QTextLine first = layout.createLine();
        if (first.isValid()) first.setLineWidth(width);
        QTextLine second = layout.createLine();
        int restAt = -1;
        if (second.isValid()) {
            second.setLineWidth(width);
            if (layout.createLine().isValid()) restAt = second.textStart();
        }
        layout.endLayout();
        if (restAt < 0) return full_;
        return full_.left(restAt) + QFontMetrics(font()).elidedText(full_.mid(restAt), Qt::ElideRight, width);
    }

    QString full_;
};

QCoro::Task<void> loadThumb(QPointer<VideoThumbBox> box, QString address) {
    TesselUi* active = TesselUi::active();
    if (!active || !WebLinks::isWebAddress(QUrl(address))) co_return;
    QPixmap picture;
    try {
        const RawReply reply = co_await active->tessel().client().getBytes(address);
        picture.loadFromData(reply.body);
    } catch (const QbException&) {
    }
    if (box && !picture.isNull()) box->setPicture(picture);
}

class VideoCard : public EntryBox {
public:
    VideoCard(TesselCard card, const KbVideo& video, QWidget* parent)
        : EntryBox(Qt::white, Qt::white, 14, {}, parent), card_(std::move(card)) {
        setObjectName(QStringLiteral("TesselVideoCard"));
        setBorder(QColor::fromRgba(palette::cardBorder));
        setOnTap([this] { spawn(runTesselCard(this, card_), "assistant card"); });
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 12, 8);
        row->setSpacing(12);
        auto* thumb = new VideoThumbBox(video.duration, this);
        row->addWidget(thumb);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new TwoLineTitle(video.title, this));
        if (video.channel && !video.channel->isEmpty()) {
            auto* channel = new StyledLabel(*video.channel, Qb::small(QColor::fromRgba(palette::muted)), this);
            channel->setObjectName(QStringLiteral("videoChannel"));
            channel->setElide(Qt::ElideRight);
            texts->addWidget(channel);
        }
        texts->addStretch(1);
        row->addLayout(texts, 1);
        if (video.thumbnail && !video.thumbnail->isEmpty()) spawn(loadThumb(thumb, *video.thumbnail), "video thumbnail");
    }

private:
    TesselCard card_;
};

} // namespace

// ---- TesselCards -------------------------------------------------------------------

TesselCards::TesselCards(QList<TesselCard> cards, bool fresh, std::optional<qint64> messageId, QWidget* parent)
    : View(parent), cards_(std::move(cards)), fresh_(fresh), messageId_(messageId) {
    setObjectName(QStringLiteral("TesselCards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const TesselCard& card : cards_) {
        const QString type = card.type();
        const QString label = raw(card, "label").value_or(QString());
        QPointer<TesselCards> self(this);
        if (type == QLatin1String("setting")) {
            column->addWidget(new SettingCard(card, fresh_, this));
        } else if (type == QLatin1String("plan")) {
            column->addWidget(planCard(card, this));
        } else if (type == QLatin1String("video") && card.video()) {
            column->addWidget(new VideoCard(card, *card.video(), this));
        } else if (type == QLatin1String("lab")) {
            auto* tile = new TesselActionTile(label, QStringLiteral("play_circle"), {}, false,
                                              QStringLiteral("Open and watch"), this);
            const std::optional<qint64> id = messageId_;
            tile->setOnTap([tile, card, id] { spawn(runTesselCard(tile, card, id), "assistant card"); });
            labTiles_.append({textOr(card.params(), "tool"), tile});
            column->addWidget(tile);
        } else {
            auto* tile = new TesselActionTile(label, tesselCardIcon(card), {}, false, std::nullopt, this);
            tile->setOnTap([tile, card] { spawn(runTesselCard(tile, card), "assistant card"); });
            column->addWidget(tile);
        }
    }
    if (!labTiles_.isEmpty()) markNeedsRebuild();
}

void TesselCards::rebuild() {
    // A lab tile follows the tool registered with the assistant.
    TesselUi* ui = TesselScope::maybeOf(this);
    const QString open = ui && ui->tool ? ui->tool->id : QString();
    for (const auto& [tool, tile] : labTiles_)
        tile->set(tile->label(), tile->icon(), false,
                  !open.isEmpty() && tool == open ? QStringLiteral("Watch again") : QStringLiteral("Open and watch"));
}

} // namespace qb
