#include "quillbrook_desktop/screens/exam/paper_exam_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/practice/engine/json_text.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/calculator_panel.h"
#include "quillbrook_desktop/screens/exam/exam_keys.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/screens/exam/paper_exam_views.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/question_card.h"
#include "quillbrook_desktop/screens/practice/question_runner.h"
#include "quillbrook_desktop/theme/brand.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/typed_answer_box.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

constexpr QRgb kNavy = 0xFF0E1438;
constexpr QRgb kAmberStrip = 0xFFFFF6E0;
constexpr QRgb kAmber = 0xFFF79009;
constexpr QRgb kAmberInk = 0xFF93370D;
constexpr QRgb kBlue = 0xFF1668FF;
constexpr QRgb kBlueTint = 0xFFEEF4FF;
constexpr QRgb kViolet = 0xFF6941C6;
constexpr QRgb kVioletTint = 0xFFF4F3FF;
constexpr QRgb kRed = 0xFFD92D20;
constexpr QRgb kRedTint = 0xFFFEE4E2;
constexpr QRgb kPaleGrey = 0xFFEEF0F8;
constexpr QRgb kDivider = 0xFFE3E7F7;

const QString kNoQuestions = QStringLiteral("This paper's questions are not on this computer.");
const QString kWelcome = QStringLiteral(
    "Welcome back. Your code is used up, and the test is locked again: leaving it now hands it in.");

QWidget* filled(QWidget* w, QRgb color) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(color));
    w->setPalette(p);
    return w;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    filled(line, kDivider);
    return line;
}

// A button that leaves the keyboard with the page.
QPushButton* pageButton(const QString& text, ButtonKind kind, const QString& name, QWidget* parent,
                    std::function<void()> onPress, const QString& icon = QString()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    setButtonKind(b, kind);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    if (!icon.isEmpty())
        b->setIcon(glyphIcon(icon, kind == ButtonKind::filled ? QColor(Qt::white) : QColor::fromRgba(palette::primary), 18));
    QObject::connect(b, &QPushButton::clicked, parent, guard([onPress = std::move(onPress)](auto&&...) {
                         if (onPress) onPress();
                     }, "exam page button"));
    return b;
}

// A pill of an icon and a text on a colour.
QWidget* chip(const QString& name, const QString& icon, const QString& text, QRgb ink, QRgb ground, Icon** iconOut,
              StyledLabel** textOut, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    filled(w, ground);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(10, 6, 12, 6);
    row->setSpacing(6);
    auto* i = new Icon(icon, 18, QColor::fromRgba(ink), w);
    TextStyle style = Qb::small(QColor::fromRgba(ink));
    style.weight = 600;
    auto* t = new StyledLabel(text, style, w);
    row->addWidget(i);
    row->addWidget(t);
    if (iconOut) *iconOut = i;
    if (textOut) *textOut = t;
    return w;
}

// The hand-in dialog: Y answers yes and N answers no while it has the keys.
class HandInDialog : public QDialog {
public:
    HandInDialog(const QString& text, QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("handInDialog"));
        setWindowTitle(QStringLiteral("Hand in your paper?"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 18);
        column->setSpacing(16);
        column->addWidget(new StyledLabel(QStringLiteral("Hand in your paper?"), Qb::title(), this));
        auto* body = new StyledLabel(text, Qb::text(), this);
        body->setObjectName(QStringLiteral("handInText"));
        body->setWordWrap(true);
        body->setFixedWidth(440);
        column->addWidget(body);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(pageButton(QStringLiteral("Go back (N)"), ButtonKind::text, QStringLiteral("dialogNo"), this,
                              [this] { reject(); }));
        row->addWidget(pageButton(QStringLiteral("Hand in (Y)"), ButtonKind::filled, QStringLiteral("dialogYes"), this,
                              [this] { accept(); }));
        column->addLayout(row);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        setFocus(Qt::OtherFocusReason);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->isAutoRepeat()) {
            const QString label = runnerKeyLabel(*event);
            if (label == QStringLiteral("Y")) {
                event->accept();
                accept();
                return;
            }
            if (label == QStringLiteral("N")) {
                event->accept();
                reject();
                return;
            }
        }
        QDialog::keyPressEvent(event);
    }
};

QDialog* makeLeaveDialog(const QString& text, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("leaveDialog"));
    dialog->setWindowTitle(QStringLiteral("Leave the exam?"));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(16);
    column->addWidget(new StyledLabel(QStringLiteral("Leave the exam?"), Qb::title(), dialog));
    auto* body = new StyledLabel(text, Qb::text(), dialog);
    body->setObjectName(QStringLiteral("leaveText"));
    body->setWordWrap(true);
    body->setFixedWidth(420);
    column->addWidget(body);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(pageButton(QStringLiteral("Stay"), ButtonKind::text, QStringLiteral("dialogNo"), dialog,
                          [dialog] { dialog->reject(); }));
    row->addWidget(pageButton(QStringLiteral("Leave"), ButtonKind::filled, QStringLiteral("dialogYes"), dialog,
                          [dialog] { dialog->accept(); }));
    column->addLayout(row);
    return dialog;
}

