#include "quillbrook_desktop/screens/practice/question_card.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/question_runner.h"
#include "quillbrook_desktop/screens/practice/report_dialog.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/qbm_style.h"
#include "quillbrook_desktop/widgets/typed_answer_box.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace qb {

namespace {

constexpr QRgb kAmberInk = 0xFF93370D;
constexpr QRgb kAmberFill = 0xFFFFF8E6;
constexpr double kLetterBox = 38;

// The option tile's looks are ARGB values.
QColor mixRgba(QRgb a, QRgb b, double t) { return palette::mix(QColor::fromRgba(a), QColor::fromRgba(b), t); }

} // namespace

// ---- OptionTile ---------------------------------------------------------------

OptionTileState OptionTile::stateFor(const QuestionOption& option, const AnswerDraft& draft, bool reveal) {
    const bool chosen = draft.chosenLabel && *draft.chosenLabel == option.label;
    const bool shown = reveal && draft.checked;
    if (shown && option.isCorrect) return OptionTileState::right;
    if (!chosen) return OptionTileState::plain;
    if (!shown) return OptionTileState::chosen;
    return OptionTileState::wrong;
}

OptionTileLook OptionTile::lookOf(OptionTileState state) {
    switch (state) {
    case OptionTileState::right:
        return {0xFFECFDF3, 0xFF12B76A, 2, 0xFF12B76A, 0xFF12B76A, palette::white, QStringLiteral("check"), 24,
                0xFF05603A};
    case OptionTileState::plain:
        return {0xFFF7F8FD, 0xFFE3E7F7, 1.5, palette::white, 0xFFE3E7F7, 0xFF3B4170, {}, 0, 0};
    case OptionTileState::chosen:
        return {0xFFEEF4FF, 0xFF1668FF, 2, 0xFF1668FF, 0xFF1668FF, palette::white, {}, 0, 0};
    case OptionTileState::wrong:
        return {0xFFFFF6ED, 0xFFF79009, 2, 0xFFF79009, 0xFFF79009, palette::white, QStringLiteral("close"), 22,
                0xFFB54708};
    }
    return lookOf(OptionTileState::plain);
}

OptionTile::OptionTile(const QuestionOption& option, const DiagramMap& assets, std::function<void()> onTap,
                       QWidget* parent)
    : LetterTile(option.label, QStringLiteral("option_"), kLetterBox, std::move(onTap), "option tile", parent),
      from_(lookOf(OptionTileState::plain)), to_(lookOf(OptionTileState::plain)) {
    row()->setSpacing(12);
    TextStyle bodyStyle{17, 400, 1.4, std::nullopt, {}, QColor::fromRgba(palette::ink)};
    body_ = markupView(option.bodyQbm, bodyStyle, &assets, this);
    body_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row()->addWidget(body_, 1, Qt::AlignVCenter);
    trailing_ = new Icon(QStringLiteral("check"), 24, QColor(), this);
    trailing_->setVisible(false);
    row()->addWidget(trailing_, 0, Qt::AlignVCenter);
}

void OptionTile::setState(OptionTileState state, bool locked) {
    // Locked tiles keep their colours: only taps stop.
    setLocked(locked);
    if (state == state_) return;
    const bool first = !isVisible();
    state_ = state;
    const OptionTileLook look = lookOf(state);
    if (!look.icon.isEmpty()) {
        trailing_->setName(look.icon);
        trailing_->setIconSize(look.iconSize);
        trailing_->setColor(QColor::fromRgba(look.iconColor));
    }
    trailing_->setVisible(!look.icon.isEmpty());
    from_ = to_;
    to_ = look;
    // The 200 ms fade is decoration: with motion off the new look shows at once.
    fadeToNewLook(first || !PrefsScope::motionIfProvided(this));
}

void OptionTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = this->t();
    const double bw = from_.borderWidth + (to_.borderWidth - from_.borderWidth) * t;
    const QRectF box = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    p.setPen(QPen(mixRgba(from_.border, to_.border, t), bw));
    p.setBrush(mixRgba(from_.fill, to_.fill, t));
    p.drawRoundedRect(box, 16, 16);
    const QRectF letterBox(14, (height() - kLetterBox) / 2, kLetterBox, kLetterBox);
    p.setPen(QPen(mixRgba(from_.letterBorder, to_.letterBorder, t), 1.5));
    p.setBrush(mixRgba(from_.letterFill, to_.letterFill, t));
    p.drawRoundedRect(letterBox.adjusted(0.75, 0.75, -0.75, -0.75), 11, 11);
    paintLetter(p, letterBox, mixRgba(from_.letter, to_.letter, t));
    paintFocusRingIfFocused(p, this, QRectF(rect()), 16);
}

