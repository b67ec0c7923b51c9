#pragma once

#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QColor>
#include <QPushButton>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QToolButton;

namespace qb {

class StyledLabel;

// Plays a video lesson: in the program's video window when one is installed
// (see video_window.h), else by opening its watch page in the browser.
// Completes when the window closes or the browser was asked.
QCoro::Task<void> playVideo(QWidget* context, KbVideo video);

// How videos play. The application installs its video window at start;
// without one (and in tests that install a recorder) the default opens the
// watch page in the browser.
using VideoPlayer = std::function<QCoro::Task<void>(QWidget* context, KbVideo video)>;
void setVideoPlayer(VideoPlayer player);
const VideoPlayer& videoPlayer();

// "Video by <channel or a trusted teacher> on YouTube · <duration> · about
// <data> of data", leaving out the empty parts.
QString videoSourceLine(const KbVideo& video);

// What the service last said of a video's saved state and votes, told to
// every button and vote showing that video: the card a video window was
// opened from shows what was chosen in the window once it closes.
class VideoNews : public QObject {
    Q_OBJECT
public:
    static VideoNews& instance();

signals:
    void saved(qint64 videoId, bool saved);
    // `vote`: 1 helped, 0 did not help, -1 none; `helpful` empty when the
    // service sent no new count.
    void voted(qint64 videoId, int vote, const QString& helpful);
};

// Saves the video to the student's saved videos or takes it off. The new
// state shows at once and the button is disabled while the service is asked;
// its answer is final, and a failure restores the former state.
class VideoSaveButton : public QPushButton {
    Q_OBJECT
public:
    VideoSaveButton(const KbVideo& video, std::function<void(bool)> onChanged, QColor color, bool labelled,
                    QWidget* parent = nullptr);

    bool saved() const { return saved_; }
    bool busy() const { return busy_; }
    bool labelled() const { return labelled_; }

private:
    QCoro::Task<void> toggle();
    void refresh();

    qint64 videoId_;
    std::function<void(bool)> onChanged_;
    QColor color_;
    bool labelled_;
    bool saved_;
    bool busy_ = false;
};

// "Did it help?": two thumbs and a label. The chosen thumb pressed again
// takes the vote back.
class VideoVote : public QWidget {
    Q_OBJECT
public:
    VideoVote(const KbVideo& video, TextStyle style, QWidget* parent = nullptr);

    std::optional<bool> mine() const { return mine_; }
    bool busy() const { return busy_; }
    QString labelText() const;
    QToolButton* helpedButton() const { return up_; }
    QToolButton* notHelpedButton() const { return down_; }

private:
    QCoro::Task<void> vote(bool value);
    void refresh();

    qint64 videoId_;
    TextStyle style_;
    std::optional<bool> mine_;
    std::optional<QString> label_;
    bool busy_ = false;
    QToolButton* up_;
    QToolButton* down_;
    StyledLabel* text_;
};

} // namespace qb
