#include "quillbrook_desktop/teacher/pages/teaching_pages/teaching_page.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/number_text.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/page_texts.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

namespace {

struct ChipColours {
    QRgb fill;
    QRgb ink;
};
constexpr ChipColours kBlue{0xFFE6EEFF, palette::primary};
constexpr ChipColours kGreen{0xFFDCFCE7, 0xFF166534};
constexpr ChipColours kGrey{0xFFF2F4F7, 0xFF475467};
constexpr ChipColours kAmber{0xFFFEF3C7, 0xFF92400E};
constexpr ChipColours kRose{0xFFFFE4E6, 0xFFBE123C};
constexpr ChipColours kPurple{0xFFF3E8FF, 0xFF6B21A8};

Chip* chip(const QString& text, ChipColours colours, const QString& icon, const char* name) {
    auto* out = new Chip(text, QColor::fromRgba(colours.fill), QColor::fromRgba(colours.ink), icon);
    out->setObjectName(QString::fromLatin1(name));
    return out;
}

// A row of chips that wraps when the card is narrow.
QWidget* chipRow(const QList<Chip*>& chips, const char* name) {
    auto* row = new QWidget;
    row->setObjectName(QString::fromLatin1(name));
    auto* wrap = new WrapLayout(8, 8, row);
    for (Chip* c : chips) {
        c->setParent(row);
        wrap->addWidget(c);
    }
    return row;
}

// An id the service sent: 0 when it is no number; a number that is not
// whole or does not fit makes the summary unreadable (it would name
// another class or subject).
qint64 wholeNumber(const Json& value) {
    if (!value.is_number()) return 0;
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<qint64>();
    const double number = value.get<double>();
    if (std::trunc(number) == number)
        if (auto whole = intFromDouble(number, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()))
            return *whole;
    throw ApiException::badAnswer(200);
}

// Reads every id of the summary once, so that an unreadable one fails the
// load (and shows as its failure) rather than a card later.
Json readableSummary(Json reply) {
    if (const Json* classes = reply.is_object() && reply.contains("classes") ? &reply["classes"] : nullptr;
        classes && classes->is_array())
        for (const Json& summary : *classes) {
            if (!summary.is_object()) continue;
            (void)wholeNumber(summary.value("id", Json()));
            if (const auto topics = summary.find("topics"); topics != summary.end() && topics->is_array())
                for (const Json& topic : *topics)
                    if (topic.is_object()) (void)wholeNumber(topic.value("subject_id", Json()));
        }
    return reply;
}

std::optional<double> fraction(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

} // namespace

QList<TopicGroup> topicGroups(const Json& topics) {
    QList<TopicGroup> groups;
    if (!topics.is_array()) return groups;
    for (const Json& topic : topics) {
        const qint64 subjectId = topic.is_object() ? wholeNumber(topic.value("subject_id", Json())) : 0;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [subjectId](const TopicGroup& g) { return g.subjectId == subjectId; });
        if (it == groups.end()) {
            groups.append(TopicGroup{subjectId, shownField(topic, "subject"), {}});
            it = groups.end() - 1;
        }
        it->topics.append(topic);
    }
    return groups;
}

QString schoolTestsText(const Json& summary) {
    const std::optional<double> average = fraction(summary, "exam_average");
    if (!average) return QStringLiteral("No school tests yet");
    return QStringLiteral("School tests: ") + fixedText(*average * 100, 0) + QStringLiteral("% average");
}

