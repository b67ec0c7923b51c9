#include "quillbrook_desktop/teacher/pages/bank/assessment_preview_page.h"
#include "quillbrook_desktop/teacher/pages/bank/passages_page.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/teacher/teacher_db.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/qbm_style.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb {

namespace {

std::function<std::uint64_t()>& seeder() {
    static std::function<std::uint64_t()> s;
    return s;
}

constexpr QRgb kTint = 0xFFEFF4FF;
constexpr QRgb kShade = 0xFFF2F4F7;
constexpr QRgb kGreen = 0xFFD1FADF;

// A setting is on unless it is stored as false.
bool settingOn(const Json& settings, std::string_view key) {
    if (!settings.is_object()) return true;
    const Json& value = records::valueAt(settings, key);
    return !(value.is_boolean() && !value.get<bool>());
}

QbmView* markup(const QString& text, const DiagramMap* pictures, const TextStyle& style) {
    auto* view = new QbmView(text);
    view->setBaseStyle(qbmStyle(style));
    if (pictures) view->setAssets(*pictures);
    return view;
}

// A box with a fill and a border that takes taps: an option row or one of
// the numbered boxes.
class TapBox : public QWidget {
public:
    TapBox(QWidget* child, QColor fill, QColor border, double borderWidth, double radius, std::function<void()> onTap)
        : fill_(fill), border_(border), width_(borderWidth), radius_(radius), onTap_(std::move(onTap)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->addWidget(child);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border_, width_));
        painter.setBrush(fill_);
        const double half = width_ / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius_, radius_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    QColor fill_;
    QColor border_;
    double width_;
    double radius_;
    std::function<void()> onTap_;
};

} // namespace

PreviewQuestions previewQuestions(TeacherApp& app, const TAssessment& assessment) {
    PreviewQuestions out;
    for (const QuestionRef& ref : assessment.questions) {
        if (ref.uuid) {
            const std::optional<TQuestion> stored = app.db()->question(*ref.uuid);
            if (!stored) {
                ++out.missing;
                continue;
            }
            const TQuestion& q = *stored;
            out.pictures.insert(q.uuid, app.diagramsOf(q));
            SchoolQuestion s;
            s.uuid = q.uuid;
            s.subjectId = q.subjectId;
            s.stem = q.stem;
            for (const auto& [label, body] : q.options) s.options.append(SchoolOption{label, body, false, std::nullopt});
            s.type = q.type;
            s.marks = q.countedMarks();
            if (q.group) {
                s.instruction = q.group->instructionShown();
                s.instructionTemplate = q.group->instruction;
                s.passage = q.group->passage;
                s.groupUuid = q.group->uuid;
                if (q.groupPosition) s.groupPosition = int(*q.groupPosition);
                s.shuffleWithinGroup = q.group->shuffleWithin;
            }
            s.keepOptions = q.keepOptions;
            out.questions.append(s);
        } else if (ref.id) {
            const std::optional<Question> q = app.bank() ? app.bank()->load(*ref.id) : std::nullopt;
            if (!q) {
                ++out.missing;
                continue;
            }
            const QString key = QStringLiteral("pool-") + QString::number(q->id);
            out.pictures.insert(key, q->assets);
            SchoolQuestion s;
            s.uuid = key;
            s.packId = q->id;
            s.subjectId = q->subjectId;
            s.stem = q->stemQbm;
            QList<QuestionOption> options = q->options;
            std::stable_sort(options.begin(), options.end(),
                             [](const QuestionOption& a, const QuestionOption& b) { return a.label < b.label; });
            for (const QuestionOption& o : options) s.options.append(SchoolOption{o.label, o.bodyQbm, false, std::nullopt});
            s.instruction = q->instructionQbm;
            s.passage = q->passageBody;
            s.type = QStringLiteral("single_choice");
            s.marks = 1;
            out.questions.append(s);
        } else {
            ++out.missing;
        }
    }
    return out;
}

