#include "quillbrook_desktop/screens/study/mistakes_view.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qb {

namespace {
constexpr QRgb kPinkInk = 0xFFC01048;
}

MistakesView::MistakesView(const Clock* clock, QWidget* parent)
    : View(parent), clock_(clock ? *clock : Clock::system()) {
    setObjectName(QStringLiteral("mistakesView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

QString MistakesView::headerText(int due) {
    return QStringLiteral("Questions you got wrong come back after 1, 3, 7, 14 and 30 days, until you answer them "
                          "right twice in a row. %1 %2 due today; Daily Tessel gives you those first.")
        .arg(due)
        .arg(due == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

void MistakesView::practise(const SubjectInfo& subject) {
    StudyApp& app = AppScope::read(this);
    PracticeChoice choice;
    choice.order = QStringLiteral("review");
    choice.count = 20;
    const std::optional<Sitting> sitting = app.startPractice(subject, choice);
    if (!sitting) return;
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new PracticePage(*sitting));
}

void MistakesView::rebuild() {
    StudyApp& app = AppScope::of(this);
    const QList<SubjectInfo> subjects = app.subjects();
    QList<QuestionMeta> metas;
    QSet<qint64> ids;
    for (const SubjectInfo& subject : subjects) ids.insert(subject.subjectId);
    if (QuestionBank* bank = app.bank(); bank && !ids.isEmpty()) metas = bank->metas(ids);
    counts_ = mistakeCounts(subjects, metas, app.progress(), clock_.nowUtc());

    delete content_;
    QList<QWidget*> children;

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(14);
    headerRow->addWidget(new Icon(QStringLiteral("replay_circle_filled"), 40, QColor::fromRgba(kPinkInk)), 0,
                         Qt::AlignTop);
    auto* sentence = styledText(headerText(counts_.dueTotal), Qb::text(QColor::fromRgba(kPinkInk)), true);
    sentence->setObjectName(QStringLiteral("mistakesHeader"));
    headerRow->addWidget(sentence, 1);
    auto* headerPanel =
        new Panel(header, QMargins(20, 18, 20, 18), QColor::fromRgba(0xFFFFF1F3), QColor::fromRgba(0xFFFECDD6));
    headerPanel->setObjectName(QStringLiteral("mistakesHeaderPanel"));
    children.append(headerPanel);

    if (counts_.subjects.isEmpty()) {
        auto* text = styledText(
            QStringLiteral("No mistakes waiting. Wrong answers in Study Mode, Daily Tessel and exams land here."),
            Qb::text(), true);
        text->setObjectName(QStringLiteral("noMistakes"));
        children.append(new Panel(text, QMargins(20, 18, 20, 18)));
    } else {
        auto* cards = new QWidget;
        cards->setObjectName(QStringLiteral("mistakeCards"));
        auto* wrap = new WrapLayout(14, 14, cards);
        for (const SubjectMistakes& entry : counts_.subjects) {
            auto* inner = new QWidget;
            auto* row = new QHBoxLayout(inner);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(14);
            row->addWidget(new SubjectBadge(entry.subject.code, 46));
            auto* texts = new QWidget;
            auto* column = new QVBoxLayout(texts);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(2);
            column->addWidget(styledText(entry.subject.name, TextStyle{16, 600, std::nullopt, std::nullopt, {},
                                                                       QColor::fromRgba(0xFF0E1233)}));
            auto* line = styledText(QStringLiteral("%1 waiting · %2 due today").arg(entry.waiting).arg(entry.due),
                                    Qb::small(QColor::fromRgba(0xFF5F6690)));
            line->setObjectName(QStringLiteral("mistakeLine"));
            column->addWidget(line);
            row->addWidget(texts, 1);
            auto* play = new PaintedButton(QStringLiteral("play_arrow"), {}, QColor::fromRgba(palette::primary),
                                           Qt::white, 44, 22);
            play->setObjectName(QStringLiteral("practiseThem"));
            play->setToolTip(QStringLiteral("Practise them"));
            play->setAccessibleName(QStringLiteral("Practise them"));
            const SubjectInfo subject = entry.subject;
            connect(play, &QAbstractButton::clicked, this,
                    guard([this, subject](auto&&...) { practise(subject); }, "practise mistakes"));
            row->addWidget(play);
            auto* card = new Panel(inner, QMargins(16, 14, 14, 14));
            card->setObjectName(QStringLiteral("mistakes:%1").arg(entry.subject.subjectId));
            card->setFixedWidth(320);
            wrap->addWidget(card);
        }
        children.append(cards);
    }
    auto* body = new PageBody(children, 14, this);
    body->list()->setContentsMargins(0, 4, 0, 24);
    content_ = body;
    content_->setObjectName(QStringLiteral("mistakesBody"));
    layout()->addWidget(content_);
}

} // namespace qb
