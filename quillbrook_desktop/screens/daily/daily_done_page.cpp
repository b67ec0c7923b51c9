#include "quillbrook_desktop/screens/daily/daily_done_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/daily/daily_parts.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/flame.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace qb {

namespace {

constexpr QRgb kDoneOrange = 0xFFFF9F1C;
constexpr double kCircle = 150;
constexpr double kFlame = 92;

// The 150 px circle with the flame, growing from 0.3 to full size over
// 700 ms on an elastic curve when motion is on. While it grows the circle
// draws the flame itself at its scale; the swaying Flame takes over once it
// stands at full size.
class FlameBurst : public QWidget {
public:
    FlameBurst() {
        setObjectName(QStringLiteral("flameBurst"));
        setFixedSize(int(kCircle), int(kCircle));
        flame_ = new Flame(kFlame, QColor::fromRgba(kDoneOrange), this);
        flame_->setGeometry(int((kCircle - kFlame) / 2), int((kCircle - kFlame) / 2), int(kFlame), int(kFlame));
    }
    // Once, when the page opens with motion on.
    void grow() {
        if (grow_) return;
        scale_ = 0.3;
        flame_->hide();
        grow_ = new QVariantAnimation(this);
        grow_->setStartValue(0.3);
        grow_->setEndValue(1.0);
        grow_->setDuration(700);
        grow_->setEasingCurve(QEasingCurve::OutElastic);
        connect(grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            scale_ = v.toDouble();
            update();
        });
        connect(grow_, &QVariantAnimation::finished, this, [this] {
            scale_ = 1;
            flame_->show();
            update();
        });
        grow_->start();
    }
    double scale() const { return scale_; }
    bool grew() const { return grow_ != nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(scale_, scale_);
        QColor fill = QColor::fromRgba(kDoneOrange);
        fill.setAlphaF(0.18f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QPointF(0, 0), kCircle / 2, kCircle / 2);
        if (flame_->isHidden())
            paintIcon(p, QRectF(-kFlame / 2, -kFlame / 2, kFlame, kFlame), QStringLiteral("local_fire_department"),
                      QColor::fromRgba(kDoneOrange));
    }

private:
    Flame* flame_;
    QVariantAnimation* grow_ = nullptr;
    double scale_ = 1;
};

} // namespace

int DailyDonePage::rightCount(QuestionBank* bank, const Sitting& sitting) {
    if (!bank) return 0;
    int right = 0;
    for (const qint64 id : sitting.questionIds) {
        const auto draft = sitting.answers.constFind(id);
        if (draft == sitting.answers.constEnd()) continue;
        const std::optional<Question> question = bank->load(id);
        // A question no longer here keeps the verdict given when it was checked.
        if (question ? question->isRight(draft->chosenLabel) : draft->right.value_or(false)) ++right;
    }
    return right;
}

QString DailyDonePage::lineText(int streak, int right, int total) {
    return QStringLiteral("Streak: %1 %2 · %3 of %4 right")
        .arg(streak)
        .arg(streak == 1 ? QStringLiteral("day") : QStringLiteral("days"))
        .arg(right)
        .arg(total);
}

DailyDonePage::DailyDonePage(Sitting sitting, QWidget* parent) : View(parent), sitting_(std::move(sitting)) {
    new BackGestures(this);
    setObjectName(QStringLiteral("dailyDonePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(18);
    column->addStretch(1);

    burst_ = new FlameBurst;
    column->addWidget(burst_, 0, Qt::AlignHCenter);
    auto* title = new StyledLabel(QStringLiteral("Done for today"), Qb::big(44, Qt::white), this);
    title->setObjectName(QStringLiteral("doneTitle"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* line = new StyledLabel(QString(), TextStyle{17, 400, std::nullopt, std::nullopt, {}, QColor::fromRgba(0xFFD3CCF5)},
                                 this);
    line->setObjectName(QStringLiteral("doneLine"));
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    lineLabel_ = line;

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(14);
    buttons->addStretch(1);
    home_ = dailyButton(QStringLiteral("Back home"), true, 160, this);
    home_->setObjectName(QStringLiteral("backHome"));
    connect(home_, &QPushButton::clicked, this, guard([this](auto&&...) {
                if (PageStack* stack = PageStack::of(this)) stack->pop();
            }, "back home"));
    buttons->addWidget(home_);
    answers_ = dailyButton(QStringLiteral("See the answers"), false, 160, this);
    answers_->setObjectName(QStringLiteral("seeAnswers"));
    connect(answers_, &QPushButton::clicked, this, guard([this](auto&&...) {
                if (PageStack* stack = PageStack::of(this)) (void)stack->replace(new ReviewPage(sitting_));
            }, "see the answers"));
    buttons->addWidget(answers_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    markNeedsRebuild();
}

double DailyDonePage::flameScale() const { return static_cast<FlameBurst*>(burst_)->scale(); }

bool DailyDonePage::flameGrows() const { return static_cast<FlameBurst*>(burst_)->grew(); }

void DailyDonePage::rebuild() {
    if (!opened_) {
        opened_ = true;
        if (PrefsScope::maybeRead(this) && PrefsScope::motion(this)) static_cast<FlameBurst*>(burst_)->grow();
    }
    StudyApp& app = AppScope::of(this);
    const int streak = app.progress().streakOn(app.todayDate()).current;
    line_ = lineText(streak, rightCount(app.bank(), sitting_), int(sitting_.questionIds.size()));
    static_cast<StyledLabel*>(lineLabel_)->setText(line_);
}

void DailyDonePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintNightSky(p, QRectF(rect()));
}

} // namespace qb
