#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/keyboard_access.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/calculator_panel.h"
#include "quillbrook_desktop/screens/exam/exam_keys.h"
#include "quillbrook_desktop/screens/exam/jb_skin.h"
#include "quillbrook_desktop/screens/exam/utme/exam_result_screen.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/question_runner.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/qbm_style.h"

#include <QApplication>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

TextStyle jbText(double size, QRgb color, int weight = 400, std::optional<double> height = std::nullopt) {
    TextStyle s = Qb::text(QColor::fromRgba(color));
    s.size = size;
    s.weight = weight;
    s.height = height;
    return s;
}

QCoro::Task<void> awaitPage(QCoro::Task<QVariant> task) { co_await std::move(task); }

// A plain widget named `name` holding a column with no margins.
std::pair<QWidget*, QVBoxLayout*> namedColumn(const QString& name, int spacing) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return {widget, column};
}

// A 1 px line in `color`.
QFrame* ruleLine(QRgb color, QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette linePalette = rule->palette();
    linePalette.setColor(QPalette::Window, QColor::fromRgba(color));
    rule->setPalette(linePalette);
    return rule;
}

bool blank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

QScrollArea* plainScroll(QWidget* parent, const QString& name) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// The body between the tab strip and the bottom bar: tells the room when its
// size changes, so the columns and the calculator follow.
class BodyArea : public QWidget {
public:
    BodyArea(std::function<void()> onResize, QWidget* parent) : QWidget(parent), onResize_(std::move(onResize)) {
        setObjectName(QStringLiteral("examBody"));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        guarded(onResize_, "exam body");
    }

private:
    std::function<void()> onResize_;
};

// One section's tab: its name and "answered/count", curved top corners.
class SectionTab : public QAbstractButton {
public:
    SectionTab(QString name, int answered, int count, bool current, QWidget* parent)
        : QAbstractButton(parent), name_(std::move(name)), count_(QStringLiteral("%1/%2").arg(answered).arg(count)),
          current_(current) {
        setText(name_ + QStringLiteral("  ") + count_);
        setAccessibleName(text());
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setCheckable(false);
    }
    QSize sizeHint() const override {
        const double w = nameStyle().measure(name_ + QStringLiteral("  ")).width() + countStyle().measure(count_).width();
        return {int(std::ceil(w)) + 28, 40};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r(rect());
        path.moveTo(r.bottomLeft());
        path.lineTo(r.left(), r.top() + 3);
        path.quadTo(r.topLeft(), QPointF(r.left() + 3, r.top()));
        path.lineTo(r.right() - 3, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 3));
        path.lineTo(r.bottomRight());
        path.closeSubpath();
        p.fillPath(path, QColor::fromRgba(current_ ? Jb::white : Jb::pale));
        const TextStyle ns = nameStyle();
        const TextStyle cs = countStyle();
        const double nameWidth = ns.measure(name_ + QStringLiteral("  ")).width();
        const double total = nameWidth + cs.measure(count_).width();
        const double x = (width() - total) / 2;
        p.setFont(ns.font());
        p.setPen(ns.color);
        p.drawText(QRectF(x, 0, nameWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, name_);
        p.setFont(cs.font());
        p.setPen(cs.color);
        p.drawText(QRectF(x + nameWidth, 0, total - nameWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, count_);
        paintFocusRingIfFocused(p, this, r, 3);
    }

private:
    TextStyle nameStyle() const {
        return current_ ? jbText(14, Jb::navy, 700) : jbText(14, Jb::ink);
    }
    static TextStyle countStyle() { return jbText(12.5, Jb::muted); }

    QString name_;
    QString count_;
    bool current_;
};

// One cell of the question grid.
class GridCell : public QAbstractButton {
public:
    GridCell(int number, bool answered, bool current, QWidget* parent)
        : QAbstractButton(parent), answered_(answered), current_(current) {
        setText(QString::number(number));
        setAccessibleName(QStringLiteral("Question ") + text() + (answered ? QStringLiteral(", answered") : QString()));
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }
    bool answered() const { return answered_; }
    bool current() const { return current_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double border = current_ ? 2.5 : 1;
        const QRgb edge = current_ ? Jb::navy : answered_ ? Jb::green : Jb::line;
        const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        p.setPen(QPen(QColor::fromRgba(edge), border));
        p.setBrush(QColor::fromRgba(answered_ ? Jb::green : Jb::white));
        p.drawRoundedRect(box, 2, 2);
        const TextStyle s = jbText(13.5, answered_ ? Jb::white : Jb::ink);
        p.setFont(s.font());
        p.setPen(s.color);
        p.drawText(rect(), Qt::AlignCenter, text());
        paintFocusRingIfFocused(p, this, QRectF(rect()), 2);
    }

private:
    bool answered_;
    bool current_;
};

// The question grid: as many columns as fit with cells at most 42 x 32,
// 4 px apart.
class CellGrid : public QWidget {
public:
    static constexpr int kCellWidth = 42;
    static constexpr int kCellHeight = 32;
    static constexpr int kGap = 4;

