#include "quillbrook_desktop/screens/subjects/study_guide_page.h"

#include "quillbrook_desktop/screens/subjects/subjects_parts.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/number_text.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/library/knowledge_videos.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/empty_panel.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace qb {

using subjects::lineOf;

namespace {

constexpr QRgb kBlue = 0xFF1668FF;
constexpr QRgb kLightBlue = 0xFFEEF4FF;
constexpr QRgb kOrange = 0xFFFF7A00;
constexpr QRgb kLightOrange = 0xFFFFF1E0;
constexpr QRgb kGreen = 0xFF079455;

StudyGuidePage::PromptFactory& promptFactory() {
    static StudyGuidePage::PromptFactory factory;
    return factory;
}

QString percent(std::optional<double> accuracy) { return fixedText(accuracy.value_or(0) * 100, 0) + u'%'; }

// A box of one fill and corner radius behind its child (the days box, the
// session rows).
class FilledBox : public QWidget {
public:
    FilledBox(QWidget* child, QColor fill, QColor border, double radius, QMargins padding)
        : fill_(fill), border_(border), radius_(radius) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(border_.alpha() ? QPen(border_, 1.5) : QPen(Qt::NoPen));
        p.setBrush(fill_);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius_, radius_);
    }

private:
    QColor fill_;
    QColor border_;
    double radius_;
};

// The app bar of the lessons page, in the page's own light colour.
class LightAppBar : public PageAppBar {
public:
    using PageAppBar::PageAppBar;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(palette::page)); }
};

} // namespace

QString guideShare(double share) {
    if (share >= 0.995) return QStringLiteral("100%");
    if (share > 0 && share < 0.01) return QStringLiteral("under 1%");
    return fixedText(share * 100, 0) + u'%';
}

QString guideStateLabel(const QString& state) {
    if (state == QLatin1String("not_yet")) return QStringLiteral("Not yet");
    if (state == QLatin1String("nearly")) return QStringLiteral("Nearly");
    if (state == QLatin1String("started")) return QStringLiteral("Started");
    if (state == QLatin1String("new")) return QStringLiteral("Not started yet");
    return {};
}

QString guideWhy(const GuideTopic& topic) {
    if (topic.state == QLatin1String("not_yet")) return QStringLiteral("Not yet · ") + percent(topic.accuracy);
    if (topic.state == QLatin1String("nearly")) return QStringLiteral("Nearly · ") + percent(topic.accuracy);
    if (topic.state == QLatin1String("started"))
        return QStringLiteral("Started: a few more questions to see where you stand");
    return QStringLiteral("Not started yet");
}

QString guideHeroText(const std::optional<QString>& examName) {
    return QStringLiteral("Built on what you already know: your strongest topics first, then the topics that come up "
                          "most in ")
           + (examName ? QStringLiteral("past %1 papers").arg(*examName) : QStringLiteral("past exam papers"))
           + QStringLiteral(" and that you have not Aced yet. It changes as you practise.");
}

QString guideClosingLine(const std::optional<QString>& examName) {
    return QStringLiteral("How it chooses: each topic's share of past questions")
           + (examName ? QStringLiteral(" from ") + *examName : QString())
           + QStringLiteral(", and where you stand in it. Aced is about your practice, not a predicted grade.");
}

GuidePanels guidePanels(const QList<GuideSubject>& subjects) {
    GuidePanels out;
    for (const GuideSubject& s : subjects) (s.active ? out.panels : out.others).append(s);
    if (out.panels.isEmpty()) {
        out.panels = subjects;
        out.others.clear();
    }
    return out;
}

// ---- StudyGuidePage ----

