#pragma once

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qb {

// Where the proctoring pictures come from while the school's invigilator
// watches a test: the student's session asks for a screen picture and, when
// the watch order includes it, a camera picture at the order's period, and
// releases the source when it stops sending. The desktop's implementation is
// DesktopFrameSource.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Picture bytes of the screen (JPEG or PNG), or none.
    virtual QCoro::Task<std::optional<QByteArray>> screen() = 0;
    // A camera picture (JPEG), or none.
    virtual QCoro::Task<std::optional<QByteArray>> camera() = 0;
    // Completes when the camera has been released.
    virtual QCoro::Task<void> release() = 0;
};

// The camera half of a frame source: one still picture at a time, and the
// release of the camera. CameraFrames is the program's implementation; the
// desktop's frame source owns one.
class CameraSource {
public:
    virtual ~CameraSource() = default;

    // The bytes of one camera picture (JPEG), or none.
    virtual QCoro::Task<std::optional<QByteArray>> frame() = 0;
    // Forgets and disposes of the camera.
    virtual QCoro::Task<void> release() = 0;
};

} // namespace qb
