#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/teacher/pages/settings/teacher_settings_page.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/widgets/about_panel.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/async.h"
#include "testkit/pack_builder.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/teacher_window_host.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(TeacherSettingsTexts, AvatarSyncLineAndPercent) {
    StaffInfo blank;
    blank.name = QStringLiteral("   ");
    StaffInfo ada;
    ada.name = QStringLiteral("  Ada Bello");
    EXPECT_EQ(TeacherSettingsPage::avatarLetter(std::nullopt), "?");
    EXPECT_EQ(TeacherSettingsPage::avatarLetter(blank), "?");
    EXPECT_EQ(TeacherSettingsPage::avatarLetter(ada), "A");

    const QDateTime now(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
    const QDateTime before = now.addSecs(-5 * 60);
    EXPECT_EQ(TeacherSettingsPage::syncLine(std::nullopt, true, 4, now), "Not synced yet.");
    EXPECT_EQ(TeacherSettingsPage::syncLine(before, true, 4, now),
              "Last saved on the school's exam server 5 min ago. It sends your work on to Quillbrook online when it "
              "is online.");
    EXPECT_EQ(TeacherSettingsPage::syncLine(before, false, 4, now), "Last synced 5 min ago. 4 changes wait to go up.");
    EXPECT_EQ(TeacherSettingsPage::syncLine(before, false, 0, now), "Last synced 5 min ago. Everything is up.");
    EXPECT_EQ(TeacherSettingsPage::syncLine(before, false, 1, now), "Last synced 5 min ago. 1 change waits to go up.");

    EXPECT_EQ(TeacherSettingsPage::percent(0.125), "13%"); // halves away from zero
    EXPECT_EQ(TeacherSettingsPage::percent(0.124), "12%");
    EXPECT_EQ(TeacherSettingsPage::percent(1), "100%");
}

TEST(TeacherSettingsTexts, WaitingLines) {
    const QString seventy(70, QLatin1Char('t'));
    struct Case {
        WaitingItem item;
        QString line;
        bool red;
    };
    const Case cases[] = {
        {{0, "Assessment", std::nullopt, seventy + "X"}, "Assessment: " + seventy + "… — goes up at the next sync", false},
        {{0, "Assessment", std::nullopt, seventy}, "Assessment: " + seventy + " — goes up at the next sync", false},
        // A character outside the basic plane counts as one and is never split.
        {{0, "Question", std::nullopt, QString(69, 't') + QString::fromUtf8("😀") + "X"},
         "Question: " + QString(69, 't') + QString::fromUtf8("😀") + "… — goes up at the next sync", false},
        {{0, "Question", QStringLiteral("No answer key."), "Q"},
         "Question: Q — the server did not accept it: No answer key.", true},
        {{1, "Assessment", std::nullopt, "Mock"},
         "Assessment: Mock — waits for one of its questions the server did not accept", true},
        {{2, "Assessment", std::nullopt, "Mock"},
         "Assessment: Mock — waits for 2 of its questions the server did not accept", true},
        // Its own refusal is what the line says.
        {{2, "Assessment", QStringLiteral("Closed."), "Mock"}, "Assessment: Mock — the server did not accept it: Closed.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(TeacherSettingsPage::waitingLine(c.item), c.line);
        EXPECT_EQ(TeacherSettingsPage::waitingRefused(c.item), c.red);
    }
}

class TeacherSettingsPageTest : public ::testing::Test, protected test::TeacherWindowHost {
protected:
    void SetUp() override {
        openHost();
        WebLinks::setLauncher([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
        page = new TeacherSettingsPage(host.get());
        host->resize(1100, 900);
        page->resize(1100, 900);
        host->show();
        settle();
    }
    void TearDown() override {
        WebLinks::setLauncher(nullptr);
        host.reset();
    }
    QString text(const QString& name) const {
        auto* label = page->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
    }
    QStringList waitingLines() const {
        QStringList out;
        if (auto* list = page->findChild<QWidget*>(QStringLiteral("teacherWaiting")))
            for (auto* label : list->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) out << label->text();
        return out;
    }
    QPushButton* syncButton() const { return page->findChild<QPushButton*>(QStringLiteral("teacherSyncNowButton")); }
    void setSubjects() {
        app->db()->setJson(QStringLiteral("subjects"),
                           Json{{"list", Json::array({Json{{"id", 7}, {"name", "Chemistry"}, {"code", "CHM"}},
                                                      Json{{"id", 8}, {"name", "Physics"}, {"code", "PHY"}}})}});
        app->notifyListeners();
        settle();
    }

    TeacherSettingsPage* page = nullptr;
    QStringList opened;
};

TEST_F(TeacherSettingsPageTest, AccountSyncAndAbout) {
    ASSERT_TRUE(app->account());
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("teacherAvatar"))->accessibleName(),
              app->account()->firstName().left(1));
    EXPECT_EQ(text("teacherName"), app->account()->name);
    EXPECT_EQ(text("teacherRole"), "Teacher · " + app->account()->schoolName);
    EXPECT_EQ(text("teacherSyncLine"), "Last synced just now. Everything is up.");
    EXPECT_TRUE(waitingLines().isEmpty());
    EXPECT_FALSE(page->findChild<QProgressBar*>(QStringLiteral("teacherSyncBar")));
    auto* about = page->findChild<AboutPanel*>();
    ASSERT_TRUE(about);
    bool versioned = false;
    for (auto* label : about->findChildren<QLabel*>()) versioned |= label->text().contains("0.9.43");
    EXPECT_TRUE(versioned);
    ASSERT_TRUE(page->findChild<QPushButton*>(QStringLiteral("teacherSignOut")));

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("teacherProfile")), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/me")) << opened[0].toStdString();
}