    explicit CellGrid(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("questionGrid"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void add(GridCell* cell) { cells_.append(cell); }

    static int columnsFor(int width) { return std::max(1, (width + kGap + kCellWidth + kGap - 1) / (kCellWidth + kGap)); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int columns = columnsFor(width);
        const int rows = (int(cells_.size()) + columns - 1) / columns;
        return rows == 0 ? 0 : rows * kCellHeight + (rows - 1) * kGap;
    }
    QSize sizeHint() const override { return {260, heightForWidth(260)}; }
    QSize minimumSizeHint() const override { return {kCellWidth, kCellHeight}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int columns = columnsFor(width());
        const double w = (width() - kGap * (columns - 1)) / double(columns);
        for (int i = 0; i < cells_.size(); ++i) {
            const int r = i / columns;
            const int c = i % columns;
            cells_[i]->setGeometry(int(std::round(c * (w + kGap))), r * (kCellHeight + kGap), int(std::floor(w)),
                                   kCellHeight);
        }
    }

private:
    QList<GridCell*> cells_;
};

// One option: a compact radio, "A." and the option's body; a click anywhere
// on the row chooses it.
class OptionRow : public QRadioButton {
public:
    OptionRow(const QString& label, QWidget* body, bool chosen, QWidget* parent) : QRadioButton(parent) {
        setObjectName(QStringLiteral("option ") + label);
        setAutoExclusive(false);
        setChecked(chosen);
        setAccessibleName(QStringLiteral("Option ") + label);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(30, 6, 8, 6);
        row->setSpacing(0);
        auto* name = new StyledLabel(label + u'.', jbText(16, Jb::ink, 700), this);
        name->setFixedWidth(26);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        body->setParent(this);
        body->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name, 0, Qt::AlignTop);
        row->addWidget(body, 1);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(14, 6 + 11);
        const QColor ring = QColor::fromRgba(isChecked() ? Jb::navy : Jb::muted);
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(centre, 8, 8);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ring);
            p.drawEllipse(centre, 4.5, 4.5);
        }
        paintFocusRingIfFocused(p, this, QRectF(rect()), Jb::radius);
    }
};

// A dialog in the skin: the title in bold navy 19 px over its content, and
// the two answers as buttons that do not fill their width.
class JbDialog : public QDialog {
public:
    JbDialog(QWidget* parent, const QString& objectName, const QString& title) : QDialog(parent) {
        setObjectName(objectName);
        setPalette(Jb::theme());
        setWindowTitle(title);
        setAutoFillBackground(true);
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(24, 20, 24, 20);
        column_->setSpacing(14);
        auto* heading = new StyledLabel(title, jbText(19, Jb::navy, 700), this);
        heading->setObjectName(QStringLiteral("dialogTitle"));
        column_->addWidget(heading);
        setMinimumWidth(420);
    }
    QVBoxLayout* column() const { return column_; }
    void addAnswers(const QString& no, QRgb noColor, const QString& yes, QRgb yesColor) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        auto* noButton = new JbButton(no, [this] { reject(); }, noColor, false, this);
        noButton->setObjectName(QStringLiteral("noButton"));
        auto* yesButton = new JbButton(yes, [this] { accept(); }, yesColor, false, this);
        yesButton->setObjectName(QStringLiteral("yesButton"));
        row->addWidget(noButton);
        row->addWidget(yesButton);
        column_->addSpacing(4);
        column_->addLayout(row);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
    }

