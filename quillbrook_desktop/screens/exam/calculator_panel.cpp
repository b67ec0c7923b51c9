#include "quillbrook_desktop/screens/exam/calculator_panel.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/exam/calculator.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/exam/jb_skin.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

constexpr QRgb kPanel = 0xFF2B2F36;
constexpr QRgb kTitle = 0xFFDDDDDD;
constexpr QRgb kDisplay = 0xFFDFE7D5;
constexpr QRgb kEquals = 0xFF2D6CB5;
constexpr QRgb kClear = 0xFF9A3B3B;
constexpr QRgb kOperator = 0xFF6B7280;
constexpr QRgb kPlain = 0xFF4A505A;

QRgb keyColor(const QString& key) {
    if (key == QStringLiteral("=")) return kEquals;
    if (key == QStringLiteral("C")) return kClear;
    static const QStringList operators = {QStringLiteral("+"), QStringLiteral("−"), QStringLiteral("×"),
                                          QStringLiteral("÷"), QStringLiteral("%"), QStringLiteral("√")};
    return operators.contains(key) ? kOperator : kPlain;
}

// A display box in the skin's radius.
class DisplayBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kDisplay));
        p.drawRoundedRect(QRectF(rect()), Jb::radius, Jb::radius);
    }
};

// The title line's close button: a light cross.
class CrossButton : public QAbstractButton {
public:
    explicit CrossButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(24, 24);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintIcon(p, QRectF(rect()).adjusted(3, 3, -3, -3), QStringLiteral("close"), QColor::fromRgba(kTitle));
        paintFocusRingIfFocused(p, this, QRectF(rect()), 4, true);
    }
};

} // namespace

CalculatorPanel::CalculatorPanel(Fields fields, QWidget* parent) : QWidget(parent), fields_(std::move(fields)) {
    setObjectName(QStringLiteral("calculatorPanel"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);

    title_ = new QWidget(this);
    title_->setObjectName(QStringLiteral("calculatorTitle"));
    title_->setCursor(Qt::SizeAllCursor);
    title_->installEventFilter(this);
    auto* titleRow = new QHBoxLayout(title_);
    titleRow->setContentsMargins(0, 0, 0, 0);
    TextStyle titleStyle = Qb::text(QColor::fromRgba(kTitle));
    titleStyle.size = 13;
    titleStyle.height.reset();
    auto* titleText = new StyledLabel(QStringLiteral("Calculator"), titleStyle, title_);
    titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleRow->addWidget(titleText, 1);
    auto* close = new CrossButton(title_);
    close->setObjectName(QStringLiteral("closeCalculator"));
    close->setAccessibleName(QStringLiteral("Close calculator"));
    close->setToolTip(QStringLiteral("Close calculator"));
    connect(close, &QAbstractButton::clicked, this, guard([this](auto&&...) {
                if (fields_.onClose) fields_.onClose();
            }, "close calculator"));
    titleRow->addWidget(close);
    column->addWidget(title_);

    auto* display = new DisplayBox(this);
    auto* lines = new QVBoxLayout(display);
    lines->setContentsMargins(10, 6, 10, 6);
    lines->setSpacing(0);
    TextStyle memoStyle = Qb::text(QColor::fromRgba(Jb::muted));
    memoStyle.size = 11.5;
    memoStyle.height.reset();
    memo_ = new StyledLabel(QString(), memoStyle, display);
    memo_->setObjectName(QStringLiteral("calculatorMemo"));
    memo_->setAlignment(Qt::AlignRight);
    memo_->setMinimumHeight(int(std::ceil(memoStyle.lineHeight())));
    display_ = new QLabel(display);
    display_->setObjectName(QStringLiteral("calculatorDisplay"));
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setPixelSizeF(mono, 24);
    display_->setFont(mono);
    QPalette inkPalette = display_->palette();
    inkPalette.setColor(QPalette::WindowText, QColor::fromRgba(Jb::ink));
    display_->setPalette(inkPalette);
    display_->setMinimumWidth(1);
    display_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(memo_);
    lines->addWidget(display_);
    column->addWidget(display);

    const QList<QStringList>& rows = keyRows();
    auto* grid = new QGridLayout;
    grid->setSpacing(5);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 4; ++c) {
            grid->setColumnStretch(c, 1);
            if (c >= rows[r].size()) continue;
            const QString key = rows[r][c];
            auto* button = new JbButton(key, [this, key] { press(key); }, keyColor(key), true, this);
            button->setObjectName(QStringLiteral("key ") + key);
            button->setFixedHeight(40);
            button->setMinimumWidth(10);
            grid->addWidget(button, r, c);
        }
    }
    column->addLayout(grid);
    refresh();
    adjustSize();
    move(place(fields_.area, fields_.position).toPoint());
}

