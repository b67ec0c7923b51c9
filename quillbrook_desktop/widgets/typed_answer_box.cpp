#include "quillbrook_desktop/widgets/typed_answer_box.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/symbol_keys_layout.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

const QStringList& TypedAnswerBox::symbols() {
    static const QStringList list = {"²", "³", "₂", "₃", "₄", "⁺", "⁻", "→", "⇌", "×",
                                     "÷", "±", "°", "π", "√", "≤", "≥", "Δ", "θ", "Ω"};
    return list;
}

TypedAnswerBox::Kind TypedAnswerBox::kindOf(const QString& questionKind) {
    return questionKind == QLatin1String("theory") ? Kind::Theory : Kind::Gap;
}

QString TypedAnswerBox::marksText(double marks) {
    return numberText(marks) + " " + (marks == 1 ? "mark" : "marks") + ". Your teacher marks this answer.";
}

TypedAnswerBox::TypedAnswerBox(Kind kind, double marks, const QString& text, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    palette_ = new QWidget(this);
    palette_->setObjectName("symbolPalette");
    auto* keys = new SymbolKeysLayout(palette_, 4);
    for (const QString& symbol : symbols()) {
        auto* key = new QToolButton(palette_);
        key->setText(symbol);
        // The field keeps the focus and its cursor while a key is pressed.
        key->setFocusPolicy(Qt::NoFocus);
        key->setMinimumWidth(30);
        connect(key, &QToolButton::clicked, this, [this, symbol] { field_->insertAtCursor(symbol); });
        keys->addWidget(key);
    }
    column->addWidget(palette_);

    field_ = new BoundedTextEdit(this);
    if (kind == Kind::Gap) {
        field_->setLines(2, 2);
        field_->setMaxLength(kGapLimit);
        field_->setPlaceholderText("Type your answer");
        field_->setSubmitOnEnter(true);
        connect(field_, &BoundedTextEdit::submitted, this, &TypedAnswerBox::submitted);
    } else {
        field_->setLines(16, 32);
        field_->setMaxLength(kTheoryLimit);
        field_->setPlaceholderText("Write your answer");
    }
    field_->setPlainText(text);
    field_->moveCursor(QTextCursor::End);
    // Connected after the starting text is in: that is no change.
    connect(field_, &BoundedTextEdit::edited, this, &TypedAnswerBox::changed);
    column->addWidget(field_);

    if (kind == Kind::Theory) {
        marks_ = new QLabel(marksText(marks), this);
        marks_->setObjectName("marksLine");
        column->addWidget(marks_);
    }
    palette_->setVisible(isEnabled());
}

QString TypedAnswerBox::text() const { return field_->toPlainText(); }

void TypedAnswerBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) palette_->setVisible(isEnabled());
    QWidget::changeEvent(event);
}

}  // namespace qb
