// The question player driven with the keyboard, with the theme and keyboard
// rules the program installs at start (a program of its own: the rules are
// installed once for the whole process).
#include "keyboard_fixture.h"
#include "practice_fixture.h"

#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/question_card.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "testkit/manual_tickers.h"
#include "testkit/screen_host.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::KeyboardTest;
using test::press;
using test::tabTo;

void settle() { test::settleKeys(); }

// ---- The question player -----------------------------------------------------------

TEST_F(KeyboardTest, AnOptionTileReachedWithTabShowsItsFocusAndTheLettersAndEnterKeepTheirMeaning) {
    test::StudySession session;
    session.install({test::practicePack()});
    StudyApp& app = session.signedIn();
    test::ManualTickers ticks;
    test::ScreenHost host(app);
    activate(&host);
    auto* page = new PracticePage(test::practiceSitting(app, {201, 202}),
                                  PracticePageOptions{&session.clock, ticks.factory()});
    host.push(page);
    settle();
    OptionTile* a = nullptr;
    for (OptionTile* tile : page->card()->tiles())
        if (tile->label() == QLatin1String("A")) a = tile;
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(tabTo(a));
    EXPECT_TRUE(showsFocusRing(a));
    const QImage ringed = a->grab().toImage();
    // The same tile without the focus (moved on to the next stop and back).
    press(Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), a);
    EXPECT_NE(a->grab().toImage(), ringed) << "the focused tile draws its ring";
    ASSERT_TRUE(tabTo(a));

    // With tile A focused, B picks B and Enter checks it.
    press(Qt::Key_B);
    EXPECT_EQ(app.activeSitting()->answers.value(201).chosenLabel, QStringLiteral("B"));
    press(Qt::Key_Return);
    EXPECT_EQ(app.activeSitting()->answers.value(201).chosenLabel, QStringLiteral("B")) << "Enter picks nothing";
    EXPECT_TRUE(app.activeSitting()->answers.value(201).checked);
    // A second Enter goes on, as the page's Enter does.
    press(Qt::Key_Return);
    EXPECT_EQ(app.activeSitting()->position, 1);
}

} // namespace
} // namespace qb