// The page's calculator in a dark dialog, driven only by its on-screen keys.
class CalculatorDialog : public QDialog {
public:
    CalculatorDialog(Calculator& calculator, QWidget* parent) : QDialog(parent), calculator_(calculator) {
        setObjectName(QStringLiteral("calculatorDialog"));
        setWindowTitle(QStringLiteral("Calculator"));
        setFixedWidth(280);
        filled(this, kNavy);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 16);
        column->setSpacing(10);
        auto* header = new QHBoxLayout;
        TextStyle titleStyle = Qb::text(Qt::white);
        titleStyle.weight = 700;
        header->addWidget(new StyledLabel(QStringLiteral("Calculator"), titleStyle, this), 1);
        auto* close = pageButton(QStringLiteral("×"), ButtonKind::text, QStringLiteral("calculatorClose"), this,
                             [this] { reject(); });
        header->addWidget(close);
        column->addLayout(header);
        auto* display = filled(new QWidget(this), 0xFFDDEFD8);
        display->setObjectName(QStringLiteral("calculatorDisplay"));
        auto* lines = new QVBoxLayout(display);
        lines->setContentsMargins(12, 8, 12, 8);
        memo_ = new StyledLabel(QString(), Qb::small(QColor::fromRgba(palette::body)), display);
        memo_->setObjectName(QStringLiteral("calculatorMemo"));
        memo_->setAlignment(Qt::AlignRight);
        shown_ = new StyledLabel(QString(), Qb::big(26, QColor::fromRgba(palette::ink)), display);
        shown_->setObjectName(QStringLiteral("calculatorValue"));
        shown_->setAlignment(Qt::AlignRight);
        lines->addWidget(memo_);
        lines->addWidget(shown_);
        column->addWidget(display);
        auto* grid = new QGridLayout;
        grid->setSpacing(6);
        const QList<QStringList>& rows = CalculatorPanel::keyRows();
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                const QString key = rows[r][c];
                auto* b = pageButton(key, ButtonKind::filled, QStringLiteral("key ") + key, this, [this, key] {
                    calculator_.press(key);
                    show();
                });
                const QRgb ground = key == QStringLiteral("C") ? 0xFF912018
                                    : (key.size() == 1 && (key[0].isDigit() || key == QStringLiteral(".") ||
                                                           key == QStringLiteral("±")))
                                        ? 0xFF2B3150
                                        : 0xFF4A5275;
                b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;"
                                                "min-height:36px;}")
                                     .arg(QColor::fromRgba(ground).name()));
                grid->addWidget(b, r, c, 1, rows[r].size() == 1 ? 4 : 1);
            }
        }
        for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, 1);
        column->addLayout(grid);
        show();
    }

private:
    void show() {
        memo_->setText(calculator_.memo());
        shown_->setText(calculator_.display());
    }
    Calculator& calculator_;
    StyledLabel* memo_ = nullptr;
    StyledLabel* shown_ = nullptr;
};

QCoro::Task<void> settle(QCoro::Task<QVariant> task) { co_await std::move(task); }

} // namespace

// ---- ExitCodeDialog ------------------------------------------------------------------

ExitCodeDialog::ExitCodeDialog(TryCode check, QWidget* parent) : QDialog(parent), try_(std::move(check)) {
    setObjectName(QStringLiteral("exitCodeDialog"));
    setWindowTitle(QStringLiteral("Leave the test once"));
    setFixedWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(14);
    column->addWidget(new StyledLabel(QStringLiteral("Leave the test once"), Qb::title(), this));
    auto* text = new StyledLabel(
        QStringLiteral("This test is locked: leaving it hands your paper in. If your teacher or school admin has given "
                       "you a one-time code, type it here. It lets you leave once; when you come back it is used up "
                       "and the test locks again."),
        Qb::text(), this);
    text->setWordWrap(true);
    text->setFixedWidth(460 - 48); // wrapped to the dialog's width, whole
    column->addWidget(text);
    column->addWidget(new StyledLabel(QStringLiteral("Code from your teacher"), Qb::label(), this));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("exitCodeField"));
    field_->setPlaceholderText(QStringLiteral("0000 0000"));
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    TextStyle figures = Qb::text(QColor::fromRgba(palette::ink));
    figures.size = 22;
    figures.weight = 600;
    figures.letterSpacing = 3;
    field_->setFont(figures.font());
    connect(field_, &QLineEdit::returnPressed, this, guard([this] { tryCode(); }, "exit code"));
    column->addWidget(field_);
    refusal_ = new StyledLabel(QString(), Qb::small(QColor::fromRgba(kRed)), this);
    refusal_->setObjectName(QStringLiteral("exitCodeRefusal"));
    refusal_->setWordWrap(true);
    refusal_->setFixedWidth(460 - 48);
    refusal_->hide();
    column->addWidget(refusal_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(pageButton(QStringLiteral("Stay in the test"), ButtonKind::text, QStringLiteral("dialogNo"), this,
                          [this] { reject(); }));
    row->addWidget(pageButton(QStringLiteral("Let me leave once"), ButtonKind::filled, QStringLiteral("dialogYes"), this,
                          [this] { tryCode(); }));
    column->addLayout(row);
}

void ExitCodeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    field_->setFocus(Qt::OtherFocusReason);
}

