#include "quillbrook_desktop/screens/practice/question_runner.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/practice/answer_judge.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"

#include <QHash>
#include <QKeyEvent>
#include <QStringList>

#include <algorithm>

namespace qb {

QString runnerKeyLabel(const QKeyEvent& event) {
    const int key = event.key();
    // Printable ASCII keys: Qt gives letters their upper-case code.
    if (key > Qt::Key_Space && key <= Qt::Key_AsciiTilde) return QString(QChar(key)).toUpper();
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace()) return text.toUpper();
    return {};
}

QuestionRunner::QuestionRunner(StudyApp& app, Sitting sitting, const Clock& clock, RunnerHost& host)
    : app_(app), s_(std::move(sitting)), clock_(clock), host_(host) {
    if (QuestionBank* bank = app_.bank()) questions_ = bank->loadMany(s_.questionIds);
    index_ = questions_.isEmpty() ? 0 : std::clamp(s_.position, 0, int(questions_.size()) - 1);
    shownAtMs_ = clock_.monotonicMs();
}

AnswerDraft& QuestionRunner::a() {
    const Question& question = q();
    return s_.answerFor(question.id, question.contentVersion, clock_);
}

bool QuestionRunner::feedbackEach() const {
    const auto it = s_.criteria.find("feedback");
    return !(it != s_.criteria.end() && it->is_string() && it->get<std::string>() == "end");
}

qint64 QuestionRunner::elapsedMs() const { return std::max<qint64>(0, clock_.monotonicMs() - shownAtMs_); }

bool QuestionRunner::onKey(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
    if (stopped()) return false;
    const int key = event.key();
    if (key == Qt::Key_Escape) {
        host_.leaveSitting();
        return true;
    }
    if (!host_.runnerKeysFocused()) return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (checked())
            next();
        else
            check();
        return true;
    }
    if (key == Qt::Key_Right) {
        if (!checked() && feedbackEach()) return false;
        next();
        return true;
    }
    const QString label = runnerKeyLabel(event);
    if (label.size() != 1) return false;
    if (label == QLatin1String("T")) {
        openTip();
        return true;
    }
    if (label == QLatin1String("R")) {
        host_.reportQuestion(q().id);
        return true;
    }
    const auto& options = q().options;
    if (std::any_of(options.begin(), options.end(), [&](const QuestionOption& o) { return o.label == label; })) {
        choose(label);
        return true;
    }
    return false;
}

void QuestionRunner::choose(const QString& label) {
    if (stopped() || checked()) return;
    a().chosenLabel = label;
    host_.runnerChanged();
    save();
}

void QuestionRunner::openTip() {
    if (stopped() || !q().tipQbm || tipShown_) return;
    tipShown_ = true;
    AnswerDraft& draft = a();
    if (!draft.checked) draft.tipUsed = true;
    host_.runnerChanged();
    save();
}

void QuestionRunner::check() {
    if (stopped()) return;
    AnswerDraft& draft = a();
    if (!draft.answered() || draft.checked) return;
    draft.checked = true;
    draft.right = AnswerJudge::judge(q(), &draft);
    draft.timeMs += elapsedMs();
    host_.runnerChanged();
    host_.focusRunnerKeys();
    save();
    if (!feedbackEach()) next();
}

void QuestionRunner::next() {
    if (stopped()) return;
    if (index_ < questions_.size() - 1) {
        ++index_;
        s_.position = index_;
        shownAtMs_ = clock_.monotonicMs();
        tipShown_ = false;
        host_.runnerChanged();
        save();
        return;
    }
    host_.finishSitting();
}

void QuestionRunner::skip() {
    if (stopped()) return;
    a().timeMs += elapsedMs();
    next();
}

void QuestionRunner::type(const QString& text) {
    if (stopped()) return;
    AnswerDraft& draft = a();
    const bool wasAnswered = draft.answered();
    draft.text = text;
    if (wasAnswered != draft.answered()) host_.runnerChanged();
    save();
}

void QuestionRunner::save() {
    if (ending_) return;
    app_.saveActive(s_);
    // The session keeps the school sitting on screen: take back its pause,
    // deadline and events.
    if (const Sitting* own = app_.schoolSitting(); own && own->id == s_.id) s_ = *own;
}

QString QuestionRunner::topicLine(const Question& question) const {
    const QList<SubjectInfo> subjects = app_.subjects();
    const auto subject = std::find_if(subjects.begin(), subjects.end(),
                                      [&](const SubjectInfo& s) { return s.subjectId == question.subjectId; });
    if (subject == subjects.end()) return {};
    AppCatalogueSource source(app_);
    QHash<qint64, QString> names;
    for (const TopicInfo& topic : Catalogue::shared().topics(source, *subject)) names.insert(topic.id, topic.name);
    QStringList line;
    for (const qint64 id : question.topicIds)
        if (const auto it = names.constFind(id); it != names.constEnd()) line.append(*it);
    return line.join(QStringLiteral(", "));
}

} // namespace qb
