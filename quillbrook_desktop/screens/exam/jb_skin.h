#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QPalette>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

class QVBoxLayout;

namespace qb {

class StyledLabel;

// The look of the national computer-based test, worn by the exam room, its
// dialogs and its ready screen: navy header, flat rectangular buttons,
// bordered white panels.
struct Jb {
    static constexpr QRgb navy = 0xFF1F4E8C;
    static constexpr QRgb blue = 0xFF2D6CB5;
    static constexpr QRgb grey = 0xFF6C757D;
    static constexpr QRgb red = 0xFFC62828;
    static constexpr QRgb green = 0xFF2E7D32;
    static constexpr QRgb line = 0xFFC9CED6;
    static constexpr QRgb pale = 0xFFE9ECEF;
    static constexpr QRgb ink = 0xFF111111;
    static constexpr QRgb muted = 0xFF555555;
    static constexpr QRgb note = 0xFF666666;
    static constexpr QRgb page = 0xFFF4F5F7;
    static constexpr QRgb passage = 0xFFFAFBFC;
    static constexpr QRgb photo = 0xFFCFD8E3;
    static constexpr QRgb photoIcon = 0xFF56657A;
    static constexpr QRgb white = 0xFFFFFFFF;

    // The corner radius of buttons, panels, the time box, option rows and
    // the calculator's keys and display.
    static constexpr double radius = 3;
    static constexpr double dialogRadius = 4;

    // The palette the room, its dialogs and the ready screen are drawn in,
    // so the application's own theme does not show: navy as the highlight,
    // white surfaces, ink text on the page background.
    static QPalette theme();
    // Puts `widget` in the skin: the palette and a filled page background.
    static void wear(QWidget* widget);
    // The skin's text at a size, colour and weight, in the font's own line
    // height.
    static TextStyle text(double size, QRgb color, int weight = 400);
};

// A flat filled rectangle with its label centred in white 16 px. Without an
// action it shows at 45 % opacity and does nothing.
class JbButton : public QAbstractButton {
    Q_OBJECT
public:
    JbButton(const QString& label, std::function<void()> action, QRgb color, bool fillWidth = false,
             QWidget* parent = nullptr);

    QRgb color() const { return color_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb color_;
};

// A white full-width box with a 1 px line-grey border; its content inset 16
// at the sides, 14 at the top and 16 at the bottom.
class JbPanel : public QWidget {
    Q_OBJECT
public:
    explicit JbPanel(QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The time left as "hh:mm:ss" in a box: navy on white, white on red under
// five minutes.
class TimerBox : public QWidget {
    Q_OBJECT
public:
    explicit TimerBox(std::chrono::milliseconds left, QWidget* parent = nullptr);

    static QString text(std::chrono::milliseconds left);
    static bool urgent(std::chrono::milliseconds left) { return left < std::chrono::minutes(5); }

    void setLeft(std::chrono::milliseconds left);
    QString text() const { return text(left_); }
    bool urgent() const { return urgent(left_); }
    // How many times a new time was drawn.
    int redraws() const { return redraws_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::chrono::milliseconds left_;
    int redraws_ = 0;
};

// The navy band at the top: the title with the time box, then the photo
// placeholder beside the candidate's name and number.
class JbHeader : public QWidget {
    Q_OBJECT
public:
    JbHeader(const QString& name, const QString& candidateNo, TimerBox* timer = nullptr, QWidget* parent = nullptr);

    TimerBox* timer() const { return timer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimerBox* timer_;
};

// The centred note under the question: its wording is empty, so it draws
// nothing.
class JbFootNote : public QWidget {
    Q_OBJECT
public:
    explicit JbFootNote(QWidget* parent = nullptr);
    static QString text() { return {}; }
};

} // namespace qb
