#include "quillbrook_desktop/widgets/qbm_input.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/button_kind.h"
#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/symbol_keys_layout.h"
#include "quillbrook_desktop/widgets/typed_answer_box.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {
namespace {

// The tools button shows the "functions" icon when the icon font is loaded,
// else the word.
void dressToolsButton(QToolButton* button) {
    button->setToolTip(QStringLiteral("Tools (%1 or Alt+Menu)").arg(QbmInput::toolsKey().toString(QKeySequence::NativeText)));
    button->setAccessibleName("Tools");
    button->setPopupMode(QToolButton::InstantPopup);
    if (QFontDatabase::hasFamily(kIconFamily)) {
        const qreal dpr = button->devicePixelRatioF();
        QPixmap pixmap(QSize(20, 20) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paintIcon(p, QRectF(0, 0, 20, 20), "functions", button->palette().color(QPalette::ButtonText));
        p.end();
        button->setIcon(QIcon(pixmap));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setText("Tools");
    }
}

// Keeps a button laid over the right end of a box.
class InsideRight : public QObject {
public:
    InsideRight(QWidget* box, QWidget* button) : QObject(box), box_(box), button_(button) {
        box->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) place();
        return false;
    }

private:
    void place() {
        const QSize s = button_->sizeHint();
        const int h = std::min(s.height(), box_->height() - 4);
        button_->setGeometry(box_->width() - s.width() - 3, 2, s.width(), std::max(h, 1));
    }
    QWidget* box_;
    QWidget* button_;
};

}  // namespace

// ---- EquationDialog ---------------------------------------------------------

EquationDialog::EquationDialog(const QString& tex, QWidget* parent) : QDialog(parent) {
    setObjectName("equationDialog");
    setWindowTitle("Equation");
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* heading = new QLabel("Equation", this);
    heading->setObjectName("equationTitle");
    QFont headingFont = heading->font();
    headingFont.setPixelSize(16);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    column->addWidget(heading);
    field_ = new QLineEdit(tex, this);
    field_->setObjectName("equationTex");
    // Room for a formula of a line: the frame sizes the card to its content.
    field_->setMinimumWidth(400);
    field_->setPlaceholderText("\\frac{a}{b}");
    column->addWidget(field_);
    preview_ = new QbmView(this);
    preview_->setMinimumHeight(60);
    column->addWidget(preview_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("equationCancel");
    setButtonKind(cancel, ButtonKind::text);
    auto* insert = new QPushButton("Insert", this);
    insert->setObjectName("equationInsert");
    setButtonKind(insert, ButtonKind::filled);
    cancel->setAutoDefault(false);
    insert->setAutoDefault(false);
    insert->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(insert);
    column->addLayout(buttons);
    connect(insert, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto refresh = [this] {
        const QString t = this->tex();
        preview_->setMarkup(t.isEmpty() ? QString() : "$$" + t + "$$");
    };
    connect(field_, &QLineEdit::textChanged, this, refresh);
    refresh();
    // The formula is typed at once: the field holds the focus when the
    // dialog shows (the frame keeps a focus the dialog placed itself).
    setFocusProxy(field_);
    field_->setFocus(Qt::OtherFocusReason);
}

QString EquationDialog::tex() const { return field_->text().trimmed(); }

// ---- QbmInput ---------------------------------------------------------------

const QStringList& QbmInput::barSymbols() {
    static const QStringList list = {"²", "×", "÷", "±", "°", "→"};
    return list;
}

QbmInput::QbmInput(const Options& options, QWidget* parent) : QWidget(parent), compact_(options.compact) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact_ ? 2 : 6);

    if (!options.label.isEmpty()) {
        label_ = new QLabel(options.label, this);
        column->addWidget(label_);
    }

    tools_ = new QToolButton(this);
    menu_ = new QMenu(tools_);
    tools_->setMenu(menu_);
    dressToolsButton(tools_);
    tools_->setFocusPolicy(Qt::NoFocus);
    buildMenu();

    if (!compact_) {
        bar_ = new QWidget(this);
        bar_->setObjectName("symbolBar");
        auto* keys = new SymbolKeysLayout(bar_, 4);
        keys->addWidget(tools_);
        auto* equation = new QToolButton(bar_);
        equation->setText("Equation");
        equation->setFocusPolicy(Qt::NoFocus);
        connect(equation, &QToolButton::clicked, this, [this] { openEquation(); });
        keys->addWidget(equation);
        auto* chemistry = new QToolButton(bar_);
        chemistry->setText("Chemistry");
        chemistry->setFocusPolicy(Qt::NoFocus);
        connect(chemistry, &QToolButton::clicked, this, [this] { wrapSelection("\\ce{", "}"); });
        keys->addWidget(chemistry);
        for (const QString& symbol : barSymbols()) {
            auto* key = new QToolButton(bar_);
            key->setText(symbol);
            key->setToolTip("Type " + symbol);
            key->setFocusPolicy(Qt::NoFocus);
            key->setMinimumWidth(30);
            connect(key, &QToolButton::clicked, this, [this, symbol] { insertText(symbol); });
            keys->addWidget(key);
        }
        column->addWidget(bar_);
    }

    if (options.maxLines <= 1) {
        line_ = new QLineEdit(this);
        line_->setPlaceholderText(options.hint);
        connect(line_, &QLineEdit::textChanged, this, [this](const QString& t) { emit changed(t); });
        column->addWidget(line_);
    } else {
        box_ = new BoundedTextEdit(this);
        box_->setLines(options.minLines, options.maxLines);
        box_->setPlaceholderText(options.hint);
        connect(box_, &BoundedTextEdit::edited, this, &QbmInput::changed);
        column->addWidget(box_);
    }

    if (compact_) {
        QWidget* box = editor();
        tools_->setParent(box);
        tools_->setAutoRaise(true);
        tools_->setCursor(Qt::ArrowCursor);
        const int room = tools_->sizeHint().width() + 6;
        if (line_) line_->setTextMargins(0, 0, room, 0);
        if (box_) box_->setRightInset(room);
        new InsideRight(box, tools_);
        tools_->show();
    }
    // The tools are out of the Tab chain (Tab goes box to box); from the
    // box, Ctrl+M or Alt and the menu key opens them, the menu then walked
    // with the arrows.
    for (const QKeySequence& keys : {toolsKey(), QKeySequence(Qt::ALT | Qt::Key_Menu)}) {
        auto* shortcut = new QShortcut(keys, editor());
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { openTools(); });
    }
    if (label_) {
        // The label names the box for screen readers (and the lab's lookup).
        label_->setBuddy(editor());
        editor()->setAccessibleName(options.label);
    }
    setFocusProxy(editor());
}

