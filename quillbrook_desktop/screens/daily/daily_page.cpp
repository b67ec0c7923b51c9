#include "quillbrook_desktop/screens/daily/daily_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/screens/daily/daily_done_page.h"
#include "quillbrook_desktop/screens/daily/daily_parts.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/flame.h"
#include "quillbrook_desktop/widgets/arranged_layout.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QBrush>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr QRgb kNight = 0xFF140E36;
constexpr QRgb kLavender = 0xFFD3CCF5;
constexpr QRgb kOrange = 0xFFFF9F1C;
constexpr QRgb kDarkInk = 0xFF1C1236;
constexpr QRgb kGreen = 0xFF12B76A;
constexpr QRgb kTipInk = 0xFFFFE2B0;
constexpr double kLetterBox = 40;

QColor withAlpha(QRgb rgb, double alpha) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(alpha));
    return c;
}

QColor whiteAt(double alpha) { return withAlpha(palette::white, alpha); }

// The options: one per row, or two columns when they are short and there is
// room; 12 px apart both ways.
class DailyOptionsLayout : public ArrangedLayout {
public:
    DailyOptionsLayout(bool shortBodies, QWidget* parent) : ArrangedLayout(parent), short_(shortBodies) {}
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }
    QSize minimumSize() const override { return {160, 0}; }
    bool twoColumns(int width) const { return short_ && width > 560; }

private:
    int arrange(const QRect& rect, bool apply) const override {
        constexpr int gap = 12;
        const int columns = twoColumns(rect.width()) ? 2 : 1;
        const int width = columns == 2 ? (rect.width() - gap) / 2 : rect.width();
        int y = rect.y();
        const QList<QLayoutItem*>& list = items();
        for (int i = 0; i < list.size(); i += columns) {
            int height = 0;
            for (int c = 0; c < columns && i + c < list.size(); ++c)
                height = std::max(height, list[i + c]->heightForWidth(width));
            for (int c = 0; c < columns && i + c < list.size(); ++c)
                if (apply) list[i + c]->setGeometry(QRect(rect.x() + c * (width + gap), y, width, height));
            y += height + gap;
        }
        return list.isEmpty() ? 0 : y - gap - rect.y();
    }

    bool short_;
};

// The progress pills: done amber, the one on screen wide and white, those
// to come outlined.
class DailyPills : public QWidget {
public:
    DailyPills(int count, int index) : count_(count), index_(index) {
        setObjectName(QStringLiteral("dailyPills"));
        setFixedSize(count > 0 ? (count - 1) * (14 + 8) + 34 : 0, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        double x = 0;
        for (int i = 0; i < count_; ++i) {
            const double w = i == index_ ? 34 : 14;
            const QRectF pill(x, 0, w, 14);
            if (i < index_) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(0xFFFFB020));
                p.drawRoundedRect(pill, 7, 7);
            } else if (i == index_) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawRoundedRect(pill, 7, 7);
            } else {
                p.setPen(QPen(whiteAt(0.5), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(pill.adjusted(1, 1, -1, -1), 6, 6);
            }
            x += w + 8;
        }
    }

private:
    int count_;
    int index_;
};

// A filled box (verdict, passage, chips) of one colour and corner radius.
class Tinted : public QWidget {
public:
    Tinted(QColor fill, double radius, QColor border = Qt::transparent)
        : fill_(fill), border_(border), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(border_.alpha() ? QPen(border_, 1) : Qt::NoPen);
        p.setBrush(fill_);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    }

private:
    QColor fill_;
    QColor border_;
    double radius_;
};

} // namespace

QPushButton* dailyButton(const QString& text, bool filled, int minWidth, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setMinimumSize(minWidth, 52);
    button->setFont(TextStyle{15, 600, std::nullopt, std::nullopt, {}, {}}.font());
    button->setStyleSheet(
        filled ? QStringLiteral("QPushButton { background: #FF9F1C; color: #1C1236; border: none; border-radius: 16px;"
                                " padding: 0 24px; }"
                                "QPushButton:hover { background: #FFAD3D; }"
                                "QPushButton:focus { border: 2px solid white; }"
                                "QPushButton:disabled { background: rgba(255,255,255,20); color: rgba(255,255,255,110); }")
               : QStringLiteral("QPushButton { background: transparent; color: white; border: 1.5px solid "
                                "rgba(255,255,255,128); border-radius: 16px; padding: 0 24px; }"
                                "QPushButton:hover { background: rgba(255,255,255,20); }"
                                "QPushButton:focus { border: 2px solid white; }"));
    return button;
}

