#pragma once

#include "quillbrook/school/camera_frames.h"
#include "quillbrook/school/frame_source.h"

#include <memory>

namespace qb {

// A new frame source of the desktop for one student session: pictures of
// the screen through the host or of the application's own view, and camera
// pictures from a CameraFrames of its own. This build has no camera backend,
// so the first camera request fails and none is asked for after it until the
// source is released. Give it to AccountManagerOptions::newFrames. Tests
// give a camera backend of their own.
std::unique_ptr<FrameSource> desktopFrameSource(std::unique_ptr<CameraBackend> backend = noCameraBackend());

} // namespace qb