QString ExitCodeDialog::refusal() const { return refusal_->isHidden() ? QString() : refusal_->text(); }

void ExitCodeDialog::tryCode() {
    const ExitResult result = try_(field_->text());
    if (result.accepted) {
        accept();
        return;
    }
    refusal_->setText(result.message);
    refusal_->show();
}

// ---- PaperExamPage ----------------------------------------------------------------------

QString PaperExamPage::clockText(std::chrono::milliseconds left) {
    const qint64 total = std::max<qint64>(0, left.count() / 1000);
    const qint64 hours = total / 3600;
    const qint64 minutes = (total / 60) % 60;
    const qint64 seconds = total % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours >= 1) return QString::number(hours) + u':' + two(minutes) + u':' + two(seconds);
    return two(minutes) + u':' + two(seconds);
}

QString PaperExamPage::handInText(int answered, int count, int flagged) {
    QString text = QStringLiteral("You answered %1 of %2").arg(answered).arg(count);
    if (flagged >= 1) text += QStringLiteral(", and flagged %1 to look at again").arg(flagged);
    return text + QStringLiteral(". You cannot change your answers after handing in.");
}

QString PaperExamPage::partRange(int from, int to) {
    return from == to ? QString::number(from) : QString::number(from) + QStringLiteral("–") + QString::number(to);
}

QString PaperExamPage::keyHint(const Question& question) {
    if (question.isTyped()) return QStringLiteral("Type your answer. Click outside the box to use N, P, F and S.");
    const QString last = question.options.isEmpty() ? QStringLiteral("D") : question.options.last().label;
    return QStringLiteral("A–") + last + QStringLiteral(" choose · N next · P previous · F flag · S hand in");
}

QString PaperExamPage::subtitleOf(const Sitting& sitting) {
    if (sitting.mode == QLatin1String("school")) {
        QStringList parts;
        for (const char* key : {"class", "teacher", "school"})
            if (const auto it = sitting.criteria.find(key); it != sitting.criteria.end() && it->is_string())
                parts.append(QString::fromStdString(it->get<std::string>()));
        QString text = parts.isEmpty() ? QStringLiteral("School test") : parts.join(QStringLiteral(" · "));
        if (const auto it = sitting.criteria.find("paper_code"); it != sitting.criteria.end() && it->is_string())
            text += QStringLiteral(" · Paper ") + QString::fromStdString(it->get<std::string>()) +
                    QStringLiteral(", shuffled for you");
        return text;
    }
    return engine::textAt(sitting.criteria, "kind") == QStringLiteral("paper") ? QStringLiteral("Exam Mode · a whole past paper")
                                                                       : QStringLiteral("Exam");
}

PaperExamPage::PaperExamPage(Sitting sitting, QWidget* parent) : PaperExamPage(std::move(sitting), {}, parent) {}

PaperExamPage::PaperExamPage(Sitting sitting, PaperExamOptions options, QWidget* parent)
    : View(parent), sitting_(std::move(sitting)), options_(std::move(options)) {
    setObjectName(QStringLiteral("paperExamPage"));
    // The page's keys live here: clicks on its tiles and buttons leave the
    // focus with it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("exam keys"));
    filled(this, palette::page);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    markNeedsRebuild();
}

PaperExamPage::~PaperExamPage() {
    if (session_) {
        session_->setHooks({});
        guarded([this] { session_->close(); }, "closing the exam page");
    }
}

void PaperExamPage::open() {
    StudyApp& app = AppScope::read(this);
    session_ = std::make_unique<PaperExamSession>(sitting_, app, options_);
    PaperExamSession::Hooks hooks;
    hooks.changed = [this] {
        // A pause takes the keyboard at once, before the next rebuild.
        holdKeys();
        markNeedsRebuild();
    };
    hooks.closeDialogs = [this] { closeDialogs(); };
    hooks.handedIn = [this](const Sitting& s) { handedIn(s); };
    hooks.closed = [this] { closePage(); };
    session_->setHooks(std::move(hooks));
    session_->open(window());
    if (session_->count() == 0) buildMessageView();
    else buildPage();
}

void PaperExamPage::takeFocus() {
    if (session_ && !session_->done()) setFocus(Qt::OtherFocusReason);
}

void PaperExamPage::holdKeys() {
    const bool hold = session_ && !session_->done() && session_->paused();
    if (hold == keysHeld_) return;
    keysHeld_ = hold;
    if (hold) {
        // The typed-answer box lets go of the keyboard: the page's own node,
        // which ignores every key while paused, takes it.
        QWidget* focus = window()->focusWidget();
        typingBeforePause_ = typedBox_ && focus && (focus == typedBox_ || typedBox_->isAncestorOf(focus));
        if (focus && (focus == this || isAncestorOf(focus))) setFocus(Qt::OtherFocusReason);
        if (typedBox_) typedBox_->setEnabled(false);
        return;
    }
    if (typedBox_) typedBox_->setEnabled(true);
    if (typingBeforePause_ && typedBox_ && window()->focusWidget() == this)
        typedBox_->field()->setFocus(Qt::OtherFocusReason);
    typingBeforePause_ = false;
}

// ---- Building ---------------------------------------------------------------------------

