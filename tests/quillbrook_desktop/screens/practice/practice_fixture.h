#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/school/ticker.h"
#include "testkit/manual_tickers.h"
#include "testkit/study_session.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace qb::test {

// Chemistry (7) with five questions over two topics: 201 with a tip and a
// why-wrong note, 202 with a passage, 203 plain, 204 with options A to E,
// 205 with a summary and the working.
inline PackBuilder practicePack() {
    PackBuilder pack(7);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .paper(10, QStringLiteral("WAEC"), 2019)
        .topic(1, QStringLiteral("Equations"))
        .topic(2, QStringLiteral("Moles"));
    QuestionFixture q1 = choiceQuestion(201, {1, 2}, 10, 3);
    q1.tip = QStringLiteral("Count the atoms on each side.");
    q1.options[0].whyWrong = QStringLiteral("One is too few.");
    q1.summary = QStringLiteral("Two balances it.");
    q1.detailed = QStringLiteral("Write $2H_2 + O_2 \\to 2H_2O$ and count.");
    pack.question(q1);
    QuestionFixture q2 = choiceQuestion(202, {2});
    q2.passageTitle = QStringLiteral("The lab");
    q2.passageBody = QStringLiteral("A student heats copper carbonate in a test tube.");
    q2.instruction = QStringLiteral("Read the passage and answer.");
    pack.question(q2);
    pack.question(choiceQuestion(203, {1}));
    QuestionFixture q4 = choiceQuestion(204, {1});
    q4.options.append({QStringLiteral("D"), QStringLiteral("Four"), false, std::nullopt});
    q4.options.append({QStringLiteral("E"), QStringLiteral("Five"), false, std::nullopt});
    pack.question(q4);
    QuestionFixture q5 = choiceQuestion(205, {2});
    q5.detailed = QStringLiteral("The working.");
    pack.question(q5);
    return pack;
}

// A practice sitting over `ids` of Chemistry, stored as the active one.
inline Sitting practiceSitting(StudyApp& app, QList<qint64> ids, const QString& feedback = QStringLiteral("each")) {
    Sitting s;
    s.id = QStringLiteral("0190a3c0-0000-7000-8000-000000000001");
    s.mode = QStringLiteral("practice");
    s.title = QStringLiteral("Equations");
    s.startedAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    s.questionIds = std::move(ids);
    s.criteria = Json{{"subject_id", 7}, {"feedback", feedback.toStdString()}};
    app.saveActive(s);
    return s;
}

// Typed questions as a school sitting holds them (negative ids).
inline Question gapQuestion(qint64 id, QList<QString> accepted) {
    Question q;
    q.id = id;
    q.subjectId = 7;
    q.kind = QStringLiteral("gap");
    q.stemQbm = QStringLiteral("The symbol of sodium is ___.");
    q.acceptedAnswers = std::move(accepted);
    return q;
}

inline Question theoryQuestion(qint64 id, std::optional<QString> model) {
    Question q;
    q.id = id;
    q.subjectId = 7;
    q.kind = QStringLiteral("theory");
    q.marks = 5;
    q.stemQbm = QStringLiteral("Explain why copper carbonate turns black when heated.");
    q.detailedQbm = std::move(model);
    return q;
}

} // namespace qb::test
