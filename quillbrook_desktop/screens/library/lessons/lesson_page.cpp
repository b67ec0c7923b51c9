#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/lessons/lesson_player.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/empty_panel.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QHBoxLayout>
#include <QMap>
#include <QPainter>
#include <QProgressBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kPage = 0xFFF3F5FF;
constexpr QRgb kNotice = 0xFFFFF1E0;
constexpr QRgb kCallout = 0xFFEEF4FF;
constexpr int kShowDelayMs = 900;

QString& dataFolderOverride() {
    static QString folder;
    return folder;
}

LessonPage::ViewFactory& viewFactory() {
    static LessonPage::ViewFactory factory;
    return factory;
}

QList<LessonPage::Tool>& toolList() {
    static QList<LessonPage::Tool> list;
    return list;
}

QString textOf(const Json& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->is_string() ? found->get<QString>() : QString();
}

QbmView* markup(const QString& text) {
    auto* view = new QbmView(text);
    view->setSelectable(true);
    return view;
}

QWidget* column(const QList<QWidget*>& children, int spacing, QMargins margins = {}) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    for (QWidget* child : children) layout->addWidget(child);
    return box;
}

// One entry of "blocks", or null for a kind the plain lesson leaves out.
QWidget* plainBlock(const Json& block) {
    const QString type = textOf(block, "type");
    if (type == u"text") {
        auto* heading = new StyledLabel(textOf(block, "heading"), Qb::title());
        heading->setObjectName(QStringLiteral("blockHeading"));
        heading->setWordWrap(true);
        QWidget* box = column({heading, markup(textOf(block, "qbm"))}, 8);
        box->setObjectName(QStringLiteral("textBlock"));
        return box;
    }
    if (type == u"callout") {
        auto* panel = new qb::Panel(markup(textOf(block, "qbm")), QMargins(18, 14, 18, 14), QColor::fromRgba(kCallout),
                                QColor::fromRgba(kCallout), 16);
        panel->setObjectName(QStringLiteral("calloutBlock"));
        return panel;
    }
    if (type == u"worked") {
        QList<QWidget*> parts;
        parts.append(new StyledLabel(QStringLiteral("WORKED EXAMPLE"), Qb::label(QColor::fromRgba(palette::primary))));
        parts.append(markup(textOf(block, "question")));
        const auto steps = block.find("steps");
        if (steps != block.end() && steps->is_array()) {
            int n = 0;
            for (const Json& step : *steps)
                parts.append(markup(QString::number(++n) + QStringLiteral(". ") +
                                    (step.is_string() ? step.get<QString>() : QString())));
        }
        parts.append(markup(QStringLiteral("**Answer:** ") + textOf(block, "answer")));
        auto* panel = new qb::Panel(column(parts, 10), QMargins(18, 16, 18, 16));
        panel->setObjectName(QStringLiteral("workedBlock"));
        return panel;
    }
    return nullptr;
}

} // namespace

// ---- PlainLesson ----------------------------------------------------------------------