void PaperExamPage::buildMessageView() {
    column_->addStretch(1);
    auto* text = new StyledLabel(kNoQuestions, Qb::text(QColor::fromRgba(palette::ink)), this);
    text->setObjectName(QStringLiteral("noQuestions"));
    text->setAlignment(Qt::AlignCenter);
    column_->addWidget(text, 0, Qt::AlignHCenter);
    // Without questions there is nothing to hand in: the student may still
    // leave, and a timed sitting is handed in by its clock.
    leaveButton_ = pageButton(QStringLiteral("Leave for now (Esc)"), ButtonKind::outlined, QStringLiteral("leaveButton"),
                          this, [this] { leave(); });
    column_->addSpacing(16);
    column_->addWidget(leaveButton_, 0, Qt::AlignHCenter);
    column_->addStretch(1);
    cover_ = new PausedCover(this);
    cover_->show();
}

QWidget* PaperExamPage::buildTopBar() {
    auto* bar = filled(new QWidget(this), kNavy);
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setFixedHeight(70);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(14);
    auto* mark = new QLabel(bar);
    mark->setObjectName(QStringLiteral("brandMark"));
    mark->setFixedSize(34, 34);
    mark->setPixmap(brandMark(34, devicePixelRatioF()));
    row->addWidget(mark);

    const Sitting& s = session_->sitting();
    const QString title = engine::textAt(s.criteria, "title").value_or(s.title);
    const QString subtitle = subtitleOf(s);
    auto* names = new QWidget(bar);
    auto* lines = new QVBoxLayout(names);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    TextStyle titleStyle = Qb::text(Qt::white);
    titleStyle.weight = 700;
    title_ = new StyledLabel(title, titleStyle, names);
    title_->setObjectName(QStringLiteral("examTitle"));
    title_->setElide(Qt::ElideRight);
    subtitle_ = new StyledLabel(subtitle, Qb::small(QColor(0xB8, 0xBF, 0xE0)), names);
    subtitle_->setObjectName(QStringLiteral("examSubtitle"));
    subtitle_->setElide(Qt::ElideRight);
    lines->addWidget(title_);
    lines->addWidget(subtitle_);
    names->setToolTip(title + u'\n' + subtitle);
    names->setMinimumWidth(40);
    row->addWidget(names, 1);

    progress_ = new QProgressBar(bar);
    progress_->setObjectName(QStringLiteral("progressBar"));
    progress_->setFixedSize(160, 6);
    progress_->setTextVisible(false);
    progress_->setRange(0, std::max(1, session_->count()));
    row->addWidget(progress_);
    answered_ = new StyledLabel(QString(), Qb::small(Qt::white), bar);
    answered_->setObjectName(QStringLiteral("answeredCount"));
    row->addWidget(answered_);
    lockChip_ = chip(QStringLiteral("lockChip"), QStringLiteral("lock"), QString(), palette::white, 0xFF2B3160,
                     &lockIcon_, &lockText_, bar);
    row->addWidget(lockChip_);
    clockBox_ = chip(QStringLiteral("clockBox"), QStringLiteral("timer"), QString(), kBlue, palette::white,
                     &clockIcon_, &clock_, bar);
    clock_->setObjectName(QStringLiteral("clockText"));
    row->addWidget(clockBox_);
    return bar;
}

