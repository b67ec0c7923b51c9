#include "quillbrook_desktop/screens/tools/catalogue.h"

#include "quillbrook/ui/fonts.h"

#include "quillbrook_desktop/screens/tools/calculator_tool.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_tool.h"
#include "quillbrook_desktop/screens/tools/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/units_tool.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "testkit/lab_sample_tool.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

TEST(Catalogue, HoldsTheSixtyTwoToolsInOrderWithWellFormedRows) {
    const auto& list = tools();
    ASSERT_EQ(list.size(), 62);
    EXPECT_EQ(list.first().id, "units");
    EXPECT_EQ(list.at(1).id, "calculator");
    EXPECT_EQ(list.last().id, "vernier");
    // The order is not grouped by subject throughout.
    EXPECT_EQ(list.at(38).id, "energy");
    EXPECT_EQ(list.at(45).id, "genetics");

    const QRegularExpression idShape(QStringLiteral("^[a-z]+$"));
    const QRegularExpression keywordShape(QStringLiteral("^[a-z0-9'./=-]+( [a-z0-9'./=-]+)*$"));
    QSet<QString> ids, titles;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const ToolInfo& tool = list.at(i);
        SCOPED_TRACE(tool.id.toStdString());
        EXPECT_TRUE(idShape.match(tool.id).hasMatch());
        EXPECT_TRUE(keywordShape.match(tool.keywords).hasMatch());
        EXPECT_FALSE(tool.title.isEmpty());
        EXPECT_FALSE(tool.blurb.isEmpty());
        EXPECT_FALSE(tool.icon.isEmpty());
        EXPECT_EQ(qAlpha(tool.colour), 0xFF);
        ids.insert(tool.id);
        titles.insert(tool.title);
        // "Every subject" belongs to the two general tools alone, ahead of the rest.
        EXPECT_EQ(tool.subject == "Every subject", i < 2);
    }
    EXPECT_EQ(ids.size(), 62);
    EXPECT_EQ(titles.size(), 62);
}

// A name the icon font has no ligature for is spelled out in its glyphs, or
// drawn as empty boxes: every row's icon must be one glyph with ink.
TEST(Catalogue, EveryIconIsOneGlyphOfTheIconFont) {
    ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
    QFont font(QString::fromUtf8(kIconFamily));
    font.setPixelSize(48);
    font.setStyleStrategy(QFont::NoFontMerging);
    for (const ToolInfo& tool : tools()) {
        SCOPED_TRACE((tool.id + " " + tool.icon).toStdString());
        QTextLayout layout(tool.icon, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype glyphs = 0;
        bool ink = false;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            glyphs += run.glyphIndexes().size();
            for (quint32 glyph : run.glyphIndexes())
                ink = ink || !run.rawFont().pathForGlyph(glyph).isEmpty();
        }
        EXPECT_EQ(glyphs, 1);
        EXPECT_TRUE(ink);
    }
}

TEST(Catalogue, LooksToolsUpByTheirExactId) {
    for (const char* missing : {"", "Units", "unit", "units "})
        EXPECT_EQ(findTool(QString::fromUtf8(missing)), nullptr) << missing;
    const ToolInfo* molar = findTool(QStringLiteral("molar"));
    ASSERT_NE(molar, nullptr);
    EXPECT_EQ(molar->title, "Molar mass and moles");
    EXPECT_EQ(molar, &tools().at(15));
}

TEST(Catalogue, MatchesEveryWordOfTheQueryAnywhereInItsTexts) {
    struct Case {
        const char* id;
        const char* query;
        bool matches;
    } cases[] = {
        {"molar", "", true},
        {"molar", " \t ", true},
        {"molar", "MOLES", true},           // case folded
        {"molar", "mole   mass", true},     // words anywhere, any spacing
        {"molar", "mol", true},             // a part of a word
        {"molar", "mole vernier", false},   // every word must occur
        {"units", "every subject", true},   // the subject counts
        {"units", "in si", true},           // and the blurb
        {"government", "montesquieu", true},
        {"vernier", "xyzzy", false},
    };
    for (const Case& c : cases) {
        const ToolInfo* tool = findTool(QString::fromUtf8(c.id));
        ASSERT_NE(tool, nullptr) << c.id;
        EXPECT_EQ(tool->matches(QString::fromUtf8(c.query)), c.matches) << c.id << " / " << c.query;
    }
}

TEST(Catalogue, EachRouteIsANewHostWithItsOwnController) {
    // The last row whose tool is not built yet.
    const ToolInfo* coming = nullptr;
    for (const ToolInfo& row : tools())
        if (!toolViewFor(row.id)) coming = &row;
    ASSERT_NE(coming, nullptr);
    std::unique_ptr<QWidget> first(coming->route());
    std::unique_ptr<QWidget> second(coming->route());
    auto* a = qobject_cast<ToolHost*>(first.get());
    auto* b = qobject_cast<ToolHost*>(second.get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->toolId(), coming->id);
    EXPECT_EQ(a->title(), coming->title);
    EXPECT_NE(a->controller(), b->controller());
    EXPECT_NE(a->tool(), b->tool());
    // A tool without a registered view opens the coming panel in its host.
    EXPECT_NE(qobject_cast<ComingPanel*>(a->tool()), nullptr);
    EXPECT_TRUE(a->isAncestorOf(a->tool()));
}

TEST(Catalogue, TheConverterAndTheCalculatorOpenTheirOwnViews) {
    std::unique_ptr<QWidget> units(findTool(QStringLiteral("units"))->route());
    std::unique_ptr<QWidget> calculator(findTool(QStringLiteral("calculator"))->route());
    EXPECT_NE(qobject_cast<UnitsTool*>(qobject_cast<ToolHost*>(units.get())->tool()), nullptr);
    EXPECT_NE(qobject_cast<CalculatorTool*>(qobject_cast<ToolHost*>(calculator.get())->tool()), nullptr);
    std::unique_ptr<QWidget> circuit(findTool(QStringLiteral("circuit"))->route());
    EXPECT_NE(qobject_cast<CircuitTool*>(qobject_cast<ToolHost*>(circuit.get())->tool()), nullptr);
}

TEST(ToolHost, GivesItsToolItsControllerAndOutlivesNeitherOnClose) {
    auto host = std::make_unique<ToolHost>(QStringLiteral("sample"), QStringLiteral("Sample"),
                                           new test::LabSampleTool());
    host->resize(1280, 800);
    host->show();
    QCoreApplication::processEvents();
    QPointer<LabController> controller = host->controller();
    ASSERT_NE(controller->tool(), nullptr);
    EXPECT_EQ(dynamic_cast<QWidget*>(controller->tool()), host->tool());
    // The tool leaves first, while its controller is still alive, then the
    // controller is disposed and goes with the host.
    host.reset();
    EXPECT_TRUE(controller.isNull());
}

} // namespace
} // namespace qb
