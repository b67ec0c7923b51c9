// The tools section as a student finds it: every tile under "All tools",
// then a search that matches nothing under one subject's chip.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/widgets/choice_chip.h"

#include <QLineEdit>
#include <QTest>

namespace {

using namespace qb::screens;

void toolsScenes(ScreensContext& c) {
    auto* page = showToolsPage(c);
    // The pointer off the tiles, so none is lifted; the sidebar's selection
    // has time to settle after the page's first layout.
    QTest::mouseMove(page, QPoint(page->width() - 8, 8));
    c.pause(1500);
    c.save(QStringLiteral("tools"));

    auto* physics = page->findChild<qb::ChoiceChip*>(QStringLiteral("subjectChip:Physics"));
    if (!physics) throw SceneFailed("the tools page has no Physics chip");
    QTest::mouseClick(physics, Qt::LeftButton);
    page->searchField()->setFocus();
    QTest::keyClicks(page->searchField(), QStringLiteral("telescope"));
    c.waitFor([&] { return !page->notice()->isHidden(); }, QStringLiteral("the no-match notice"));
    c.pause(400);
    c.save(QStringLiteral("tools-no-match"));
    studentShell(c).nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// Beside the other sections of the signed-in student, before the practice
// scenes.
QB_SCREEN_SCENE(550, "tools", toolsScenes);
