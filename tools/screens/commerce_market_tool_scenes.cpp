// The commerce calculators and the demand and supply tool, opened from their
// tiles on the tools page at 1280 × 800: the opening invoice, the claim of an
// under-insured shop, the market after incomes rise for a normal good, and a
// binding maximum price with its shortage.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/commerce/commerce_tool.h"
#include "quillbrook_desktop/screens/tools/market/market_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void commerceMarketScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("commerce"));
    auto* commerce = qobject_cast<qb::commerce::CommerceTool*>(host->tool());
    if (!commerce) throw SceneFailed("the commerce row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-commerce-invoice"));
    commerce->labSet(QStringLiteral("mode"), QStringLiteral("insurance"));
    c.pause(400);
    c.save(QStringLiteral("tool-commerce-claim"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("market"));
    auto* market = qobject_cast<qb::market::MarketTool*>(host->tool());
    if (!market) throw SceneFailed("the market row opened something else");
    c.pause(600);
    market->labSet(QStringLiteral("event"), QStringLiteral("income_normal"));
    c.pause(400);
    c.save(QStringLiteral("tool-market-event"));
    market->labSet(QStringLiteral("mode"), QStringLiteral("controls"));
    market->labSet(QStringLiteral("price_control"), 22);
    c.pause(400);
    c.save(QStringLiteral("tool-market-ceiling"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other study tools' scenes.
QB_SCREEN_SCENE(580, "commerce-market-tools", commerceMarketScenes);
