#include "quillbrook_desktop/screens/tools/bases/bases_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/bases/base_question.h"
#include "quillbrook_desktop/screens/tools/bases/bases_paint.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace qb::bases {

namespace {

const QString kConvert = QStringLiteral("convert");
const QString kSums = QStringLiteral("sums");
const QString kModular = QStringLiteral("modular");
const QString kMinus = QStringLiteral("−");
const QString kTooBigSums = QStringLiteral("The numbers are too big for this tool.");

QColor rgb(QRgb c) { return QColor::fromRgba(c); }
QString num(std::int64_t v) { return QString::number(v); }
QString low(const QString& b) { return QStringLiteral("_{") + b + u'}'; }
QString low(int b) { return low(num(b)); }

const std::vector<int>& convertBases() {
    static const std::vector<int> list{2, 3, 4, 5, 6, 7, 8, 9, 10, 16};
    return list;
}
const std::vector<int>& sumBases() {
    static const std::vector<int> list{2, 3, 4, 5, 6, 7, 8, 9};
    return list;
}

QString baseLabel(int b) {
    const QString name = b == 2 ? QStringLiteral(" (binary)")
                         : b == 8 ? QStringLiteral(" (octal)")
                         : b == 10 ? QStringLiteral(" (denary)")
                         : b == 16 ? QStringLiteral(" (hexadecimal)")
                                   : QString();
    return QStringLiteral("Base ") + num(b) + name;
}

LabOptions baseOptions(const std::vector<int>& bases) {
    LabOptions out;
    for (int b : bases) out.emplace_back(num(b), baseLabel(b));
    return out;
}

ScriptText* script(const QString& text, double size, QRgb colour, int weight = 500, Qt::Alignment align = Qt::AlignLeft) {
    auto* s = new ScriptText(text);
    s->setSize(size);
    s->setColour(rgb(colour));
    s->setWeight(weight);
    s->setAlign(align);
    return s;
}

// A dense drop-down of bases under its label.
QWidget* baseMenu(const QString& label, int value, const std::vector<int>& bases, QPointer<QComboBox>& slot,
                  std::function<void(int)> onChange) {
    auto* menu = new QComboBox;
    for (int b : bases) menu->addItem(baseLabel(b), b);
    menu->setCurrentIndex(std::max(0, int(std::find(bases.begin(), bases.end(), value) - bases.begin())));
    QObject::connect(menu, &QComboBox::activated, menu, [menu, onChange](int index) { onChange(menu->itemData(index).toInt()); });
    slot = menu;
    return tool_column::column({new StyledLabel(label, Qb::label()), menu}, 4);
}

QLineEdit* field(const QString& label, const QString& text, double size, int weight) {
    auto* edit = new QLineEdit(text);
    edit->setAccessibleName(label);
    TextStyle style = Qb::text(rgb(colours::ink));
    style.size = size;
    style.weight = weight;
    edit->setFont(style.font());
    return edit;
}

void syncField(QLineEdit* edit, const QString& text) {
    if (edit && edit->text() != text) {
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    }
}

void syncMenu(QComboBox* menu, int base) {
    if (!menu) return;
    const QSignalBlocker quiet(menu);
    menu->setCurrentIndex(std::max(0, menu->findData(base)));
}

// The corners of a table that a cell stands in, rounded when it is drawn.
enum Corner : unsigned { kTopLeft = 1, kTopRight = 2, kBottomRight = 4, kBottomLeft = 8 };

// A rectangle whose listed corners are rounded by `radius`, the others square.
QPainterPath cornerPath(const QRectF& r, double radius, unsigned corners) {
    const auto at = [&](unsigned corner) { return (corners & corner) ? radius : 0.0; };
    const double tl = at(kTopLeft), tr = at(kTopRight), br = at(kBottomRight), bl = at(kBottomLeft);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0) path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0) path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// A cell of the tool's tables: a fill, a light border and a centred text
// (which may carry script markup). A cell at a table's corner rounds it.
class BoxCell : public QWidget {
public:
    BoxCell(const QString& text, QRgb fill, QRgb colour, int weight, double size, QSize fixed = {}) : fill_(fill) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->addWidget(script(text, size, colour, weight, Qt::AlignHCenter));
        if (fixed.isValid()) {
            setFixedSize(fixed);
            layout->setContentsMargins(0, 0, 0, 0);
        } else {
            // A table's cells keep their text on one line; a table too wide
            // for the panel scrolls sideways (see Sideways) instead.
            setMinimumWidth(sizeHint().width());
        }
    }
    QRgb fill() const { return fill_; }
    void setCorners(unsigned corners) { corners_ = corners; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (qAlpha(fill_) == 0) return;  // a bare cell: no fill, no border
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, corners_ != 0);
        p.setPen(rgb(0xFFE3E7F7));
        p.setBrush(rgb(fill_));
        p.drawPath(cornerPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, corners_));
    }

private:
    QRgb fill_;
    unsigned corners_ = 0;
};

// Rounds the outer corners of a table of cells.
void roundTable(const std::vector<std::vector<BoxCell*>>& rows) {
    if (rows.empty() || rows.front().empty() || rows.back().empty()) return;
    std::map<BoxCell*, unsigned> corners;
    corners[rows.front().front()] |= kTopLeft;
    corners[rows.front().back()] |= kTopRight;
    corners[rows.back().back()] |= kBottomRight;
    corners[rows.back().front()] |= kBottomLeft;
    for (const auto& [cell, at] : corners) cell->setCorners(at);
}

