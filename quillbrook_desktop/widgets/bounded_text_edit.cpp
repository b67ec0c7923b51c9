#include "quillbrook_desktop/widgets/bounded_text_edit.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace qb {
namespace {

// The position `count` characters (grapheme clusters) before `from`.
qsizetype graphemesBack(const QString& text, qsizetype from, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(from);
    qsizetype pos = from;
    for (int k = 0; k < count; ++k) {
        const qsizetype prev = finder.toPreviousBoundary();
        if (prev < 0) break;
        pos = prev;
    }
    return pos;
}

}  // namespace

BoundedTextEdit::BoundedTextEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QTextEdit::textChanged, this, &BoundedTextEdit::onTextChanged);
    fitHeight();
}

int BoundedTextEdit::characterCount(const QString& text) {
    int n = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() >= 0) ++n;
    return text.isEmpty() ? 0 : n;
}

void BoundedTextEdit::setLines(int minLines, int maxLines) {
    minLines_ = std::max(1, minLines);
    maxLines_ = std::max(minLines_, maxLines);
    fitHeight();
}

void BoundedTextEdit::setMaxLength(int characters) {
    maxLength_ = std::max(0, characters);
    enforceLimit();
}

void BoundedTextEdit::insertAtCursor(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    setFocus(Qt::OtherFocusReason);
}

void BoundedTextEdit::setRightInset(int pixels) {
    setViewportMargins(0, 0, pixels, 0);
    fitHeight();
}

// The height of one line as the document lays it out (its ascent and
// descent; the font's leading is not added between lines).
static qreal documentLineHeight(const QTextEdit& edit) {
    const QTextBlock first = edit.document()->firstBlock();
    if (const QTextLayout* layout = first.layout(); layout && layout->lineCount() > 0)
        return layout->lineAt(0).height();
    return QFontMetricsF(edit.font()).height();
}

int BoundedTextEdit::heightForLines(int lines) const {
    const qreal line = documentLineHeight(*this);
    const qreal margin = document()->documentMargin();
    const QMargins m = contentsMargins();
    return int(std::ceil(lines * line + 2 * margin)) + m.top() + m.bottom();
}

void BoundedTextEdit::onTextChanged() {
    if (trimming_) return;
    enforceLimit();
    fitHeight();
    emit edited(toPlainText());
}

void BoundedTextEdit::enforceLimit() {
    if (maxLength_ <= 0) return;
    const QString text = toPlainText();
    // Every character takes at least one code unit: a short text needs no walk.
    if (text.size() <= maxLength_) return;
    const int excess = characterCount(text) - maxLength_;
    if (excess <= 0) return;
    // Drop what went over the limit from the text just typed or pasted,
    // which ends at the cursor; when the cursor is at the start, from the end.
    QTextCursor cursor = textCursor();
    qsizetype end = cursor.position();
    qsizetype start = graphemesBack(text, end, excess);
    if (end - start <= 0) {
        end = text.size();
        start = graphemesBack(text, end, excess);
    }
    trimming_ = true;
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    trimming_ = false;
}

void BoundedTextEdit::fitHeight() {
    int lines = 0;
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    const int shown = std::clamp(lines, minLines_, maxLines_);
    // The bar appears only once the text is taller than the box can grow.
    setVerticalScrollBarPolicy(lines > maxLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int h = heightForLines(shown);
    if (h != height() || minimumHeight() != h) setFixedHeight(h);
}

void BoundedTextEdit::keyPressEvent(QKeyEvent* event) {
    if (submitOnEnter_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit submitted();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void BoundedTextEdit::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void BoundedTextEdit::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitHeight();
}

}  // namespace qb