// ---- PassageBox ---------------------------------------------------------------

namespace {

// The passage's header: a tap folds or unfolds the passage.
class PassageHeader : public QWidget {
public:
    PassageHeader(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded([this] { onTap_(); }, "passage");
    }

private:
    std::function<void()> onTap_;
};

} // namespace

PassageBox::PassageBox(const std::optional<QString>& title, const QString& body, const DiagramMap& assets,
                       QWidget* parent)
    : QWidget(parent), title_(title && !title->isEmpty() ? *title : QStringLiteral("Read the passage")) {
    setObjectName(QStringLiteral("passage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(10);
    header_ = new PassageHeader([this] { toggle(); }, this);
    header_->setObjectName(QStringLiteral("passageHeader"));
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new Icon(QStringLiteral("article"), 20, QColor::fromRgba(palette::muted), header_));
    TextStyle titleStyle = Qb::text(QColor::fromRgba(palette::ink));
    titleStyle.weight = 600;
    auto* titleLabel = new StyledLabel(title_, titleStyle, header_);
    titleLabel->setObjectName(QStringLiteral("passageTitle"));
    row->addWidget(titleLabel, 1);
    chevron_ = new Icon(QStringLiteral("expand_less"), 22, QColor::fromRgba(palette::muted), header_);
    row->addWidget(chevron_);
    column->addWidget(header_);

    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 6, 0);
    TextStyle bodyStyle{15, 400, 1.6, std::nullopt, {}, QColor::fromRgba(palette::ink)};
    auto* text = markupView(body, bodyStyle, &assets, content);
    text->setObjectName(QStringLiteral("passageBody"));
    inner->addWidget(text);
    scroll_ = plainScroll(content, this);
    scroll_->setObjectName(QStringLiteral("passageScroll"));
    scroll_->setMaximumHeight(320);
    scroll_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    column->addWidget(scroll_);
}

QString PassageBox::title() const { return title_; }

void PassageBox::toggle() {
    open_ = !open_;
    scroll_->setVisible(open_);
    chevron_->setName(open_ ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
}

void PassageBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(palette::cardBorder), 1));
    p.setBrush(QColor::fromRgba(0xFFF7F8FD));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---- QuestionCard -------------------------------------------------------------