private:
    QVBoxLayout* column_;
};

} // namespace

// ---- ConfirmDialog ---------------------------------------------------------------

QString ConfirmDialog::sentence(int unanswered) {
    const QString rest = QStringLiteral("You cannot change your answers after submitting.");
    return unanswered >= 1 ? QString::number(unanswered) + QStringLiteral(" unanswered. ") + rest : rest;
}

ConfirmDialog::ConfirmDialog(const QList<ExamSection>& sections,
                             const std::function<int(const ExamSection&)>& answeredIn, ExamKeys keys, QWidget* parent)
    : QDialog(parent), keys_(std::move(keys)) {
    setObjectName(QStringLiteral("submitDialog"));
    setPalette(Jb::theme());
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("Submit your exam?"));
    setMinimumWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    column->addWidget(new StyledLabel(QStringLiteral("Submit your exam?"), jbText(19, Jb::navy, 700), this));
    int total = 0;
    int answered = 0;
    for (int i = 0; i < sections.size(); ++i) {
        const ExamSection& section = sections[i];
        if (i > 0) {
            column->addWidget(ruleLine(Jb::pale, this));
        }
        const int done = answeredIn(section);
        total += section.count;
        answered += done;
        auto* row = new QHBoxLayout;
        row->addWidget(new StyledLabel(section.name, jbText(14.5, Jb::ink), this), 1);
        auto* count = new StyledLabel(QStringLiteral("%1 of %2 answered").arg(done).arg(section.count),
                                      jbText(14.5, Jb::ink), this);
        count->setObjectName(QStringLiteral("sectionCount"));
        row->addWidget(count);
        column->addLayout(row);
    }
    auto* text = new StyledLabel(sentence(total - answered), jbText(14.5, Jb::ink), this);
    text->setObjectName(QStringLiteral("submitSentence"));
    text->setWordWrap(true);
    column->addSpacing(6);
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* no = new JbButton(QStringLiteral("No, go back"), [this] { reject(); }, Jb::grey, false, this);
    no->setObjectName(QStringLiteral("noButton"));
    auto* yes = new JbButton(QStringLiteral("Yes, submit"), [this] { accept(); }, Jb::red, false, this);
    yes->setObjectName(QStringLiteral("yesButton"));
    row->addWidget(no);
    row->addWidget(yes);
    column->addSpacing(4);
    column->addLayout(row);
    setFocusPolicy(Qt::StrongFocus);
}

void ConfirmDialog::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->isAutoRepeat()) return;
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    const QString label = runnerKeyLabel(*event);
    if (label.isEmpty()) return;
    if (label == keys_.confirm.toUpper())
        accept();
    else if (label == keys_.cancel.toUpper())
        reject();
}

// ---- JambExamScreen ---------------------------------------------------------------

JambExamScreen::ResultScreen& JambExamScreen::resultScreen() {
    static ResultScreen hook = [](const Sitting& sitting) -> QWidget* { return new ExamResultScreen(sitting); };
    return hook;
}

JambExamScreen::JambExamScreen(Sitting sitting, QWidget* parent) : JambExamScreen(std::move(sitting), {}, parent) {}

