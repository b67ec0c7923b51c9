// Rules every tool keeps, checked across the catalogue: each tool opened as
// the tools page opens it (its catalogue row's host, in a 1280 × 800 window).
#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "testkit/desktop_motion.h"
#include "testkit/lab_harness.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace qb {
namespace {

// One tool's catalogue host in a window of the size the app opens at, with
// motion off, its practice drawn from a fixed seed.
struct Opened {
    explicit Opened(const QString& id) : seed(7) {
        window.resize(1280, 800);
        PrefsScope::provide(&window, prefs.get());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        const ToolInfo* info = findTool(id);
        if (!info) throw std::runtime_error("no tool " + id.toStdString());
        host = qobject_cast<ToolHost*>(info->route());
        if (!host) throw std::runtime_error("no host for " + id.toStdString());
        layout->addWidget(host);
        window.show();
        settle();
    }
    static void settle() { test::LabHarness::settleWithDeletes(); }
    ToolLab* lab() const { return dynamic_cast<ToolLab*>(host->tool()); }
    bool setMode(const QString& mode) {
        const bool set = lab() && lab()->labSet(QStringLiteral("mode"), mode.toStdString());
        settle();
        return set;
    }
    template <typename W>
    W* shown() const {
        for (W* w : host->findChildren<W*>())
            if (w->isVisible()) return w;
        return nullptr;
    }
    std::optional<std::string> reading(const char* id) const {
        const Json state = lab()->labState();
        for (const auto& r : state["readings"])
            if (r["id"] == id) return r["value"].get<std::string>();
        return std::nullopt;
    }

    test::DesktopMotion desktop;
    test::MotionPrefs prefs{false};
    FixedOpeningSeed seed;
    QWidget window;
    ToolHost* host = nullptr;
};

constexpr const char* kAny = "The working appears here once you answer, or ask to be shown.";
constexpr const char* kHave = "The working appears here once you have the answer, or ask to be shown.";
constexpr const char* kAnswered = "The working appears here once you have answered, or ask to be shown.";
constexpr const char* kExplain = "The explanation appears here once you answer.";

// What each tool's practice shows after a wrong answer, as its Part has it.
struct PracticeRow {
    const char* id;
    bool choiceOnly;
    // A typed question: whether a wrong check opens the working, and the
    // line waiting in its place until then (null: the tool's own panel).
    bool workingAfterWrong;
    const char* waiting;
    // A choice question: whether a wrong pick opens the working.
    bool workingAfterPick;
    // Whether the options keep their ink once answered instead of fading.
    bool ink = false;
    // Whether the mode switch falls back to chips at this width because a
    // whole label does not fit its segment.
    bool chipSwitch = false;
    // The mode that holds the practice.
    const char* practise = "practise";
};

const PracticeRow kPractice[] = {
    {"apparatus", true, false, kExplain, true},
    {"atom", false, false, kHave, false},
    {"bases", false, false, kHave, false},
    {"commerce", false, false, kHave, false},
    {"density", false, false, kHave, false},
    {"ecology", false, false, kHave, false},
    {"electrolysis", false, false, kAnswered, true},
    {"electrostatics", false, false, kHave, false},
    {"energy", false, true, kAny, true},
    {"evolution", true, false, kExplain, true},
    {"farm", false, true, kAny, true},
    {"figures", true, false, kExplain, true, true},
    {"flowchart", false, true, kAny, true},
    {"foodtests", false, true, kAny, true},
    {"forces", false, true, kAny, true},
    {"gas", false, false, kHave, false},
    {"globe", false, false, kHave, false},
    {"government", true, false, kExplain, true, true},
    {"heat", false, false, kHave, false},
    {"machines", false, false, kHave, false},
    {"magnet", false, false, kHave, false},
    {"map", true, false, kExplain, true},
    {"market", false, false, kAnswered, true},
    {"mensuration", false, false, kHave, false},
    {"motion", false, false, kHave, false},
    {"nerves", true, false, kExplain, true},
    {"networks", true, false, kExplain, true},
    {"nuclear", false, false, kHave, false},
    {"oral", true, false, kExplain, true, true},
    {"organic", true, false, kExplain, true},
    {"osmosis", false, true, kAny, true},
    {"photosynthesis", false, false, kHave, false},
    {"probability", false, false, kHave, false},
    {"rates", false, false, kHave, false},
    {"separation", false, true, kAny, true},
    {"series", false, false, kHave, false},
    {"solutions", false, false, kHave, false},
    {"spreadsheet", false, true, kAny, true},
    {"sun", false, true, kAny, true, true},
    {"trig", false, false, kHave, false},
    {"waves", false, false, kHave, false},
    {"weather", false, true, kAny, true, true, true},
};

class PracticeAfterAWrongAnswer : public ::testing::TestWithParam<PracticeRow> {};

// The practice's panel and working on the practise page.
struct Practising : Opened {
    explicit Practising(const PracticeRow& row) : Opened(QString::fromLatin1(row.id)) {
        if (!setMode(QString::fromLatin1(row.practise))) throw std::runtime_error("no practise mode");
        practice = &panelNow()->state();
        working = shown<PracticeWorking>();
    }
    PracticeState& state() const { return *practice; }
    // The panel on show now: a rebuild may have made it anew.
    PracticePanel* panelNow() {
        panel = shown<PracticePanel>();
        if (!panel) throw std::runtime_error("no practice panel");
        return panel;
    }
    // Draws questions until one is (or is not) a choice; false when none is.
    bool questionWhere(bool choice) {
        for (int i = 0; i < 60; ++i) {
            if (state().question().isChoice() == choice) return true;
            state().nextQuestion();
            settle();
        }
        return false;
    }
    // The working shown now, refreshed.
    QStringList workingTexts() {
        working = shown<PracticeWorking>();
        return working ? working->shownTexts() : QStringList{};
    }
    QPointer<PracticeState> practice;
    QPointer<PracticePanel> panel;
    QPointer<PracticeWorking> working;
};

TEST_P(PracticeAfterAWrongAnswer, ShowsWhatItsPartSays) {
    const PracticeRow& row = GetParam();
    Practising s(row);

    if (row.chipSwitch) {
        ToolScreen* screen = s.shown<ToolScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->modeSwitch()->segmented()) << "a label that would wrap in its segment makes chips";
    }

