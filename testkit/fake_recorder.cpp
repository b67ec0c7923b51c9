#include "testkit/fake_recorder.h"

#include <QtEndian>

#include <cmath>

namespace qb::test {

QByteArray FakeRecorder::tone(int ms, int peak) {
    const int samples = AudioRecorder::kSampleRate / 1000 * ms;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i / 20) % 2 ? peak : -peak), pcm.data() + 2 * i);
    return pcm;
}

int FakeRecorder::peakAt(double db) { return int(std::lround(32768.0 * std::pow(10.0, db / 20.0))); }

void FakeRecorder::begin() {
    if (broken) throw qb::AudioRecorderError("No microphone is connected.");
    ++starts;
}

} // namespace qb::test
