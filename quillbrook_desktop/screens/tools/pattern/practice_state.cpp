#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QRandomGenerator>

#include <stdexcept>

namespace qb {

namespace {
std::optional<std::uint64_t>& fixedSeed() {
    static std::optional<std::uint64_t> seed;
    return seed;
}
} // namespace

PracticeState::PracticeState(PracticeSetup setup, std::uint64_t seed, QObject* parent)
    : Notifier(parent), setup_(std::move(setup)), rng_(seed) {
    if (!setup_.next) throw std::invalid_argument("a practice needs its question maker");
    question_ = setup_.next(rng_, std::nullopt);
}

std::uint64_t PracticeState::openingSeed() {
    if (fixedSeed()) return *fixedSeed();
    return QRandomGenerator::global()->generate64();
}

bool PracticeState::judge(const QString& answer) const {
    if (setup_.check) return setup_.check(*question_, answer);
    if (question_->isChoice() || !question_->answer) return choiceCheck(answer, question_->correct);
    return numericCheck(answer, *question_->answer, setup_.tolerance);
}

void PracticeState::check() {
    if (setup_.readable && !setup_.readable(*question_, typed_)) {
        right_.reset();
        checked_.clear();
    } else {
        right_ = judge(typed_);
        checked_ = typed_;
    }
    notifyListeners();
}

void PracticeState::showMe() {
    shown_ = true;
    notifyListeners();
}

bool PracticeState::pick(const QString& option) {
    if ((picked_ && !setup_.openOptions) || !question_->choices || !question_->choices->contains(option)) return false;
    picked_ = option;
    right_ = judge(option);
    notifyListeners();
    return true;
}

void PracticeState::nextQuestion() {
    question_ = setup_.next(rng_, question_->kind);
    ++serial_;
    typed_.clear();
    checked_.clear();
    picked_.reset();
    right_.reset();
    shown_ = false;
    notifyListeners();
}

QString PracticeState::answerText() const {
    if (setup_.answerText) return setup_.answerText(*question_);
    return qb::answerText(*question_, setup_.places);
}

std::optional<bool> PracticeState::verdictOfShown() const {
    if (!right_) return std::nullopt;
    if (question_->isChoice() && picked_) return right_;
    // A verdict belongs to the text it was given for: once the field is
    // edited, its new text has none.
    if (typed_.trimmed() != checked_.trimmed()) return std::nullopt;
    return right_;
}

QString PracticeState::theirAnswer() const {
    const auto right = verdictOfShown();
    const QString verdict = right ? (*right ? QStringLiteral(", right") : QStringLiteral(", not right")) : QString();
    if (question_->isChoice()) return picked_ ? *picked_ + verdict : QStringLiteral("none yet");
    const QString text = typed_.trimmed();
    if (text.isEmpty()) return QStringLiteral("none yet");
    return text + verdict;
}

std::vector<LabReading> PracticeState::labReadings() const {
    const QString practise = lab_ids::kPractise.toString();
    std::vector<LabReading> readings;
    QString question = question_->text;
    if (setup_.openOptions && question_->choices) {
        // The lettered options, one a line, as the panel shows them.
        for (qsizetype i = 0; i < question_->choices->size(); ++i)
            question += u'\n' + QString(QChar(char16_t(u'A' + i))) + QStringLiteral(". ") + question_->choices->at(i);
    }
    readings.push_back({.id = lab_ids::kQuestion.toString(), .label = lab_ids::kQuestionLabel.toString(),
                        .value = question, .mode = practise, .anchor = questionAnchor_});
    if (setup_.questionAnswerReading)
        readings.push_back({.id = lab_ids::kQuestionAnswer.toString(),
                            .label = lab_ids::kQuestionAnswerLabel.toString(),
                            .value = answerText(), .mode = practise, .anchor = answerAnchor_});
    if (!setup_.shortTheirAnswer)
        readings.push_back({.id = lab_ids::kTheirAnswer.toString(), .label = lab_ids::kTheirAnswerLabel.toString(),
                            .value = theirAnswer(), .mode = practise, .anchor = theirAnchor_});
    else if (const auto right = verdictOfShown())
        readings.push_back({.id = lab_ids::kTheirAnswer.toString(), .label = lab_ids::kTheirAnswerLabel.toString(),
                            .value = *right ? QStringLiteral("right") : QStringLiteral("not right yet"),
                            .mode = practise, .anchor = theirAnchor_});
    return readings;
}

LabControl PracticeState::newQuestionControl() {
    return LabControl::action({.id = lab_ids::kNewQuestion.toString(),
                               .label = lab_ids::kNewQuestionLabel.toString(),
                               .run = [self = QPointer<PracticeState>(this)] {
                                   if (self) self->nextQuestion();
                               },
                               .mode = lab_ids::kPractise.toString()});
}

void PracticeState::setQuestionAnchors(QObject* question, QObject* theirAnswer) {
    questionAnchor_ = question;
    theirAnchor_ = theirAnswer;
}

void PracticeState::setAnswerAnchor(QObject* answer) { answerAnchor_ = answer; }

FixedOpeningSeed::FixedOpeningSeed(std::uint64_t seed) : before_(fixedSeed()) { fixedSeed() = seed; }

FixedOpeningSeed::~FixedOpeningSeed() { fixedSeed() = before_; }

LabControl modeControl(LabOptions modes, std::function<QString()> value, std::function<void(const QString&)> set) {
    return LabControl::choice({.id = lab_ids::kMode.toString(),
                               .label = lab_ids::kModeLabel.toString(),
                               .value = std::move(value),
                               .options = std::move(modes),
                               .set = std::move(set)});
}

} // namespace qb
