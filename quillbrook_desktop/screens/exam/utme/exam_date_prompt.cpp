#include "quillbrook_desktop/screens/exam/utme/exam_date_prompt.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/ui/button_kind.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/utme/utme_palette.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QCalendarWidget>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace qb {

const QList<ExamBodyChoice>& examBodyChoices() {
    static const QList<ExamBodyChoice> choices{
        {QStringLiteral("JAMB"), QStringLiteral("UTME (JAMB)")},
        {QStringLiteral("WAEC"), QStringLiteral("WASSCE (WAEC)")},
        {QStringLiteral("NECO"), QStringLiteral("NECO SSCE")},
    };
    return choices;
}

QString examDateText(const QDate& date) { return QLocale(QLocale::English).toString(date, QStringLiteral("d MMM yyyy")); }

namespace {

using namespace utme;

constexpr int kPromptRise = 12;

// The blue-to-violet ground of the card.
class PromptGradientCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient ground(QPointF(0, 0), QPointF(width(), height()));
        ground.setColorAt(0, QColor::fromRgba(kBlue));
        ground.setColorAt(1, QColor::fromRgba(kViolet));
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(rect()), 20, 20);
    }
};

} // namespace

// ---- DatePulse ----

DatePulse::DatePulse(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("datePulse"));
    // Room for the glow's 10 units on every side.
    setFixedSize(kTile + 20, kTile + 20);
}

bool DatePulse::pulsing() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

void DatePulse::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (animation_ || !PrefsScope::motionIfProvided(this)) return;
    // Always from the start, never in reverse.
    animation_ = animate(this, kCycleMs, QEasingCurve::OutQuad, [this](double t) {
        phase_ = t;
        update();
    }, -1);
}

void DatePulse::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(10, 10, kTile, kTile);
    p.setPen(Qt::NoPen);
    if (animation_) {
        const double spread = 10 * phase_;
        QColor glow(Qt::white);
        glow.setAlphaF(float((1 - phase_) * 0.35));
        p.setBrush(glow);
        p.drawRoundedRect(tile.adjusted(-spread, -spread, spread, spread), 14 + spread, 14 + spread);
    }
    QColor ground(Qt::white);
    ground.setAlphaF(0.18f);
    p.setBrush(ground);
    p.drawRoundedRect(tile, 14, 14);
    paintIcon(p, tile.adjusted(11, 11, -11, -11), QStringLiteral("calendar_month"), Qt::white);
}

// ---- ExamDatePicker ----

ExamDatePicker::ExamDatePicker(QDate first, QDate last, QDate shown, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("examDatePicker"));
    setWindowTitle(QStringLiteral("Choose the date"));
    calendar_ = new QCalendarWidget;
    calendar_->setObjectName(QStringLiteral("examCalendar"));
    calendar_->setLocale(QLocale(QLocale::English));
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setDateRange(first, last);
    calendar_->setSelectedDate(shown);
    calendar_->setCurrentPage(shown.year(), shown.month());
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    setButtonKind(cancel, ButtonKind::text);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("pickerOk"));
    setButtonKind(ok, ButtonKind::filled);
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(namedText(QStringLiteral("Choose the date"), Qb::title()));
    layout->addWidget(calendar_);
    layout->addWidget(rowOf({nullptr, cancel, ok}, 8));
}

// ---- ExamDateDialog ----

