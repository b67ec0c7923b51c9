#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QAudioOutput;
class QAudioSource;
class QFile;
class QIODevice;
class QTimer;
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

// The microphone could not start (no input device, or it refused the format).
class AudioRecorderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Records the microphone at 16 kHz, one channel, 16-bit, with no automatic
// gain, echo cancellation or noise suppression, either as a stream of raw
// PCM chunks (`chunk`) or into a WAV file whose level is reported every
// 200 ms (`level`: the peak since the last report, in dB below full scale).
// The file is private to the user (0600), new for every recording, and
// removed when the recorder goes; whoever reads it removes it sooner.
//
// The base class does the bookkeeping; a subclass only opens and closes the
// input and hands its samples to deliver() (and, for a file, calls
// reportLevel() on its 200-ms beat).
class AudioRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kLevelMs = 200;
    static constexpr double kSilenceDb = -120; // the level of no sound at all

    explicit AudioRecorder(QObject* parent = nullptr);
    ~AudioRecorder() override;

    // Whether this program may use the microphone. Linux asks no permission,
    // so the answer is yes there; a missing device fails the start instead.
    virtual bool mayUse() { return true; }

    // Starts the raw PCM stream. Throws AudioRecorderError.
    void startStream();
    // Starts recording to a new WAV file. Throws AudioRecorderError.
    void startFile();
    // Stops what runs; the WAV file's path for a file recording, else none.
    std::optional<QString> stop();
    bool recording() const { return mode_ != Mode::idle; }

    // The program's recorder on Qt Multimedia's default input.
    static std::unique_ptr<AudioRecorder> make();
    // A peak sample magnitude (0..32768) in dB below full scale.
    static double dbfs(int peak);
    // The 44-byte header of a 16-kHz mono 16-bit WAV holding `dataBytes`.
    static QByteArray wavHeader(qint64 dataBytes);

signals:
    void chunk(QByteArray pcm);
    void level(double dbfs);

protected:
    // Opens the input; throws AudioRecorderError when it cannot.
    virtual void begin() = 0;
    virtual void end() = 0;
    // Samples that came from the input.
    void deliver(const QByteArray& pcm);
    // The peak since the last report, as a level sample.
    void reportLevel();

private:
    enum class Mode { idle, stream, file };
    void removeFile();

    Mode mode_ = Mode::idle;
    std::unique_ptr<QFile> file_;
    QString path_;
    qint64 written_ = 0;
    int peak_ = 0;
};

// The recorder on QAudioSource.
class QtAudioRecorder final : public AudioRecorder {
    Q_OBJECT
public:
    explicit QtAudioRecorder(QObject* parent = nullptr);
    ~QtAudioRecorder() override;

protected:
    void begin() override;
    void end() override;

private:
    QAudioSource* source_ = nullptr;
    QIODevice* input_ = nullptr;
    QTimer* beat_ = nullptr;
};

} // namespace qb
