#pragma once

#include "quillbrook_desktop/tessel/audio.h"

#include <QByteArray>

namespace qb::test {

// A microphone for tests: feed() replays PCM the test generated (tone(),
// silence()) through the recorder's real bookkeeping, and beat() is one
// 200-ms level report. `allowed` answers mayUse(); `broken` fails every start
// as a missing device does.
class FakeRecorder : public qb::AudioRecorder {
    Q_OBJECT
public:
    using AudioRecorder::AudioRecorder;

    bool allowed = true;
    bool broken = false;
    int starts = 0;
    int stops = 0;

    bool mayUse() override { return allowed; }
    void feed(const QByteArray& pcm) { deliver(pcm); }
    void beat() { reportLevel(); }
    // A level report of exactly `db`, whatever was fed.
    void beatAt(double db) { emit level(db); }

    // 16-kHz mono 16-bit PCM: a square wave of this peak, or silence.
    static QByteArray tone(int ms, int peak = 16000);
    static QByteArray silence(int ms) { return tone(ms, 0); }
    // The peak whose level is `db` dB below full scale.
    static int peakAt(double db);

protected:
    void begin() override;
    void end() override { ++stops; }
};

} // namespace qb::test
