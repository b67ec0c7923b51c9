// The weather instruments tool, opened from its tile on the tools page at
// 1280 × 800: the five instruments with their readings, a savanna and a
// tropical wet year with their climate graphs, and a worked answer.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/weather/weather_tool.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void weatherScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("weather"));
    auto* weather = qobject_cast<qb::weather::WeatherTool*>(host->tool());
    if (!weather) throw SceneFailed("the weather row opened something else");
    c.pause(600);
    c.save(QStringLiteral("tool-weather-six"));
    weather->labSet(QStringLiteral("instrument"), QStringLiteral("hygrometer"));
    weather->labSet(QStringLiteral("wet"), 20);
    c.pause(400);
    c.save(QStringLiteral("tool-weather-hygrometer"));
    weather->labSet(QStringLiteral("instrument"), QStringLiteral("gauge"));
    weather->labSet(QStringLiteral("collected"), 300);
    c.pause(400);
    c.save(QStringLiteral("tool-weather-gauge"));
    weather->labSet(QStringLiteral("instrument"), QStringLiteral("barometer"));
    weather->labSet(QStringLiteral("pressure"), 995);
    c.pause(400);
    c.save(QStringLiteral("tool-weather-barometer"));
    weather->labSet(QStringLiteral("instrument"), QStringLiteral("wind"));
    weather->labSet(QStringLiteral("wind_kmh"), 45);
    weather->labSet(QStringLiteral("wind_from"), QStringLiteral("SW"));
    c.pause(400);
    c.save(QStringLiteral("tool-weather-wind"));

    weather->labSet(QStringLiteral("mode"), QStringLiteral("station"));
    weather->labSet(QStringLiteral("kind"), QStringLiteral("savanna"));
    c.pause(400);
    c.save(QStringLiteral("tool-weather-savanna"));
    weather->labSet(QStringLiteral("kind"), QStringLiteral("wet"));
    c.pause(400);
    c.save(QStringLiteral("tool-weather-tropical-wet"));

    weather->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    for (int i = 0; i < 50 && weather->question().isChoice(); ++i) weather->labPress(QStringLiteral("new_question"));
    weather->practice().setTyped(qb::weather::groupedFixedText(weather->question().answer.value_or(0)));
    weather->practice().check();
    c.pause(400);
    c.save(QStringLiteral("tool-weather-practise"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other geography and study tools' scenes.
QB_SCREEN_SCENE(580, "weather-tool", weatherScenes);
