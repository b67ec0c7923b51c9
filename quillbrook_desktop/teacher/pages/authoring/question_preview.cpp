#include "quillbrook_desktop/teacher/pages/authoring/question_preview.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/qbm_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kProblemInk = 0xFFB54708;
constexpr QRgb kPaleBlue = 0xFFEAF1FF;
constexpr QRgb kDarkBlue = 0xFF1E3A8A;
constexpr QRgb kPaleGrey = 0xFFF6F7FB;
constexpr QRgb kGreen = 0xFF16A34A;
constexpr QRgb kPaleGreen = 0xFFEAF8EF;
constexpr QRgb kDarkGreen = 0xFF166534;
constexpr int kFadeMs = 160;

QbmView* markupView(const QString& name, double size, std::optional<double> height, QColor colour, bool italic = false) {
    auto* view = new QbmView;
    view->setObjectName(name);
    QbmTextStyle style = qbmStyle(Qb::text(colour).withSize(size).withHeight(height));
    if (italic) style.italic = true;
    view->setBaseStyle(style);
    return view;
}

Panel* box(QWidget* child, const QString& name, QRgb fill, QRgb border, QMargins padding = QMargins(14, 12, 14, 12)) {
    auto* panel = new Panel(child, padding, QColor::fromRgba(fill), QColor::fromRgba(border), 10);
    panel->setObjectName(name);
    return panel;
}

bool sameDiagrams(const DiagramMap& a, const DiagramMap& b) {
    if (a.size() != b.size()) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
        if (x->first != y->first || x->second.alt != y->second.alt || x->second.bytes != y->second.bytes) return false;
    return true;
}

void setShown(QWidget* widget, bool shown) {
    if (widget->isHidden() == shown) widget->setVisible(shown);
}

} // namespace

// ---- the picture --------------------------------------------------------------------

// The question's picture, 200 high, scaled to fit without cropping, with
// rounded corners. Decodes only when the bytes change.
class QuestionPreview::Picture : public QWidget {
public:
    Picture() {
        setObjectName(QStringLiteral("previewPicture"));
        setFixedHeight(200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setBytes(const QByteArray& bytes) {
        if (!pixmap_.isNull() && bytes == bytes_) return;
        bytes_ = bytes;
        pixmap_.loadFromData(bytes_);
        update();
    }
    const QPixmap& pixmap() const { return pixmap_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (pixmap_.isNull()) return;
        const QSizeF fitted = QSizeF(pixmap_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF at(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath rounded;
        rounded.addRoundedRect(at, 10, 10);
        p.setClipPath(rounded);
        p.drawPixmap(at, pixmap_, QRectF(pixmap_.rect()));
    }

private:
    QByteArray bytes_;
    QPixmap pixmap_;
};

// ---- an option ----------------------------------------------------------------------

// One option: "A." in bold, its markup, and for the right one a green
// border, a pale green ground and a check mark; a change of the right
// option fades over 160 ms.
class QuestionPreview::OptionRow : public QWidget {
public:
    OptionRow() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 12, 10);
        row->setSpacing(10);
        letter_ = new StyledLabel(QString(), Qb::text(QColor::fromRgba(palette::ink)).withSize(15.5).withWeight(700));
        row->addWidget(letter_, 0, Qt::AlignTop);
        text_ = markupView(QStringLiteral("optionText"), 15.5, std::nullopt, QColor::fromRgba(palette::ink));
        row->addWidget(text_, 1);
        check_ = new Icon(QStringLiteral("check_circle"), 20, QColor::fromRgba(kGreen));
        row->addWidget(check_, 0, Qt::AlignVCenter);
        fade_ = new QVariantAnimation(this);
        fade_->setDuration(kFadeMs);
        fade_->setStartValue(0.0);
        fade_->setEndValue(1.0);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            t_ = v.toDouble();
            update();
        });
    }

