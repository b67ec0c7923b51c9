#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {
QColor rgba(QRgb value) { return QColor::fromRgba(value); }

QWidget* gap(int height) {
    auto* spacer = new QWidget();
    spacer->setFixedHeight(height);
    return spacer;
}

// Deletes every item of a layout at once: rebuilds run in their own turn of
// the event loop, so no handler of these widgets is running.
void clear(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

constexpr int kOptionPadH = 16;
constexpr int kOptionPadV = 12;

TextStyle answerStyle(int scriptSize) {
    return TextStyle{double(scriptSize + 2), 700, std::nullopt, std::nullopt, {}, rgba(practice_colours::green)};
}
} // namespace

PracticeField::PracticeField(QWidget* parent) : QLineEdit(parent) {
    suffix_ = new StyledLabel(QString(), Qb::text(rgba(palette::muted)), this);
    suffix_->hide();
    prefix_ = new StyledLabel(QString(), Qb::text(rgba(palette::muted)), this);
    prefix_->hide();
    setMinimumHeight(44);
}

void PracticeField::setSuffix(const QString& unit) {
    suffix_->setText(unit);
    suffix_->setVisible(!unit.isEmpty());
    placeSuffix();
}

QString PracticeField::suffix() const { return suffix_->text(); }

void PracticeField::setPrefix(const QString& text) {
    prefix_->setText(text);
    prefix_->setVisible(!text.isEmpty());
    placeSuffix();
}

QString PracticeField::prefix() const { return prefix_->text(); }

void PracticeField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeSuffix();
}

void PracticeField::placeSuffix() {
    const QSize hint = suffix_->sizeHint();
    const int room = suffix_->text().isEmpty() ? 0 : hint.width() + 14;
    const QSize before = prefix_->sizeHint();
    const int lead = prefix_->text().isEmpty() ? 0 : before.width() + 10;
    setTextMargins(lead, 0, room, 0);
    suffix_->setGeometry(width() - hint.width() - 14, (height() - hint.height()) / 2, hint.width(), hint.height());
    prefix_->setGeometry(12, (height() - before.height()) / 2, before.width(), before.height());
}

