#include "quillbrook_desktop/screens/exam/hall/utme_setup_page.h"

#include "quillbrook/core/platform_name.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/exam/utme_choice_exception.h"
#include "quillbrook/exam/utme_planner.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/step_title.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

constexpr QRgb kBlue = 0xFF1668FF;

TextStyle sized(TextStyle style, double size, int weight) {
    style.size = size;
    style.weight = weight;
    return style;
}

// The format's minutes in a rounded square: blue when its tile is chosen.
class MinutesSquare : public QWidget {
public:
    MinutesSquare(QString text, bool selected) : text_(std::move(text)), selected_(selected) {
        setObjectName(QStringLiteral("minutesSquare"));
        setFixedSize(54, 54);
        setAccessibleName(text_);
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(selected_ ? kBlue : 0xFFE8ECFA));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        const TextStyle style = sized(Qb::title(selected_ ? QColor(Qt::white) : QColor::fromRgba(palette::ink)), 17, 700);
        const QSizeF size = style.measure(text_);
        style.draw(p, QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), text_);
    }

private:
    QString text_;
    bool selected_;
};

// One subject tile: badge, title over subtitle, and a lock or check box.
QWidget* subjectChoice(const QString& code, const QString& title, const QString& subtitle, bool chosen, bool locked,
                       std::function<void()> onTap) {
    auto* name = new StyledLabel(title, sized(Qb::text(QColor::fromRgba(palette::ink)), 14, 600));
    name->setObjectName(QStringLiteral("choiceTitle"));
    name->setElide(Qt::ElideRight);
    auto* texts = columnOf({name, namedText(subtitle, Qb::small(), QStringLiteral("choiceSubtitle"))}, 1);
    const QString icon = locked ? QStringLiteral("lock") : chosen ? QStringLiteral("check_box")
                                                                  : QStringLiteral("check_box_outline_blank");
    auto* mark = new Icon(icon, 22, QColor::fromRgba(chosen ? kBlue : 0xFFB0B7D3));
    mark->setObjectName(QStringLiteral("choiceMark"));
    auto* line = rowOf({new SubjectBadge(code, 36), texts, mark}, 12);
    static_cast<QHBoxLayout*>(line->layout())->setStretch(1, 1);
    auto* box = new ChoiceBox(chosen, std::move(onTap), line, QMargins(12, 10, 12, 10), 42);
    box->setFixedWidth(250);
    return box;
}

// One line of the paper summary.
QWidget* summaryLine(const QString& label, const QString& value, bool bold) {
    const TextStyle base = Qb::text(QColor::fromRgba(palette::ink));
    auto* left = namedText(label, sized(base, 13.5, bold ? 600 : 400), QStringLiteral("lineLabel"));
    auto* right = namedText(value, sized(base, 13.5, bold ? 700 : 600), QStringLiteral("lineValue"));
    auto* line = rowOf({left, right}, 8);
    static_cast<QHBoxLayout*>(line->layout())->setStretch(0, 1);
    line->layout()->setContentsMargins(0, 4, 0, 4);
    line->setObjectName(QStringLiteral("paperLine"));
    return line;
}

// The navy band over the paper summary, its top corners rounded with the card.
class PaperBand : public QWidget {
public:
    PaperBand() {
        setFixedHeight(46);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(18, 0, 18, 0);
        line->addWidget(namedText(QStringLiteral("Your paper"), Qb::title(Qt::white)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(topRounded(QRectF(rect()).adjusted(1, 1, -1, 0), 19), QColor::fromRgba(0xFF1F4E8C));
    }
};

class Divider : public QWidget {
public:
    Divider() { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, 4, width(), 1), QColor::fromRgba(palette::cardBorder));
    }
};