ExamDateDialog::ExamDateDialog(const Clock& clock, QWidget* parent) : QDialog(parent), clock_(clock) {
    setObjectName(QStringLiteral("examDateDialog"));
    setWindowTitle(QStringLiteral("Your exam"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(16);
    layout->addWidget(namedText(QStringLiteral("Your exam"), Qb::h2(), QStringLiteral("dialogTitle")));

    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(8, 8, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const ExamBodyChoice& choice : examBodyChoices()) {
        auto* chip = new ChoiceChip(choice.label);
        chip->setObjectName(QStringLiteral("body:") + choice.key);
        const QString key = choice.key;
        connect(chip, &QAbstractButton::clicked, this, guard([this, key](auto&&...) { chooseBody(key); }, "exam body"));
        chips_.append(chip);
        wrap->addWidget(chip);
    }
    layout->addWidget(chips);

    auto* dateButton = new BoxButton(QStringLiteral("Choose the date"), QStringLiteral("calendar_month"),
                                     QColor(Qt::transparent), QColor::fromRgba(kBlue), true, 44);
    dateButton->setObjectName(QStringLiteral("dateButton"));
    dateButton_ = dateButton;
    connect(dateButton, &QAbstractButton::clicked, this,
            guard([this](auto&&...) { spawn(openPicker(), "exam date picker"); }, "exam date picker"));
    layout->addWidget(dateButton);

    auto* notNow = new QPushButton(QStringLiteral("Not now"));
    notNow->setObjectName(QStringLiteral("notNow"));
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("saveDate"));
    save->setDefault(true);
    save_ = save;
    connect(notNow, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(rowOf({nullptr, notNow, save}, 8));
    setMinimumWidth(420);
    refresh();
}

QDate ExamDateDialog::firstDate() const {
    // Tomorrow by the school's calendar (Lagos), whatever the computer's zone.
    return lagos(clock_.nowUtc()).date().addDays(1);
}

void ExamDateDialog::chooseBody(const QString& key) {
    body_ = key;
    refresh();
}

void ExamDateDialog::pickDate(const QDate& date) {
    date_ = date;
    refresh();
}

QCoro::Task<void> ExamDateDialog::openPicker() {
    QPointer self(this);
    auto* picker = new ExamDatePicker(firstDate(), lastDate(), shownFirst(), this);
    QPointer<ExamDatePicker> pickerRef(picker);
    auto picked = std::make_shared<std::optional<QDate>>();
    connect(picker, &QDialog::accepted, picker, [picker, picked] { *picked = picker->calendar()->selectedDate(); });
    const int result = co_await awaitDialog(picker);
    if (!self || result != QDialog::Accepted || !*picked) co_return;
    pickDate(**picked);
}

void ExamDateDialog::done(int result) {
    if (result == QDialog::Accepted) {
        if (!date_) return; // "Save" waits for a date
        *answer_ = Answer{body_, *date_};
    }
    QDialog::done(result);
}

void ExamDateDialog::refresh() {
    for (QAbstractButton* chip : chips_) chip->setChecked(chip->objectName() == QStringLiteral("body:") + body_);
    dateButton_->setText(date_ ? examDateText(*date_) : QStringLiteral("Choose the date"));
    dateButton_->updateGeometry();
    dateButton_->update();
    save_->setEnabled(date_.has_value());
}

// ---- ExamDatePrompt ----

ExamDatePrompt::ExamDatePrompt(const Clock* clock, QWidget* parent)
    : QWidget(parent), clock_(clock ? *clock : Clock::system()) {
    setObjectName(QStringLiteral("examDatePrompt"));
    auto* card = new PromptGradientCard;
    card->setObjectName(QStringLiteral("examDateCard"));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(22, 104, 255, 60));
    card->setGraphicsEffect(shadow);

    TextStyle title = Qb::title(Qt::white);
    title.weight = 700;
    auto* texts = columnOf({namedText(QStringLiteral("When is your exam?"), title, QStringLiteral("promptTitle")),
                            namedText(QStringLiteral("Set it once. We count down the days, tell you whether you are on "
                                                     "pace, and point your study guide at that exam's own past questions."),
                                      Qb::small(QColor(255, 255, 255, 220)), QStringLiteral("promptText"), true)},
                           4);
    auto* button = new BoxButton(QStringLiteral("Set my exam date"), QStringLiteral("calendar_month"),
                                 QColor::fromRgba(kYellow), QColor::fromRgba(palette::ink), false, 44);
    button->setObjectName(QStringLiteral("setExamDate"));
    connect(button, &QAbstractButton::clicked, this,
            guard([this](auto&&...) { spawn(ask(this, clock_), "exam date"); }, "exam date"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 18, 12);
    row->setSpacing(14);
    row->addWidget(new DatePulse);
    row->addWidget(texts, 1);
    row->addWidget(button);
    card_ = card;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
}

void ExamDatePrompt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (!PrefsScope::motionIfProvided(this)) return;
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    setEntry(0);
    entryAnimation_ = animate(this, kEntryMs, QEasingCurve::OutCubic, [this](double t) { setEntry(t); });
    connect(entryAnimation_, &QVariantAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
}

void ExamDatePrompt::setEntry(double value) {
    entry_ = value;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect())) effect->setOpacity(value);
    const int offset = int(std::round(kPromptRise * (1 - value)));
    layout()->setContentsMargins(0, offset, 0, 0);
}

QCoro::Task<void> ExamDatePrompt::ask(QWidget* caller, const Clock& clock) {
    // Taken before the dialog: the card may be gone when it closes.
    QPointer<StudyApp> app = AppScope::maybeRead(caller);
    QPointer<QWidget> window = caller->window();
    auto* dialog = new ExamDateDialog(clock, window);
    const auto answer = dialog->answer();
    co_await awaitDialog(dialog);
    if (!*answer || !app) co_return;
    const auto show = [&](const QString& message) {
        if (window) showMessageToast(message, nullptr, kMessageToastMs);
    };
    try {
        co_await app->setExamDate((*answer)->examBody, (*answer)->date);
    } catch (const OfflineException&) {
        show(QStringLiteral("Connect to the internet to save your exam date."));
        co_return;
    } catch (const ApiException& e) {
        show(e.message());
        co_return;
    }
    show(QStringLiteral("Exam date saved: your countdown and study guide follow it."));
}

} // namespace qb
