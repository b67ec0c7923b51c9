// The keys the exam lock swallows, and the filter that swallows them in the
// application while the lock is on.
#include "fake_window_platform.h"
#include "host/exam_keys.h"
#include "host/host_window.h"
#include "host/window_channel.h"
#include "testkit/async.h"

#include <QKeyEvent>

#include <algorithm>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb::host {
namespace {

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool switching;
};

const KeyCase kKeys[] = {
    {"AltTab", Qt::Key_Tab, Qt::AltModifier, true},
    {"AltShiftTab", Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier, true},
    {"AltF4", Qt::Key_F4, Qt::AltModifier, true},
    {"Super", Qt::Key_Meta, Qt::MetaModifier, true},
    {"SuperLeft", Qt::Key_Super_L, Qt::NoModifier, true},
    {"SuperRight", Qt::Key_Super_R, Qt::NoModifier, true},
    {"AltEsc", Qt::Key_Escape, Qt::AltModifier, true},
    {"CtrlEsc", Qt::Key_Escape, Qt::ControlModifier, true},
    {"CtrlShiftEsc", Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier, true},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
    {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, false},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, false},
    {"F4", Qt::Key_F4, Qt::NoModifier, false},
    {"CtrlF4", Qt::Key_F4, Qt::ControlModifier, false},
    {"CtrlTab", Qt::Key_Tab, Qt::ControlModifier, false},
    {"AltA", Qt::Key_A, Qt::AltModifier, false},
    {"LetterA", Qt::Key_A, Qt::NoModifier, false},
};

class SwitchingKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SwitchingKeyTest, Classifies) {
    EXPECT_EQ(isSwitchingKey(GetParam().key, GetParam().modifiers), GetParam().switching);
}

INSTANTIATE_TEST_SUITE_P(Keys, SwitchingKeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Records the key presses and releases that reach it.
class KeyRecorder : public QWidget {
public:
    KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }
    QList<std::pair<QEvent::Type, int>> seen;

protected:
    void keyPressEvent(QKeyEvent* e) override { seen.append({e->type(), e->key()}); }
    void keyReleaseEvent(QKeyEvent* e) override { seen.append({e->type(), e->key()}); }
    bool focusNextPrevChild(bool) override { return false; }  // Tab stays a key
};

TEST(ExamKeyFilter, UnderTheLockSwitchingKeysReachNoWidgetOnPressOrRelease) {
    test::FakeWindowPlatform platform;
    HostWindow window(platform);
    auto* recorder = new KeyRecorder;
    window.setContent(recorder);
    window.show();
    ASSERT_TRUE(qb::test::waitUntil([&] { return window.windowHandle() != nullptr; }));
    recorder->setFocus();

    handleWindowCall(&window, {"setExamLock", true});
    for (const KeyCase& k : kKeys) {
        recorder->seen.clear();
        QTest::keyPress(recorder, static_cast<Qt::Key>(k.key), k.modifiers);
        QTest::keyRelease(recorder, static_cast<Qt::Key>(k.key), k.modifiers);
        // QTest also presses and releases the modifier keys; count the key itself.
        const auto reached = std::count_if(recorder->seen.begin(), recorder->seen.end(),
                                           [&](const auto& e) { return e.second == k.key; });
        EXPECT_EQ(reached, k.switching ? 0 : 2) << k.name;
    }

    handleWindowCall(&window, {"setExamLock", false});
    recorder->seen.clear();
    QTest::keyClick(recorder, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(std::count_if(recorder->seen.begin(), recorder->seen.end(),
                            [](const auto& e) { return e.second == Qt::Key_F4; }),
              2) << "after the lock Alt+F4 reaches the application again";
}

} // namespace
} // namespace qb::host
