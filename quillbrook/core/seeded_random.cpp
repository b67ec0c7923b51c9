#include "quillbrook/core/seeded_random.h"

#include <stdexcept>

namespace qb {

namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (std::uint64_t& s : s_) {
        x += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        s = z ^ (z >> 31);
    }
}

std::uint64_t SeededRandom::nextU64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::uint32_t SeededRandom::nextInt(std::uint32_t bound) {
    if (bound == 0) throw std::invalid_argument("SeededRandom::nextInt needs a bound above 0");
    auto x = std::uint32_t(nextU64() >> 32);
    std::uint64_t m = std::uint64_t(x) * bound;
    auto l = std::uint32_t(m);
    if (l < bound) {
        const std::uint32_t t = std::uint32_t(-bound) % bound;
        while (l < t) {
            x = std::uint32_t(nextU64() >> 32);
            m = std::uint64_t(x) * bound;
            l = std::uint32_t(m);
        }
    }
    return std::uint32_t(m >> 32);
}

double SeededRandom::nextDouble() { return double(nextU64() >> 11) * 0x1.0p-53; }

bool SeededRandom::nextBool() { return (nextU64() >> 63) != 0; }

quint64 seedOf(const QString& text) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : text.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace qb
