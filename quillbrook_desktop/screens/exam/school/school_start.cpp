#include "quillbrook_desktop/screens/exam/school/school_start.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/screens/exam/school/school_texts.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace qb {

namespace {

// The small spinning ring of the waiting dialog: 22 px, a 2.5 px stroke.
class SpinRing : public QWidget {
public:
    explicit SpinRing(QWidget* parent) : QWidget(parent), spin_(new QVariantAnimation(this)) {
        setFixedSize(22, 22);
        spin_->setStartValue(0.0);
        spin_->setEndValue(360.0);
        spin_->setDuration(900);
        spin_->setLoopCount(-1);
        connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

protected:
    void showEvent(QShowEvent*) override { spin_->start(); }
    void hideEvent(QHideEvent*) override { spin_->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgba(palette::primary), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const int start = int(-spin_->currentValue().toDouble() * 16);
        p.drawArc(box, start, 270 * 16);
    }

private:
    QVariantAnimation* spin_;
};

QWidget* wrapped(const QString& text, const TextStyle& style, QWidget* parent, const QString& name = {}) {
    auto* label = new StyledLabel(text, style, parent);
    label->setWordWrap(true);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QCoro::Task<void> dialogDone(QCoro::Task<int> task) { co_await std::move(task); }

// The dialog goes with the page that asked: the frame holding it is the
// window's, so the page's going would not take it along by itself.
QDialog* tiedTo(QWidget* page, QDialog* dialog) {
    QObject::connect(page, &QObject::destroyed, dialog, [dialog] { dialog->deleteLater(); });
    return dialog;
}

bool resumes(StudyApp& app, const SchoolTest& test) {
    const std::optional<Sitting> running = app.activeSchool();
    if (!running || !running->criteria.is_object()) return false;
    const auto uuid = running->criteria.find("assessment_uuid");
    return uuid != running->criteria.end() && uuid->is_string()
           && QString::fromStdString(uuid->get<std::string>()) == test.uuid;
}

} // namespace

OpeningDialog::OpeningDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("openingDialog"));
    setModal(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(28, 24, 28, 24);
    row->setSpacing(14);
    row->addWidget(new SpinRing(this), 0, Qt::AlignVCenter);
    row->addWidget(new StyledLabel(text(), Qb::text(QColor::fromRgba(palette::ink)), this), 0, Qt::AlignVCenter);
}

QDialog* schoolStartDialog(QWidget* parent, const SchoolTest& test, const ProctorSettings& proctor) {
    const StartTexts t = startTexts(test, proctor);
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("startDialog"));
    dialog->setWindowTitle(t.title);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(12);
    auto* body = new QWidget(dialog);
    body->setFixedWidth(460 - 48);
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(12);
    lines->addWidget(wrapped(t.title, Qb::title(), body, QStringLiteral("startTitle")));
    lines->addWidget(wrapped(t.meta, Qb::small(), body, QStringLiteral("startMeta")));
    if (t.instructions) {
        auto* text = wrapped(*t.instructions, Qb::text(), nullptr, QStringLiteral("startInstructions"));
        lines->addWidget(new Panel(text, QMargins(12, 10, 12, 10), QColor::fromRgba(palette::page),
                                   QColor::fromRgba(palette::page), 12, body));
    }
    if (t.answerAny)
        lines->addWidget(wrapped(*t.answerAny, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), body,
                                 QStringLiteral("startAnswerAny")));
    if (t.proctor) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Icon(QStringLiteral("visibility"), 18, QColor::fromRgba(palette::muted), body), 0,
                       Qt::AlignTop);
        row->addWidget(wrapped(*t.proctor, Qb::text(), body, QStringLiteral("startProctor")), 1);
        lines->addLayout(row);
    }
    if (t.lockHeading) {
        auto* box = new QWidget;
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(6);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new Icon(QStringLiteral("lock"), 18, QColor::fromRgba(0xFFC01048), box), 0, Qt::AlignVCenter);
        head->addWidget(wrapped(*t.lockHeading, Qb::text(QColor::fromRgba(0xFFC01048)).withWeight(700), box,
                                QStringLiteral("startLockHeading")),
                        1);
        boxColumn->addLayout(head);
        boxColumn->addWidget(wrapped(t.closing, Qb::text(QColor::fromRgba(0xFF7A1230)), box,
                                     QStringLiteral("startClosing")));
        lines->addWidget(new Panel(box, QMargins(14, 12, 14, 12), QColor::fromRgba(0xFFFFF1F3),
                                   QColor::fromRgba(0xFFFECDD6), 12, body));
    } else {
        lines->addWidget(wrapped(t.closing, Qb::text(), body, QStringLiteral("startClosing")));
    }
    column->addWidget(body);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* no = new QPushButton(QStringLiteral("Not now"), dialog);
    no->setObjectName(QStringLiteral("startNo"));
    setButtonKind(no, ButtonKind::text);
    no->setAutoDefault(false);
    auto* yes = new QPushButton(t.startLabel, dialog);
    yes->setObjectName(QStringLiteral("startYes"));
    setButtonKind(yes, ButtonKind::filled);
    yes->setAutoDefault(false);
    yes->setDefault(true);
    actions->addWidget(no);
    actions->addWidget(yes);
    column->addLayout(actions);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

QCoro::Task<QVariant> openSchoolSitting(QWidget* page, Sitting sitting) {
    PageStack* stack = PageStack::of(page);
    if (!stack) co_return QVariant();
    // The practice page plays from the question bank, which knows a school
    // paper's questions only once the session has laid them out.
    AppScope::read(page).schoolQuestions(sitting);
    const bool practice = sitting.criteria.is_object() && sitting.criteria.value("school_kind", std::string()) == "practice";
    QWidget* next = practice ? static_cast<QWidget*>(new PracticePage(std::move(sitting)))
                             : static_cast<QWidget*>(new PaperExamPage(std::move(sitting)));
    co_return co_await stack->push(next);
}

QCoro::Task<void> startSchoolTest(QWidget* page, SchoolTest test) {
    QPointer<QWidget> self(page);
    StudyApp& app = AppScope::read(page);
    if (!resumes(app, test)) {
        const int answer = co_await awaitDialog(tiedTo(page, schoolStartDialog(page, test, app.proctor())));
        if (!self || answer != QDialog::Accepted) co_return;
    }
    std::optional<Sitting> sitting;
    try {
        if (!test.questions && test.sealedPaper) {
            QPointer<QDialog> opening = tiedTo(page, new OpeningDialog(page));
            spawn(dialogDone(awaitDialog(opening)), "opening dialog");
            try {
                test = co_await app.openSchoolTest(test);
            } catch (...) {
                if (self && opening) opening->done(QDialog::Accepted);
                throw;
            }
            if (!self) co_return;
            if (opening) opening->done(QDialog::Accepted);
        }
        sitting = app.startSchoolTest(test);
    } catch (const SchoolTestException& refusal) {
        showMessageToast(refusal.message(), self.data());
        co_return;
    }
    if (!self) co_return;
    co_await openSchoolSitting(self, std::move(*sitting));
}

} // namespace qb
