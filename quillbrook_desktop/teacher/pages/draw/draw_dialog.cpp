#include "quillbrook_desktop/teacher/pages/draw/draw_dialog.h"

#include "quillbrook/core/notifier.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace qb {

namespace {

constexpr QRgb kAmber = 0xFFB54708;
constexpr QRgb kGrey = 0xFF5F6690;
constexpr int kChipsHeight = 220;

std::function<std::uint64_t()>& seeder() {
    static std::function<std::uint64_t()> s;
    return s;
}

QWidget* labelled(const QString& label, QWidget* control) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new StyledLabel(label, Qb::small(), box));
    column->addWidget(control);
    return box;
}

} // namespace

void DrawDialog::setSeeder(std::function<std::uint64_t()> s) { seeder() = std::move(s); }

DrawDialog::DrawDialog(TeacherApp& app, qint64 subjectId, QSet<QuestionRef> inAssessment, QWidget* parent)
    : QDialog(parent), app_(app), subjectId_(subjectId), in_(std::move(inAssessment)) {
    setObjectName(QStringLiteral("drawDialog"));
    setWindowTitle(QStringLiteral("Draw questions at random"));
    setMinimumWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(QStringLiteral("Draw questions at random"), Qb::title(), this));
    auto* intro = new StyledLabel(QStringLiteral("Drawn once, now: they go into the assessment like questions you "
                                                 "picked, and every student gets the same ones (shuffled if you shuffle)."),
                                  Qb::text(), this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    count_ = new QLineEdit(QStringLiteral("20"), this);
    count_->setObjectName(QStringLiteral("drawCount"));
    count_->setAccessibleName(QStringLiteral("How many"));
    count_->setInputMethodHints(Qt::ImhDigitsOnly);
    count_->setFixedWidth(110);
    controls->addWidget(labelled(QStringLiteral("How many"), count_), 0, Qt::AlignBottom);
    level_ = new QComboBox(this);
    level_->setObjectName(QStringLiteral("drawLevel"));
    level_->setAccessibleName(QStringLiteral("Class level"));
    level_->addItem(QStringLiteral("Any"));
    for (const QString& level : drawLevels()) level_->addItem(level, level);
    controls->addWidget(labelled(QStringLiteral("Class level"), level_), 0, Qt::AlignBottom);
    source_ = new QComboBox(this);
    source_->setObjectName(QStringLiteral("drawSource"));
    source_->setAccessibleName(QStringLiteral("Source"));
    source_->addItem(QStringLiteral("Ours and past questions"), drawsource::both);
    source_->addItem(QStringLiteral("Our school's bank"), drawsource::school);
    source_->addItem(QStringLiteral("Quillbrook past questions"), drawsource::pool);
    controls->addWidget(labelled(QStringLiteral("Source"), source_), 1, Qt::AlignBottom);
    column->addLayout(controls);

    column->addWidget(new StyledLabel(QStringLiteral("TOPICS (none ticked: any topic)"), Qb::label(), this));
    chips_ = new QWidget;
    chips_->setObjectName(QStringLiteral("drawTopics"));
    chipWrap_ = new WrapLayout(8, 8, chips_);
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(chips_);
    area->viewport()->setAutoFillBackground(false);
    chips_->setAutoFillBackground(false);
    chipArea_ = area;
    column->addWidget(area);
    noTopics_ = new StyledLabel(QStringLiteral("No topics yet: questions in this subject have none, or none are on this computer."),
                                Qb::small(), this);
    noTopics_->setObjectName(QStringLiteral("drawNoTopics"));
    noTopics_->setWordWrap(true);
    column->addWidget(noTopics_);

    countLine_ = new StyledLabel(QString(), Qb::text(), this);
    countLine_->setObjectName(QStringLiteral("drawCountLine"));
    countLine_->setWordWrap(true);
    column->addWidget(countLine_);

    // Past questions come with the subject's download: offered here, since
    // "Only 0 questions match" alone does not say why.
    missingRow_ = new QWidget(this);
    auto* missingLayout = new QHBoxLayout(missingRow_);
    missingLayout->setContentsMargins(0, 0, 0, 0);
    missingLayout->setSpacing(12);
    missing_ = new StyledLabel(QString(), Qb::text(QColor::fromRgba(kAmber)), missingRow_);
    missing_->setObjectName(QStringLiteral("drawPastMissing"));
    missing_->setWordWrap(true);
    missingLayout->addWidget(missing_, 1);
    download_ = new QPushButton(QStringLiteral("Download it"), missingRow_);
    download_->setObjectName(QStringLiteral("drawDownload"));
    setButtonKind(download_, ButtonKind::outlined);
    download_->setAutoDefault(false);
    missingLayout->addWidget(download_, 0, Qt::AlignVCenter);
    column->addWidget(missingRow_);
    connect(download_, &QPushButton::clicked, this, [this] {
        QSet<qint64> subjects = app_.downloadSubjects();
        subjects.insert(subjectId_);
        app_.setDownloadSubjects(subjects);
        redraw();
    });
    // The download coming in (its packs installed) brings its questions
    // into the draw.
    poolHere_ = pastQuestionsOnComputer(app_, subjectId_);
    connect(&app_, &Notifier::changed, this, [this] {
        if (poolHere_ == pastQuestionsOnComputer(app_, subjectId_)) return;
        poolHere_ = !poolHere_;
        redraw();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("drawCancel"));
    setButtonKind(cancel_, ButtonKind::text);
    cancel_->setAutoDefault(false);
    draw_ = new QPushButton(this);
    draw_->setObjectName(QStringLiteral("drawButton"));
    setButtonKind(draw_, ButtonKind::filled);
    draw_->setAutoDefault(false);
    buttons->addWidget(cancel_);
    buttons->addWidget(draw_);
    column->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(draw_, &QPushButton::clicked, this, [this] { drawNow(); });
    connect(count_, &QLineEdit::textChanged, this, [this] { redraw(); });
    connect(level_, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(source_, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    redraw();
}

QList<ChoiceChip*> DrawDialog::topicChips() const {
    QList<ChoiceChip*> out;
    for (int i = 0; i < chipWrap_->count(); ++i)
        if (auto* chip = qobject_cast<ChoiceChip*>(chipWrap_->itemAt(i)->widget())) out.append(chip);
    return out;
}

void DrawDialog::tickTopic(const QString& topic, bool ticked) {
    if (ticked) topics_.insert(topic);
    else topics_.remove(topic);
    redraw();
}

void DrawDialog::redraw() {
    const QList<DrawCandidate> candidates = drawCandidates(app_, subjectId_, in_, source_->currentData().toString());
    const QStringList topics = drawTopics(candidates);
    const QVariant level = level_->currentData();
    matching_ = drawMatching(candidates, level.isValid() ? std::optional<QString>(level.toString()) : std::nullopt, topics_);
    wanted_ = drawWanted(count_->text());

    while (QLayoutItem* item = chipWrap_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& topic : topics) {
        auto* chip = new ChoiceChip(topic, chips_);
        chip->setCheckable(true);
        chip->setChecked(topics_.contains(topic));
        // Ticking redraws the chips, so the chip goes only after its click.
        connect(chip, &ChoiceChip::toggled, this, [this, topic](bool on) {
            QMetaObject::invokeMethod(this, [this, topic, on] { tickTopic(topic, on); }, Qt::QueuedConnection);
        });
        chipWrap_->addWidget(chip);
        chip->show(); // counted by the wrap's height at once
    }
    chipArea_->setVisible(!topics.isEmpty());
    fitChips();
    noTopics_->setVisible(topics.isEmpty());

    const int m = int(matching_.size());
    const DrawCountLine line = drawCountLine(m, wanted_);
    countLine_->setText(line.text);
    countLine_->setTextStyle(Qb::text(QColor::fromRgba(line.warns ? kAmber : kGrey)));
    draw_->setText(QStringLiteral("Draw %1").arg(std::min(wanted_, m)));
    draw_->setEnabled(wanted_ > 0 && m > 0);

    const bool takesPast = source_->currentData().toString() != drawsource::school;
    const bool missing = takesPast && !pastQuestionsOnComputer(app_, subjectId_);
    if (missing) {
        const bool asked = app_.downloadSubjects().contains(subjectId_);
        const QString subject = app_.subjectName(subjectId_);
        missing_->setText(asked ? subject + QStringLiteral(" is downloading: its past questions can be drawn once it is in.")
                                : QStringLiteral("Quillbrook past questions of ") + subject +
                                      QStringLiteral(" are not on this computer yet. Download the subject (it needs the "
                                                     "internet once) to draw from them."));
        download_->setVisible(!asked);
    }
    missingRow_->setVisible(missing);
}

void DrawDialog::fitChips() {
    // As tall as its chips, up to 220; past that the chips scroll.
    const int chipWidth = std::max(chipArea_->width(), minimumWidth() - 48);
    chipArea_->setFixedHeight(std::min(kChipsHeight, chipWrap_->heightForWidth(chipWidth) + 2));
}

void DrawDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitChips();
}

void DrawDialog::drawNow() {
    // A fresh generator for every draw; no seed is kept, so no draw repeats.
    SeededRandom random(seeder() ? seeder()() : QRandomGenerator::global()->generate64());
    drawn_ = drawFrom(matching_, wanted_, random);
    accept();
}

QCoro::Task<std::optional<QList<QuestionRef>>> DrawDialog::draw(QWidget* context, TeacherApp& app, qint64 subjectId,
                                                                QSet<QuestionRef> inAssessment) {
    auto* dialog = new DrawDialog(app, subjectId, std::move(inAssessment), context);
    auto drawn = std::make_shared<QList<QuestionRef>>();
    connect(dialog, &QDialog::accepted, dialog, [dialog, drawn] { *drawn = dialog->drawn(); });
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted) co_return std::nullopt;
    co_return *drawn;
}

} // namespace qb
