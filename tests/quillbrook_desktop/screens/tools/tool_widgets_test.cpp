#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include "quillbrook_desktop/lab/lab_find.h"
#include "quillbrook_desktop/theme/palette.h"
#include "testkit/manual_tickers.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>

namespace qb {
namespace {

// ---- Choices ----------------------------------------------------------------

enum class Mode { speed, distance, time };

// A column of the given width holding the control, shown.
struct Column {
    QWidget window;
    explicit Column(int width) {
        window.resize(width, 400);
        new QVBoxLayout(&window);
    }
    template <typename W>
    W* add(W* widget) {
        window.layout()->addWidget(widget);
        window.show();
        QApplication::processEvents();
        return widget;
    }
};

TEST(Choices, SegmentsWhenEveryWordFitsElseChips) {
    const QStringList shortLabels{"Speed", "Distance", "Time"};
    const struct {
        const char* name;
        QStringList labels;
        int width;
        bool segmented;
    } rows[] = {
        {"short labels, wide column", shortLabels, 600, true},
        {"the same labels, narrow column", shortLabels, 180, false},
        {"one long word", {"Speed", "Electronegativity", "Time"}, 420, false},
        {"several short words still fit", {"Add a mass", "Take it away"}, 300, true},
    };
    for (const auto& row : rows) {
        std::vector<Choices<int>::Option> options;
        for (int i = 0; i < row.labels.size(); ++i) options.emplace_back(i, row.labels[i]);
        Column column(row.width);
        auto* choices = column.add(new Choices<int>(options, 0, {}));
        EXPECT_EQ(ChoicesBase::fitsSegmented(row.labels, row.width), row.segmented) << row.name;
        EXPECT_EQ(choices->segmented(), row.segmented) << row.name;
        // Only the form in use shows; its buttons carry the labels in order.
        QStringList shown;
        for (QAbstractButton* b : choices->buttons()) {
            EXPECT_TRUE(b->isVisible()) << row.name;
            shown.append(b->text());
        }
        EXPECT_EQ(shown, row.labels) << row.name;
        EXPECT_GE(choices->height(), 32) << row.name;
    }
    EXPECT_TRUE(ChoicesBase::fitsSegmented({"Electronegativity", "Time"}, std::numeric_limits<double>::infinity()));

    // Measured whole, a label that would wrap in its segment makes chips.
    const QStringList weather{"Instruments", "Station records", "Practise"};
    EXPECT_TRUE(ChoicesBase::fitsSegmented(weather, 380));
    EXPECT_FALSE(ChoicesBase::fitsSegmented(weather, 380, true));
    {
        std::vector<Choices<int>::Option> options;
        for (int i = 0; i < weather.size(); ++i) options.emplace_back(i, weather[i]);
        Column column(380);
        auto* choices = column.add(new Choices<int>(options, 0, {}));
        EXPECT_TRUE(choices->segmented());
        choices->setWholeLabels(true);
        EXPECT_FALSE(choices->segmented());
        EXPECT_TRUE(ChoicesBase::fitsSegmented({"Seasons", "Midday", "Practise"}, 380, true));
    }

    // The form follows the width the control is given.
    Column column(600);
    auto* choices = column.add(new Choices<int>({{0, "Speed"}, {1, "Distance"}, {2, "Time"}}, 0, {}));
    EXPECT_TRUE(choices->segmented());
    column.window.resize(180, 400);
    QApplication::processEvents();
    EXPECT_FALSE(choices->segmented());
    EXPECT_GT(choices->height(), 40);  // the chips wrap
}

TEST(Choices, PicksCallBackWithTheOptionsValue) {
    for (const int width : {600, 150}) {
        std::vector<Mode> heard;
        Column column(width);
        auto* choices = column.add(new Choices<Mode>(
            {{Mode::speed, "Speed"}, {Mode::distance, "Distance"}, {Mode::time, "Time"}}, Mode::distance,
            [&heard](const Mode& m) { heard.push_back(m); }));
        const bool chips = !choices->segmented();
        ASSERT_EQ(chips, width == 150);
        QList<QAbstractButton*> buttons = choices->buttons();
        EXPECT_TRUE(buttons[1]->isChecked());

        QTest::mouseClick(buttons[2], Qt::LeftButton);
        // The selection is the tool's: nothing moves until it says so.
        EXPECT_TRUE(buttons[1]->isChecked());
        EXPECT_FALSE(buttons[2]->isChecked());
        choices->setSelected(Mode::time);
        EXPECT_TRUE(buttons[2]->isChecked());
        EXPECT_FALSE(buttons[1]->isChecked());

        // Picking the selected option again: a chip calls back again and stays
        // chosen; a segment has nothing to change.
        QTest::mouseClick(buttons[2], Qt::LeftButton);
        EXPECT_TRUE(buttons[2]->isChecked());
        const std::vector<Mode> expected =
            chips ? std::vector<Mode>{Mode::time, Mode::time} : std::vector<Mode>{Mode::time};
        EXPECT_EQ(heard, expected) << (chips ? "chips" : "segments");
        if (chips) EXPECT_FALSE(static_cast<ChoicesChip*>(buttons[2])->showsCheck());
    }
}

// Whether the segment's picture holds the focus ring's colour.
bool drawsRing(QAbstractButton* segment) {
    const QImage picture = segment->grab().toImage();
    const QColor ring = QColor::fromRgba(palette::primary);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) + std::abs(c.blue() - ring.blue()) < 40)
                return true;
        }
    return false;
}

