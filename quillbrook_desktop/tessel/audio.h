#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;

namespace qb {

// Plays one spoken clip from memory at a time. `completed` is emitted only
// when the current clip played to its end: stopping it, or starting another,
// never completes anything, so an earlier clip cut short cannot end a newer
// one's wait. `playingChanged` follows whether sound is coming out.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Stops what plays and starts `bytes` (a WAV, MP3 or Ogg file).
    virtual void play(QByteArray bytes) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

    // The program's player on Qt Multimedia.
    static std::unique_ptr<AudioPlayer> make();

signals:
    void playingChanged(bool playing);
    void completed();
    // The clip could not be played (no output, a format it cannot read).
    void failed();
};

// The player on QMediaPlayer and QAudioOutput, fed from a buffer.
class QtAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    explicit QtAudioPlayer(QObject* parent = nullptr);
    ~QtAudioPlayer() override;

    void play(QByteArray bytes) override;
    void stop() override;
    bool isPlaying() const override { return playing_; }

private:
    void setPlaying(bool playing);

    QMediaPlayer* player_;
    QAudioOutput* output_;
    QBuffer* buffer_ = nullptr;
    bool playing_ = false;
    quint64 clip_ = 0;     // the current clip, raised by every play and stop
    quint64 started_ = 0;  // the clip the player was last given
};

} // namespace qb