QWidget* PaperExamPage::buildBanner(const QString& name, const QString& icon, StyledLabel*& text,
                                    const QString& buttonText, std::function<void()> onPress) {
    auto* strip = filled(new QWidget(this), kAmberStrip);
    strip->setObjectName(name);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(18, 8, 18, 8);
    row->setSpacing(10);
    row->addWidget(new Icon(icon, 20, QColor::fromRgba(kAmber), strip));
    text = new StyledLabel(QString(), Qb::text(QColor::fromRgba(kAmberInk)), strip);
    text->setObjectName(name + QStringLiteral("Text"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    if (!buttonText.isEmpty())
        row->addWidget(pageButton(buttonText, ButtonKind::outlined, name + QStringLiteral("Button"), strip,
                              std::move(onPress)));
    strip->hide();
    return strip;
}

QWidget* PaperExamPage::buildSide() {
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("sideColumn"));
    side->setFixedWidth(kSideWidth);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 16, 16, 16);
    column->setSpacing(12);

    auto* grid = filled(new QWidget(side), palette::white);
    grid->setObjectName(QStringLiteral("gridCard"));
    auto* gridColumn = new QVBoxLayout(grid);
    gridColumn->setContentsMargins(14, 14, 14, 14);
    gridColumn->setSpacing(8);
    QList<PaperPart> parts = session_->parts();
    if (parts.isEmpty()) parts.append(PaperPart{1, QString(), session_->count()});
    for (const PaperPart& part : parts) {
        if (!part.label.isEmpty()) {
            if (part.from != 1) gridColumn->addSpacing(8);
            TextStyle headingStyle = Qb::small(QColor::fromRgba(palette::muted));
            headingStyle.weight = 700;
            auto* heading = new StyledLabel(part.label.toUpper() + QStringLiteral("  ") + partRange(part.from, part.to),
                                            headingStyle, grid);
            heading->setObjectName(QStringLiteral("partHeading"));
            gridColumn->addWidget(heading);
        }
        auto* boxes = new QWidget(grid);
        auto* wrap = new WrapLayout(5, 5, boxes);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (int n = part.from; n <= part.to; ++n) {
            const int index = n - 1;
            auto* box = new GridBox(n, [this, index] {
                guarded([&] {
                    if (session_ && !session_->paused()) session_->show(index);
                }, "question box");
            }, boxes);
            wrap->addWidget(box);
            boxes_.append(box);
        }
        gridColumn->addWidget(boxes);
    }
    auto* legend = new QWidget(grid);
    auto* legendRow = new WrapLayout(12, 6, legend);
    legendRow->setContentsMargins(0, 6, 0, 0);
    legendRow->addWidget(new Legend(QColor::fromRgba(kBlue), QStringLiteral("Answered"), false, legend));
    legendRow->addWidget(new Legend(QColor::fromRgba(kPaleGrey), QStringLiteral("Not yet"), false, legend));
    legendRow->addWidget(new Legend(QColor::fromRgba(kAmber), QStringLiteral("Flagged"), true, legend));
    gridColumn->addWidget(legend);
    gridColumn->addStretch(1);
    auto* gridScroll = plainScroll(grid, side);
    column->addWidget(gridScroll, 1);

    column->addWidget(pageButton(QStringLiteral("Calculator"), ButtonKind::outlined, QStringLiteral("calculatorButton"),
                             side, [this] { openCalculator(); }, QStringLiteral("calculate")));
    column->addWidget(pageButton(QStringLiteral("Hand in"), ButtonKind::filled, QStringLiteral("handInButton"), side,
                             [this] { askSubmit(); }, QStringLiteral("check")));
    sideNote_ = new StyledLabel(QString(), Qb::small(), side);
    sideNote_->setObjectName(QStringLiteral("sideNote"));
    sideNote_->setWordWrap(true);
    column->addWidget(sideNote_);
    leaveButton_ = pageButton(QString(), ButtonKind::text, QStringLiteral("leaveButton"), side, [this] { leave(); });
    column->addWidget(leaveButton_);
    return side;
}

void PaperExamPage::buildPage() {
    column_->addWidget(buildTopBar());
    noticeBanner_ = buildBanner(QStringLiteral("noticeBanner"), QStringLiteral("campaign"), noticeText_,
                                QStringLiteral("OK"), [this] {
                                    if (session_) session_->readAnnouncement();
                                });
    column_->addWidget(noticeBanner_);
    exitBanner_ = buildBanner(QStringLiteral("exitBanner"), QStringLiteral("key"), exitText_,
                              QStringLiteral("Lock it again now"), [this] { askExit(); });
    exitText_->setText(QStringLiteral(
        "Your teacher's code lets you leave this window once. When you come back, the test locks again."));
    column_->addWidget(exitBanner_);
    welcome_ = buildBanner(QStringLiteral("welcomeBack"), QStringLiteral("lock"), welcomeText_, QString(), {});
    welcomeText_->setText(kWelcome);
    column_->addWidget(welcome_);

    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("mainArea"));
    auto* row = new QHBoxLayout(main);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    cardHolder_ = new QWidget(main);
    cardColumn_ = new QVBoxLayout(cardHolder_);
    cardColumn_->setContentsMargins(16, 16, 0, 16);
    row->addWidget(cardHolder_, 1);
    row->addWidget(buildSide());
    column_->addWidget(main, 1);
    cover_ = new PausedCover(this);
    cover_->show();
}

QWidget* PaperExamPage::buildTile(const Question& question, const QuestionOption& option, bool chosen, double from,
                                  bool animate) {
    TextStyle style{17, chosen ? 600 : 400, 1.4, std::nullopt, {}, QColor::fromRgba(palette::ink)};
    QbmView* body = markupView(option.bodyQbm, style, &question.assets, nullptr);
    auto* tile = new ChoiceTile(option.label, body, chosen, from, animate, nullptr);
    const QString label = option.label;
    connect(tile, &QAbstractButton::clicked, this, guard([this, label](auto&&...) {
                if (session_ && !session_->paused()) session_->choose(label);
            }, "option"));
    return tile;
}