TeachingClassCard::TeachingClassCard(Json summary, TeacherApp& app, QWidget* parent)
    : QWidget(parent), summary_(std::move(summary)), app_(&app) {
    setObjectName(QStringLiteral("classCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(pageLabel(shownField(summary_, "name"), Qb::h2(), "className"));
    if (summary_.is_object() && !summary_.value("level", Json()).is_null())
        head->addWidget(chip(shownField(summary_, "level"), kGrey, {}, "level"), 0, Qt::AlignVCenter);
    head->addStretch(1);
    column->addLayout(head);

    const QString students = shownField(summary_, "students");
    column->addWidget(chipRow(
        {chip(students + (students == QLatin1String("1") ? QStringLiteral(" student") : QStringLiteral(" students")), kBlue, QStringLiteral("groups"), "students"),
         chip(shownField(summary_, "practised") + QStringLiteral(" of ") + students + QStringLiteral(" practised this week"),
              kGreen, QStringLiteral("trending_up"), "practised"),
         chip(shownField(summary_, "questions") + QStringLiteral(" questions this week"), kGrey, {}, "questions"),
         chip(schoolTestsText(summary_), kAmber, QStringLiteral("assignment"), "schoolTests")},
        "figures"));

    column->addWidget(pageLabel(QStringLiteral("TOPICS TO TEACH AGAIN"), Qb::label(), "topicsLabel"));
    const QList<TopicGroup> groups = topicGroups(listField(summary_, "topics"));
    if (groups.isEmpty())
        column->addWidget(pageLabel(QStringLiteral("Not enough answers yet: topics show once a class has answered 10 or "
                                                   "more questions on them."),
                                    Qb::small(), "noTopics", true));
    for (const TopicGroup& group : groups) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("subjectRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* subject = pageLabel(group.subject, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), "subject", true);
        subject->setFixedWidth(130);
        line->addWidget(subject, 0, Qt::AlignTop);
        QList<Chip*> chips;
        for (const Json& topic : group.topics) {
            const bool notYet = topic.is_object() && topic.value("state", Json()) == Json("not_yet");
            chips << chip(shownField(topic, "name") + QStringLiteral(" · ")
                              + teacherPercent(fraction(topic, "accuracy")) + QStringLiteral(" · ")
                              + shownField(topic, "state_label"),
                          notYet ? kRose : kAmber, {}, "topic");
        }
        line->addWidget(chipRow(chips, "topics"), 1);
        auto* button = new QPushButton(glyphIcon(QStringLiteral("auto_fix_high"), QColor::fromRgba(palette::primary), 18),
                                       QStringLiteral("Revision test"));
        button->setObjectName(QStringLiteral("revisionTest"));
        setButtonKind(button, ButtonKind::tonal);
        const qint64 subjectId = group.subjectId;
        connect(button, &QPushButton::clicked, this,
                [this, subjectId] { spawn(revision(subjectId), "revision test"); });
        line->addWidget(button, 0, Qt::AlignTop);
        column->addWidget(row);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(content, QMargins(20, 18, 20, 18)));
}

QCoro::Task<void> TeachingClassCard::revision(qint64 subjectId) {
    QPointer<TeachingClassCard> self(this);
    QPointer<TeacherApp> app = app_;
    if (!app) co_return;
    const qint64 classId = wholeNumber(summary_.value("id", Json()));
    const QString className = shownField(summary_, "name");
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = withProgress<Json>(
        this, QStringLiteral("Drafting a revision test on Quillbrook online…"),
        [app, classId, subjectId]() -> QCoro::Task<Json> {
            if (!app) throw OfflineException();
            // Called before the co_await: GCC 12 destroys a lambda made in one twice.
            auto started = app->onServer<Json>(
                [classId, subjectId](ApiClient& client) { return client.revisionTest(classId, subjectId); });
            Json answer = co_await std::move(started);
            // The draft comes down with the next pass of the sync.
            if (app) co_await app->sync(false);
            co_return answer;
        });
    const std::optional<Json> reply = co_await std::move(started);
    if (!reply || !self || !self->isVisible() || !app) co_return;
    const std::optional<TAssessment> drafted = app->assessment(shownField(*reply, "uuid"));
    showMessageToast(QStringLiteral("Revision test drafted for ") + className + QStringLiteral(": ")
                         + shownField(*reply, "count") + QStringLiteral(" questions on ") + shownField(*reply, "topics")
                         + QStringLiteral(". Check it, then publish."),
                     self);
    if (drafted) openAssessmentEditor(self, *drafted, false);
}

TeachingPage::TeachingPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("TeachingPage"));
    // The online service only: the exam server keeps no summaries.
    loader_ = fillWithServiceLoader(
        this,
        [](ApiClient& client) -> QCoro::Task<Json> { co_return readableSummary(co_await client.teaching()); },
        [this](QWidget* context, const Json& reply, std::function<void()> reload) {
            return build(context, reply, std::move(reload));
        });
}

QWidget* TeachingPage::build(QWidget* context, const Json& reply, std::function<void()> reload) {
    // The cards show only the reply: a sync that notifies leaves them as
    // they are, so that a revision test drafted from a card finds it there.
    TeacherApp& app = TeacherScope::read(context);
    auto* body = new PageBody({}, 18);
    body->setObjectName(QStringLiteral("teachingBody"));

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("teachingHeader"));
    auto* head = new QHBoxLayout(header);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(12);
    head->addWidget(pageLabel(QStringLiteral("Your classes this session: how much they practise, how they do in school "
                                             "tests, and the topics to teach again. A revision test on a class's weakest "
                                             "topics is one click."),
                              Qb::text(), "intro", true),
                    1);
    auto* refresh = new QPushButton(glyphIcon(QStringLiteral("refresh"), QColor::fromRgba(palette::muted), 22), {});
    refresh->setObjectName(QStringLiteral("refresh"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAccessibleName(QStringLiteral("Refresh"));
    refresh->setFlat(true);
    QObject::connect(refresh, &QPushButton::clicked, refresh, [reload] { reload(); });
    head->addWidget(refresh, 0, Qt::AlignTop);
    body->addChild(header);

    const Json classes = listField(reply, "classes");
    for (const Json& summary : classes) body->addChild(new TeachingClassCard(summary, app));
    if (classes.empty()) {
        auto* panel = new Panel(pageLabel(QStringLiteral("None of your classes has students yet."), Qb::text(), "emptyText"),
                                QMargins(18, 18, 18, 18));
        panel->setObjectName(QStringLiteral("noClasses"));
        body->addChild(panel);
    }

    const Json asked = listField(reply, "asked");
    if (!asked.empty()) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(pageLabel(QStringLiteral("What your students ask Tessel about"), Qb::title(), "askedTitle"));
        column->addWidget(pageLabel(QStringLiteral("Topics two or more of them asked about in the last two weeks. Never who."),
                                    Qb::small(), "askedLine", true));
        QList<Chip*> chips;
        for (const Json& entry : asked)
            chips << chip(shownField(entry, "topic") + QStringLiteral(" · ") + shownField(entry, "students")
                              + QStringLiteral(" students"),
                          kPurple, QStringLiteral("forum"), "askedTopic");
        column->addWidget(chipRow(chips, "askedTopics"));
        auto* panel = new Panel(content, QMargins(20, 18, 20, 18));
        panel->setObjectName(QStringLiteral("asked"));
        body->addChild(panel);
    }
    return body;
}

} // namespace qb
