#include "quillbrook_desktop/screens/home/progress_page.h"

#include "page_fixture.h"
#include "quillbrook_desktop/screens/home/home_art.h"
#include "quillbrook_desktop/screens/home/home_page.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/subjects/subjects_page.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>

namespace qb {
namespace {

TEST(ProgressTexts, StreakAndFigures) {
    EXPECT_EQ(streakDays(1), "1 day");
    EXPECT_EQ(streakDays(0), "0 days");
    EXPECT_EQ(streakCaption({4, 9, 2, false}), "streak · longest 9 · 2 freeze");
    EXPECT_EQ(streakCaption({4, 9, 0, false}), "streak · longest 9");

}

TEST(ProgressTexts, ChipFills) {
    const Rules rules;
    auto alpha55 = [](QRgb rgb) {
        QColor c = QColor::fromRgba(rgb);
        c.setAlphaF(0.55);
        return c;
    };
    struct Case {
        const char* results;
        QColor fill;
        QColor border;
    } const cases[] = {
        {"", Qt::white, QColor::fromRgba(0xFFD7DCF0)},
        {"1111", Qt::white, QColor()},        // fewer than five answers
        {"11110", alpha55(0xFFFFC21A), QColor()}, // 0.8: aced
        {"1111000", alpha55(0xFFB9BFDA), QColor()}, // 0.57: not yet
        {"11111100", alpha55(0xFFFF9F0A), QColor()}, // 0.75: nearly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.results);
        const ChipLook look = chipLook(QString::fromLatin1(c.results), rules);
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.border, c.border);
    }
}

SummaryWeek week(int day, std::optional<double> accuracy) {
    return {QDateTime(QDate(2026, 1, day), QTime(0, 0), Qt::UTC), accuracy, 10};
}

TEST(WeeksChart, TheLastWeeksLabelStaysInsideTheChart) {
    // "this week" is centred under the last point, 8 px from the right edge:
    // drawn on a wider image, nothing of it may land past the chart's width.
    WeeksChart chart;
    for (int i = 0; i < 4; ++i) chart.weeks.append(week(1 + 7 * i, 0.6));
    const QSizeF size(400, 200);
    QImage image(500, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintWeeks(painter, size, chart);
    }
    int past = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = int(size.width()); x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++past;
    EXPECT_EQ(past, 0) << "the label runs past the chart's right edge";
}

TEST(WeeksChart, TheGuidesLabelsStayInsideTheChartAtEveryTextSize) {
    // Painted 100 px in from the left of a wider image: nothing may land
    // left of the chart ("Nearly 65" losing its "N" at large text).
    WeeksChart chart;
    chart.ace = 0.8;
    chart.nearly = 0.65;
    for (int i = 0; i < 4; ++i) chart.weeks.append(week(1 + 7 * i, 0.7));
    for (const double scale : {1.0, 1.15, 1.3}) {
        TextScale::instance().set(scale);
        QImage image(500, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.translate(100, 0);
            paintWeeks(painter, QSizeF(400, 200), chart);
        }
        int before = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 100; ++x)
                if (qAlpha(image.pixel(x, y)) > 0) ++before;
        EXPECT_EQ(before, 0) << "text ×" << scale;
    }
    TextScale::instance().set(1.0);
}

