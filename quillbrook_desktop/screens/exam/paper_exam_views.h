#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace qb {

class StyledLabel;

// One option of a paper question: its label in a square badge and its body.
// The chosen one has a blue border, a blue badge with a white label and a
// tinted ground. A change of choice moves between the two looks over
// 200 ms; with motion off the new look shows at once. Takes no focus.
class ChoiceTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 200;

    // `from` is where the look starts (0 plain, 1 chosen): a tile built in
    // place of one still on its way carries on from there, over the share of
    // the 200 ms that is left. `animate` false shows the end look at once.
    ChoiceTile(const QString& label, QWidget* body, bool chosen, double from, bool animate,
               QWidget* parent = nullptr);

    bool chosen() const { return chosen_; }
    // How far the look is towards the chosen one now, 0 .. 1.
    double highlight() const { return from_ + (to_ - from_) * t_; }
    bool fading() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    bool chosen_;
    double from_;
    double to_;
    double t_ = 1;
    QVariantAnimation* fade_ = nullptr;
};

// The invigilator's watch, as the student sees it: a dark rounded pill with
// a red dot and the notice in bold white.
class WatchNotice : public QWidget {
    Q_OBJECT
public:
    explicit WatchNotice(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyledLabel* label_;
};

// What lies over the paper while the invigilator watches or pauses it: the
// watch notice pinned 18 px from the bottom right, and while paused a dark
// cover over everything (the notice too) that takes every pointer press,
// with "Paused by your invigilator" and the invigilator's message. It
// follows its parent's size.
class PausedCover : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 18;

    explicit PausedCover(QWidget* page);

    void setState(bool paused, const std::optional<QString>& message, const std::optional<QString>& watchNotice);
    bool paused() const { return paused_; }
    // The text under the title, the message or the fixed sentence.
    QString messageText() const;
    WatchNotice* watchNotice() const { return notice_; }
    QWidget* shade() const { return shade_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    bool paused_ = false;
    WatchNotice* notice_ = nullptr;
    QWidget* shade_ = nullptr;
    StyledLabel* message_ = nullptr;
};

// One number box of the question grid: 33 × 30, white on blue when
// answered, dark on pale grey when not, a dark 2 px inner border for the
// question on screen and an amber dot when flagged. Takes no focus.
class GridBox : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 33;
    static constexpr int kHeight = 30;

    GridBox(int number, std::function<void()> onTap, QWidget* parent = nullptr);
    void setState(bool answered, bool flagged, bool onScreen);
    bool answered() const { return answered_; }
    bool flagged() const { return flagged_; }
    bool onScreen() const { return onScreen_; }
    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool answered_ = false;
    bool flagged_ = false;
    bool onScreen_ = false;
};

// A legend item: a 12 × 12 rounded square or an 8 × 8 dot, and its label.
class Legend : public QWidget {
    Q_OBJECT
public:
    Legend(QColor color, const QString& label, bool dot, QWidget* parent = nullptr);
};

} // namespace qb
