#include "quillbrook_desktop/screens/tools/tools_page.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/desktop_motion.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

QStringList ids(const QList<const ToolInfo*>& list) {
    QStringList out;
    for (const ToolInfo* tool : list) out.append(tool->id);
    return out;
}

QStringList ids(const QList<ToolTile*>& tiles) {
    QStringList out;
    for (const ToolTile* tile : tiles) out.append(tile->info().id);
    return out;
}

ToolInfo entry(const char* id, const char* subject) {
    return ToolInfo{QString::fromUtf8(id), QString::fromUtf8(id), QStringLiteral("A tool."), QString::fromUtf8(subject),
                    0xFF123456, QStringLiteral("build"), false, QString()};
}

// ---- What the page shows, without widgets -------------------------------------------------

TEST(ToolsPageLists, ChipsAreAllToolsThenTheFixedOrderThenOtherSubjectsAsTheyCome) {
    const QStringList chips = ToolsPage::chipTexts(tools());
    EXPECT_EQ(chips,
              (QStringList{"All tools", "Mathematics", "English", "Literature", "Physics", "Chemistry", "Biology",
                           "Agriculture", "Geography", "Government", "Economics", "Commerce", "Accounting",
                           "Computer studies", "Every subject"}));
    // Subjects missing from the list drop out; unknown ones follow, first seen first.
    const QList<ToolInfo> odd{entry("a", "Music"), entry("b", "Physics"), entry("c", "Art"), entry("d", "Music"),
                              entry("e", "Mathematics")};
    EXPECT_EQ(ToolsPage::chipTexts(odd), (QStringList{"All tools", "Mathematics", "Physics", "Music", "Art"}));
}

TEST(ToolsPageLists, TheSubjectAndEveryWordOfTheTrimmedQueryFilterInCatalogueOrder) {
    const QString all = ToolsPage::allTools();
    EXPECT_EQ(ToolsPage::shown(tools(), all, QString()).size(), 62);
    EXPECT_EQ(ToolsPage::shown(tools(), all, QStringLiteral(" \t ")).size(), 62);

    const QStringList moles = ids(ToolsPage::shown(tools(), all, QStringLiteral("moles")));
    ASSERT_FALSE(moles.isEmpty());
    EXPECT_EQ(ids(ToolsPage::shown(tools(), all, QStringLiteral("MOLES"))), moles);
    EXPECT_EQ(ids(ToolsPage::shown(tools(), all, QStringLiteral("  moles  "))), moles);
    // A word may sit inside a longer one: "mol" finds everything "moles" does.
    const QStringList mol = ids(ToolsPage::shown(tools(), all, QStringLiteral("mol")));
    for (const QString& id : moles) EXPECT_TRUE(mol.contains(id)) << id.toStdString();
    // Both words, in any order, somewhere in one entry.
    const QStringList moleMass = ids(ToolsPage::shown(tools(), all, QStringLiteral("mole mass")));
    EXPECT_TRUE(moleMass.contains("molar"));
    EXPECT_EQ(ids(ToolsPage::shown(tools(), all, QStringLiteral("mass   mole"))), moleMass);
    for (const QString& id : moleMass) {
        const ToolInfo* tool = findTool(id);
        EXPECT_TRUE(tool->matches(QStringLiteral("mole")) && tool->matches(QStringLiteral("mass")));
    }

    const QList<const ToolInfo*> physics = ToolsPage::shown(tools(), QStringLiteral("Physics"), QString());
    ASSERT_FALSE(physics.isEmpty());
    int inCatalogue = 0;
    for (const ToolInfo& tool : tools()) inCatalogue += tool.subject == "Physics";
    EXPECT_EQ(physics.size(), inCatalogue);
    for (const ToolInfo* tool : physics) EXPECT_EQ(tool->subject, "Physics");
    // The list keeps the catalogue's order.
    const QList<const ToolInfo*> every = ToolsPage::shown(tools(), QStringLiteral("Every subject"), QString());
    EXPECT_EQ(ids(every), (QStringList{"units", "calculator"}));
}

