#include "quillbrook_desktop/screens/exam/hall/exam_hall_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/exam/utme_choice_exception.h"
#include "quillbrook/exam/utme_score.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/hall/exam_pages.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/exam/hall/utme_setup_page.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/reflow_row.h"
#include "quillbrook_desktop/widgets/subject_menu.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qb {

namespace {

constexpr QRgb kWarning = 0xFFB54708;

} // namespace

// ---- Texts ------------------------------------------------------------------------

int referenceCount(const QList<PaperInfo>& papers) {
    if (papers.isEmpty()) return 0;
    QList<int> counts;
    for (const PaperInfo& p : papers) counts.append(p.questionCount);
    std::sort(counts.begin(), counts.end());
    return counts[counts.size() / 2];
}

bool isPartialPaper(const PaperInfo& paper, const QList<PaperInfo>& papers) {
    return paper.questionCount < 0.6 * referenceCount(papers);
}

QString paperChipLabel(const PaperInfo& paper) {
    QString label = paper.label();
    const QString prefix = paper.examBody + u' ';
    const qsizetype at = label.indexOf(prefix);
    if (!paper.examBody.isEmpty() && at >= 0) label.remove(at, prefix.size());
    return label;
}

QString yearsText(int years) {
    return QString::number(years) + (years == 1 ? QStringLiteral(" year") : QStringLiteral(" years"));
}

QString examScoreText(StudyApp& app, const Sitting& sitting) {
    if (ExamResultPage::isPastPaper(sitting))
        return QStringLiteral("%1 / %2").arg(ExamResultPage::rightOf(app, sitting)).arg(sitting.questionIds.size());
    const auto it = sitting.criteria.find("sections");
    const QList<ExamSection> sections = it == sitting.criteria.end() ? QList<ExamSection>() : ExamSection::listFrom(*it);
    return QStringLiteral("%1 / %2").arg(ExamResultPage::utmeOf(app, sitting)).arg(UtmeScore::max(sections));
}

std::optional<Sitting> lastMock(const QList<Sitting>& recent) {
    for (const Sitting& s : recent)
        if (s.skin.value_or(QString()) == QLatin1String("jamb") && !ExamResultPage::isPastPaper(s)) return s;
    return std::nullopt;
}

// ---- The CBT picture ------------------------------------------------------------------

void paintCbtPicture(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    const QColor bezel = QColor::fromRgba(0xFF2A3485);
    p.setPen(Qt::NoPen);
    // The screen: a 7 px bezel round a light grey face.
    const QRectF screen(0, 0, 300, 186);
    p.setBrush(bezel);
    p.drawRoundedRect(screen, 12, 12);
    const QRectF face = screen.adjusted(7, 7, -7, -7);
    p.setBrush(QColor::fromRgba(0xFFE9ECEF));
    p.drawRoundedRect(face, 6, 6);
    // The title bar with the clock.
    const QRectF bar(face.left(), face.top(), face.width(), 24);
    QPainterPath barPath;
    barPath.addRoundedRect(bar.adjusted(0, 0, 0, 6), 6, 6);
    QPainterPath barBox;
    barBox.addRect(bar);
    p.setBrush(QColor::fromRgba(0xFF1F4E8C));
    p.drawPath(barPath.intersected(barBox));
    TextStyle small;
    small.size = 9;
    small.color = Qt::white;
    const double textTop = bar.top() + (bar.height() - small.lineHeight()) / 2;
    small.draw(p, QPointF(bar.left() + 8, textTop), QStringLiteral("UTME practice"));
    const TextStyle clock = small.withWeight(700);
    const QString time = QStringLiteral("01:47:32");
    clock.draw(p, QPointF(bar.right() - 8 - clock.measure(time).width(), textTop), time);
    // The question grid at the right: 36 cells, 12 answered, the 13th current.
    const QRectF grid(face.right() - 8 - 84, bar.bottom() + 8, 84, face.bottom() - 8 - bar.bottom() - 8);
    for (int i = 0; i < 36; ++i) {
        const QRectF cell(grid.left() + (i % 6) * 14, grid.top() + (i / 6) * 11, 12, 9);
        p.setPen(i < 13 ? Qt::NoPen : QPen(QColor::fromRgba(0xFFC9CED6), 0.8));
        p.setBrush(i < 12 ? QColor::fromRgba(0xFF2E7D32) : i == 12 ? QColor::fromRgba(0xFF1F4E8C) : QColor(Qt::white));
        p.drawRect(cell);
    }
    // The question area: six lines, the third the chosen option.
    const QRectF question(face.left() + 8, bar.bottom() + 8, grid.left() - 6 - face.left() - 8, grid.height());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(question, 3, 3);
    const double lengths[] = {0.9, 0.7, 0.45, 0.55, 0.4, 0.5};
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor::fromRgba(i == 2 ? 0xFF9BB7DD : 0xFFC9CED6));
        p.drawRoundedRect(QRectF(question.left() + 10, question.top() + 12 + i * 10, lengths[i] * 150, 5), 2, 2);
    }
    // The stand, its lower corners rounded.
    const QRectF stand((screen.width() - 110) / 2, screen.bottom(), 110, 12);
    QPainterPath standPath;
    standPath.addRoundedRect(stand.adjusted(0, -8, 0, 0), 8, 8);
    QPainterPath standBox;
    standBox.addRect(stand);
    p.setBrush(bezel);
    p.drawPath(standPath.intersected(standBox));
    p.restore();
}

