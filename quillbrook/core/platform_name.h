#pragma once

#include <QString>

namespace qb {

// The name of the system the program runs on, for what the user reads
// ("Quillbrook for Linux 0.9.43"). The client tag sent to the services keeps
// its own fixed form.
inline QString platformName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#else
    return QStringLiteral("Linux");
#endif
}

// The key that opens the system's own menus, as the user knows it: the one
// the exam lock holds down.
inline QString systemKeyName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("the Windows key");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("the Command key");
#else
    return QStringLiteral("the Super key");
#endif
}

} // namespace qb
