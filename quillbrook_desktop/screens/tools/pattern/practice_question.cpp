#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include "quillbrook/core/number_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qb {

int drawKind(SeededRandom& rng, int kinds, std::optional<int> previous) {
    if (kinds <= 0) return 0;
    int kind = int(rng.nextInt(std::uint32_t(kinds)));
    if (kinds == 1 || !previous) return kind;
    while (kind == *previous) kind = int(rng.nextInt(std::uint32_t(kinds)));
    return kind;
}

QStringList shuffledChoices(SeededRandom& rng, QStringList options) {
    rng.shuffle(options);
    return options;
}

std::optional<double> readTypedAnswer(const QString& typed) {
    static const QRegularExpression number(QStringLiteral(R"(-?\d*\.?\d+)"));
    QString text = typed;
    text.remove(u',');
    text.replace(QChar(0x2212), u'-');
    const auto match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = match.captured().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> readUnsignedAnswer(const QString& typed) {
    static const QRegularExpression number(QStringLiteral(R"(\d*\.?\d+)"));
    QString text = typed;
    text.remove(u',');
    const auto match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const std::optional<double> value = readDecimal(match.captured());
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

double Tolerance::of(double answer) const { return std::max(fraction * std::abs(answer), floor); }

bool withinTolerance(double value, double answer, Tolerance tolerance) {
    const double bound = tolerance.of(answer);
    const double margin = 1e-9 * (bound > 0 ? bound : std::abs(answer));
    return std::abs(value - answer) <= bound + margin;
}

bool numericCheck(const QString& typed, double answer, Tolerance tolerance) {
    const auto value = readTypedAnswer(typed);
    return value && withinTolerance(*value, answer, tolerance);
}

bool choiceCheck(const QString& given, const QString& correct) { return given == correct; }

QString answerText(const PracticeQuestion& question, int places) {
    if (question.isChoice() || !question.answer) return question.correct;
    QString text = fixedText(*question.answer, places);
    if (!question.unit.isEmpty()) text += u' ' + question.unit;
    return text;
}

} // namespace qb