void PaperExamPage::buildCard() {
    const Question& q = *session_->current();
    const int index = session_->index();
    const int count = session_->count();
    const AnswerDraft* draft = nullptr;
    if (const auto it = session_->sitting().answers.constFind(q.id); it != session_->sitting().answers.constEnd())
        draft = &*it;
    const bool flagged = draft && draft->flagged;
    const std::optional<QString> chosen = draft ? draft->chosenLabel : std::nullopt;
    cardKey_ = QStringLiteral("%1|%2|%3").arg(index).arg(chosen.value_or(QString())).arg(flagged);
    ++cardBuilds_;

    // The same question built again (a new choice or flag) moves each tile
    // on from the look its old tile had reached; a new question starts still.
    QHash<QString, double> looks;
    if (card_ && index == cardIndex_)
        for (const ChoiceTile* tile : card_->findChildren<ChoiceTile*>()) looks.insert(tile->objectName(), tile->highlight());
    const bool motion = PrefsScope::motionIfProvided(this);
    cardIndex_ = index;
    delete card_;
    typedBox_ = nullptr;
    card_ = filled(new QWidget(cardHolder_), palette::white);
    card_->setObjectName(QStringLiteral("questionCard"));
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(24, 18, 24, 14);
    column->setSpacing(12);

    // The header: part chip, "Question N of M", the flag.
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    if (const auto part = session_->parts().isEmpty() ? std::nullopt : partOf(session_->parts(), index)) {
        const bool theory = part->label == QStringLiteral("Theory");
        auto* partChip = chip(QStringLiteral("partChip"), theory ? QStringLiteral("edit_note") : QStringLiteral("checklist"),
                              part->label.toUpper() + u' ' + partRange(part->from, part->to),
                              theory ? kViolet : kBlue, theory ? kVioletTint : kBlueTint, nullptr, nullptr, card_);
        header->addWidget(partChip);
    }
    auto* number = new StyledLabel(QStringLiteral("Question ") + QString::number(index + 1),
                                   Qb::big(22, QColor::fromRgba(palette::ink)), card_);
    number->setObjectName(QStringLiteral("questionNumber"));
    header->addWidget(number);
    header->addWidget(new StyledLabel(QStringLiteral("of ") + QString::number(count), Qb::small(), card_));
    header->addStretch(1);
    auto* flag = pageButton(flagged ? QStringLiteral("Flagged") : QStringLiteral("Flag for review"), ButtonKind::text,
                        QStringLiteral("flagButton"), card_, [this] {
                            if (session_ && !session_->paused()) session_->flag();
                        }, QStringLiteral("flag"));
    if (flagged) flag->setStyleSheet(QStringLiteral("color:#B54708;"));
    header->addWidget(flag);
    column->addLayout(header);
    column->addWidget(divider(card_));

    // The body, scrolling when long.
    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 8, 0);
    body->setSpacing(14);
    if (QbmView* instruction = instructionView(q, Qb::small(QColor::fromRgba(palette::body)), content))
        body->addWidget(instruction);
    if (q.passageBody && !q.passageBody->trimmed().isEmpty())
        body->addWidget(new PassageBox(q.passageTitle, *q.passageBody, q.assets, content));
    TextStyle stemStyle{20, 500, 1.5, std::nullopt, {}, QColor::fromRgba(palette::ink)};
    auto* stem = markupView(q.stemQbm, stemStyle, &q.assets, content);
    stem->setObjectName(QStringLiteral("stem"));
    body->addWidget(stem);
    if (q.isTyped()) {
        typedBox_ = new TypedAnswerBox(TypedAnswerBox::kindOf(q.kind), q.marks,
                                       draft ? draft->text.value_or(QString()) : QString(), content);
        typedBox_->setObjectName(QStringLiteral("answerBox_") + QString::number(q.id));
        connect(typedBox_, &TypedAnswerBox::changed, this, guard([this](const QString& text) {
                    if (!session_) return;
                    if (!session_->paused()) {
                        session_->typed(text);
                        return;
                    }
                    // Nothing is typed under a pause: the box shows what is saved.
                    const Question* shown = session_->current();
                    const auto draft = shown ? session_->sitting().answers.constFind(shown->id)
                                             : session_->sitting().answers.constEnd();
                    const QString saved = draft != session_->sitting().answers.constEnd()
                                              ? draft->text.value_or(QString())
                                              : QString();
                    if (typedBox_ && typedBox_->text() != saved) {
                        const QSignalBlocker quiet(typedBox_->field());
                        typedBox_->field()->setPlainText(saved);
                        typedBox_->field()->moveCursor(QTextCursor::End);
                    }
                }, "typed answer"));
        typedBox_->setEnabled(!keysHeld_);
        body->addWidget(typedBox_);
    } else {
        for (const QuestionOption& option : q.options) {
            const bool isChosen = chosen == option.label;
            const double from = looks.value(QStringLiteral("option ") + option.label, isChosen ? 1.0 : 0.0);
            QWidget* tile = buildTile(q, option, isChosen, from, motion);
            tile->setParent(content);
            body->addWidget(tile);
        }
    }
    body->addStretch(1);
    auto* scroll = plainScroll(content, card_);
    scroll->setObjectName(QStringLiteral("questionBody %1").arg(q.id));
    column->addWidget(scroll, 1);
    column->addWidget(divider(card_));

    // The footer.
    auto* footer = new QHBoxLayout;
    auto* previous = pageButton(QStringLiteral("Previous"), ButtonKind::outlined, QStringLiteral("previousButton"), card_,
                            [this] {
                                if (session_ && !session_->paused()) session_->show(session_->index() - 1);
                            }, QStringLiteral("arrow_back"));
    previous->setEnabled(index > 0);
    footer->addWidget(previous);
    auto* hint = new StyledLabel(keyHint(q), Qb::small(), card_);
    hint->setObjectName(QStringLiteral("keyHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    footer->addWidget(hint, 1);
    if (index == count - 1)
        footer->addWidget(pageButton(QStringLiteral("Hand in"), ButtonKind::filled, QStringLiteral("footerHandIn"), card_,
                                 [this] { askSubmit(); }, QStringLiteral("check")));
    else
        footer->addWidget(pageButton(QStringLiteral("Next"), ButtonKind::filled, QStringLiteral("nextButton"), card_,
                                 [this] {
                                     if (session_ && !session_->paused()) session_->show(session_->index() + 1);
                                 }, QStringLiteral("arrow_forward")));
    column->addLayout(footer);
    cardColumn_->addWidget(card_);
}

// ---- Refreshing in place -------------------------------------------------------------------

void PaperExamPage::refreshSideNote() {
    const Sitting& s = session_->sitting();
    if (!session_->school()) {
        sideNote_->setText(
            QStringLiteral("No answers or tips until you hand in. Every answer is saved on this computer as you go."));
        return;
    }
    QString release;
    if (const auto uuid = engine::textAt(s.criteria, "assessment_uuid")) {
        const QList<SchoolTest> tests = session_->app().school().tests();
        for (const SchoolTest& test : tests)
            if (test.uuid == *uuid) {
                release = test.resultsRelease();
                break;
            }
    }
    const QString sentence = release == QStringLiteral("immediate")     ? QStringLiteral("Your objective score shows as soon as you hand in.")
                             : release == QStringLiteral("after_close") ? QStringLiteral("Your results come when it closes.")
                                                                        : QStringLiteral("Your teacher releases the results.");
    sideNote_->setText(QStringLiteral("Every answer is saved on this computer as you go, and handed in to your school "
                                      "when the network allows. ") +
                       sentence);
}

void PaperExamPage::refresh() {
    holdKeys();
    PaperExamSession& s = *session_;
    const bool exitOpen = s.exitOpen();
    cover_->setState(s.paused(), s.controlMessage(),
                     s.watch() ? std::optional<QString>(s.watch()->notice()) : std::nullopt);
    if (s.count() == 0) return;

    // The top bar.
    const int answered = s.answered();
    answered_->setText(QStringLiteral("Answered %1 of %2").arg(answered).arg(s.count()));
    progress_->setValue(std::min(answered, s.count()));
    progress_->setVisible(width() >= kProgressFrom);
    lockIcon_->setName(exitOpen ? QStringLiteral("key") : QStringLiteral("lock"));
    lockText_->setText(exitOpen ? QStringLiteral("Open once, by your teacher") : QStringLiteral("Locked until you hand in"));
    if (s.timed()) {
        const auto left = s.timeShown();
        clockRed_ = left < std::chrono::minutes(5);
        clock_->setEqualFigures(true);
        clock_->setText(clockText(left));
        TextStyle figures = Qb::big(22, QColor::fromRgba(clockRed_ ? kRed : palette::ink));
        clock_->setTextStyle(figures);
    } else {
        clockRed_ = false;
        clock_->setEqualFigures(false);
        clock_->setText(QStringLiteral("No time limit"));
        clock_->setTextStyle(Qb::small(QColor::fromRgba(palette::ink)));
    }
    QPalette clockGround = clockBox_->palette();
    clockGround.setColor(QPalette::Window, QColor::fromRgba(clockRed_ ? kRedTint : palette::white));
    clockBox_->setPalette(clockGround);
    clockIcon_->setColor(QColor::fromRgba(clockRed_ ? kRed : kBlue));

    // The banners.
    const std::optional<Json> notice = s.announcement();
    noticeBanner_->setVisible(notice.has_value());
    if (notice) noticeText_->setText(QStringLiteral("From your invigilator: ") +
                                     engine::textAt(*notice, "text").value_or(QString()));
    exitBanner_->setVisible(exitOpen);
    welcome_->setVisible(s.welcoming());

    // The card, only when what it shows changed.
    const Question& q = *s.current();
    const auto it = s.sitting().answers.constFind(q.id);
    const bool flagged = it != s.sitting().answers.constEnd() && it->flagged;
    const QString chosen = it != s.sitting().answers.constEnd() ? it->chosenLabel.value_or(QString()) : QString();
    if (!card_ || cardKey_ != QStringLiteral("%1|%2|%3").arg(s.index()).arg(chosen).arg(flagged)) buildCard();

    // The side column.
    for (int i = 0; i < boxes_.size(); ++i) boxes_[i]->setState(s.isAnswered(i), s.isFlagged(i), i == s.index());
    refreshSideNote();
    leaveButton_->setText(s.locked() ? (exitOpen ? QStringLiteral("Lock the test again")
                                                 : QStringLiteral("Need to leave? (Esc)"))
                                     : QStringLiteral("Leave for now (Esc)"));
}

void PaperExamPage::rebuild() {
    if (!session_) open();
    if (!session_ || session_->done()) return;
    refresh();
}

void PaperExamPage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (progress_) progress_->setVisible(width() >= kProgressFrom);
}

