#pragma once

#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;

namespace qb {

class Calculator;
class StyledLabel;

// The dark calculator panel that floats over an exam page's body: a title
// line to drag it by, the display and seven rows of keys. It keeps nothing of
// its own: the owner keeps the engine and the position and redraws it.
class CalculatorPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 430;

    struct Fields {
        Calculator* calculator = nullptr;
        QSizeF area;                  // what it floats in
        std::optional<QPointF> position; // none: near the bottom right
        std::function<void(QPointF)> onMove;
        std::function<void()> onClose;
    };

    explicit CalculatorPanel(Fields fields, QWidget* parent = nullptr);

    // The calculator's keys, row by row: four to a row, "√" alone at the end.
    static const QList<QStringList>& keyRows();

    // Where the panel stands: the position (or the bottom right, 10 px in)
    // held inside the area.
    static QPointF place(QSizeF area, std::optional<QPointF> position);

    // The key of the panel a keyboard key stands for: the digits, ".", "+",
    // "-", "*", "/", "%", Enter and "=" for "=", Backspace for "⌫",
    // "c", "C" and Delete for "C"; empty for any other key (Esc is the
    // owner's: it closes).
    static QString keyFor(const QKeyEvent& event);
    // Whether the key is a letter, with or without Ctrl: while the panel is
    // open its owner gives no letter a meaning of its own.
    static bool isLetter(const QKeyEvent& event);
    // Presses one of the panel's keys, as a click on it does.
    void pressKey(const QString& key) { press(key); }

    // Takes a new area and position from the owner and moves there.
    void update(QSizeF area, std::optional<QPointF> position);

    QWidget* titleLine() const { return title_; }
    QString displayText() const;
    QString memoText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(const QString& key);
    void refresh();

    Fields fields_;
    QWidget* title_ = nullptr;
    StyledLabel* memo_ = nullptr;
    QLabel* display_ = nullptr;
    std::optional<QPointF> dragFrom_; // global position of the last drag step
};

} // namespace qb