TEST_F(TeacherSettingsPageTest, ThirteenWaitingRecordsShowTwelveLinesAndTheRest) {
    // Titles of 71 characters show their first 70 and "…".
    QStringList titles;
    for (int i = 0; i < 13; ++i) {
        TAssessment a = test::teacherAssessment(QStringLiteral("w-%1").arg(i));
        a.title = QStringLiteral("Assessment %1 ").arg(i, 2, 10, QLatin1Char('0')).leftJustified(71, QLatin1Char('x'));
        app->saveAssessment(a);
        titles << a.title;
    }
    app->notifyListeners();
    settle();
    const QStringList lines = waitingLines();
    ASSERT_EQ(lines.size(), 1 + 12 + 1);
    EXPECT_EQ(lines.first(), "Waiting to go up");
    EXPECT_EQ(lines.last(), "and 1 more");
    for (int i = 1; i <= 12; ++i) {
        EXPECT_TRUE(lines[i].startsWith("Assessment: Assessment ")) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].endsWith("… — goes up at the next sync")) << lines[i].toStdString();
        EXPECT_EQ(lines[i].indexOf(QStringLiteral("…")), QStringLiteral("Assessment: ").size() + 70);
    }
    EXPECT_EQ(text("teacherSyncLine"), "Last synced just now. 13 changes wait to go up.");
}

// A notification that changes nothing shown keeps the page's widgets; one
// after a change shows it. Questions past the twelfth are counted, and their
// pictures never read.
TEST_F(TeacherSettingsPageTest, ANotificationRedrawsOnlyWhatChanged) {
    for (int i = 0; i < 14; ++i) {
        TQuestion q = test::teacherQuestion(QStringLiteral("p-%1").arg(i, 2, 10, QLatin1Char('0')));
        q.stem = QStringLiteral("![figure](asset:main)\nPictured question %1").arg(i);
        app->saveQuestion(q, QuestionImage{QByteArray(64 * 1024, char(i))});
    }
    app->notifyListeners();
    settle();
    QPointer<QWidget> body = page->findChild<QWidget*>(QStringLiteral("teacherSettingsBody"));
    ASSERT_TRUE(body);
    QStringList lines = waitingLines();
    ASSERT_EQ(lines.size(), 1 + 12 + 1);
    EXPECT_TRUE(lines[1].startsWith("Question: Pictured question ")) << lines[1].toStdString();
    EXPECT_EQ(lines.last(), "and 2 more");

    const int builds = page->rebuildCount();
    app->notifyListeners();
    settle();
    EXPECT_GT(page->rebuildCount(), builds);
    EXPECT_TRUE(body); // kept

    TAssessment a = test::teacherAssessment(QStringLiteral("w-new"));
    a.title = QStringLiteral("Mock examination");
    app->saveAssessment(a);
    settle();
    lines = waitingLines();
    ASSERT_EQ(lines.size(), 1 + 12 + 1);
    EXPECT_EQ(lines[1], "Assessment: Mock examination — goes up at the next sync");
    EXPECT_EQ(lines.last(), "and 3 more");
    EXPECT_EQ(text("teacherSyncLine"), "Last synced just now. 15 changes wait to go up.");
}

TEST_F(TeacherSettingsPageTest, AnAssessmentHeldByTwoRefusedQuestionsIsRed) {
    TAssessment a = test::teacherAssessment(QStringLiteral("held"));
    a.title = QStringLiteral("Mock");
    QStringList uuids;
    for (int i = 0; i < 2; ++i) {
        TQuestion q = app->newQuestion(7);
        q.stem = QStringLiteral("Stem %1").arg(i);
        app->saveQuestion(q);
        app->db()->refused(QStringLiteral("questions"), q.uuid, QStringLiteral("No key."));
        a.questions << QuestionRef::ofUuid(q.uuid);
    }
    app->saveAssessment(a);
    app->notifyListeners();
    settle();
    auto* list = page->findChild<QWidget*>(QStringLiteral("teacherWaiting"));
    ASSERT_TRUE(list);
    QLabel* held = nullptr;
    for (auto* label : list->findChildren<QLabel*>())
        if (label->text().startsWith("Assessment: Mock")) held = label;
    ASSERT_TRUE(held);
    EXPECT_EQ(held->text(), "Assessment: Mock — waits for 2 of its questions the server did not accept");
    EXPECT_TRUE(held->property("refused").toBool());
    const QStringList lines = waitingLines();
    EXPECT_TRUE(lines.contains("Question: Stem 0 — the server did not accept it: No key."));
}

