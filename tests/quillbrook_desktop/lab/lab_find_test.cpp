#include "quillbrook_desktop/lab/lab_find.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/lab/lab_ring.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "testkit/lab_harness.h"
#include "testkit/lab_sample_tool.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

using K = LabLabelled::Kind;

// A text with script markup, as the tools' script text shows it.
class RawText : public QLabel, public LabRawText {
public:
    RawText(const QString& raw, QWidget* parent) : QLabel(QString(raw).replace("_{2}", "₂"), parent), raw_(raw) {}
    QString labRawText() const override { return raw_; }

private:
    QString raw_;
};

// A label wrapped in a plain widget.
QWidget* wrapped(const QString& text) {
    auto* w = new QWidget();
    (new QHBoxLayout(w))->addWidget(new QLabel(text));
    return w;
}

// One widget of every kind the contract knows, in reading order.
struct Board {
    QWidget root;
    QPushButton* go = new QPushButton("Go", &root);
    QPushButton* goAgain = new QPushButton("Go", &root);
    QPushButton* lights = new QPushButton("Lights", &root);
    QCheckBox* heat = new QCheckBox("Heat", &root);
    QComboBox* colour = new QComboBox(&root);
    QLabel* helped = new QLabel("?", &root);
    QLineEdit* name = new QLineEdit(&root);
    QPlainTextEdit* essay = new QPlainTextEdit(&root);
    ChoiceBox* neon = new ChoiceBox(false, {}, new QLabel("Neon"), QMargins(), 42, &root);
    ChoiceBox* boxed = new ChoiceBox(false, {}, wrapped("Boxed"), QMargins(), 42, &root);
    QToolButton* inner = new QToolButton(&root);
    QToolButton* formula = new QToolButton(&root);
    QToolButton* rich = new QToolButton(&root);
    LabMark* log = new LabMark("Log", new LabMark("Log", new QLabel("entries")), &root);
    QWidget* closed = new QWidget(&root);
    QPushButton* secret = new QPushButton("Secret", closed);
    QPushButton* shut = new QPushButton("Shut", &root);
    SliderRow* volume = new SliderRow({.label = "Volume", .min = 1, .max = 10}, &root);
    LabMark* gone = new LabMark("Gone", new QLabel("x"), closed);
    LabMark* madeFirst = new LabMark("Twice", new QLabel("a"));
    LabMark* madeSecond = new LabMark("Twice", new QLabel("b"));

    Board() {
        lights->setCheckable(true);
        colour->addItems({"Red", "Blue"});
        helped->setToolTip("Help");
        name->setAccessibleName("Name");
        essay->setAccessibleName("Essay");
        new QLabel("Inner", inner);
        new RawText("CO_{2}", formula);
        (new QLabel(rich))->setText("<b>Bold</b> move");
        closed->hide();
        shut->hide();
        // Made in one order, placed in the other: the walk's order counts.
        madeSecond->setParent(&root);
        madeFirst->setParent(&root);
    }
};

TEST(LabFind, EachKindFindsItsWidgets) {
    Board b;
    struct Row {
        const char* name;
        unsigned kind;
        const char* label;
        QWidget* expected;
    };
    const Row rows[] = {
        {"button by text, first in order", K::Action, "Go", b.go},
        {"button for a choice", K::Choice, "Go", b.go},
        {"plain button is no toggle", K::Toggle, "Go", nullptr},
        {"checkable button", K::Toggle, "Lights", b.lights},
        {"check box", K::Toggle, "Heat", b.heat},
        {"combo box by current text", K::Choice, "Red", b.colour},
        {"combo box's other item", K::Choice, "Blue", nullptr},
        {"tool tip", K::Action, "Help", b.helped},
        {"line edit by accessible name", K::Text, "Name", b.name},
        {"plain text edit", K::Text, "Essay", b.essay},
        {"text field is no action", K::Action, "Name", nullptr},
        {"choice box by its label", K::Choice, "Neon", b.neon},
        {"choice box answers only as a choice", K::Action, "Neon", nullptr},
        {"choice box without a label child", K::Choice, "Boxed", nullptr},
        {"label inside a button", K::Action, "Inner", b.inner},
        {"script text by its raw text", K::Action, "CO_{2}", b.formula},
        {"rich text by its plain text", K::Action, "Bold move", b.rich},
        {"a reading's mark, not the mark inside it", K::Reading, "Log", b.log},
        {"a reading is found only through a mark", K::Reading, "entries", nullptr},
        {"hidden subtree", K::Action, "Secret", nullptr},
        {"hidden widget", K::Action, "Shut", nullptr},
        {"number through its slider row", K::Number, "Volume", b.volume},
        {"a reading in a hidden subtree", K::Reading, "Gone", nullptr},
        {"the first reading in walk order", K::Reading, "Twice", b.madeSecond},
        {"number has no plain fallback", K::Number, "Go", nullptr},
    };
    for (const auto& row : rows) EXPECT_EQ(findLabWidget(&b.root, row.kind, row.label), row.expected) << row.name;
    EXPECT_EQ(findLabWidget(b.go, K::Action, "Go"), nullptr);  // the walk starts below its root
}

