#include "quillbrook_desktop/screens/exam/school/school_texts.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/number_text.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/theme/palette.h"

#include <algorithm>

namespace qb {

namespace {

const QString kDot = QStringLiteral(" · ");

std::optional<QString> textOf(const Json& criteria, const char* key) {
    if (!criteria.is_object()) return std::nullopt;
    const auto found = criteria.find(key);
    if (found == criteria.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

bool flagOf(const Json& criteria, const char* key) {
    if (!criteria.is_object()) return false;
    const auto found = criteria.find(key);
    return found != criteria.end() && found->is_boolean() && found->get<bool>();
}

double ratio(double part, double whole) { return whole > 0 ? part / whole : 0; }

QString joinSentences(const QStringList& parts) { return parts.join(u' '); }

} // namespace

QString marksText(double marks) { return fixedText(marks, 1); }

QString percentText(double fraction) { return fixedText(fraction * 100, 0) + u'%'; }

QString openingDay(const QDateTime& now, const std::optional<QDateTime>& opensAt) {
    if (!opensAt) return QStringLiteral("today");
    // Both ends in Lagos time: the shift is the same for both, so the
    // count of whole days between them is too.
    const qint64 seconds = lagos(now).secsTo(lagos(*opensAt));
    const qint64 days = seconds > 0 ? seconds / 86400 : 0;
    if (days > 1) return QStringLiteral("in %1 days").arg(days);
    return days == 1 ? QStringLiteral("tomorrow") : QStringLiteral("today");
}

RowTexts testRow(const SchoolTest& test, bool canOpen, const QDateTime& now) {
    RowTexts row;
    row.subjectCode = test.subjectCode.value_or(QString());
    row.title = test.title;
    QStringList meta{test.kindLabel()};
    const QString window = windowText(test.opensAt, test.closesAt);
    if (!window.isEmpty()) meta.append(window);
    meta.append(testMeta(test, false));
    row.meta = meta.join(kDot);
    if (canOpen) row.status = {QStringLiteral("Open now"), 0xFF05603A, 0xFFECFDF3};
    else if (!test.questions) row.status = {QStringLiteral("Downloads at the next sync"), 0xFF3B4170, 0xFFF3F5FF};
    else
        row.status = {QStringLiteral("On this computer, opens ") + openingDay(now, test.opensAt), 0xFF05603A,
                      0xFFECFDF3};
    return row;
}

std::optional<PaperSplit> doneSplit(const DoneItem& item) {
    if (!item.result || !item.result->released || item.result->toMark < 1) return std::nullopt;
    if (!item.test || !item.test->questions) return std::nullopt;
    return PaperSplit::ofResult(*item.result, *item.test->questions, item.test->answerAny());
}

RowTexts doneRow(const DoneItem& item) {
    RowTexts row;
    row.subjectCode = item.test ? item.test->subjectCode.value_or(QString()) : QString();
    row.title = item.test ? item.test->title : QStringLiteral("A school test");
    QStringList meta;
    if (item.test && item.test->teacher && !item.test->teacher->trimmed().isEmpty()) meta.append(*item.test->teacher);
    if (item.time) meta.append(shortDate(lagos(*item.time)));
    if (item.result && item.result->attemptNo && *item.result->attemptNo > 1)
        meta.append(QStringLiteral("attempt %1").arg(*item.result->attemptNo));
    if (item.result && item.result->late) meta.append(QStringLiteral("handed in late"));
    row.meta = meta.join(kDot);

    const std::optional<PaperSplit> split = doneSplit(item);
    if (item.waiting)
        row.status = {QStringLiteral("Handed in · goes to your school at the next sync"), 0xFF1D3A8A, 0xFFEEF4FF};
    else if (item.refusal)
        row.status = {QStringLiteral("Not taken: ") + *item.refusal, 0xFFC01048, 0xFFFFF1F3};
    else if (!item.result)
        row.status = {QStringLiteral("Closed · not taken"), 0xFF5F6690, 0xFFF3F5FF};
    else if (split)
        row.status = {QStringLiteral("Objectives marked · theory with your teacher"), 0xFF6941C6, 0xFFF4F3FF};
    else if (item.result->released)
        row.status = {QStringLiteral("Result released"), 0xFF05603A, 0xFFECFDF3};
    else
        row.status = {QStringLiteral("Waiting for your teacher"), 0xFF3B4170, 0xFFF3F5FF};

    // Only waiting and refused hand-ins carry no result; a result's score
    // shows once it is released.
    if (!item.waiting && !item.refusal && item.result && item.result->released) {
        const SchoolResult& r = *item.result;
        if (split) row.score = QStringLiteral("%1/%2").arg(split->right).arg(split->objectives);
        else if (r.total) {
            if (r.inMarks()) row.score = marksText(r.marks.value_or(0)) + u'/' + marksText(r.marksTotal.value_or(0));
            else row.score = QStringLiteral("%1/%2").arg(r.correct.value_or(0)).arg(*r.total);
        }
    }
    return row;
}

QString storedLine(int count, const std::optional<QDateTime>& syncedAt, const QDateTime& now) {
    QString line = count == 0 ? QStringLiteral("No tests")
                   : count == 1 ? QStringLiteral("1 test")
                                : QStringLiteral("%1 tests").arg(count);
    line += QStringLiteral(" on this computer");
    line += syncedAt ? QStringLiteral(" · checked ") + ago(*syncedAt, now) : QStringLiteral(" · not checked yet");
    return line;
}

ServerWay serverWay(const std::optional<QString>& linkedSchool, std::optional<bool> reachable) {
    if (!linkedSchool) return {QStringLiteral("This computer takes its tests through Quillbrook online."), palette::hint};
    if (reachable == true)
        return {QStringLiteral("This computer takes its tests from ") + *linkedSchool +
                    QStringLiteral("'s exam server, even with no internet."),
                0xFF05603A};
    if (reachable == false)
        return {QStringLiteral("Linked to ") + *linkedSchool +
                    QStringLiteral("'s exam server, which did not answer: tests come through Quillbrook online until "
                                   "it does."),
                0xFFB54708};
    return {QStringLiteral("Linked to ") + *linkedSchool +
                QStringLiteral("'s exam server: this computer takes its tests from it once it answers."),
            palette::hint};
}

int storedCount(StudyApp& app) {
    const QList<SchoolTest> tests = app.school().tests();
    return int(std::count_if(tests.cbegin(), tests.cend(), [&](const SchoolTest& t) {
        return (t.questions || t.sealedPaper) && app.schoolStatus(t) != QLatin1String("closed");
    }));
}

QString runningLine(const Sitting& sitting, std::optional<qint64> minutesLeft) {
    int chosen = 0;
    for (const AnswerDraft& a : sitting.answers)
        if (a.chosenLabel && !a.chosenLabel->isEmpty()) ++chosen;
    QString line = QStringLiteral("Answered %1 of %2").arg(chosen).arg(sitting.questionIds.size());
    if (minutesLeft)
        line += QStringLiteral(" · %1 min left on the timer, which keeps running").arg(std::max<qint64>(0, *minutesLeft));
    return line;
}

QString openPill(const SchoolTest& test, const QDateTime& now) {
    QString pill = test.kindLabel().toUpper() + QStringLiteral(" · OPEN NOW");
    if (!test.closesAt) return pill;
    // A closing time alone reads as today's: another day is named.
    const bool today = lagos(*test.closesAt).date() == lagos(now).date();
    pill += QStringLiteral(" · CLOSES ") + (today ? clockTime(*test.closesAt) : whenText(*test.closesAt).toUpper());
    return pill;
}

QString openButton(const SchoolTest& test) {
    return test.isPractice() ? QStringLiteral("Start practising")
                             : QStringLiteral("Start the ") + test.kindLabel().toLower();
}

StartTexts startTexts(const SchoolTest& test, const ProctorSettings& proctor) {
    StartTexts t;
    const QString kind = test.kindLabel().toLower();
    t.title = QStringLiteral("Start ") + test.title + u'?';
    t.meta = testMeta(test);
    if (test.instructions && !test.instructions->trimmed().isEmpty()) t.instructions = test.instructions->trimmed();
    t.answerAny = test.answerAnyLine();
    if (proctor.sentence && !test.isPractice()) t.proctor = proctor.sentence;
    if (test.locked()) {
        t.lockHeading = QStringLiteral("This ") + kind + QStringLiteral(" is locked");
        t.closing = QStringLiteral("When it starts, it fills the screen until you hand in. You cannot minimise it or go "
                                   "to another program. If you leave it anyway, your paper is handed in at once.")
                    + QStringLiteral("\n\n")
                    + QStringLiteral("If you truly must leave, ask your teacher or school admin for a one-time code, "
                                     "and press \"Need to leave?\" first. The timer starts now and cannot pause; your "
                                     "paper is handed in when the time runs out.");
        t.startLabel = QStringLiteral("I understand: start");
    } else if (test.isPractice()) {
        t.closing = QStringLiteral("You see the answer and your teacher's working after each question.");
        if (test.durationMinutes >= 1) t.closing += QStringLiteral(" The timer starts now.");
        t.startLabel = QStringLiteral("Start");
    } else {
        t.closing = QStringLiteral("The timer starts now and cannot pause. The screen stays full screen until you hand "
                                   "in, and your paper is handed in when the time runs out.");
        t.startLabel = QStringLiteral("Start the ") + kind;
    }
    return t;
}

HandedInFacts handedInFacts(StudyApp& app, const Sitting& sitting) {
    HandedInFacts f;
    const Json& criteria = sitting.criteria;
    const QString kind = textOf(criteria, "school_kind").value_or(QStringLiteral("exam"));
    f.practice = kind == QLatin1String("practice");
    const QList<Question> questions = app.bank() ? app.bank()->loadMany(sitting.questionIds) : QList<Question>();
    int answered = 0;
    for (const qint64 id : sitting.questionIds) {
        const auto a = sitting.answers.constFind(id);
        if (a != sitting.answers.constEnd() && a->answered()) ++answered;
    }
    SchoolStore& store = app.school();
    const std::optional<QString> uuid = textOf(criteria, "assessment_uuid");
    f.waiting = uuid && store.pendingFor(*uuid) >= 1;
    if (uuid) f.test = store.test(*uuid);
    f.release = f.practice ? QStringLiteral("immediate")
                : f.test   ? f.test->resultsRelease()
                           : QStringLiteral("manual");
    std::optional<SchoolResult> result;
    if (uuid)
        for (const SchoolResult& r : store.results(*uuid))
            if (r.id == sitting.id && r.released) {
                result = r;
                break;
            }
    std::optional<PaperSplit> split;
    if (result && f.test && f.test->questions)
        split = PaperSplit::ofResult(*result, *f.test->questions, f.test->answerAny());
    else if (criteria.is_object() && criteria.contains("marked_here"))
        split = PaperSplit::fromJson(criteria["marked_here"]);
    f.counting = split ? *split : PaperSplit::atHandIn(questions, sitting, f.test ? f.test->answerAny() : 0);
    f.theory = f.counting->theory;
    f.showScore = f.release == QLatin1String("immediate") && split && split->objectives >= 1;
    f.canPractise = f.practice && f.test && !app.schoolBlocker(*f.test);

    if (f.showScore) {
        f.fraction = ratio(split->right, split->objectives);
        f.bigText = QString::number(split->right);
        f.smallText = QStringLiteral("of %1 ").arg(split->objectives)
                      + (f.theory == 0 ? QStringLiteral("right") : QStringLiteral("objectives"));
    }
    f.label = (kind == QLatin1String("test") ? QStringLiteral("TEST")
               : f.practice                  ? QStringLiteral("PRACTICE")
                                             : QStringLiteral("EXAMINATION"))
              + QStringLiteral(" · HANDED IN");
    f.heading = f.practice ? QStringLiteral("Practice done") : QStringLiteral("Handed in");

    QStringList s;
    if (flagOf(criteria, "left_window"))
        s.append(QStringLiteral("You left the exam window, so it was handed in for you (this test is locked)."));
    if (sitting.timeUp) s.append(QStringLiteral("The time ran out, so it was handed in for you."));
    s.append(QStringLiteral("You answered %1 of %2.").arg(answered).arg(sitting.questionIds.size()));
    if (f.showScore && f.theory >= 1)
        s.append(QStringLiteral("Your objective score is here now; the theory goes to your teacher to mark, and your "
                                "full score comes when it is marked."));
    if (f.release == QLatin1String("immediate") && !f.showScore && f.counting->objectives >= 1)
        s.append(f.waiting ? QStringLiteral("Your objective score comes when this computer next reaches your school.")
                           : QStringLiteral("Your objective score comes when your school has marked it."));
    if (!f.showScore && f.practice && f.theory >= 1)
        s.append((f.theory == 1 ? QStringLiteral("One written answer goes")
                                : QStringLiteral("%1 written answers go").arg(f.theory))
                 + QStringLiteral(" to your teacher to mark."));
    if (f.release == QLatin1String("manual"))
        s.append(QStringLiteral("Your teacher releases the results; they will be on School Tests."));
    if (f.release == QLatin1String("after_close"))
        s.append(QStringLiteral("Your results come when it closes; they will be on School Tests."));
    f.sentences = joinSentences(s);
    f.status = f.waiting ? QStringLiteral("Kept safe on this computer. It goes to your school at the next sync.")
                         : QStringLiteral("Your school has it.");
    return f;
}

SchoolResultFacts resultFacts(StudyApp& app, const SchoolResult& r) {
    SchoolResultFacts f;
    f.test = app.school().test(r.testUuid);
    if (r.toMark >= 1 && f.test && f.test->questions)
        f.split = PaperSplit::ofResult(r, *f.test->questions, f.test->answerAny());
    if (f.split) {
        f.fraction = ratio(f.split->right, f.split->objectives);
        f.bigText = QString::number(f.split->right);
        f.smallText = QStringLiteral("of %1 objectives").arg(f.split->objectives);
    } else if (r.inMarks()) {
        f.fraction = ratio(r.marks.value_or(0), r.marksTotal.value_or(0));
        f.bigText = marksText(r.marks.value_or(0));
        f.smallText = QStringLiteral("of ") + marksText(r.marksTotal.value_or(0)) + QStringLiteral(" marks");
    } else {
        f.fraction = ratio(r.correct.value_or(0), r.total.value_or(0));
        f.bigText = QString::number(r.correct.value_or(0));
        f.smallText = QStringLiteral("of %1 right").arg(r.total.value_or(0));
    }
    f.title = (f.test ? f.test->title : QStringLiteral("School test")) + QStringLiteral(" · result");
    f.label = f.test ? f.test->kindLabel().toUpper() : QStringLiteral("SCHOOL TEST");
    if (f.test && f.test->teacher && !f.test->teacher->trimmed().isEmpty())
        f.label += kDot + f.test->teacher->toUpper();
    f.percent = percentText(f.fraction);
    f.subjectCode = f.test ? f.test->subjectCode.value_or(QString()) : QString();

    QStringList s;
    if (r.submittedAt) s.append(QStringLiteral("Handed in ") + whenText(*r.submittedAt) + u'.');
    if (r.late) s.append(QStringLiteral("It was handed in after the time."));
    if (f.split)
        s.append(QStringLiteral("Your objective score; the theory is with your teacher, and your full score comes when "
                                "it is marked."));
    else if (r.toMark >= 1) {
        const bool one = r.toMark == 1;
        s.append((one ? QStringLiteral("One written answer is") : QStringLiteral("%1 written answers are").arg(r.toMark))
                 + QStringLiteral(" still being marked; ") + (one ? QStringLiteral("it counts") : QStringLiteral("they count"))
                 + QStringLiteral(" once your teacher marks ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
                 + u'.');
    }
    if (r.attemptNo && *r.attemptNo > 1) s.append(QStringLiteral("Attempt %1.").arg(*r.attemptNo));
    f.sentences = joinSentences(s);
    return f;
}

QColor ringColour(double fraction) {
    if (fraction >= 0.7) return QColor::fromRgba(0xFF6CE9A6);
    if (fraction >= 0.5) return QColor::fromRgba(0xFFFFB020);
    return QColor::fromRgba(0xFF4FA3FF);
}

TheoryTexts theoryTexts(const PaperSplit& split) {
    TheoryTexts t;
    t.heading = split.theoryMarked >= 1
                    ? QStringLiteral("Theory: %1 of %2 marked so far").arg(split.theoryMarked).arg(split.theoryAnswered)
                    : QStringLiteral("Theory: sent to your teacher for marking");
    t.note = QStringLiteral("It counts in your full score once your teacher marks it.");
    t.figures.append({QString::number(split.theory),
                      split.theory == 1 ? QStringLiteral("question") : QStringLiteral("questions")});
    t.figures.append({QString::number(split.theoryAnswered), QStringLiteral("answered")});
    t.figures.append({marksText(split.theoryWorth()), split.answerAny >= 1
                                                          ? QStringLiteral("marks (best %1 count)").arg(split.answerAny)
                                                          : QStringLiteral("marks")});
    if (split.theoryMarked >= 1) t.figures.append({marksText(split.theoryAwarded()), QStringLiteral("so far")});
    return t;
}

} // namespace qb