PracticeOption::PracticeOption(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PracticeOption::setLook(Look look) {
    look_ = look;
    setEnabled(look == Look::Open || pressable_);
    update();
}

void PracticeOption::setPressable(bool pressable) {
    pressable_ = pressable;
    setLook(look_);
}

void PracticeOption::setFills(QRgb right, QRgb wrong) {
    rightFill_ = right;
    wrongFill_ = wrong;
    update();
}

void PracticeOption::setKeepsInk(bool keeps) {
    keepsInk_ = keeps;
    update();
}

QColor PracticeOption::fill() const {
    switch (look_) {
    case Look::Right: return rgba(rightFill_);
    case Look::WrongPick: return rgba(wrongFill_);
    default: return Qt::transparent;
    }
}

QColor PracticeOption::textColour() const {
    switch (look_) {
    case Look::Open: return rgba(practice_colours::ink);
    case Look::Right: return rgba(practice_colours::green);
    case Look::WrongPick:
        if (pressable_) return rgba(practice_colours::ink);
        [[fallthrough]];
    default: {
        if (keepsInk_) return rgba(practice_colours::ink);
        QColor faded = rgba(practice_colours::ink);
        faded.setAlphaF(0.38);
        return faded;
    }
    }
}

int PracticeOption::heightForWidth(int width) const {
    const ButtonTheme theme = deskTheme().button(ButtonKind::outlined);
    const QFontMetricsF metrics(theme.label.font());
    const QRectF text = metrics.boundingRect(QRectF(0, 0, std::max(1, width - 2 * kOptionPadH), 1e6),
                                             Qt::TextWordWrap | Qt::AlignLeft, this->text());
    return std::max(int(theme.minHeight), int(std::ceil(text.height())) + 2 * kOptionPadV);
}

QSize PracticeOption::sizeHint() const {
    const QFontMetricsF metrics(deskTheme().button(ButtonKind::outlined).label.font());
    const int width = int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kOptionPadH;
    return {width, heightForWidth(width)};
}

QSize PracticeOption::minimumSizeHint() const { return {2 * kOptionPadH + 20, heightForWidth(2 * kOptionPadH + 20)}; }

void PracticeOption::paintEvent(QPaintEvent*) {
    const ButtonTheme theme = deskTheme().button(ButtonKind::outlined);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = theme.outlineWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    shape.addRoundedRect(box, theme.radius, theme.radius);
    QColor fillColour = fill();
    if (look_ == Look::Open && (underMouse() || isDown())) fillColour = QColor(14, 18, 51, isDown() ? 26 : 20);
    painter.fillPath(shape, fillColour);
    painter.setPen(QPen(theme.outline, theme.outlineWidth));
    painter.drawPath(shape);
    if (hasFocus()) {
        painter.setPen(QPen(rgba(palette::primary), 2));
        painter.drawPath(shape);
    }
    painter.setFont(theme.label.font());
    painter.setPen(textColour());
    painter.drawText(QRectF(rect()).adjusted(kOptionPadH, kOptionPadV, -kOptionPadH, -kOptionPadV),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
}

PracticePanel::PracticePanel(PracticeState& state, PracticeLook look, QWidget* parent)
    : View(parent), state_(&state), look_(std::move(look)) {
    watch(&state);
    const PracticeTexts& texts = look_.texts;

    auto* content = new QWidget();
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto* head = new QHBoxLayout();
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(new StyledLabel(texts.heading, Qb::label(), content), 1);
    another_ = new QToolButton(content);
    another_->setIcon(glyphIcon(QStringLiteral("refresh"), rgba(palette::muted), 20));
    another_->setIconSize(QSize(20, 20));
    another_->setAutoRaise(true);
    another_->setCursor(Qt::PointingHandCursor);
    another_->setToolTip(texts.another);
    another_->setAccessibleName(texts.another);
    connect(another_, &QToolButton::clicked, this, [this] {
        if (state_) state_->nextQuestion();
    });
    head->addWidget(another_);
    column_->addLayout(head);

    if (state.form() == PracticeForm::ChoiceOnly) {
        auto* text = new StyledLabel(QString(), look_.questionStyle.value_or(Qb::text(rgba(practice_colours::ink))), content);
        text->setWordWrap(true);
        question_ = text;
    } else {
        auto* text = new ScriptText(QString(), content);
        text->setSize(look_.texts.scriptSize);
        text->setWeight(500);
        text->setColour(rgba(practice_colours::ink));
        text->setAlign(Qt::AlignLeft);
        question_ = text;
    }
    column_->addWidget(question_);
    column_->addSpacing(12);
    if (look_.underQuestion) {
        if (QWidget* under = look_.underQuestion()) column_->addWidget(under);
    }

    answerBox_ = new QWidget(content);
    answerColumn_ = new QVBoxLayout(answerBox_);
    answerColumn_->setContentsMargins(0, 0, 0, 0);
    answerColumn_->setSpacing(0);
    column_->addWidget(answerBox_);

    if (state.form() == PracticeForm::Numeric) {
        typedBox_ = new QWidget(answerBox_);
        auto* typed = new QVBoxLayout(typedBox_);
        typed->setContentsMargins(0, 0, 0, 0);
        typed->setSpacing(0);
        field_ = new PracticeField(typedBox_);
        field_->setAccessibleName(texts.field);
        field_->setPlaceholderText(texts.field);
        connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (state_) state_->setTyped(text);
        });
        auto runCheck = [this] {
            if (!state_) return;
            state_->setTyped(field_->text());
            state_->check();
        };
        connect(field_, &QLineEdit::returnPressed, this, runCheck);
        typed->addWidget(field_);
        if (!texts.hint.isEmpty() || look_.hintFor) {
            typed->addSpacing(4);
            hint_ = new StyledLabel(texts.hint, Qb::small(), typedBox_);
            hint_->setWordWrap(true);
            typed->addWidget(hint_);
        }
        typed->addSpacing(10);
        auto* buttons = new QHBoxLayout();
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(8);
        check_ = new QPushButton(texts.check, typedBox_);
        setButtonKind(check_, ButtonKind::filled);
        connect(check_, &QPushButton::clicked, this, runCheck);
        showMe_ = new QPushButton(texts.showMe, typedBox_);
        setButtonKind(showMe_, ButtonKind::text);
        connect(showMe_, &QPushButton::clicked, this, [this] {
            if (state_) state_->showMe();
        });
        buttons->addWidget(check_);
        if (!state.setup().openOptions) buttons->addWidget(showMe_);
        buttons->addStretch(1);
        typed->addLayout(buttons);
        answerColumn_->addWidget(typedBox_);
    }
    optionsBox_ = new QWidget(answerBox_);
    auto* optionsColumn = new QVBoxLayout(optionsBox_);
    optionsColumn->setContentsMargins(0, 0, 0, 0);
    optionsColumn->setSpacing(0);
    answerColumn_->addWidget(optionsBox_);
    if (showMe_ && state.setup().openOptions) {
        // Under the field or the options alike.
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        showMe_->setParent(answerBox_);
        row->addWidget(showMe_);
        row->addStretch(1);
        answerColumn_->addLayout(row);
    }

    verdictGap_ = gap(6);
    verdictGap_->setParent(content);
    column_->addWidget(verdictGap_);
    verdict_ = new StyledLabel(QString(), Qb::text().withWeight(700), content);
    verdict_->setWordWrap(true);
    column_->addWidget(verdict_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Panel(content, QMargins(16, 16, 16, 16), rgba(palette::white), rgba(palette::cardBorder), 20,
                               this));
    rebuild();
}

