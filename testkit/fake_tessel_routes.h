#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_service.h"

#include <QByteArray>
#include <QString>

namespace qb::test {

// A short WAV (16 kHz, one channel, 16-bit) of a soft tone `ms` long.
QByteArray toneWav(int ms = 120);

// The assistant's routes on the fake service, scripted per test:
//   GET  /tessel/state                 setState (an available "Tessel" by default)
//   POST /tessel/ask                   replies queued with answer/refuse, else
//                                      an echo of the question
//   POST /tessel/messages/<id>/voice   with serveVoice: {"url"} of a WAV here
//   POST /tessel/messages/<id>/steps/<i>/voice   with serveStepVoice
//   POST /tessel/prefs                 {}
//   GET  /tessel/moment                {"moment": null}
// Voices are WAV files at "<base>/api/app/v1/tessel-audio/<name>.wav".
class FakeTesselRoutes {
public:
    explicit FakeTesselRoutes(FakeService& service);

    // An available assistant in the state form; `extra` keys replace its own.
    static Json availableState(const Json& extra = Json::object());
    void setState(const Json& state);

    // An answer object: {"conversation", "message": message}.
    static Json answerOf(const Json& message, const QString& conversation = QStringLiteral("c1"));
    // The next "/tessel/ask" answers this (once, in order).
    void answer(const Json& answer);
    // The next "/tessel/ask" is refused with this status and body.
    void refuse(int status, const Json& body);

    // The voice of a message (and of a step) at its own WAV address.
    QString serveVoice(qint64 messageId, int ms = 120);
    QString serveStepVoice(qint64 messageId, int step, int ms = 120);
    // Bytes at "<base>/api/app/v1/tessel-audio/<name>"; returns the address.
    QString serveFile(const QString& name, QByteArray bytes, QByteArray contentType = "audio/wav");

    // Asks that reached the service, in order (their bodies as sent).
    QList<FakeHttpServer::Request> asks() const;
    int count(QByteArray method, const QString& path) const;

private:
    FakeService& service_;
};

} // namespace qb::test

#include "quillbrook_desktop/tessel/audio.h"

#include <QList>

namespace qb::test {

// A player that plays nothing: it records each clip, reports playing at
// once, and completes when the test says.
class FakeAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    void play(QByteArray bytes) override {
        clips.append(std::move(bytes));
        playing_ = true;
        emit playingChanged(true);
    }
    void stop() override {
        ++stops;
        if (!playing_) return;
        playing_ = false;
        emit playingChanged(false);
    }
    bool isPlaying() const override { return playing_; }

    // The current clip plays to its end.
    void finish() {
        playing_ = false;
        emit playingChanged(false);
        emit completed();
    }

    QList<QByteArray> clips;
    int stops = 0;

private:
    bool playing_ = false;
};

} // namespace qb::test
