#pragma once

#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/screens/tools/script_text.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <optional>
#include <vector>

namespace qb {

class StyledLabel;

// Text with lowered and raised groups, for chemical formulas and powers:
// "_{…}" lowers a group and "^{…}" raises one, and Unicode subscript and
// superscript digits are first rewritten to that markup, so "H₂O" and
// "H_{2}O" look the same. A group is set at 0.64 of the base size and laid
// out on the line's baseline as if unshifted; only its drawing moves, down
// by 0.24 of the base size or up by 0.42. An empty group shows nothing; a
// marker without its closing brace stays as it is written. Wraps at spaces.
//
// Screen readers hear the groups spelled out ("H base 2O", "x to the power
// 2"); the lab player finds the view by the raw text it was given.
class ScriptText : public QWidget, public LabRawText {
    Q_OBJECT
public:
    explicit ScriptText(const QString& text = {}, QWidget* parent = nullptr);

    // Unicode subscripts and superscripts rewritten as markup groups.
    static QString markup(QStringView text) { return scriptMarkup(text); }
    // What a screen reader says for the text: when it holds "_{" or "^{",
    // its markup with each lowered group read " base …" and each raised one
    // " to the power …"; otherwise the text as it is.
    static QString spokenText(const QString& text);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // The look when no style is given: 15 px, ink, weight 500.
    void setSize(double size);
    void setColour(const QColor& colour);
    void setWeight(int weight);
    // Where the lines start; Qt::AlignLeft (the start) unless set.
    void setAlign(Qt::Alignment align);
    // A style used unchanged in place of size, colour and weight.
    void setStyle(std::optional<TextStyle> style);
    // The style the ordinary text is set in.
    TextStyle baseStyle() const;

    // One run of the laid-out text: ordinary text or a group.
    struct Piece {
        QString text;
        bool group = false;
        double size = 0;   // pixels
        double shift = 0;  // added to the baseline when drawn: + down, − up
        QPointF origin;    // where the run starts on its (unshifted) baseline
    };
    // How the text lies at this width, in order.
    std::vector<Piece> pieces(int width) const;

    QString labRawText() const override { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Laid;
    Laid lay(double width) const;
    // The laid-out text's size and line count at a width (−1: unwrapped).
    struct Measure {
        double width = 0;
        double height = 0;
        qsizetype lines = 0;
    };
    Measure measure(double width) const;
    void changed();

    // The last few widths measured since the text or its look changed: a
    // layout pass asks the same few again and again.
    mutable std::vector<std::pair<double, Measure>> measured_;

    QString text_;
    double size_ = 15;
    QColor colour_;
    int weight_ = 500;
    Qt::Alignment align_ = Qt::AlignLeft;
    std::optional<TextStyle> style_;
};

// One labelled result of a tool: a small muted label, the value large and
// bold in the tool's colour (ink unless given), and an optional note under
// it. The texts are plain and wrap. The lab player finds the tile of a
// reading by its label, so a tool labels it with exactly the reading's.
class ResultTile : public QWidget, public LabLabelled {
    Q_OBJECT
public:
    ResultTile(const QString& label, const QString& value, std::optional<QString> note = std::nullopt,
               QColor colour = {}, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    void setLabel(const QString& label);
    QString value() const;
    void setValue(const QString& value);
    std::optional<QString> note() const;
    void setNote(std::optional<QString> note);
    void setColour(const QColor& colour);

    StyledLabel* labelView() const { return labelView_; }
    StyledLabel* valueView() const { return valueView_; }
    StyledLabel* noteView() const { return noteView_; }

    unsigned labKinds() const override { return LabLabelled::Reading; }
    QString labLabel() const override { return label_; }

private:
    QString label_;
    StyledLabel* labelView_;
    StyledLabel* valueView_;
    StyledLabel* noteView_;
};

// One line of a worked solution: the step's name (small) and its working,
// both with script markup. From 420 px wide the label sits in a 150 px
// column beside the text; narrower, the label stands above the text. The
// line that gives the result is set in bold (emphasis).
class WorkingLine : public QWidget {
    Q_OBJECT
public:
    WorkingLine(const QString& label, const QString& text, bool emphasis = false, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setText(const QString& text);
    void setEmphasis(bool emphasis);

    // Whether label and text stand side by side at this width.
    static bool sideBySideAt(int width) { return width >= 420; }
    ScriptText* labelView() const { return label_; }
    ScriptText* textView() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ScriptText* label_;
    ScriptText* text_;
};

} // namespace qb
