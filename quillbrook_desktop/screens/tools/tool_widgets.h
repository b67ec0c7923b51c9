#pragma once

#include "quillbrook/core/ticker.h"
#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/widgets/choice_chip.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QVariantAnimation;

namespace qb {

class StyledLabel;

// One option of a Choices drawn as a chip. It tells the lab player its own
// option's label as a choice, and nothing else: a chip is a checkable button,
// which would otherwise also pass for a toggle or an action of that name.
class ChoicesChip : public ChoiceChip, public LabLabelled {
    Q_OBJECT
public:
    explicit ChoicesChip(const QString& label, QWidget* parent = nullptr);
    unsigned labKinds() const override { return LabLabelled::Choice; }
    QString labLabel() const override { return text(); }
};

// One segment of a Choices' segmented button: equal in width to its
// siblings, its label wrapping at spaces. Painted by the bar that holds it.
class ChoicesSegment : public QAbstractButton, public LabLabelled {
    Q_OBJECT
public:
    explicit ChoicesSegment(const QString& label, QWidget* parent = nullptr);
    unsigned labKinds() const override { return LabLabelled::Choice; }
    QString labLabel() const override { return text(); }

    // The height its label needs at this width.
    int heightAt(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hover_ = false;
};

// The part of Choices that does not depend on the option's type.
//
// One of several options: a segmented button when every word of every
// label fits its share of the width (width ÷ options − 28, measured in the
// outlined button's label style), else a wrap of chips without check marks.
// The form follows the width the control is given each time it is laid out.
// It keeps none of the tool's data: the tool passes the selection in and
// hears of picks through the callback.
class ChoicesBase : public QWidget {
    Q_OBJECT
public:
    // Whether these labels make a segmented button at this width; an
    // infinite width (unbounded) always does. Only single words are
    // measured, so a label of several short words fits; with `wholeLabels`
    // each label must fit its share on one line.
    static bool fitsSegmented(const QStringList& labels, double width, bool wholeLabels = false);

    // Measures whole labels, not their words: a label that would wrap
    // inside its segment makes the options chips.
    void setWholeLabels(bool whole);

    const QStringList& labels() const { return labels_; }
    // The option shown as selected, or -1 when the selection is none of them.
    int selectedIndex() const { return selectedIndex_; }
    // The form shown now.
    bool segmented() const { return segmented_; }
    // The option buttons of the form shown now, in order.
    QList<QAbstractButton*> buttons() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    explicit ChoicesBase(QWidget* parent);
    void setLabels(const QStringList& labels);
    void setSelectedIndex(int index);
    // The user picked option `index`.
    virtual void picked(int index) = 0;

    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseForm(int width);
    void layoutSegments();
    void syncChecks();

    QStringList labels_;
    int selectedIndex_ = -1;
    bool segmented_ = true;
    bool wholeLabels_ = false;
    QWidget* bar_;    // the segmented button
    QWidget* wrap_;   // the chips
    QList<ChoicesSegment*> segments_;
    QList<ChoicesChip*> chips_;
};

// Choices over options of type T (a tool's mode enumeration, a flag, a
// number, a text): the options in display order as (value, label) pairs,
// the selected value, and the callback that hears the picked value. Picking
// a chip calls back even when it is already selected; a segmented button
// calls back only on a change.
template <typename T>
class Choices : public ChoicesBase {
public:
    using Option = std::pair<T, QString>;

    Choices(std::vector<Option> options, T selected, std::function<void(const T&)> onChanged,
            QWidget* parent = nullptr)
        : ChoicesBase(parent), onChanged_(std::move(onChanged)) {
        setOptions(std::move(options));
        setSelected(std::move(selected));
    }

