#include "quillbrook_desktop/screens/tools/catalogue.h"

#include "quillbrook/ui/fonts.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/calculator_tool.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_tool.h"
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

// The algebra, statistics and probability tools, word for word at their places.
TEST(Catalogue, TheAlgebraToolsRowsStandWordForWord) {
    const ToolInfo rows[] = {
        {"graph", "Graphing calculator", "Plot any function, zoom in, and read off where graphs meet.", "Mathematics",
         0xFF1668FF, "ssid_chart", false,
         "plot function curve sketch intersection roots gradient trigonometric sine"},
        {"quadratic", "Quadratic explorer", "Slide a, b and c and watch the roots, vertex and graph move.",
         "Mathematics", 0xFF3E4BD6, "show_chart", false,
         "roots vertex discriminant factorise factorize completing the square formula parabola equation"},
        {"venn", "Sets and Venn diagrams",
         "Shade unions, intersections and complements, and solve two- and three-set problems region by region.",
         "Mathematics", 0xFFBE123C, "join_full", false,
         "sets set venn diagram diagrams union intersection complement universal set region shade shading de morgan "
         "two sets three sets word problem neither both only"},
        {"probability", "Probability",
         "Run experiments and watch the frequencies settle, tree diagrams with and without replacement, and "
         "questions.",
         "Mathematics", 0xFF0C4A6E, "casino", false,
         "probability chance dice die coin toss bag balls counters cards tree diagram with replacement without "
         "replacement independent events relative frequency experiment outcome fraction"},
        {"series", "Sequences and series",
         "Arithmetic and geometric progressions, sums to infinity, and the binomial expansion with Pascal's "
         "triangle.",
         "Mathematics", 0xFFCA8A04, "stacked_bar_chart", false,
         "sequence sequences series progression progressions arithmetic progression geometric progression ap gp nth "
         "term common difference common ratio sum sum to infinity binomial expansion binomial theorem pascal "
         "triangle coefficient ncr mathematics"},
        {"stats", "Statistics", "Mean, median, mode, histograms and cumulative frequency, with the working.",
         "Mathematics", 0xFF0E9384, "bar_chart", false,
         "mean median mode range quartile standard deviation variance histogram ogive frequency average data"},
    };
    const int places[] = {3, 4, 7, 8, 11, 13};
    for (int i = 0; i < 6; ++i) {
        const ToolInfo& want = rows[i];
        const ToolInfo& row = tools().at(places[i] - 1);
        SCOPED_TRACE(want.id.toStdString());
        EXPECT_EQ(row.id, want.id);
        EXPECT_EQ(row.title, want.title);
        EXPECT_EQ(row.blurb, want.blurb);
        EXPECT_EQ(row.subject, want.subject);
        EXPECT_EQ(row.colour, want.colour);
        EXPECT_EQ(row.icon, want.icon);
        EXPECT_EQ(row.outlined, want.outlined);
        EXPECT_EQ(row.keywords, want.keywords);
    }
    // Words found only in a tool's keywords reach it.
    for (const auto& [query, id] : {std::pair{"ncr", "series"}, {"ogive", "stats"}, {"de morgan", "venn"}}) {
        QStringList found;
        for (const ToolInfo& tool : tools())
            if (tool.matches(QString::fromUtf8(query))) found << tool.id;
        EXPECT_TRUE(found.contains(QString::fromUtf8(id))) << query << ": " << found.join(u' ').toStdString();
    }
}

TEST(Catalogue, EveryRegisteredViewIsOneRowOfTheCatalogue) {
    // A registration under an id the catalogue does not have, or twice under
    // one id, would leave a built tool opening the coming panel or the wrong
    // view.
    QSet<QString> seen;
    for (const ToolView& view : toolViews()) {
        EXPECT_NE(findTool(view.id), nullptr) << view.id.toStdString();
        EXPECT_FALSE(seen.contains(view.id)) << view.id.toStdString() << " registered twice";
        seen.insert(view.id);
        EXPECT_TRUE(view.make) << view.id.toStdString();
        EXPECT_NE(view.draw, nullptr) << view.id.toStdString();
    }
}

TEST(Catalogue, EachRouteIsANewHostWithItsOwnController) {
    // The last row whose tool is not built yet; once every tool is built,
    // the last row.
    const ToolInfo* coming = nullptr;
    for (const ToolInfo& row : tools())
        if (!toolViewFor(row.id)) coming = &row;
    if (!coming && !tools().empty()) coming = &tools().back();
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
    if (!toolViewFor(coming->id)) EXPECT_NE(qobject_cast<ComingPanel*>(a->tool()), nullptr);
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