    void present(const QString& letter, const QString& markup, bool right) {
        setObjectName(QStringLiteral("previewOption-") + letter);
        letter_->setText(letter + QLatin1Char('.'));
        text_->setMarkup(markup);
        setShown(check_, right);
        if (right == right_ && letter == shownLetter_) return;
        const bool fade = !shownLetter_.isEmpty() && letter == shownLetter_ && PrefsScope::motionIfProvided(this);
        shownLetter_ = letter;
        right_ = right;
        fade_->stop();
        t_ = fade ? 0 : 1;
        if (fade) fade_->start();
        update();
    }
    void forget() { shownLetter_.clear(); }
    bool right() const { return right_; }
    QbmView* text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        // From the old look (t 0) to the current one (t 1).
        const double toRight = right_ ? t_ : 1 - t_;
        const auto mix = [toRight](QRgb plain, QRgb right) {
            const QColor a = QColor::fromRgba(plain), b = QColor::fromRgba(right);
            return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * toRight),
                                    float(a.greenF() + (b.greenF() - a.greenF()) * toRight),
                                    float(a.blueF() + (b.blueF() - a.blueF()) * toRight));
        };
        const double border = 1 + toRight;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(mix(palette::cardBorder, kGreen), border));
        p.setBrush(mix(palette::white, kPaleGreen));
        p.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 12, 12);
    }

private:
    StyledLabel* letter_ = nullptr;
    QbmView* text_ = nullptr;
    Icon* check_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    QString shownLetter_;
    bool right_ = false;
    double t_ = 1;
};

// ---- the preview --------------------------------------------------------------------

QuestionPreview::QuestionPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("questionPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new StyledLabel(QStringLiteral("HOW STUDENTS SEE IT"), Qb::label()));

    auto* inner = new QWidget;
    panelColumn_ = new QVBoxLayout(inner);
    panelColumn_->setContentsMargins(0, 0, 0, 0);
    panelColumn_->setSpacing(14);
    auto* panel = new Panel(inner, QMargins(20, 18, 20, 20));
    panel->setObjectName(QStringLiteral("previewPanel"));
    column->addWidget(panel);

    instruction_ = markupView(QStringLiteral("previewInstruction"), 15, 1.45, QColor::fromRgba(palette::ink));
    instructionBox_ = box(instruction_, QStringLiteral("instructionBox"), kPaleBlue, kPaleBlue);
    passage_ = markupView(QStringLiteral("previewPassage"), 15, 1.5, QColor::fromRgba(palette::ink));
    passageBox_ = box(passage_, QStringLiteral("passageBox"), kPaleGrey, palette::cardBorder);
    picture_ = new Picture;
    stem_ = markupView(QStringLiteral("previewStem"), 18, 1.5, QColor::fromRgba(palette::ink));
    answer_ = new StyledLabel(QString(), Qb::small());
    answer_->setObjectName(QStringLiteral("previewAnswer"));
    answer_->setWordWrap(true);
    auto* answerInner = new QWidget;
    auto* answerColumn = new QVBoxLayout(answerInner);
    answerColumn->setContentsMargins(0, 0, 0, 0);
    answerColumn->addWidget(answer_);
    answerColumn->addStretch(1);
    answerBox_ = box(answerInner, QStringLiteral("answerBox"), palette::white, palette::outline, QMargins(12, 10, 12, 10));
    for (QWidget* w : std::initializer_list<QWidget*>{instructionBox_, passageBox_, picture_, stem_, answerBox_})
        panelColumn_->addWidget(w);
    for (OptionRow*& row : options_) {
        row = new OptionRow;
        panelColumn_->addWidget(row);
    }
    explanation_ = markupView(QStringLiteral("previewExplanation"), 14.5, 1.45, QColor::fromRgba(kDarkBlue));
    explanationBox_ = box(explanation_, QStringLiteral("explanationBox"), kPaleBlue, kPaleBlue);
    panelColumn_->addWidget(explanationBox_);

    problems_ = new QWidget;
    problems_->setObjectName(QStringLiteral("previewProblems"));
    auto* problemColumn = new QVBoxLayout(problems_);
    problemColumn->setContentsMargins(4, 2, 4, 0);
    problemColumn->setSpacing(4);
    column->addWidget(problems_);
}