PlainLesson::PlainLesson(const std::optional<Lesson>& lesson, const QString& title, QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(QStringLiteral("plainLesson"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("plainLessonPage"));
    page->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(32, 32, 32, 32);
    setWidget(page);

    if (!lesson) {
        auto* missing = new EmptyPanel(QStringLiteral("lightbulb"), QColor::fromRgba(palette::primary),
                                        QStringLiteral("This lesson is not on this computer"),
                                        QStringLiteral("Sync while the internet is on, and it comes down with its subject."));
        missing->setObjectName(QStringLiteral("missingLesson"));
        outer->addWidget(missing);
        outer->addStretch(1);
        return;
    }

    QList<QWidget*> parts;
    auto* notice = new StyledLabel(
        QStringLiteral("This computer cannot show the lesson's drawings, animations and activities: its web view could "
                       "not start. The lesson's words are below."),
        Qb::text());
    notice->setWordWrap(true);
    auto* noticePanel = new qb::Panel(notice, QMargins(18, 14, 18, 14), QColor::fromRgba(kNotice), QColor::fromRgba(kNotice), 16);
    noticePanel->setObjectName(QStringLiteral("plainNotice"));
    parts.append(noticePanel);
    auto* heading = new StyledLabel(title, Qb::h1());
    heading->setObjectName(QStringLiteral("plainTitle"));
    heading->setWordWrap(true);
    auto* intro = new StyledLabel(lesson->info.intro, Qb::text(QColor::fromRgba(palette::muted)));
    intro->setObjectName(QStringLiteral("plainIntro"));
    intro->setWordWrap(true);
    parts.append(column({heading, intro}, 6));

    const Json& body = lesson->body;
    const auto blocks = body.find("blocks");
    if (blocks != body.end() && blocks->is_array())
        for (const Json& block : *blocks)
            if (block.is_object())
                if (QWidget* shown = plainBlock(block)) parts.append(shown);

    const auto points = body.find("key_points");
    if (points != body.end() && points->is_array() && !points->empty()) {
        QList<QWidget*> list;
        auto* keyHeading = new StyledLabel(QStringLiteral("Key points"), Qb::h2());
        list.append(keyHeading);
        for (const Json& point : *points)
            list.append(markup(QStringLiteral("- ") + (point.is_string() ? point.get<QString>() : QString())));
        QWidget* keyPoints = column(list, 6);
        keyPoints->setObjectName(QStringLiteral("keyPoints"));
        parts.append(keyPoints);
    }

    QWidget* words = column(parts, 20);
    words->setObjectName(QStringLiteral("plainWords"));
    words->setMaximumWidth(kMaxWidth);
    // Centred: the words take up to their widest, the sides share the rest.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(words, 1000);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
}

// ---- LessonPage -----------------------------------------------------------------------

LessonPage::Availability& LessonPage::playerAvailable() {
    static Availability check = []() -> QCoro::Task<bool> { co_return bool(viewFactory()); };
    return check;
}

void LessonPage::setViews(ViewFactory factory) { viewFactory() = std::move(factory); }

const LessonPage::ViewFactory& LessonPage::views() { return viewFactory(); }

void LessonPage::setDataFolder(const QString& folder) { dataFolderOverride() = folder; }

void LessonPage::setTools(QList<Tool> tools) { toolList() = std::move(tools); }

const QList<LessonPage::Tool>& LessonPage::tools() { return toolList(); }

QString LessonPage::askText() {
    return QStringLiteral("Explain this lesson to me in simple words, one idea at a time.");
}

void LessonPage::askAssistant(std::optional<QString> ask) {
    // Beside the page the student is on: the shell's own panel lies under
    // the pushed lesson, out of sight.
    TesselUi* ui = TesselUi::active();
    if (!ui || !entryShows(ui)) return;
    spawn(showTesselBeside(this, *ui, std::move(ask), std::nullopt, std::nullopt, BesideTools::overPage),
          "assistant beside a lesson");
}

QString LessonPage::noPracticeText() {
    return QStringLiteral("There are no questions on this topic to practise yet.");
}

LessonPage::LessonPage(LessonInfo lesson, QWidget* parent) : View(parent), info_(std::move(lesson)) {
    new BackGestures(this);
    setObjectName(QStringLiteral("lessonPage"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor::fromRgba(kPage));
    setPalette(ground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("lessonBar"));
    bar->setFixedHeight(72);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 24, 0);
    row->setSpacing(12);
    auto* close = new BoxButton(QString(), QStringLiteral("arrow_back"), Qt::transparent, QColor::fromRgba(palette::ink),
                                false, 40);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFixedWidth(40);
    close->setToolTip(QStringLiteral("Back"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (PageStack* stack = PageStack::of(this)) stack->pop();
    });
    row->addWidget(close);
    auto* ctrlJ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    ctrlJ->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ctrlJ, &QShortcut::activated, this, guard([this](auto&&...) { askAssistant(std::nullopt); }, "Ctrl+J"));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* where = new StyledLabel((info_.subjectName + QStringLiteral(" · ") + info_.classLevel).toUpper(),
                                  Qb::label(QColor::fromRgba(palette::primary)));
    where->setObjectName(QStringLiteral("lessonWhere"));
    titles->addWidget(where);
    TextStyle titleStyle = Qb::title();
    titleStyle.size = 18;
    auto* title = new StyledLabel(info_.title, titleStyle);
    title->setObjectName(QStringLiteral("lessonTitle"));
    title->setElide(Qt::ElideRight);
    titles->addWidget(title);
    row->addLayout(titles, 1);
    actions_ = new QWidget;
    actions_->setObjectName(QStringLiteral("lessonActions"));
    auto* actionRow = new QHBoxLayout(actions_);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(10);
    row->addWidget(actions_);
    outer->addWidget(bar);

    auto* bodyHolder = new QWidget;
    body_ = new QStackedLayout(bodyHolder);
    auto* starting = new QWidget;
    starting->setObjectName(QStringLiteral("lessonStarting"));
    auto* spin = new QHBoxLayout(starting);
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(120, 6);
    spin->addStretch(1);
    spin->addWidget(busy);
    spin->addStretch(1);
    body_->addWidget(starting);
    outer->addWidget(bodyHolder, 1);
    markNeedsRebuild();
}

