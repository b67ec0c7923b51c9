#include "quillbrook_desktop/screens/tools/stats/stats_tool.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/stats/stats_paint.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qb::stats {
namespace {

struct StatsScene : test::FramedToolScene<StatsTool> {
    StatsScene()
        : FramedToolScene(QStringLiteral("stats"), QStringLiteral("Statistics"), [] { return new StatsTool; }) {}
    // The visible tiles as "label: value (note)".
    QStringList tiles() const {
        QStringList out;
        if (!tool().tilesShown()) return out;
        for (ResultTile* t : tool().tiles()) {
            QString line = t->label() + QStringLiteral(": ") + t->value();
            if (t->note()) line += QStringLiteral(" (") + *t->note() + u')';
            out << line;
        }
        return out;
    }
    QStringList cardTitles() const {
        QStringList out;
        for (ChartCard* c : tool().cards()) out << c->title();
        return out;
    }
    // No tiles and no cards, the placeholder on the right, and every one of
    // the eight readings holding `everyReading`.
    void expectNoResults(const char* everyReading) const {
        EXPECT_TRUE(tiles().isEmpty());
        EXPECT_TRUE(tool().cards().isEmpty());
        ASSERT_NE(tool().placeholder(), nullptr);
        EXPECT_TRUE(tool().placeholder()->isVisibleTo(&tool()));
        const auto readings = harness.tool()->labReadings();
        ASSERT_EQ(readings.size(), 8u);
        for (const LabReading& r : readings) EXPECT_EQ(r.value, Json(everyReading)) << r.id.toStdString();
    }
    // With motion on, the list emptied and then typed: the cards appear.
    void cardsAppear(test::MotionPrefs& moving, const QString& list) {
        provideMotion(moving);
        typeList(QString());
        typeList(list);
    }
    // `count` numbers from 10 to 54.5 typed, the cursor after the last with
    // the focus in the field; the field is returned.
    QPlainTextEdit* typeSpreadList(int count) {
        QStringList numbers;
        for (int i = 0; i < count; ++i) numbers << QString::number(10 + (i * 37) % 90 * 0.5);
        typeList(numbers.join(QStringLiteral(", ")));
        QPlainTextEdit* field = tool().listField();
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        settle();
        return field;
    }
    // A keystroke in the list field: "back" takes the last character back,
    // anything else is typed.
    void press(const char* keys) {
        QPlainTextEdit* field = tool().listField();
        if (QByteArray(keys) == "back") QTest::keyClick(field, Qt::Key_Backspace);
        else QTest::keyClicks(field, QString::fromUtf8(keys));
        settle();
    }
    void typeList(const QString& text) {
        QPlainTextEdit* field = tool().listField();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        // QTest types ASCII only; other characters arrive as one input.
        bool ascii = true;
        for (QChar c : text) ascii &= c.unicode() < 128;
        if (ascii) QTest::keyClicks(field, text);
        else field->insertPlainText(text);
        settle();
    }
};

TEST(StatsTool, LabStateMatchesTheGoldenFile) {
    StatsScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_STATS_GOLDEN_DIR "/stats_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(StatsTool, OpensOnTheListWithEveryMeasureChartsAndWorking) {
    StatsScene s;
    EXPECT_EQ(s.tool().screen()->mode(), QStringLiteral("list"));
    EXPECT_EQ(s.tool().listField()->toPlainText(), QStringLiteral("12, 15, 11, 18, 15, 20, 13, 15, 17, 14"));
    EXPECT_EQ(s.tiles(), (QStringList{QStringLiteral("Mean: 15 (Σfx ÷ Σf = 150 ÷ 10)"), QStringLiteral("Median: 15"),
                                      QStringLiteral("Mode: 15"), QStringLiteral("Range: 9"),
                                      QStringLiteral("Standard deviation: 2.608 (variance 6.8)"),
                                      QStringLiteral("Quartiles: 13 and 17 (interquartile range 4)")}));
    EXPECT_EQ(s.cardTitles(), (QStringList{QStringLiteral("Bar chart"), QStringLiteral("Cumulative frequency")}));
    ASSERT_NE(s.tool().workingTable(), nullptr);
    const WorkingTexts& w = s.tool().workingTable()->texts();
    EXPECT_EQ(w.header.first(), QStringLiteral("x"));
    EXPECT_EQ(w.header.size(), 5);
    EXPECT_EQ(w.total.last(), QStringLiteral("Σ = 68"));
    EXPECT_FALSE(s.tool().messageLine()->isVisibleTo(&s.tool()));
    // Without motion the cards show at once.
    for (ChartCard* c : s.tool().cards()) EXPECT_EQ(c->opacity(), 1);
    EXPECT_FALSE(s.tool().fading());
}

TEST(StatsTool, ModesKeepTheirOwnInputs) {
    StatsScene s;
    s.typeList(QStringLiteral("4 8"));
    ASSERT_TRUE(s.set("mode", "grouped"));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Modal class: 30–39 (estimated mode 34.12)")));
    EXPECT_EQ(s.cardTitles(),
              (QStringList{QStringLiteral("Histogram"), QStringLiteral("Cumulative frequency curve (ogive)")}));
    const WorkingTexts& w = s.tool().workingTable()->texts();
    EXPECT_EQ(w.header.first(), QStringLiteral("Class"));
    EXPECT_TRUE(w.medianLine.endsWith(QStringLiteral("34.17")));
    EXPECT_EQ(s.tool().rowFields(0).size(), 3);
    EXPECT_EQ(s.tool().addButton()->text(), QStringLiteral("Add a class"));
    ASSERT_TRUE(s.set("mode", "Frequency table"));
    EXPECT_EQ(s.text("n"), QStringLiteral("30"));
    EXPECT_EQ(s.tool().addButton()->text(), QStringLiteral("Add a row"));
    ASSERT_TRUE(s.set("mode", "list"));
    EXPECT_EQ(s.tool().listField()->toPlainText(), QStringLiteral("4 8"));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Mode: none")));
    EXPECT_FALSE(s.set("mode", "pie"));
}

TEST(StatsTool, MessagesHideTheResultsAndShowThePlaceholder) {
    StatsScene s;
    s.typeList(QString());
    EXPECT_EQ(s.tool().messageLine()->text(), QStringLiteral("Type some numbers"));
    EXPECT_TRUE(s.tool().messageLine()->isVisibleTo(&s.tool()));
    s.expectNoResults("Type some numbers");
    s.typeList(QStringLiteral("1e400, 2"));
    EXPECT_EQ(s.tool().messageLine()->text(), QStringLiteral("\"1e400\" is not a number"));
    s.typeList(QStringLiteral("−3"));
    EXPECT_EQ(s.tool().messageLine()->text(), QStringLiteral("\"−3\" is not a number"));
    s.typeList(QStringLiteral("-3"));
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Median: -3")) || s.tiles().contains(QStringLiteral("Median: −3")));
}

TEST(StatsTool, ClassesOfNoFrequencyShowNeitherAMessageNorResults) {
    StatsScene s;
    ASSERT_TRUE(s.set("mode", "grouped"));
    ASSERT_TRUE(s.set("classes", "0-9:0, 10-19:0"));
    EXPECT_EQ(s.tool().rowFields(1).size(), 3);
    EXPECT_FALSE(s.tool().messageLine()->isVisibleTo(&s.tool()));
    s.expectNoResults("no data yet");
    EXPECT_EQ(s.harness.tool()->labReadings()[4].label, QStringLiteral("Mode"));
    // A frequency typed into a class brings the results back.
    QTest::keyClicks(s.tool().rowFields(1)[2], QStringLiteral("3"));
    s.settle();
    EXPECT_EQ(s.text("n"), QStringLiteral("3"));
    EXPECT_EQ(s.text("modal"), QStringLiteral("10–19, estimated mode 14.5"));
    EXPECT_EQ(s.cardTitles(),
              (QStringList{QStringLiteral("Histogram"), QStringLiteral("Cumulative frequency curve (ogive)")}));
}

TEST(StatsTool, RowsAreAddedTypedAndRemoved) {
    StatsScene s;
    ASSERT_TRUE(s.set("mode", "table"));
    ASSERT_EQ(s.tool().removeButtons().size(), 5);
    while (!s.tool().removeButtons().isEmpty()) {
        static_cast<QToolButton*>(s.tool().removeButtons().first())->click();
        s.settle();
    }
    EXPECT_EQ(s.tool().messageLine()->text(), QStringLiteral("Add at least one row"));
    s.tool().addButton()->click();
    s.settle();
    EXPECT_EQ(s.tool().messageLine()->text(), QStringLiteral("Add at least one row"));
    EXPECT_EQ(s.controlValue("table"), Json(":"));
    const QList<QLineEdit*> fields = s.tool().rowFields(0);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->placeholderText(), QStringLiteral("x"));
    QTest::keyClicks(fields[0], QStringLiteral("7"));
    s.settle();
    EXPECT_EQ(s.tool().messageLine()->text(), QStringLiteral("Each row needs a value and a frequency"));
    QTest::keyClicks(s.tool().rowFields(0)[1], QStringLiteral("2.5"));
    s.settle();
    EXPECT_FALSE(s.tool().messageLine()->isVisibleTo(&s.tool()));
    EXPECT_EQ(s.text("n"), QStringLiteral("2.5"));
    EXPECT_EQ(s.text("mean"), QStringLiteral("7 (Σfx ÷ Σf = 17.5 ÷ 2.5)"));
    // The field typed in is kept across the rebuilds it caused.
    EXPECT_EQ(s.tool().rowFields(0)[0], fields[0]);
}

