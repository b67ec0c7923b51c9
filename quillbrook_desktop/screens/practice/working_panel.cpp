#include "quillbrook_desktop/screens/practice/working_panel.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/practice/answer_judge.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/qbm_style.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace qb {

namespace {

constexpr QRgb kWorkInk = 0xFF3B4170;
constexpr QRgb kTheoryPurple = 0xFF6941C6;

QbmView* workingMarkup(const QString& markup, const TextStyle& style, const DiagramMap* assets, QWidget* parent,
                       const char* name) {
    auto* view = new QbmView(markup, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setBaseStyle(qbmStyle(style));
    if (assets) view->setAssets(*assets);
    return view;
}

StyledLabel* workingLabel(const QString& text, const TextStyle& style, QWidget* parent, const char* name) {
    auto* label = new StyledLabel(text, style, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// A white panel holding a scrolling column: the working, the model answer.
QWidget* scrollingPanel(QWidget* column, QWidget* parent) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(column);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    auto* panel = new Panel(scroll, QMargins(20, 18, 12, 18), QColor::fromRgba(palette::white),
                            QColor::fromRgba(palette::cardBorder), 20, parent);
    panel->setObjectName(QStringLiteral("workingDetail"));
    return panel;
}

// A circle of one colour with a white icon.
QWidget* badge(const QString& icon, QRgb fill, QWidget* parent) {
    return new IconTile(icon, QColor::fromRgba(fill), 46, 23, 24, Qt::white, parent);
}

} // namespace

QString verdictHeadline(const Question& question, bool right) {
    if (question.kind == QLatin1String("gap")) {
        if (right) return QStringLiteral("Correct");
        return QStringLiteral("Not this time: the answer is ") +
               (question.acceptedAnswers.isEmpty() ? QString() : question.acceptedAnswers.first());
    }
    const QString label = question.correctLabel().value_or(QString());
    return right ? QStringLiteral("Correct: ") + label : QStringLiteral("Not this time: the answer is ") + label;
}

std::optional<QString> acceptedLine(const Question& question) {
    if (question.kind != QLatin1String("gap") || question.acceptedAnswers.size() <= 1) return std::nullopt;
    return QStringLiteral("Accepted: ") + QStringList(question.acceptedAnswers).join(QStringLiteral(", "));
}

// ---- GrowingCard --------------------------------------------------------------

GrowingCard::GrowingCard(QWidget* content, QColor fill, QColor border, double radius, QWidget* parent, bool grows)
    : QWidget(parent), content_(content), fill_(fill), border_(border), radius_(radius), grown_(!grows) {
    content_->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

bool GrowingCard::growing() const { return grow_ && grow_->state() == QAbstractAnimation::Running; }

QSize GrowingCard::sizeHint() const { return content_->sizeHint(); }
QSize GrowingCard::minimumSizeHint() const { return content_->minimumSizeHint(); }

int GrowingCard::heightForWidth(int width) const {
    if (content_->layout()) return content_->layout()->totalHeightForWidth(width);
    return content_->heightForWidth(width);
}

void GrowingCard::resizeEvent(QResizeEvent*) { content_->setGeometry(rect()); }

void GrowingCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (grown_) return;
    grown_ = true;
    if (!PrefsScope::motionIfProvided(this)) return;
    content_->setGeometry(rect());
    frozen_ = content_->grab();
    content_->hide();
    grow_ = new QVariantAnimation(this);
    grow_->setDuration(260);
    grow_->setStartValue(0.92);
    grow_->setEndValue(1.0);
    grow_->setEasingCurve(QEasingCurve::OutBack);
    connect(grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        scale_ = v.toDouble();
        update();
    });
    connect(grow_, &QVariantAnimation::finished, this, [this] {
        scale_ = 1;
        frozen_ = QPixmap();
        content_->show();
        update();
    });
    grow_->start();
}

void GrowingCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(scale_, scale_);
    p.translate(-centre);
    p.setPen(QPen(border_, 1));
    p.setBrush(fill_);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    if (!frozen_.isNull()) p.drawPixmap(QPointF(0, 0), frozen_);
}