namespace {

// Below this width of the UTME card's content its picture is left out.
constexpr int kUtmePictureFrom = 640;
// The width a papers card needs beside the others.
constexpr int kPapersCardWidth = 300;

class CbtPicture : public QWidget {
public:
    CbtPicture() {
        setObjectName(QStringLiteral("cbtPicture"));
        setFixedSize(300, 198);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintCbtPicture(p, QRectF(rect()));
    }
};

// ---- Pieces -----------------------------------------------------------------------

void push(QWidget* from, QWidget* page) {
    if (PageStack* stack = PageStack::of(from)) (void)stack->push(page);
    else delete page;
}

QWidget* rulesRow() {
    struct Tile {
        const char* icon;
        QRgb ink;
        QRgb fill;
        const char* text;
    };
    static const Tile tiles[] = {
        {"fullscreen", 0xFF1668FF, 0xFFEEF4FF, "Full screen and locked until you hand it in"},
        {"timer", 0xFFB54708, 0xFFFEF0C7, "The timer cannot pause; it hands in at zero"},
        {"lightbulb", 0xFF6938EF, 0xFFF4F3FF, "No tips or answers until it is over"},
        {"save", 0xFF067647, 0xFFDCFAE6, "Every answer is saved on this computer"},
    };
    QList<QWidget*> panels;
    for (const Tile& t : tiles) {
        auto* text = namedText(QString::fromUtf8(t.text), Qb::small(QColor::fromRgba(palette::ink)).withWeight(500),
                               QStringLiteral("ruleText"), true);
        auto* line = rowOf({new IconTile(QString::fromLatin1(t.icon), QColor::fromRgba(t.fill), 34, 10, 20,
                                           QColor::fromRgba(t.ink)),
                              text},
                             10);
        static_cast<QHBoxLayout*>(line->layout())->setStretch(1, 1);
        panels.append(new Panel(line, QMargins(12, 10, 12, 10)));
    }
    auto* row = rowOf(panels, 10);
    for (int i = 0; i < panels.size(); ++i) static_cast<QHBoxLayout*>(row->layout())->setStretch(i, 1);
    row->setObjectName(QStringLiteral("hallRules"));
    return row;
}

QWidget* runningCard(QWidget* page, StudyApp& app, const Sitting& sitting) {
    const qint64 minutes = std::max<qint64>(0, app.timeLeft(sitting).count() / 60000);
    const QColor warning = QColor::fromRgba(kWarning);
    auto* button = new BoxButton(QStringLiteral("Carry on"), {}, QColor::fromRgba(palette::primary), Qt::white, false, 44);
    button->setObjectName(QStringLiteral("carryOn"));
    QObject::connect(button, &QAbstractButton::clicked, page,
                     guard([page, sitting](auto&&...) { push(page, examPageFor(sitting)); }, "carry on"));
    auto* texts = columnOf({namedText(sitting.title + QStringLiteral(" is running"), Qb::title(warning),
                                        QStringLiteral("runningTitle"), true),
                              namedText(QStringLiteral("%1 minutes left. The timer kept going while you were away.")
                                            .arg(minutes),
                                        Qb::text(warning), QStringLiteral("runningText"), true)},
                             2);
    auto* line = rowOf({new Icon(QStringLiteral("timer"), 28, warning), texts, button}, 14);
    static_cast<QHBoxLayout*>(line->layout())->setStretch(1, 1);
    auto* panel = new Panel(line, QMargins(18, 14, 18, 14), QColor::fromRgba(0xFFFFF8EC), QColor::fromRgba(0xFFFEDF89));
    panel->setObjectName(QStringLiteral("hallRunning"));
    return panel;
}

QWidget* utmeCard(QWidget* page, StudyApp& app) {
    const QColor white(Qt::white);
    QColor soft(Qt::white);
    soft.setAlphaF(0.78);
    auto* formats = new QWidget;
    auto* wrap = new WrapLayout(12, 12, formats);
    wrap->setContentsMargins(0, 0, 0, 0);
    // The formats only inform: plain lines beside a clock, nothing framed
    // like a button to press.
    for (const UtmeFormat& format : app.rules().utme.formats) {
        auto* box = rowOf({new Icon(QStringLiteral("schedule"), 22, QColor::fromRgba(0xFF9DBBFF)),
                           columnOf({namedText(format.label, Qb::title(white), QStringLiteral("formatLabel")),
                                     namedText(format.hint, Qb::small(soft), QStringLiteral("formatHint"))},
                                    2)},
                          10);
        static_cast<QHBoxLayout*>(box->layout())->setAlignment(Qt::AlignTop);
        box->setObjectName(QStringLiteral("utmeFormat"));
        box->setFixedWidth(220);
        wrap->addWidget(box);
    }
    auto* setUp = new BoxButton(QStringLiteral("Set up my UTME"), QStringLiteral("arrow_forward"),
                                QColor::fromRgba(palette::primary), Qt::white, false, 46);
    setUp->setObjectName(QStringLiteral("setUpUtme"));
    QObject::connect(setUp, &QAbstractButton::clicked, page,
                     guard([page](auto&&...) { push(page, new UtmeSetupPage); }, "set up UTME"));
    QWidget* last = nullptr;
    if (const auto mock = lastMock(app.recentExams())) {
        const QDateTime when = mock->submittedAt ? *mock->submittedAt : mock->startedAt.value_or(QDateTime());
        last = namedText(QStringLiteral("Last time: ") + examScoreText(app, *mock) + QStringLiteral(" (") +
                             (when.isValid() ? shortDate(lagos(when)) : QString()) + u')',
                         Qb::small(soft), QStringLiteral("lastTime"), true);
    }
    auto* action = rowOf({setUp, last, nullptr}, 14);
    auto* left = columnOf({namedText(QStringLiteral("JAMB-STYLE PRACTICE"), Qb::label(QColor::fromRgba(0xFF9DBBFF))),
                             namedText(QStringLiteral("JAMB UTME"), Qb::big(36, white)),
                             namedText(QStringLiteral("Use of English and three of your subjects, on a screen laid out "
                                                      "like the CBT centre's, with its calculator and keys."),
                                       Qb::text(soft), {}, true),
                             formats, action},
                            12);
    // In a small window the text keeps the card's width and the picture,
    // which only illustrates, steps aside.
    auto* content = new ReflowRow(kUtmePictureFrom, 24);
    auto* picture = new CbtPicture;
    content->columns()->addWidget(left, 1);
    content->columns()->addWidget(picture);
    content->onStacked([picture](bool stacked) { picture->setVisible(!stacked); });
    auto* panel = new NightPanel(content, QMargins(28, 26, 28, 26), QColor::fromRgba(0xFF1668FF));
    panel->setObjectName(QStringLiteral("utmeCard"));
    return panel;
}

QWidget* schoolTestsCard(QWidget* page) {
    auto* texts = columnOf({namedText(QStringLiteral("School tests"), Qb::title()),
                              namedText(QStringLiteral("Tests your teachers set, on this exam screen"), Qb::small(), {},
                                        true)},
                             2);
    // Beside the results the card grows taller: its texts stay together.
    texts->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* line = rowOf({new IconTile(QStringLiteral("account_balance"), QColor::fromRgba(0xFF6938EF), 50, 14, 26),
                          texts, new Icon(QStringLiteral("chevron_right"), 24, QColor::fromRgba(palette::muted))},
                         14);
    static_cast<QHBoxLayout*>(line->layout())->setStretch(1, 1);
    auto* panel = new Panel(line, QMargins(18, 16, 18, 16), QColor::fromRgba(0xFFF4F3FF), QColor::fromRgba(0xFFD9D6FE));
    auto* lift = new HoverLift(panel, [page] { NavScope::read(page).go(Section::school); });
    lift->setObjectName(QStringLiteral("schoolTestsCard"));
    return lift;
}

// One remembered exam: its title and date at the left, its score at the right.
class RecentRow : public QAbstractButton {
public:
    RecentRow(const QString& text, const QString& score) {
        setObjectName(QStringLiteral("recentRow"));
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(12);
        TextStyle style = Qb::text(QColor::fromRgba(palette::ink));
        style.size = 13;
        auto* label = new StyledLabel(text, style);
        label->setObjectName(QStringLiteral("recentText"));
        label->setElide(Qt::ElideRight);
        line->addWidget(label, 1);
        auto* value = new StyledLabel(score, style.withWeight(600));
        value->setObjectName(QStringLiteral("recentScore"));
        line->addWidget(value);
        for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!underMouse() && !hasFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(hasFocus() ? QPen(QColor::fromRgba(palette::primary), 1.5) : Qt::NoPen);
        p.setBrush(QColor::fromRgba(palette::page));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

QWidget* recentPanel(QWidget* page, StudyApp& app) {
    QList<QWidget*> lines{namedText(QStringLiteral("Recent results"), Qb::title())};
    const QList<Sitting> recent = app.recentExams();
    if (recent.isEmpty())
        lines.append(namedText(QStringLiteral("Your exams appear here once you hand them in."), Qb::small(),
                               QStringLiteral("recentEmpty"), true));
    for (qsizetype i = 0; i < std::min<qsizetype>(4, recent.size()); ++i) {
        const Sitting& s = recent[i];
        const QDateTime when = s.submittedAt ? *s.submittedAt : s.startedAt.value_or(QDateTime());
        auto* row = new RecentRow(s.title + QStringLiteral(" · ") + (when.isValid() ? shortDate(lagos(when)) : QString()),
                                  examScoreText(app, s));
        QObject::connect(row, &QAbstractButton::clicked, page,
                         guard([page, s](auto&&...) { push(page, new ExamResultPage(s)); }, "recent result"));
        lines.append(row);
    }
    auto* panel = new Panel(columnOf(lines, 6), QMargins(18, 16, 18, 16));
    panel->setObjectName(QStringLiteral("recentResults"));
    return panel;
}

QWidget* mocksLink() {
    auto* link = new BoxButton(QStringLiteral("The National Mock and the weekly Tessel Challenge run on the website"),
                               QStringLiteral("open_in_new"), Qt::transparent, QColor::fromRgba(palette::primary), false,
                               40);
    link->setObjectName(QStringLiteral("mocksLink"));
    QObject::connect(link, &QAbstractButton::clicked, link,
                     guard([](auto&&...) { WebLinks::open(WebLinks::sitePage(QStringLiteral("/mocks"))); }, "mocks link"));
    return rowOf({link, nullptr}, 0);
}

// The card's badge: the body's letters on its colour.
class LettersBadge : public QWidget {
public:
    LettersBadge(QString letters, QRgb fill, QRgb ink) : letters_(std::move(letters)), fill_(fill), ink_(ink) {
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(fill_));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        TextStyle style;
        style.family = QStringLiteral("Bricolage Grotesque");
        style.size = 14;
        style.weight = 800;
        style.color = QColor::fromRgba(ink_);
        const QSizeF size = style.measure(letters_);
        style.draw(p, QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), letters_);
    }

private:
    QString letters_;
    QRgb fill_;
    QRgb ink_;
};

} // namespace

