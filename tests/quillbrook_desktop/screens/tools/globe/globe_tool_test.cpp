#include "quillbrook/core/json.h"
#include "quillbrook_desktop/screens/tools/globe/globe_paint.h"
#include "quillbrook_desktop/screens/tools/globe/globe_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/checking_paint_device.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/shown_texts.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::globe {
namespace {

QString t8(const char* s) { return QString::fromUtf8(s); }

struct GlobeScene_ : test::HostedToolScene<GlobeTool> {
    explicit GlobeScene_(std::uint64_t seed = 5)
        : HostedToolScene(QStringLiteral("globe"), QStringLiteral("Latitude and longitude"),
                          [seed] { return new GlobeTool(seed); }) {}

    void expect(const std::vector<std::pair<const char*, const char*>>& want) const {
        for (const auto& [id, value] : want) EXPECT_EQ(text(id), t8(value)) << id;
    }
    // Every text the shown column and panel hold.
    QStringList shownTexts() const { return test::shownTexts(harness.view()); }
    bool shows(const char* text) const { return shownTexts().contains(t8(text)); }
    // Types into the slider row with this label, as a learner does.
    void type(const char* label, const char* typed) {
        SliderRow* r = row(t8(label));
        ASSERT_TRUE(r) << label;
        QTest::mouseClick(r->valueView(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(r->typing());
        r->field()->setText(t8(typed));
        QTest::keyClick(r->field(), Qt::Key_Return);
        settle();
    }
};

TEST(GlobeTool, LabStateOfEachModeMatchesTheGoldenFile) {
    GlobeScene_ s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_GLOBE_GOLDEN_DIR "/globe_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(GlobeTool, ParallelsOpenCentredWithTheirWorking) {
    GlobeScene_ s;
    EXPECT_EQ(s.controlValue("mode"), "parallels");
    EXPECT_EQ(s.tool().spin(), 18);
    EXPECT_EQ(s.tool().tilt(), 18);
    s.expect({{"places", "P 30°N 3°E, Q 30°N 33°E"},
              {"gap", "30° (same side: subtract)"},
              {"radius", "6400 × 0.8660 = 5,542.4 km"},
              {"distance", "2,903.2 km"},
              {"nautical", "1,558.8 nm"},
              {"great_circle", "2,894.8 km"}});
    for (const char* line : {"3°E and 33°E are on the same side: subtract, 30°", "6400 × cos 30° = 6400 × 0.8660 = 5,542.4 km",
                             "30/360 × 2 × 22/7 × 5,542.4 = 2,903.2 km", "60 × 30 × 0.8660 = 1,558.8 nm"})
        EXPECT_TRUE(s.shows(line)) << line;
    EXPECT_TRUE(s.shownTexts().join(u'\n').contains(t8("2,894.8 km here, shorter than along the parallel.")));

    s.set("p", -30);
    EXPECT_TRUE(s.shows("30°W and 33°E are on opposite sides: add: 63°"));
    EXPECT_EQ(s.text("gap"), t8("63° (opposite sides: add, the short way round)"));
    s.set("p", 170);
    s.set("q", -170);
    EXPECT_TRUE(s.shows("170°E and 170°W are on opposite sides: add, then take 360° less, the short way round: 20°"));
    // Centred on the middle of the short way: 180°, wrapped.
    EXPECT_EQ(s.tool().spin(), -180);
    s.set("lat", 80);
    EXPECT_EQ(s.tool().tilt(), 48);
    EXPECT_FALSE(s.set("lat", 81) && s.controlValue("lat") == 81.0);
}

TEST(GlobeTool, MeridiansAndTime) {
    GlobeScene_ s;
    s.set("mode", "meridians");
    EXPECT_EQ(s.tool().spin(), -22);
    EXPECT_EQ(s.tool().tilt(), -12);
    s.expect({{"lat_gap", "36° (either side of the equator: add)"}, {"m_distance", "4,022.9 km"}, {"m_nautical", "2,160 nm"}});
    EXPECT_TRUE(s.shows("6°N and 30°S are either side of the equator: add, 36°"));
    s.set("m1", 90);
    s.set("m2", 90);
    EXPECT_EQ(s.tool().tilt(), 60);
    EXPECT_EQ(s.text("lat_gap"), t8("0° (subtract)"));

    s.set("mode", "time");
    EXPECT_EQ(s.tool().tilt(), 15);
    s.expect({{"time_a", "12 noon"}, {"time_b", "4:00 p.m."}, {"b_is", "4 h ahead"}});
    EXPECT_TRUE(s.shows("12 noon + 4 h = 4:00 p.m."));
    EXPECT_TRUE(s.shows("60 × 4 = 240 minutes = 4 hours"));
    s.set("b_long", -75);
    s.expect({{"time_b", "7:00 a.m."}, {"b_is", "5 h behind"}});
    s.set("b_long", 60);
    s.set("clock", 22);
    EXPECT_EQ(s.text("time_b"), t8("2:00 a.m., the next day"));
    s.set("clock", 12);
    s.set("b_long", 180);
    s.expect({{"time_b", "12 midnight, the next day"}, {"b_is", "12 h ahead"}});
    s.set("b_long", -180);
    s.expect({{"time_b", "12 midnight"}, {"b_is", "12 h behind"}});
    s.set("b_long", 0);
    EXPECT_EQ(s.text("b_is"), t8("level with A"));
    s.set("clock", 0);
    s.set("b_long", -15);
    EXPECT_EQ(s.text("time_b"), t8("11:00 p.m., the day before"));

    // The clock does not turn the view.
    s.tool().drag(40, 0);
    const double spin = s.tool().spin();
    s.set("clock", 9);
    EXPECT_EQ(s.tool().spin(), spin);
    s.set("b_long", 30);
    EXPECT_EQ(s.tool().spin(), 15);
}

TEST(GlobeTool, EachModeKeepsItsValuesAndTheViewCentresOnReturn) {
    GlobeScene_ s;
    s.set("lat", 60);
    s.set("p", -30);
    s.set("mode", "meridians");
    s.set("m1", 10);
    s.set("mode", "time");
    s.set("clock", 9);
    s.tool().drag(120, -60);
    s.set("mode", "parallels");
    s.expect({{"places", "P 60°N 30°W, Q 60°N 33°E"}, {"gap", "63° (opposite sides: add, the short way round)"}});
    // Framed again on the middle of the short way, whatever the drag did.
    EXPECT_EQ(s.tool().spin(), 1.5);
    EXPECT_EQ(s.tool().tilt(), 36);
    EXPECT_EQ(s.controlValue("m1"), 10.0);
    EXPECT_EQ(s.text("time_a"), t8("9:00 a.m."));
    s.set("mode", "practise");
    EXPECT_EQ(s.tool().spin(), 1.5);  // Practise leaves the view as it was
}

TEST(GlobeTool, TypedAnglesAndTimes) {
    GlobeScene_ s;
    s.type("Latitude of both", "30S");
    EXPECT_EQ(s.controlValue("lat"), -30.0);
    EXPECT_EQ(s.text("places"), t8("P 30°S 3°E, Q 30°S 33°E"));
    EXPECT_EQ(s.tool().tilt(), -18);
    s.type("Longitude of Q", "75w");
    EXPECT_EQ(s.controlValue("q"), -75.0);
    s.set("mode", "time");
    s.type("Local time at A", "13:30");
    EXPECT_EQ(s.controlValue("clock"), 13.5);
    EXPECT_EQ(s.text("time_a"), t8("1:30 p.m."));
}

TEST(GlobeTool, DraggingTurnsTheGlobeWithinItsTilt) {
    GlobeScene_ s;
    GlobePaper* paper = s.tool().paper();
    ASSERT_TRUE(paper);
    const QPoint from = paper->rect().center();
    const auto move = [&](QPoint to, Qt::MouseButtons held = Qt::LeftButton) {
        QMouseEvent event(QEvent::MouseMove, QPointF(to), paper->mapToGlobal(QPointF(to)), Qt::NoButton, held, {});
        QApplication::sendEvent(paper, &event);
        s.settle();
    };
    QTest::mousePress(paper, Qt::LeftButton, {}, from);
    move(from + QPoint(40, 20));
    EXPECT_EQ(s.tool().spin(), -2);
    EXPECT_EQ(s.tool().tilt(), 28);
    move(from + QPoint(40, 400));
    EXPECT_EQ(s.tool().tilt(), 80);
    move(from + QPoint(440, 400));
    EXPECT_EQ(s.tool().spin(), 158);  // −2 − 200, wrapped
    QTest::mouseRelease(paper, Qt::LeftButton, {}, from + QPoint(440, 400));
    // A move without the button held turns nothing.
    move(from, Qt::NoButton);
    EXPECT_EQ(s.tool().spin(), 158);
    // A change of an angle centres the view again.
    s.set("q", 33);
    EXPECT_EQ(s.tool().spin(), 18);
    EXPECT_EQ(s.tool().tilt(), 18);
}

TEST(GlobeTool, TheDemonstrationsLandAndEndOnWhatTheySay) {
    GlobeScene_ s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    test::expectDemoReadings(s, {{{"gap", t8("30°")}, {"radius", t8("6400 × 0.8660 = 5,542.4 km")},
                                  {"distance", t8("2,903.2 km")}, {"distance", t8("1,676.2 km")}, {"gap", t8("63°")}},
                                 {{"lat_gap", t8("36°")}, {"m_distance", t8("4,022.9 km")}, {"m_nautical", t8("2,160 nm")}},
                                 {{"time_a", t8("12 noon")}, {"time_b", t8("4:00 p.m.")}, {"time_b", t8("7:00 a.m.")},
                                  {"time_b", t8("2:00 a.m., the next day")}}});
}

TEST(GlobeTool, PractiseChecksTypedAnswers) {
    GlobeScene_ s(21);
    s.set("mode", "practise");
    EXPECT_EQ(s.text("question"), s.tool().question().text);
    EXPECT_TRUE(s.reading("their_answer").is_null());
    EXPECT_TRUE(s.reading("question_answer").is_null());
    auto* panel = s.harness.view()->findChild<PracticePanel*>();
    auto* working = s.harness.view()->findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    EXPECT_TRUE(panel->field()->suffix().isEmpty());
    EXPECT_EQ(working->shownTexts(),
              QStringList{t8("The working appears here once you have the answer, or ask to be shown.")});

    // An empty check is not right, and shows no working.
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(panel->verdictText(), t8("Not quite. Try again, or use Show me."));
    EXPECT_EQ(s.text("their_answer"), t8("not right yet"));
    EXPECT_FALSE(working->shownTexts().contains(QStringLiteral("THE WORKING")));

    const EarthQuestion& q = s.tool().question();
    panel->field()->setText(QString::number(*q.answer, 'f', 4) + (q.letter ? QString(*q.letter) : QString()));
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.text("their_answer"), t8("right"));
    EXPECT_EQ(panel->verdictText(), t8("Right: ") + s.tool().question().answerText() + u'.');
    const QStringList shown = working->shownTexts();
    EXPECT_TRUE(shown.contains(QStringLiteral("THE WORKING")));
    EXPECT_EQ(shown.back(), t8("Answer: ") + s.tool().question().answerText());

    // The side hint comes with a question that names a side.
    const int kind = s.tool().question().kind;
    for (int i = 0; i < 200 && !s.tool().question().letter; ++i) s.press("new_question");
    ASSERT_TRUE(s.tool().question().letter);
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_TRUE(s.reading("their_answer").is_null());
    ASSERT_TRUE(panel->hintLabel());
    EXPECT_TRUE(panel->hintLabel()->isVisibleTo(panel));
    EXPECT_EQ(panel->hintLabel()->text(), t8("With E or W, like 45°W"));
    s.press("new_question");
    EXPECT_FALSE(panel->hintLabel()->isVisibleTo(panel));
}

TEST(GlobePaint, NothingWithoutRoomAndOnlyFiniteCoordinates) {
    const std::vector<GlobeScene> scenes{parallelsScene(30, 3, 33), parallelsScene(80, 170, -170),
                                         meridiansScene(8, 90, -90), timeScene(0, 180, 23.75), timeScene(-180, 180, 0),
                                         parallelsScene(0, 0, 180)};
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            for (const GlobeScene& scene : scenes)
                for (double tilt : {-80.0, 0.0, 18.0, 80.0}) paintGlobe(p, size, 18, tilt, scene);
            ToolArtCanvas canvas(p, size);
            drawGlobeTile(canvas);
        }
        if (size.width() < 2) EXPECT_EQ(device.engine.shapes, 0) << size.width();
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
    }
}

