#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/async.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QLabel>
#include <QList>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {

// A signed-in student's screens in a 1280 x 800 window, with the browser
// and the video player replaced by recorders.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = &session.signedIn();
        prefs = DeskPrefs::load(session.path(QStringLiteral("prefs")));
        host = std::make_unique<ScreenHost>(*app);
        PrefsScope::provide(host.get(), prefs.get());
        WebLinks::setLauncher([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        setVideoPlayer([this](QWidget*, KbVideo video) -> QCoro::Task<void> {
            played.append(video);
            co_return;
        });
    }

    void TearDown() override {
        WebLinks::setLauncher(nullptr);
        setVideoPlayer(nullptr);
        host.reset();
    }

    // API requests to a path ending in `suffix`, in order.
    QList<FakeService::Logged> requestsTo(const QString& suffix) const {
        QList<FakeService::Logged> out;
        for (const auto& r : session.service.requests())
            if (r.path.endsWith(suffix)) out.append(r);
        return out;
    }

    // The text of the newest message toast, or empty.
    QString toast() const {
        const auto toasts = host->findChildren<QLabel*>(QStringLiteral("qbMessageToast"));
        return toasts.isEmpty() ? QString() : toasts.last()->text();
    }

    StudySession session;
    StudyApp* app = nullptr;
    std::unique_ptr<DeskPrefs> prefs;
    std::unique_ptr<ScreenHost> host;
    QList<QUrl> opened;
    QList<KbVideo> played;
};

} // namespace qb::test
