#include "quillbrook/core/uuid.h"

#include "quillbrook/core/clock.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

namespace qb {

namespace {

using Bytes = std::array<quint8, 16>;

QString canonical(const Bytes& b) {
    static constexpr char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.append(u'-');
        out.append(QLatin1Char(hex[b[i] >> 4])).append(QLatin1Char(hex[b[i] & 0xF]));
    }
    return out;
}

void fillRandom(quint8* out, std::size_t count) {
    QRandomGenerator* rng = QRandomGenerator::system();
    for (std::size_t i = 0; i < count; i += 4) {
        const quint32 v = rng->generate();
        for (std::size_t j = 0; j < 4 && i + j < count; ++j) out[i + j] = quint8(v >> (8 * j));
    }
}

constexpr qint64 kRollbackWindowMs = 10'000;

// The last timestamp and counter handed out, shared by every clock.
struct V7State {
    std::mutex mutex;
    qint64 lastMs = -1;
    quint16 counter = 0;
};

V7State& v7State() {
    static V7State state;
    return state;
}

quint16 freshCounter() {
    // The lower half leaves at least 2048 steps before the counter runs out.
    return quint16(QRandomGenerator::system()->generate() & 0x7FF);
}

} // namespace

QString uuidV4() {
    Bytes b;
    fillRandom(b.data(), b.size());
    b[6] = quint8((b[6] & 0x0F) | 0x40);
    b[8] = quint8((b[8] & 0x3F) | 0x80);
    return canonical(b);
}

QString uuidV7(const Clock& clock) {
    const qint64 nowMs = std::max<qint64>(0, clock.nowUtc().toMSecsSinceEpoch());
    qint64 ms;
    quint16 counter;
    {
        V7State& s = v7State();
        std::lock_guard lock(s.mutex);
        if (nowMs > s.lastMs || s.lastMs - nowMs > kRollbackWindowMs) {
            s.lastMs = nowMs;
            s.counter = freshCounter();
        } else if (s.counter < 0xFFF) {
            ++s.counter;
        } else {
            ++s.lastMs;
            s.counter = freshCounter();
        }
        ms = s.lastMs;
        counter = s.counter;
    }

    Bytes b;
    fillRandom(b.data() + 8, 8);
    const auto t = std::uint64_t(ms) & 0xFFFF'FFFF'FFFFULL;
    for (int i = 0; i < 6; ++i) b[std::size_t(i)] = quint8(t >> (8 * (5 - i)));
    b[6] = quint8(0x70 | (counter >> 8));
    b[7] = quint8(counter & 0xFF);
    b[8] = quint8((b[8] & 0x3F) | 0x80);
    return canonical(b);
}

} // namespace qb
