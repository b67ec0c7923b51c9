// The program's frame source for student sessions: camera pictures come from
// a CameraFrames over the camera backend, none on this build.
#include "quillbrook_desktop/accounts/desktop_frames.h"
#include "testkit/async.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qb {
namespace {

using test::runTask;

// A computer without a camera that counts how often it was asked for one.
class NoCamera : public CameraBackend {
public:
    explicit NoCamera(int& asked) : asked_(asked) {}
    QList<CameraInfo> cameras() override {
        ++asked_;
        throw std::runtime_error("no camera");
    }
    QCoro::Task<std::unique_ptr<CameraDevice>> open(CameraInfo) override {
        throw std::runtime_error("no camera");
        co_return std::unique_ptr<CameraDevice>();
    }

private:
    int& asked_;
};

TEST(DesktopFrames, TheCameraFailsOnceAndIsNotAskedAgainUntilReleased) {
    int asked = 0;
    const std::unique_ptr<FrameSource> frames = desktopFrameSource(std::make_unique<NoCamera>(asked));

    EXPECT_EQ(runTask(frames->camera()), std::nullopt);
    EXPECT_EQ(asked, 1) << "the camera was tried, and there is none";
    EXPECT_EQ(runTask(frames->camera()), std::nullopt);
    EXPECT_EQ(asked, 1) << "broken: answered at once, without trying";

    runTask(frames->release());
    EXPECT_EQ(runTask(frames->camera()), std::nullopt);
    EXPECT_EQ(asked, 2) << "released: the next request tries again";
}

TEST(DesktopFrames, TheProgramsSourceHasNoCameraOnThisBuild) {
    const std::unique_ptr<FrameSource> frames = desktopFrameSource();
    EXPECT_EQ(runTask(frames->camera()), std::nullopt);
    EXPECT_EQ(runTask(frames->camera()), std::nullopt);
}

} // namespace
} // namespace qb