void QuestionPreview::present(const PreviewContent& c) {
    const TQuestion& q = c.question;
    // The views lay out again only when their markup, style or pictures change.
    const bool newDiagrams = !sameDiagrams(diagrams_, c.diagrams);
    if (newDiagrams) {
        diagrams_ = c.diagrams;
        for (QbmView* view : {instruction_, passage_, stem_, explanation_}) view->setAssets(diagrams_);
        for (OptionRow* row : options_) row->text()->setAssets(diagrams_);
    }

    const QString instruction = q.group ? q.group->instructionShown().value_or(QString()).trimmed() : QString();
    setShown(instructionBox_, !instruction.isEmpty());
    if (!instruction.isEmpty()) instruction_->setMarkup(QLatin1Char('*') + instruction + QLatin1Char('*'));
    const QString passage = q.group ? q.group->passage.value_or(QString()).trimmed() : QString();
    setShown(passageBox_, !passage.isEmpty());
    if (!passage.isEmpty()) passage_->setMarkup(passage);

    setShown(picture_, c.picture.has_value());
    if (c.picture) picture_->setBytes(*c.picture);

    const QString stem = c.stem.trimmed();
    stem_->setMarkup(stem.isEmpty() ? QStringLiteral("*Your question shows here.*") : stem);

    const bool written = q.isGap() || q.isTheory();
    setShown(answerBox_, written);
    if (q.isTheory()) {
        answerBox_->setFixedHeight(120);
        answer_->setText(QStringLiteral("The student writes here \u00b7 ") + QString::number(q.marks) +
                         (q.marks == 1 ? QStringLiteral(" mark") : QStringLiteral(" marks")));
    } else if (q.isGap()) {
        answerBox_->setFixedHeight(52);
        answer_->setText(q.answers.isEmpty() ? QStringLiteral("The student types here")
                                             : QStringLiteral("Accepted: ") + q.answers.join(QStringLiteral(", ")));
    }
    for (std::size_t i = 0; i < options_.size(); ++i) {
        OptionRow* row = options_[i];
        const bool shown = !written && qsizetype(i) < q.options.size();
        setShown(row, shown);
        if (!shown) {
            row->forget();
            continue;
        }
        const auto& [letter, markup] = q.options[qsizetype(i)];
        row->present(letter, markup, q.correct == letter);
    }
    const QString explanation = q.explanation.value_or(QString()).trimmed();
    setShown(explanationBox_, !explanation.isEmpty());
    if (!explanation.isEmpty()) explanation_->setMarkup(explanation);

    showProblems(c.problems);
}

void QuestionPreview::showProblems(const QStringList& problems) {
    if (shownProblems_ == problems) return;
    shownProblems_ = problems;
    QLayout* column = problems_->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    const auto line = [&](const QString& icon, QRgb colour, const QString& text, const TextStyle& style) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("problemLine"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        layout->addWidget(new Icon(icon, 14, QColor::fromRgba(colour)), 0, Qt::AlignTop);
        auto* label = new StyledLabel(text, style);
        label->setObjectName(QStringLiteral("problemText"));
        label->setWordWrap(true);
        layout->addWidget(label, 1);
        column->addWidget(row);
    };
    const TextStyle warning = Qb::small(QColor::fromRgba(kProblemInk)).withSize(12.5).withHeight(1.4);
    for (const QString& problem : problems) line(QStringLiteral("radio_button_unchecked"), kProblemInk, problem, warning);
    if (problems.isEmpty())
        line(QStringLiteral("check_circle"), kDarkGreen, QStringLiteral("Ready for assessments"),
             Qb::small(QColor::fromRgba(kDarkGreen)).withWeight(600));
}

} // namespace qb
