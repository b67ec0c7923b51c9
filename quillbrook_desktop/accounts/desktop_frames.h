#pragma once

#include "quillbrook/school/frame_source.h"

#include <memory>

namespace qb {

// A new frame source of the desktop for one student session: pictures of
// the screen through the host or of the application's own view. No camera
// source exists on this computer yet, so camera pictures are none.
// Give it to AccountManagerOptions::newFrames.
std::unique_ptr<FrameSource> desktopFrameSource();

} // namespace qb