// ---- WorkingPanel -------------------------------------------------------------

WorkingPanel::WorkingPanel(const Question& question, const AnswerDraft& draft, const QString& topicText,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("workingPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const bool theory = question.kind == QLatin1String("theory");

    if (!draft.checked) {
        auto* inner = new QWidget;
        auto* centre = new QVBoxLayout(inner);
        centre->setContentsMargins(24, 24, 24, 24);
        centre->setSpacing(12);
        centre->addStretch(1);
        auto* sparkle = new IconTile(QStringLiteral("auto_awesome"), QColor::fromRgba(0xFFEEF4FF), 64, 18, 30,
                                     QColor::fromRgba(palette::primary), inner);
        centre->addWidget(sparkle, 0, Qt::AlignHCenter);
        auto* title = workingLabel(question.isTyped() ? QStringLiteral("Type your answer, then Check")
                                                      : QStringLiteral("Choose an answer, then Check"),
                                   Qb::title(), inner, "workingTitle");
        title->setAlignment(Qt::AlignHCenter);
        centre->addWidget(title);
        QString line;
        if (theory)
            line = QStringLiteral("Your teacher's model answer appears here to compare with.");
        else if (question.kind == QLatin1String("gap"))
            line = QStringLiteral("Whether it matches, and the working, appear here.");
        else
            line = QStringLiteral("The working and why the other options are wrong appear here.");
        auto* text = workingLabel(line, Qb::small(), inner, "workingLine");
        text->setAlignment(Qt::AlignHCenter);
        centre->addWidget(text);
        centre->addStretch(1);
        QColor fill = QColor::fromRgba(palette::white);
        fill.setAlphaF(0.6);
        auto* panel = new Panel(inner, QMargins(0, 0, 0, 0), fill, QColor::fromRgba(palette::cardBorder), 20, this);
        panel->setObjectName(QStringLiteral("workingBefore"));
        column->addWidget(panel, 1);
        return;
    }

    if (theory) {
        auto* head = new QWidget;
        auto* row = new QHBoxLayout(head);
        row->setContentsMargins(18, 16, 18, 16);
        row->setSpacing(14);
        row->addWidget(badge(QStringLiteral("edit_note"), kTheoryPurple, head), 0, Qt::AlignTop);
        TextStyle purple = Qb::text(QColor::fromRgba(kTheoryPurple));
        purple.weight = 600;
        row->addWidget(workingLabel(QStringLiteral("Handed to your teacher, who marks it. Compare yours with the model "
                                                   "answer meanwhile."),
                                    purple, head, "theoryNote"),
                       1);
        // Only the verdict grows into place: nothing was judged here.
        auto* card = new GrowingCard(head, QColor::fromRgba(0xFFF4F3FF), QColor::fromRgba(0xFFD9D6FE), 22, this, false);
        card->setObjectName(QStringLiteral("theoryCard"));
        column->addWidget(card);

        auto* list = new QWidget;
        auto* items = new QVBoxLayout(list);
        items->setContentsMargins(0, 0, 8, 0);
        items->setSpacing(10);
        items->addWidget(workingLabel(QStringLiteral("THE MODEL ANSWER"), Qb::label(QColor::fromRgba(kWorkInk)), list,
                                      "modelAnswerLabel"));
        if (question.detailedQbm && !question.detailedQbm->isEmpty()) {
            TextStyle style{14.5, 400, 1.6, std::nullopt, {}, QColor::fromRgba(palette::ink)};
            items->addWidget(workingMarkup(*question.detailedQbm, style, &question.assets, list, "modelAnswer"));
        } else {
            items->addWidget(workingLabel(QStringLiteral("Your teacher did not write one for this question."),
                                          Qb::small(), list, "noModelAnswer"));
        }
        items->addStretch(1);
        column->addWidget(scrollingPanel(list, this), 1);
        return;
    }

    const bool right = AnswerJudge::judge(question, &draft).value_or(false);
    const QColor ink = QColor::fromRgba(right ? 0xFF05603A : 0xFF93370D);
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(14);
    row->addWidget(badge(right ? QStringLiteral("check") : QStringLiteral("lightbulb"), right ? 0xFF12B76A : 0xFFF79009,
                         head),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(6);
    texts->addWidget(workingLabel(verdictHeadline(question, right), TextStyle{17, 600, std::nullopt, std::nullopt, {}, ink},
                                  head, "verdictHeadline"));
    if (const auto accepted = acceptedLine(question))
        texts->addWidget(workingLabel(*accepted, TextStyle{13.5, 400, std::nullopt, std::nullopt, {}, ink}, head,
                                      "acceptedLine"));
    if (question.summaryQbm && !question.summaryQbm->isEmpty())
        texts->addWidget(workingMarkup(*question.summaryQbm, TextStyle{13.5, 400, 1.4, std::nullopt, {}, ink}, nullptr,
                                       head, "summary"));
    row->addLayout(texts, 1);
    auto* card = new GrowingCard(head, QColor::fromRgba(right ? 0xFFECFDF3 : 0xFFFFF6ED),
                                 QColor::fromRgba(right ? 0xFFABEFC6 : 0xFFFEDDB8), 22, this);
    card->setObjectName(QStringLiteral("verdictCard"));
    card->setProperty("right", right);
    column->addWidget(card);

    auto* list = new QWidget;
    auto* items = new QVBoxLayout(list);
    items->setContentsMargins(0, 0, 8, 0);
    items->setSpacing(10);
    if (question.detailedQbm && !question.detailedQbm->isEmpty()) {
        items->addWidget(workingLabel(QStringLiteral("THE WORKING"), Qb::label(QColor::fromRgba(kWorkInk)), list,
                                      "workingLabel"));
        TextStyle style{14.5, 400, 1.6, std::nullopt, {}, QColor::fromRgba(palette::ink)};
        items->addWidget(workingMarkup(*question.detailedQbm, style, &question.assets, list, "detailed"));
    }
    QList<const QuestionOption*> whyWrong;
    for (const QuestionOption& option : question.options)
        if (!option.isCorrect && option.whyWrongQbm && !option.whyWrongQbm->isEmpty()) whyWrong.append(&option);
    if (!whyWrong.isEmpty()) {
        items->addSpacing(6);
        items->addWidget(workingLabel(QStringLiteral("WHY THE OTHERS ARE WRONG"), Qb::label(QColor::fromRgba(kWorkInk)),
                                      list, "whyWrongLabel"));
        for (const QuestionOption* option : whyWrong) {
            auto* line = new QWidget(list);
            line->setObjectName(QStringLiteral("whyWrong_") + option->label);
            auto* lineRow = new QHBoxLayout(line);
            lineRow->setContentsMargins(0, 0, 0, 0);
            lineRow->setSpacing(0);
            auto* letter = workingLabel(option->label, TextStyle{13.5, 700, std::nullopt, std::nullopt, {},
                                                                 QColor::fromRgba(palette::muted)},
                                        line, "whyWrongLetter");
            letter->setFixedWidth(24);
            letter->setWordWrap(false);
            lineRow->addWidget(letter, 0, Qt::AlignTop);
            lineRow->addWidget(workingMarkup(*option->whyWrongQbm,
                                             TextStyle{13.5, 400, 1.5, std::nullopt, {}, QColor::fromRgba(kWorkInk)},
                                             nullptr, line, "whyWrongText"),
                               1);
            items->addWidget(line);
        }
    }
    if (!topicText.isEmpty()) {
        items->addSpacing(6);
        items->addWidget(workingLabel(topicText, Qb::small(), list, "workingTopics"));
    }
    items->addStretch(1);
    column->addWidget(scrollingPanel(list, this), 1);
}

QStringList WorkingPanel::texts() const {
    QStringList out;
    const auto children = findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (auto* label = qobject_cast<StyledLabel*>(w))
            out.append(label->text());
        else if (auto* view = qobject_cast<QbmView*>(w))
            out.append(view->plainText());
    }
    return out;
}

} // namespace qb
