#include "quillbrook/core/qb_exception.h"
#include "quillbrook/school/camera_frames.h"
#include "testkit/async.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace qb {
namespace {

using test::runTask;

// A camera backend for tests: the cameras it lists, what a picture holds,
// and a switch that makes the next picture fail.
struct Script {
    QList<CameraInfo> cameras;
    QByteArray picture = QByteArrayLiteral("\xff\xd8jpeg");
    bool failPicture = false;
    int opened = 0;
    int disposed = 0;
    QString openedId;
    QStringList paths;
};

class ScriptedDevice final : public CameraDevice {
public:
    explicit ScriptedDevice(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    bool ready() const override { return true; }
    QCoro::Task<void> takePicture(QString path) override {
        script_->paths.append(path);
        if (script_->failPicture) throw QbException(QStringLiteral("the camera went away"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(script_->picture);
        co_return;
    }
    QCoro::Task<void> dispose() override {
        ++script_->disposed;
        co_return;
    }

private:
    std::shared_ptr<Script> script_;
};

class ScriptedBackend final : public CameraBackend {
public:
    explicit ScriptedBackend(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    QList<CameraInfo> cameras() override { return script_->cameras; }
    QCoro::Task<std::unique_ptr<CameraDevice>> open(CameraInfo camera) override {
        ++script_->opened;
        script_->openedId = camera.id;
        co_return std::make_unique<ScriptedDevice>(script_);
    }

private:
    std::shared_ptr<Script> script_;
};

TEST(CameraFrames, WithoutACameraAnswersNoneAndStaysBrokenUntilRelease) {
    CameraFrames frames; // this build's backend: no camera service at all
    EXPECT_EQ(runTask(frames.frame()), std::nullopt);
    EXPECT_TRUE(frames.broken());
    EXPECT_EQ(runTask(frames.frame()), std::nullopt);
    EXPECT_TRUE(frames.broken());
    runTask(frames.release());
    EXPECT_FALSE(frames.broken());
}

TEST(CameraFrames, OpensTheUserFacingCameraOnceAndDeletesEachPicture) {
    auto script = std::make_shared<Script>();
    script->cameras = {{QStringLiteral("back"), false}, {QStringLiteral("front"), true}};
    CameraFrames frames(std::make_unique<ScriptedBackend>(script));
    EXPECT_EQ(runTask(frames.frame()), script->picture);
    EXPECT_EQ(runTask(frames.frame()), script->picture);
    EXPECT_EQ(script->opened, 1);
    EXPECT_EQ(script->openedId, QStringLiteral("front"));
    ASSERT_EQ(script->paths.size(), 2);
    for (const QString& path : script->paths) EXPECT_FALSE(QFile::exists(path));

    script->picture.clear(); // an empty picture is none, not a failure
    EXPECT_EQ(runTask(frames.frame()), std::nullopt);
    EXPECT_FALSE(frames.broken());
}

TEST(CameraFrames, AFailureReleasesTheCameraAndAnswersNoneUntilRelease) {
    auto script = std::make_shared<Script>();
    script->cameras = {{QStringLiteral("only"), false}};
    CameraFrames frames(std::make_unique<ScriptedBackend>(script));
    script->failPicture = true;
    EXPECT_EQ(runTask(frames.frame()), std::nullopt);
    EXPECT_TRUE(frames.broken());
    EXPECT_EQ(script->disposed, 1);

    script->failPicture = false;
    EXPECT_EQ(runTask(frames.frame()), std::nullopt); // broken: not even asked
    EXPECT_EQ(script->paths.size(), 1);

    runTask(frames.release());
    EXPECT_EQ(runTask(frames.frame()), script->picture);
    EXPECT_EQ(script->opened, 2);
}

} // namespace
} // namespace qb