StudyGuidePage::StudyGuidePage(GuideSource source, QWidget* parent) : View(parent), source_(std::move(source)) {
    setObjectName(QStringLiteral("studyGuidePage"));
    if (!source_) source_ = [](StudyApp& app) { return app.studyGuide(); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

StudyGuidePage::~StudyGuidePage() { delete prompt_; }

void StudyGuidePage::setExamDatePrompt(PromptFactory factory) { promptFactory() = std::move(factory); }
const StudyGuidePage::PromptFactory& StudyGuidePage::examDatePrompt() { return promptFactory(); }

void StudyGuidePage::practise(const GuideSubject& subject, const GuideTopic& topic) {
    PracticeChoice choice;
    choice.topicIds = {topic.topicId};
    choice.count = 10;
    const std::optional<Sitting> sitting = AppScope::read(this).startPractice(subject.subject, choice);
    if (!sitting) {
        showMessageToast(QStringLiteral("There are no questions on %1 to practise right now. Try another topic.")
                             .arg(topic.name),
                         this, 4000);
        return;
    }
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new PracticePage(*sitting));
}

void StudyGuidePage::lessons(const GuideTopic& topic) {
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new TopicLessonsPage(topic));
}

QWidget* StudyGuidePage::hero(const StudyGuideView& guide) {
    QWidget* words = lineOf(true,
                         {namedText(QStringLiteral("STUDY GUIDE"), Qb::label(QColor::fromRgba(0xFFFFC24D))),
                          namedText(QStringLiteral("What to study next, and why"), Qb::h1(Qt::white),
                                    QStringLiteral("heroTitle")),
                          namedText(guideHeroText(guide.examName), Qb::text(QColor::fromRgba(0xFFD3D8F5)),
                                    QStringLiteral("heroText"), true)},
                         8);
    QList<QWidget*> parts{words};
    if (guide.examName && guide.daysToExam) {
        auto* figures = lineOf(true,
                            {namedText(QString::number(*guide.daysToExam), Qb::big(40, Qt::white),
                                       QStringLiteral("daysNumber")),
                             namedText(QStringLiteral("days to ") + *guide.examName,
                                       Qb::small(QColor::fromRgba(0xFFD3D8F5)), QStringLiteral("daysLabel"))},
                            0);
        for (auto* label : figures->findChildren<QLabel*>()) label->setAlignment(Qt::AlignHCenter);
        QColor glass = Qt::white;
        glass.setAlphaF(0.08);
        QColor edge = Qt::white;
        edge.setAlphaF(0.18);
        auto* days = new FilledBox(figures, glass, edge, 18, QMargins(22, 14, 22, 14));
        days->setObjectName(QStringLiteral("daysBox"));
        parts.append(days);
    }
    auto* row = lineOf(false, parts, 24);
    static_cast<QBoxLayout*>(row->layout())->setStretch(0, 1);
    if (parts.size() > 1) static_cast<QBoxLayout*>(row->layout())->setAlignment(parts[1], Qt::AlignVCenter);
    auto* panel = new NightPanel(row, QMargins(28, 24, 28, 24), QColor::fromRgba(kBlue));
    panel->setObjectName(QStringLiteral("guideHero"));
    return panel;
}

QWidget* StudyGuidePage::sessionsPanel(const StudyGuideView& guide) {
    QList<QWidget*> rows{
        namedText(QStringLiteral("Your next %1 sessions").arg(guide.sessions.size()), Qb::title(),
                  QStringLiteral("sessionsTitle")),
        namedText(QStringLiteral("One topic a session: about 10 questions, and a lesson if you need one."), Qb::small(),
                  {}, true)};
    for (int i = 0; i < guide.sessions.size(); ++i) {
        const GuideSession& session = guide.sessions[i];
        const bool first = i == 0;
        const QColor ink = first ? QColor::fromRgba(kBlue) : QColor::fromRgba(palette::muted);
        QWidget* position = namedText(first ? QStringLiteral("Next") : QString::number(i + 1),
                                      Qb::label(ink).withWeight(700), QStringLiteral("sessionPosition"));
        position->setFixedWidth(44);
        QString line = session.subject.name;
        line += QStringLiteral(" · ") + guideStateLabel(session.topic.state);
        QWidget* words = lineOf(true,
                             {namedText(session.topic.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600),
                                        QStringLiteral("sessionTopic")),
                              namedText(line, Qb::small(), QStringLiteral("sessionLine"))},
                             2);
        auto* play = new IconTile(QStringLiteral("play_arrow"), first ? QColor::fromRgba(kBlue) : QColor::fromRgba(kLightBlue),
                                  32, 16, 20, first ? QColor(Qt::white) : QColor::fromRgba(kBlue));
        auto* content = lineOf(false, {position, words, play}, 12);
        static_cast<QBoxLayout*>(content->layout())->setStretch(1, 1);
        auto* card = new FilledBox(content, QColor::fromRgba(first ? kLightBlue : palette::white),
                                   QColor::fromRgba(first ? kBlue : palette::cardBorder), 16, QMargins(16, 12, 16, 12));
        // The guide subject of the session, for its exam and subject.
        GuideSubject subject{session.subject};
        for (const GuideSubject& s : guide.subjects)
            if (s.subject.subjectId == session.subject.subjectId) subject = s;
        auto* lift = new HoverLift(card, [this, subject, topic = session.topic] { practise(subject, topic); }, 3, 16);
        lift->setObjectName(QStringLiteral("session:%1").arg(i));
        lift->setProperty("first", first);
        rows.append(lift);
    }
    auto* panel = new Panel(lineOf(true, rows, 8), QMargins(22, 20, 22, 20));
    panel->setObjectName(QStringLiteral("sessionsPanel"));
    return panel;
}

