#include "quillbrook_desktop/teacher/pages/bank/passages_page.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/bank/bank_rules.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/back_bar.h"
#include "quillbrook_desktop/teacher/views/teacher_question_card.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/qbm_style.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb {

namespace {

QWidget* tinted(QWidget* child, QRgb fill) {
    auto* box = new Panel(child, QMargins(12, 10, 12, 10), QColor::fromRgba(fill), QColor::fromRgba(fill), 12);
    return box;
}

QbmView* words(const QString& markup, const DiagramMap& pictures) {
    auto* view = new QbmView(markup);
    view->setBaseStyle(qbmStyle(Qb::text()));
    view->setAssets(pictures);
    return view;
}

} // namespace

FullPageFrame fullPageFrame(QWidget* page, const QString& title) {
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    page->setPalette(colours);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(24, 16, 24, 8);
    bar->addWidget(makeBackButton(page, QStringLiteral("Back"), page));
    auto* heading = new StyledLabel(title, Qb::title(), page);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setElide(Qt::ElideRight);
    bar->addWidget(heading, 1);
    layout->addLayout(bar);
    return {layout, bar, heading};
}

GroupCard::GroupCard(TeacherApp& app, qint64 subjectId, TGroup group, QWidget* parent)
    : QWidget(parent), app_(app), subjectId_(subjectId), group_(std::move(group)) {
    setObjectName(QStringLiteral("groupCard"));
    questions_ = app_.inGroup(group_.uuid);
    const DiagramMap pictures = questions_.isEmpty() ? DiagramMap() : app_.diagramsOf(questions_.first());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* head = new QWidget;
    auto* headRow = new WrapLayout(8, 6, head);
    headRow->setCentredRows(true);
    auto* title = new StyledLabel(group_.label(), Qb::title(), head);
    title->setObjectName(QStringLiteral("groupLabel"));
    headRow->addWidget(title);
    auto* subject = new Chip(app_.subjectName(subjectId_), QColor::fromRgba(0xFFEFF4FF), QColor::fromRgba(0xFF1668FF), {}, head);
    subject->setObjectName(QStringLiteral("groupChip"));
    headRow->addWidget(subject);
    auto* order = new Chip(group_.shuffleWithin ? QStringLiteral("Its questions shuffle among themselves")
                                                : QStringLiteral("Its questions keep their order"),
                           QColor::fromRgba(0xFFF2F4F7), QColor::fromRgba(0xFF344054), {}, head);
    order->setObjectName(QStringLiteral("groupChip"));
    headRow->addWidget(order);
    column->addWidget(head);

    const QString instruction = group_.instructionShown().value_or(QString());
    if (!instruction.isEmpty()) {
        QbmView* view = words(QLatin1Char('*') + instruction + QLatin1Char('*'), pictures);
        view->setObjectName(QStringLiteral("groupInstruction"));
        column->addWidget(tinted(view, 0xFFEFF4FF));
    }
    const QString passage = group_.passage.value_or(QString());
    if (!passage.isEmpty()) {
        QbmView* view = words(passage, pictures);
        view->setObjectName(QStringLiteral("groupPassage"));
        passage_ = new QScrollArea;
        passage_->setObjectName(QStringLiteral("passageBox"));
        passage_->setWidgetResizable(true);
        passage_->setFrameShape(QFrame::NoFrame);
        passage_->setWidget(view);
        passage_->setMaximumHeight(kPassageHeight);
        column->addWidget(tinted(passage_, 0xFFF2F4F7));
    }
    const auto n = questions_.size();
    count_ = new StyledLabel(QString::number(n) + (n == 1 ? QStringLiteral(" QUESTION") : QStringLiteral(" QUESTIONS")) +
                                 QStringLiteral(", IN ORDER"),
                             Qb::label());
    count_->setObjectName(QStringLiteral("groupCount"));
    column->addWidget(count_);
    for (const TQuestion& q : questions_) column->addWidget(new TeacherQuestionCard(q, app_, nullptr, {}, this));

    auto* add = new QPushButton(glyphIcon(QStringLiteral("add"), QColor::fromRgba(palette::primary), 18),
                                QStringLiteral("Add a question to it"));
    add->setObjectName(QStringLiteral("addToGroup"));
    setButtonKind(add, ButtonKind::text);
    connect(add, &QPushButton::clicked, this, [this] { addQuestion(); });
    column->addWidget(add, 0, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(content, QMargins(18, 16, 18, 16)));
}

void GroupCard::addQuestion() {
    TQuestion question = app_.newQuestion(subjectId_);
    question.group = group_;
    question.groupChanged = true;
    openQuestionEditor(this, question, true);
}

PassagesPage::PassagesPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("PassagesPage"));
    QVBoxLayout* layout = fullPageFrame(this, QStringLiteral("Passages & instructions")).column;
    body_ = new PageBody({}, 14, this);
    body_->setObjectName(QStringLiteral("passagesBody"));
    layout->addWidget(body_, 1);
    auto* line = new StyledLabel(QStringLiteral("Questions on one passage, diagram or instruction stay together when a "
                                                "paper is shuffled. New ones are made in a question (Passage or "
                                                "instruction), or come with a Word or Excel paper."),
                                 Qb::text());
    line->setWordWrap(true);
    body_->addChild(line);
    markNeedsRebuild();
}

QList<GroupCard*> PassagesPage::cards() const { return findChildren<GroupCard*>(); }

void PassagesPage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    QList<TQuestion> grouped;
    for (const TQuestion& q : app.questions())
        if (q.group) grouped.append(q);
    const QList<qint64> subjects = bankSubjects(grouped, [&app](qint64 id) { return app.subjectName(id); });

    delete content_;
    content_ = new QWidget(body_->widget());
    content_->setObjectName(QStringLiteral("passagesContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    if (subjects.size() >= 2) {
        auto* chips = new QWidget(content_);
        chips->setObjectName(QStringLiteral("subjectChips"));
        auto* wrap = new WrapLayout(8, 8, chips);
        const auto chip = [&](const QString& text, std::optional<qint64> id) {
            auto* c = new ChoiceChip(text, chips);
            c->setObjectName(QStringLiteral("subjectChip"));
            c->setCheckable(true);
            c->setChecked(subject_ == id);
            connect(c, &ChoiceChip::clicked, this, [this, c, id] {
                c->setChecked(true);
                subject_ = id;
                markNeedsRebuild();
            });
            wrap->addWidget(c);
        };
        chip(QStringLiteral("All subjects"), std::nullopt);
        for (qint64 id : subjects) chip(app.subjectName(id), id);
        column->addWidget(chips);
    }
    int shown = 0;
    for (qint64 id : subjects) {
        if (subject_ && *subject_ != id) continue;
        for (const TGroup& group : app.groups(id)) {
            column->addWidget(new GroupCard(app, id, group, content_));
            ++shown;
        }
    }
    if (shown == 0) {
        auto* text = new StyledLabel(QStringLiteral("No passages or instructions yet."), Qb::text());
        text->setObjectName(QStringLiteral("emptyText"));
        column->addWidget(new Panel(text, QMargins(18, 18, 18, 18)));
    }
    body_->addChild(content_);
}

} // namespace qb
