// The accounting lab, opened from its tile on the tools page at 1280 × 800:
// the month posted and balanced with its trial balance filled in by Show me,
// a reducing-balance schedule revealed after one right and one wrong answer,
// and a bank reconciliation answered with its working shown.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/accounting/accounting_tool.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_model.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void accountingToolScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("accounting"));
    auto* tool = qobject_cast<qb::accounting::AccountingTool*>(host->tool());
    if (!tool) throw SceneFailed("the accounting row opened something else");
    c.pause(600);
    while (!tool->allPosted()) tool->labPress(QStringLiteral("post_right"));
    tool->labPress(QStringLiteral("show_tb"));
    c.pause(500);
    // Down to the trial balance, under the last T accounts.
    auto* area = qobject_cast<QScrollArea*>(tool->screen()->right());
    if (area && tool->trialBalanceBox()) {
        const int top = tool->trialBalanceBox()->mapTo(area->widget(), QPoint(0, 0)).y();
        area->verticalScrollBar()->setValue(top - 250);
    }
    c.pause(300);
    c.save(QStringLiteral("tool-accounting-trial-balance"));

    tool->labSet(QStringLiteral("mode"), QStringLiteral("depreciation"));
    tool->labSet(QStringLiteral("method"), QStringLiteral("reducing"));
    // Year 1 right, year 2 wrong (outlined), then the schedule shown.
    const QList<qb::accounting::ScheduleRow> rows = tool->dep().schedule();
    tool->yearBox(0)->setText(qb::accounting::_n(rows[0].charge));
    tool->yearBox(1)->setText(qb::accounting::_n(rows[0].charge));
    tool->checkDep();
    tool->labPress(QStringLiteral("show_dep"));
    c.pause(400);
    c.save(QStringLiteral("tool-accounting-reducing-balance"));

    tool->labSet(QStringLiteral("mode"), QStringLiteral("bank"));
    c.pause(300);
    tool->adjustedBox()->setText(qb::accounting::_n(tool->rec().adjusted()));
    tool->checkAdjusted();
    tool->statementBox()->setText(qb::accounting::_n(tool->rec().statement() + 500));
    tool->checkStatement();
    tool->labPress(QStringLiteral("show_rec"));
    c.pause(400);
    c.save(QStringLiteral("tool-accounting-reconciliation"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the mathematics tools' scenes.
QB_SCREEN_SCENE(580, "accounting-tool", accountingToolScenes);