QList<PracticeOption*> PracticePanel::options() const { return options_; }

std::optional<QString> PracticePanel::verdictText() const {
    if (verdict_->isHidden()) return std::nullopt;
    return verdict_->text();
}

void PracticePanel::setQuestionText() {
    const QString& text = state_->question().text;
    if (auto* script = qobject_cast<ScriptText*>(question_)) script->setText(text);
    else if (auto* label = qobject_cast<StyledLabel*>(question_)) label->setText(text);
}

void PracticePanel::buildAnswer() {
    const PracticeQuestion& q = state_->question();
    auto* optionsColumn = static_cast<QVBoxLayout*>(optionsBox_->layout());
    clear(optionsColumn);
    options_.clear();
    if (q.isChoice()) {
        const bool open = state_->setup().openOptions;
        for (const QString& choice : *q.choices) {
            const QString text = open ? QString(QChar(char16_t(u'A' + options_.size()))) + QStringLiteral(".  ") + choice : choice;
            auto* option = new PracticeOption(text, optionsBox_);
            option->setPressable(open);
            option->setFills(look_.rightFill, look_.wrongFill);
            option->setKeepsInk(look_.inkWhenAnswered);
            connect(option, &QAbstractButton::clicked, this, [this, choice] {
                if (state_) state_->pick(choice);
            });
            optionsColumn->addWidget(option);
            optionsColumn->addWidget(gap(6));
            options_.append(option);
        }
    }
    optionsBox_->setVisible(q.isChoice());
    if (typedBox_) {
        typedBox_->setVisible(!q.isChoice());
        const auto [prefix, suffix] =
            look_.fieldAffixes ? look_.fieldAffixes(q) : std::pair<QString, QString>(QString(), q.unit);
        field_->setPrefix(prefix);
        field_->setSuffix(suffix);
        if (hint_ && look_.hintFor) {
            const QString hint = look_.hintFor(q);
            hint_->setText(hint);
            hint_->setVisible(!hint.isEmpty());
        }
    }
    state_->setQuestionAnchors(question_, q.isChoice() ? optionsBox_ : static_cast<QWidget*>(field_));
}