// ---- DailyOption --------------------------------------------------------------

DailyOptionState DailyOption::stateFor(const QuestionOption& option, const AnswerDraft& draft) {
    if (draft.checked && option.isCorrect) return DailyOptionState::right;
    if (draft.chosenLabel && *draft.chosenLabel == option.label) return DailyOptionState::chosen;
    return DailyOptionState::plain;
}

DailyOption::Look DailyOption::lookOf(DailyOptionState state) {
    switch (state) {
    case DailyOptionState::right:
        return {withAlpha(kGreen, 0.22), QColor::fromRgba(0xFF6CE9A6), 2, QColor::fromRgba(kGreen), Qt::white};
    case DailyOptionState::chosen:
        return {withAlpha(kOrange, 0.22), QColor::fromRgba(kOrange), 2, QColor::fromRgba(kOrange),
                QColor::fromRgba(kDarkInk)};
    case DailyOptionState::plain:
        break;
    }
    return {whiteAt(0.07), whiteAt(0.16), 1, whiteAt(0.12), Qt::white};
}

DailyOption::DailyOption(const QuestionOption& option, const DiagramMap& assets, std::function<void()> onTap,
                         QWidget* parent)
    : LetterTile(option.label, QStringLiteral("dailyOption_"), kLetterBox, std::move(onTap), "daily option", parent),
      from_(lookOf(DailyOptionState::plain)), to_(lookOf(DailyOptionState::plain)) {
    auto* body = markupView(option.bodyQbm, TextStyle{18, 400, 1.35, std::nullopt, {}, Qt::white}, &assets, this);
    body->setAttribute(Qt::WA_TransparentForMouseEvents);
    row()->addWidget(body, 1, Qt::AlignVCenter);
}

void DailyOption::setState(DailyOptionState state, bool locked) {
    setLocked(locked);
    if (state == state_) return;
    state_ = state;
    from_ = to_;
    to_ = lookOf(state);
    fadeToNewLook(!isVisible());
}

void DailyOption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = this->t();
    const double bw = from_.borderWidth + (to_.borderWidth - from_.borderWidth) * t;
    p.setPen(QPen(palette::mix(from_.border, to_.border, t), bw));
    p.setBrush(palette::mix(from_.fill, to_.fill, t));
    p.drawRoundedRect(QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), 18, 18);
    const QRectF letterBox(14, (height() - kLetterBox) / 2, kLetterBox, kLetterBox);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::mix(from_.letterFill, to_.letterFill, t));
    p.drawRoundedRect(letterBox, 12, 12);
    paintLetter(p, letterBox, palette::mix(from_.letter, to_.letter, t));
    if (hasFocus()) {
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
    }
}

// ---- DailyCard ----------------------------------------------------------------