QuestionCard::QuestionCard(QuestionRunner& runner, QWidget* parent) : QWidget(parent), runner_(runner) {
    setObjectName(QStringLiteral("questionCard"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    refresh();
}

QString QuestionCard::lastOptionLabel(const Question& question) {
    return question.options.isEmpty() ? QStringLiteral("D") : question.options.last().label;
}

QString QuestionCard::mainText(QuestionRunner& runner) {
    if (runner.checked() || !runner.feedbackEach())
        return runner.isLast() ? QStringLiteral("Finish") : QStringLiteral("Next");
    return QStringLiteral("Check");
}

void QuestionCard::refresh() {
    if (runner_.questions().isEmpty()) return;
    const qint64 id = runner_.q().id;
    const bool fresh = !shownId_ || *shownId_ != id || shownIndex_ != runner_.index();
    // The header and footer change with every step; the body only with a new
    // question.
    if (header_) {
        column_->removeWidget(header_);
        delete header_;
    }
    if (footer_) {
        column_->removeWidget(footer_);
        delete footer_;
    }
    buildHeader();
    if (fresh) {
        if (scroll_) {
            column_->removeWidget(scroll_);
            delete scroll_;
        }
        buildBody();
        shownId_ = id;
        shownIndex_ = runner_.index();
    }
    buildFooter();
    column_->insertWidget(0, header_);
    if (fresh) column_->insertWidget(1, scroll_, 1);
    column_->addWidget(footer_);

    AnswerDraft& draft = runner_.a();
    const Question& q = runner_.q();
    for (OptionTile* tile : tiles_) {
        const auto option = std::find_if(q.options.begin(), q.options.end(),
                                         [&](const QuestionOption& o) { return o.label == tile->label(); });
        if (option == q.options.end()) continue;
        tile->setState(OptionTile::stateFor(*option, draft, runner_.feedbackEach()), draft.checked);
    }
    if (box_) box_->setEnabled(!draft.checked);
}

void QuestionCard::buildHeader() {
    const Question& q = runner_.q();
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("cardHeader"));
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(24, 16, 16, 12);
    row->setSpacing(10);
    if (const QString source = q.source(); !source.isEmpty()) {
        auto* chip = new Chip(source, QColor::fromRgba(0xFFEEF4FF), QColor::fromRgba(0xFF1D3A8A), {}, header_);
        chip->setObjectName(QStringLiteral("sourceChip"));
        row->addWidget(chip);
    }
    const QString topics = runner_.topicLine(q);
    if (!topics.isEmpty()) {
        auto* line = new StyledLabel(topics, Qb::small(), header_);
        line->setObjectName(QStringLiteral("topicLine"));
        line->setToolTip(topics);
        line->setElide(Qt::ElideRight);
        line->setMinimumWidth(40);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(line, 1);
    } else {
        row->addStretch(1);
    }
    // The feedback glyph: the flag means "Flag for review" in the exams.
    auto* report = new PaintedButton(QStringLiteral("feedback"), {}, Qt::transparent, QColor::fromRgba(palette::muted),
                                     36, 18, header_);
    report->setObjectName(QStringLiteral("reportButton"));
    report->setToolTip(QStringLiteral("Report a problem (R)"));
    report->setAccessibleName(QStringLiteral("Report a problem"));
    const qint64 id = q.id;
    connect(report, &QAbstractButton::clicked, this,
            guard([this, id](auto&&...) { spawn(reportQuestion(this, id), "report a question"); }, "report"));
    row->addWidget(report);
    report_ = report;
}

void QuestionCard::buildBody() {
    tiles_.clear();
    passage_ = nullptr;
    box_ = nullptr;
    const Question& q = runner_.q();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("cardBody"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 16);
    column->setSpacing(16);
    if (QbmView* instruction = instructionView(q, Qb::text(QColor::fromRgba(palette::muted)), content))
        column->addWidget(instruction);
    if (q.passageBody && !q.passageBody->isEmpty()) {
        passage_ = new PassageBox(q.passageTitle, *q.passageBody, q.assets, content);
        column->addWidget(passage_);
    }
    TextStyle stemStyle{20, 500, 1.5, std::nullopt, {}, QColor::fromRgba(palette::ink)};
    auto* stem = markupView(q.stemQbm, stemStyle, &q.assets, content);
    stem->setObjectName(QStringLiteral("stem"));
    column->addWidget(stem);
    if (q.isTyped()) {
        const AnswerDraft& draft = runner_.a();
        box_ = new TypedAnswerBox(TypedAnswerBox::kindOf(q.kind), q.marks, draft.text.value_or(QString()),
                                  content);
        box_->setObjectName(QStringLiteral("answerBox_") + QString::number(q.id));
        box_->setEnabled(!draft.checked);
        connect(box_, &TypedAnswerBox::changed, this,
                guard([this](const QString& text) { runner_.type(text); }, "typed answer"));
        connect(box_, &TypedAnswerBox::submitted, this, guard([this](auto&&...) {
                    if (runner_.checked())
                        runner_.next();
                    else
                        runner_.check();
                }, "typed answer"));
        column->addWidget(box_);
    } else {
        for (const QuestionOption& option : q.options) {
            const QString label = option.label;
            auto* tile = new OptionTile(option, q.assets, [this, label] { runner_.choose(label); }, content);
            tiles_.append(tile);
            column->addWidget(tile);
        }
    }
    column->addStretch(1);
    scroll_ = plainScroll(content, this);
    scroll_->setObjectName(QStringLiteral("cardScroll"));
}

void QuestionCard::buildFooter() {
    const Question& q = runner_.q();
    AnswerDraft& draft = runner_.a();
    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("cardFooter"));
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(20, 14, 20, 16);
    row->setSpacing(12);
    tip_ = nullptr;
    const bool hasTip = q.tipQbm.has_value();
    if (hasTip) {
        auto* tip = new PaintedButton(QStringLiteral("lightbulb"), QStringLiteral("Tip"), QColor::fromRgba(kAmberFill),
                                      QColor::fromRgba(kAmberInk), 38, 12, footer_);
        tip->setObjectName(QStringLiteral("tipButton"));
        tip->setEnabled(!runner_.tipShown());
        connect(tip, &QAbstractButton::clicked, this, guard([this](auto&&...) { runner_.openTip(); }, "tip"));
        row->addWidget(tip);
        tip_ = tip;
    }

    hints_ = new QWidget(footer_);
    hints_->setObjectName(QStringLiteral("hints"));
    hints_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (runner_.tipShown() && hasTip) {
        auto* column = new QVBoxLayout(hints_);
        column->setContentsMargins(0, 0, 0, 0);
        TextStyle tipStyle{13, 400, 1.4, std::nullopt, {}, QColor::fromRgba(kAmberInk)};
        auto* tipText = markupView(*q.tipQbm, tipStyle, nullptr, hints_);
        tipText->setObjectName(QStringLiteral("tipText"));
        column->addWidget(tipText);
    } else if (q.isTyped()) {
        auto* column = new QVBoxLayout(hints_);
        column->setContentsMargins(0, 0, 0, 0);
        // The hints name what the main button does now: with the answers at
        // the end there is no check.
        auto* line = new StyledLabel(draft.checked ? QStringLiteral("Enter or Next goes on.")
                                                   : QStringLiteral("Type your answer, then ") + mainText(runner_) +
                                                         QStringLiteral("."),
                                     Qb::small(), hints_);
        line->setObjectName(QStringLiteral("hintLine"));
        column->addWidget(line);
    } else {
        auto* wrap = new WrapLayout(6, 6, hints_);
        wrap->setCentredRows(true);
        auto word = [&](const QString& text) { wrap->addWidget(new StyledLabel(text, Qb::small(), hints_)); };
        auto key = [&](const QString& text) { wrap->addWidget(new Kbd(text, false, hints_)); };
        key(QStringLiteral("A"));
        word(QStringLiteral("–"));
        key(lastOptionLabel(q));
        word(QStringLiteral("choose"));
        key(QStringLiteral("Enter"));
        word(mainText(runner_).toLower());
        if (hasTip) {
            key(QStringLiteral("T"));
            word(QStringLiteral("tip"));
        }
    }
    // The hints share the buttons' middle line, however many rows they take.
    row->addWidget(hints_, 1, Qt::AlignVCenter);

    skip_ = nullptr;
    if (!draft.checked && !draft.answered()) {
        skip_ = new QPushButton(QStringLiteral("Skip"), footer_);
        skip_->setObjectName(QStringLiteral("skipButton"));
        setButtonKind(skip_, ButtonKind::text);
        skip_->setFocusPolicy(Qt::TabFocus);
        connect(skip_, &QPushButton::clicked, this, guard([this](auto&&...) { runner_.skip(); }, "skip"));
        row->addWidget(skip_);
    }

    main_ = new QPushButton(mainText(runner_), footer_);
    main_->setObjectName(QStringLiteral("mainButton"));
    setButtonKind(main_, ButtonKind::filled);
    main_->setFocusPolicy(Qt::TabFocus);
    // The icon follows the text.
    main_->setLayoutDirection(Qt::RightToLeft);
    main_->setIcon(glyphIcon(draft.checked ? QStringLiteral("arrow_forward") : QStringLiteral("check"), Qt::white, 18));
    main_->setIconSize(QSize(18, 18));
    main_->setEnabled(draft.checked || draft.answered());
    connect(main_, &QPushButton::clicked, this, guard([this](auto&&...) {
                if (runner_.checked())
                    runner_.next();
                else if (runner_.a().answered())
                    runner_.check();
            }, "main button"));
    row->addWidget(main_);
}

void QuestionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(palette::cardBorder), 1));
    p.setBrush(QColor::fromRgba(palette::white));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    if (footer_) {
        // The footer's thin top border.
        const double y = footer_->geometry().top() + 0.5;
        p.setPen(QPen(QColor::fromRgba(palette::cardBorder), 1));
        p.drawLine(QPointF(1, y), QPointF(width() - 1, y));
    }
}

} // namespace qb
