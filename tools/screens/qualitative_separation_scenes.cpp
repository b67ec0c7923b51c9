// The qualitative-analysis and separation tools, opened from their tiles on
// the tools page at 1280 × 800: salt X with three tests done and its
// heating on the bench; sea water distilled; the chromatogram at 10 cm.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/qualitative/qualitative_tool.h"
#include "quillbrook_desktop/screens/tools/separation/separation_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

#include <QScrollArea>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void qualitativeSeparationScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("qualitative"));
    auto* qa = qobject_cast<qb::qa::QualitativeTool*>(host->tool());
    if (!qa) throw SceneFailed("the qualitative row opened something else");
    qa->labSet(QStringLiteral("salt"), QStringLiteral("Pb(NO3)2"));
    qa->labPress(QStringLiteral("do_naoh"));
    qa->labPress(QStringLiteral("pick_inference"));
    qa->labPress(QStringLiteral("do_ki"));
    qa->labPress(QStringLiteral("do_heat"));
    qa->labSet(QStringLiteral("cation"), QStringLiteral("pb"));
    qa->labSet(QStringLiteral("anion"), QStringLiteral("no3"));
    c.pause(600);
    c.save(QStringLiteral("tool-qualitative-heating"));
    // The named ions, their drop-downs scrolled into view.
    for (auto* area : qa->findChildren<QScrollArea*>())
        if (area->isAncestorOf(qa->cationBox())) area->ensureWidgetVisible(qa->checkButton());
    c.pause(300);
    c.save(QStringLiteral("tool-qualitative-ions"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("separation"));
    auto* sep = qobject_cast<qb::separation::SeparationTool*>(host->tool());
    if (!sep) throw SceneFailed("the separation row opened something else");
    sep->labSet(QStringLiteral("mixture"), QStringLiteral("sea"));
    sep->labSet(QStringLiteral("method"), QStringLiteral("distillation"));
    c.pause(500);
    c.save(QStringLiteral("tool-separation-sea-water"));
    sep->labSet(QStringLiteral("mode"), QStringLiteral("chromatography"));
    sep->labSet(QStringLiteral("front"), 10);
    c.pause(500);
    c.save(QStringLiteral("tool-separation-chromatogram"));
    sep->labSet(QStringLiteral("mode"), QStringLiteral("distil"));
    sep->labSet(QStringLiteral("minutes"), 9);
    c.pause(500);
    c.save(QStringLiteral("tool-separation-distillation"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the rates and organic tools' scenes.
QB_SCREEN_SCENE(563, "qualitative-separation-tools", qualitativeSeparationScenes);