QWidget* StudyGuidePage::topicRow(const GuideSubject& subject, const GuideTopic& topic, const QString& exam) {
    const bool nearly = topic.state == QLatin1String("nearly");
    auto* tile = new IconTile(QStringLiteral("target"), QColor::fromRgba(nearly ? kLightOrange : kLightBlue), 40, 12,
                              22, QColor::fromRgba(nearly ? kOrange : kBlue));
    tile->setObjectName(QStringLiteral("topicTile"));
    tile->setProperty("nearly", nearly);
    const QString reason = QStringLiteral("About %1 of past %2 %3 questions · ")
                               .arg(guideShare(topic.weight), exam, subject.subject.name)
                           + guideWhy(topic);
    QWidget* words = lineOf(true,
                         {namedText(topic.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600),
                                    QStringLiteral("topicName")),
                          namedText(reason, Qb::small(), QStringLiteral("topicReason"), true)},
                         2);
    auto* lessonsButton = new BoxButton(QStringLiteral("Lessons"), QStringLiteral("smart_display"), Qt::transparent,
                                        QColor::fromRgba(kBlue), true, 38);
    lessonsButton->setObjectName(QStringLiteral("lessons"));
    connect(lessonsButton, &QAbstractButton::clicked, this,
            guard([this, topic](auto&&...) { lessons(topic); }, "guide lessons"));
    auto* practiseButton = new BoxButton(QStringLiteral("Practise 10"), QStringLiteral("play_arrow"),
                                         QColor::fromRgba(kBlue), Qt::white, false, 38);
    practiseButton->setObjectName(QStringLiteral("practise"));
    connect(practiseButton, &QAbstractButton::clicked, this,
            guard([this, subject, topic](auto&&...) { practise(subject, topic); }, "guide practise"));
    auto* row = lineOf(false, {tile, words, lessonsButton, practiseButton}, 12);
    static_cast<QBoxLayout*>(row->layout())->setStretch(1, 1);
    row->setObjectName(QStringLiteral("nextTopic:%1").arg(topic.topicId));
    return row;
}

