#pragma once

#include "quillbrook/core/seeded_random.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>

namespace qb::test {

// The first question of this kind that Q::make draws, over seeds 0, 1, 2 …,
// whose text holds every one of `parts`: a question with the values a case
// needs, drawn the way the tool draws it.
template <typename Q>
Q questionWith(int kind, const QStringList& parts) {
    for (std::uint64_t seed = 0; seed < 20000; ++seed) {
        SeededRandom rng(seed);
        Q q = Q::make(kind, rng);
        bool all = true;
        for (const QString& part : parts) all = all && q.text.contains(part);
        if (all) return q;
    }
    ADD_FAILURE() << "no question of kind " << kind << " with " << parts.join(u'|').toStdString();
    return {};
}

} // namespace qb::test
