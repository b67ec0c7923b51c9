#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace qb {

// A small random generator whose sequence is fixed by its seed on every
// platform and compiler, so drawings of questions and shuffles can be
// repeated, and tests can script them. Not for secrets: use
// QRandomGenerator::system() there.
//
// The algorithm, exactly (all arithmetic on unsigned 64-bit integers, modulo
// 2^64; rotl(x, k) = (x << k) | (x >> (64 - k))):
//
// Seeding (SplitMix64): x = seed; four times:
//     x += 0x9E3779B97F4A7C15; z = x;
//     z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
//     z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
//     s[i] = z ^ (z >> 31)          (i = 0, 1, 2, 3 in turn)
//
// nextU64 (xoshiro256**):
//     result = rotl(s[1] * 5, 7) * 9;
//     t = s[1] << 17;
//     s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3];
//     s[2] ^= t; s[3] = rotl(s[3], 45);
//     return result
//
// nextInt(bound), bound > 0 (Lemire's multiply-and-reject, unbiased):
//     x = nextU64() >> 32; m = x * bound (64-bit); l = m mod 2^32;
//     if l < bound:
//         t = (2^32 - bound) mod bound;
//         while l < t: x = nextU64() >> 32; m = x * bound; l = m mod 2^32
//     return m >> 32
//
// nextDouble: (nextU64() >> 11) × 2^-53, in [0, 1) with 53 random bits.
// nextBool:   nextU64() >> 63 (the top bit).
// shuffle:    Fisher–Yates from the end: for i = n-1 down to 1,
//             j = nextInt(i + 1), swap items i and j.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed);

    std::uint64_t nextU64();
    // Uniform in [0, bound). Throws std::invalid_argument when bound is 0.
    std::uint32_t nextInt(std::uint32_t bound);
    double nextDouble();
    bool nextBool();

    template <class T>
    void shuffle(QList<T>& list) {
        for (qsizetype i = list.size() - 1; i > 0; --i) {
            const auto j = qsizetype(nextInt(std::uint32_t(i + 1)));
            if (j != i) list.swapItemsAt(i, j);
        }
    }

private:
    std::uint64_t s_[4];
};

// A stable 64-bit seed from a text (FNV-1a over its UTF-8), the same on every
// platform and run; never std::hash or qHash, which may differ.
quint64 seedOf(const QString& text);

} // namespace qb