const QList<QStringList>& CalculatorPanel::keyRows() {
    static const QList<QStringList> rows = {
        {QStringLiteral("MC"), QStringLiteral("MR"), QStringLiteral("M+"), QStringLiteral("M−")},
        {QStringLiteral("C"), QStringLiteral("⌫"), QStringLiteral("%"), QStringLiteral("÷")},
        {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("×")},
        {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("−")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("+")},
        {QStringLiteral("±"), QStringLiteral("0"), QStringLiteral("."), QStringLiteral("=")},
        {QStringLiteral("√")},
    };
    return rows;
}

QPointF CalculatorPanel::place(QSizeF area, std::optional<QPointF> position) {
    const QPointF at = position.value_or(QPointF(area.width() - kWidth - 10, area.height() - kHeight - 10));
    return {std::clamp(at.x(), 0.0, std::max(0.0, area.width() - kWidth)),
            std::clamp(at.y(), 0.0, std::max(0.0, area.height() - kHeight))};
}

void CalculatorPanel::update(QSizeF area, std::optional<QPointF> position) {
    fields_.area = area;
    fields_.position = position;
    move(place(area, position).toPoint());
    refresh();
}

QString CalculatorPanel::displayText() const { return display_->text(); }

QString CalculatorPanel::memoText() const { return memo_->text(); }

QString CalculatorPanel::keyFor(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("=");
    case Qt::Key_Backspace:
        return QStringLiteral("⌫");
    case Qt::Key_Delete:
        return QStringLiteral("C");
    default:
        break;
    }
    const QString text = event.text();
    if (text.size() != 1) return {};
    const QChar c = text.front();
    if (c >= u'0' && c <= u'9') return text;
    switch (c.unicode()) {
    case '.':
    case ',':
        return QStringLiteral(".");
    case '+':
        return QStringLiteral("+");
    case '-':
        return QStringLiteral("−");
    case '*':
        return QStringLiteral("×");
    case '/':
        return QStringLiteral("÷");
    case '%':
        return QStringLiteral("%");
    case '=':
        return QStringLiteral("=");
    case 'c':
    case 'C':
        return QStringLiteral("C");
    default:
        return {};
    }
}

bool CalculatorPanel::isLetter(const QKeyEvent& event) {
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) return true;
    const QString text = event.text();
    return text.size() == 1 && text.front().isLetter();
}

void CalculatorPanel::press(const QString& key) {
    if (!fields_.calculator) return;
    fields_.calculator->press(key);
    refresh();
}

void CalculatorPanel::refresh() {
    if (!fields_.calculator) return;
    memo_->setText(fields_.calculator->memo());
    const QString shown = fields_.calculator->display();
    if (display_->text() != shown) {
        display_->setText(shown);
        display_->setAccessibleName(shown);
        QAccessibleValueChangeEvent event(display_, shown);
        QAccessible::updateAccessibility(&event);
    }
}

bool CalculatorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != title_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) dragFrom_ = e->globalPosition();
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!dragFrom_) return false;
        const QPointF step = e->globalPosition() - *dragFrom_;
        dragFrom_ = e->globalPosition();
        // From where the panel is shown, so dragging back past an edge moves
        // it at once.
        const QPointF next = place(fields_.area, place(fields_.area, fields_.position) + step);
        fields_.position = next;
        move(next.toPoint());
        guarded([&] {
            if (fields_.onMove) fields_.onMove(next);
        }, "move calculator");
        return true;
    }
    case QEvent::MouseButtonRelease:
        dragFrom_.reset();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void CalculatorPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kPanel));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
}

} // namespace qb
