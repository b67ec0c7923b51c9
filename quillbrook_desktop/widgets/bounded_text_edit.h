// A plain-text box whose height follows its text between a smallest and a
// largest number of lines (then it scrolls), holding at most a number of
// characters (user-perceived characters), where Enter may submit instead of
// breaking the line. The typing boxes of qbm input and typed answers.
#pragma once

#include <QTextEdit>

namespace qb {

class BoundedTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit BoundedTextEdit(QWidget* parent = nullptr);

    void setLines(int minLines, int maxLines);
    int minLines() const { return minLines_; }
    int maxLines() const { return maxLines_; }

    // 0 for no limit.
    void setMaxLength(int characters);
    int maxLength() const { return maxLength_; }

    // Enter emits submitted() and never breaks the line.
    void setSubmitOnEnter(bool submit) { submitOnEnter_ = submit; }

    // Replaces the selection (if any) with text at the cursor, as typing would.
    void insertAtCursor(const QString& text);

    // Keeps room on the right for a button laid over the box.
    void setRightInset(int pixels);

    // The height of n lines of the current font, with the frame and margins.
    int heightForLines(int lines) const;

    static int characterCount(const QString& text);

signals:
    // After every change of the text, with the whole text.
    void edited(const QString& text);
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onTextChanged();
    void enforceLimit();
    void fitHeight();

    int minLines_ = 1, maxLines_ = 1, maxLength_ = 0;
    bool submitOnEnter_ = false;
    bool trimming_ = false;
};

}  // namespace qb