QKeySequence QbmInput::toolsKey() { return QKeySequence(Qt::CTRL | Qt::Key_M); }

void QbmInput::openTools() {
    // popup(), not exec(): no nested event loop. The menu opens under its
    // button; it gives the focus back to the box when it closes.
    menu_->popup(tools_->mapToGlobal(QPoint(0, tools_->height())));
}

QWidget* QbmInput::editor() const {
    if (line_) return line_;
    return box_;
}

void QbmInput::buildMenu() {
    for (const QString& symbol : TypedAnswerBox::symbols()) {
        menu_->addAction(symbol, this, [this, symbol] { insertText(symbol); });
    }
    menu_->addSeparator();
    menu_->addAction("Fraction", this, [this] { toolTemplate("$\\frac{", "}{", "}$"); });
    menu_->addAction("Power", this, [this] { toolTemplate("$", "^{", "}$"); });
    menu_->addAction("Square root", this, [this] { toolTemplate("$\\sqrt{", "", "}$"); });
    menu_->addAction("Subscript", this, [this] { toolTemplate("$", "_{", "}$"); });
    menu_->addAction("Underline", this, [this] { toolTemplate("++", "", "++"); });
    menu_->addAction("Blank", this, [this] { insertText("{{blank}}"); });
    if (!compact_) {
        // The bar's own buttons, so the keyboard reaches them too.
        menu_->addSeparator();
        menu_->addAction("Equation\u2026", this, [this] { openEquation(); });
        menu_->addAction("Chemistry", this, [this] { wrapSelection("\\ce{", "}"); });
    }
}

QString QbmInput::text() const { return line_ ? line_->text() : box_->toPlainText(); }

void QbmInput::setText(const QString& text) {
    const QSignalBlocker quiet(this);
    if (line_) {
        line_->setText(text);
    } else {
        box_->setPlainText(text);
    }
}

void QbmInput::insertText(const QString& text) {
    // As typing: the text takes the selection's place.
    if (line_) {
        line_->insert(text);
        line_->setFocus(Qt::OtherFocusReason);
    } else {
        box_->insertAtCursor(text);
    }
}

void QbmInput::wrapSelection(const QString& before, const QString& after) { toolTemplate(before, "", after); }

// Puts beforeSelection + selection + afterSelection + afterCursor in place of
// the selection. The cursor goes after afterSelection when something was
// selected (it became the first part: a numerator, a base), else straight
// after beforeSelection, where that first part is to be typed.
void QbmInput::toolTemplate(const QString& beforeSelection, const QString& afterSelection,
                            const QString& afterCursor) {
    if (line_) {
        const QString selected = line_->selectedText();
        const int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        line_->insert(beforeSelection + selected + afterSelection + afterCursor);
        const int cursor = selected.isEmpty() && !afterSelection.isEmpty()
                               ? start + int(beforeSelection.size())
                               : start + int((beforeSelection + selected + afterSelection).size());
        line_->setCursorPosition(cursor);
        line_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTextCursor c = box_->textCursor();
    const QString selected = c.selectedText().replace(QChar::ParagraphSeparator, '\n');
    const int start = c.selectionStart();
    c.insertText(beforeSelection + selected + afterSelection + afterCursor);
    const int cursor = selected.isEmpty() && !afterSelection.isEmpty()
                           ? start + int(beforeSelection.size())
                           : start + int((beforeSelection + selected + afterSelection).size());
    c.setPosition(cursor);
    box_->setTextCursor(c);
    box_->setFocus(Qt::OtherFocusReason);
}

EquationDialog* QbmInput::openEquation() {
    auto* dialog = new EquationDialog(QString(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const QString tex = dialog->tex();
        if (!tex.isEmpty()) insertText("$" + tex + "$");
    });
    // In the window's dialog frame like every other dialog; open(), not
    // exec(): no nested event loop.
    openInFrame(dialog);
    return dialog;
}

}  // namespace qb