TEST(Choices, ASegmentShowsItsRingForKeyboardFocusOnly) {
    Column column(600);
    auto* before = column.add(new QLineEdit);
    auto* choices = column.add(new Choices<Mode>({{Mode::speed, "Speed"}, {Mode::distance, "Distance"}}, Mode::distance,
                                                 [](const Mode&) {}));
    ASSERT_TRUE(choices->segmented());
    column.window.activateWindow();
    QApplication::setActiveWindow(&column.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&column.window));
    QAbstractButton* first = choices->buttons()[0];

    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_TRUE(first->hasFocus());
    // The pick is the tool's, so a lab pick moves the selection and not the focus.
    choices->setSelected(Mode::distance);
    EXPECT_FALSE(drawsRing(first)) << "a click gives the focus without a ring";

    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_TRUE(drawsRing(first));
}

TEST(Choices, APickMayReplaceTheOptions) {
    for (const int width : {600, 150}) {
        Column column(width);
        Choices<int>* choices = nullptr;
        choices = column.add(new Choices<int>({{1, "One"}, {2, "Two"}}, 1, [&choices](const int& n) {
            choices->setOptions({{n, "Again"}, {n + 1, "More"}});
            choices->setSelected(n);
        }));
        QTest::mouseClick(choices->buttons()[1], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(choices->labels(), QStringList({"Again", "More"})) << width;
        EXPECT_EQ(choices->selectedIndex(), 0) << width;
        EXPECT_EQ(findLabWidget(&column.window, LabLabelled::Choice, "Two"), nullptr) << width;
        EXPECT_EQ(findLabWidget(&column.window, LabLabelled::Choice, "Again"), choices->buttons()[0]) << width;
    }
}

TEST(Choices, TheLabPlayerFindsEachOptionAsAChoiceOnly) {
    for (const int width : {600, 150}) {
        Column column(width);
        auto* choices = column.add(new Choices<QString>({{"he", "Helium"}, {"ne", "Neon"}}, "he", {}));
        QAbstractButton* neon = choices->buttons()[1];
        EXPECT_EQ(findLabWidget(&column.window, LabLabelled::Choice, "Neon"), neon) << width;
        // A checkable button would otherwise pass for a toggle or an action.
        EXPECT_EQ(findLabWidget(&column.window, LabLabelled::Toggle, "Neon"), nullptr) << width;
        EXPECT_EQ(findLabWidget(&column.window, LabLabelled::Action, "Neon"), nullptr) << width;
    }
}

// ---- SliderRow --------------------------------------------------------------

// A row in an active window, its applied values and a focusable neighbour;
// Esc presses that get past the row are counted.
class RowHost : public QWidget {
public:
    explicit RowHost(SliderRowSetup setup) {
        auto* column = new QVBoxLayout(this);
        setup.onChanged = [this](double v) { applied.push_back(v); };
        row = new SliderRow(setup, this);
        row->setTickers(tickers.factory());
        column->addWidget(row);
        other = new QLineEdit(this);
        column->addWidget(other);
        resize(400, 200);
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    }

    // Taps the value text and waits for the box to take the keyboard.
    void open() {
        QTest::mouseClick(row->valueView(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(row->typing());
        EXPECT_TRUE(row->field()->hasFocus());
    }
    // Opens the box, types over its text and presses Enter.
    void type(const QString& text) {
        open();
        QTest::keyClicks(row->field(), text);
        QTest::keyClick(row->field(), Qt::Key_Return);
    }

    SliderRow* row;
    QLineEdit* other;
    std::vector<double> applied;
    test::ManualTickers tickers;
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) ++escapes;
    }
};

SliderRowSetup quarters() { return {.label = "Load", .value = 5, .min = 0, .max = 10, .divisions = 4}; }
SliderRowSetup centimetres() {
    return {.label = "Length", .value = 0.35, .min = 0, .max = 1, .divisions = 20, .valueText = "35 cm", .scale = 100};
}
SliderRowSetup latitude() {
    return {.label = "Latitude", .value = -12.5, .min = -90, .max = 90, .valueText = "12.5S", .compass = true};
}

TEST(SliderRow, TypedValuesAreClampedSnappedAndExplained) {
    const struct {
        const char* name;
        SliderRowSetup setup;
        const char* typed;
        std::optional<double> applied;
        const char* message;  // "" for none
    } rows[] = {
        {"between grid points", quarters(), "3", 2.5, "It goes in steps of 2.5: 2.5."},
        {"on the grid", quarters(), "7.5", 7.5, ""},
        {"above the top", quarters(), "12", 10, "10 is the most it goes to here."},
        {"below the bottom", quarters(), "-1", 0, "0 is the least it goes to here."},
        {"the same value again", quarters(), "5", 5, ""},
        {"continuous", {.label = "Load", .min = 0, .max = 10}, "3.37", 3.37, ""},
        {"scaled to centimetres", centimetres(), "37", 0.35, "It goes in steps of 5 cm: 35 cm."},
        {"a compass letter", latitude(), "40 s", -40, ""},
        {"no letter keeps the sign typed", latitude(), "40", 40, ""},
        {"unreadable", quarters(), "1:2:3", std::nullopt, "Type a number from 0 to 10."},
        {"blank closes silently", quarters(), "   ", std::nullopt, ""},
    };
    for (const auto& row : rows) {
        RowHost host(row.setup);
        host.type(row.typed);
        EXPECT_FALSE(host.row->typing()) << row.name;
        const std::vector<double> applied = row.applied ? std::vector<double>{*row.applied} : std::vector<double>{};
        ASSERT_EQ(host.applied.size(), applied.size()) << row.name;
        if (!applied.empty()) EXPECT_NEAR(host.applied[0], applied[0], 1e-9) << row.name;
        EXPECT_EQ(host.row->message().value_or(""), QString(row.message)) << row.name;
    }
}

TEST(SliderRow, TheBoxOpensWithTheTypedFormOfTheValue) {
    const struct {
        const char* name;
        SliderRowSetup setup;
        const char* box;
        const char* unit;
    } rows[] = {
        {"plain", {.label = "x", .value = -4, .min = -10, .max = 10, .unit = "N"}, "-4", "N"},
        {"scaled, unit from the value text", centimetres(), "35", "cm"},
        {"compass keeps its letter", latitude(), "12.5S", "\u00B0"},
        {"unit typed apart", {.label = "x", .value = 2, .min = 0, .max = 5, .valueText = "300 K (27 °C)", .typedUnit = "K"},
         "2", "K"},
        {"a value text without a unit", {.label = "x", .value = 2, .min = 0, .max = 5, .valueText = "300 K (27 °C)"}, "2",
         ""},
    };
    for (const auto& row : rows) {
        RowHost host(row.setup);
        host.open();
        EXPECT_EQ(host.row->field()->text(), QString::fromUtf8(row.box)) << row.name;
        EXPECT_EQ(host.row->field()->selectedText(), host.row->field()->text()) << row.name;
        EXPECT_EQ(host.row->unit(), QString::fromUtf8(row.unit)) << row.name;
    }
}

TEST(SliderRow, FocusLossCommitsAndEscCancelsWithoutReachingThePage) {
    RowHost host(quarters());
    host.open();
    QTest::keyClicks(host.row->field(), "7.5");
    host.other->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(host.row->typing());
    EXPECT_EQ(host.applied, std::vector<double>{7.5});

    host.open();
    QTest::keyClicks(host.row->field(), "2");
    QTest::keyClick(host.row->field(), Qt::Key_Escape);
    EXPECT_FALSE(host.row->typing());
    EXPECT_EQ(host.applied, std::vector<double>{7.5});  // nothing applied
    EXPECT_EQ(host.escapes, 0);
    // Once closed, the box's departing focus applies nothing either.
    host.other->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(host.applied, std::vector<double>{7.5});
}

TEST(SliderRow, TheBoxDropsCharactersThatCannotBeTyped) {
    RowHost plain(quarters());
    plain.open();
    plain.row->field()->clear();
    QTest::keyClicks(plain.row->field(), "1x2");
    EXPECT_EQ(plain.row->field()->text(), "12");
    QApplication::clipboard()->setText(QStringLiteral("₦3,4 kg\u22125:/."));
    plain.row->field()->paste();
    EXPECT_EQ(plain.row->field()->text(), QStringLiteral("123,4 \u22125:/."));

    RowHost compass(latitude());
    compass.open();
    compass.row->field()->clear();
    QTest::keyClicks(compass.row->field(), "12 sWq");
    EXPECT_EQ(compass.row->field()->text(), "12 sW");
}

TEST(SliderRow, ANewMessageReplacesTheLastAndLastsFourSeconds) {
    RowHost host(quarters());
    host.type("12");
    EXPECT_EQ(host.row->message(), "10 is the most it goes to here.");
    host.type("-1");
    EXPECT_EQ(host.row->message(), "0 is the least it goes to here.");
    EXPECT_TRUE(host.tickers.active(4000));
    EXPECT_TRUE(labShowsText(host.row, "0 is the least it goes to here."));  // under the slider
    EXPECT_FALSE(labShowsText(host.row, "10 is the most it goes to here."));
    EXPECT_EQ(host.tickers.fire(4000), 1);  // one timer, restarted
    EXPECT_FALSE(host.row->message());
    EXPECT_FALSE(labShowsText(host.row, "0 is the least it goes to here."));
    EXPECT_FALSE(host.tickers.active(4000));

    // Opening the box clears a message at once.
    host.type("3");
    ASSERT_TRUE(host.row->message());
    host.open();
    EXPECT_FALSE(host.row->message());
    EXPECT_FALSE(host.tickers.active(4000));
}

TEST(SliderRow, TheSliderMovesOnItsGridAndTheLabFindsTheRow) {
    RowHost host(quarters());
    host.row->slider()->setValue(3);
    EXPECT_EQ(host.applied, std::vector<double>{7.5});
    // A rebuild with a value out of range holds the thumb at the end and
    // tells no one.
    host.row->setValue(20);
    EXPECT_EQ(host.row->slider()->value(), 4);
    EXPECT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(host.row->valueView()->isVisible(), true);

    EXPECT_EQ(findLabWidget(&host, LabLabelled::Number, "Load"), host.row);
    EXPECT_EQ(findLabWidget(&host, LabLabelled::Number, "Loads"), nullptr);
}

// The thumb at either end, pressed and with its focus halo, is drawn whole:
// the slider's outer columns show only its background; a press at an end
// reaches that end and a drag of the thumb follows the pointer.
TEST(RowSlider, TheThumbIsWholeAtBothEndsAndFollowsThePointer) {
    QWidget window;
    auto* slider = new RowSlider(&window);
    slider->setRange(0, 4);
    slider->setColour(QColor(Qt::red));
    slider->setGeometry(0, 0, 240, 28);
    window.resize(240, 28);
    window.show();
    QApplication::setActiveWindow(&window);
    slider->setFocus();
    const auto edgesClear = [&] {
        const QImage image = slider->grab().toImage();
        const QRgb background = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (const int x : {0, 1, image.width() - 2, image.width() - 1})
                if (image.pixel(x, y) != background) return false;
        return true;
    };
    const int cy = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(1, cy));
    EXPECT_EQ(slider->value(), 0);
    EXPECT_TRUE(slider->isSliderDown());
    EXPECT_TRUE(edgesClear()) << "pressed at the start";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(1, cy));
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(238, cy));
    EXPECT_EQ(slider->value(), 4);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(238, cy));
    EXPECT_TRUE(edgesClear()) << "pressed at the end";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(238, cy));
    EXPECT_FALSE(slider->isSliderDown());

    // A drag that takes the thumb by its side keeps that grip.
    const int knob = int(slider->knobX(4));
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(knob - 6, cy));
    EXPECT_EQ(slider->value(), 4) << "a press on the thumb does not move it";
    QMouseEvent move(QEvent::MouseMove, QPointF(int(slider->knobX(2)) - 6, cy), slider->mapToGlobal(QPointF(0, cy)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(slider, &move);
    EXPECT_EQ(slider->value(), 2);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(int(slider->knobX(2)) - 6, cy));
    EXPECT_EQ(slider->value(), 2);
}

TEST(SliderRow, ATypeableValueInvitesTyping) {
    RowHost typeable(quarters());
    EXPECT_EQ(typeable.row->valueView()->toolTip(), "Type a value");
    EXPECT_EQ(typeable.row->valueView()->cursor().shape(), Qt::IBeamCursor);

    SliderRowSetup fixed = quarters();
    fixed.typeable = false;
    RowHost shown(fixed);
    QTest::mouseClick(shown.row->valueView(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(shown.row->typing());
    EXPECT_TRUE(shown.row->valueView()->toolTip().isEmpty());
}

} // namespace
} // namespace qb
