#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/app_lifecycle.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "testkit/manual_tickers.h"
#include "testkit/recording_host.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>

namespace qb::test {

// `count` JAMB questions of the paper, ids from `first`, in `topic`.
inline void addQuestions(PackBuilder& pack, qint64 first, int count, qint64 paper, qint64 topic = 1) {
    for (int i = 0; i < count; ++i) pack.question(choiceQuestion(first + i, {topic}, paper, i + 1));
}

// Enough JAMB questions for a full UTME mock (60 + 3 x 40). English 1001
// has a passage, 1002 a passage of blanks under a title; Physics has a
// second JAMB paper (31) of three questions, 3101 with options A to E.
inline QList<PackBuilder> utmePacks() {
    PackBuilder english(1);
    english.subject("Use of English", "english").paper(10, "JAMB", 2020).topic(1, "Lexis");
    QuestionFixture passage = choiceQuestion(1001, {1}, 10, 1);
    passage.passageTitle = QStringLiteral("The river");
    passage.passageBody = QStringLiteral("The river rose in the night and the village woke to water.");
    passage.instruction = QStringLiteral("Read the passage and answer.");
    english.question(passage);
    QuestionFixture empty = choiceQuestion(1002, {1}, 10, 2);
    empty.passageTitle = QStringLiteral("Nothing here");
    empty.passageBody = QStringLiteral("   ");
    english.question(empty);
    addQuestions(english, 1003, 58, 10);

    PackBuilder maths(2);
    maths.subject("Mathematics", "mathematics").paper(20, "JAMB", 2019).topic(1, "Algebra");
    addQuestions(maths, 2001, 40, 20);

    PackBuilder physics(3);
    physics.subject("Physics", "physics").paper(30, "JAMB", 2019).paper(31, "JAMB", 2015).topic(1, "Motion");
    addQuestions(physics, 3001, 40, 30);
    QuestionFixture wide = choiceQuestion(3101, {1}, 31, 1);
    wide.options.append({QStringLiteral("D"), QStringLiteral("Four"), false, std::nullopt});
    wide.options.append({QStringLiteral("E"), QStringLiteral("Five"), false, std::nullopt});
    physics.question(wide);
    addQuestions(physics, 3102, 2, 31);

    PackBuilder chemistry(7);
    chemistry.subject("Chemistry", "chemistry").paper(70, "JAMB", 2019).topic(1, "Acids");
    addQuestions(chemistry, 7001, 40, 70);
    return {english, maths, physics, chemistry};
}

inline PaperInfo paperOf(StudyApp& app, qint64 subjectId, qint64 paperId) {
    for (const PaperInfo& p : app.bank()->papers(subjectId))
        if (p.paperId == paperId) return p;
    throw std::runtime_error("no such paper");
}

// A signed-in session with the UTME packs, a screen host, hand-fired tickers,
// a lifecycle set by hand and a recording window host.
class RoomFixture {
public:
    explicit RoomFixture(QList<PackBuilder> packs = utmePacks()) {
        session.install(packs);
        app = &session.signedIn();
        host = std::make_unique<ScreenHost>(*app);
    }
    ~RoomFixture() {
        host.reset();
        RecordingHost::drain();
    }

    Sitting fullMock() { return app->startUtme({2, 3, 7}, QStringLiteral("full")); }

    // Pushes a room for the sitting and lets its first frame run.
    JambExamScreen* open(const Sitting& sitting) {
        room = new JambExamScreen(sitting, ExamRoomOptions{&session.clock, tickers.factory(), &lifecycle});
        host->push(room);
        ScreenHost::settle();
        return room;
    }

    // A key press (or a repeat of one) where the keyboard focus is.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = host->focusWidget(); // the window's focus, active or not
        if (!target) target = host.get();
        QString text;
        if (k >= Qt::Key_A && k <= Qt::Key_Z && !(mods & Qt::ControlModifier)) text = QChar(k).toLower();
        QKeyEvent press(QEvent::KeyPress, k, mods, text, repeat);
        QApplication::sendEvent(target, &press);
        ScreenHost::settle();
    }

    // Ticks the room's clock: moves the session's clock on by a tick and fires.
    void tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            session.clock.advance(JambExamScreen::kTickMs);
            tickers.fire(JambExamScreen::kTickMs);
        }
        ScreenHost::settle();
    }

    // The active exam as stored.
    Sitting stored() { return app->activeExam().value(); }

    RecordingHost window;
    StudySession session;
    StudyApp* app = nullptr;
    std::unique_ptr<ScreenHost> host;
    ManualTickers tickers;
    ManualLifecycle lifecycle;
    JambExamScreen* room = nullptr;
};

} // namespace qb::test
