#include "quillbrook_desktop/screens/exam/school/school_results.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/school/school_parts.h"
#include "quillbrook_desktop/screens/exam/school/school_start.h"
#include "quillbrook_desktop/screens/exam/school/school_texts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/subject_look.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

constexpr QRgb kPale = 0xFFC9CEF0;

// A faint circle with a large green tick: the hero's mark when no score shows.
class TickMark : public QWidget {
public:
    explicit TickMark(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("handedInTick"));
        setFixedSize(120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 22));
        p.drawEllipse(QRectF(rect()));
        paintIcon(p, QRectF(rect()).adjusted(24, 24, -24, -24), QStringLiteral("check"), QColor::fromRgba(0xFF6CE9A6));
    }
};

// The hero's texts beside the ring or tick: label, heading or percentage,
// the paragraph and an optional status line.
QWidget* heroTexts(const QString& label, QWidget* headline, const QString& sentences, QWidget* status) {
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(schoolText(label, Qb::label(QColor::fromRgba(kPale)), QStringLiteral("heroLabel")));
    column->addWidget(headline);
    if (!sentences.isEmpty())
        column->addWidget(schoolText(sentences, Qb::text(QColor::fromRgba(kPale)), QStringLiteral("heroSentences"), true));
    if (status) column->addWidget(status);
    return texts;
}

// A full page on the page colour, its column without margins: the bar, then the content.
QVBoxLayout* pageColumn(QWidget* page) {
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    page->setPalette(pal);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QWidget* heroCard(QWidget* mark, QWidget* texts, QColor glow, const QString& name) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(26);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    row->addWidget(texts, 1, Qt::AlignVCenter);
    auto* hero = new NightPanel(content, QMargins(28, 26, 28, 26), glow);
    hero->setObjectName(name);
    return hero;
}

} // namespace

// ---- SchoolScoreRing -------------------------------------------------------------

SchoolScoreRing::SchoolScoreRing(double fraction, QString bigText, QString smallText, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), big_(std::move(bigText)),
      small_(std::move(smallText)) {
    setObjectName(QStringLiteral("scoreRing"));
    setFixedSize(kSide, kSide);
}

QColor SchoolScoreRing::colour() const { return ringColour(fraction_); }

void SchoolScoreRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(0, 0, kSide, kSide).adjusted(5, 5, -5, -5);
    QPen track(QColor(255, 255, 255, 38), 10);
    p.setPen(track);
    p.drawEllipse(box);
    if (fraction_ > 0) {
        QPen arc(colour(), 10);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        p.drawArc(box, 90 * 16, -int(std::lround(fraction_ * 360 * 16)));
    }
    const TextStyle big = Qb::big(30, Qt::white);
    const TextStyle small = Qb::small(QColor::fromRgba(kPale));
    const QSizeF bigSize = big.measure(big_);
    const QSizeF smallSize = small.measure(small_);
    const double top = (kSide - bigSize.height() - smallSize.height()) / 2;
    big.draw(p, QPointF((kSide - bigSize.width()) / 2, top), big_);
    small.draw(p, QPointF((kSide - smallSize.width()) / 2, top + bigSize.height()), small_);
}

// ---- TheoryPanel -------------------------------------------------------------------

TheoryPanel::TheoryPanel(const PaperSplit& split, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("theoryPanel"));
    const TheoryTexts t = theoryTexts(split);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(16);
    row->addWidget(new IconTile(QStringLiteral("edit_note"), QColor::fromRgba(0xFFF4F3FF), 44, 12, 24,
                                QColor::fromRgba(0xFF6941C6), this),
                   0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(schoolText(t.heading, Qb::title(), QStringLiteral("theoryHeading"), true));
    column->addWidget(schoolText(t.note, Qb::small(), QStringLiteral("theoryNote"), true));
    auto* figures = new QHBoxLayout;
    figures->setSpacing(28);
    figures->setContentsMargins(0, 10, 0, 0);
    for (const auto& [value, word] : t.figures) {
        auto* figure = new QVBoxLayout;
        figure->setSpacing(0);
        figure->addWidget(schoolText(value, Qb::big(24), QStringLiteral("theoryValue")));
        figure->addWidget(schoolText(word, Qb::small(), QStringLiteral("theoryWord")));
        figures->addLayout(figure);
    }
    figures->addStretch(1);
    column->addLayout(figures);
    row->addLayout(column, 1);
}

void TheoryPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Qb::card().paint(p, QRectF(rect()));
}

// ---- SchoolHandedInPage ----------------------------------------------------------

SchoolHandedInPage::SchoolHandedInPage(Sitting sitting, QWidget* parent) : View(parent), sitting_(std::move(sitting)) {
    new BackGestures(this);
    setObjectName(QStringLiteral("schoolHandedInPage"));
    pageColumn(this)->addWidget(new PageAppBar(sitting_.title, this));
    markNeedsRebuild();
}

void SchoolHandedInPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const HandedInFacts f = handedInFacts(app, sitting_);
    delete body_;
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    QWidget* mark = f.showScore ? static_cast<QWidget*>(new SchoolScoreRing(f.fraction, f.bigText, f.smallText))
                                : static_cast<QWidget*>(new TickMark);
    auto* status = new QWidget;
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 4, 0, 0);
    statusRow->setSpacing(8);
    statusRow->addWidget(new Icon(f.waiting ? QStringLiteral("cloud_upload") : QStringLiteral("cloud_done"), 18,
                                  QColor::fromRgba(f.waiting ? kPale : 0xFF6CE9A6)),
                         0, Qt::AlignVCenter);
    statusRow->addWidget(schoolText(f.status, Qb::small(QColor::fromRgba(kPale)), QStringLiteral("handedInStatus"), true),
                         1);
    QWidget* heading = schoolText(f.heading, Qb::big(30, Qt::white), QStringLiteral("heroHeading"));
    column->addWidget(heroCard(mark, heroTexts(f.label, heading, f.sentences, status),
                               QColor::fromRgba(f.practice ? 0xFF12B76A : 0xFF7A5AF8), QStringLiteral("handedInHero")));

    if (f.release == QLatin1String("immediate") && f.theory >= 1) column->addWidget(new TheoryPanel(*f.counting));

    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(12, 12, buttons);
    if (f.practice) {
        auto* review = new BoxButton(QStringLiteral("Review my answers"), QStringLiteral("visibility"),
                                     QColor::fromRgba(palette::primary), Qt::white, false);
        review->setObjectName(QStringLiteral("reviewButton"));
        connect(review, &QAbstractButton::clicked, this, guard([this](auto&&...) {
                    if (PageStack* stack = PageStack::of(this))
                        (void)stack->push(new ReviewPage(sitting_, QStringLiteral("Review: ") + sitting_.title));
                }, "review"));
        wrap->addWidget(review);
    }
    if (f.canPractise) {
        auto* again = new BoxButton(QStringLiteral("Practise it again"), QStringLiteral("replay"),
                                    QColor::fromRgba(0xFF12B76A), Qt::white, false);
        again->setObjectName(QStringLiteral("practiseAgain"));
        connect(again, &QAbstractButton::clicked, this, guard([this](auto&&...) { practiseAgain(); }, "practise again"));
        wrap->addWidget(again);
    }
    auto* back = new BoxButton(QStringLiteral("Back to School Tests"), QString(), Qt::transparent,
                               QColor::fromRgba(palette::ink), true);
    back->setObjectName(QStringLiteral("backToSchoolTests"));
    connect(back, &QAbstractButton::clicked, this, guard([this](auto&&...) {
                if (PageStack* stack = PageStack::of(this); stack && stack->top() == this) stack->pop();
            }, "back"));
    wrap->addWidget(back);
    column->addWidget(buttons);
    column->addStretch(1);
    body_ = centredScroll(column, QStringLiteral("handedInScroll"));
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
}

void SchoolHandedInPage::practiseAgain() {
    StudyApp& app = AppScope::read(this);
    const std::optional<QString> uuid = sitting_.criteria.is_object() && sitting_.criteria.contains("assessment_uuid")
                                            ? std::optional<QString>(QString::fromStdString(
                                                  sitting_.criteria.value("assessment_uuid", std::string())))
                                            : std::nullopt;
    const std::optional<SchoolTest> test = uuid ? app.school().test(*uuid) : std::nullopt;
    PageStack* stack = PageStack::of(this);
    if (!test || !stack) return;
    // This page goes first, so the new sitting's page opens from the one below.
    if (stack->top() == this) stack->pop();
    if (QWidget* below = stack->top()) spawn(startSchoolTest(below, *test), "practise again");
}

// ---- SchoolResultPage ------------------------------------------------------------

SchoolResultPage::SchoolResultPage(SchoolResult result, QWidget* parent) : View(parent), result_(std::move(result)) {
    new BackGestures(this);
    setObjectName(QStringLiteral("schoolResultPage"));
    pageColumn(this);
    markNeedsRebuild();
}

void SchoolResultPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const SchoolResultFacts f = resultFacts(app, result_);
    // The bar's title follows the test (it may arrive or go with a sync).
    for (PageAppBar* old : findChildren<PageAppBar*>(Qt::FindDirectChildrenOnly)) delete old;
    delete body_;
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, new PageAppBar(f.title, this));

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    QWidget* percent = schoolText(f.percent, Qb::big(34, Qt::white), QStringLiteral("resultPercent"));
    const SubjectLook look = SubjectLook::of(f.subjectCode);
    column->addWidget(heroCard(new SchoolScoreRing(f.fraction, f.bigText, f.smallText),
                               heroTexts(f.label, percent, f.sentences, nullptr), QColor::fromRgba(look.color),
                               QStringLiteral("resultHero")));
    if (f.split) column->addWidget(new TheoryPanel(*f.split));

    if (const std::optional<Sitting> review = app.schoolReview(result_)) {
        auto* button = new BoxButton(QStringLiteral("Review my answers"), QStringLiteral("visibility"),
                                     QColor::fromRgba(palette::primary), Qt::white, false);
        button->setObjectName(QStringLiteral("reviewButton"));
        const Sitting sitting = *review;
        connect(button, &QAbstractButton::clicked, this, guard([this, sitting](auto&&...) {
                    if (PageStack* stack = PageStack::of(this))
                        (void)stack->push(new ReviewPage(sitting, QStringLiteral("Review: ") + sitting.title));
                }, "review"));
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(button);
        row->addStretch(1);
        column->addWidget(holder);
    } else {
        column->addWidget(new Panel(schoolText(QStringLiteral("The answers come to this computer with your next sync."),
                                               Qb::text(), QStringLiteral("reviewLater"), true),
                                    QMargins(20, 16, 20, 16)));
    }
    column->addStretch(1);
    body_ = centredScroll(column, QStringLiteral("resultScroll"));
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
}

} // namespace qb
