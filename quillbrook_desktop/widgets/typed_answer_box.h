// TypedAnswerBox: the typing field of a gap or theory question.
//
// It starts from the draft's typed text. While enabled, a palette of 20
// symbol keys above the field inserts at the cursor. A gap answer is a
// 2-line field of at most 1000 characters ("Type your answer") where Enter
// submits; a theory answer is a field of 16 to 32 lines and at most 40000
// characters ("Write your answer") with the question's marks under it.
// changed() carries the whole text after every change, palette inserts too.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace qb {

class BoundedTextEdit;

class TypedAnswerBox : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Gap, Theory };

    static constexpr int kGapLimit = 1000;
    static constexpr int kTheoryLimit = 40000;

    // kind and marks are the question's, text the draft's typed text.
    TypedAnswerBox(Kind kind, double marks, const QString& text, QWidget* parent = nullptr);

    // A question's kind ("gap" or "theory") as a box kind.
    static Kind kindOf(const QString& questionKind);

    // The palette's symbols, in order.
    static const QStringList& symbols();

    // "5 marks. Your teacher marks this answer." / "1 mark. ..." /
    // "2.5 marks. ...": a school's decimal marks as they are, never rounded.
    static QString marksText(double marks);

    Kind kind() const { return kind_; }
    QString text() const;

    BoundedTextEdit* field() const { return field_; }
    QWidget* symbolPalette() const { return palette_; }
    QLabel* marksLine() const { return marks_; }  // null for a gap answer

signals:
    void changed(const QString& text);
    // Enter in a gap answer.
    void submitted();

protected:
    void changeEvent(QEvent* event) override;

private:
    Kind kind_;
    BoundedTextEdit* field_ = nullptr;
    QWidget* palette_ = nullptr;
    QLabel* marks_ = nullptr;
};

}  // namespace qb
