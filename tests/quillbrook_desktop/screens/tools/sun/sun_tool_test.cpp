#include "quillbrook/core/json.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/sun/sun_paint.h"
#include "quillbrook_desktop/screens/tools/sun/sun_tool.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "testkit/checking_paint_device.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/shown_texts.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::sun {
namespace {

QString t8(const char* s) { return QString::fromUtf8(s); }

struct SunScene : test::HostedToolScene<SunTool> {
    explicit SunScene(std::uint64_t seed = 5)
        : HostedToolScene(QStringLiteral("sun"), QStringLiteral("The earth and the sun"), [seed] { return new SunTool(seed); }) {}

    void expect(const std::vector<std::pair<const char*, const char*>>& want) const {
        for (const auto& [id, value] : want) EXPECT_EQ(text(id), t8(value)) << id;
    }
    QStringList shownTexts() const { return test::shownTexts(harness.view()); }
    bool shows(const char* text) const { return shownTexts().contains(t8(text)); }
    // The tile with this label, on show.
    ResultTile* tile(const char* label) const {
        for (auto* t : harness.view()->findChildren<ResultTile*>())
            if (t->label() == t8(label) && t->isVisibleTo(harness.view())) return t;
        return nullptr;
    }
    QString tileValue(const char* label) const {
        ResultTile* t = tile(label);
        return t ? t->value() : QString();
    }
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
    // Clicks the chip with this text.
    void chip(const char* label) {
        for (auto* b : harness.view()->findChildren<QAbstractButton*>())
            if (b->text() == t8(label) && b->isVisibleTo(harness.view())) {
                QTest::mouseClick(b, Qt::LeftButton);
                settle();
                return;
            }
        ADD_FAILURE() << "no chip " << label;
    }
};

TEST(SunTool, LabStateOfEachModeMatchesTheGoldenFile) {
    SunScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_SUN_GOLDEN_DIR "/sun_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(SunTool, SeasonsOpenOnTheJuneSolstice) {
    SunScene s;
    EXPECT_EQ(s.controlValue("mode"), "seasons");
    s.expect({{"overhead", "23.5°N, the Tropic of Cancer"},
              {"north_season", "Summer"},
              {"south_season", "Winter"},
              {"orbit", "the earth 90° round from the March equinox; the north pole leans towards the sun"}});
    EXPECT_TRUE(s.shows("The north pole leans towards the sun: its hemisphere has longer days, a higher midday sun and its "
                        "summer (a solstice: the overhead sun is as far north as it goes)."));
    ASSERT_TRUE(s.tool().bench());
    EXPECT_EQ(s.tool().bench()->fill(), QColor::fromRgba(0xFF0B1026));

    s.chip("23 September");
    EXPECT_EQ(s.tool().day(), 266);
    EXPECT_EQ(s.tileValue("Overhead at noon"), t8("0°, the equator"));
    s.expect({{"north_season", "Autumn"}, {"south_season", "Spring"}});
    EXPECT_TRUE(s.shows("An equinox: neither pole leans towards the sun, and day and night are 12 hours each everywhere."));

    s.set("day", 80);
    EXPECT_EQ(s.text("orbit"),
              t8("the earth 0° round from the March equinox; the north pole leans neither towards nor away from the sun"));
    s.set("day", 1);
    s.expect({{"north_season", "Winter"}, {"south_season", "Summer"}});
    EXPECT_EQ(s.row(t8("Date"))->valueText(), t8("1 January"));
    EXPECT_FALSE(s.row(t8("Date"))->setup().typeable);
    // Whatever reaches the day's setter lands on a day of the year.
    for (const auto& [given, day] : {std::pair{0.0, 1}, {400.0, 365}, {171.6, 172}}) {
        s.tool().setDay(given);
        EXPECT_EQ(s.tool().day(), day) << given;
    }
    EXPECT_TRUE(s.set("day", 400));
    EXPECT_EQ(s.tool().day(), 365);
}

TEST(SunTool, TheMiddaySunAndDayLength) {
    SunScene s;
    s.set("mode", "noon");
    EXPECT_EQ(s.tileValue("Midday sun"), t8("73°"));
    EXPECT_EQ(s.tileValue("Daylight"), t8("12.4 h"));
    EXPECT_TRUE(s.shows("90° − |6.5 − (23.5)| = 73°"));
    EXPECT_TRUE(s.shows("23.5°N on 21 June"));
    EXPECT_TRUE(s.shows("73° above the northern horizon"));
    s.expect({{"noon", "73° above the northern horizon"},
              {"daylight", "12.4 hours"},
              {"side_view", "sun overhead at 23.5°N; the place at 6.5°N"}});

    s.chip("Arctic Circle");
    EXPECT_EQ(s.tool().lat(), 66.5);
    EXPECT_EQ(s.tileValue("Daylight"), t8("24 h"));
    EXPECT_TRUE(s.shows("The sun does not set: midnight sun."));
    EXPECT_EQ(plainFixed(24 - dayLength(66.5, s.tool().dec())), t8("0"));
    s.chip("22 December");
    EXPECT_EQ(s.tileValue("Midday sun"), t8("below"));
    EXPECT_TRUE(s.shows("The place is on the night side all day: the sun does not rise."));
    EXPECT_TRUE(s.shows("90° − |66.5 − (-23.5)| = 0°"));

    s.chip("Equator");
    SliderRow* row = s.row(t8("Latitude of the place"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->valueText(), t8("0°"));
    row->setup().onChanged(12.2);
    s.settle();
    EXPECT_EQ(s.tool().lat(), 12);
    QTest::mouseClick(row->valueView(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(row->typing());
    row->field()->setText(QStringLiteral("-33.8"));
    QTest::keyClick(row->field(), Qt::Key_Return);
    s.settle();
    EXPECT_EQ(s.tool().lat(), -34);
    EXPECT_EQ(s.row(t8("Latitude of the place"))->valueText(), t8("34°S"));
}

TEST(SunTool, EclipsesAndTheirChips) {
    SunScene s;
    s.set("mode", "eclipses");
    EXPECT_EQ(s.tileValue("How it happens"), t8("Sun · Moon · Earth"));
    EXPECT_TRUE(s.text("eclipse_about").startsWith(t8("Solar eclipse: The moon passes between the sun and the earth")));
    s.chip("Lunar eclipse");
    EXPECT_EQ(s.tool().eclipse(), Eclipse::lunar);
    EXPECT_EQ(s.tileValue("How it happens"), t8("Sun · Earth · Moon"));
    EXPECT_EQ(s.controlValue("eclipse"), "lunar");
    EXPECT_TRUE(s.set("eclipse", "Solar eclipse"));
    EXPECT_EQ(s.tool().eclipse(), Eclipse::solar);
}

TEST(SunTool, TheDemonstrationsLandAndEndOnWhatTheySay) {
    SunScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    test::expectDemoReadings(
        s, {{{"orbit", t8("the earth 90°")}, {"north_season", t8("Summer")}, {"overhead", t8("0°, the equator")},
             {"south_season", t8("Summer")}},
            {{"noon", t8("83.5° above")}, {"daylight", t8("12 hours")}, {"noon", t8("62° above")}, {"daylight", t8("24 hours")}},
            {{"eclipse_about", t8("Solar eclipse: ")}, {"eclipse_about", t8("Lunar eclipse: ")}}});
}

TEST(SunTool, PractiseTypedRetriedAndChoicesPickedOnce) {
    SunScene s(9);
    s.set("mode", "practise");
    EXPECT_FALSE(s.tool().bench());
    EXPECT_EQ(s.tool().screen()->panel()->fill(), QColor(Qt::white));
    auto* panel = s.harness.view()->findChild<PracticePanel*>();
    auto* working = s.harness.view()->findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);

    s.questionOfKind(0);
    EXPECT_EQ(s.text("their_answer"), t8("none yet"));
    EXPECT_EQ(s.text("question_answer"), s.tool().question().answerText());
    EXPECT_EQ(panel->field()->suffix(), t8("°"));
    // An empty check is not right, and shows the working.
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(panel->verdictText(), t8("Not quite. Try again, or use Show me."));
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    EXPECT_EQ(s.text("their_answer"), t8("none yet"));
    const double answer = *s.tool().question().answer;
    panel->field()->setText(QString::number(answer + 0.06));
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QString::number(answer + 0.06) + t8(", not right"));
    panel->field()->setText(QString::number(answer + 0.05));
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(panel->verdictText(), t8("Right: ") + s.tool().question().answerText() + u'.');
    EXPECT_EQ(s.text("their_answer"), QString::number(answer + 0.05) + t8(", right"));

    s.questionOfKind(3);
    EXPECT_EQ(s.text("their_answer"), t8("none yet"));
    test::expectWrongPickLocksTheOptions(s, s.tool().question());
}

TEST(SunTool, PractiseKeepsItsQuestionAnswerAndVerdictAcrossModes) {
    SunScene s(9);
    s.set("mode", "practise");
    s.questionOfKind(6);
    const QString question = s.tool().question().text;
    PracticePanel* panel = s.panel();
    ASSERT_TRUE(panel);
    panel->field()->setText(QStringLiteral("13"));
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    const QString verdict = panel->verdictText().value_or(QString());
    EXPECT_EQ(verdict, t8("Not quite. Try again, or use Show me."));

    s.set("mode", "noon");
    s.set("mode", "practise");
    panel = s.panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(s.text("question"), question);
    EXPECT_EQ(panel->field()->text(), QStringLiteral("13"));
    EXPECT_EQ(panel->verdictText(), verdict);
    EXPECT_EQ(s.text("their_answer"), t8("13, not right"));

    // A pick is kept too, and the options stay locked.
    s.questionOfKind(1);
    const SunQuestion& q = s.tool().question();
    const int right = int(q.choices->indexOf(q.correct));
    s.panel()->options()[right]->click();
    s.settle();
    s.set("mode", "eclipses");
    s.set("mode", "practise");
    EXPECT_EQ(s.text("their_answer"), q.correct + t8(", right"));
    EXPECT_EQ(s.panel()->verdictText(), t8("Right: ") + q.correct + u'.');
    for (auto* option : s.panel()->options()) EXPECT_FALSE(option->isEnabled());
}

TEST(SunPaint, NothingWithoutRoomAndOnlyFiniteCoordinates) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            for (int day : {1, 80, 172, 266, 356, 365}) paintOrbit(p, size, day);
            for (double lat : {-90.0, -66.5, 0.0, 23.5, 80.0, 90.0})
                for (double dec : {-23.5, 0.0, 23.5}) paintSide(p, size, dec, lat);
            paintEclipse(p, size, Eclipse::solar);
            paintEclipse(p, size, Eclipse::lunar);
            ToolArtCanvas canvas(p, size);
            drawSunTile(canvas);
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
    }
    for (const QSizeF size : {QSizeF(60, 40), QSizeF(1, 1)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            paintOrbit(p, size, 172);
            paintSide(p, size, 23.5, 6.5);
            paintEclipse(p, size, Eclipse::lunar);
        }
        EXPECT_EQ(device.engine.shapes + device.engine.texts, 0) << size.width();
    }
}

