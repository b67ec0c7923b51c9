// The oral English tool and the figures-of-speech tool, opened from their
// tiles on the tools page at 1280 × 800: a diphthong on the vowel chart, the
// consonant table, the ough spellings, a picked question, a noun-or-verb
// pair, emphatic stress; a device with its marked examples, a scanned line,
// the ballad stanza and an answered question.
#include "tools/screens/screens.h"
#include "tools/screens/tool_scene_steps.h"

#include "quillbrook_desktop/screens/tools/figures/figures_tool.h"
#include "quillbrook_desktop/screens/tools/oral/oral_tool.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/shell/shell.h"

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void oralFiguresScenes(ScreensContext& c) {
    qb::Shell* shell = &qb::screens::studentShell(c);
    qb::screens::showToolsPage(c);
    c.pause(500);

    qb::ToolHost* host = openTool(c, QStringLiteral("oral"));
    auto* oral = qobject_cast<qb::oral::OralTool*>(host->tool());
    if (!oral) throw SceneFailed("the oral row opened something else");
    oral->labSet(QStringLiteral("vowel"), QStringLiteral("ai"));
    c.pause(500);
    c.save(QStringLiteral("tool-oral-diphthong"));
    oral->labSet(QStringLiteral("mode"), QStringLiteral("consonants"));
    oral->labSet(QStringLiteral("consonant"), QStringLiteral("ng"));
    c.pause(500);
    c.save(QStringLiteral("tool-oral-consonants"));
    oral->labSet(QStringLiteral("mode"), QStringLiteral("spellings"));
    oral->labSet(QStringLiteral("spelling"), QStringLiteral("ough"));
    c.pause(500);
    c.save(QStringLiteral("tool-oral-spellings"));
    oral->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    oral->practice().pick(oral->question().choices->front());
    c.pause(500);
    c.save(QStringLiteral("tool-oral-practice"));
    oral->labSet(QStringLiteral("mode"), QStringLiteral("stress"));
    oral->labSet(QStringLiteral("word"), QStringLiteral("record"));
    c.pause(500);
    c.save(QStringLiteral("tool-oral-stress-pair"));
    oral->labSet(QStringLiteral("mode"), QStringLiteral("emphasis"));
    oral->labSet(QStringLiteral("stressed"), QStringLiteral("yesterday"));
    c.pause(500);
    c.save(QStringLiteral("tool-oral-emphasis"));
    closeTool(c, host);

    host = openTool(c, QStringLiteral("figures"));
    auto* figures = qobject_cast<qb::figures::FiguresTool*>(host->tool());
    if (!figures) throw SceneFailed("the figures row opened something else");
    figures->labSet(QStringLiteral("device"), QStringLiteral("alliteration"));
    c.pause(500);
    c.save(QStringLiteral("tool-figures-devices"));
    figures->labSet(QStringLiteral("mode"), QStringLiteral("metre"));
    figures->labSet(QStringLiteral("line"), QStringLiteral("dactylic"));
    c.pause(500);
    c.save(QStringLiteral("tool-figures-metre"));
    figures->labSet(QStringLiteral("mode"), QStringLiteral("rhyme"));
    figures->labSet(QStringLiteral("stanza"), QStringLiteral("ballad"));
    c.pause(500);
    c.save(QStringLiteral("tool-figures-ballad"));
    figures->labSet(QStringLiteral("mode"), QStringLiteral("practise"));
    figures->practice().pick(figures->question().correct);
    c.pause(500);
    c.save(QStringLiteral("tool-figures-practice"));
    closeTool(c, host);
    shell->nav().go(qb::Section::home);
    c.pause(500);
}

} // namespace

// After the other study tools' scenes.
QB_SCREEN_SCENE(580, "oral-figures-tools", oralFiguresScenes);