void PaperExamPage::showEvent(QShowEvent* event) {
    View::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

// ---- Keys ------------------------------------------------------------------------------------

bool PaperExamPage::onKey(const QKeyEvent& event) {
    if (!session_ || event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
    PaperExamSession& s = *session_;
    if (s.done() || s.dialogOpen()) return false;
    if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier | Qt::ControlModifier)) return false;
    if (s.count() == 0) {
        // The only way out of a paper with nothing on this computer.
        if (event.key() != Qt::Key_Escape) return false;
        leave();
        return true;
    }
    if (s.paused()) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus) && event.key() != Qt::Key_Escape) return false;
    // Esc in a written answer only lets go of it, keeping what was written;
    // the next Esc asks to leave.
    if (event.key() == Qt::Key_Escape && releaseTypedText(this, this)) return true;
    if (examMoveKey(event.key(), [&s](int step) { s.show(s.index() + step); }, [this] { leave(); })) return true;
    const QString label = runnerKeyLabel(event);
    if (label.size() != 1) return false;
    if (label == QStringLiteral("N")) s.show(s.index() + 1);
    else if (label == QStringLiteral("P")) s.show(s.index() - 1);
    else if (label == QStringLiteral("F")) s.flag();
    else if (label == QStringLiteral("S")) askSubmit();
    else {
        if (!hasOptionLabelled(*s.current(), label)) return false;
        s.choose(label);
    }
    return true;
}