TEST(WeeksChart, Geometry) {
    const QSizeF size(600, 260);
    EXPECT_EQ(weeksPlot(size), QRectF(64, 8, 528, 226));
    EXPECT_DOUBLE_EQ(weeksY(1.0, 260), 8);
    EXPECT_DOUBLE_EQ(weeksY(0.3, 260), 234);
    EXPECT_DOUBLE_EQ(weeksY(0.25, 260), 234); // below the floor: on the bottom edge
    EXPECT_DOUBLE_EQ(weeksY(0.65, 260), 8 + 226 * 0.5);
    EXPECT_EQ(thresholdLabel("Aced", 0.8), "Aced 80");
    EXPECT_EQ(thresholdLabel("Nearly", 0.65), "Nearly 65");

    WeeksChart one;
    one.weeks = {week(5, 0.9)};
    const QList<WeekLabel> single = weekLabels(one, size);
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(single[0].x, 64);
    EXPECT_EQ(single[0].text, "this week");
    ASSERT_EQ(weekPoints(one, size).size(), 1);
    EXPECT_EQ(weekPoints(one, size)[0].at.x(), 64);

    WeeksChart eight;
    for (int i = 0; i < 8; ++i) eight.weeks.append(week(1 + 3 * i, i == 3 ? std::nullopt : std::optional(0.5)));
    QList<int> indices;
    QStringList texts;
    for (const WeekLabel& l : weekLabels(eight, size)) {
        indices.append(l.index);
        texts.append(l.text);
    }
    EXPECT_EQ(indices, (QList<int>{0, 2, 4, 6, 7}));
    EXPECT_EQ(texts, (QStringList{"1 Jan", "7 Jan", "13 Jan", "19 Jan", "this week"}));
    // A week without accuracy keeps its x but has no point.
    const QList<WeekPoint> points = weekPoints(eight, size);
    EXPECT_EQ(points.size(), 7);
    EXPECT_EQ(points[3].index, 4);
    EXPECT_DOUBLE_EQ(points[3].at.x(), 64 + 4 * 528.0 / 7);
    // Rising: at t = 0 every point lies on the floor.
    eight.t = 0;
    for (const WeekPoint& p : weekPoints(eight, size)) EXPECT_DOUBLE_EQ(p.at.y(), 234);
}

TEST(WeeksChart, Painted) {
    WeeksChart chart;
    chart.weeks = {week(5, 0.25)};
    QImage image(600, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintWeeks(p, QSizeF(600, 260), chart);
    p.end();
    // The single point at x = 64 on the bottom edge: white inside, a blue ring.
    EXPECT_EQ(QColor(image.pixel(64, 234)), QColor(Qt::white));
    const QColor ring = image.pixelColor(64 + 5, 234);
    EXPECT_GT(ring.blue(), 200);
    EXPECT_LT(ring.red(), 80);
    // The ace line is dashed: 6 on, 6 off from x = 64.
    const int aceY = int(weeksY(0.8, 260));
    EXPECT_GT(qAlpha(image.pixel(67, aceY)), 60);
    EXPECT_EQ(qAlpha(image.pixel(73, aceY)), 0);
    EXPECT_GT(qAlpha(image.pixel(79, aceY)), 60);
    // The guide labels stand left of x = 56, clear of the plot.
    bool inked = false;
    for (int x = 0; x < 56; ++x) inked = inked || qAlpha(image.pixel(x, aceY)) > 0;
    EXPECT_TRUE(inked);
    for (int y = 0; y < 226; ++y) EXPECT_EQ(qAlpha(image.pixel(58, y)), 0) << y; // above the dot at (64, 234)
}

class ProgressPageTest : public test::PageFixture<ProgressPage> {
protected:
    QString value(const QString& card) { return label("statValue", find(card)); }
};

TEST_F(ProgressPageTest, WithoutASummaryLocalFiguresOnly) {
    open([](Json& json) { json.erase("summary"); });
    EXPECT_EQ(value("statWeek"), "—");
    EXPECT_EQ(value("statDays"), "— of 7");
    EXPECT_EQ(find("dayBars")->property("green").toInt(), 0);
    EXPECT_EQ(value("statStreak"), "4 days");
    EXPECT_EQ(label("statCaption", find("statStreak")), "streak · longest 9 · 1 freeze");
    EXPECT_EQ(label("chartNote"), "Sync once and your weeks show here.");
    // Chemistry locally: 8 of 14 pooled, not yet; Biology not started.
    EXPECT_EQ(find("subjectRow:7")->findChild<AcePill*>("rowPill")->text(), "Not yet 57%");
    EXPECT_EQ(find("subjectRow:8")->findChild<AcePill*>("rowPill")->text(), "Not started");
    EXPECT_EQ(label("rowReadiness", find("subjectRow:8")), "");
    EXPECT_EQ(label("mapTitle"), "Topic map: Chemistry");
}

// Home's tile, My Subjects' row and My Progress's row of one subject, each
// read from a fresh page over the same session.
QStringList standingsShown(test::ScreenHost& host) {
    QStringList shown;
    const auto read = [&](QWidget* page, const QString& name, const char* pill) {
        host.push(page);
        test::ScreenHost::settle();
        QWidget* row = page->findChild<QWidget*>(name);
        auto* found = row ? row->findChild<AcePill*>(QLatin1String(pill)) : nullptr;
        shown << (found ? found->text() : QStringLiteral("<none>"));
        host.stack().pop();
        test::ScreenHost::settle();
    };
    read(new HomePage, QStringLiteral("subjectTile:7"), "tilePill");
    read(new SubjectsPage, QStringLiteral("subject:7"), "standing");
    read(new ProgressPage, QStringLiteral("subjectRow:7"), "rowPill");
    return shown;
}

TEST_F(ProgressPageTest, APracticePassMovesTheOneStandingEveryPageShows) {
    open();
    // The service's figures while they speak for all the work done.
    EXPECT_EQ(standingsShown(*host), (QStringList{"Nearly 62%", "Nearly 62%", "Nearly 62%"}));
    const QList<SummaryWeek> before = find<WeeksChartView>("weeksChart")->chart().weeks;

    // Five right answers on Equations, not yet taken by the service.
    session.routes->failSyncAfter(0);
    Sitting pass = test::practiceSitting(*app, {201, 203, 204, 205, 202});
    for (const qint64 id : pass.questionIds) {
        AnswerDraft& draft = pass.answerFor(id, 1, session.clock);
        draft.chosenLabel = QStringLiteral("B");
        draft.checked = true;
    }
    app->finish(pass);
    test::ScreenHost::settle();
    // Chemistry here: 8 of 14 before, and 5 more right (201 counts in both topics).
    EXPECT_EQ(standingsShown(*host), (QStringList{"Nearly 70%", "Nearly 70%", "Nearly 70%"}));

    // This week's point moves with the answers.
    rebuild();
    const QList<SummaryWeek> after = find<WeeksChartView>("weeksChart")->chart().weeks;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.last().questions, before.last().questions + 5);
    EXPECT_GT(*after.last().accuracy, *before.last().accuracy);
}