// ---- confirmPaper -------------------------------------------------------------------

QCoro::Task<void> confirmPaper(QWidget* card, SubjectInfo subject, PaperInfo paper, QList<PaperInfo> papers) {
    QPointer<QWidget> asker(card);
    StudyApp& app = AppScope::read(card);
    const int minutes = app.rules().paperMinutes(paper.examBody, subject.code, paper.questionCount);
    const bool partial = isPartialPaper(paper, papers);

    auto* dialog = new QDialog(card);
    dialog->setObjectName(QStringLiteral("paperDialog"));
    const QString title = QStringList{paper.examBody, subject.name, QString::number(paper.year)}.join(u' ');
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(12);
    const auto add = [&](const QString& text, const TextStyle& style, const QString& name) {
        auto* label = new StyledLabel(text, style, dialog);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setFixedWidth(460);
        column->addWidget(label);
    };
    add(title, Qb::h2(), QStringLiteral("paperTitle"));
    add(QStringLiteral("%1 questions · %2 minutes").arg(paper.questionCount).arg(minutes), Qb::title(),
        QStringLiteral("paperSize"));
    if (partial)
        add(QStringLiteral("Only part of this paper is in Quillbrook so far: %1 questions.").arg(paper.questionCount),
            Qb::text(QColor::fromRgba(kWarning)), QStringLiteral("partialWarning"));
    const QString screen =
        paper.examBody == QLatin1String("JAMB")
            ? QStringLiteral("You sit it on the JAMB-style screen.")
            : QStringLiteral("You sit it on Quillbrook's exam screen, one question at a time, with every question "
                             "a click away in the grid beside it.");
    add(screen + QStringLiteral(" The screen fills the monitor and locks until you hand it in; the timer cannot pause."),
        Qb::text(), QStringLiteral("paperScreen"));
    add(QStringLiteral("Keys: A–D choose · N next · P previous · F flag · S hand in"), Qb::small(),
        QStringLiteral("paperKeys"));
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* notNow = new QPushButton(QStringLiteral("Not now"), dialog);
    notNow->setObjectName(QStringLiteral("notNow"));
    setButtonKind(notNow, ButtonKind::text);
    notNow->setAutoDefault(false);
    auto* start = new QPushButton(QStringLiteral("Start the exam"), dialog);
    start->setObjectName(QStringLiteral("startExam"));
    setButtonKind(start, ButtonKind::filled);
    start->setAutoDefault(false);
    start->setDefault(true);
    actions->addWidget(notNow);
    actions->addWidget(start);
    column->addLayout(actions);
    QObject::connect(notNow, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(start, &QPushButton::clicked, dialog, &QDialog::accept);

    auto asked = awaitDialog(dialog);
    const int answer = co_await std::move(asked);
    if (answer != QDialog::Accepted || !asker) co_return;

    std::optional<Sitting> sitting;
    try {
        sitting = AppScope::read(asker).startPaperExam(subject, paper);
    } catch (const UtmeChoiceException& e) {
        showMessageToast(e.message(), asker);
        co_return;
    }
    PageStack* stack = PageStack::of(asker);
    if (!stack) co_return;
    auto opened = stack->push(examPageFor(*sitting));
    co_await std::move(opened);
}

// ---- PapersCard -----------------------------------------------------------------------

const QList<PapersCard::Look>& PapersCard::looks() {
    static const QList<Look> all{
        {QStringLiteral("WAEC"), QStringLiteral("WAEC past papers"), QStringLiteral("WA"), 0xFFE0F2FE, 0xFF0369A1},
        {QStringLiteral("NECO"), QStringLiteral("NECO past papers"), QStringLiteral("NE"), 0xFFDCFAE6, 0xFF067647},
        {QStringLiteral("JAMB"), QStringLiteral("JAMB past papers"), QStringLiteral("JB"), 0xFFE0E7FF, 0xFF3538CD},
        {QStringLiteral("BECE"), QStringLiteral("BECE past papers"), QStringLiteral("BE"), 0xFFFEF0C7, 0xFFB54708},
    };
    return all;
}

PapersCard::PapersCard(Look look, QWidget* parent) : View(parent), look_(std::move(look)) {
    setObjectName(QStringLiteral("papers:") + look_.examBody);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void PapersCard::chooseSubject(qint64 subjectId) {
    chosenSubject_ = subjectId;
    chosenPaper_.reset();
    markNeedsRebuild();
}

void PapersCard::choosePaper(qint64 paperId) {
    chosenPaper_ = paperId;
    markNeedsRebuild();
}

void PapersCard::sit() {
    if (!shownSubject_ || !shownPaper_) return;
    spawn(confirmPaper(this, *shownSubject_, *shownPaper_, papers_), "confirm paper");
}

void PapersCard::rebuild() {
    StudyApp& app = AppScope::of(this);
    AppCatalogueSource source(app);
    Catalogue& catalogue = Catalogue::shared();

    QList<SubjectInfo> subjects;
    QHash<qint64, QList<PaperInfo>> ofBody;
    for (const SubjectInfo& subject : app.subjects()) {
        QList<PaperInfo> kept;
        for (const PaperInfo& paper : catalogue.papers(source, subject))
            if (paper.examBody == look_.examBody) kept.append(paper);
        if (kept.isEmpty()) continue;
        subjects.append(subject);
        ofBody.insert(subject.subjectId, kept);
    }
    shownSubject_.reset();
    for (const SubjectInfo& s : subjects)
        if (chosenSubject_ && s.subjectId == *chosenSubject_) shownSubject_ = s;
    if (!shownSubject_ && !subjects.isEmpty()) shownSubject_ = subjects.first();
    papers_ = shownSubject_ ? ofBody.value(shownSubject_->subjectId) : QList<PaperInfo>();
    shownPaper_.reset();
    for (const PaperInfo& p : papers_)
        if (chosenPaper_ && p.paperId == *chosenPaper_) shownPaper_ = p;
    if (!shownPaper_ && !papers_.isEmpty()) shownPaper_ = papers_.first();

    delete content_;
    content_ = nullptr;
    QList<QWidget*> parts;
    auto* heading = columnOf({namedText(look_.title, Qb::title(), QStringLiteral("cardTitle")),
                                namedText(QStringLiteral("Any year's whole paper, timed like the real one"), Qb::small(),
                                          {}, true)},
                               2);
    auto* header = rowOf({new LettersBadge(look_.letters, look_.badge, look_.ink), heading}, 12);
    static_cast<QHBoxLayout*>(header->layout())->setStretch(1, 1);
    parts.append(header);

    if (!shownSubject_) {
        parts.append(namedText(QStringLiteral("No ") + look_.examBody + QStringLiteral(" papers on this computer yet."),
                               Qb::text(), QStringLiteral("noPapers"), true));
    } else {
        QSet<int> years;
        for (const PaperInfo& p : papers_) years.insert(p.year);
        auto* selector = new SubjectSwitch(*shownSubject_, 24, yearsText(int(years.size())));
        connect(selector, &QAbstractButton::clicked, this, guard([this, selector, subjects](auto&&...) {
                    popupSubjectMenu(selector, subjects, [this](const SubjectInfo& s) { chooseSubject(s.subjectId); });
                }, "subject switch"));
        parts.append(selector);

        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("paperChips"));
        auto* wrap = new WrapLayout(6, 6, chips);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (qsizetype i = 0; i < std::min<qsizetype>(12, papers_.size()); ++i) {
            const PaperInfo& p = papers_[i];
            const qint64 id = p.paperId;
            auto* chip = new ChoiceBox(shownPaper_ && shownPaper_->paperId == id, [this, id] { choosePaper(id); },
                                       new StyledLabel(paperChipLabel(p), Qb::small(QColor::fromRgba(palette::ink)).withWeight(600)),
                                       QMargins(12, 6, 12, 6), 32);
            chip->setObjectName(QStringLiteral("paperChip:") + QString::number(id));
            wrap->addWidget(chip);
        }
        parts.append(chips);

        if (shownPaper_) {
            const int minutes = app.rules().paperMinutes(shownPaper_->examBody, shownSubject_->code,
                                                         shownPaper_->questionCount);
            auto* button = new BoxButton(QStringLiteral("Sit the %1 paper").arg(shownPaper_->year),
                                         QStringLiteral("play_arrow"), QColor::fromRgba(palette::primary), Qt::white,
                                         false, 44);
            button->setObjectName(QStringLiteral("sitPaper"));
            connect(button, &QAbstractButton::clicked, this, guard([this](auto&&...) { sit(); }, "sit paper"));
            // The size goes under the button where the card is narrow.
            auto* action = new QWidget;
            auto* flow = new WrapLayout(12, 8, action);
            flow->setContentsMargins(0, 0, 0, 0);
            flow->setCentredRows(true);
            flow->setCompactHint(true);
            flow->addWidget(button);
            flow->addWidget(namedText(QStringLiteral("%1 questions · %2 min").arg(shownPaper_->questionCount).arg(minutes),
                                      Qb::small(), QStringLiteral("paperMeta")));
            parts.append(action);
        }
    }
    auto* inner = columnOf(parts, 14);
    static_cast<QVBoxLayout*>(inner->layout())->addStretch(1);
    content_ = new Panel(inner, QMargins(20, 18, 20, 18));
    layout()->addWidget(content_);
}

// ---- ExamHallPage ---------------------------------------------------------------------

ExamHallPage::ExamHallPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("examHall"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

void ExamHallPage::showEvent(QShowEvent* event) {
    View::showEvent(event);
    markNeedsRebuild();
}

bool ExamHallPage::hasJambPapers(StudyApp& app) {
    AppCatalogueSource source(app);
    for (const SubjectInfo& subject : app.subjects())
        for (const PaperInfo& paper : Catalogue::shared().papers(source, subject))
            if (paper.examBody == QLatin1String("JAMB")) return true;
    return false;
}

PapersCard* ExamHallPage::card(const QString& examBody) const {
    const QPointer<PapersCard> card = cards_.value(examBody);
    return card && card->parentWidget() ? card.data() : nullptr;
}

void ExamHallPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const std::optional<QString> level = app.student() ? app.student()->classLevel : std::nullopt;
    const bool junior = examStage(level).value_or(QString()) == QLatin1String("junior");

    QStringList bodies;
    if (junior) bodies = {QStringLiteral("BECE")};
    else {
        bodies = {QStringLiteral("WAEC"), QStringLiteral("NECO")};
        if (hasJambPapers(app)) bodies.append(QStringLiteral("JAMB"));
    }
    // The cards outlive the page's content, so their choices stay.
    for (const QPointer<PapersCard>& card : std::as_const(cards_))
        if (card) card->setParent(nullptr);
    delete content_;
    content_ = nullptr;
    QHash<QString, QPointer<PapersCard>> kept;
    QList<QWidget*> cardWidgets;
    for (const QString& body : bodies) {
        QPointer<PapersCard> card = cards_.take(body);
        if (!card)
            for (const PapersCard::Look& look : PapersCard::looks())
                if (look.examBody == body) card = new PapersCard(look);
        card->markNeedsRebuild();
        kept.insert(body, card);
        cardWidgets.append(card);
    }
    for (const QPointer<PapersCard>& gone : std::as_const(cards_)) delete gone.data();
    cards_ = kept;

    QList<QWidget*> sections{rulesRow()};
    if (const auto running = app.activeExam()) sections.append(runningCard(this, app, *running));
    if (!junior) sections.append(utmeCard(this, app));
    // The papers cards stand side by side where each has room for its
    // subject menu and papers, else one above the other.
    auto* cardRow = new ReflowRow(int(cardWidgets.size()) * kPapersCardWidth, 16);
    for (QWidget* card : cardWidgets) cardRow->columns()->addWidget(card, 1);
    cardRow->setObjectName(QStringLiteral("paperCards"));
    sections.append(cardRow);
    auto* lower = rowOf({schoolTestsCard(this), recentPanel(this, app)}, 16);
    static_cast<QHBoxLayout*>(lower->layout())->setStretch(0, 1);
    static_cast<QHBoxLayout*>(lower->layout())->setStretch(1, 1);
    lower->layout()->setAlignment(Qt::AlignTop);
    sections.append(lower);
    if (!junior) sections.append(mocksLink());
    content_ = new PageBody(sections, 18);
    content_->setObjectName(QStringLiteral("hallBody"));
    layout()->addWidget(content_);
}

} // namespace qb
