#pragma once

#include <QAbstractAnimation>

namespace qb::test {

// While one of these lives, every Qt animation of the process (the
// QVariantAnimation and QPropertyAnimation transitions of the views) moves
// only when the test says so, however loaded the machine: a check "half-way
// through the fade" sees the half-way state, not wherever real time got to.
class ManualAnimations : public QAnimationDriver {
public:
    ManualAnimations() { install(); }
    ~ManualAnimations() override { uninstall(); }
    ManualAnimations(const ManualAnimations&) = delete;
    ManualAnimations& operator=(const ManualAnimations&) = delete;

    // Moves the animations' clock on and lets every running animation catch up.
    void advanceBy(qint64 ms) {
        now_ += ms;
        advance();
    }

    qint64 elapsed() const override { return now_ - startedAt_; }

protected:
    void start() override {
        startedAt_ = now_;
        QAnimationDriver::start();
    }

private:
    qint64 now_ = 0;
    qint64 startedAt_ = 0;
};

} // namespace qb::test