void PracticePanel::rebuild() {
    if (!state_) return;
    const PracticeQuestion& q = state_->question();
    if (state_->serial() != shownSerial_) {
        shownSerial_ = state_->serial();
        setQuestionText();
        buildAnswer();
    }
    if (field_ && field_->text() != state_->typed()) field_->setText(state_->typed());

    const auto& picked = state_->picked();
    const bool open = state_->setup().openOptions;
    for (qsizetype i = 0; i < options_.size(); ++i) {
        PracticeOption* option = options_[i];
        const QString& choice = q.choices && i < q.choices->size() ? q.choices->at(i) : option->text();
        if (!picked) option->setLook(PracticeOption::Look::Open);
        else if (open && choice != *picked) option->setLook(PracticeOption::Look::Open);
        else if (state_->judge(choice)) option->setLook(PracticeOption::Look::Right);
        else if (choice == *picked) option->setLook(PracticeOption::Look::WrongPick);
        else option->setLook(PracticeOption::Look::Rest);
    }

    const auto right = state_->right();
    verdictGap_->setVisible(right.has_value());
    verdict_->setVisible(right.has_value());
    if (right) {
        const PracticeTexts& texts = look_.texts;
        QString line;
        if (look_.verdict) line = look_.verdict(*state_);
        else if (*right) line = texts.right.arg(state_->answerText());
        else if (q.isChoice() && !open) line = texts.wrongPicked.arg(state_->answerText());
        else line = texts.wrongTyped;
        verdict_->setText(line);
        const QColor colour = look_.verdictColour ? look_.verdictColour(*state_)
                                                  : rgba(*right ? practice_colours::green : practice_colours::red);
        verdict_->setTextStyle(Qb::text(colour).withWeight(700));
    }
}

PracticeWorking::PracticeWorking(PracticeState& state, PracticeTexts texts, QWidget* parent)
    : View(parent), state_(&state), texts_(std::move(texts)) {
    watch(&state);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    rebuild();
}

QStringList PracticeWorking::shownTexts() const {
    QStringList out;
    for (int i = 0; i < column_->count(); ++i) {
        QWidget* w = column_->itemAt(i)->widget();
        if (auto* label = qobject_cast<StyledLabel*>(w)) out << label->text();
        else if (auto* script = qobject_cast<ScriptText*>(w)) out << script->text();
    }
    return out;
}

QString waitingText(const PracticeSetup& setup) {
    return setup.workingAfterWrong
               ? QStringLiteral("The working appears here once you answer, or ask to be shown.")
               : QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
}

void PracticeWorking::rebuild() {
    if (!state_) return;
    clear(column_);
    answer_ = nullptr;
    const PracticeQuestion& q = state_->question();
    const bool choiceOnly = state_->form() == PracticeForm::ChoiceOnly;
    if (!state_->workingShown()) {
        const QString typedWaiting = texts_.waiting.isEmpty() ? waitingText(state_->setup()) : texts_.waiting;
        auto* waiting = new StyledLabel(choiceOnly ? texts_.waitingChoice : typedWaiting, Qb::text(rgba(palette::muted)), this);
        waiting->setWordWrap(true);
        column_->addWidget(waiting);
    } else {
        column_->addWidget(new StyledLabel(choiceOnly ? texts_.why : texts_.working, Qb::label(), this));
        if (texts_.workingGap > 0) column_->addWidget(gap(texts_.workingGap));
        for (const QString& line : q.working) {
            if (choiceOnly) {
                auto* text = new StyledLabel(line, texts_.lineStyle.value_or(Qb::text(rgba(palette::body))), this);
                text->setWordWrap(true);
                column_->addWidget(text);
            } else {
                auto* text = new ScriptText(line, this);
                text->setSize(texts_.workingSize.value_or(texts_.scriptSize));
                text->setWeight(500);
                text->setColour(rgba(practice_colours::ink));
                column_->addWidget(text);
            }
            column_->addWidget(gap(6));
        }
        if (!q.isChoice() || state_->setup().choiceAnswerLine) {
            column_->addWidget(gap(6));
            const QString line = texts_.answer.arg(state_->answerText());
            QWidget* answer;
            if (state_->setup().answerMarkup) {
                auto* script = new ScriptText(line, this);
                script->setStyle(answerStyle(texts_.scriptSize));
                answer = script;
            } else {
                auto* label = new StyledLabel(line, answerStyle(texts_.scriptSize), this);
                label->setWordWrap(true);
                answer = label;
            }
            column_->addWidget(answer);
            answer_ = answer;
        }
    }
    column_->addStretch(1);
    state_->setAnswerAnchor(answer_);
}

ToolMode practiseMode(PracticeState& state, PracticeLook look, PracticeTexts texts) {
    PracticeState* practice = &state;
    return {.name = QStringLiteral("practise"),
            .label = QStringLiteral("Practise"),
            .left = [practice, look] { return QList<QWidget*>{new PracticePanel(*practice, look)}; },
            .right = [practice, texts] { return new PracticeWorking(*practice, texts); }};
}

} // namespace qb