DailyCard::DailyCard(QuestionRunner& runner, QWidget* parent) : QWidget(parent), runner_(runner) {
    setObjectName(QStringLiteral("dailyCard"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(30, 24, 30, 24);
    column_->setSpacing(18);
    refresh();
}

bool DailyCard::twoColumns(const QList<QuestionOption>& options, int width) {
    const bool shortBodies = std::all_of(options.cbegin(), options.cend(),
                                         [](const QuestionOption& o) { return o.bodyQbm.size() < 40; });
    return shortBodies && width > 560;
}

QString DailyCard::verdictText(const Question& question, const AnswerDraft& draft) {
    if (question.summaryQbm && !question.summaryQbm->isEmpty()) return *question.summaryQbm;
    if (question.isRight(draft.chosenLabel)) return QStringLiteral("Correct.");
    return QStringLiteral("The answer is ") + question.correctLabel().value_or(QString()) + QLatin1Char('.');
}

QString DailyCard::mainText(QuestionRunner& runner) {
    if (!runner.checked()) return QStringLiteral("Check");
    return runner.isLast() ? QStringLiteral("Finish") : QStringLiteral("Next");
}

QString DailyCard::positionText() const {
    return QStringLiteral("%1 of %2").arg(runner_.index() + 1).arg(runner_.questions().size());
}

void DailyCard::refresh() {
    if (runner_.questions().isEmpty()) return;
    const bool fresh = shownIndex_ != runner_.index();
    if (fresh) {
        delete header_;
        delete body_;
        buildHeader();
        buildBody();
        column_->insertWidget(0, header_);
        column_->insertWidget(1, body_);
        shownIndex_ = runner_.index();
    }
    delete after_;
    buildAfter();
    column_->addWidget(after_);

    const AnswerDraft& draft = runner_.a();
    const Question& q = runner_.q();
    for (DailyOption* option : options_) {
        const auto it = std::find_if(q.options.cbegin(), q.options.cend(),
                                     [&](const QuestionOption& o) { return o.label == option->label(); });
        if (it != q.options.cend()) option->setState(DailyOption::stateFor(*it, draft), draft.checked);
    }
}

void DailyCard::buildHeader() {
    const Question& q = runner_.q();
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("dailyHeader"));
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    pill_ = nullptr;
    if (runner_.app().progress().mistakes().contains(q.id)) {
        auto* pill = new Chip(QStringLiteral("Came back from your mistakes"), withAlpha(kOrange, 0.2),
                              QColor::fromRgba(0xFFFFC56B), {}, header_);
        pill->setObjectName(QStringLiteral("mistakesPill"));
        row->addWidget(pill);
        pill_ = pill;
    }
    const TextStyle lavender{12.5, 400, std::nullopt, std::nullopt, {}, QColor::fromRgba(kLavender)};
    auto* source = new StyledLabel(q.source(), lavender, header_);
    source->setObjectName(QStringLiteral("dailySource"));
    source->setElide(Qt::ElideRight);
    source->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(source, 1);
    auto* position = new StyledLabel(positionText(), lavender, header_);
    position->setObjectName(QStringLiteral("dailyPosition"));
    row->addWidget(position);
    position_ = position;
}

void DailyCard::buildBody() {
    options_.clear();
    passage_ = nullptr;
    const Question& q = runner_.q();
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("dailyBody"));
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    if (QbmView* instruction = instructionView(q, TextStyle{15, 400, 1.45, std::nullopt, {}, whiteAt(0.78)}, body_))
        column->addWidget(instruction);
    if (q.passageBody && !q.passageBody->isEmpty()) {
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(16, 12, 16, 12);
        inner->addWidget(
            markupView(*q.passageBody, TextStyle{14.5, 400, 1.55, std::nullopt, {}, Qt::white}, &q.assets, content));
        auto* box = new Tinted(whiteAt(0.06), 14);
        box->setObjectName(QStringLiteral("dailyPassage"));
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        QScrollArea* scroll = plainScroll(content, box);
        scroll->setMaximumHeight(240);
        scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        boxLayout->addWidget(scroll);
        column->addWidget(box);
        passage_ = box;
    }
    auto* stem = markupView(q.stemQbm, TextStyle{22, 500, 1.45, std::nullopt, {}, Qt::white}, &q.assets, body_);
    stem->setObjectName(QStringLiteral("dailyStem"));
    column->addWidget(stem);

    optionsBox_ = new QWidget(body_);
    optionsBox_->setObjectName(QStringLiteral("dailyOptions"));
    const bool shortBodies = std::all_of(q.options.cbegin(), q.options.cend(),
                                         [](const QuestionOption& o) { return o.bodyQbm.size() < 40; });
    auto* grid = new DailyOptionsLayout(shortBodies, optionsBox_);
    for (const QuestionOption& option : q.options) {
        const QString label = option.label;
        auto* tile = new DailyOption(option, q.assets, [this, label] { runner_.choose(label); }, optionsBox_);
        grid->addWidget(tile);
        options_.append(tile);
    }
    column->addWidget(optionsBox_);
}

