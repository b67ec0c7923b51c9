#pragma once

#include "quillbrook/school/frame_source.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qb {

// One camera of the computer, as a camera backend lists it.
struct CameraInfo {
    QString id;
    bool facingUser = false;
};

// An opened camera. Failures throw.
class CameraDevice {
public:
    virtual ~CameraDevice() = default;
    // Ready to take a picture.
    virtual bool ready() const = 0;
    // Takes one still picture (JPEG) into the file at `path`.
    virtual QCoro::Task<void> takePicture(QString path) = 0;
    // Lets the camera go.
    virtual QCoro::Task<void> dispose() = 0;
};

// What the platform offers of cameras. Failures throw.
class CameraBackend {
public:
    virtual ~CameraBackend() = default;
    virtual QList<CameraInfo> cameras() = 0;
    virtual QCoro::Task<std::unique_ptr<CameraDevice>> open(CameraInfo camera) = 0;
};

// A backend with no camera at all: this build has no camera service, so
// the first request for a picture fails and none is asked for after it.
std::unique_ptr<CameraBackend> noCameraBackend();

// Camera pictures for proctoring, one at a time. The camera is opened once,
// at the first request (the first camera facing the user, else the first
// camera), and kept. A request while the camera is opening, not ready or
// already taking a picture answers none. The picture is taken into a
// temporary file, read and deleted; an empty one counts as none. Any failure
// lets the camera go and marks the source broken: every later request
// answers none at once, until release().
class CameraFrames : public CameraSource {
public:
    // The platform's backend (none on this build).
    CameraFrames();
    explicit CameraFrames(std::unique_ptr<CameraBackend> backend);
    ~CameraFrames() override;

    QCoro::Task<std::optional<QByteArray>> frame() override;
    // Forgets the camera and the pending opening, clears the broken mark and
    // disposes of the camera; failures while disposing are ignored.
    QCoro::Task<void> release() override;

    bool broken() const { return state_->broken; }

private:
    struct State {
        std::unique_ptr<CameraDevice> device;
        bool opening = false;
        bool taking = false;
        bool broken = false;
        int generation = 0; // raised by release(), so a late opening is dropped
    };

    QCoro::Task<void> fail(std::shared_ptr<State> state, int generation);

    std::unique_ptr<CameraBackend> backend_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace qb
