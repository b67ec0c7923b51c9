#include "quillbrook_desktop/accounts/desktop_frames.h"

#include "quillbrook/school/camera_frames.h"
#include "quillbrook_desktop/proctor/desktop_frame_source.h"

namespace qb {

std::unique_ptr<FrameSource> desktopFrameSource(std::unique_ptr<CameraBackend> backend) {
    return std::make_unique<DesktopFrameSource>(std::make_unique<CameraFrames>(std::move(backend)));
}

} // namespace qb