QImage side(double dec, double lat) {
    QImage image(900, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(0xFF0B1026));
    QPainter p(&image);
    paintSide(p, QSizeF(image.size()), dec, lat);
    return image;
}

TEST(SunPaint, PolarNightHasAGreyDotAndNoRay) {
    // The place's dot on the sunward rim, looked at 4 px inwards, clear of the
    // horizon and the ray: orange in daylight, grey in polar night.
    const auto dotAt = [](double lat) {
        const double r = std::min(0.3 * 900, 0.38 * 600) - 4, f = lat * 3.14159265358979 / 180;
        return QPoint(int(std::lround(0.42 * 900 + r * std::cos(f))), int(std::lround(0.52 * 600 - r * std::sin(f))));
    };
    EXPECT_EQ(side(23.5, 6.5).pixelColor(dotAt(6.5)), QColor::fromRgba(0xFFF97316));
    const QImage night = side(-23.5, 80);
    EXPECT_EQ(night.pixelColor(dotAt(80)), QColor::fromRgba(0xFFCBD5E1));
    // Without the ray, its arc and its angle, polar night draws less.
    test::CheckingPaintDevice lit, dark;
    {
        QPainter p(&lit);
        paintSide(p, QSizeF(900, 600), 23.5, 60);
    }
    {
        QPainter p(&dark);
        paintSide(p, QSizeF(900, 600), -23.5, 80);
    }
    EXPECT_LT(dark.engine.shapes, lit.engine.shapes);
    EXPECT_LT(dark.engine.texts, lit.engine.texts);
}

