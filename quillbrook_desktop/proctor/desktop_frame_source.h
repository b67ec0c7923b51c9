#pragma once

#include "quillbrook/school/frame_source.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace qb {

// A process-wide handle on one widget, named for debugging. The root view
// attaches the widget that holds the whole application view to
// DesktopFrameSource::screenKey(), so that it can be rendered to a picture.
class ViewKey {
public:
    explicit ViewKey(QString debugLabel) : debugLabel_(std::move(debugLabel)) {}

    void attach(QWidget* widget) { widget_ = widget; }
    QWidget* widget() const { return widget_; }
    const QString& debugLabel() const { return debugLabel_; }

private:
    QString debugLabel_;
    QPointer<QWidget> widget_;
};

// The desktop's proctoring frame source. A screen picture is the host's JPEG
// of the whole screen while another program is in front (that is what the
// invigilator needs to see), and otherwise a PNG of the application's own
// view, at most 1024 pixels wide.
class DesktopFrameSource : public FrameSource {
public:
    // `camera` is owned; made together with the frame source at sign-in.
    explicit DesktopFrameSource(std::unique_ptr<CameraSource> camera);
    ~DesktopFrameSource() override;

    QCoro::Task<std::optional<QByteArray>> screen() override;
    QCoro::Task<std::optional<QByteArray>> camera() override;
    QCoro::Task<void> release() override;

    // The widget the own-view pictures are taken of; debug label
    // "watched screen".
    static ViewKey& screenKey();

    // The ratio the own view is rendered at: 1024 / width when the view is
    // wider than 1024 logical pixels, otherwise 1.
    static double pixelRatioFor(double logicalWidth);

private:
    std::optional<QByteArray> ownFrame() const;

    std::unique_ptr<CameraSource> camera_;
};

} // namespace qb
