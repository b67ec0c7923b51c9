// The spreadsheet tool, opened from its tile on the tools page at 1280 × 800:
// the class test scores with E2 chosen and the cells it adds tinted, the
// shop's sales after filling the amount and the VAT down with the formulas
// shown, and a practice question answered.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/spreadsheet/spreadsheet_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void spreadsheetToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("spreadsheet"));
    auto* sheet = qobject_cast<qb::spreadsheet::SpreadsheetTool*>(host->tool());
    if (!sheet) throw SceneFailed("the spreadsheet row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-spreadsheet-scores"));
    sheet->labSet(QStringLiteral("sheet"), QStringLiteral("shop"));
    sheet->labPress(QStringLiteral("fill_down"));
    sheet->labSet(QStringLiteral("cell"), QStringLiteral("E2"));
    sheet->labPress(QStringLiteral("fill_down"));
    sheet->labSet(QStringLiteral("formulas"), true);
    c.pause(400);
    c.save(QStringLiteral("tool-spreadsheet-shop-filled"));
    sheet->labSet(QStringLiteral("formulas"), false);
    sheet->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    sheet->practice().showMe();
    c.pause(400);
    c.save(QStringLiteral("tool-spreadsheet-practise"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other computing tools' scenes.
QB_SCREEN_SCENE(569, "spreadsheet-tool", spreadsheetToolScenes);