    if (!row.choiceOnly && s.questionWhere(false)) {
        if (row.waiting) EXPECT_EQ(s.workingTexts(), QStringList{QString::fromUtf8(row.waiting)});
        QTest::keyClicks(s.panelNow()->field(), QStringLiteral("987654"));
        QTest::mouseClick(s.panelNow()->checkButton(), Qt::LeftButton);
        s.settle();
        ASSERT_EQ(s.state().right(), false) << "a junk answer is not right";
        const QStringList shown = s.workingTexts();
        EXPECT_EQ(shown.contains(QStringLiteral("THE WORKING")), row.workingAfterWrong) << shown.join(" | ").toStdString();
        if (!row.workingAfterWrong) {
            for (const QString& line : shown) EXPECT_FALSE(line.startsWith(QStringLiteral("Answer: "))) << "the answer given away";
            if (row.waiting) EXPECT_EQ(shown, QStringList{QString::fromUtf8(row.waiting)});
        }
    }

    s.state().nextQuestion();
    s.settle();
    if (s.questionWhere(true)) {
        const PracticeQuestion& q = s.state().question();
        if (row.choiceOnly && row.waiting) EXPECT_EQ(s.workingTexts(), QStringList{QString::fromUtf8(row.waiting)});
        PracticeOption* wrong = nullptr;
        for (PracticeOption* option : s.panelNow()->options())
            if (option->isVisible() && option->text() != q.correct && !option->text().endsWith(q.correct)) wrong = option;
        ASSERT_NE(wrong, nullptr);
        QTest::mouseClick(wrong, Qt::LeftButton);
        s.settle();
        ASSERT_EQ(s.state().right(), false);
        const QStringList shown = s.workingTexts();
        const bool opened = shown.contains(QStringLiteral("THE WORKING")) || shown.contains(QStringLiteral("WHY"));
        EXPECT_EQ(opened, row.workingAfterPick) << shown.join(" | ").toStdString();
        if (row.ink)
            for (PracticeOption* option : s.panelNow()->options())
                if (option->look() != PracticeOption::Look::Right)
                    EXPECT_EQ(option->textColour(), QColor::fromRgba(practice_colours::ink)) << option->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, PracticeAfterAWrongAnswer, ::testing::ValuesIn(kPractice),
                         [](const ::testing::TestParamInfo<PracticeRow>& info) { return std::string(info.param.id); });

// The assistant hears of the text that was checked, never of an edited one
// as if it had been judged.
class TheirAnswer : public ::testing::TestWithParam<PracticeRow> {};

TEST_P(TheirAnswer, NamesTheCheckedTextOrNoVerdict) {
    const PracticeRow& row = GetParam();
    Practising s(row);
    if (!s.questionWhere(false)) GTEST_SKIP() << "no typed question";
    QTest::keyClicks(s.panelNow()->field(), QStringLiteral("987654"));
    QTest::mouseClick(s.panelNow()->checkButton(), Qt::LeftButton);
    s.settle();
    const auto checked = s.reading("their_answer");
    // Edited, not checked again: nothing may read as judged.
    s.panelNow()->field()->selectAll();
    QTest::keyClicks(s.panelNow()->field(), QStringLiteral("12345"));
    s.settle();
    const auto edited = s.reading("their_answer");
    if (!checked) GTEST_SKIP() << "the tool reports no answer";
    if (*checked == "not right yet" || *checked == "right") {
        EXPECT_EQ(edited, std::nullopt) << "the short form has no verdict for a text not checked";
    } else {
        EXPECT_EQ(*checked, "987654, not right");
        EXPECT_EQ(edited, "12345");
    }
}

// The tools with typed answers.
std::vector<PracticeRow> typedRows() {
    std::vector<PracticeRow> rows;
    for (const PracticeRow& row : kPractice)
        if (!row.choiceOnly) rows.push_back(row);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Tools, TheirAnswer, ::testing::ValuesIn(typedRows()),
                         [](const ::testing::TestParamInfo<PracticeRow>& info) { return std::string(info.param.id); });

// A tap on the chip already chosen leaves it chosen, in every mode of every
// tool: a chip chosen when the mode opens, and one chosen by a tap.
TEST(Chips, ATapOnTheChosenChipKeepsItChosen) {
    QStringList problems;
    int tapped = 0;
    for (const ToolInfo& info : tools()) {
        Opened s(info.id);
        if (!s.lab()) continue;
        // Choice chips on show; a toggle (a filter that a second tap turns
        // off) is no choice.
        const auto chips = [&s](bool checked) {
            QList<QPointer<ChoiceChip>> out;
            for (ChoiceChip* chip : s.host->findChildren<ChoiceChip*>()) {
                if (!chip->isVisible() || !chip->isEnabled() || !chip->isCheckable() || chip->isChecked() != checked) continue;
                if (auto* labelled = dynamic_cast<LabLabelled*>(chip); labelled && (labelled->labKinds() & LabLabelled::Toggle))
                    continue;
                out << chip;
            }
            return out;
        };
        const auto checkedWith = [&s](const QString& text) {
            int n = 0;
            for (ChoiceChip* chip : s.host->findChildren<ChoiceChip*>())
                if (chip->isVisible() && chip->text() == text && chip->isChecked()) ++n;
            return n;
        };
        // Taps a chosen chip: it stays chosen (or, made anew, its label does).
        const auto tapChosen = [&](ChoiceChip* chip, const QString& where) {
            const QPointer<ChoiceChip> kept(chip);
            const QString text = chip->text();
            const int before = checkedWith(text);
            QTest::mouseClick(chip, Qt::LeftButton);
            Opened::settle();
            ++tapped;
            const bool still = kept ? kept->isChecked() : text.isEmpty() || checkedWith(text) >= before;
            if (!still) problems << info.id + u'/' + where + QStringLiteral(": \"") + text + u'"';
        };
        QStringList modes{QString()};
        if (const auto mode = s.lab()->labControl(QStringLiteral("mode")))
            for (const auto& [value, label] : mode->options) modes << value;
        for (const QString& mode : modes) {
            if (!mode.isEmpty()) s.setMode(mode);
            for (const QPointer<ChoiceChip>& chip : chips(true))
                if (chip && chip->isVisible()) tapChosen(chip, mode);
            // Another chip, chosen by a tap, then tapped again. (The ecology
            // web's organism chips are the exception: a second tap on the
            // picked organism unpicks it, as a second tap on its box does.)
            if (info.id == u"ecology") continue;
            const auto others = chips(false);
            if (others.isEmpty() || !others.front()) continue;
            const QPointer<ChoiceChip> other = others.front();
            const QString text = other->text();
            QTest::mouseClick(other, Qt::LeftButton);
            Opened::settle();
            ChoiceChip* chosen = other && other->isVisible() && other->isChecked() ? other.data() : nullptr;
            if (!chosen && !text.isEmpty())
                for (ChoiceChip* chip : s.host->findChildren<ChoiceChip*>())
                    if (chip->isVisible() && chip->isChecked() && chip->text() == text) chosen = chip;
            if (chosen) tapChosen(chosen, mode + QStringLiteral(" (chosen by a tap)"));
        }
    }
    EXPECT_GT(tapped, 50) << "chips were found and tapped";
    EXPECT_TRUE(problems.isEmpty()) << "chosen chips unchosen by a tap:\n" << problems.join(u'\n').toStdString();
}

} // namespace
} // namespace qb