TEST(SunPaint, KeyDatesNamedOutsideTheOrbitAndWithinTheCanvas) {
    const QSizeF label(82, 16);
    // A wide canvas: each name centred outside its dot, pushed out by the
    // earth's room, 12 and, across, half its width.
    const QSizeF wide(1200, 500);
    const double m = 500, out = 1.5 * 0.06 * m + 12;
    const struct {
        int day;
        QPointF centre;
    } wideCases[] = {{80, {600, 0.52 * 500 + 0.25 * 500 + out}},
                     {172, {600 + 0.33 * 1200 + out + 41, 0.52 * 500}},
                     {266, {600, 0.52 * 500 - 0.25 * 500 - out}},
                     {356, {600 - 0.33 * 1200 - out - 41, 0.52 * 500}}};
    for (const auto& c : wideCases) {
        const QRectF at = orbitDateLabel(wide, c.day, label);
        EXPECT_NEAR(at.center().x(), c.centre.x(), 1e-6) << c.day;
        EXPECT_NEAR(at.center().y(), c.centre.y(), 1e-6) << c.day;
        EXPECT_EQ(at.size(), label);
    }
    // The panel at 1280 × 800 is taller than it is wide for the orbit: the
    // December name would run off the left edge, and is read whole instead.
    for (const QSizeF size : {QSizeF(796, 652), QSizeF(400, 700)})
        for (const KeyDate& k : keyDates) {
            const QRectF at = orbitDateLabel(size, k.day, label);
            EXPECT_TRUE(QRectF(QPointF(0, 0), size).contains(at)) << size.width() << ' ' << k.day;
        }
}

TEST(SunTool, TheCatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<SunTool>(QStringLiteral("sun"), drawSunTile);
}

// Pictures of each mode for a look, when QB_SHOTS names a folder.
TEST(SunTool, PicturesOfEachModeWhenAsked) {
    const QByteArray shots = qgetenv("QB_SHOTS");
    if (shots.isEmpty()) GTEST_SKIP() << "QB_SHOTS not set";
    test::expectToolAndTile<SunTool>(QStringLiteral("sun"), &drawSunTile).save(QString::fromLocal8Bit(shots) + "/sun-tile.png");
    SunScene s;
    for (const char* mode : {"seasons", "noon", "eclipses", "practise"}) {
        s.set("mode", mode);
        s.harness.window().grab().save(QString::fromLocal8Bit(shots) + "/sun-" + mode + ".png");
    }
    s.set("mode", "eclipses");
    s.set("eclipse", "lunar");
    s.harness.window().grab().save(QString::fromLocal8Bit(shots) + "/sun-lunar.png");
}

} // namespace
} // namespace qb::sun
