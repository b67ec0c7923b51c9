#include "quillbrook_desktop/screens/tools/bases/base_question.h"

#include "quillbrook_desktop/screens/tools/bases/bases_model.h"

#include <QRegularExpression>

namespace qb::bases {

namespace {

QString nt(std::int64_t v) { return QString::number(v); }
QString sub(const QString& base) { return QStringLiteral("_{") + base + u'}'; }
QString sub(int base) { return sub(nt(base)); }
std::int64_t below(SeededRandom& rng, std::int64_t m) { return std::int64_t(rng.nextInt(std::uint32_t(m))); }

BaseQuestion question(int kind, QString text, QString expected, QStringList working, std::optional<int> base = {}) {
    BaseQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.expected = std::move(expected);
    q.working = std::move(working);
    q.base = base;
    return q;
}

QStringList columnLines(const std::vector<SumColumn>& columns) {
    QStringList lines;
    for (const SumColumn& c : columns) lines << c.text;
    return lines;
}

// Kinds 2 and 3: a column sum of a and c in base b, worked column by column.
BaseQuestion sumQuestion(bool subtract, const QString& a, const QString& c, int b) {
    const auto columns = subtract ? subtractColumns(a, c, b) : addColumns(a, c, b);
    const QString answer = columnsResult(columns);
    QStringList lines = columnLines(columns);
    lines << QStringLiteral("So ") + a + sub(b) + (subtract ? QStringLiteral(" − ") : QStringLiteral(" + ")) + c + sub(b) +
                 QStringLiteral(" = ") + answer + sub(b);
    const QString text = subtract ? QStringLiteral("Subtract ") + c + sub(b) + QStringLiteral(" from ") + a + sub(b)
                                  : QStringLiteral("Add ") + a + sub(b) + QStringLiteral(" and ") + c + sub(b);
    return question(subtract ? 3 : 2, text + QStringLiteral(", giving the answer in base ") + nt(b) + u'.', answer, lines, b);
}

const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

} // namespace

BaseQuestion BaseQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

BaseQuestion BaseQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const int b = pick(rng, {2, 3, 5, 6, 7, 8});
        const std::int64_t value = b == 2 ? below(rng, 40) + 9 : below(rng, 300) + 20;
        const QString a = toBase(value, b);
        QStringList powers, worths;
        for (const PlaceValue& row : placeValues(a, b)) {
            powers << QString(row.digit) + QStringLiteral(" × ") + nt(b) + QStringLiteral("^{") + nt(row.place) + u'}';
            worths << nt(row.worth);
        }
        return question(0, QStringLiteral("Convert ") + a + sub(b) + QStringLiteral(" to a number in base ten."), nt(value),
                        {powers.join(QStringLiteral(" + ")), QStringLiteral("= ") + worths.join(QStringLiteral(" + ")),
                         QStringLiteral("= ") + nt(value)});
    }
    case 1: {
        const int b = pick(rng, {2, 3, 4, 5, 7, 8});
        const std::int64_t value = b == 2 ? below(rng, 60) + 20 : below(rng, 400) + 20;
        const QString answer = toBase(value, b);
        QStringList lines;
        for (const Rung& r : ladder(value, b))
            lines << nt(r.dividend) + QStringLiteral(" ÷ ") + nt(b) + QStringLiteral(" = ") + nt(r.quotient) +
                         QStringLiteral(" remainder ") + nt(r.remainder);
        lines << QStringLiteral("Read the remainders from the bottom up: ") + answer + sub(b);
        return question(1, QStringLiteral("Convert ") + nt(value) + sub(10) + QStringLiteral(" to base ") + nt(b) + u'.',
                        answer, lines, b);
    }
    case 2: {
        const int b = pick(rng, {2, 2, 5, 6, 8});
        const std::int64_t first = b == 2 ? below(rng, 40) + 9 : below(rng, 200) + 30;
        const std::int64_t second = b == 2 ? below(rng, 30) + 5 : below(rng, 150) + 20;
        return sumQuestion(false, toBase(first, b), toBase(second, b), b);
    }
    case 3: {
        const int b = pick(rng, {2, 2, 5, 7, 8});
        const std::int64_t first = b == 2 ? below(rng, 40) + 20 : below(rng, 250) + 100;
        const std::int64_t second = b == 2 ? below(rng, first - 6) + 5 : below(rng, first - 25) + 20;
        return sumQuestion(true, toBase(first, b), toBase(second, b), b);
    }
    case 4: {
        // A number of two or more digits with a non-zero first digit has its
        // value in one base only, so the first draw stands in practice.
        for (;;) {
            const int x = int(below(rng, 6)) + 4;
            const int count = 2 + int(below(rng, 2));
            QString digits = toBase(below(rng, x - 1) + 1, x);
            for (int i = 1; i < count; ++i) digits += toBase(below(rng, x), x);
            const std::int64_t value = fromBase(digits, x).value_or(0);
            const std::optional<FoundBase> found = findBase(digits, value);
            if (found && found->base == x)
                return question(4,
                                QStringLiteral("Find x if ") + digits + sub(QStringLiteral("x")) + QStringLiteral(" = ") +
                                    nt(value) + sub(10) + u'.',
                                nt(x), found->working);
        }
    }
    case 5: {
        const int modulus = pick(rng, {5, 6, 7, 8, 9, 11});
        const ModOp op = pick(rng, {ModOp::Add, ModOp::Subtract, ModOp::Multiply});
        const std::int64_t p = below(rng, 20) + 3;
        const std::int64_t q = op == ModOp::Subtract ? below(rng, p + 4) + 2 : below(rng, 15) + 2;
        const std::int64_t r = modRaw(op, p, q);
        const QString sign = modOpSign(op);
        return question(5,
                        QStringLiteral("Evaluate ") + nt(p) + u' ' + sign + u' ' + nt(q) + QStringLiteral(" (mod ") + nt(modulus) +
                            QStringLiteral(")."),
                        nt(modApply(op, p, q, modulus)),
                        {nt(p) + u' ' + sign + u' ' + nt(q) + QStringLiteral(" = ") + nt(r), reduceText(r, modulus)});
    }
    case 6: {
        for (;;) {
            const int modulus = pick(rng, {5, 7, 9, 11});
            const std::int64_t a = below(rng, modulus - 2) + 2;
            const std::int64_t c = below(rng, modulus - 1) + 1;
            std::vector<int> solutions;
            QStringList tries;
            for (int x = 0; x < modulus; ++x) {
                if (a * x % modulus == c) solutions.push_back(x);
                tries << nt(a) + QStringLiteral(" × ") + nt(x) + QStringLiteral(" = ") + nt(a * x) + QStringLiteral(" ≡ ") +
                             nt(a * x % modulus);
            }
            if (solutions.size() != 1) continue;
            return question(6,
                            QStringLiteral("Solve ") + nt(a) + QStringLiteral("x ≡ ") + nt(c) + QStringLiteral(" (mod ") +
                                nt(modulus) + QStringLiteral(")."),
                            nt(solutions[0]),
                            {QStringLiteral("Try each x from 0 to ") + nt(modulus - 1) + u':', tries.join(QStringLiteral("; ")),
                             QStringLiteral("Only x = ") + nt(solutions[0]) + QStringLiteral(" gives ") + nt(c) + u'.'});
        }
    }
    default: {
        const int d = int(below(rng, 7));
        const std::int64_t k = below(rng, 200) + 10;
        const QString day = QString::fromUtf8(kDays[d]);
        const QString answer = QString::fromUtf8(kDays[(d + k) % 7]);
        return question(7,
                        QStringLiteral("Today is ") + day + QStringLiteral(". What day of the week will it be in ") + nt(k) +
                            QStringLiteral(" days?"),
                        answer,
                        {QStringLiteral("Days repeat every 7: ") + nt(k) + QStringLiteral(" = ") + nt(k / 7) +
                             QStringLiteral(" × 7 + ") + nt(k % 7) + QStringLiteral(", so ") + nt(k) + QStringLiteral(" ≡ ") +
                             nt(k % 7) + QStringLiteral(" (mod 7)."),
                         nt(k % 7) + QStringLiteral(" days after ") + day + QStringLiteral(" is ") + answer + u'.'});
    }
    }
}

bool BaseQuestion::check(const QString& typed) const {
    static const QRegularExpression spaces(QStringLiteral("\\s"));
    static const QRegularExpression written(QStringLiteral("(_\\{?\\d+\\}?|[₀-₉]+)$"));
    static const QRegularExpression leading(QStringLiteral("^0+(?=.)"));
    const QString plain = typed.trimmed().toUpper();
    QString t = plain;
    t.remove(spaces);
    t.remove(written);
    const QString want = expected.toUpper();
    if (want == plain) return true;
    if (!base) return t == want;
    t.remove(leading);
    const std::optional<std::int64_t> value = fromBase(t, *base);
    return value && value == fromBase(want, *base);
}

QString BaseQuestion::answerText() const { return base ? expected + sub(*base) : expected; }

} // namespace qb::bases
