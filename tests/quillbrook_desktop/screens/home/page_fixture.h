#pragma once

#include "../practice/practice_fixture.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/screen_host.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace qb::test {

// Biology (8) with four topics and 25 questions in topic 12 (800-824), one
// in each other topic (911, 913, 914), none from a past paper.
inline PackBuilder biologyPack() {
    PackBuilder pack(8);
    pack.subject(QStringLiteral("Biology"), QStringLiteral("biology"))
        .topic(11, QStringLiteral("Cells"))
        .topic(12, QStringLiteral("Ecology"))
        .topic(13, QStringLiteral("Genetics"))
        .topic(14, QStringLiteral("Plants"));
    for (int i = 0; i < 25; ++i) pack.question(choiceQuestion(800 + i, {12}));
    for (qint64 t : {11, 13, 14}) pack.question(choiceQuestion(900 + t, {t}));
    return pack;
}

// A student page on a real StudyApp signed in against the fake service,
// with Chemistry (7) and Biology (8) installed, under a ScreenHost with the
// preferences and the shell's Nav.
template <class Page>
class PageFixture : public ::testing::Test {
protected:
    // `progress` edits the service's progress (progressFixture) before sign-in.
    void open(std::function<void(Json&)> progress = {}) { openWith({practicePack(), biologyPack()}, std::move(progress)); }
    // The same with these packs installed, the page made by `make` (default
    // constructed without one).
    void openWith(const QList<PackBuilder>& packs, std::function<void(Json&)> progress,
                  std::function<Page*()> make = {}) {
        if (!packs.isEmpty()) session.install(packs);
        if (progress) {
            Json json = progressFixture(session.clock.nowUtc());
            progress(json);
            session.service.setProgress(json);
        }
        app = &session.signedIn();
        host = std::make_unique<ScreenHost>(*app);
        prefs = DeskPrefs::load(prefsDir.path());
        PrefsScope::provide(host.get(), prefs.get());
        NavScope::provide(host.get(), &nav);
        page = make ? make() : new Page;
        host->push(page);
        ScreenHost::settle();
    }
    void TearDown() override {
        host.reset();
        ScreenHost::settle();
    }
    void rebuild() {
        page->markNeedsRebuild();
        ScreenHost::settle();
    }
    QString label(const QString& name, QWidget* in = nullptr) const {
        auto* l = (in ? in : static_cast<QWidget*>(page))->template findChild<StyledLabel*>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    template <class T = QWidget>
    T* find(const QString& name, QWidget* in = nullptr) const {
        return (in ? in : static_cast<QWidget*>(page))->template findChild<T*>(name);
    }
    void tap(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        ScreenHost::settle();
    }

    StudySession session;
    StudyApp* app = nullptr;
    QTemporaryDir prefsDir;
    std::unique_ptr<DeskPrefs> prefs;
    Nav nav;
    std::unique_ptr<ScreenHost> host;
    Page* page = nullptr;
};

} // namespace qb::test