QWidget* keysPanel(const ExamKeys& keys) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("keysHint"));
    auto* wrap = new WrapLayout(6, 8, box);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setCentredRows(true);
    const auto word = [&](const QString& text) { wrap->addWidget(namedText(text, Qb::small())); };
    wrap->addWidget(namedText(QStringLiteral("Keys in the exam: "), Qb::small(QColor::fromRgba(palette::ink))));
    for (const QString& key : keys.select) wrap->addWidget(new Kbd(key));
    word(QStringLiteral("choose"));
    wrap->addWidget(new Kbd(keys.next));
    word(QStringLiteral("next"));
    wrap->addWidget(new Kbd(keys.previous));
    word(QStringLiteral("previous"));
    wrap->addWidget(new Kbd(keys.submit));
    word(QStringLiteral("submit, then"));
    wrap->addWidget(new Kbd(keys.confirm));
    word(QStringLiteral("confirms"));
    return new Panel(box, QMargins(16, 16, 16, 16));
}

} // namespace

UtmeSetupPage::UtmeSetupPage(QWidget* parent) : View(parent) {
    new BackGestures(this);
    setObjectName(QStringLiteral("utmeSetup"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    setPalette(pal);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* bar = new PageAppBar(QString());
    if (QWidget* plain = bar->findChild<QWidget*>(QStringLiteral("appBarTitle"))) plain->hide();
    auto* titles = rowOf({namedText(QStringLiteral("Exam Mode"), Qb::title(QColor::fromRgba(palette::muted))),
                            new Icon(QStringLiteral("chevron_right"), 22, QColor::fromRgba(palette::muted)),
                            namedText(QStringLiteral("JAMB UTME"), Qb::h1(), QStringLiteral("setupTitle")), nullptr},
                           8);
    titles->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addAction(titles);
    column_->addWidget(bar);
    markNeedsRebuild();
}

QString UtmeSetupPage::minutesSquareText(int minutes) {
    return minutes < 60 ? QString::number(minutes) + u'm' : QString::number(minutes / 60) + u'h';
}

QString UtmeSetupPage::lockNote() {
    return QStringLiteral("The exam then fills the screen and locks until you submit: Alt+Tab, ") + systemKeyName() +
           QStringLiteral(" and closing the window do nothing. The timer starts when you press Start exam.");
}

QString UtmeSetupPage::shortfallText(const UtmeFormat& format, const QList<UtmeShortfall>& shortOf,
                                     const std::optional<SubjectInfo>& english) {
    if (shortOf.isEmpty()) return {};
    QStringList parts;
    bool englishShort = false;
    for (const UtmeShortfall& s : shortOf) {
        const bool isEnglish = english && s.subject.subjectId == english->subjectId;
        englishShort = englishShort || isEnglish;
        const QString name = isEnglish ? QStringLiteral("Use of English") : s.subject.name;
        parts.append(parts.isEmpty() ? QStringLiteral("%1 has %2 of the %3 it needs").arg(name).arg(s.have).arg(s.need)
                                     : QStringLiteral("%1 %2 of %3").arg(name).arg(s.have).arg(s.need));
    }
    QString text = QStringLiteral("Too few questions on this computer for the ") + format.label + QStringLiteral(": ") +
                   parts.join(QStringLiteral(", ")) + QStringLiteral(".");
    if (format.key == QLatin1String("full")) text += QStringLiteral(" Try the short practice.");
    else if (englishShort) text += QStringLiteral(" Sync for more questions.");
    else text += QStringLiteral(" Choose other subjects, or sync for more questions.");
    return text;
}

UtmeFormat UtmeSetupPage::currentFormat(const UtmeRules& rules) const {
    if (formatKey_)
        if (const auto format = rules.format(*formatKey_)) return *format;
    return rules.formats.isEmpty() ? UtmeFormat{} : rules.formats.first();
}

void UtmeSetupPage::tapFormat(const QString& key) {
    formatKey_ = key;
    markNeedsRebuild();
}

void UtmeSetupPage::tapSubject(qint64 subjectId) {
    problem_.reset();
    if (chosen_.contains(subjectId)) chosen_.removeAll(subjectId);
    else if (chosen_.size() < 3) chosen_.append(subjectId);
    markNeedsRebuild();
}

void UtmeSetupPage::continueToReady() {
    StudyApp& app = AppScope::read(this);
    const UtmeFormat format = currentFormat(app.rules().utme);
    QList<UtmePlanEntry> plan;
    try {
        plan = app.utme().check(chosen_, format.key);
    } catch (const UtmeChoiceException& e) {
        problem_ = e.message();
        markNeedsRebuild();
        return;
    }
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new JambReadyScreen(plan, format));
}

void UtmeSetupPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    UtmePlanner& planner = app.utme();
    const UtmeRules& rules = app.rules().utme;
    const QList<SubjectInfo> choices = planner.choices();
    const std::optional<SubjectInfo> english = planner.english();

    // After a sync: what is no longer offered leaves the choice.
    chosen_.removeIf([&](qint64 id) {
        return std::none_of(choices.begin(), choices.end(), [id](const SubjectInfo& s) { return s.subjectId == id; });
    });
    if (formatKey_ && !rules.format(*formatKey_)) formatKey_.reset();
    const UtmeFormat format = currentFormat(rules);

    delete content_;
    content_ = nullptr;

    // Step 1: how long.
    auto* formats = new QWidget;
    auto* formatRow = new QHBoxLayout(formats);
    formatRow->setContentsMargins(0, 0, 0, 0);
    formatRow->setSpacing(12);
    for (const UtmeFormat& f : rules.formats) {
        const bool selected = f.key == format.key;
        auto* texts = columnOf({namedText(f.label, sized(Qb::text(QColor::fromRgba(palette::ink)), 16, 600),
                                            QStringLiteral("formatLabel")),
                                  namedText(f.hint, sized(Qb::small(), 12.5, 400), QStringLiteral("formatHint"), true)},
                                 2);
        auto* line = rowOf({new MinutesSquare(minutesSquareText(f.minutes), selected), texts}, 14);
        static_cast<QHBoxLayout*>(line->layout())->setStretch(1, 1);
        const QString key = f.key;
        auto* tile = new ChoiceBox(selected, [this, key] { tapFormat(key); }, line, QMargins(14, 12, 14, 12), 42);
        tile->setObjectName(QStringLiteral("formatTile:") + key);
        formatRow->addWidget(tile, 1);
    }
    auto* stepOne = new Panel(columnOf({new StepTitle(1, QStringLiteral("How long")), formats}, 0),
                              QMargins(20, 20, 20, 20));
    stepOne->setObjectName(QStringLiteral("stepHowLong"));

    // Step 2: the subjects.
    const int count = int(chosen_.size());
    auto* counter = count == 3 ? namedText(QStringLiteral("3 of 3 chosen"), Qb::small(QColor::fromRgba(0xFF05603A)).withWeight(600),
                                           QStringLiteral("chosenCount"))
                               : namedText(QStringLiteral("Choose %1 more").arg(3 - count),
                                           Qb::small(QColor::fromRgba(0xFFB54708)).withWeight(600),
                                           QStringLiteral("chosenCount"));
    auto* tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("subjectTiles"));
    auto* wrap = new WrapLayout(10, 10, tiles);
    wrap->setContentsMargins(0, 0, 0, 0);
    if (english) {
        QWidget* tile = subjectChoice(english->code, QStringLiteral("Use of English"), QStringLiteral("Always included"),
                                      true, true, {});
        tile->setObjectName(QStringLiteral("englishTile"));
        wrap->addWidget(tile);
    }
    for (const SubjectInfo& s : choices) {
        const qint64 id = s.subjectId;
        QWidget* tile = subjectChoice(s.code, s.name, QStringLiteral("%1 questions").arg(planner.available(id)),
                                      chosen_.contains(id), false, [this, id] { tapSubject(id); });
        tile->setObjectName(QStringLiteral("subjectTile:") + QString::number(id));
        wrap->addWidget(tile);
    }
    QList<QWidget*> stepTwoParts{new StepTitle(2, QStringLiteral("Your four subjects"), counter), tiles};
    auto* note = namedText(QStringLiteral("JAMB past questions come first; where a subject has too few, WAEC and NECO "
                                          "questions on the same syllabus fill the rest."),
                           Qb::small(), {}, true);
    note->setContentsMargins(0, 12, 0, 0);
    stepTwoParts.append(note);
    if (problem_) {
        auto* problem = namedText(*problem_, sized(Qb::text(QColor::fromRgba(0xFFB42318)), 13.5, 400),
                                  QStringLiteral("problemText"), true);
        problem->setContentsMargins(0, 12, 0, 0);
        stepTwoParts.append(problem);
    }
    auto* stepTwo = new Panel(columnOf(stepTwoParts, 0), QMargins(20, 20, 20, 20));
    stepTwo->setObjectName(QStringLiteral("stepSubjects"));

    auto* left = columnOf({stepOne, stepTwo}, 14);
    static_cast<QVBoxLayout*>(left->layout())->addStretch(1);

    // The paper summary.
    QList<QWidget*> lines{summaryLine(QStringLiteral("Use of English"), QString::number(format.englishCount), false)};
    for (qint64 id : chosen_)
        for (const SubjectInfo& s : choices)
            if (s.subjectId == id) lines.append(summaryLine(s.name, QString::number(format.perSubjectCount), false));
    lines.append(new Divider);
    lines.append(summaryLine(QStringLiteral("Total"),
                             QStringLiteral("%1 questions").arg(format.englishCount + format.perSubjectCount * count), true));
    lines.append(summaryLine(QStringLiteral("Time"), format.duration(), true));
    auto* linesBox = columnOf(lines, 0);
    linesBox->layout()->setContentsMargins(18, 10, 18, 14);
    auto* paper = new Panel(columnOf({new PaperBand, linesBox}, 0), QMargins(0, 0, 0, 0));
    paper->setObjectName(QStringLiteral("yourPaper"));

    auto* go = new BoxButton(QStringLiteral("Continue to the candidate screen"), QStringLiteral("arrow_forward"),
                             QColor::fromRgba(kBlue), Qt::white, false, 56);
    go->setObjectName(QStringLiteral("continueButton"));
    go->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Said before Continue, for every section short of its count.
    const QList<UtmeShortfall> shortOf = planner.shortfalls(chosen_, format.key);
    go->setEnabled(count == 3 && shortOf.isEmpty());
    connect(go, &QAbstractButton::clicked, this, guard([this](auto&&...) { continueToReady(); }, "UTME continue"));
    auto* lock = namedText(UtmeSetupPage::lockNote(), Qb::small(), QStringLiteral("lockNote"), true);
    QList<QWidget*> rightParts{paper, keysPanel(rules.keys)};
    if (!shortOf.isEmpty())
        rightParts.append(namedText(shortfallText(format, shortOf, english),
                                    sized(Qb::text(QColor::fromRgba(0xFFB42318)), 13.5, 400), QStringLiteral("shortText"),
                                    true));
    rightParts.append(go);
    rightParts.append(lock);
    auto* right = columnOf(rightParts, 14);
    static_cast<QVBoxLayout*>(right->layout())->addStretch(1);
    right->setFixedWidth(360);

    auto* both = rowOf({left, right}, 18);
    static_cast<QHBoxLayout*>(both->layout())->setStretch(0, 1);
    both->layout()->setContentsMargins(32, 24, 32, 36);
    both->setAutoFillBackground(false);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("setupBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(both);
    content_ = scroll;
    column_->addWidget(content_, 1);
}

} // namespace qb