TEST(ToolsPageLists, TheNoticeNamesTheTrimmedQueryAndAChosenSubject) {
    struct Case {
        const char* query;
        const char* subject;
        const char* text;
    } cases[] = {
        {"zzqx", "All tools", "No tool matches \"zzqx\". More tools are on the way."},
        {"zzqx", "Physics", "No tool matches \"zzqx\" in Physics. More tools are on the way."},
        {"  zz qx \t", "Every subject", "No tool matches \"zz qx\" in Every subject. More tools are on the way."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolsPage::noticeFor(QString::fromUtf8(c.query), QString::fromUtf8(c.subject)), c.text) << c.query;
}

// ---- The grid ---------------------------------------------------------------------------

// A tile stand-in of a fixed height.
QWidget* block(int height, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setFixedHeight(height);
    return w;
}

TEST(ToolGrid, FourColumnsAbove1100PxAndThreeUpToIt) {
    QWidget holder;
    auto* layout = new ToolGridLayout(&holder);
    QList<QWidget*> blocks;
    for (int i = 0; i < 7; ++i) {
        blocks.append(block(100 + 10 * i, &holder));
        layout->addWidget(blocks.last());
    }
    blocks[1]->hide();  // hidden tiles take no place

    layout->setGeometry(QRect(0, 0, 1101, 2000));
    // (1101 − 3 × 16) ÷ 4 = 263.25 px each, 16 px apart, flush right.
    EXPECT_EQ(blocks[0]->geometry(), QRect(0, 0, 263, 100));
    EXPECT_EQ(blocks[2]->geometry().left(), 263 + 16);
    EXPECT_EQ(blocks[4]->geometry().right(), 1100);
    EXPECT_EQ(blocks[4]->geometry().top(), 0);
    // The next row starts below the tallest tile of the first (140 px).
    EXPECT_EQ(blocks[5]->geometry().topLeft(), QPoint(0, 140 + 16));
    EXPECT_EQ(layout->heightForWidth(1101), 140 + 16 + 160);

    layout->setGeometry(QRect(0, 0, 1100, 2000));
    // (1100 − 2 × 16) ÷ 3 = 356 px each.
    EXPECT_EQ(blocks[0]->geometry(), QRect(0, 0, 356, 100));
    EXPECT_EQ(blocks[3]->geometry(), QRect(2 * (356 + 16), 0, 356, 130));
    EXPECT_EQ(blocks[4]->geometry().topLeft(), QPoint(0, 130 + 16));
}

// ---- The page ---------------------------------------------------------------------------

class ToolsPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    void SetUp() override {
        PrefsScope::provide(&root, prefs.get());
        stack = new PageStack(&root);
        page = new ToolsPage;
        (void)stack->push(page);
        root.resize(1280, 800);
        stack->resize(1280, 800);
        root.show();
        QApplication::setActiveWindow(&root);
        settle();
    }

    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    ChoiceChip* chip(const QString& text) const {
        return page->findChild<ChoiceChip*>(QStringLiteral("subjectChip:") + text);
    }
    QStringList checkedChips() const {
        QStringList out;
        for (ChoiceChip* c : page->chips())
            if (c->isChecked()) out.append(c->text());
        return out;
    }
    void type(const QString& text) {
        page->searchField()->setFocus();
        page->searchField()->selectAll();
        QTest::keyClicks(page->searchField(), text);
        settle();
    }

    test::MotionPrefs prefs{false};
    QWidget root;
    PageStack* stack = nullptr;
    ToolsPage* page = nullptr;
};

TEST_F(ToolsPageTest, StartsWithEveryToolUnderAllToolsAndChipsWithoutCheckMarks) {
    EXPECT_EQ(page->shownTiles().size(), 62);
    EXPECT_FALSE(page->grid()->isHidden());
    EXPECT_TRUE(page->notice()->isHidden());
    EXPECT_EQ(page->chips().size(), 15);
    EXPECT_EQ(checkedChips(), QStringList{"All tools"});
    for (ChoiceChip* c : page->chips()) EXPECT_FALSE(c->showsCheck());
    EXPECT_EQ(page->searchField()->placeholderText(), "Search tools: moles, graph, lens, mean");
    EXPECT_EQ(page->searchField()->width(), 420);
    EXPECT_FALSE(page->clearAction()->isVisible());
    auto* offline = page->findChild<StyledLabel*>(QStringLiteral("offlineNote"));
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->text(), "Every tool works offline");
    // Right-aligned with the end of the search row.
    EXPECT_GT(offline->mapTo(page, QPoint(0, 0)).x(), page->searchField()->mapTo(page, QPoint(420, 0)).x());

    // At 1280 px the grid has four columns: tiles 0-3 share a row.
    const QList<ToolTile*> tiles = page->shownTiles();
    EXPECT_GT(page->grid()->width(), 1100);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(tiles[i]->y(), tiles[0]->y());
    EXPECT_GT(tiles[4]->y(), tiles[0]->y());
    EXPECT_EQ(tiles[4]->x(), tiles[0]->x());
}

