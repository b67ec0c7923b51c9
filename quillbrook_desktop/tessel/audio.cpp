#include "quillbrook_desktop/tessel/audio.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>
#include <QUrl>

namespace qb {

std::unique_ptr<AudioPlayer> AudioPlayer::make() { return std::make_unique<QtAudioPlayer>(); }

QtAudioPlayer::QtAudioPlayer(QObject* parent)
    : AudioPlayer(parent), player_(new QMediaPlayer(this)), output_(new QAudioOutput(this)) {
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) { setPlaying(state == QMediaPlayer::PlayingState); });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // Only the clip still current when it reaches its end completes.
        if (status == QMediaPlayer::EndOfMedia && started_ == clip_) {
            setPlaying(false);
            emit completed();
        }
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        if (error == QMediaPlayer::NoError || started_ != clip_) return;
        setPlaying(false);
        emit failed();
    });
}

QtAudioPlayer::~QtAudioPlayer() {
    ++clip_;
    player_->stop();
}

void QtAudioPlayer::play(QByteArray bytes) {
    stop();
    started_ = clip_;
    auto* buffer = new QBuffer(this);
    buffer->setData(std::move(bytes));
    buffer->open(QIODevice::ReadOnly);
    player_->setSourceDevice(buffer);
    if (buffer_) buffer_->deleteLater();
    buffer_ = buffer;
    player_->play();
}

void QtAudioPlayer::stop() {
    ++clip_;
    player_->stop();
    setPlaying(false);
}

void QtAudioPlayer::setPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    emit playingChanged(playing);
}

} // namespace qb
