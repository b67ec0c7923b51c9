#pragma once

// A splash timer for tests of the root view: it ends the splash when the
// test says so, at once.
#include "quillbrook_desktop/main/desk_app.h"

#include <functional>
#include <utility>

namespace qb::test {

class SplashAtOnce : public SplashTimer {
public:
    void start(int, std::function<void()> fire) override { fire_ = std::move(fire); }
    void cancel() override {}
    void fire() {
        if (fire_) std::exchange(fire_, nullptr)();
    }

private:
    std::function<void()> fire_;
};

} // namespace qb::test
