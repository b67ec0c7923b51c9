#pragma once

#include "testkit/pack_builder.h"

namespace qb::test {

// Chemistry (subject 7) with the topics "Chemical equations" and "Mole
// concept", one question each: a session to search and study in.
inline PackBuilder chemistryPack() {
    PackBuilder pack(7);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .topic(1, QStringLiteral("Chemical equations"))
        .topic(2, QStringLiteral("Mole concept"))
        .simpleQuestion(101, QStringLiteral("Balance it"), {1})
        .simpleQuestion(102, QStringLiteral("How many moles?"), {2});
    return pack;
}

} // namespace qb::test
