#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/networks/networks_model.h"
#include "quillbrook_desktop/screens/tools/networks/networks_question.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

namespace qb {
class ResultTile;
class SliderRow;
class ToolScreen;
} // namespace qb

namespace qb::networks {

// One of the drawings' progress animations: from 0 to 1 over its duration,
// counted from its start on the tool's clock; complete when not started.
struct Progress {
    std::optional<qint64> startMs{};
    int durationMs = 1;
    bool eased = false;

    double at(qint64 nowMs) const;
};

// The networks and files tool: five topologies that break, a file in every
// unit with its download time and storage, four file organisations
// searched, and multiple-choice practice. Each drawing plays its progress
// from the start when what it shows changes; with motion off it opens
// complete.
class NetworksTool : public View, public ToolLab {
    Q_OBJECT
public:
    // Frames and time come from Qt's timer and the system clock unless given.
    explicit NetworksTool(std::uint64_t seed = PracticeState::openingSeed(), TickerFactory tickers = {},
                          const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~NetworksTool() override;

    // Where the animations' frames and time come from (tests).
    void setFrames(TickerFactory tickers, const Clock* clock);

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    NetModel net() const { return {shape_, fault_}; }
    const QString& destination() const { return destination_; }
    int sends() const { return sends_; }
    int size() const { return size_; }
    const QString& unit() const { return unit_; }
    const LinkSpeed& speed() const { return linkSpeeds()[std::size_t(speed_)]; }
    const StorageMedium& medium() const { return storageMedia()[std::size_t(medium_)]; }
    FileOrg organisation() const { return org_; }
    int target() const { return target_; }
    double bytes() const { return data_size::toBytes(unit_, size_); }

    // Each setter takes a value from outside as it comes: one that names
    // nothing, or is no number, changes nothing; a size or target out of
    // range is held to it.
    void setShape(NetShape shape);
    void setFault(NetFault fault);
    void setDestination(const QString& to);
    void send();
    void setSize(double size);
    void setUnit(const QString& unit);
    void setSpeed(int index);
    void setMedium(int index);
    void setOrganisation(FileOrg org);
    void setTarget(double key);

    // The texts of the panels, as the readings give them.
    QString routeText() const;
    QString transferWorking() const;
    long long fits() const;

    // The three animations' lengths for what is shown now, in ms.
    int networkMs() const { return 1600; }
    int sizesMs() const;
    int filesMs() const;
    // Each drawing's progress now (0 to 1), and whether frames are running.
    double networkProgress() const;
    double sizesProgress() const;
    double filesProgress() const;
    bool animating() const { return frames_.running(); }
    int paints() const { return paints_; }

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const NetworkQuestion& question() const { return practice_->questionAs<NetworkQuestion>(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> networksLeft();
    QList<QWidget*> sizesLeft();
    QList<QWidget*> filesLeft();
    void paintDrawing(QPainter& painter, const QSizeF& size, int which);
    void restartChanged();
    void onFrame();
    qint64 now() const;
    void fill();
    void changed() { markNeedsRebuild(); }

    NetShape shape_ = NetShape::star;
    NetFault fault_ = NetFault::none;
    QString destination_ = QStringLiteral("D");
    int sends_ = 0;
    int size_ = 20;
    QString unit_ = QStringLiteral("MB");
    int speed_ = 2;
    int medium_ = 1;
    FileOrg org_ = FileOrg::serial;
    int target_ = 2017;

    const Clock* clock_;
    FrameClock frames_;
    Progress network_, sizes_, files_;
    std::optional<QString> networkKey_, sizesKey_, filesKey_;
    int paints_ = 0;

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;

    QPointer<QWidget> shapeChips_, faultChips_, toChips_, unitChips_, speedChips_, mediumChips_, orgChips_;
    QPointer<ResultTile> messageTile_, reachTile_, cablesTile_, timeTile_, fitsTile_, readsTile_, howTile_;
    QPointer<SliderRow> sizeRow_, targetRow_;
};

} // namespace qb::networks