// The pixels of a widget's rectangle `r` as it paints now.
QImage shot(QWidget* w, const QRect& r) {
    QImage image(r.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    w->render(&image, QPoint(), QRegion(r));
    return image;
}

TEST(StatsTool, AKeystrokeUpdatesTheWorkingTableInPlace) {
    StatsScene s;
    s.typeList(QStringLiteral("1, 2, 2, 3, 5"));
    WorkingTable* table = s.tool().workingTable();
    ASSERT_NE(table, nullptr);
    TableBody* body = table->body();
    ASSERT_EQ(body->rows().size(), 4u);
    const QRect lastRow = body->rowRect(3);
    ASSERT_FALSE(lastRow.isEmpty());
    const QImage before = shot(body, lastRow);
    QPlainTextEdit* field = s.tool().listField();
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QStringLiteral("5"));  // 5 becomes 55: the last row changes
    s.settle();
    EXPECT_EQ(s.tool().workingTable(), table) << "the same table, its texts changed";
    EXPECT_EQ(table->body(), body);
    ASSERT_EQ(body->rows().size(), 4u);
    EXPECT_EQ(table->texts().rows.back().value(0), QStringLiteral("55"));
    EXPECT_EQ(body->rows().back().value(0), QStringLiteral("55"));
    // What the row shows changed with it.
    EXPECT_NE(shot(body, body->rowRect(3)), before);
    // A new value adds its row, and the table grows by it; taking numbers
    // away removes rows.
    const int fourRows = body->height();
    QTest::keyClicks(field, QStringLiteral(", 7"));
    s.settle();
    EXPECT_EQ(s.tool().workingTable(), table);
    EXPECT_EQ(body->rows().size(), 5u);
    EXPECT_GT(body->height(), fourRows);
    s.typeList(QStringLiteral("4, 4"));
    EXPECT_EQ(s.tool().workingTable(), table);
    ASSERT_EQ(body->rows().size(), 1u);
    EXPECT_EQ(body->rows().front().value(0), QStringLiteral("4"));
    EXPECT_LT(body->height(), fourRows);
}