void DailyCard::buildAfter() {
    const Question& q = runner_.q();
    const AnswerDraft& draft = runner_.a();
    after_ = new QWidget(this);
    after_->setObjectName(QStringLiteral("dailyAfter"));
    auto* column = new QVBoxLayout(after_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    verdict_ = nullptr;
    if (draft.checked) {
        const bool right = q.isRight(draft.chosenLabel);
        auto* box = new Tinted(withAlpha(right ? kGreen : kOrange, 0.16), 14);
        box->setObjectName(QStringLiteral("dailyVerdict"));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        row->addWidget(new Icon(right ? QStringLiteral("check_circle") : QStringLiteral("lightbulb"), 24,
                                QColor::fromRgba(right ? 0xFF6CE9A6 : 0xFFFFC56B), box),
                       0, Qt::AlignTop);
        const TextStyle style{14, 400, 1.45, std::nullopt, {}, Qt::white};
        QWidget* text = nullptr;
        if (q.summaryQbm && !q.summaryQbm->isEmpty()) {
            text = markupView(*q.summaryQbm, style, nullptr, box);
        } else {
            auto* label = new StyledLabel(verdictText(q, draft), style, box);
            label->setWordWrap(true);
            text = label;
        }
        text->setObjectName(QStringLiteral("verdictText"));
        text->setAccessibleName(verdictText(q, draft));
        row->addWidget(text, 1);
        column->addWidget(box);
        verdict_ = box;
    }

    const bool hasTip = q.tipQbm.has_value();
    tipText_ = nullptr;
    if (runner_.tipShown() && hasTip) {
        auto* tip = markupView(*q.tipQbm, TextStyle{13.5, 400, 1.4, std::nullopt, {}, QColor::fromRgba(kTipInk)},
                                nullptr, after_);
        tip->setObjectName(QStringLiteral("dailyTip"));
        column->addWidget(tip);
        tipText_ = tip;
    }

    auto* footer = new QWidget(after_);
    footer->setObjectName(QStringLiteral("dailyFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(14);
    tip_ = nullptr;
    if (hasTip && !draft.checked) {
        auto* tip = new PaintedButton(QStringLiteral("lightbulb"), QStringLiteral("Tip"), whiteAt(0.08),
                                      QColor::fromRgba(kTipInk), 40, 12, footer);
        tip->setObjectName(QStringLiteral("dailyTipButton"));
        tip->setEnabled(!runner_.tipShown());
        connect(tip, &QAbstractButton::clicked, this, guard([this](auto&&...) { runner_.openTip(); }, "tip"));
        row->addWidget(tip);
        tip_ = tip;
    }
    auto* hints = new QWidget(footer);
    hints->setObjectName(QStringLiteral("dailyHints"));
    auto* wrap = new WrapLayout(4, 6, hints);
    wrap->setCentredRows(true);
    const TextStyle lavender{13, 400, std::nullopt, std::nullopt, {}, QColor::fromRgba(kLavender)};
    auto word = [&](const QString& text) { wrap->addWidget(new StyledLabel(text, lavender, hints)); };
    auto key = [&](const QString& text) { wrap->addWidget(new Kbd(text, true, hints)); };
    key(QStringLiteral("A"));
    word(QStringLiteral(" – "));
    key(q.options.isEmpty() ? QStringLiteral("D") : q.options.last().label);
    word(QStringLiteral("  choose   "));
    key(QStringLiteral("Enter"));
    word(draft.checked ? QStringLiteral("  next") : QStringLiteral("  check"));
    row->addWidget(hints, 1);

    main_ = dailyButton(mainText(runner_), true, 140, footer);
    main_->setObjectName(QStringLiteral("dailyMain"));
    main_->setEnabled(draft.checked || (draft.chosenLabel && !draft.chosenLabel->isEmpty()));
    connect(main_, &QPushButton::clicked, this, guard([this](auto&&...) {
                if (runner_.checked())
                    runner_.next();
                else
                    runner_.check();
            }, "daily main button"));
    row->addWidget(main_);
    column->addWidget(footer);
}

void DailyCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(4, 2, -4, -8);
    // The soft shadow under the card.
    for (int i = 1; i <= 6; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawRoundedRect(box.adjusted(-i / 2.0, i, i / 2.0, i), 30 + i, 30 + i);
    }
    p.setPen(QPen(whiteAt(0.12), 1));
    p.setBrush(withAlpha(kNight, 0.6));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 30, 30);
}

// ---- DailyPage ----------------------------------------------------------------

DailyPage::DailyPage(Sitting sitting, DailyPageOptions options, QWidget* parent)
    : RunnerPage(parent), initial_(std::move(sitting)), clock_(options.clock ? *options.clock : Clock::system()) {
    setObjectName(QStringLiteral("dailyPage"));
    opens(initial_);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    markNeedsRebuild();
}

// No capture protection was taken, so none is released: a protected page
// under the daily set keeps its hold.
DailyPage::~DailyPage() = default;

// The daily page stands on the practice player, so it opens either.
QWidget* DailyPage::playerFor(const Sitting& resumed) {
    if (resumed.mode == QLatin1String("daily")) return new DailyPage(resumed);
    return new PracticePage(resumed);
}

const Sitting& DailyPage::sitting() const { return runner_ ? runner_->sitting() : initial_; }

QString DailyPage::titleFor(const Sitting& sitting) {
    return sitting.kind == QLatin1String("warmup") ? QStringLiteral("Warm-up") : QStringLiteral("Daily Tessel");
}

QString DailyPage::title() const { return titleFor(sitting()); }

QString DailyPage::dateText() const { return longDate(lagos(clock_.nowUtc())); }

void DailyPage::rebuild() {
    if (!runner_) runner_ = std::make_unique<QuestionRunner>(AppScope::read(this), initial_, clock_, *this);
    if (runner_->ending()) return;
    if (runner_->questions().isEmpty()) {
        if (!empty_) buildEmpty();
        return;
    }
    StudyApp& app = runner_->app();
    streak_ = app.progress().streakOn(app.todayDate()).current;
    QWidget* top = topRow();
    replaceOrInsert(column_, top_, top, 0);
    top_ = top;

    if (!card_) {
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("dailyHolder"));
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(24, 8, 24, 8);
        row->setSpacing(0);
        card_ = new DailyCard(*runner_, holder);
        card_->setMaximumWidth(820);
        card_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addStretch(1);
        // As tall as its content; the page scrolls when it is taller.
        row->addWidget(card_, 100, Qt::AlignTop);
        row->addStretch(1);
        scroll_ = plainScroll(holder, this);
        scroll_->setObjectName(QStringLiteral("dailyScroll"));
        column_->addWidget(scroll_, 1);
        auto* foot = new StyledLabel(
            QStringLiteral("Finish all of them to keep your streak going. Today counts once."),
            TextStyle{13, 400, std::nullopt, std::nullopt, {}, QColor::fromRgba(0xFFFFE7C2)}, this);
        foot->setObjectName(QStringLiteral("dailyFootLine"));
        foot->setAlignment(Qt::AlignHCenter);
        foot->setContentsMargins(0, 8, 0, 20);
        column_->addWidget(foot);
    } else {
        card_->refresh();
    }
}