// A row of the ladder of divisions: the lines on its left and bottom draw
// the bracket of short division.
class BracketCell : public QWidget {
public:
    explicit BracketCell(QWidget* child) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 4, 4, 4);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(rgb(colours::ink), 1.2));
        p.drawLine(QPointF(0.5, 0), QPointF(0.5, height() - 0.5));
        p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    }
};

// The rule under a written sum: 2.5 px of ink across the sign and every column.
class SumRule : public QWidget {
public:
    explicit SumRule(int width) { setFixedSize(width, 3); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRectF(0, 0.25, width(), 2.5), rgb(colours::ink));
    }
};

QWidget* rule(int width) { return new SumRule(width); }

// A row of fixed cells (a long number's place values, a long written sum)
// that scrolls sideways when it is wider than the panel, so the rest of the
// view keeps the panel's width; as tall as its content and, when it
// scrolls, its scroll bar. `inView`, when given, is scrolled into sight.
class Sideways : public QScrollArea {
public:
    explicit Sideways(QWidget* content, QWidget* inView = nullptr) {
        setWidget(content);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        if (inView)
            connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this, target = QPointer<QWidget>(inView)] {
                // Once the cells inside have their places; a cell of room
                // either side.
                QMetaObject::invokeMethod(
                    this, [this, target] { if (target) ensureWidgetVisible(target, target->width(), 0); }, Qt::QueuedConnection);
            });
    }
    bool scrolls() const { return widget()->minimumSizeHint().width() > viewport()->width(); }
    QSize sizeHint() const override {
        const QSize content = widget()->sizeHint();
        return {content.width(), content.height() + (scrolls() ? horizontalScrollBar()->sizeHint().height() : 0)};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const bool before = scrolls();
        QScrollArea::resizeEvent(event);
        if (scrolls() != before) updateGeometry();
    }
};

int whole(double v, int lo, int hi) { return std::isfinite(v) ? std::clamp(int(std::lround(v)), lo, hi) : lo; }

QString digitsMessage(int base) {
    return base > 10 ? QStringLiteral("0 to 9 and A to ") + QString(QChar(u'A' + (base - 11)))
                     : QStringLiteral("0 to ") + num(base - 1);
}

LabStep numbersStep(const char* say, std::vector<std::pair<const char*, Json>> set, const char* point, const char* mood) {
    LabStep step = demoStep(say, {}, nullptr, point, mood);
    for (auto& [id, value] : set) step.set.emplace_back(QString::fromUtf8(id), std::move(value));
    return step;
}

} // namespace