QWidget* StudyGuidePage::subjectPanel(const GuideSubject& subject) {
    const QString& name = subject.subject.name;
    QList<QWidget*> parts{namedText(name, Qb::title(), QStringLiteral("subjectTitle"))};
    if (subject.weightedTopics > 0) {
        const QString exam = subject.examName.value_or(QStringLiteral("exam"));
        parts.append(namedText(QStringLiteral("Aced topics cover %1 of past %2 %3 questions · you have practised "
                                              "topics covering %4")
                                   .arg(guideShare(subject.acedShare), exam, name, guideShare(subject.practisedShare)),
                               Qb::small(), QStringLiteral("coverLine"), true));
        if (!subject.strengths.isEmpty()) {
            parts.append(namedText(QStringLiteral("Your strengths"), Qb::label(), QStringLiteral("strengthsTitle")));
            auto* chips = new QWidget;
            chips->setObjectName(QStringLiteral("strengths"));
            auto* wrap = new WrapLayout(8, 8, chips);
            wrap->setContentsMargins(0, 0, 0, 0);
            for (const GuideTopic& t : subject.strengths)
                wrap->addWidget(new Chip(t.name, QColor::fromRgba(0xFFFFF4CC), QColor::fromRgba(0xFF7A4F00),
                                         QStringLiteral("star")));
            parts.append(chips);
        }
        if (subject.nextTopics.isEmpty()) {
            parts.append(namedText(QStringLiteral("Every examined %1 topic is Aced. Daily Tessel keeps them fresh.").arg(name),
                                   Qb::text(QColor::fromRgba(kGreen)).withWeight(600), QStringLiteral("allAced"), true));
        } else {
            for (const GuideTopic& t : subject.nextTopics) parts.append(topicRow(subject, t, exam));
        }
    } else {
        parts.append(namedText(QStringLiteral("Past questions in %1 are not tagged to topics yet, so the guide cannot "
                                              "weigh them. Practise in Study Mode and Daily Tessel meanwhile.")
                                   .arg(name),
                               Qb::small(), QStringLiteral("untagged"), true));
    }
    auto* panel = new Panel(lineOf(true, parts, 12), QMargins(22, 20, 22, 20));
    panel->setObjectName(QStringLiteral("subjectPanel:%1").arg(subject.subject.subjectId));
    return panel;
}

void StudyGuidePage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const StudyGuideView guide = source_(app);
    wantsExamDate_ = app.needsExamDate();

    if (prompt_) prompt_->setParent(nullptr);
    if (!wantsExamDate_ || !promptFactory()) delete prompt_;
    delete content_;
    QList<QWidget*> parts{hero(guide)};
    if (wantsExamDate_ && promptFactory()) {
        if (!prompt_) {
            prompt_ = promptFactory()();
            prompt_->setObjectName(QStringLiteral("examDatePrompt"));
        }
        parts.append(prompt_);
    }
    if (!guide.sessions.isEmpty()) parts.append(sessionsPanel(guide));
    const GuidePanels panels = guidePanels(guide.subjects);
    for (const GuideSubject& s : panels.panels) parts.append(subjectPanel(s));
    if (!panels.others.isEmpty()) {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(8, 8, chips);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const GuideSubject& s : panels.others)
            wrap->addWidget(new Chip(s.subject.name, QColor::fromRgba(0xFFF7F8FD), QColor::fromRgba(palette::body)));
        auto* others = new Panel(lineOf(true,
                                     {namedText(QStringLiteral("Your other subjects"), Qb::title()),
                                      namedText(QStringLiteral("Practise any of them and it joins your guide."),
                                                Qb::small()),
                                      chips},
                                     10),
                                 QMargins(22, 20, 22, 20));
        others->setObjectName(QStringLiteral("otherSubjects"));
        parts.append(others);
    }
    if (guide.subjects.isEmpty()) {
        auto* none = new EmptyPanel(QStringLiteral("route"), QColor::fromRgba(palette::primary),
                                     QStringLiteral("No subjects on this computer yet"),
                                     QStringLiteral("Sync, and your guide appears here."));
        none->setObjectName(QStringLiteral("noSubjects"));
        parts.append(none);
    }
    parts.append(namedText(guideClosingLine(guide.examName), Qb::small(), QStringLiteral("closingLine"), true));

    auto* body = new PageBody(parts, 18);
    body->setObjectName(QStringLiteral("guideBody"));
    content_ = body;
    layout()->addWidget(content_);
}

// ---- TopicLessonsPage ----

TopicLessonsPage::TopicLessonsPage(GuideTopic topic, QWidget* parent) : QWidget(parent), topic_(std::move(topic)) {
    new BackGestures(this);
    setObjectName(QStringLiteral("topicLessonsPage"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    setPalette(colours);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new LightAppBar(QStringLiteral("Lessons: ") + topic_.name));

    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(24, 24, 24, 24);
    auto* videos = new KnowledgeVideos(topic_.topicId);
    videos->setObjectName(QStringLiteral("topicVideos"));
    innerLayout->addWidget(videos);
    innerLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("topicLessonsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

} // namespace qb