    const std::vector<Option>& options() const { return options_; }
    void setOptions(std::vector<Option> options) {
        options_ = std::move(options);
        QStringList labels;
        for (const auto& option : options_) labels.append(option.second);
        setLabels(labels);
        if (selected_) setSelected(*selected_);
    }
    const std::optional<T>& selected() const { return selected_; }
    // A tool's rebuild: the value now selected.
    void setSelected(T value) {
        int index = -1;
        for (int i = 0; i < int(options_.size()); ++i)
            if (options_[i].first == value) index = i;
        selected_ = std::move(value);
        setSelectedIndex(index);
    }
    void setOnChanged(std::function<void(const T&)> onChanged) { onChanged_ = std::move(onChanged); }

protected:
    void picked(int index) override {
        if (index < 0 || index >= int(options_.size()) || !onChanged_) return;
        const T value = options_[index].first;  // the callback may replace the options
        onChanged_(value);
    }

private:
    std::vector<Option> options_;
    std::optional<T> selected_;
    std::function<void(const T&)> onChanged_;
};

// What a SliderRow shows; a tool passes a new one on each rebuild.
struct SliderRowSetup {
    QString label{};  // also the lab label of the number control it shows
    double value = 0;  // in the tool's own unit
    double min = 0;
    double max = 1;
    std::optional<int> divisions{};  // none: a continuous slider
    QString unit{};                  // after the default value text; may be empty
    QColor colour{};                 // invalid: the primary blue
    std::optional<QString> valueText{};  // shown instead of the default value text
    std::function<void(double)> onChanged{};  // every new value, slid or typed
    double scale = 1;  // typed and quoted numbers are value × scale; never 0
    std::optional<QString> typedUnit{};  // the typing box's unit when valueText cannot tell it
    bool typeable = true;   // a tap on the value text opens the typing box
    bool compass = false;   // latitudes and longitudes: "°", N S E W, S and W negative
};

// The slider of a SliderRow: its track and thumb in the row's colour, and a
// press on the track jumps there.
class RowSlider : public QSlider {
    Q_OBJECT
public:
    explicit RowSlider(QWidget* parent = nullptr);
    void setColour(const QColor& colour);
    // How far the thumb's centre stays from either end: the pressed thumb
    // and its focus halo are never cut at the slider's edges.
    static constexpr double kKnobReach = 16;
    // The thumb's centre for a slider position, and the position under x.
    double knobX(int position) const;
    int positionAt(double x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor colour_;
    double grabOffset_ = 0;
};

// A labelled slider whose value is shown as text at the right; a tap on the
// text opens a small typing box. A typed value is read leniently (minus
// signs, thousands commas, spaces, "₦", minutes and seconds, fractions, a
// trailing unit, compass letters), converted by the scale, clamped, snapped
// to the slider's grid, applied, and explained for 4 seconds in a message
// under the slider. Enter or the box losing focus applies; Esc (taken by the
// box, so it never reaches the page) closes the box without applying.
//
// It tells the lab player it shows the number control named by its label.
class SliderRow : public QWidget, public LabLabelled {
    Q_OBJECT
public:
    explicit SliderRow(SliderRowSetup setup, QWidget* parent = nullptr);
    ~SliderRow() override;

    // A tool's rebuild: the typing box and the message stay as they are.
    void setSetup(SliderRowSetup setup);
    const SliderRowSetup& setup() const { return setup_; }
    // The common rebuild: a new value (and value text, when the row has one).
    void setValue(double value, std::optional<QString> valueText = std::nullopt);

    // Where the message timer comes from; QTimer's when empty.
    void setTickers(TickerFactory tickers) { tickers_ = std::move(tickers); }

    // The number a typed text stands for, or none.
    static std::optional<double> parse(const QString& text);
    // The unit after a number ("40 cm" gives "cm"), or empty.
    static QString unitOf(const QString& text);
    // A number in its plain display form.
    static QString plain(double value);

    // The text the row shows for its value.
    QString valueText() const;
    // The unit of typed and quoted numbers.
    QString unit() const;
    // The compass letter that ends the value text, if any.
    std::optional<QChar> letter() const;
    // A value as the messages quote it, in the typed unit.
    QString show(double value) const;

    bool typing() const { return typing_; }
    const std::optional<QString>& message() const { return message_; }
    // The parts, for tests and for the lab's ring.
    QWidget* valueView() const;
    QLineEdit* field() const;
    RowSlider* slider() const { return slider_; }

    unsigned labKinds() const override { return LabLabelled::Number; }
    QString labLabel() const override { return setup_.label; }

private:
    class ValueText;
    class Field;

    void start();
    void commit();
    void cancel();
    void say(const QString& message);
    void clearMessage();
    void showMessageLine(bool shown);
    void refresh();
    // The slider at the row's figure, without telling the tool.
    void placeSlider();
    void showForm();
    QColor colour() const;

    SliderRowSetup setup_;
    TickerFactory tickers_;
    std::unique_ptr<Ticker> messageTimer_;
    bool typing_ = false;
    std::optional<QString> message_;

    StyledLabel* label_;
    ValueText* valueView_;
    QWidget* box_;
    Field* field_;
    StyledLabel* suffix_;
    RowSlider* slider_;
    StyledLabel* messageLine_;
    QPointer<QVariantAnimation> messageAnimation_;
};

} // namespace qb