TEST(LabFind, AChoiceIsFoundAtItsCurrentOption) {
    test::LabHarness harness([] { return new test::LabSampleTool(); });
    auto& tool = *static_cast<test::LabSampleTool*>(harness.view());
    EXPECT_EQ(harness.controller().find("gas"), tool.gasOption(0));
    ASSERT_TRUE(tool.labSet("gas", "ne"));
    EXPECT_EQ(harness.controller().find("gas"), tool.gasOption(1));
    // An option without a label is found only through an empty text.
    tool.gas = "xe";
    EXPECT_EQ(harness.controller().find("gas"), nullptr);

    EXPECT_TRUE(harness.controller().rectOf("log"));  // laid out below the fold
    EXPECT_FALSE(harness.controller().rectOf("temperature"));
    EXPECT_FALSE(harness.controller().rectOf("question"));  // on the hidden page
    EXPECT_FALSE(harness.controller().rectOf("unknown"));
    const auto rect = harness.controller().rectOf("volume");
    ASSERT_TRUE(rect);
    EXPECT_GT(rect->width(), 0);
}

TEST(LabFind, AnAnchorComesFirstWhileItIsShown) {
    test::LabHarness harness([] { return new test::LabSampleTool(); });
    auto& tool = *static_cast<test::LabSampleTool*>(harness.view());
    auto* anchor = new QLabel("anchor", tool.logMark());
    anchor->show();
    tool.extra = {LabControl::action({.id = "anchored", .label = "Reset", .anchor = anchor})};
    EXPECT_EQ(harness.controller().find("anchored"), anchor);
    anchor->hide();
    EXPECT_NE(harness.controller().find("anchored"), nullptr);  // back to its label: the Reset button
    EXPECT_NE(harness.controller().find("anchored"), anchor);
}

TEST(LabRing, MotionOffHoldsTheMiddleOfTheBreath) {
    for (double pulse : {0.0, 0.25, 0.6}) {
        const LabRing ring{.rect = QRectF(10, 10, 50, 20), .pulse = pulse, .motion = false};
        EXPECT_DOUBLE_EQ(ring.glowGrowth(), 5);
        EXPECT_DOUBLE_EQ(ring.ringOpacity(), 0.875);
        EXPECT_DOUBLE_EQ(ring.glowOpacity(), 0.15);
    }
    const LabRing full{.pulse = 0.25, .motion = true};
    EXPECT_DOUBLE_EQ(full.glowGrowth(), 7);
    EXPECT_DOUBLE_EQ(full.ringOpacity(), 1);
    const LabRing low{.pulse = 0.75, .motion = true};
    EXPECT_NEAR(low.glowOpacity(), 0.1, 1e-12);
}

TEST(LabRing, RepaintsForANewRectOrPulseOnly) {
    const LabRing old{.rect = QRectF(0, 0, 10, 10), .pulse = 0.2, .motion = true};
    EXPECT_TRUE((LabRing{.rect = QRectF(1, 0, 10, 10), .pulse = 0.2}).shouldRepaint(old));
    EXPECT_TRUE((LabRing{.rect = QRectF(0, 0, 10, 10), .pulse = 0.3}).shouldRepaint(old));
    EXPECT_TRUE((LabRing{.rect = std::nullopt, .pulse = 0.2}).shouldRepaint(old));
    EXPECT_FALSE((LabRing{.rect = QRectF(0, 0, 10, 10), .pulse = 0.2, .motion = false}).shouldRepaint(old));
}

TEST(LabRing, PaintsARingAndAFadingGlow) {
    QImage image(200, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        LabRing{.rect = std::nullopt}.paint(p);
    }
    EXPECT_EQ(qAlpha(image.pixel(100, 70)), 0);
    {
        QPainter p(&image);
        LabRing{.rect = QRectF(50, 40, 100, 60), .pulse = 0, .motion = false}.paint(p);
    }
    const QColor ring = image.pixelColor(50, 70);  // on the stroke
    EXPECT_GT(ring.alpha(), 150);
    EXPECT_GT(ring.blue(), ring.red());
    const int inside = qAlpha(image.pixel(100, 70));   // under the glow
    const int edge = qAlpha(image.pixel(45, 70));      // the glow's edge, 5 px out
    const int outside = qAlpha(image.pixel(30, 70));   // fading
    EXPECT_NEAR(inside, 0.15 * 255, 4);
    EXPECT_LT(edge, inside);
    EXPECT_GT(edge, 0);
    EXPECT_LT(outside, edge);
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
}

} // namespace
} // namespace qb
