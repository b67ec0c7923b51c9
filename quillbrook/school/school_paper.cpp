#include "quillbrook/school/school_paper.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/practice/answer_judge.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>

namespace qb {

namespace {
// Counts from a peer are taken only within this; anything else counts as 0.
constexpr qint64 kLargestPaperCount = 1'000'000;
} // namespace

namespace {

double sumBest(QList<double> values, int n) {
    if (n > 0 && n < values.size()) {
        std::sort(values.begin(), values.end(), std::greater<double>());
        values = values.mid(0, n);
    }
    double sum = 0;
    for (const double v : values) sum += v;
    return sum;
}

QString questionsText(int first, int last) {
    if (first == last) return QStringLiteral("question %1").arg(first);
    return QStringLiteral("questions %1–%2").arg(first).arg(last);
}

} // namespace

SchoolPaperLayout schoolPaperBlocks(const QList<SchoolQuestion>& questions, SeededRandom& random, bool optionShuffle,
                                    bool questionShuffle) {
    // Blocks in first-appearance order.
    QList<QList<SchoolQuestion>> blocks;
    QHash<QString, int> blockOfGroup;
    for (const SchoolQuestion& q : questions) {
        if (q.groupUuid && !q.groupUuid->isEmpty()) {
            const auto found = blockOfGroup.constFind(*q.groupUuid);
            if (found != blockOfGroup.constEnd()) {
                blocks[*found].append(q);
                continue;
            }
            blockOfGroup.insert(*q.groupUuid, int(blocks.size()));
        }
        blocks.append({q});
    }
    for (QList<SchoolQuestion>& block : blocks)
        std::stable_sort(block.begin(), block.end(), [](const SchoolQuestion& a, const SchoolQuestion& b) {
            if (!a.groupPosition) return false;
            if (!b.groupPosition) return true;
            return *a.groupPosition < *b.groupPosition;
        });

    if (questionShuffle) random.shuffle(blocks);
    const auto theoryOnly = [](const QList<SchoolQuestion>& block) {
        return std::all_of(block.cbegin(), block.cend(), [](const SchoolQuestion& q) { return q.isTheory(); });
    };
    std::stable_partition(blocks.begin(), blocks.end(), [&](const auto& block) { return !theoryOnly(block); });
    if (questionShuffle)
        for (QList<SchoolQuestion>& block : blocks)
            if (block.size() > 1 && block.first().shuffleWithinGroup) random.shuffle(block);

    SchoolPaperLayout layout;
    int position = 0;
    for (const QList<SchoolQuestion>& block : blocks) {
        const int first = position + 1;
        const int last = position + int(block.size());
        for (SchoolQuestion q : block) {
            ++position;
            if (q.instructionTemplate) {
                const bool grouped = q.groupUuid && !q.groupUuid->isEmpty();
                QString text = *q.instructionTemplate;
                text.replace(QStringLiteral("{questions}"),
                             grouped ? questionsText(first, last) : QStringLiteral("the questions that follow"));
                q.instruction = text;
            }
            layout.questions.append(q);
        }
    }
    for (const SchoolQuestion& q : layout.questions) {
        QStringList order;
        for (const SchoolOption& option : q.options) order.append(option.label);
        if (optionShuffle && !q.keepOptions) random.shuffle(order);
        layout.optionOrders.append(order);
    }
    return layout;
}

// ---- PaperSplit --------------------------------------------------------------

double PaperSplit::theoryWorth() const { return sumBest(theoryMarks, answerAny); }

double PaperSplit::theoryAwarded() const { return sumBest(awardedMarks, answerAny); }

Json PaperSplit::toJson() const {
    Json marks = Json::array();
    for (const double m : theoryMarks) marks.push_back(m);
    return Json{{"objectives", objectives}, {"right", right},          {"theory", theory},
                {"theory_answered", theoryAnswered}, {"theory_marks", marks}, {"answer_any", answerAny}};
}

std::optional<PaperSplit> PaperSplit::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto whole = [&](const char* key) {
        const auto it = value.find(key);
        if (it == value.end() || !it->is_number()) return 0;
        return int(intFromDouble(it->get<double>(), -kLargestPaperCount, kLargestPaperCount).value_or(0));
    };
    PaperSplit split;
    split.objectives = whole("objectives");
    split.right = whole("right");
    split.theory = whole("theory");
    split.theoryAnswered = whole("theory_answered");
    split.answerAny = whole("answer_any");
    if (const auto marks = value.find("theory_marks"); marks != value.end()) {
        if (marks->is_array()) {
            for (const Json& m : *marks)
                if (m.is_number() && std::isfinite(m.get<double>())) split.theoryMarks.append(m.get<double>());
        } else if (marks->is_number() && std::isfinite(marks->get<double>())) {
            split.theoryMarks.append(marks->get<double>());
        }
    }
    return split;
}

PaperSplit PaperSplit::atHandIn(const QList<Question>& questions, const Sitting& sitting, int answerAny) {
    PaperSplit split;
    split.answerAny = answerAny;
    for (const Question& q : questions) {
        const auto draft = sitting.answers.constFind(q.id);
        const AnswerDraft* answer = draft != sitting.answers.constEnd() ? &*draft : nullptr;
        if (q.kind == QLatin1String("theory")) {
            ++split.theory;
            split.theoryMarks.append(q.marks);
            if (answer && answer->answered()) ++split.theoryAnswered;
            continue;
        }
        ++split.objectives;
        if (AnswerJudge::judge(q, answer).value_or(false)) ++split.right;
    }
    return split;
}

PaperSplit PaperSplit::ofResult(const SchoolResult& result, const QList<SchoolQuestion>& questions, int answerAny) {
    PaperSplit split;
    split.answerAny = answerAny;
    QHash<QString, const SchoolAnswer*> answers;
    for (const SchoolAnswer& a : result.answers) answers.insert(a.questionKey, &a);
    for (const SchoolQuestion& q : questions) {
        const SchoolAnswer* a = answers.value(q.uuid, nullptr);
        if (q.isTheory()) {
            ++split.theory;
            split.theoryMarks.append(q.marks);
            if (a && ((a->chosen && !a->chosen->isEmpty()) || (a->text && !a->text->trimmed().isEmpty())))
                ++split.theoryAnswered;
            if (a && a->marks) {
                ++split.theoryMarked;
                split.awardedMarks.append(*a->marks);
            }
            continue;
        }
        ++split.objectives;
        if (a && a->correct.value_or(false)) ++split.right;
    }
    return split;
}

} // namespace qb