JambExamScreen::JambExamScreen(Sitting sitting, ExamRoomOptions options, QWidget* parent)
    : View(parent), initial_(std::move(sitting)), options_(std::move(options)) {
    setObjectName(QStringLiteral("examRoom"));
    // The room's keys live here: clicks on its buttons leave the focus with it.
    setFocusPolicy(Qt::StrongFocus);
    Jb::wear(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    markNeedsRebuild();
}

JambExamScreen::~JambExamScreen() {
    if (qApp) qApp->removeEventFilter(this);
}

TimerBox* JambExamScreen::timerBox() const { return header_ ? header_->timer() : nullptr; }

ExamKeys JambExamScreen::keys() const { return session_ ? session_->keys() : ExamKeys(); }

const QList<ExamSection>& JambExamScreen::sections() const {
    static const QList<ExamSection> none;
    return session_ ? session_->sections() : none;
}

void JambExamScreen::open() {
    opened_ = true;
    StudyApp& app = AppScope::read(this);
    session_ = std::make_unique<ExamRoomSession>(std::move(initial_), app, std::move(options_));
    ExamRoomSession::Hooks hooks;
    hooks.changed = [this] { markNeedsRebuild(); };
    hooks.timeLeft = [this](std::chrono::milliseconds left) {
        if (TimerBox* box = timerBox()) box->setLeft(left);
    };
    hooks.closeDialogs = [this] { closeDialog(); };
    hooks.handedIn = [this](const Sitting& finished) { handIn(finished); };
    hooks.closed = [this] { close(); };
    session_->setHooks(std::move(hooks));
    // The room's keys come first whatever control has the Tab focus: Qt's
    // buttons would take the arrows to move the focus.
    qApp->installEventFilter(this);

    const Sitting& s = session_->sitting();
    QString name;
    if (const auto& student = app.student()) name = student->name;
    QString candidate = app.candidateNo();
    if (const auto it = s.criteria.find("candidate_no"); it != s.criteria.end() && it->is_string())
        candidate = QString::fromStdString(it->get<std::string>());
    header_ = new JbHeader(name, candidate, new TimerBox(app.timeLeft(s)), this);
    column_->addWidget(header_);

    tabs_ = plainScroll(this, QStringLiteral("sectionTabs"));
    tabs_->setFixedHeight(46);
    tabs_->setWidgetResizable(false);
    tabs_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabs_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette strip = tabs_->palette();
    strip.setColor(QPalette::Window, QColor::fromRgba(Jb::line));
    tabs_->setPalette(strip);
    tabs_->setAutoFillBackground(true);
    column_->addWidget(tabs_);

    body_ = new BodyArea([this] { layoutBody(); }, this);
    column_->addWidget(body_, 1);
    questionScroll_ = plainScroll(body_, QStringLiteral("questionColumn"));
    sideScroll_ = plainScroll(body_, QStringLiteral("sideColumn"));

    buildNavBar();
    session_->open(window());
}

void JambExamScreen::buildNavBar() {
    navBar_ = new QWidget(this);
    navBar_->setObjectName(QStringLiteral("navBar"));
    navBar_->setAutoFillBackground(true);
    QPalette white = navBar_->palette();
    white.setColor(QPalette::Window, Qt::white);
    navBar_->setPalette(white);
    auto* frame = new QVBoxLayout(navBar_);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(ruleLine(Jb::line, navBar_));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    frame->addLayout(row);
    column_->addWidget(navBar_);
}

void JambExamScreen::choose(const QString& label) {
    if (session_) session_->choose(label);
}

void JambExamScreen::show(int i) {
    if (!session_) return;
    const int before = session_->sectionOf(session_->index());
    if (!session_->show(i)) return;
    if (questionScroll_) questionScroll_->verticalScrollBar()->setValue(0);
    if (const int section = session_->sectionOf(i); section != before) pendingTab_ = section;
}

void JambExamScreen::centreTab(int section) {
    if (!tabs_ || section < 0 || section >= tabButtons_.size()) return;
    QWidget* tab = tabButtons_[section];
    QScrollBar* bar = tabs_->horizontalScrollBar();
    const int target = std::clamp(tab->x() + tab->width() / 2 - tabs_->viewport()->width() / 2, bar->minimum(),
                                  bar->maximum());
    auto* slide = new QPropertyAnimation(bar, "value", bar);
    slide->setDuration(200);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool JambExamScreen::onKey(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat() || handedIn() || dialogOpen_) return false;
    if (n() == 0) return false;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) return false;
    // While the calculator is open it takes the keys it has and Esc closes
    // it. No letter reaches the room meanwhile: "c" pressed at the
    // calculator must never become a silent answer C behind it.
    if (calculatorOpen_) {
        if (event.key() == Qt::Key_Escape) {
            closeCalculator();
            return true;
        }
        if (const QString key = CalculatorPanel::keyFor(event); !key.isEmpty()) {
            if (calculatorPanel_) calculatorPanel_->pressKey(key);
            else session_->calculator().press(key);
            return true;
        }
        if (CalculatorPanel::isLetter(event)) return true;
    }
    if (examMoveKey(event.key(), [this](int step) { show(index() + step); }, [this] { leave(); })) return true;
    const ExamRoomKey key = session_->keyFor(runnerKeyLabel(event), mods & Qt::ControlModifier);
    switch (key.action) {
    case ExamRoomKey::next:
        show(index() + 1);
        return true;
    case ExamRoomKey::previous:
        show(index() - 1);
        return true;
    case ExamRoomKey::submit:
        askSubmit();
        return true;
    case ExamRoomKey::choose:
        choose(key.label);
        return true;
    case ExamRoomKey::none:
        break;
    }
    return false;
}