void PaperExamPage::keyPressEvent(QKeyEvent* event) {
    takeExamKey(event, [this](const QKeyEvent& e) { return onKey(e); });
}

// ---- Dialogs ---------------------------------------------------------------------------------

void PaperExamPage::closeDialogs() {
    const QList<QPointer<QDialog>> open = dialogs_;
    dialogs_.clear();
    for (const QPointer<QDialog>& dialog : open)
        if (dialog) dialog->reject();
}

void PaperExamPage::askSubmit() {
    if (!session_ || session_->done() || session_->dialogOpen() || session_->paused() || session_->count() == 0)
        return;
    spawn(confirmSubmit(), "hand-in dialog");
}

QCoro::Task<bool> PaperExamPage::confirm(QDialog* dialog) {
    QPointer<PaperExamPage> self(this);
    session_->setDialogOpen(true);
    dialogs_.append(dialog);
    const int answer = co_await awaitDialog(dialog);
    if (!self || !session_) co_return false;
    session_->setDialogOpen(false);
    if (session_->done()) co_return false;
    if (answer != QDialog::Accepted) {
        takeFocus();
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> PaperExamPage::confirmSubmit() {
    QPointer<PaperExamPage> self(this);
    QDialog* dialog = new HandInDialog(handInText(session_->answered(), session_->count(), session_->flagged()), this);
    const bool yes = co_await confirm(dialog);
    if (self && yes) session_->submit();
}

void PaperExamPage::leave() {
    if (!session_ || session_->done() || session_->dialogOpen()) return;
    if (session_->locked() && session_->count() > 0) {
        askExit();
        return;
    }
    spawn(confirmLeave(), "leave dialog");
}

QCoro::Task<void> PaperExamPage::confirmLeave() {
    QPointer<PaperExamPage> self(this);
    QString text;
    if (session_->timed())
        text += QStringLiteral("The timer keeps running while you are away, and your paper is handed in when it "
                               "reaches zero. ");
    text += QStringLiteral("Your answers are saved on this computer.");
    if (session_->school()) text += QStringLiteral(" Your teacher sees that you left the exam screen.");
    const bool yes = co_await confirm(makeLeaveDialog(text, this));
    if (self && yes) session_->leave();
}

void PaperExamPage::askExit() {
    if (!session_ || session_->done() || session_->dialogOpen()) return;
    if (session_->exitOpen()) {
        session_->lockAgain();
        return;
    }
    spawn(confirmExit(), "exit-code dialog");
}

QCoro::Task<void> PaperExamPage::confirmExit() {
    QPointer<PaperExamPage> self(this);
    const bool yes = co_await confirm(
        new ExitCodeDialog([this](const QString& code) { return session_->tryExitCode(code); }, this));
    if (self && yes) session_->exitAccepted();
}

void PaperExamPage::openCalculator() {
    if (!session_ || session_->done() || session_->paused()) return;
    spawn(showCalculator(), "calculator");
}

QCoro::Task<void> PaperExamPage::showCalculator() {
    QPointer<PaperExamPage> self(this);
    QDialog* dialog = new CalculatorDialog(calculator_, this);
    dialogs_.append(dialog);
    co_await awaitDialog(dialog);
    if (!self) co_return;
    takeFocus();
}

// ---- Leaving the page ---------------------------------------------------------------------------

void PaperExamPage::handedIn(const Sitting& sitting) {
    PageStack* stack = PageStack::of(this);
    if (!stack) return;
    QWidget* next = sitting.mode == QLatin1String("school") ? static_cast<QWidget*>(new SchoolHandedInPage(sitting))
                                                             : static_cast<QWidget*>(new ExamResultPage(sitting));
    if (stack->top() == this) spawn(settle(stack->replace(next)), "exam result");
    else spawn(settle(stack->push(next)), "exam result");
}

void PaperExamPage::closePage() {
    if (PageStack* stack = PageStack::of(this); stack && stack->top() == this) stack->pop();
}

QString PaperExamPage::clockShown() const { return clock_ ? clock_->text() : QString(); }

QString PaperExamPage::answeredShown() const { return answered_ ? answered_->text() : QString(); }

QString PaperExamPage::lockChipShown() const { return lockText_ ? lockText_->text() : QString(); }

} // namespace qb