LessonPage::~LessonPage() {
    // A question asked after the lesson closed is not about it.
    if (ui_ && ui_->lessonId == info_.id) ui_->lessonId.reset();
    release();
}

void LessonPage::release() {
    QObject::disconnect(subscription_);
    subscription_ = {};
    view_.reset();
}

void LessonPage::rebuild() {
    // The actions: the lessons either side, and the practice.
    StudyApp& app = AppScope::of(this);
    auto* row = static_cast<QHBoxLayout*>(actions_->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QColor ink = QColor::fromRgba(palette::ink);
    if (LessonBank* bank = app.lessons()) {
        const LessonBank::Neighbours around = bank->neighbours(info_);
        const auto neighbour = [&](const std::optional<LessonInfo>& other, const QString& icon, const QString& word,
                                   const QString& name) {
            if (!other) return;
            auto* button = new BoxButton(QString(), icon, Qt::transparent, ink, true, 40);
            button->setObjectName(name);
            button->setFixedWidth(44);
            button->setToolTip(word + QStringLiteral(": ") + other->title);
            button->setAccessibleName(button->toolTip());
            const LessonInfo target = *other;
            connect(button, &QAbstractButton::clicked, this, [this, target] {
                if (PageStack* stack = PageStack::of(this)) (void)stack->replace(new LessonPage(target));
            });
            row->addWidget(button);
        };
        neighbour(around.previous, QStringLiteral("chevron_left"), QStringLiteral("Before"), QStringLiteral("beforeLesson"));
        neighbour(around.next, QStringLiteral("chevron_right"), QStringLiteral("Next"), QStringLiteral("nextLesson"));
    }
    // The assistant, unless it said it is not there for this user.
    if (TesselUi* ui = TesselUi::active(); ui && entryShows(ui)) {
        watch(&ui->tessel());
        auto* ask = new BoxButton(QStringLiteral("Ask ") + ui->tessel().name() + QStringLiteral(" about this lesson"),
                                  QStringLiteral("auto_awesome"), Qt::transparent, QColor::fromRgba(palette::primary),
                                  true, 40);
        ask->setObjectName(QStringLiteral("askAboutLesson"));
        connect(ask, &QAbstractButton::clicked, this,
                guard([this](auto&&...) { askAssistant(askText()); }, "ask about a lesson"));
        row->addWidget(ask);
    }
    bool canPractise = false;
    if (info_.topicId && app.bank()) {
        for (const SubjectInfo& subject : app.subjects()) {
            if (subject.subjectId != info_.subjectId) continue;
            for (const TopicInfo& topic : app.bank()->topics(subject.subjectId))
                if (topic.id == *info_.topicId) canPractise = true;
            break;
        }
    }
    if (canPractise) {
        auto* button = new BoxButton(QStringLiteral("Practise this topic"), QStringLiteral("play_arrow"),
                                     QColor::fromRgba(palette::primary), Qt::white, false, 40);
        button->setObjectName(QStringLiteral("practiseTopic"));
        connect(button, &QAbstractButton::clicked, this, guard([this](auto&&...) { practise(); }, "practise a topic"));
        row->addWidget(button);
    }
}

void LessonPage::showEvent(QShowEvent* event) {
    View::showEvent(event);
    if (started_) return;
    started_ = true;
    // After the first frame: the page shows its progress indicator first.
    QTimer::singleShot(0, this, [this] { spawn(start(), "start a lesson"); });
}

QCoro::Task<void> LessonPage::start() {
    QPointer<LessonPage> self(this);
    StudyApp& app = AppScope::read(this);
    // Questions asked while the lesson is open carry its id.
    ui_ = TesselUi::active();
    if (ui_) ui_->lessonId = info_.id;
    LessonBank* bank = app.lessons();
    lesson_ = bank ? bank->load(info_.id) : std::nullopt;
    if (!lesson_) {
        showMode(false);
        co_return;
    }

    std::shared_ptr<LessonView> made;
    QMetaObject::Connection listening;
    // A page closed while a step ran: what the sequence made goes with it.
    const auto gone = [&] {
        if (self) return false;
        QObject::disconnect(listening);
        made.reset();
        return true;
    };
    try {
        auto checking = playerAvailable()();
        const bool available = co_await std::move(checking);
        if (gone()) co_return;
        if (!available || !viewFactory()) throw QbException(QStringLiteral("The web view cannot start here."));

        const QString folder =
            dataFolderOverride().isEmpty() ? AccountManager::defaultDataFolder() : dataFolderOverride();
        const QString pageFile = LessonPlayer::install(folder);

        made = viewFactory()();
        if (!made) throw QbException(QStringLiteral("The web view cannot start here."));
        auto initialising = made->initialise();
        co_await std::move(initialising);
        if (gone()) co_return;
        made->setBackground(QColor::fromRgba(kPage));
        made->denyPopups();
        listening = connect(made.get(), &LessonView::posted, this, [this](const QVariant& message) { heard(message); });
        view_ = made;
        subscription_ = listening;

        auto loading = made->load(QUrl::fromLocalFile(pageFile));
        co_await std::move(loading);
        if (gone()) co_return;
        showMode(true);
        QTimer::singleShot(kShowDelayMs, this, [this] { show(); });
    } catch (const std::exception& e) {
        qWarning("The lesson plays in its plain form: %s", e.what());
        if (gone()) co_return;
        release();
        showMode(false);
    }
}

void LessonPage::showMode(bool web) {
    mode_ = web;
    if (web && view_) {
        QWidget* shown = view_->widget();
        shown->setObjectName(QStringLiteral("lessonWebView"));
        body_->addWidget(shown);
        shownBody_ = shown;
    } else {
        shownBody_ = new PlainLesson(lesson_, info_.title);
        body_->addWidget(shownBody_);
    }
    body_->setCurrentWidget(shownBody_);
}

void LessonPage::show() {
    if (!lesson_ || !view_) return;
    QMap<QString, QString> titles;
    for (const Tool& tool : tools()) titles.insert(tool.id, tool.title);
    const double scale = PrefsScope::maybeRead(this) ? PrefsScope::read(this).textScale() : 1.0;
    view_->runScript(LessonPlayer::showScript(lesson_->forPlayer(), scale, titles, true));
    ++sent_;
}

void LessonPage::heard(const QVariant& posted) {
    const std::optional<QVariantMap> message = LessonPlayer::message(posted);
    if (!message) return;
    const QString what = message->value(QStringLiteral("do")).toString();
    if (what == u"ready") {
        show();
    } else if (what == u"tool") {
        const QString id = message->value(QStringLiteral("tool")).toString();
        for (const Tool& tool : tools()) {
            if (tool.id != id || !tool.route) continue;
            if (PageStack* stack = PageStack::of(this)) (void)stack->push(tool.route());
            return;
        }
    } else if (what == u"link") {
        // Only http and https addresses leave, in the system's browser.
        (void)WebLinks::open(message->value(QStringLiteral("url")).toString());
    }
}

void LessonPage::practise() {
    StudyApp& app = AppScope::read(this);
    std::optional<Sitting> sitting;
    for (const SubjectInfo& subject : app.subjects()) {
        if (subject.subjectId != info_.subjectId) continue;
        PracticeChoice choice;
        choice.count = 10;
        if (info_.topicId) choice.topicIds = {*info_.topicId};
        sitting = app.startPractice(subject, choice);
        break;
    }
    if (sitting) {
        if (PageStack* stack = PageStack::of(this)) (void)stack->push(new PracticePage(std::move(*sitting)));
        return;
    }
    showMessageToast(noPracticeText(), nullptr, 4000);
}

} // namespace qb
