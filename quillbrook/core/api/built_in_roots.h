#pragma once

namespace qb::detail {

// The built-in public root certificates, generated at configure time from
// Debian's ca-certificates (see this folder's CMakeLists.txt).
struct BuiltInRoot {
    const char* subject;
    const char* pem;
};
extern const BuiltInRoot kBuiltInRoots[];
extern const int kBuiltInRootCount;

} // namespace qb::detail