TEST_F(ToolsPageTest, ChipAndSearchFilterTogetherAndEachKeepsTheOther) {
    type(QStringLiteral("  zzqx  "));
    EXPECT_TRUE(page->shownTiles().isEmpty());
    EXPECT_TRUE(page->grid()->isHidden());
    EXPECT_FALSE(page->notice()->isHidden());
    EXPECT_EQ(page->noticeText(), "No tool matches \"zzqx\". More tools are on the way.");
    EXPECT_TRUE(page->clearAction()->isVisible());

    QTest::mouseClick(chip(QStringLiteral("Physics")), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->subject(), "Physics");
    EXPECT_EQ(checkedChips(), QStringList{"Physics"});
    EXPECT_EQ(page->searchField()->text(), "  zzqx  ") << "choosing a chip keeps the search";
    EXPECT_EQ(page->noticeText(), "No tool matches \"zzqx\" in Physics. More tools are on the way.");

    // Clearing the search keeps the chip.
    page->clearAction()->trigger();
    settle();
    EXPECT_EQ(page->searchField()->text(), "");
    EXPECT_FALSE(page->clearAction()->isVisible());
    EXPECT_EQ(page->subject(), "Physics");
    EXPECT_EQ(ids(page->shownTiles()), ids(ToolsPage::shown(tools(), QStringLiteral("Physics"), QString())));
    EXPECT_TRUE(page->notice()->isHidden());

    // A chip clicked again stays chosen.
    QTest::mouseClick(chip(QStringLiteral("Physics")), Qt::LeftButton);
    settle();
    EXPECT_EQ(checkedChips(), QStringList{"Physics"});

    type(QStringLiteral("MOLES"));
    QTest::mouseClick(chip(QStringLiteral("All tools")), Qt::LeftButton);
    settle();
    EXPECT_EQ(ids(page->shownTiles()), ids(ToolsPage::shown(tools(), ToolsPage::allTools(), QStringLiteral("moles"))));
    EXPECT_FALSE(page->shownTiles().isEmpty());

    // Blank space alone is no query: no clear button, every tool.
    type(QStringLiteral("   "));
    EXPECT_FALSE(page->clearAction()->isVisible());
    EXPECT_EQ(page->shownTiles().size(), 62);
}

TEST_F(ToolsPageTest, ATileShowsItsEntryAndATapOpensTheToolInItsHost) {
    ToolTile* tile = page->findChild<ToolTile*>(QStringLiteral("toolTile:molar"));
    ASSERT_NE(tile, nullptr);
    const ToolInfo& molar = *findTool(QStringLiteral("molar"));
    EXPECT_EQ(tile->findChild<StyledLabel*>(QStringLiteral("toolTitle"))->text(), molar.title);
    EXPECT_EQ(tile->findChild<StyledLabel*>(QStringLiteral("toolBlurb"))->text(), molar.blurb);
    auto* subject = tile->findChild<Chip*>(QStringLiteral("toolSubject"));
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->text(), molar.subject);
    EXPECT_EQ(subject->fill().rgba(), 0xFFEEF4FFu);
    EXPECT_EQ(subject->ink().rgba(), 0xFF1D3A8Au);

    // The banner: 128 px of the tool's colour, its top corners rounded off
    // as the card's, the bottom ones square.
    ToolBanner* banner = tile->banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->height(), 128);
    EXPECT_EQ(banner->width(), tile->width());
    const QImage picture = banner->grab().toImage();
    const QRgb colour = molar.colour;
    const double ratio = picture.devicePixelRatio();
    const auto at = [&](int x, int y) { return picture.pixel(int(x * ratio), int(y * ratio)); };
    EXPECT_EQ(at(2, 126), colour);
    EXPECT_EQ(at(banner->width() - 3, 126), colour);
    EXPECT_NE(at(1, 1), colour);
    EXPECT_NE(at(banner->width() - 2, 1), colour);

    // A tap pushes a fresh host of the tool; the page stays beneath it.
    page->findChild<QScrollArea*>()->ensureWidgetVisible(tile);
    settle();
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    settle();
    auto* host = qobject_cast<ToolHost*>(stack->top());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->toolId(), "molar");
    EXPECT_EQ(host->title(), molar.title);
    EXPECT_EQ(stack->depth(), 2);
    stack->pop();
    settle();
    EXPECT_EQ(stack->top(), page);
}

} // namespace
} // namespace qb
