#include "quillbrook_desktop/teacher/pages/authoring/question_section.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr QRgb kMissingAmber = 0xFFB54708;

// The handle a line is dragged by: pressed, then released over the list.
class DragHandle : public QWidget {
public:
    DragHandle(int index, QuestionLines* list) : index_(index), list_(list) {
        setObjectName(QStringLiteral("dragHandle"));
        setCursor(Qt::OpenHandCursor);
        setFixedSize(22, 30);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new Icon(QStringLiteral("drag_indicator"), 20, QColor::fromRgba(palette::muted)));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) setCursor(Qt::ClosedHandCursor);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        setCursor(Qt::OpenHandCursor);
        if (event->button() != Qt::LeftButton) return;
        list_->dropAt(index_, list_->mapFromGlobal(event->globalPosition().toPoint()).y());
    }

private:
    int index_;
    QuestionLines* list_;
};

// A question's text in its line, cut off below kStemHeight, but never
// through a formula that starts above the cut: a display fraction keeps its
// denominator.
class StemView : public QbmView {
public:
    static constexpr int kStemHeight = 48;
    using QbmView::QbmView;

    int heightForWidth(int width) const override {
        const int full = QbmView::heightForWidth(width);
        if (full <= kStemHeight) return full;
        qreal cut = kStemHeight;
        for (const QbmFragment& f : layoutAt(std::max(width, 1)).fragments)
            if (f.kind == QbmFragment::Kind::Math && f.rect.top() < kStemHeight) cut = std::max(cut, f.rect.bottom());
        return std::min(full, int(std::ceil(cut)));
    }
};

