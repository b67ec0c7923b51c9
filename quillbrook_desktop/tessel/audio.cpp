#include "quillbrook_desktop/tessel/audio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <cmath>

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

// ---- Recording --------------------------------------------------------------

AudioRecorder::AudioRecorder(QObject* parent) : QObject(parent) {}

AudioRecorder::~AudioRecorder() {
    // A recording still running ends unsent; its file goes with the recorder.
    file_.reset();
    removeFile();
}

void AudioRecorder::removeFile() {
    if (!path_.isEmpty()) QFile::remove(path_);
    path_.clear();
}

void AudioRecorder::startStream() {
    if (recording()) stop();
    begin();
    mode_ = Mode::stream;
}

void AudioRecorder::startFile() {
    if (recording()) stop();
    removeFile();
    // A new, unguessable name each time, readable by this user alone.
    QTemporaryFile temp(QDir(QDir::tempPath()).filePath(QStringLiteral("quillbrook-speech-XXXXXX.wav")));
    temp.setAutoRemove(false);
    if (!temp.open()) throw AudioRecorderError("The recording file could not be made.");
    path_ = temp.fileName();
    temp.close();
    file_ = std::make_unique<QFile>(path_);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file_.reset();
        removeFile();
        throw AudioRecorderError("The recording file could not be opened.");
    }
    file_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file_->write(wavHeader(0));
    written_ = 0;
    peak_ = 0;
    try {
        begin();
    } catch (...) {
        file_.reset();
        removeFile();
        throw;
    }
    mode_ = Mode::file;
}

std::optional<QString> AudioRecorder::stop() {
    if (!recording()) return std::nullopt;
    const Mode was = mode_;
    end(); // the input's last samples still land
    mode_ = Mode::idle;
    if (was != Mode::file || !file_) return std::nullopt;
    file_->seek(0);
    file_->write(wavHeader(written_));
    file_->close();
    file_.reset();
    return path_;
}

void AudioRecorder::deliver(const QByteArray& pcm) {
    if (mode_ == Mode::stream) {
        emit chunk(pcm);
        return;
    }
    if (mode_ != Mode::file || !file_) return;
    const qsizetype whole = pcm.size() & ~qsizetype(1);
    for (qsizetype i = 0; i < whole; i += 2) {
        const int sample = qFromLittleEndian<qint16>(pcm.constData() + i);
        peak_ = std::max(peak_, std::abs(sample));
    }
    written_ += file_->write(pcm.constData(), whole);
}

void AudioRecorder::reportLevel() {
    if (mode_ != Mode::file) return;
    const int peak = peak_;
    peak_ = 0;
    emit level(dbfs(peak));
}

double AudioRecorder::dbfs(int peak) {
    if (peak <= 0) return kSilenceDb;
    return std::max(kSilenceDb, 20.0 * std::log10(double(peak) / 32768.0));
}

QByteArray AudioRecorder::wavHeader(qint64 dataBytes) {
    QByteArray h(44, '\0');
    auto put32 = [&h](int at, quint32 v) { qToLittleEndian<quint32>(v, h.data() + at); };
    auto put16 = [&h](int at, quint16 v) { qToLittleEndian<quint16>(v, h.data() + at); };
    memcpy(h.data(), "RIFF", 4);
    put32(4, quint32(36 + dataBytes));
    memcpy(h.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // one channel
    put32(24, kSampleRate);
    put32(28, kSampleRate * 2);
    put16(32, 2);
    put16(34, 16);
    memcpy(h.data() + 36, "data", 4);
    put32(40, quint32(dataBytes));
    return h;
}

std::unique_ptr<AudioRecorder> AudioRecorder::make() { return std::make_unique<QtAudioRecorder>(); }

QtAudioRecorder::QtAudioRecorder(QObject* parent) : AudioRecorder(parent) {}

QtAudioRecorder::~QtAudioRecorder() {
    if (source_) source_->stop();
}

void QtAudioRecorder::begin() {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) throw AudioRecorderError("No microphone is connected.");
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) throw AudioRecorderError("The microphone does not record 16-kHz mono.");
    delete source_;
    source_ = new QAudioSource(device, format, this);
    input_ = source_->start();
    if (!input_ || source_->error() != QAudio::NoError) {
        delete source_;
        source_ = nullptr;
        input_ = nullptr;
        throw AudioRecorderError("The microphone could not start.");
    }
    connect(input_, &QIODevice::readyRead, this, [this] {
        if (input_) deliver(input_->readAll());
    });
    if (!beat_) {
        beat_ = new QTimer(this);
        beat_->setInterval(kLevelMs);
        connect(beat_, &QTimer::timeout, this, [this] { reportLevel(); });
    }
    beat_->start();
}

void QtAudioRecorder::end() {
    if (beat_) beat_->stop();
    if (source_) {
        if (input_) deliver(input_->readAll());
        source_->stop();
        source_->deleteLater();
    }
    source_ = nullptr;
    input_ = nullptr;
}

} // namespace qb