void JambExamScreen::closeCalculator() {
    // The room's keys are back at once, before the panel goes at the rebuild.
    calculatorOpen_ = false;
    markNeedsRebuild();
}

void JambExamScreen::keyPressEvent(QKeyEvent* event) {
    takeExamKey(event, [this](const QKeyEvent& e) { return onKey(e); });
}

bool JambExamScreen::eventFilter(QObject* watched, QEvent* event) {
    // A key for a control of the room (the room's own keys reach
    // keyPressEvent); its dialogs are windows of their own and keep theirs.
    if (event->type() != QEvent::KeyPress || watched == this) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || !isAncestorOf(target)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter on a button reached with Tab presses that button, the
    // calculator's "=" though it is open.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && takesEnter(target)) return false;
    bool handled = false;
    guarded([&] { handled = onKey(*key); }, "exam keys");
    if (handled) key->accept();
    return handled;
}

void JambExamScreen::showEvent(QShowEvent* event) {
    View::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void JambExamScreen::askSubmit() {
    if (!session_ || handedIn() || dialogOpen_) return;
    spawn(confirmSubmit(), "submit dialog");
}

QCoro::Task<void> JambExamScreen::confirmSubmit() {
    QPointer<JambExamScreen> self(this);
    dialogOpen_ = true;
    ExamRoomSession* session = session_.get();
    auto* dialog = new ConfirmDialog(session->sections(),
                                     [session](const ExamSection& s) { return session->answeredIn(s); }, keys(), this);
    dialog_ = dialog;
    const int answer = co_await awaitDialog(dialog);
    if (!self) co_return;
    dialogOpen_ = false;
    if (handedIn()) co_return;
    setFocus(Qt::OtherFocusReason);
    if (answer == QDialog::Accepted) submit(false);
}

void JambExamScreen::leave() {
    if (!session_ || handedIn() || dialogOpen_) return;
    spawn(confirmLeave(), "leave dialog");
}

QCoro::Task<void> JambExamScreen::confirmLeave() {
    QPointer<JambExamScreen> self(this);
    dialogOpen_ = true;
    auto* dialog = new JbDialog(this, QStringLiteral("leaveDialog"), QStringLiteral("Leave the exam?"));
    auto* text = new StyledLabel(QStringLiteral("The timer keeps running while you are away, and your answers are "
                                                "submitted when it reaches zero. They are saved on this device."),
                                 jbText(14.5, Jb::ink), dialog);
    text->setWordWrap(true);
    dialog->column()->addWidget(text);
    dialog->addAnswers(QStringLiteral("Stay"), Jb::grey, QStringLiteral("Leave"), Jb::blue);
    dialog_ = dialog;
    const int answer = co_await awaitDialog(dialog);
    if (!self) co_return;
    dialogOpen_ = false;
    if (handedIn()) co_return;
    setFocus(Qt::OtherFocusReason);
    if (answer != QDialog::Accepted) co_return;
    session_->leave();
}

void JambExamScreen::closeDialog() {
    if (dialog_ && dialog_->isVisible()) dialog_->reject();
    dialogOpen_ = false;
}

void JambExamScreen::close() {
    if (PageStack* stack = PageStack::of(this); stack && stack->top() == this) stack->pop();
}

void JambExamScreen::submit(bool timeUp) {
    if (session_) session_->submit(timeUp);
}

void JambExamScreen::handIn(const Sitting& finished) {
    PageStack* stack = PageStack::of(this);
    if (!stack) return;
    QWidget* next = nullptr;
    if (const ResultScreen& hook = resultScreen()) next = hook(finished);
    if (!next) next = new ExamResultScreen(finished);
    if (stack->top() != this) {
        qWarning() << "exam room: handed in while not on top";
        spawn(awaitPage(stack->push(next)), "exam result");
        return;
    }
    spawn(awaitPage(stack->replace(next)), "exam result");
}

// ---- Drawing -------------------------------------------------------------------------

void JambExamScreen::layoutBody() {
    if (!body_) return;
    const QSize size = body_->size();
    const bool wide = size.width() >= kWideFrom;
    if (wide != wide_) {
        wide_ = wide;
        markNeedsRebuild();
    }
    if (wide_) {
        constexpr int margin = 16;
        const int sideX = size.width() - margin - kSideWidth;
        questionScroll_->setGeometry(margin, margin, std::max(0, sideX - 2 * margin), std::max(0, size.height() - margin));
        sideScroll_->setGeometry(sideX, margin, kSideWidth, std::max(0, size.height() - margin));
        sideScroll_->show();
    } else {
        questionScroll_->setGeometry(12, 12, std::max(0, size.width() - 24), std::max(0, size.height() - 12));
        sideScroll_->hide();
    }
    if (calculatorPanel_) {
        calculatorPanel_->update(QSizeF(size), calculatorAt_);
        calculatorPanel_->raise();
    }
}

QWidget* JambExamScreen::buildTabs(int current) {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("tabStrip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 6, 8, 0);
    row->setSpacing(2);
    tabButtons_.clear();
    const QList<ExamSection>& sections = session_->sections();
    for (int i = 0; i < sections.size(); ++i) {
        const ExamSection& section = sections[i];
        auto* tab = new SectionTab(section.name, session_->answeredIn(section), section.count, i == current, strip);
        tab->setObjectName(QStringLiteral("tab %1").arg(i));
        connect(tab, &QAbstractButton::clicked, this, guard([this, i](auto&&...) {
                    show(session_->tabTarget(i));
                }, "section tab"));
        row->addWidget(tab);
        tabButtons_.append(tab);
    }
    row->addStretch(1);
    strip->adjustSize();
    return strip;
}

QWidget* JambExamScreen::buildOption(const Question& question, const QuestionOption& option, bool chosen) {
    auto* body = new QbmView(option.bodyQbm);
    body->setBaseStyle(qbmStyle(jbText(16, Jb::ink, chosen ? 700 : 400, 1.4)));
    body->setAssets(question.assets);
    auto* row = new OptionRow(option.label, body, chosen, nullptr);
    const QString label = option.label;
    connect(row, &QAbstractButton::clicked, this, guard([this, label](auto&&...) { choose(label); }, "option"));
    return row;
}

QWidget* JambExamScreen::buildQuestion(int sectionIndex) {
    auto [content, column] = namedColumn(QStringLiteral("questionContent"), 12);
    const ExamSection section =
        sectionIndex < sections().size() ? sections()[sectionIndex] : ExamSection{0, QString(), 0, n()};
    const QString line = section.name + QStringLiteral(" — Question ") + QString::number(index() - section.from + 1) +
                         QStringLiteral(" of ") + QString::number(section.count);
    auto* title = new StyledLabel(line, jbText(15.5, Jb::navy, 700), content);
    title->setObjectName(QStringLiteral("questionLine"));
    title->setWordWrap(true);
    column->addWidget(title);

    const auto& question = session_->question(index());
    if (!question) {
        TextStyle italic = jbText(15, Jb::ink);
        auto* notice = new StyledLabel(
            QStringLiteral("This question is no longer on this phone. Move on to the next one."), italic, content);
        QFont font = notice->font();
        font.setItalic(true);
        notice->setFont(font);
        notice->setObjectName(QStringLiteral("missingNotice"));
        notice->setWordWrap(true);
        column->addWidget(notice);
        return content;
    }
    if (QbmView* instruction = instructionView(*question, jbText(15, Jb::ink, 400, 1.4), content))
        column->addWidget(instruction);
    if (!blank(question->passageBody)) {
        // Named after its text, so a rebuild keeps its scroll position only
        // while the passage stays the same.
        auto* box = plainScroll(content, QStringLiteral("passageBox %1").arg(qHash(*question->passageBody)));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFrameShape(QFrame::Box);
        box->setAutoFillBackground(true);
        QPalette boxPalette = box->palette();
        boxPalette.setColor(QPalette::Window, QColor::fromRgba(Jb::passage));
        boxPalette.setColor(QPalette::WindowText, QColor::fromRgba(Jb::pale));
        box->setPalette(boxPalette);
        box->setLineWidth(1);
        const int bodyHeight = body_ ? body_->height() : 0;
        box->setMaximumHeight(std::max(160, int(0.45 * bodyHeight)));
        auto* inner = new QWidget;
        auto* passage = new QVBoxLayout(inner);
        passage->setContentsMargins(12, 10, 12, 10);
        passage->setSpacing(6);
        if (!blank(question->passageTitle)) {
            auto* heading = new StyledLabel(*question->passageTitle, jbText(15.5, Jb::ink, 700), inner);
            heading->setObjectName(QStringLiteral("passageTitle"));
            heading->setWordWrap(true);
            passage->addWidget(heading);
        }
        auto* text = new QbmView(*question->passageBody, inner);
        text->setObjectName(QStringLiteral("passageText"));
        text->setBaseStyle(qbmStyle(jbText(15.5, Jb::ink, 400, 1.5)));
        text->setAssets(question->assets);
        passage->addWidget(text);
        box->setWidget(inner);
        box->setMinimumHeight(std::min(box->maximumHeight(), inner->sizeHint().height() + 4));
        column->addWidget(box);
    }
    if (!question->stemQbm.trimmed().isEmpty()) {
        auto* stem = new QbmView(question->stemQbm, content);
        stem->setObjectName(QStringLiteral("stem"));
        stem->setBaseStyle(qbmStyle(jbText(16.5, Jb::ink, 400, 1.5)));
        stem->setAssets(question->assets);
        column->addWidget(stem);
    }
    const std::optional<QString> chosen = session_->chosen(index());
    for (const QuestionOption& option : question->options) {
        QWidget* row = buildOption(*question, option, chosen == option.label);
        row->setParent(content);
        column->addWidget(row);
    }
    return content;
}

QWidget* JambExamScreen::buildSide(int sectionIndex) {
    auto [content, column] = namedColumn(QStringLiteral("sideContent"), 12);
    if (sectionIndex < sections().size()) {
        const ExamSection& section = sections()[sectionIndex];
        column->addWidget(new StyledLabel(section.name, jbText(16, Jb::ink, 700), content));
        auto* grid = new CellGrid(content);
        const int end = std::min(section.from + section.count, n());
        for (int i = std::max(0, section.from); i < end; ++i) {
            auto* cell = new GridCell(i - section.from + 1, session_->isAnswered(i), i == index(), grid);
            cell->setObjectName(QStringLiteral("cell %1").arg(i));
            connect(cell, &QAbstractButton::clicked, this, guard([this, i](auto&&...) { show(i); }, "question cell"));
            grid->add(cell);
        }
        column->addWidget(grid);
    }
    column->addWidget(new StyledLabel(QStringLiteral("Green = answered"), jbText(12.5, Jb::muted), content));
    auto* calculator = new JbButton(QStringLiteral("Calculator"), [this] {
        calculatorOpen_ = !calculatorOpen_;
        markNeedsRebuild();
    }, Jb::grey, true, content);
    calculator->setObjectName(QStringLiteral("calculatorButton"));
    column->addWidget(calculator);
    auto* submitButton = new JbButton(QStringLiteral("Submit"), [this] { askSubmit(); }, Jb::red, true, content);
    submitButton->setObjectName(QStringLiteral("submitButton"));
    column->addWidget(submitButton);
    return content;
}

void JambExamScreen::rebuild() {
    if (!opened_) open();
    if (handedIn()) return;
    const int section = session_->sectionOf(index());

    const int tabScroll = tabs_->horizontalScrollBar()->value();
    tabs_->setWidget(buildTabs(section));
    tabs_->horizontalScrollBar()->setValue(tabScroll);

    // The body: the question (and, when narrow, the side panel under it).
    if (body_->width() > 0) wide_ = body_->width() >= kWideFrom;
    auto [columnContent, column] = namedColumn(QStringLiteral("questionColumnContent"), 16);
    if (n() == 0) {
        auto* none = new StyledLabel(QStringLiteral("This paper has no questions."), jbText(16, Jb::ink), columnContent);
        none->setObjectName(QStringLiteral("noQuestions"));
        none->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(none);
        column->addStretch(1);
        delete sideScroll_->takeWidget();
        questionScroll_->setWidget(columnContent);
    } else {
        auto* questionPanel = new JbPanel(buildQuestion(section), columnContent);
        questionPanel->setObjectName(QStringLiteral("questionPanel"));
        column->addWidget(questionPanel);
        auto* sidePanel = new JbPanel(buildSide(section));
        sidePanel->setObjectName(QStringLiteral("sidePanel"));
        if (wide_) {
            auto* sideContent = new QWidget;
            auto* sideColumn = new QVBoxLayout(sideContent);
            sideColumn->setContentsMargins(0, 0, 4, 0);
            sideColumn->addWidget(sidePanel);
            sideColumn->addStretch(1);
            sideScroll_->setWidget(sideContent);
        } else {
            sidePanel->setParent(columnContent);
            column->addWidget(sidePanel);
            delete sideScroll_->takeWidget();
        }
        column->addWidget(new JbFootNote(columnContent));
        column->addStretch(1);
        questionScroll_->setWidget(columnContent);
    }

    if (calculatorOpen_ && n() > 0) {
        if (!calculatorPanel_) {
            CalculatorPanel::Fields fields;
            fields.calculator = &session_->calculator();
            fields.area = QSizeF(body_->size());
            fields.position = calculatorAt_;
            fields.onMove = [this](QPointF at) { calculatorAt_ = at; };
            fields.onClose = [this] { closeCalculator(); };
            calculatorPanel_ = new CalculatorPanel(std::move(fields), body_);
            calculatorPanel_->show();
        }
        calculatorPanel_->update(QSizeF(body_->size()), calculatorAt_);
        calculatorPanel_->raise();
    } else if (calculatorPanel_) {
        // A key of the panel reached with Tab goes with it: the room takes
        // the focus back, or the next key would reach nothing of the room.
        const bool hadFocus = calculatorPanel_->isAncestorOf(QApplication::focusWidget());
        delete calculatorPanel_;
        calculatorPanel_ = nullptr;
        if (hadFocus) setFocus(Qt::OtherFocusReason);
    }

    // The bottom bar.
    auto* row = static_cast<QHBoxLayout*>(navBar_->layout()->itemAt(1)->layout());
    delete previous_;
    delete next_;
    previous_ = new JbButton(QStringLiteral("Previous"), n() > 0 && index() > 0 ? std::function<void()>([this] {
        show(index() - 1);
    }) : std::function<void()>(), Jb::grey, true, navBar_);
    previous_->setObjectName(QStringLiteral("previousButton"));
    next_ = new JbButton(QStringLiteral("Next"), n() > 0 && index() < n() - 1 ? std::function<void()>([this] {
        show(index() + 1);
    }) : std::function<void()>(), Jb::blue, true, navBar_);
    next_->setObjectName(QStringLiteral("nextButton"));
    row->addWidget(previous_, 1);
    row->addWidget(next_, 1);

    layoutBody();
    if (pendingTab_) {
        const int tab = *pendingTab_;
        pendingTab_.reset();
        QTimer::singleShot(0, this, guard([this, tab] { centreTab(tab); }, "centre tab"));
    }
}

} // namespace qb