QWidget* DailyPage::topRow() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("dailyTop"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(28, 22, 28, 14);
    row->setSpacing(16);
    auto* close = new PaintedButton(QStringLiteral("close"), {}, whiteAt(0.1), Qt::white, 40, 20, bar);
    close->setObjectName(QStringLiteral("dailyClose"));
    close->setToolTip(QStringLiteral("Close (Esc)"));
    connect(close, &QAbstractButton::clicked, this, guard([this](auto&&...) { leaveSitting(); }, "close daily"));
    row->addWidget(close);
    close_ = close;

    auto* titles = new QWidget(bar);
    auto* column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title = new StyledLabel(this->title(), Qb::big(22, Qt::white), titles);
    title->setObjectName(QStringLiteral("dailyTitle"));
    column->addWidget(title);
    auto* date = new StyledLabel(dateText(), TextStyle{12.5, 400, std::nullopt, std::nullopt, {},
                                                       QColor::fromRgba(kLavender)},
                                 titles);
    date->setObjectName(QStringLiteral("dailyDate"));
    column->addWidget(date);
    row->addWidget(titles);

    row->addStretch(1);
    row->addWidget(new DailyPills(int(runner_->questions().size()), runner_->index()), 0, Qt::AlignVCenter);
    row->addStretch(1);

    const QColor coral = QColor::fromRgba(0xFFFFB199);
    auto* chip = new Tinted(withAlpha(0xFFFF5E62, 0.18), 13);
    chip->setObjectName(QStringLiteral("streakChip"));
    chip->setFixedHeight(42);
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(12, 0, 14, 0);
    chipRow->setSpacing(6);
    chipRow->addWidget(new Flame(20, coral, chip));
    auto* days = new StyledLabel(QString::number(streak_), TextStyle{15, 700, std::nullopt, std::nullopt, {}, coral},
                                 chip);
    days->setObjectName(QStringLiteral("streakDays"));
    chipRow->addWidget(days);
    row->addWidget(chip);
    return bar;
}

void DailyPage::buildEmpty() {
    empty_ = true;
    column_->addWidget(emptyAppBar(Qt::white));
    column_->addStretch(1);
}

void DailyPage::finish() {
    if (!runner_) return;
    handInOnce([this](const Sitting& sitting) { return runner_->app().finish(sitting); },
               [](const Sitting& sitting) { return new DailyDonePage(sitting); });
}

void DailyPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (empty_ || !runner_ || runner_->questions().isEmpty()) {
        p.fillRect(rect(), QColor::fromRgba(kNight));
        return;
    }
    paintNightSky(p, QRectF(rect()));
}

} // namespace qb
