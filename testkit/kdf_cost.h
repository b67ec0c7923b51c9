#pragma once

#include "quillbrook/core/crypto/qb_crypto.h"

namespace qb::test {

// The password-key cost every test program derives at (test_main sets it):
// the program's 120000 iterations cost seconds per sign-in under the
// sanitizers, and a test of what a sign-in does needs the same derivation,
// not the same cost.
inline constexpr int kTestPbkdf2Iterations = 1000;

// Puts the program's own cost back for as long as it lives, for a test that
// checks that cost.
class ProgramPbkdf2Cost {
public:
    ProgramPbkdf2Cost() : saved_(QbCrypto::pbkdf2Iterations()) {
        QbCrypto::setPbkdf2IterationsForTests(QbCrypto::kPbkdf2Iterations);
    }
    ~ProgramPbkdf2Cost() { QbCrypto::setPbkdf2IterationsForTests(saved_); }
    ProgramPbkdf2Cost(const ProgramPbkdf2Cost&) = delete;
    ProgramPbkdf2Cost& operator=(const ProgramPbkdf2Cost&) = delete;

private:
    int saved_;
};

} // namespace qb::test