TEST_F(TeacherSettingsPageTest, WhileASyncRunsTheButtonShowsItsShareAndIsDisabled) {
    QString during;
    bool enabledDuring = true;
    QString nowLine;
    double fraction = -1;
    session.routes->onSync = [&](const Json&) {
        settle();
        fraction = app->syncFraction();
        during = syncButton()->text();
        enabledDuring = syncButton()->isEnabled();
        nowLine = text("teacherSyncNow");
    };
    QTest::mouseClick(syncButton(), Qt::LeftButton);
    session.settle(*app);
    settle();
    ASSERT_GE(fraction, 0);
    EXPECT_EQ(during, "Syncing " + TeacherSettingsPage::percent(fraction));
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(nowLine.startsWith("Now: ")) << nowLine.toStdString();
    EXPECT_TRUE(nowLine.endsWith(" · " + TeacherSettingsPage::percent(fraction)));
    EXPECT_EQ(syncButton()->text(), "Sync now");
    EXPECT_TRUE(syncButton()->isEnabled());
}

TEST_F(TeacherSettingsPageTest, AProblemShowsWithItsDetail) {
    session.routes->answer = [](const Json&) {
        return std::optional(test::FakeService::Reply::json(Json{{"message", "The sync broke."}}, 500));
    };
    test::runTask(app->sync(false));
    settle();
    EXPECT_EQ(text("teacherSyncProblem"), "The sync broke.");
}

TEST_F(TeacherSettingsPageTest, ColumnsStandSideBySideOnlyAbove900) {
    auto* subjects = page->findChild<QWidget*>(QStringLiteral("teacherSubjectsPanel"));
    auto* account = page->findChild<QWidget*>(QStringLiteral("teacherAccountPanel"));
    ASSERT_TRUE(subjects && account);
    // The frame keeps 32 on each side.
    for (const auto& [width, beside] : {std::pair{900 + 64, false}, std::pair{901 + 64, true}}) {
        SCOPED_TRACE(width);
        page->resize(width, 900);
        settle();
        EXPECT_EQ(page->sideBySide(), beside);
        const QPoint s = subjects->mapTo(page, QPoint(0, 0));
        const QPoint a = account->mapTo(page, QPoint(0, 0));
        if (beside) {
            EXPECT_GT(s.x(), a.x() + account->width() - 1);
            EXPECT_EQ(s.y(), a.y());
        } else {
            EXPECT_EQ(s.x(), a.x());
            EXPECT_GT(s.y(), a.y());
        }
    }
}

TEST_F(TeacherSettingsPageTest, TextSizeAndAnimationsGoToThePreferences) {
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("textSizeLarge")), Qt::LeftButton);
    settle();
    EXPECT_EQ(prefs->textScale(), 1.15);
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("textSizeLarge"))->isChecked());
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("textSizeNormal"))->isChecked());
    const bool before = prefs->animations();
    page->findChild<QCheckBox*>(QStringLiteral("teacherAnimations"))->click();
    settle();
    EXPECT_EQ(prefs->animations(), !before);
}

TEST_F(TeacherSettingsPageTest, TickingASubjectDownloadsItsPack) {
    EXPECT_EQ(text("teacherNoSubjects"), "The list of subjects comes with the first sync.");
    test::PackBuilder pack(7);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .topic(1, QStringLiteral("Acids"))
        .simpleQuestion(101, QStringLiteral("What is an acid?"), {1});
    session.packs->publish(pack);
    setSubjects();
    auto row = [this](int id) { return page->findChild<QWidget*>(QStringLiteral("subject-%1").arg(id)); };
    ASSERT_TRUE(row(7) && row(8));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("teacherNoSubjects")));
    auto* tick = row(7)->findChild<QCheckBox*>(QStringLiteral("subjectTick"));
    EXPECT_EQ(tick->text(), "Chemistry");
    EXPECT_FALSE(tick->isChecked());

    bool sawBar = false;
    QObject::connect(app, &TeacherApp::changed, page, [&] {
        if (row(7) && row(7)->findChild<QProgressBar*>(QStringLiteral("subjectProgress"))) sawBar = true;
    });
    const int packLists = session.requestsTo("/packs");
    tick->click();
    EXPECT_EQ(app->downloadSubjects(), QSet<qint64>{7});
    session.settle(*app);
    settle();
    EXPECT_GT(session.requestsTo("/packs"), packLists);
    EXPECT_TRUE(sawBar);
    ASSERT_TRUE(row(7));
    EXPECT_TRUE(row(7)->findChild<QWidget*>(QStringLiteral("subjectInstalled")));
    EXPECT_FALSE(row(8)->findChild<QWidget*>(QStringLiteral("subjectInstalled")));
    EXPECT_TRUE(row(7)->findChild<QCheckBox*>(QStringLiteral("subjectTick"))->isChecked());

    row(7)->findChild<QCheckBox*>(QStringLiteral("subjectTick"))->click();
    EXPECT_TRUE(app->downloadSubjects().isEmpty());
    session.settle(*app);
}

} // namespace
} // namespace qb