BasesTool::BasesTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    PracticeLook look;
    look.texts.waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    // The question and its working at 16 px, the answer line at 18.
    look.texts.scriptSize = 16;
    look.verdict = [](const PracticeState& s) {
        return *s.right() ? QStringLiteral("Right.") : QStringLiteral("Not quite. Try again, or use Show me.");
    };
    look.hintFor = [](const PracticeQuestion& q) {
        const auto& b = static_cast<const BaseQuestion&>(q).base;
        return b ? QStringLiteral("In base ") + num(*b) : QString();
    };
    // The assistant learns only whether the learner was right, never the answer.
    practice_ = new PracticeState(ownQuestionRules<BaseQuestion>({.answerMarkup = true,
                                                                  .shortTheirAnswer = true,
                                                                  .questionAnswerReading = false,
                                                                  .workingAfterWrong = false}),
                                  seed, this);
    watch(practice_);
    const auto right = [this] { return rightHost(); };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Number bases"),
         .subtitle = QStringLiteral("Convert between bases, add and subtract in a base, find the base, and modular arithmetic"),
         .colour = rgb(colours::tool),
         .icon = QStringLiteral("pin"),
         .modes = {{.name = kConvert, .label = QStringLiteral("Convert"), .left = [this] { return convertLeft(); }, .right = right},
                   {.name = kSums, .label = QStringLiteral("Sums"), .left = [this] { return sumsLeft(); }, .right = right},
                   {.name = kModular, .label = QStringLiteral("Modular"), .left = [this] { return modularLeft(); },
                    .right = right},
                   practiseMode(*practice_, look, look.texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

BasesTool::~BasesTool() { labDetach(); }

SumWork BasesTool::sum() const {
    SumWork w;
    if (tooBig(first_, sumBase_) || tooBig(second_, sumBase_)) {
        w.status = SumWork::Status::TooBig;
        return w;
    }
    const auto p = fromBase(first_, sumBase_), q = fromBase(second_, sumBase_);
    if (!p || !q || (subtract_ && *p < *q)) return w;
    w.status = SumWork::Status::Ok;
    w.p = *p;
    w.q = *q;
    w.a = toBase(*p, sumBase_);
    w.b = toBase(*q, sumBase_);
    w.columns = subtract_ ? subtractColumns(w.a, w.b, sumBase_) : addColumns(w.a, w.b, sumBase_);
    return w;
}

void BasesTool::setNumber(const QString& text) {
    number_ = text;
    changed();
}
void BasesTool::setFrom(int base) {
    if (std::find(convertBases().begin(), convertBases().end(), base) != convertBases().end()) from_ = base;
    changed();
}
void BasesTool::setTo(int base) {
    if (std::find(convertBases().begin(), convertBases().end(), base) != convertBases().end()) to_ = base;
    changed();
}
void BasesTool::setSumBase(int base) {
    if (std::find(sumBases().begin(), sumBases().end(), base) != sumBases().end()) sumBase_ = base;
    step_ = 0;
    changed();
}
void BasesTool::setSubtract(bool on) {
    subtract_ = on;
    step_ = 0;
    changed();
}
void BasesTool::setFirst(const QString& text) {
    first_ = text;
    step_ = 0;
    changed();
}
void BasesTool::setSecond(const QString& text) {
    second_ = text;
    step_ = 0;
    changed();
}
void BasesTool::nextColumn() {
    const SumWork w = sum();
    if (w.status == SumWork::Status::Ok && step_ < int(w.columns.size())) ++step_;
    changed();
}
void BasesTool::showAll() {
    const SumWork w = sum();
    if (w.status == SumWork::Status::Ok) step_ = int(w.columns.size());
    changed();
}
void BasesTool::startAgain() {
    step_ = 0;
    changed();
}
void BasesTool::setModulus(double v) {
    modulus_ = whole(v, 2, 12);
    changed();
}
void BasesTool::setA(double v) {
    a_ = whole(v, 0, 30);
    changed();
}
void BasesTool::setB(double v) {
    b_ = whole(v, 0, 30);
    changed();
}
void BasesTool::setOp(ModOp op) {
    op_ = op;
    changed();
}

QList<QWidget*> BasesTool::convertLeft() {
    numberField_ = field(QStringLiteral("The number"), number_, 24, 800);
    connect(numberField_, &QLineEdit::textEdited, this, [this](const QString& t) { setNumber(t); });
    auto* hint = new Panel(wrappedText(QStringLiteral("To base ten: multiply each digit by the base raised to its place, and add. From "
                                               "base ten: divide by the new base again and again, and read the remainders from "
                                               "the bottom up. Between two other bases, go through base ten."),
                                Qb::small()),
                           QMargins(12, 10, 12, 10), rgb(colours::face), rgb(colours::tint), 14);
    return {tool_column::column({new StyledLabel(QStringLiteral("The number"), Qb::label()), numberField_}, 4),
            tool_column::gap(10),
            baseMenu(QStringLiteral("Written in"), from_, convertBases(), fromMenu_, [this](int b) { setFrom(b); }),
            tool_column::gap(10),
            baseMenu(QStringLiteral("Change it to"), to_, convertBases(), toMenu_, [this](int b) { setTo(b); }),
            tool_column::gap(12), hint};
}

QList<QWidget*> BasesTool::sumsLeft() {
    QWidget* menu = baseMenu(QStringLiteral("Base"), sumBase_, sumBases(), sumBaseMenu_, [this](int b) { setSumBase(b); });
    operationChoice_ = new Choices<bool>({{false, QStringLiteral("Add")}, {true, QStringLiteral("Subtract")}}, subtract_,
                                         [this](const bool& on) { setSubtract(on); });
    firstField_ = field(QStringLiteral("First number"), first_, 18, 700);
    connect(firstField_, &QLineEdit::textEdited, this, [this](const QString& t) { setFirst(t); });
    const QString secondName = subtract_ ? QStringLiteral("Take away") : QStringLiteral("Second number");
    secondField_ = field(secondName, second_, 18, 700);
    connect(secondField_, &QLineEdit::textEdited, this, [this](const QString& t) { setSecond(t); });
    secondLabel_ = new StyledLabel(secondName, Qb::label());
    auto* steps = new QWidget;
    stepsBox_ = new QVBoxLayout(steps);
    stepsBox_->setContentsMargins(0, 0, 0, 0);
    stepsBox_->setSpacing(8);
    fillSumsSteps(stepsBox_);
    return {menu,
            tool_column::gap(10),
            operationChoice_,
            tool_column::gap(10),
            tool_column::column({new StyledLabel(QStringLiteral("First number"), Qb::label()), firstField_}, 4),
            tool_column::gap(10),
            tool_column::column({secondLabel_, secondField_}, 4),
            tool_column::gap(12),
            steps};
}

void BasesTool::fillSumsSteps(QVBoxLayout* box) {
    const SumWork w = sum();
    if (w.status == SumWork::Status::TooBig) {
        box->addWidget(wrappedText(kTooBigSums, Qb::text(rgb(colours::bad)).withWeight(600)));
        return;
    }
    if (w.status != SumWork::Status::Ok) {
        box->addWidget(wrappedText(QStringLiteral("Use digits 0 to ") + num(sumBase_ - 1) +
                                (subtract_ ? QStringLiteral(", and the first number not smaller than the second.") : QStringLiteral(".")),
                            Qb::text(rgb(colours::bad)).withWeight(600)));
        return;
    }
    const int c = int(w.columns.size());
    auto* next = kindButton(step_ == 0 ? QStringLiteral("First column") : QStringLiteral("Next column"), ButtonKind::filled,
                            QStringLiteral("skip_previous"), Qt::white);
    next->setEnabled(step_ < c);
    connect(next, &QPushButton::clicked, this, [this] { nextColumn(); });
    auto* all = kindButton(QStringLiteral("Show all"), ButtonKind::outlined);
    all->setEnabled(step_ < c);
    connect(all, &QPushButton::clicked, this, [this] { showAll(); });
    box->addWidget(tool_column::row({next, all}));
    if (step_ >= 1) {
        auto* again = kindButton(QStringLiteral("Start again"), ButtonKind::text);
        connect(again, &QPushButton::clicked, this, [this] { startAgain(); });
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(again);
        h->addStretch(1);
        box->addWidget(row);
        QList<QWidget*> rows;
        for (int i = 0; i < step_; ++i) {
            const bool last = i == step_ - 1;
            auto* label = new StyledLabel(i == 0 ? QStringLiteral("Units") : QStringLiteral("Column ") + num(i + 1),
                                          Qb::label(rgb(last ? colours::tool : colours::muted)));
            label->setFixedWidth(74);
            auto* text = wrappedText(w.columns[std::size_t(i)].text, Qb::text(rgb(last ? colours::ink : colours::muted)));
            auto* r = new QWidget;
            auto* h2 = new QHBoxLayout(r);
            h2->setContentsMargins(0, 0, 0, 0);
            h2->addWidget(label, 0, Qt::AlignTop);
            h2->addWidget(text, 1);
            rows << r;
        }
        box->addWidget(new LabMark(QStringLiteral("The columns done"), tool_column::column(rows, 8)));
    }
}

QList<QWidget*> BasesTool::modularLeft() {
    const QColor tool = rgb(colours::tool), blue = rgb(colours::slider);
    modulusRow_ = new SliderRow({.label = QStringLiteral("Modulus n"), .value = double(modulus_), .min = 2, .max = 12,
                                 .divisions = 10, .colour = tool, .valueText = num(modulus_),
                                 .onChanged = [this](double v) { setModulus(v); }});
    aRow_ = new SliderRow({.label = QStringLiteral("a"), .value = double(a_), .min = 0, .max = 30, .divisions = 30,
                           .colour = blue, .valueText = num(a_), .onChanged = [this](double v) { setA(v); }});
    bRow_ = new SliderRow({.label = QStringLiteral("b"), .value = double(b_), .min = 0, .max = 30, .divisions = 30,
                           .colour = blue, .valueText = num(b_), .onChanged = [this](double v) { setB(v); }});
    std::vector<Choices<ModOp>::Option> ops;
    for (ModOp op : {ModOp::Add, ModOp::Subtract, ModOp::Multiply}) ops.emplace_back(op, modOpSign(op));
    opChoice_ = new Choices<ModOp>(ops, op_, [this](const ModOp& op) { setOp(op); });
    equation_ = script({}, 22, colours::tool, 800);
    rawLine_ = wrappedText({}, Qb::text());
    reduceLine_ = wrappedText({}, Qb::text());
    modNote_ = wrappedText({}, Qb::small());
    auto* panel = new Panel(tool_column::column({new LabMark(QStringLiteral("The result"), equation_),
                                                 new LabMark(QStringLiteral("The working"),
                                                             tool_column::column({rawLine_, reduceLine_}, 4)),
                                                 modNote_},
                                                8));
    fill();
    return {modulusRow_, aRow_, bRow_, tool_column::gap(6), opChoice_, tool_column::gap(12), panel};
}

QWidget* BasesTool::rightHost() {
    auto* w = new QWidget;
    rightBox_ = new QVBoxLayout(w);
    rightBox_->setContentsMargins(0, 0, 0, 0);
    rightBox_->setSpacing(10);
    fill();
    return w;
}

void BasesTool::rebuild() {
    fill();
    screen_->refresh();
}

void BasesTool::fill() {
    const QString mode = screen_ ? screen_->mode() : kConvert;
    syncField(numberField_, number_);
    syncMenu(fromMenu_, from_);
    syncMenu(toMenu_, to_);
    syncMenu(sumBaseMenu_, sumBase_);
    if (operationChoice_) operationChoice_->setSelected(subtract_);
    syncField(firstField_, first_);
    syncField(secondField_, second_);
    const QString secondName = subtract_ ? QStringLiteral("Take away") : QStringLiteral("Second number");
    if (secondLabel_) secondLabel_->setText(secondName);
    if (secondField_) secondField_->setAccessibleName(secondName);
    if (stepsBox_ && mode == kSums) {
        tool_column::clearColumn(stepsBox_);
        fillSumsSteps(stepsBox_);
    }
    if (modulusRow_) modulusRow_->setValue(modulus_, num(modulus_));
    if (aRow_) aRow_->setValue(a_, num(a_));
    if (bRow_) bRow_->setValue(b_, num(b_));
    if (opChoice_) opChoice_->setSelected(op_);
    const QString sign = modOpSign(op_);
    const std::int64_t raw = modRaw(op_, a_, b_);
    if (equation_)
        equation_->setText(num(a_) + u' ' + sign + u' ' + num(b_) + QStringLiteral(" ≡ ") +
                           num(modApply(op_, a_, b_, modulus_)) + QStringLiteral(" (mod ") + num(modulus_) + u')');
    if (rawLine_) rawLine_->setText(num(a_) + u' ' + sign + u' ' + num(b_) + QStringLiteral(" = ") + num(raw));
    if (reduceLine_) reduceLine_->setText(reduceText(raw, modulus_));
    if (modNote_)
        modNote_->setText(QStringLiteral("In arithmetic modulo ") + num(modulus_) + QStringLiteral(" only the remainders 0 to ") +
                          num(modulus_ - 1) + QStringLiteral(" are used: count round the clock, and every ") + num(modulus_) +
                          QStringLiteral(" brings you back to 0."));
    if (rightBox_) {
        tool_column::clearColumn(rightBox_);
        if (mode == kConvert) fillConvertRight(rightBox_);
        else if (mode == kSums) fillSumsRight(rightBox_);
        else if (mode == kModular) fillModularRight(rightBox_);
        rightBox_->addStretch(1);
    }
}

void BasesTool::fillConvertRight(QVBoxLayout* box) {
    const QString t = number_.trimmed().toUpper();
    const auto v = fromBase(number_, from_);
    if (!v) {
        QString message;
        if (tooBig(number_, from_)) message = u'"' + t + QStringLiteral("\" is too big for this tool.");
        else if (t.isEmpty()) message = QStringLiteral("Type a number.");
        else
            message = u'"' + number_.trimmed() + QStringLiteral("\" is not a number in base ") + num(from_) +
                      QStringLiteral(": its digits must be ") + digitsMessage(from_) + u'.';
        box->addWidget(new LabMark(QStringLiteral("The conversion"), wrappedText(message, Qb::text(rgb(colours::bad)).withWeight(600))));
        return;
    }
    const QString r = toBase(*v, to_);
    box->addWidget(new LabMark(QStringLiteral("The conversion"), script(t + low(from_) + QStringLiteral(" = ") + r + low(to_), 30,
                                                                        colours::tool, 800)));
    QList<QWidget*> working;
    if (from_ != 10) {
        working << new StyledLabel(QStringLiteral("TO BASE TEN: PLACE VALUES"), Qb::label());
        std::vector<BoxCell*> digits{new BoxCell(QStringLiteral("Digit"), colours::head, colours::ink, 700, 15)},
            places{new BoxCell(QStringLiteral("Place"), 0xFFFFFFFF, colours::ink, 500, 15)},
            worths{new BoxCell(QStringLiteral("Worth"), 0xFFFFFFFF, colours::ink, 500, 15)};
        QStringList terms, values;
        for (const PlaceValue& row : placeValues(t, from_)) {
            digits.push_back(new BoxCell(QString(row.digit), colours::head, colours::ink, 700, 15));
            places.push_back(new BoxCell(num(from_) + QStringLiteral("^{") + num(row.place) + u'}', 0xFFFFFFFF, colours::ink,
                                         500, 15));
            worths.push_back(new BoxCell(num(row.worth), 0xFFFFFFFF, colours::ink, 500, 15));
            terms << QString(row.digit) + QStringLiteral(" × ") + num(from_) + QStringLiteral("^{") + num(row.place) + u'}';
            values << num(row.worth);
        }
        roundTable({digits, places, worths});
        const auto widgets = [](const std::vector<BoxCell*>& cells) { return std::vector<QWidget*>(cells.begin(), cells.end()); };
        auto* table = tool_column::grid({widgets(digits), widgets(places), widgets(worths)});
        table->setObjectName(QStringLiteral("place-values"));
        working << new Sideways(tool_column::centred(table))
                << script(terms.join(QStringLiteral(" + ")) + QStringLiteral(" = ") + values.join(QStringLiteral(" + ")) +
                              QStringLiteral(" = ") + num(*v) + low(10),
                          15, colours::ink);
    }
    if (to_ != 10) {
        working << new StyledLabel(QStringLiteral("FROM BASE TEN: DIVIDE BY ") + num(to_) + QStringLiteral(" AGAIN AND AGAIN"),
                                   Qb::label());
        std::vector<std::vector<QWidget*>> rungs;
        const auto ladderRows = ladder(*v, to_);
        for (const Rung& rung : ladderRows) {
            auto* divisor = new StyledLabel(num(to_), Qb::text(rgb(colours::muted)));
            divisor->setAlignment(Qt::AlignCenter);
            divisor->setFixedWidth(34);
            auto* dividend = new StyledLabel(num(rung.dividend), Qb::text(rgb(colours::ink)).withWeight(700));
            dividend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // 70 px, or as wide as a long dividend needs.
            auto* bracket = new BracketCell(dividend);
            bracket->setMinimumWidth(70);
            auto* remainder = new StyledLabel(QStringLiteral("remainder ") + toBase(rung.remainder, to_),
                                              Qb::text(rgb(colours::tool)).withWeight(700));
            remainder->setContentsMargins(10, 0, 0, 0);
            rungs.push_back({divisor, bracket, remainder});
        }
        auto* zero = new StyledLabel(QStringLiteral("0"), Qb::text(rgb(colours::ink)).withWeight(700));
        zero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        zero->setMinimumWidth(70);
        zero->setContentsMargins(0, 0, 4, 0);
        rungs.push_back({nullptr, zero, nullptr});
        auto* ladderTable = tool_column::grid(rungs);
        ladderTable->setObjectName(QStringLiteral("ladder"));
        auto* up = new StyledLabel(QStringLiteral("↑\nread\nup"), Qb::label(rgb(colours::tool)));
        up->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(14);
        h->addWidget(ladderTable);
        h->addWidget(up, 0, Qt::AlignTop);
        h->addStretch(1);
        working << row
                << script(QStringLiteral("Reading the remainders from the bottom up: ") + num(*v) + low(10) +
                              QStringLiteral(" = ") + r + low(to_),
                          15, colours::ink);
    }
    if (!working.isEmpty()) box->addWidget(new LabMark(QStringLiteral("The working"), tool_column::column(working, 10)));
}

void BasesTool::fillSumsRight(QVBoxLayout* box) {
    const SumWork w = sum();
    if (w.status != SumWork::Status::Ok) {
        box->addWidget(wrappedText(QStringLiteral("Fix the numbers on the left."), Qb::text()));
        return;
    }
    const int c = int(w.columns.size());
    const QString answer = columnsResult(w.columns);
    const QString sign = subtract_ ? kMinus : QStringLiteral("+");
    const QString b = num(sumBase_);
    box->addWidget(new LabMark(QStringLiteral("The answer"),
                               script(step_ == c ? w.a + low(b) + u' ' + sign + u' ' + w.b + low(b) + QStringLiteral(" = ") +
                                                       answer + low(b)
                                                 : QStringLiteral("Work from the right, one column at a time."),
                                      20, colours::tool, 700)));

    // The written sum: a sign cell, then one cell per column, units on the right.
    std::vector<std::vector<QWidget*>> rows(6);
    const auto digitCell = [&](const QString& text, int column, QRgb colour, double size = 30) -> QWidget* {
        const bool lit = column >= 0 && column == step_ - 1;
        auto* cell = new BoxCell(text, lit ? colours::tint : 0x00000000, colour, 700, size, QSize(46, size > 20 ? 44 : 22));
        return cell;
    };
    const auto signCell = [](const QString& text) -> QWidget* {
        return new BoxCell(text, 0x00000000, colours::ink, 700, 30, QSize(30, 44));
    };
    // The column being worked (the units before the first) stays in sight.
    QWidget* working = nullptr;
    rows[0].push_back(new QWidget);
    rows[1].push_back(new QWidget);
    rows[2].push_back(signCell(sign));
    rows[4].push_back(new QWidget);
    for (int col = c - 1; col >= 0; --col) {
        QString carry;
        if (col >= 1 && col <= step_) {
            if (!subtract_ && w.columns[std::size_t(col - 1)].carryOut >= 1) carry = num(w.columns[std::size_t(col - 1)].carryOut);
            if (subtract_ && w.columns[std::size_t(col)].carryIn == 1) carry = kMinus + u'1';
        }
        rows[0].push_back(digitCell(carry, col, colours::carry, 14));
        const auto digitOf = [col](const QString& s) { return col < s.size() ? QString(s.at(s.size() - 1 - col)) : QString(); };
        rows[1].push_back(digitCell(digitOf(w.a), col, colours::ink));
        if (col == std::max(0, step_ - 1)) working = rows[1].back();
        rows[2].push_back(digitCell(digitOf(w.b), col, colours::ink));
        const bool shown = step_ == c ? col < answer.size() : col < step_;
        rows[4].push_back(digitCell(shown ? toBase(w.columns[std::size_t(col)].written, sumBase_) : QString(), col,
                                    colours::tool));
    }
    auto* sumGrid = tool_column::grid({rows[0], rows[1], rows[2]});
    auto* answerGrid = tool_column::grid({rows[4]});
    auto* written = tool_column::column({sumGrid, rule(46 * c + 30), answerGrid, rule(46 * c + 30)}, 2);
    written->setObjectName(QStringLiteral("written-sum"));
    box->addWidget(new Sideways(tool_column::centred(written), working));
    if (step_ == c) {
        const std::uint64_t value = subtract_ ? std::uint64_t(w.p - w.q) : std::uint64_t(w.p) + std::uint64_t(w.q);
        box->addWidget(script(QStringLiteral("Check in base ten: ") + num(w.p) + u' ' + sign + u' ' + num(w.q) +
                                  QStringLiteral(" = ") + QString::number(value) + QStringLiteral(", and ") + answer + low(b) +
                                  QStringLiteral(" = ") + QString::number(value) + low(10) + u'.',
                              14, colours::ink));
    }
}

void BasesTool::fillModularRight(QVBoxLayout* box) {
    const Clock clock{modulus_, op_, a_, b_};
    auto* canvas = new ToolCanvas(areaPainter([clock](QPainter& p, const QSizeF& s) { paintClock(p, s, clock); }));
    canvas->setFixedHeight(280);
    box->addWidget(canvas);
    const QString opName = op_ == ModOp::Add ? QStringLiteral("ADDITION")
                           : op_ == ModOp::Subtract ? QStringLiteral("SUBTRACTION")
                                                    : QStringLiteral("MULTIPLICATION");
    box->addWidget(new StyledLabel(QStringLiteral("THE ") + opName + QStringLiteral(" TABLE, MODULO ") + num(modulus_), Qb::label()));
    const int n = modulus_;
    const int s = n < 10 ? 36 : 30;
    const QSize size(s, int(std::lround(0.8 * s)));
    const int am = a_ % n, bm = b_ % n;
    const auto box_ = [&](const QString& text, bool head, bool lineTint, bool lit) -> QWidget* {
        const QRgb fill = lit ? colours::tool : lineTint ? colours::tint : head ? colours::head : 0xFFFFFFFF;
        return new BoxCell(text, fill, lit ? 0xFFFFFFFF : colours::ink, head || lit ? 700 : 500, 13, size);
    };
    std::vector<std::vector<QWidget*>> rows;
    std::vector<QWidget*> head{box_(modOpSign(op_), true, false, false)};
    for (int i = 0; i < n; ++i) head.push_back(box_(num(i), true, i == bm, false));
    rows.push_back(head);
    for (int j = 0; j < n; ++j) {
        std::vector<QWidget*> row{box_(num(j), true, j == am, false)};
        for (int i = 0; i < n; ++i) row.push_back(box_(num(modApply(op_, j, i, n)), false, j == am || i == bm, j == am && i == bm));
        rows.push_back(row);
    }
    auto* table = tool_column::grid(rows);
    table->setObjectName(QStringLiteral("mod-table"));
    box->addWidget(tool_column::centred(table));
}

QString BasesTool::resultText() const {
    const QString t = number_.trimmed().toUpper();
    if (tooBig(number_, from_)) return u'"' + t + QStringLiteral("\" is too big for this tool.");
    const auto v = fromBase(number_, from_);
    if (!v) return u'"' + t + QStringLiteral("\" is not a number in base ") + num(from_);
    return t + u'_' + num(from_) + QStringLiteral(" = ") + toBase(*v, to_) + u'_' + num(to_);
}

QString BasesTool::workingText() const {
    const QString t = number_.trimmed().toUpper();
    const auto v = fromBase(number_, from_);
    if (!v) return QStringLiteral("—");
    QStringList parts;
    if (from_ != 10) {
        QStringList rows;
        for (const PlaceValue& row : placeValues(t, from_))
            rows << QString(row.digit) + QStringLiteral(" × ") + num(from_) + u'^' + num(row.place) + QStringLiteral(" = ") +
                        num(row.worth);
        parts << QStringLiteral("place values: ") + rows.join(QStringLiteral(", ")) + QStringLiteral("; total ") + num(*v);
    }
    if (to_ != 10) {
        QStringList steps;
        for (const Rung& r : ladder(*v, to_))
            steps << num(r.dividend) + QStringLiteral(" ÷ ") + num(to_) + QStringLiteral(" = ") + num(r.quotient) +
                         QStringLiteral(" r ") + num(r.remainder);
        parts << QStringLiteral("dividing by ") + num(to_) + QStringLiteral(": ") + steps.join(QStringLiteral(", ")) +
                     QStringLiteral("; remainders read upwards");
    }
    return parts.join(QStringLiteral("; "));
}

QString BasesTool::columnsText() const {
    const SumWork w = sum();
    if (w.status == SumWork::Status::TooBig) return kTooBigSums;
    if (w.status != SumWork::Status::Ok) return QStringLiteral("the numbers do not fit the base");
    if (step_ == 0) return QStringLiteral("none yet");
    QStringList out;
    for (int i = 0; i < step_ && i < int(w.columns.size()); ++i)
        out << (i == 0 ? QStringLiteral("units") : QStringLiteral("column ") + num(i + 1)) + QStringLiteral(": ") +
                   w.columns[std::size_t(i)].text;
    return out.join(u' ');
}

QString BasesTool::sumText() const {
    const SumWork w = sum();
    if (w.status != SumWork::Status::Ok) return QStringLiteral("—");
    const int left = int(w.columns.size()) - step_;
    if (left <= 0) return columnsResult(w.columns) + u'_' + num(sumBase_);
    return QStringLiteral("not finished: ") + num(left) + QStringLiteral(" columns to go");
}

std::vector<LabControl> BasesTool::labControls() const {
    auto* self = const_cast<BasesTool*>(this);
    const auto baseChoice = [](const char* id, const char* label, std::function<QString()> get, const std::vector<int>& bases,
                               std::function<void(int)> set, const QString& mode) {
        return LabControl::choice({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = std::move(get),
                                   .options = baseOptions(bases),
                                   .set = [set = std::move(set)](const QString& v) { set(v.toInt()); }, .mode = mode});
    };
    const auto text = [](const char* id, const QString& label, std::function<QString()> get,
                         std::function<void(const QString&)> set, const QString& mode) {
        return LabControl::text({.id = QString::fromUtf8(id), .label = label, .value = std::move(get), .set = std::move(set),
                                 .mode = mode});
    };
    const auto number = [](const char* id, const char* label, std::function<double()> get, double min, double max,
                           std::function<void(double)> set) {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = std::move(get),
                                   .min = min, .max = max, .step = 1, .set = std::move(set), .mode = kModular});
    };
    LabOptions ops;
    for (ModOp op : {ModOp::Add, ModOp::Subtract, ModOp::Multiply}) ops.emplace_back(modOpName(op), modOpSign(op));
    return {
        screen_->modeControl(),
        text("number", QStringLiteral("The number"), [self] { return self->number_; },
             [self](const QString& v) { self->setNumber(v); }, kConvert),
        baseChoice("from", "Written in", [self] { return num(self->from_); }, convertBases(), [self](int b) { self->setFrom(b); },
                   kConvert),
        baseChoice("to", "Change it to", [self] { return num(self->to_); }, convertBases(), [self](int b) { self->setTo(b); },
                   kConvert),
        baseChoice("sum_base", "Base", [self] { return num(self->sumBase_); }, sumBases(),
                   [self](int b) { self->setSumBase(b); }, kSums),
        LabControl::choice({.id = QStringLiteral("operation"), .label = QStringLiteral("Add or subtract"),
                            .value = [self] { return self->subtract_ ? QStringLiteral("subtract") : QStringLiteral("add"); },
                            .options = {{QStringLiteral("add"), QStringLiteral("Add")},
                                        {QStringLiteral("subtract"), QStringLiteral("Subtract")}},
                            .set = [self](const QString& v) { self->setSubtract(v == QStringLiteral("subtract")); },
                            .mode = kSums}),
        text("first", QStringLiteral("First number"), [self] { return self->first_; },
             [self](const QString& v) { self->setFirst(v); }, kSums),
        text("second", subtract_ ? QStringLiteral("Take away") : QStringLiteral("Second number"),
             [self] { return self->second_; }, [self](const QString& v) { self->setSecond(v); }, kSums),
        LabControl::action({.id = QStringLiteral("next_column"),
                            .label = step_ == 0 ? QStringLiteral("First column") : QStringLiteral("Next column"),
                            .run = [self] { self->nextColumn(); }, .mode = kSums}),
        LabControl::action({.id = QStringLiteral("show_all"), .label = QStringLiteral("Show all"),
                            .run = [self] { self->showAll(); }, .mode = kSums}),
        number("modulus", "Modulus n", [self] { return double(self->modulus_); }, 2, 12,
               [self](double v) { self->setModulus(v); }),
        number("a", "a", [self] { return double(self->a_); }, 0, 30, [self](double v) { self->setA(v); }),
        number("b", "b", [self] { return double(self->b_); }, 0, 30, [self](double v) { self->setB(v); }),
        LabControl::choice({.id = QStringLiteral("op"), .label = QStringLiteral("The operation"),
                            .value = [self] { return modOpName(self->op_); }, .options = ops,
                            .set = [self](const QString& v) {
                                if (auto op = modOpNamed(v)) self->setOp(*op);
                            },
                            .mode = kModular}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> BasesTool::labReadings() const {
    auto s = [](const QString& t) { return Json(t.toStdString()); };
    const QString sign = modOpSign(op_);
    const std::int64_t raw = modRaw(op_, a_, b_);
    std::vector<LabReading> readings{
        {.id = QStringLiteral("result"), .label = QStringLiteral("The conversion"), .value = s(resultText()), .mode = kConvert},
        {.id = QStringLiteral("working"), .label = QStringLiteral("The working"), .value = s(workingText()), .mode = kConvert},
        {.id = QStringLiteral("columns"), .label = QStringLiteral("The columns done"), .value = s(columnsText()), .mode = kSums},
        {.id = QStringLiteral("sum"), .label = QStringLiteral("The answer"), .value = s(sumText()), .mode = kSums},
        {.id = QStringLiteral("mod_result"), .label = QStringLiteral("The result"),
         .value = s(num(a_) + u' ' + sign + u' ' + num(b_) + QStringLiteral(" ≡ ") + num(modApply(op_, a_, b_, modulus_)) +
                    QStringLiteral(" (mod ") + num(modulus_) + u')'),
         .mode = kModular},
        {.id = QStringLiteral("mod_working"), .label = QStringLiteral("The working"),
         .value = s(num(a_) + u' ' + sign + u' ' + num(b_) + QStringLiteral(" = ") + num(raw) + QStringLiteral("; ") +
                    reduceText(raw, modulus_)),
         .mode = kModular},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> BasesTool::labDemos() const {
    return {
        {QStringLiteral("Changing bases"),
         {demoStep("1011 in base two. Each place is worth a power of 2: 8, 4, 2 and 1.",
                   {{"mode", "convert"}, {"number", "1011"}, {"from", "2"}, {"to", "10"}}, nullptr, "result"),
          demoStep("1 × 8 + 0 × 4 + 1 × 2 + 1 × 1 = 11. So 1011₂ = 11₁₀.", {}, nullptr, "working", "think"),
          demoStep("From base ten, divide by the new base again and again, and read the remainders upwards: 11 = 1 × 8 + 3, "
                   "so it is 13 in base eight.",
                   {{"to", "8"}}, nullptr, "result"),
          demoStep("And 45 in base ten to base two: 45, 22 r 1, 11 r 0, 5 r 1, 2 r 1, 1 r 0, 0 r 1. Read upwards: 101101₂.",
                   {{"number", "45"}, {"from", "10"}, {"to", "2"}}, nullptr, "result", "proud")}},
        {QStringLiteral("Adding in base two"),
         {demoStep("Add 1011 and 111 in base two, one column at a time from the right.",
                   {{"mode", "sums"}, {"sum_base", "2"}, {"operation", "add"}, {"first", "1011"}, {"second", "111"}}, nullptr,
                   nullptr),
          demoStep("Units: 1 + 1 = 2, which is 10 in base two: write 0 and carry 1.", {}, "next_column", "columns"),
          demoStep("Next: 1 + 1 and the carried 1 make 3, which is 11 in base two: write 1, carry 1.", {}, "next_column",
                   "columns", "think"),
          demoStep("On to the end: 1011₂ + 111₂ = 10010₂. Check in base ten: 11 + 7 = 18, and 10010₂ is 16 + 2 = 18.", {},
                   "show_all", "sum", "proud")}},
        {QStringLiteral("Modular arithmetic"),
         {numbersStep("Arithmetic modulo 7 counts round a clock of 7 numbers, 0 to 6.",
                      {{"mode", Json("modular")}, {"modulus", Json(7)}, {"a", Json(5)}, {"b", Json(4)}, {"op", Json("add")}},
                      "mod_result", nullptr),
          demoStep("5 + 4 = 9, and 9 = 1 × 7 + 2, so 5 + 4 ≡ 2 (mod 7).", {}, nullptr, "mod_working", "think"),
          demoStep("Multiply: 5 × 4 = 20 = 2 × 7 + 6, so 5 × 4 ≡ 6 (mod 7).", {{"op", "multiply"}}, nullptr, "mod_result"),
          numbersStep("The days of the week go modulo 7: 30 days after a Monday, 30 ≡ 2 (mod 7), so it is two days on, a "
                      "Wednesday.",
                      {{"op", Json("add")}, {"a", Json(30)}, {"b", Json(0)}}, "mod_result", "proud")}},
    };
}

} // namespace qb::bases
