#include "quillbrook/app/study_app.h"
#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/screens/settings/family_page.h"
#include "quillbrook_desktop/screens/settings/settings_page.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/update/check_for_updates_button.h"
#include "quillbrook_desktop/widgets/about_panel.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/fake_http_server.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"
#include "testkit/test_keys.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qb;
using namespace qb::test;

namespace {

QString textOf(QWidget* root, const QString& name) {
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

class SettingsPageTest : public testing::Test {
protected:
    void SetUp() override {
        app_ = &session_.signedIn();
        host_ = std::make_unique<ScreenHost>(*app_);
        prefs_ = DeskPrefs::load(session_.path("prefs"));
        PrefsScope::provide(host_.get(), prefs_.get());
        AccountManagerOptions options;
        options.serviceUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
        accounts_ = std::make_unique<AccountManager>(session_.path("accounts"), session_.keystore,
                                                     serviceSigningKey().publicKey, options);
        AccountScope::provide(host_.get(), accounts_.get());
        WebLinks::setLauncher([this](const QUrl& url) {
            opened_.append(url.toString());
            return true;
        });
    }
    void TearDown() override {
        WebLinks::setLauncher(nullptr);
        host_.reset();
    }

    SettingsPage* open() {
        auto* page = new SettingsPage(session_.clock);
        host_->push(page);
        ScreenHost::settle();
        return page;
    }

    StudySession session_;
    StudyApp* app_ = nullptr;
    std::unique_ptr<DeskPrefs> prefs_;
    std::unique_ptr<AccountManager> accounts_;
    std::unique_ptr<ScreenHost> host_;
    QStringList opened_;
};

} // namespace

TEST(SettingsTexts, Initials) {
    EXPECT_EQ(SettingsPage::initials(std::nullopt), "S");
    EXPECT_EQ(SettingsPage::initials(QStringLiteral("   ")), "S");
    EXPECT_EQ(SettingsPage::initials(QStringLiteral("ada  lovelace byron")), "AL");
    EXPECT_EQ(SettingsPage::initials(QStringLiteral(" bola ")), "B");
}

TEST(SettingsTexts, ExamsSyncAndPastQuestions) {
    EXPECT_EQ(SettingsPage::examsText({}), "None set");
    Countdown waec;
    waec.label = "WASSCE";
    waec.days = 40;
    Countdown utme;
    utme.label = "UTME";
    utme.days = 12;
    EXPECT_EQ(SettingsPage::examsText({waec, utme}), "WASSCE (40 days) · UTME (12 days)");

    const QDateTime now(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    const QDateTime earlier = now.addSecs(-3 * 3600);
    EXPECT_EQ(SettingsPage::syncStatusText(SyncStatus::syncing, std::nullopt, 0.416, earlier, now),
              "Syncing · starting · 42%");
    EXPECT_EQ(SettingsPage::syncStatusText(SyncStatus::syncing, QStringLiteral("sending your answers"), 0, {}, now),
              "Syncing · sending your answers · 0%");
    EXPECT_EQ(SettingsPage::syncStatusText(SyncStatus::offline, {}, 0, std::nullopt, now), "Offline");
    EXPECT_EQ(SettingsPage::syncStatusText(SyncStatus::offline, {}, 0, earlier, now), "Offline · last synced 3 h ago");
    EXPECT_EQ(SettingsPage::syncStatusText(SyncStatus::idle, {}, 0, std::nullopt, now), "Not synced yet");
    EXPECT_EQ(SettingsPage::syncStatusText(SyncStatus::error, {}, 0, earlier, now), "Last synced 3 h ago");

    EXPECT_EQ(SettingsPage::waitingText(0), "Nothing");
    EXPECT_EQ(SettingsPage::waitingText(3), "3");
    EXPECT_EQ(SettingsPage::offlineUntilText(std::nullopt), "—");
    EXPECT_EQ(SettingsPage::offlineUntilText(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)), "Wed 1 Apr");

    EXPECT_EQ(SettingsPage::packStatusText(PackStatus::idle, 0, 0, 0, 1), "1 subject on this computer");
    EXPECT_EQ(SettingsPage::packStatusText(PackStatus::done, 0, 0, 0, 4), "4 subjects on this computer");
    EXPECT_EQ(SettingsPage::packStatusText(PackStatus::idle, 0, 0, 0, 0),
              "Not on this computer yet. Your school tests work without them.");
    EXPECT_EQ(SettingsPage::packStatusText(PackStatus::downloading, 0.5, 1, 3, 0),
              "Downloading · 50% · 1 of 3 subjects");
}

TEST_F(SettingsPageTest, ShowsTheSignedInStudentAndTheComputer) {
    SettingsPage* page = open();
    ASSERT_TRUE(app_->student());
    EXPECT_EQ(textOf(page, "settingsName"), app_->student()->name);
    EXPECT_EQ(textOf(page, "settingsDataFolder"),
              "Your subjects are stored here encrypted. Your data folder is " + app_->accountFolder() + ".");
    EXPECT_EQ(textOf(page, "settingsInstalledValue"), "0 subjects");
    EXPECT_EQ(textOf(page, "settingsPackStatus"), "Not on this computer yet. Your school tests work without them.");
    EXPECT_EQ(page->findChild<QPushButton*>("settingsDownloadPacks")->text(), "Download past questions");
    EXPECT_EQ(textOf(page, "settingsWaitingValue"), "Nothing");
    EXPECT_TRUE(app_->lastSyncedAt());
    EXPECT_EQ(textOf(page, "settingsSyncStatus"), "Last synced just now");
    EXPECT_EQ(textOf(page, "settingsOfflineUntilValue"), SettingsPage::offlineUntilText(app_->lastSyncedAt()));
    EXPECT_NE(page->findChild<CheckForUpdatesButton*>(), nullptr);
    EXPECT_NE(page->findChild<AboutPanel*>(), nullptr);
    EXPECT_EQ(textOf(page, "aboutTitle"), "Quillbrook 0.9.43");

    QTest::mouseClick(page->findChild<QPushButton*>("settingsPasswordAction"), Qt::LeftButton);
    EXPECT_EQ(opened_, QStringList{WebLinks::sitePage("/me")});
}

TEST_F(SettingsPageTest, TextSizeSelectsOnlyAnExactScaleAndSavesTheChoice) {
    // A scale the settings do not offer (brought into their range, not onto a
    // step) selects no segment.
    prefs_->update({.textScale = 1.05});
    SettingsPage* page = open();
    for (const char* name : {"textSizeSmall", "textSizeNormal", "textSizeLarge"})
        EXPECT_FALSE(page->findChild<QPushButton*>(name)->isChecked()) << name;
    QTest::mouseClick(page->findChild<QPushButton*>("textSizeLarge"), Qt::LeftButton);
    ScreenHost::settle();
    EXPECT_DOUBLE_EQ(prefs_->textScale(), 1.15);
    EXPECT_TRUE(page->findChild<QPushButton*>("textSizeLarge")->isChecked());
    EXPECT_FALSE(page->findChild<QPushButton*>("textSizeNormal")->isChecked());
    QFile saved(prefs_->file());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\"text_scale\":1.15"));

    page->findChild<QCheckBox*>("settingsAnimations")->click();
    ScreenHost::settle();
    EXPECT_FALSE(prefs_->animations());
}

TEST_F(SettingsPageTest, FamilyPageOpensTheParentsPage) {
    auto* page = new FamilyPage;
    host_->push(page);
    ScreenHost::settle();
    QTest::mouseClick(page->findChild<QPushButton*>("familyOpenWebsite"), Qt::LeftButton);
    EXPECT_EQ(opened_, QStringList{WebLinks::sitePage("/parents")});
}