// What the window shows of a widget: its backing store as painted, not the
// widget painted anew.
QImage onScreen(QWidget* w) {
    const QRect at(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(w->window()->winId(), at.x(), at.y(), at.width(), at.height())
        .toImage();
}

TEST(StatsTool, KeystrokesLeaveNoStaleChartOnScreen) {
    StatsScene s;
    s.typeSpreadList(60);
    ASSERT_EQ(s.tool().cards().size(), 2);
    // A value typed on in place (its row changes), taken back, a value added
    // (every bar moves), a count raised (the scale may change), and the last
    // one typed on again.
    for (const char* what : {"7", "back", ", 3", "1", ", 31", "9"}) {
        s.press(what);
        // What the keystroke's repaint left on screen is what a repaint of
        // the whole window shows.
        std::vector<QImage> shown;
        for (ChartCard* card : s.tool().cards()) shown.push_back(onScreen(card->chart()));
        s.tool().window()->repaint();
        ASSERT_EQ(s.tool().cards().size(), 2);
        for (int i = 0; i < 2; ++i) {
            ChartCard* card = s.tool().cards()[i];
            ASSERT_FALSE(shown[std::size_t(i)].isNull());
            EXPECT_TRUE(shown[std::size_t(i)] == onScreen(card->chart())) << what << " " << card->title().toStdString();
        }
    }
}

TEST(StatsTool, KeystrokesLeaveNoStaleWorkingOnScreen) {
    StatsScene s;
    s.typeSpreadList(40);
    TableBody* body = s.tool().workingTable()->body();
    auto* area = qobject_cast<QScrollArea*>(body->parentWidget());
    for (QWidget* w = body; w && !area; w = w->parentWidget()) area = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(area, nullptr);
    area->ensureWidgetVisible(body, 0, 0);
    s.settle();
    // What the window shows of the rows on screen.
    const auto shownRows = [&] {
        const QRect visible = body->visibleRegion().boundingRect();
        const QPoint at = body->mapTo(body->window(), visible.topLeft());
        return QGuiApplication::primaryScreen()
            ->grabWindow(body->window()->winId(), at.x(), at.y(), visible.width(), visible.height())
            .toImage();
    };
    ASSERT_GT(body->visibleRegion().boundingRect().height(), 3 * body->rowRect(0).height());
    // A value typed on (its row's value changes, and the mean with every
    // row's last cell), taken back, a value added (the rows move), the new
    // one typed on, and one more of a value there (the rows stay, their
    // running totals change).
    for (const char* what : {"7", "back", ", 3", "1", ", 10"}) {
        const QImage before = shownRows();
        s.press(what);
        const QImage shown = shownRows();
        EXPECT_NE(shown, before) << what << ": the new figures show";
        s.tool().window()->repaint();
        EXPECT_TRUE(shown == shownRows()) << what << ": what the keystroke left is what a whole repaint shows";
    }
}

TEST(StatsTool, WorkingRowsWrapATextWiderThanItsCell) {
    TableBody body;
    body.setRows({{QStringLiteral("1"), QStringLiteral("2")}});
    body.resize(400, body.heightForWidth(400));
    const int oneLine = body.heightForWidth(400);
    const QString wide = QStringLiteral("123456789 ").repeated(6);
    body.setRows({{QStringLiteral("1"), wide}});
    EXPECT_GT(body.heightForWidth(400), oneLine) << "the long cell wraps";
    EXPECT_EQ(body.heightForWidth(4000), oneLine) << "and fits on one line where there is room";
    body.setRows({{QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("3"), QStringLiteral("4")}});
    EXPECT_EQ(body.heightForWidth(400), 2 * oneLine);
}

TEST(StatsTool, CardsFadeInOverTheirTimeWithMotion) {
    StatsScene s;
    test::MotionPrefs moving(true);
    s.cardsAppear(moving, QStringLiteral("1, 2, 2"));
    ASSERT_EQ(s.tool().cards().size(), 2);
    EXPECT_TRUE(s.tool().fading());
    EXPECT_EQ(s.tool().cards()[0]->opacity(), 0);
    s.frame(350);
    const double half = 1 - 0.5 * 0.5 * 0.5;
    EXPECT_NEAR(s.tool().cards()[0]->opacity(), half, 1e-9);
    EXPECT_NEAR(s.tool().cards()[1]->opacity(), half, 1e-9);
    // Typing on keeps the cards; they carry on fading rather than start again.
    s.typeList(QStringLiteral("1, 2, 2, 3"));
    EXPECT_NEAR(s.tool().cards()[0]->opacity(), half, 1e-9);
    s.frame(350);
    EXPECT_EQ(s.tool().cards()[0]->opacity(), 1);
    EXPECT_FALSE(s.tool().fading());
}

TEST(StatsTool, CardsFadeOnceWhenTheyAppearNotAtAChangeOfMode) {
    StatsScene s;
    test::MotionPrefs moving(true);
    s.cardsAppear(moving, QStringLiteral("1, 2, 2"));
    s.frame(700);
    ASSERT_FALSE(s.tool().fading());
    // The cards were shown before the switch: the new titles show at once.
    ASSERT_TRUE(s.set("mode", "grouped"));
    ASSERT_EQ(s.tool().cards().size(), 2);
    EXPECT_EQ(s.tool().cards()[0]->title(), QStringLiteral("Histogram"));
    EXPECT_FALSE(s.tool().fading());
    EXPECT_EQ(s.tool().cards()[0]->opacity(), 1);
    EXPECT_EQ(s.tool().cards()[1]->opacity(), 1);
    // Cards that come back after the placeholder fade in again.
    ASSERT_TRUE(s.set("mode", "list"));
    s.typeList(QString());
    EXPECT_TRUE(s.tool().cards().isEmpty());
    s.typeList(QStringLiteral("4"));
    EXPECT_TRUE(s.tool().fading());
    EXPECT_EQ(s.tool().cards()[0]->opacity(), 0);
    // A switch during the fade carries it on rather than starting again.
    s.frame(350);
    ASSERT_TRUE(s.set("mode", "table"));
    const double half = 1 - 0.5 * 0.5 * 0.5;
    EXPECT_NEAR(s.tool().cards()[0]->opacity(), half, 1e-9);
    s.frame(350);
    EXPECT_EQ(s.tool().cards()[1]->opacity(), 1);
    EXPECT_FALSE(s.tool().fading());
}

TEST(StatsTool, LabLoadsOnlyWhatMatches) {
    StatsScene s;
    ASSERT_TRUE(s.set("table", "1:3, 2 : 7, x:4, 3:9"));
    EXPECT_EQ(s.controlValue("table"), Json("1:3, 2:7, 3:9"));
    ASSERT_TRUE(s.set("table", "nothing here"));
    EXPECT_EQ(s.controlValue("table"), Json("1:3, 2:7, 3:9"));
    ASSERT_TRUE(s.set("classes", "10–19:4"));
    EXPECT_EQ(s.controlValue("classes"), Json("10-19:4"));
    // The list changes while the table is read.
    ASSERT_TRUE(s.set("mode", "table"));
    EXPECT_EQ(s.tool().removeButtons().size(), 3);
    ASSERT_TRUE(s.set("numbers", "5"));
    EXPECT_EQ(s.text("n"), QStringLiteral("19"));
    ASSERT_TRUE(s.set("mode", "list"));
    EXPECT_EQ(s.text("n"), QStringLiteral("1"));
    EXPECT_EQ(s.text("quartiles"), QStringLiteral("5 and 5, interquartile range 0"));
    EXPECT_EQ(s.tool().listField()->toPlainText(), QStringLiteral("5"));
    EXPECT_EQ(s.text("error"), QStringLiteral("nothing"));
}

TEST(StatsTool, DemonstrationsPlayToTheirEnds) {
    StatsScene s;
    // Every set is taken and every point finds its place on the screen.
    EXPECT_EQ(s.harness.replayDemos(), QStringList());
    test::expectDemoReadings(s,
                             {{{"mean", QStringLiteral("15 (Σfx ÷ Σf = 150 ÷ 10)")},
                               {"median", QStringLiteral("15")},
                               {"modal", QStringLiteral("15")},
                               {"mean", QStringLiteral("19 (Σfx ÷ Σf = 190 ÷ 10)")}},
                              {{"n", QStringLiteral("30")}, {"mean", QStringLiteral("3.1 (Σfx ÷ Σf = 93 ÷ 30)")},
                               {"median", QStringLiteral("3")}},
                              {{"n", QStringLiteral("40")}, {"mean", QStringLiteral("34.25 (Σfx ÷ Σf = 1370 ÷ 40)")},
                               {"modal", QStringLiteral("30–39, estimated mode 34.12")}}},
                             test::ReadingMatch::equals);
    EXPECT_TRUE(s.tiles().contains(QStringLiteral("Modal class: 30–39 (estimated mode 34.12)")));
}

TEST(StatsTool, CatalogueRowOpensTheToolAndItsTile) { test::expectToolAndTile<StatsTool>(QStringLiteral("stats"), &drawStatsTile); }

} // namespace
} // namespace qb::stats
