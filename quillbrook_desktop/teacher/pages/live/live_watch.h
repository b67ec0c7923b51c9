#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace qb {

class StyledLabel;

// One picture box of the watch: dark navy with rounded corners, the picture
// scaled to fit without cropping (the earlier one stays until the next is
// ready) or an hourglass while there is none, and a caption under it.
class LiveFrameBox : public QWidget {
    Q_OBJECT
public:
    LiveFrameBox(QString kind, QWidget* parent = nullptr); // "Screen" or "Camera"

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    QString caption() const;

    static constexpr int kHeight = 360;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString kind_;
    QImage image_;
    StyledLabel* caption_ = nullptr;
    QWidget* picture_ = nullptr;
    friend class LiveFramePicture;
};

// The watch panel: "Watching <name>" with its state pill, the sentence, the
// screen box (two parts of the width) and, with the camera, the camera box
// (one part), and the buttons "Keep this picture" (only when the exam keeps
// pictures) and "Stop watching".
class LiveWatchPanel : public QWidget {
    Q_OBJECT
public:
    LiveWatchPanel(QString name, bool camera, bool pictures, std::function<void()> onKeep,
                   std::function<void()> onStop, QWidget* parent = nullptr);

    // Draws the latest pictures and the pill ("Live" or waiting).
    void draw(const QImage& screen, const QImage& camera, bool live);

    const QString& name() const { return name_; }
    bool camera() const { return cameraBox_ != nullptr; }
    QString pillText() const;
    LiveFrameBox* screenBox() const { return screenBox_; }
    LiveFrameBox* cameraBox() const { return cameraBox_; }
    QPushButton* keepButton() const { return keep_; }
    QPushButton* stopButton() const { return stop_; }

private:
    QString name_;
    QLabel* pill_ = nullptr;
    LiveFrameBox* screenBox_ = nullptr;
    LiveFrameBox* cameraBox_ = nullptr;
    QPushButton* keep_ = nullptr;
    QPushButton* stop_ = nullptr;
};

} // namespace qb