AssessmentPreviewPage::AssessmentPreviewPage(TeacherApp& app, TAssessment assessment, QWidget* parent)
    : QWidget(parent), app_(app), a_(std::move(assessment)) {
    setObjectName(QStringLiteral("AssessmentPreviewPage"));
    const QString title = a_.title.trimmed().isEmpty() ? QStringLiteral("Untitled") : a_.title;
    const FullPageFrame frame = fullPageFrame(this, QStringLiteral("Preview · ") + title);
    QVBoxLayout* layout = frame.column;
    QHBoxLayout* bar = frame.bar;
    heading_ = frame.title;
    another_ = new QPushButton(glyphIcon(QStringLiteral("shuffle"), QColor::fromRgba(palette::primary), 18),
                               QStringLiteral("Another student's paper"));
    another_->setObjectName(QStringLiteral("anotherPaper"));
    setButtonKind(another_, ButtonKind::text);
    connect(another_, &QPushButton::clicked, this, [this] { shuffle(); });
    bar->addWidget(another_);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("previewScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(24, 8, 24, 24);
    auto* columnBox = new QWidget;
    columnBox->setMaximumWidth(860);
    column_ = new QVBoxLayout(columnBox);
    column_->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(columnBox, 1, Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(holder);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    shuffle();
}

void AssessmentPreviewPage::setSeeder(std::function<std::uint64_t()> s) { seeder() = std::move(s); }

void AssessmentPreviewPage::shuffle() {
    PreviewQuestions made = previewQuestions(app_, a_);
    missing_ = made.missing;
    pictures_ = std::move(made.pictures);
    // A fresh generator for every paper, as a student's computer makes one.
    SeededRandom random(seeder() ? seeder()() : QRandomGenerator::global()->generate64());
    paper_ = schoolPaperBlocks(made.questions, random, settingOn(a_.settings, "shuffle_options"),
                               settingOn(a_.settings, "shuffle_questions"));
    current_ = 0;
    chosen_.clear();
    redraw();
}

QString AssessmentPreviewPage::noteText() const { return note_ ? note_->text() : QString(); }

QList<QWidget*> AssessmentPreviewPage::optionRows() const { return rows_; }

QStringList AssessmentPreviewPage::optionTexts() const {
    QStringList out;
    for (QWidget* row : rows_) {
        const auto* letter = row->findChild<StyledLabel*>(QStringLiteral("optionLetter"));
        const auto* body = row->findChild<QbmView*>(QStringLiteral("optionBody"));
        out << letter->text() + QLatin1Char(' ') + body->markup();
    }
    return out;
}

void AssessmentPreviewPage::goTo(int i) {
    if (i < 0 || i >= paper_.questions.size()) return;
    current_ = i;
    redraw();
}

void AssessmentPreviewPage::pickRow(int row) {
    if (current_ >= paper_.optionOrders.size()) return;
    const QStringList& order = paper_.optionOrders.at(current_);
    if (row < 0 || row >= order.size()) return;
    chosen_.insert(current_, order.at(row));
    redraw();
}

QWidget* AssessmentPreviewPage::questionPanel(int index) {
    const SchoolQuestion& q = paper_.questions.at(index);
    const DiagramMap* pictures = pictures_.contains(q.uuid) ? &pictures_[q.uuid] : nullptr;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QString instruction = q.instruction.value_or(QString());
    if (!instruction.isEmpty()) {
        QbmView* view = markup(QLatin1Char('*') + instruction + QLatin1Char('*'), pictures, Qb::text());
        view->setObjectName(QStringLiteral("instruction"));
        column->addWidget(new Panel(view, QMargins(12, 10, 12, 10), QColor::fromRgba(kTint), QColor::fromRgba(kTint), 12));
    }
    const QString passage = q.passage.value_or(QString());
    if (!passage.isEmpty()) {
        QbmView* view = markup(passage, pictures, Qb::text());
        view->setObjectName(QStringLiteral("passage"));
        column->addWidget(new Panel(view, QMargins(12, 10, 12, 10), QColor::fromRgba(kShade),
                                    QColor::fromRgba(palette::cardBorder), 12));
    }
    TextStyle large = Qb::text();
    large.size = 18;
    QbmView* stem = markup(q.stem, pictures, large);
    stem->setObjectName(QStringLiteral("stem"));
    column->addWidget(stem);

    rows_.clear();
    if (q.type == QLatin1String("single_choice")) {
        const QStringList& order = paper_.optionOrders.value(index);
        const std::optional<QString> picked =
            chosen_.contains(index) ? std::optional<QString>(chosen_.value(index)) : std::nullopt;
        for (int i = 0; i < order.size(); ++i) {
            QString body;
            for (const SchoolOption& o : q.options)
                if (o.label == order[i]) body = o.body;
            auto* inner = new QWidget;
            auto* line = new QHBoxLayout(inner);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(10);
            auto* letter = new StyledLabel(QString(QChar(u'A' + i)) + QLatin1Char('.'), Qb::title(), inner);
            letter->setObjectName(QStringLiteral("optionLetter"));
            line->addWidget(letter, 0, Qt::AlignTop);
            QbmView* text = markup(body, pictures, Qb::text());
            text->setObjectName(QStringLiteral("optionBody"));
            line->addWidget(text, 1);
            const bool isPicked = picked == order[i];
            auto* row = new TapBox(inner, QColor::fromRgba(isPicked ? kTint : palette::white),
                                   QColor::fromRgba(isPicked ? palette::primary : palette::cardBorder), isPicked ? 2 : 1,
                                   12, [this, i] { pickRow(i); });
            row->setObjectName(QStringLiteral("optionRow"));
            rows_.append(row);
            column->addWidget(row);
        }
    } else {
        const bool theory = q.type == QLatin1String("theory");
        auto* hint = new StyledLabel(theory ? QStringLiteral("The student writes here · ") + QString::number(q.marks, 'f', 1) +
                                                  QStringLiteral(" marks")
                                            : QStringLiteral("The student types the answer here"),
                                     Qb::small());
        hint->setObjectName(QStringLiteral("answerHint"));
        auto* box = new Panel(hint, QMargins(12, 10, 12, 10), QColor::fromRgba(palette::white),
                              QColor::fromRgba(palette::outline), 10);
        box->setObjectName(QStringLiteral("answerBox"));
        box->setFixedHeight(theory ? 120 : 52);
        column->addWidget(box);
    }
    return new Panel(content, QMargins(20, 18, 20, 18));
}

void AssessmentPreviewPage::redraw() {
    // Redraws start from taps inside the content: it goes at the next turn.
    if (content_) {
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    note_ = nullptr;
    previous_ = nullptr;
    next_ = nullptr;
    rows_.clear();
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("previewContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column_->addWidget(content_);
    const auto n = paper_.questions.size();
    if (n == 0) {
        note_ = new StyledLabel(missing_ == 0 ? QStringLiteral("No questions yet.")
                                              : QStringLiteral("Its questions are not on this computer yet: sync, then preview."),
                                Qb::text(QColor::fromRgba(palette::muted)), content_);
        note_->setObjectName(QStringLiteral("emptyLine"));
        note_->setAlignment(Qt::AlignCenter);
        column->addSpacing(40);
        column->addWidget(note_);
        return;
    }
    QString note = QStringLiteral("This is how one student sees it");
    if (settingOn(a_.settings, "shuffle_questions")) note += QStringLiteral(": the order is shuffled for each student");
    note += QStringLiteral(". Nothing is recorded.");
    if (missing_ >= 1)
        note += QLatin1Char(' ') + QString::number(missing_) +
                QStringLiteral(" questions are not on this computer and are left out here.");
    note_ = new StyledLabel(note, Qb::text());
    note_->setObjectName(QStringLiteral("previewNote"));
    note_->setWordWrap(true);
    column->addWidget(new Panel(note_, QMargins(14, 10, 14, 10), QColor::fromRgba(kTint), QColor::fromRgba(kTint), 14));

    column->addWidget(questionPanel(current_));

    auto* steps = new QHBoxLayout;
    previous_ = new QPushButton(glyphIcon(QStringLiteral("chevron_left"), QColor::fromRgba(palette::primary), 18),
                                QStringLiteral("Previous"));
    previous_->setObjectName(QStringLiteral("previous"));
    setButtonKind(previous_, ButtonKind::outlined);
    previous_->setEnabled(current_ > 0);
    connect(previous_, &QPushButton::clicked, this, [this] { goTo(current_ - 1); });
    steps->addWidget(previous_);
    steps->addStretch(1);
    auto* where = new StyledLabel(QStringLiteral("Question ") + QString::number(current_ + 1) + QStringLiteral(" of ") +
                                      QString::number(n),
                                  Qb::text());
    where->setObjectName(QStringLiteral("whereLine"));
    steps->addWidget(where);
    steps->addStretch(1);
    next_ = new QPushButton(glyphIcon(QStringLiteral("chevron_right"), Qt::white, 18), QStringLiteral("Next"));
    next_->setObjectName(QStringLiteral("next"));
    setButtonKind(next_, ButtonKind::filled);
    next_->setEnabled(current_ < n - 1);
    connect(next_, &QPushButton::clicked, this, [this] { goTo(current_ + 1); });
    steps->addWidget(next_);
    column->addLayout(steps);

    auto* boxes = new QWidget;
    boxes->setObjectName(QStringLiteral("questionBoxes"));
    auto* wrap = new WrapLayout(6, 6, boxes);
    for (int i = 0; i < n; ++i) {
        const bool here = i == current_;
        auto* number = new StyledLabel(QString::number(i + 1), Qb::small(here ? QColor(Qt::white) : QColor::fromRgba(palette::ink)));
        number->setAlignment(Qt::AlignCenter);
        const QRgb fill = here ? palette::primary : chosen_.contains(i) ? kGreen : palette::white;
        auto* box = new TapBox(number, QColor::fromRgba(fill), QColor::fromRgba(here ? palette::primary : palette::cardBorder),
                               1, 8, [this, i] { goTo(i); });
        box->setObjectName(QStringLiteral("numberBox"));
        box->setProperty("picked", chosen_.contains(i));
        box->layout()->setContentsMargins(6, 4, 6, 4);
        box->setMinimumWidth(34);
        wrap->addWidget(box);
    }
    column->addWidget(boxes);
}

} // namespace qb