QWidget* chip(const QString& text, const QString& icon, QRgb ink, const char* name) {
    auto* box = new QWidget;
    box->setObjectName(QString::fromUtf8(name));
    box->setStyleSheet(QStringLiteral("QWidget#%1{border:1px solid %2;border-radius:10px;}")
                           .arg(QString::fromUtf8(name), QColor::fromRgba(ink).name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    if (!icon.isEmpty()) row->addWidget(new Icon(icon, 14, QColor::fromRgba(ink)));
    auto* label = new StyledLabel(text, Qb::small(QColor::fromRgba(ink)));
    label->setObjectName(QStringLiteral("chipText"));
    row->addWidget(label);
    return box;
}

} // namespace

QList<QuestionLineData> questionLines(TeacherApp& app, const TAssessment& a) {
    QList<qint64> ids;
    for (const QuestionRef& ref : a.questions)
        if (!ref.uuid && ref.id) ids << *ref.id;
    QHash<qint64, Question> past;
    if (!ids.isEmpty() && app.bank())
        for (const Question& q : app.bank()->loadMany(ids)) past.insert(q.id, q);

    QList<QuestionLineData> lines;
    for (qsizetype i = 0; i < a.questions.size(); ++i) {
        const QuestionRef& ref = a.questions[i];
        QuestionLineData line{ref, i + 1};
        if (ref.uuid) {
            const std::optional<TQuestion> q = app.db() ? app.db()->question(*ref.uuid) : std::nullopt;
            line.missing = !q;
            line.source = QStringLiteral("Bank \u00b7 ");
            if (q) {
                line.text = q->stem;
                if (q->authorId) line.source += app.authorName(q->authorId);
                line.answer = q->answerLine();
                line.draft = q->status == QLatin1String("retired") ||
                             (q->dirty ? !q->localProblems().isEmpty() : q->status != QLatin1String("approved"));
            }
        } else {
            const auto found = ref.id ? past.constFind(*ref.id) : past.constEnd();
            line.missing = found == past.constEnd();
            line.source = QStringLiteral("Quillbrook");
            if (!line.missing) {
                line.text = found->stemQbm;
                if (!found->source().isEmpty()) line.source += QStringLiteral(" \u00b7 ") + found->source();
                if (const std::optional<QString> right = found->correctLabel())
                    line.answer = *right + QStringLiteral(" is right");
            }
        }
        lines << line;
    }
    return lines;
}

QList<QuestionRef> movedQuestion(QList<QuestionRef> refs, int from, int gap) {
    if (from < 0 || from >= refs.size() || gap < 0 || gap > refs.size()) return refs;
    const QuestionRef taken = refs.takeAt(from);
    refs.insert(from < gap ? gap - 1 : gap, taken);
    return refs;
}

QuestionLines::QuestionLines(std::function<void(int, int)> move, QWidget* parent)
    : QWidget(parent), move_(std::move(move)) {
    setObjectName(QStringLiteral("questionLines"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
}

void QuestionLines::addLine(QWidget* line) {
    lines_ << line;
    layout()->addWidget(line);
}

int QuestionLines::gapAt(int y) const {
    int gap = 0;
    for (QWidget* line : lines_)
        if (y > line->geometry().center().y()) ++gap;
    return gap;
}

void QuestionLines::dropAt(int from, int y) {
    if (move_) move_(from, gapAt(y));
}

QWidget* questionSection(TeacherApp& app, const TAssessment& a, bool mayChange, const EditStep& edit,
                         std::function<void(const QuestionRef&)> onChange, QWidget* addButtons, QWidget* preview) {
    const bool editable = mayChange && !a.locked;
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("questionList"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // The header.
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(8);
    auto* first = new QHBoxLayout;
    auto* count = new StyledLabel(QStringLiteral("Questions \u00b7 %1").arg(a.questions.size()), Qb::title());
    count->setObjectName(QStringLiteral("questionCount"));
    first->addWidget(count);
    first->addStretch(1);
    if (preview && !a.questions.isEmpty())
        first->addWidget(preview);
    else
        delete preview;
    if (a.locked) first->addWidget(chip(QStringLiteral("Fixed: students have sat it"), QStringLiteral("lock"), kMissingAmber, "lockedChip"));
    headerColumn->addLayout(first);
    if (editable) {
        if (addButtons) headerColumn->addWidget(addButtons);
        bool theory = false;
        for (const QuestionRef& ref : a.questions)
            if (ref.uuid)
                if (const std::optional<TQuestion> q = app.question(*ref.uuid); q && q->isTheory()) theory = true;
        if (theory) {
            auto* note = new StyledLabel(QStringLiteral("Theory questions always come after the objectives, as students see them."),
                                         Qb::small());
            note->setObjectName(QStringLiteral("theoryNote"));
            note->setWordWrap(true);
            headerColumn->addWidget(note);
        }
    } else {
        delete addButtons;
    }
    column->addWidget(new Panel(header));

    if (a.questions.isEmpty()) {
        auto* empty = new StyledLabel(QStringLiteral("No questions yet. Add some from the school's bank, Quillbrook past "
                                                     "questions, or write new ones."),
                                      Qb::text());
        empty->setObjectName(QStringLiteral("noQuestions"));
        empty->setWordWrap(true);
        column->addWidget(new Panel(empty));
        column->addStretch(1);
        return section;
    }

    auto* list = new QuestionLines([edit, editable](int from, int gap) {
        if (!editable) return;
        edit([from, gap](TAssessment& w) { w.questions = movedQuestion(w.questions, from, gap); });
    });
    const QList<QuestionLineData> lines = questionLines(app, a);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QuestionLineData& data = lines[i];
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("questionLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        if (editable) row->addWidget(new DragHandle(int(i), list), 0, Qt::AlignTop);
        auto* badge = new StyledLabel(QString::number(data.number), Qb::text(QColor::fromRgba(palette::ink)));
        badge->setObjectName(QStringLiteral("numberBadge"));
        badge->setFixedSize(30, 30);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background:%1;border-radius:15px;").arg(QColor::fromRgba(palette::page).name()));
        row->addWidget(badge, 0, Qt::AlignTop);
        auto* body = new QVBoxLayout;
        body->setSpacing(4);
        if (data.missing) {
            auto* missing = new StyledLabel(QStringLiteral("Not on this computer: download the subject, or sync, to see it."),
                                            Qb::text(QColor::fromRgba(kMissingAmber)));
            missing->setObjectName(QStringLiteral("missingText"));
            missing->setWordWrap(true);
            body->addWidget(missing);
        } else {
            const QString text = withoutPictureLines(data.text.value_or(QString()));
            auto* view = new StemView(text.isEmpty() ? QStringLiteral("*No question text yet*") : text);
            view->setObjectName(QStringLiteral("questionText"));
            body->addWidget(view);
        }
        auto* under = new QHBoxLayout;
        auto* source = new StyledLabel(data.answer ? data.source + QStringLiteral(" \u00b7 ") + *data.answer : data.source,
                                       Qb::small());
        source->setObjectName(QStringLiteral("sourceLine"));
        source->setElide(Qt::ElideRight);
        under->addWidget(source, 1);
        if (data.draft) under->addWidget(chip(QStringLiteral("Draft"), QString(), kMissingAmber, "draftChip"));
        body->addLayout(under);
        row->addLayout(body, 1);
        if (editable && !data.missing && onChange) {
            auto* change = new QPushButton(glyphIcon(QStringLiteral("edit"), QColor::fromRgba(palette::primary), 18), QString());
            change->setObjectName(QStringLiteral("changeButton"));
            change->setToolTip(QStringLiteral("Change it (as your own copy)"));
            setButtonKind(change, ButtonKind::text);
            QObject::connect(change, &QPushButton::clicked, change, [onChange, ref = data.ref] { onChange(ref); });
            row->addWidget(change, 0, Qt::AlignTop);
        }
        if (editable) {
            auto* remove = new QPushButton(glyphIcon(QStringLiteral("close"), QColor::fromRgba(palette::muted), 18), QString());
            remove->setObjectName(QStringLiteral("removeButton"));
            remove->setToolTip(QStringLiteral("Take it out"));
            setButtonKind(remove, ButtonKind::text);
            QObject::connect(remove, &QPushButton::clicked, remove, [edit, ref = data.ref] {
                edit([ref](TAssessment& w) { w.questions.removeAll(ref); });
            });
            row->addWidget(remove, 0, Qt::AlignTop);
        }
        list->addLine(new Panel(line, QMargins(10, 10, 10, 10)));
    }
    column->addWidget(list);
    column->addStretch(1);
    return section;
}

} // namespace qb
