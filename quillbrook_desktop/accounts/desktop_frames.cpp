#include "quillbrook_desktop/accounts/desktop_frames.h"

#include "quillbrook_desktop/proctor/desktop_frame_source.h"

namespace qb {

std::unique_ptr<FrameSource> desktopFrameSource() { return std::make_unique<DesktopFrameSource>(nullptr); }

} // namespace qb
