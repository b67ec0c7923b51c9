#pragma once

#include "quillbrook/core/notifier.h"
#include "quillbrook/ui/scope.h"
#include "quillbrook_desktop/lab/lab_records.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace qb {

class ToolLab;

// Waits the given number of milliseconds. The program's waits on a timer;
// tests step a fake clock instead.
using LabSleeper = std::function<QCoro::Task<void>(int ms)>;

// Speaks the said text of the step at an index; completes when the speech is
// over.
using LabSpeaker = std::function<QCoro::Task<void>(int stepIndex)>;

// The change notifier of one open tool. The tool host creates it and hands
// it down through LabScope; the tool attaches itself (ToolLab). It plays
// scripts on the attached tool step by step: a step's controls are set
// first, then its words are said over the screen they describe, then its
// key is pressed and its point shown. It publishes what the narration and
// the pointer ring show.
//
// Everything runs on the UI thread. Only the newest script acts: every new
// script, every end and the disposal raise `generation`, and a script loop
// checks it (and that a tool is attached and the controller not disposed)
// after every wait.
class LabController : public Notifier {
    Q_OBJECT
public:
    explicit LabController(QObject* parent = nullptr);
    ~LabController() override;

    // ---- State ----------------------------------------------------------
    ToolLab* tool() const { return tool_; }
    bool motion() const { return motion_; }
    const std::optional<std::vector<LabStep>>& steps() const { return steps_; }
    bool playing() const { return steps_.has_value(); }
    const std::optional<QString>& title() const { return title_; }
    int stepIndex() const { return stepIndex_; }
    const std::optional<QString>& said() const { return said_; }
    const QString& mood() const { return mood_; }
    const std::optional<QString>& pointed() const { return pointed_; }
    qint64 generation() const { return generation_; }
    bool disposed() const { return disposed_; }
    bool tesselOpen() const { return tesselOpen_; }
    const std::function<void()>& onAsk() const { return onAsk_; }

    // Set by the tool host from the motion preference (no notification).
    void setMotion(bool on) { motion_ = on; }
    void setOnAsk(std::function<void()> onAsk) { onAsk_ = std::move(onAsk); }
    void setTesselOpen(bool open);

    // Where the player's waits go; the default waits on a timer.
    void setSleeper(LabSleeper sleeper);

    // ---- Tools ----------------------------------------------------------
    // Makes `tool` the attached one; a tool attached before is replaced
    // without being detached. Called by ToolLab's attach step.
    void attach(ToolLab* tool);
    // When `tool` is the attached one: ends a playing script quietly and
    // attaches nothing.
    void detach(ToolLab* tool);
    // From now on nobody is notified; a playing script stops at its next
    // check. Listeners are released.
    void dispose();

    // ---- Playing --------------------------------------------------------
    // Plays a script and completes when it has ended. Nothing happens when
    // no tool is attached or the script is empty (a running one goes on).
    // `hush` silences the assistant's speech; `speak`, when given, replaces
    // the reading pause of each said step. A failure of the tool or of the
    // speech ends the script and reaches the caller.
    QCoro::Task<void> play(std::vector<LabStep> steps, std::optional<QString> title,
                           std::function<void()> hush = {}, LabSpeaker speak = {});

    // Ends the playing script and notifies.
    void stop() { end(false); }

    // ---- Finding --------------------------------------------------------
    // The widget that shows a control or reading of the attached tool: its
    // anchor, else the first widget of the tool that shows its label.
    QWidget* find(const QString& id) const;
    // The global rectangle of that widget, when it is visible in a window
    // and has a size.
    std::optional<QRectF> rectOf(const QString& id) const;
    // Scrolls that widget into view within its scroll areas: its end, then
    // its start (animated with motion on).
    void reveal(const QString& id);

    static constexpr int kSlice = 40;        // the pause's polling slice
    static constexpr int kTicks = 22;        // the ticks of a number's animation
    static constexpr int kTickMs = 36;       // and the wait after each
    static constexpr int kSetHold = 650;     // after a control is set
    static constexpr int kPressLead = 450;   // pointing before a press
    static constexpr int kPressHold = 700;   // after a press
    static constexpr int kPointHold = 1500;  // pointing at a step's point
    static constexpr int kRevealMs = 280;    // each scroll of reveal

    // The reading pause of a said text: 65 ms a character (UTF-16 units),
    // held between 1600 and 7000 ms.
    static int sayMs(const QString& said);

private:
    friend struct LabScript;
    void notify();
    void end(bool quiet);
    bool alive(qint64 generation) const;

    ToolLab* tool_ = nullptr;
    bool motion_ = true;
    std::optional<std::vector<LabStep>> steps_;
    std::optional<QString> title_;
    int stepIndex_ = 0;
    std::optional<QString> said_;
    QString mood_ = QStringLiteral("warm");
    std::optional<QString> pointed_;
    qint64 generation_ = 0;
    std::function<void()> hush_;
    bool disposed_ = false;
    std::function<void()> onAsk_;
    bool tesselOpen_ = false;
    LabSleeper sleeper_;
};

// Hands the tool host's controller to the tool (maybeRead: no rebuild) and
// to the tool frame (maybeOf: rebuilt when the controller notifies).
using LabScope = Scope<LabController, "LabScope">;

} // namespace qb
