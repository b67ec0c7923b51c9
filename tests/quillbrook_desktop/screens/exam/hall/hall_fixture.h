#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/app_lifecycle.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/screens/exam/hall/exam_pages.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/async.h"
#include "testkit/manual_tickers.h"
#include "testkit/qt_printing.h"
#include "testkit/recording_host.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QStrings in failure messages.

namespace qb::test {

// `count` questions of the paper from id `first`.
inline void addPaperQuestions(PackBuilder& pack, qint64 first, int count, qint64 paper) {
    for (int i = 0; i < count; ++i) pack.question(choiceQuestion(first + i, {1}, paper, i + 1));
}

// Each fixture installs its packs under a version of its own, so the
// process-wide paper lists (kept per subject and pack version) never carry
// one test's papers into another.
inline qint64 freshPackVersion() {
    static qint64 version = 100;
    return ++version;
}

// Past papers of every exam body, enough for a full UTME mock:
//   English (1)      JAMB 2020: 60
//   Mathematics (2)  WAEC 2021: 50, 2020: 60, 2019: 60, 2018: 20; JAMB 2019: 40
//   Physics (3)      NECO 2020: 40, 2019: 25; JAMB 2019: 50, 2015: 3
//   Chemistry (7)    WAEC 2000..2014, one question each; JAMB 2019: 40
//   Biology (8)      NECO 2018 Jun and Nov: 10 each
//   Basic Science (9) BECE 2019: 5
inline QList<PackBuilder> hallPacks(bool withJamb = true, bool withEnglish = true) {
    const qint64 v = freshPackVersion();
    QList<PackBuilder> packs;
    if (withEnglish) {
        PackBuilder english(1, QStringLiteral("full"), v);
        english.subject("Use of English", "english").topic(1, "Lexis");
        if (withJamb) {
            english.paper(10, "JAMB", 2020);
            addPaperQuestions(english, 1001, 60, 10);
        } else {
            english.paper(11, "WAEC", 2020);
            addPaperQuestions(english, 1001, 60, 11);
        }
        packs.append(english);
    }
    PackBuilder maths(2, QStringLiteral("full"), v);
    maths.subject("Mathematics", "mathematics").topic(1, "Algebra");
    maths.paper(201, "WAEC", 2021).paper(202, "WAEC", 2020).paper(203, "WAEC", 2019).paper(204, "WAEC", 2018);
    addPaperQuestions(maths, 2001, 50, 201);
    addPaperQuestions(maths, 2101, 60, 202);
    addPaperQuestions(maths, 2201, 60, 203);
    addPaperQuestions(maths, 2301, 20, 204);
    if (withJamb) {
        maths.paper(20, "JAMB", 2019);
        addPaperQuestions(maths, 2401, 40, 20);
    }
    packs.append(maths);

    PackBuilder physics(3, QStringLiteral("full"), v);
    physics.subject("Physics", "physics").topic(1, "Motion");
    physics.paper(301, "NECO", 2020).paper(302, "NECO", 2019);
    addPaperQuestions(physics, 3001, 40, 301);
    addPaperQuestions(physics, 3101, 25, 302);
    if (withJamb) {
        physics.paper(30, "JAMB", 2019).paper(31, "JAMB", 2015);
        addPaperQuestions(physics, 3201, 50, 30);
        addPaperQuestions(physics, 3301, 3, 31);
    }
    packs.append(physics);

    PackBuilder chemistry(7, QStringLiteral("full"), v);
    chemistry.subject("Chemistry", "chemistry").topic(1, "Acids");
    for (int i = 0; i < 15; ++i) {
        chemistry.paper(700 + i, "WAEC", 2000 + i);
        addPaperQuestions(chemistry, 7000 + i, 1, 700 + i);
    }
    if (withJamb) {
        chemistry.paper(70, "JAMB", 2019);
        addPaperQuestions(chemistry, 7101, 40, 70);
    }
    packs.append(chemistry);

    PackBuilder biology(8, QStringLiteral("full"), v);
    biology.subject("Biology", "biology").topic(1, "Cells");
    biology.paper(801, "NECO", 2018, QStringLiteral("Jun")).paper(802, "NECO", 2018, QStringLiteral("Nov"));
    addPaperQuestions(biology, 8001, 10, 801);
    addPaperQuestions(biology, 8101, 10, 802);
    packs.append(biology);

    PackBuilder basic(9, QStringLiteral("full"), v);
    basic.subject("Basic Science", "basic_science").topic(1, "Living things");
    basic.paper(901, "BECE", 2019);
    addPaperQuestions(basic, 9001, 5, 901);
    packs.append(basic);
    return packs;
}

// A student signed in with the hall's packs, under a screen host with the
// preferences and the shell's Nav; the exam pages it opens run on the
// session's clock, hand-fired tickers and a lifecycle set by hand.
class HallFixture : public ::testing::Test {
protected:
    // `level`: the student's class level ("SS2" by default); none leaves it out.
    void open(std::optional<QString> level = QStringLiteral("SS2"), QList<PackBuilder> packs = hallPacks()) {
        session.install(packs);
        app = &session.open();
        Json reply = session.routes->loginReply();
        if (level) reply["student"]["class_level"] = level->toStdString();
        else reply["student"].erase("class_level");
        runTask(app->acceptLogin(reply));
        runTask(app->sync());
        host = std::make_unique<ScreenHost>(*app);
        prefs = DeskPrefs::load(prefsDir.path());
        PrefsScope::provide(host.get(), prefs.get());
        NavScope::provide(host.get(), &nav);
        examPageOptions() = {ExamRoomOptions{&session.clock, tickers.factory(), &lifecycle},
                             PaperExamOptions{&session.clock, tickers.factory(), &lifecycle}};
    }
    void TearDown() override {
        host.reset();
        ScreenHost::settle();
        examPageOptions() = {};
        RecordingHost::drain();
    }

    template <class T = QWidget>
    T* find(const QString& name, QWidget* in = nullptr) const {
        return (in ? in : static_cast<QWidget*>(host.get()))->template findChild<T*>(name);
    }
    QString text(const QString& name, QWidget* in = nullptr) const {
        auto* label = find<QLabel>(name, in);
        return label ? label->text() : QStringLiteral("<none>");
    }
    void tap(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        ScreenHost::settle();
    }
    QStringList toasts() const {
        QStringList shown;
        for (QLabel* label : host->findChildren<QLabel*>(QStringLiteral("qbMessageToast"))) shown.append(label->text());
        return shown;
    }
    SubjectInfo subject(qint64 id) { return StudySession::subject(*app, id); }

    RecordingHost window;
    StudySession session;
    StudyApp* app = nullptr;
    QTemporaryDir prefsDir;
    std::unique_ptr<DeskPrefs> prefs;
    Nav nav;
    ManualTickers tickers;
    ManualLifecycle lifecycle;
    std::unique_ptr<ScreenHost> host;
};

} // namespace qb::test