TEST_F(ProgressPageTest, ServiceFiguresFirstAndTheChosenSubject) {
    open([](Json& json) {
        json["summary"]["week"] = {{"days", 3}, {"questions", 46}};
        json["summary"]["subjects"] = {{{"id", 8}, {"state", "nearly"}, {"accuracy", 0.7}, {"readiness", 0.615},
                                        {"coverage", 0.4}}};
        json["summary"]["weeks"] = {{{"start", "2026-02-23"}, {"accuracy", 0.6}, {"questions", 40}}};
    });
    EXPECT_EQ(value("statWeek"), "46");
    EXPECT_EQ(value("statDays"), "3 of 7");
    EXPECT_EQ(find("dayBars")->property("green").toInt(), 3);
    EXPECT_EQ(find<WeeksChartView>("weeksChart")->chart().weeks.size(), 1);
    // Biology has the service's state (nearly) and comes first; its bar is the service's coverage.
    auto* biology = find("subjectRow:8");
    EXPECT_EQ(biology->findChild<AcePill*>("rowPill")->text(), "Nearly 70%");
    EXPECT_EQ(label("rowReadiness", biology), "est. 62%");
    EXPECT_EQ(biology->findChild<QWidget*>("coverageBar")->property("value").toDouble(), 0.4);
    EXPECT_EQ(label("mapTitle"), "Topic map: Biology");
    EXPECT_EQ(page->shownSubject(), 8);

    tap(find("subjectRow:7"));
    EXPECT_EQ(label("mapTitle"), "Topic map: Chemistry");
    // By rank: Equations (7 of 10, nearly) before Moles (4 answers, too few).
    QStringList chips;
    for (QAbstractButton* chip : find("topicChips")->findChildren<QAbstractButton*>()) chips.append(chip->text());
    EXPECT_EQ(chips, (QStringList{"Equations", "Moles"}));
    // A subject no longer listed falls back to the first.
    page->choose(99);
    test::ScreenHost::settle();
    EXPECT_EQ(page->shownSubject(), 8);

    tap(find<QAbstractButton>("openInStudy"));
    EXPECT_EQ(nav.current(), Section::study);
    EXPECT_EQ(nav.take<StudyPreset>(), (StudyPreset{8, std::nullopt}));
    tap(find<HoverLift>("mistakesCard"));
    EXPECT_EQ(nav.take<QString>(), "mistakes");

    tap(find<QAbstractButton>("topicChip:12"));
    ASSERT_NE(qobject_cast<PracticePage*>(host->top()), nullptr);
    const Sitting sitting = app->activeSitting().value();
    EXPECT_EQ(sitting.questionIds.size(), 20);
}

} // namespace
} // namespace qb