QImage painted(const GlobeScene& scene) {
    QImage image(900, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    paintGlobe(p, QSizeF(image.size()), 0, 0, scene);
    return image;
}

TEST(GlobePaint, DashesOnlyWhereOneGreatCircleJoinsThePlaces) {
    for (const GlobeScene& scene : {parallelsScene(30, 3, 3), parallelsScene(0, 0, 180)}) {
        GlobeScene plain = scene;
        plain.dashed = false;
        EXPECT_EQ(painted(scene), painted(plain));
    }
    GlobeScene apart = parallelsScene(30, 3, 33), plain = apart;
    plain.dashed = false;
    EXPECT_NE(painted(apart), painted(plain));

    // A place on the rim is drawn with its label.
    GlobeScene rim;
    rim.places = {{QStringLiteral("R"), 0, 90}};
    GlobeScene none;
    EXPECT_NE(painted(rim), painted(none));
}

TEST(GlobeTool, TheCatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<GlobeTool>(QStringLiteral("globe"), drawGlobeTile);
}

// Pictures of each mode for a look, when QB_SHOTS names a folder.
TEST(GlobeTool, PicturesOfEachModeWhenAsked) {
    const QByteArray shots = qgetenv("QB_SHOTS");
    if (shots.isEmpty()) GTEST_SKIP() << "QB_SHOTS not set";
    test::expectToolAndTile<GlobeTool>(QStringLiteral("globe"), &drawGlobeTile).save(QString::fromLocal8Bit(shots) + "/globe-tile.png");
    GlobeScene_ s;
    for (const char* mode : {"parallels", "meridians", "time", "practise"}) {
        s.set("mode", mode);
        s.harness.window().grab().save(QString::fromLocal8Bit(shots) + "/globe-" + mode + ".png");
    }
}

} // namespace
} // namespace qb::globe
