#pragma once

#include <QString>

namespace qb {

class Clock;

// A random (version 4) UUID in lower-case canonical form
// ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
QString uuidV4();

// A time-ordered (version 7, RFC 9562) UUID in lower-case canonical form:
// 48 bits of Unix milliseconds from `clock`, the version, a 12-bit counter,
// the variant and 62 random bits.
//
// The counter starts at a random value in its lower half at each new
// millisecond and counts up within it, so UUIDs made in the same millisecond
// still sort in the order they were made. If it runs out, the next
// millisecond is borrowed. A clock that steps back by up to ten seconds (a
// time correction) keeps counting from the last timestamp, so the order holds;
// a larger step back starts again from the clock's time. Thread-safe.
QString uuidV7(const Clock& clock);

} // namespace qb
