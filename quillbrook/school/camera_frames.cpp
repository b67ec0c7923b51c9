#include "quillbrook/school/camera_frames.h"

#include "quillbrook/core/qb_exception.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryFile>

namespace qb {

Q_LOGGING_CATEGORY(lcCamera, "qb.camera")

namespace {

class NoCameraBackend final : public CameraBackend {
public:
    QList<CameraInfo> cameras() override { return {}; }
    QCoro::Task<std::unique_ptr<CameraDevice>> open(CameraInfo) override {
        throw QbException(QStringLiteral("no camera"));
        co_return std::unique_ptr<CameraDevice>();
    }
};

// Kept out of the coroutines: a logging category inside a coroutine frame
// trips GCC's linkage warnings.
void noteCameraFailure(const char* what, const std::exception& e) { qCDebug(lcCamera) << what << e.what(); }

// Disposes of an open camera, if there is one; failures while disposing are
// ignored, as the camera is given up either way.
QCoro::Task<void> disposeCamera(std::unique_ptr<CameraDevice> device) {
    if (!device) co_return;
    try {
        auto dispose = device->dispose();
        co_await std::move(dispose);
    } catch (...) {
    }
}

} // namespace

std::unique_ptr<CameraBackend> noCameraBackend() { return std::make_unique<NoCameraBackend>(); }

CameraFrames::CameraFrames() : CameraFrames(noCameraBackend()) {}

CameraFrames::CameraFrames(std::unique_ptr<CameraBackend> backend) : backend_(std::move(backend)) {}

CameraFrames::~CameraFrames() = default;

QCoro::Task<void> CameraFrames::fail(std::shared_ptr<State> state, int generation) {
    if (state->generation != generation) co_return;
    state->broken = true;
    state->opening = false;
    state->taking = false;
    auto dispose = disposeCamera(std::move(state->device));
    co_await std::move(dispose);
}

QCoro::Task<std::optional<QByteArray>> CameraFrames::frame() {
    std::shared_ptr<State> state = state_;
    if (state->broken || state->opening || state->taking) co_return std::nullopt;
    const int generation = state->generation;
    bool failed = false;

    if (!state->device) {
        state->opening = true;
        try {
            const QList<CameraInfo> cameras = backend_->cameras();
            if (cameras.isEmpty()) throw QbException(QStringLiteral("no camera"));
            CameraInfo chosen = cameras.first();
            for (const CameraInfo& camera : cameras)
                if (camera.facingUser) {
                    chosen = camera;
                    break;
                }
            auto open = backend_->open(chosen);
            std::unique_ptr<CameraDevice> device = co_await std::move(open);
            if (state->generation != generation) {
                // Released while opening: this opening is not wanted any more.
                if (device) {
                    auto dispose = device->dispose();
                    try {
                        co_await std::move(dispose);
                    } catch (...) {
                    }
                }
                co_return std::nullopt;
            }
            state->device = std::move(device);
            state->opening = false;
        } catch (const std::exception& e) {
            noteCameraFailure("the camera could not be opened:", e);
            failed = true;
        }
        if (failed) {
            auto failing = fail(state, generation);
            co_await std::move(failing);
            co_return std::nullopt;
        }
        if (!state->device) co_return std::nullopt;
    }
    if (!state->device->ready()) co_return std::nullopt;

    state->taking = true;
    std::optional<QByteArray> picture;
    QString path;
    try {
        QTemporaryFile file(QDir::temp().filePath(QStringLiteral("qb-camera-XXXXXX.jpg")));
        file.setAutoRemove(false);
        if (!file.open()) throw QbException(QStringLiteral("no temporary file for the camera"));
        path = file.fileName();
        file.close();
        auto take = state->device->takePicture(path);
        co_await std::move(take);
        QFile taken(path);
        if (!taken.open(QIODevice::ReadOnly)) throw QbException(QStringLiteral("the picture could not be read"));
        const QByteArray bytes = taken.readAll();
        taken.close();
        if (!bytes.isEmpty()) picture = bytes;
    } catch (const std::exception& e) {
        noteCameraFailure("the camera failed:", e);
        failed = true;
    }
    if (!path.isEmpty()) QFile::remove(path);
    if (state->generation == generation) state->taking = false;
    if (failed) {
        auto failing = fail(state, generation);
        co_await std::move(failing);
        co_return std::nullopt;
    }
    co_return picture;
}

QCoro::Task<void> CameraFrames::release() {
    std::shared_ptr<State> state = state_;
    ++state->generation;
    state->broken = false;
    state->opening = false;
    state->taking = false;
    auto dispose = disposeCamera(std::move(state->device));
    co_await std::move(dispose);
}

} // namespace qb
