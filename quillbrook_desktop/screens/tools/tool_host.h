#pragma once

#include "quillbrook_desktop/tessel/tessel_scope.h"

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <optional>

class QProgressBar;
class QPushButton;
class QVariantAnimation;

namespace qb {

class LabController;
class QbmView;
class StyledLabel;
class TesselFace;
class TesselPanel;

// The narration bubble of a playing script: the assistant's face, the
// script's title (or "<name> is showing you"), "i of n", the said words as
// markup, a "Stop" button and a progress bar.
class ToolNarration : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 260;
    static constexpr int kBarMs = 400;

    ToolNarration(LabController& controller, TesselUi* ui, QWidget* parent = nullptr);

    // Shows the controller's step now (called when it notifies).
    void sync();

    // For tests: what a person reads.
    QString titleText() const;
    QString countText() const;
    QString saidMarkup() const;
    double progress() const;  // the bar's value now, 0 .. 1
    QPushButton* stopButton() const { return stop_; }
    TesselFace* face() const { return face_; }
    // The view of the words now (a new step's fades in over the old one).
    QbmView* saidView() const;
    // Whether the old words are still fading out under the new ones.
    bool crossing() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncFace();

    QPointer<LabController> controller_;
    QPointer<TesselUi> ui_;
    TesselFace* face_;
    StyledLabel* title_;
    StyledLabel* count_;
    QWidget* said_;  // the words, crossing from one step's to the next
    QPushButton* stop_;
    QWidget* bar_;
    QVariantAnimation* barMove_;
    double barValue_ = 0;
    QString saidKey_;
};

// The layer over the tool that draws the pulsing ring around what a script
// points at. It covers only the band of the ring and its glow (a mask keeps
// the target itself and the tool's widgets wholly inside the band
// uncovered), ignores the pointer, and paints opaquely from a copy of the
// tool's pixels below it: a pulse frame repaints this layer alone, never the
// tool. The copy is renewed when the tool paints beside the band.
class ToolRingLayer : public QWidget {
    Q_OBJECT
public:
    // How far the glow reaches outside the ring's rectangle.
    static constexpr int kReach = 22;

    ToolRingLayer(QWidget* tool, QWidget* parent);

    // The ring's rectangle in the parent's coordinates (none: nothing shown).
    void setRing(std::optional<QRectF> rect, double pulse, bool motion);
    const std::optional<QRectF>& ringRect() const { return rect_; }
    // The tool below changed where the band lies: copy its pixels again.
    void refreshCopy();
    // Asks for one refreshCopy() from the event loop: the paints of many of
    // the tool's widgets in one pass renew the copy once.
    void queueRefresh();
    // What the layer shows, grown by a pixel, in the parent's coordinates: a
    // paint of the tool that touches it may change the copy.
    QRegion shownEdge() const;
    bool copying() const { return copying_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> tool_;
    std::optional<QRectF> rect_;
    double pulse_ = 0;
    bool motion_ = true;
    QPixmap copy_;
    bool copying_ = false;
    bool refreshQueued_ = false;
};

// The full page that hosts one open tool. The tool's view fills the page
// under a LabScope holding the tool's own LabController, which the host owns
// and disposes (after the tool is gone). For a student's assistant it
// registers the tool with TesselUi (putting the previous registration back
// when it closes) and offers the assistant's panel, 400 px wide, beside the
// tool on a window at least 1200 px wide, or over its right edge below that.
// While a script plays it shows the pulsing ring and the narration bubble,
// in a band of its own under the tool (the tool is laid out above it, so
// the bubble never covers what the script shows);
// Esc, a press on the tool or the bubble's "Stop" ends the script. Esc with
// no script playing closes the panel, and with the panel closed too leaves
// the page; Alt+Left leaves it at once. Ctrl+J and Esc reach the host only
// when the focused widget inside leaves them.
class ToolHost : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 400;
    static constexpr int kWideFrom = 1200;     // window width, inclusive
    static constexpr int kPulseMs = 1200;
    static constexpr int kFocusDelayMs = 120;
    static constexpr int kBubbleMaxWidth = 620;
    static constexpr int kBubbleGap = 12;      // between the tool and the bubble
    static constexpr int kBubbleBottom = 18;   // under the bubble
    static constexpr int kRingGrow = 3;

    // Takes ownership of view.
    ToolHost(QString id, QString title, QWidget* view, QWidget* parent = nullptr);
    ~ToolHost() override;

    const QString& toolId() const { return id_; }
    const QString& title() const { return title_; }
    QWidget* tool() const { return tool_; }
    LabController* controller() const { return controller_; }
    TesselUi* ui() const { return ui_; }
    // This tool's registration with a student's assistant (none otherwise).
    const std::optional<TesselTool>& registration() const { return registration_; }

    // Shows or hides the assistant's panel (nothing without an assistant).
    void open(bool show);
    // Takes the side panel away for good: the assistant's controller went.
    void dropPanel();
    bool panelOpen() const { return panelOpen_; }
    // Whether the panel is on screen now: open, and not hidden on a narrow
    // window while a script plays.
    bool panelShown() const;
    bool wide() const;

    // The ring's rectangle in the layer stack's coordinates: the pointed
    // widget's, grown by 3; none while nothing laid out is pointed at.
    std::optional<QRectF> ring() const;

    // Takes the keyboard focus, so that Ctrl+J and Esc reach the host, unless
    // the host or a widget inside it has it; runs 120 ms after creation.
    void takeFocus();

    // One frame of the pulse: finds the ring and repaints its layer.
    void pulseFrame();

    // The parts, for tests and the benchmark.
    QWidget* stack() const { return stack_; }
    ToolRingLayer* ringLayer() const { return ringLayer_; }
    ToolNarration* narration() const { return narration_; }
    QWidget* panelBox() const { return panelBox_; }
    TesselPanel* panel() const { return panel_; }
    QVariantAnimation* pulse() const { return pulse_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();
    void followMotion();
    void layoutParts();
    // Places the bubble and returns the height of its band.
    int layoutBubble();
    void ensurePanel();
    void watchPresses(bool on);

    QString id_;
    QString title_;
    QPointer<QWidget> tool_;
    LabController* controller_;
    QPointer<TesselUi> ui_;
    std::optional<TesselTool> registration_;
    std::optional<TesselTool> previous_;
    bool panelOpen_ = false;
    bool firstShown_ = false;
    bool watchingPresses_ = false;

    QWidget* stack_;
    ToolRingLayer* ringLayer_;
    ToolNarration* narration_ = nullptr;
    QWidget* panelBox_ = nullptr;
    TesselPanel* panel_ = nullptr;
    QVariantAnimation* pulse_;
    // The band the bubble has taken while the script plays: the tallest
    // step's, so the tool is not laid out afresh for each step's words.
    int band_ = 0;
    QMetaObject::Connection prefsConnection_;
};

} // namespace qb
