#include "quillbrook_desktop/screens/tools/nuclear/nuclear_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/elements.h"
#include "quillbrook_desktop/screens/tools/frac.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"
#include "quillbrook_desktop/screens/tools/script_text.h"

#include <algorithm>
#include <cmath>

namespace qb::nuclear {

namespace {

const QString kMinus = QStringLiteral("\u2212");
const QString kTimes = QStringLiteral(" \u00D7 ");
const QString kDivide = QStringLiteral(" \u00F7 ");
const QString kArrow = QStringLiteral(" \u2192 ");

QString whole(long long n) { return QString::number(n); }

QString plural(int n, const char* one) { return QString::fromUtf8(one) + (n == 1 ? QString() : QStringLiteral("s")); }

const Nuclide kU238{238, 92}, kTh232{232, 90}, kRa226{226, 88}, kU235{235, 92}, kPb206{206, 82}, kPb208{208, 82},
    kPb207{207, 82};

} // namespace

QString num(double x) {
    if (!std::isfinite(x)) return QStringLiteral("\u2014");
    const double size = std::abs(x);
    const int places = size >= 1000 ? 0 : size >= 100 ? 1 : size >= 1 ? 2 : 3;
    QString text = fixedText(x, places);
    const bool negative = text.startsWith(kMinus);
    if (negative) text.remove(0, kMinus.size());
    const qsizetype point = text.indexOf(u'.');
    QString digits = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point);
    if (digits.size() >= 5)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    return (negative ? kMinus : QString()) + digits + fraction;
}

Particle particleOf(Decay decay) {
    switch (decay) {
    case Decay::alpha: return {4, 2, QStringLiteral("He")};
    case Decay::beta: return {0, -1, QStringLiteral("e")};
    case Decay::gamma: return {0, 0, QStringLiteral("\u03B3")};
    }
    return {0, 0, {}};
}

QString namedOf(Decay decay) {
    switch (decay) {
    case Decay::alpha: return QStringLiteral("an alpha particle");
    case Decay::beta: return QStringLiteral("a beta particle");
    case Decay::gamma: return QStringLiteral("a gamma ray");
    }
    return {};
}

const ElementInfo& Nuclide::element() const {
    const auto& all = ElementInfo::all();
    return all[std::size_t(std::clamp(atomicNumber, 1, int(all.size())) - 1)];
}

QString Nuclide::name() const { return element().name + u'-' + QString::number(massNumber); }

Nuclide Nuclide::after(Decay decay) const {
    switch (decay) {
    case Decay::alpha: return {massNumber - 4, atomicNumber - 2};
    case Decay::beta: return {massNumber, atomicNumber + 1};
    case Decay::gamma: return *this;
    }
    return *this;
}

bool Nuclide::isStable() const {
    static const Nuclide stable[] = {{206, 82}, {207, 82}, {208, 82}, {14, 7}, {90, 40}, {131, 54}, {60, 28}};
    return std::find(std::begin(stable), std::end(stable), *this) != std::end(stable);
}

std::size_t NuclideHash::operator()(const Nuclide& n) const noexcept {
    return std::hash<long long>()((static_cast<long long>(n.massNumber) << 32) ^ static_cast<unsigned>(n.atomicNumber));
}

bool mayEmit(const Nuclide& now, int emitted, Decay decay) {
    if (now.isStable() || emitted >= kMostEmissions) return false;
    const Nuclide next = now.after(decay);
    return next.atomicNumber >= 1 && next.massNumber >= 1;
}

std::vector<Nuclide> stepsOf(const Nuclide& parent, const std::vector<Decay>& chain) {
    std::vector<Nuclide> steps{parent};
    steps.reserve(chain.size() + 1);
    for (Decay d : chain) steps.push_back(steps.back().after(d));
    return steps;
}

std::optional<std::vector<Decay>> seriesOf(const Nuclide& parent) {
    constexpr Decay a = Decay::alpha, b = Decay::beta;
    if (parent == kU238) return std::vector<Decay>{a, b, b, a, a, a, a, a, b, b, a, b, b, a};
    if (parent == kTh232) return std::vector<Decay>{a, b, b, a, a, a, a, b, b, a};
    return std::nullopt;
}

Nuclide seriesEnd(const Nuclide& parent, const std::vector<Decay>& series) {
    const auto alphas = std::count(series.begin(), series.end(), Decay::alpha);
    return {parent.massNumber - 4 * int(alphas), 82};
}

const std::array<Start, 8>& starts() {
    static const std::array<Start, 8> list{{{"u238", kU238},
                                             {"th232", kTh232},
                                             {"ra226", kRa226},
                                             {"po210", {210, 84}},
                                             {"c14", {14, 6}},
                                             {"sr90", {90, 38}},
                                             {"co60", {60, 27}},
                                             {"i131", {131, 53}}}};
    return list;
}

QString Isotope::time(double x) const {
    const double value = x * halfLife;
    if (value >= 1e9) return num(value / 1e9) + QStringLiteral(" billion ") + unit;
    return num(value) + u' ' + unit;
}

const std::array<Isotope, 5>& isotopes() {
    static const std::array<Isotope, 5> list{{
        {"radon220", {220, 86}, 56.0, QStringLiteral("seconds"), QStringLiteral("a gas from thorium in rocks")},
        {"iodine131", {131, 53}, 8.02, QStringLiteral("days"), QStringLiteral("used to treat the thyroid gland")},
        {"cobalt60", {60, 27}, 5.27, QStringLiteral("years"), QStringLiteral("used to kill cancer cells and sterilise equipment")},
        {"carbon14", {14, 6}, 5730.0, QStringLiteral("years"), QStringLiteral("used to date wood, bone and cloth")},
        {"uranium238", {238, 92}, 4470000000.0, QStringLiteral("years"), QStringLiteral("used to date rocks")},
    }};
    return list;
}

std::vector<double> Sample::times(std::uint64_t seed) {
    SeededRandom rng(seed);
    std::vector<double> lifetimes(kCount);
    for (double& t : lifetimes) t = -std::log(1 - rng.nextDouble()) / 0.6931471805599453;
    return lifetimes;
}

Sample Sample::ofIsotope(int index) { return Sample(times(std::uint64_t(341 + index))); }

Sample::Sample(std::vector<double> lifetimes) : lifetimes_(std::move(lifetimes)), sorted_(lifetimes_) {
    std::sort(sorted_.begin(), sorted_.end());
}

int Sample::left(double t) const {
    return int(sorted_.end() - std::upper_bound(sorted_.begin(), sorted_.end(), t));
}

NuclearQuestion NuclearQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

NuclearQuestion NuclearQuestion::make(int kind, SeededRandom& rng) {
    const int n = 2 + int(rng.nextInt(3));
    const int b = 1 << n;
    const QString half = QStringLiteral("(1/2)") + sup(n);
    NuclearQuestion q;
    q.kind = kind;
    q.tolerance = kind == 0 ? 0.001 : 0.01;
    switch (kind) {
    case 0: {
        const int p = pick(rng, {2, 3, 5, 6, 8});
        const int t = n * p;
        q.text = QStringLiteral("A radioactive nuclide has a half-life of ") + whole(p) +
                 QStringLiteral(" days. What fraction of it is left after ") + whole(t) + QStringLiteral(" days?");
        q.answer = 1.0 / b;
        q.shown = QStringLiteral("1/") + whole(b);
        q.working = {whole(t) + QStringLiteral(" days is ") + whole(t) + kDivide + whole(p) + QStringLiteral(" = ") + whole(n) +
                         QStringLiteral(" half-lives"),
                     QStringLiteral("Each half-life halves what is left: ") + half + QStringLiteral(" = 1/") + whole(b)};
        break;
    }
    case 1: {
        const int m = pick(rng, {64, 80, 96, 120, 160, 200});
        const int p = pick(rng, {2, 5, 8, 10});
        const int t = n * p;
        q.text = QStringLiteral("A sample contains ") + num(m) + QStringLiteral(" g of a radioactive isotope whose half-life is ") +
                 whole(p) + QStringLiteral(" days. What mass of it is left after ") + whole(t) + QStringLiteral(" days?");
        q.answer = double(m) / b;
        q.shown = num(double(m) / b) + QStringLiteral(" g");
        QStringList amounts;
        for (int i = 0; i <= n; ++i) amounts << num(double(m) / (1 << i)) + QStringLiteral(" g");
        q.working = {whole(t) + kDivide + whole(p) + QStringLiteral(" = ") + whole(n) + QStringLiteral(" half-lives"),
                     amounts.join(kArrow),
                     QStringLiteral("Mass left = ") + num(m) + QStringLiteral(" \u00F7 2") + sup(n) + QStringLiteral(" = ") +
                         num(double(m) / b) + QStringLiteral(" g")};
        break;
    }
    case 2: {
        const int c = pick(rng, {640, 800, 960, 1600, 3200});
        const int r = pick(rng, {5, 10, 15, 20});
        q.text = QStringLiteral("The count rate of a radioactive source falls from ") + whole(c) + QStringLiteral(" to ") +
                 whole(c / b) + QStringLiteral(" counts per minute in ") + whole(n * r) + QStringLiteral(" minutes. Find its half-life.");
        q.answer = r;
        q.shown = whole(r) + QStringLiteral(" minutes");
        QStringList rates;
        for (int i = 0; i <= n; ++i) rates << whole(c >> i);
        q.working = {rates.join(kArrow) + QStringLiteral(": that is ") + whole(n) + QStringLiteral(" halvings, so ") + whole(n) +
                         QStringLiteral(" half-lives"),
                     QStringLiteral("Half-life = ") + whole(n * r) + kDivide + whole(n) + QStringLiteral(" = ") + whole(r) +
                         QStringLiteral(" minutes")};
        break;
    }
    case 3: {
        const int h = pick(rng, {3, 4, 6, 8, 12});
        q.text = QStringLiteral("The half-life of a radioactive substance is ") + whole(h) +
                 QStringLiteral(" hours. How long does it take for its activity to fall to 1/") + whole(b) +
                 QStringLiteral(" of the start?");
        q.answer = n * h;
        q.shown = whole(n * h) + QStringLiteral(" hours");
        q.working = {QStringLiteral("1/") + whole(b) + QStringLiteral(" = ") + half + QStringLiteral(": ") + whole(n) +
                         QStringLiteral(" half-lives"),
                     QStringLiteral("Time = ") + whole(n) + kTimes + whole(h) + QStringLiteral(" = ") + whole(n * h) + QStringLiteral(" hours")};
        break;
    }
    case 4: {
        const Nuclide x = pick(rng, {kU238, kTh232, kRa226});
        const int k = 1 + int(rng.nextInt(3));
        const int j = int(rng.nextInt(3));
        const bool mass = rng.nextBool();
        q.text = x.name() + QStringLiteral(" (atomic number ") + whole(x.atomicNumber) + QStringLiteral(") emits ") + whole(k) +
                 QStringLiteral(" alpha ") + plural(k, "particle") + QStringLiteral(" and ") + whole(j) + QStringLiteral(" beta ") +
                 plural(j, "particle") + QStringLiteral(". What is the ") +
                 (mass ? QStringLiteral("mass number") : QStringLiteral("atomic number")) + QStringLiteral(" of the nucleus formed?");
        const int answer = mass ? x.massNumber - 4 * k : x.atomicNumber - 2 * k + j;
        q.answer = answer;
        q.shown = whole(answer);
        q.working = {QStringLiteral("Each alpha particle takes 4 from the mass number and 2 from the atomic number; each beta "
                                    "particle adds 1 to the atomic number."),
                     mass ? QStringLiteral("Mass number = ") + whole(x.massNumber) + QStringLiteral(" \u2212 4 \u00D7 ") + whole(k) +
                                QStringLiteral(" = ") + whole(answer)
                          : QStringLiteral("Atomic number = ") + whole(x.atomicNumber) + QStringLiteral(" \u2212 2 \u00D7 ") +
                                whole(k) + QStringLiteral(" + ") + whole(j) + QStringLiteral(" = ") + whole(answer)};
        break;
    }
    case 5: {
        struct Pair {
            Nuclide from, to;
        };
        const Pair pair = pick(rng, {Pair{kU238, kPb206}, Pair{kTh232, kPb208}, Pair{kU235, kPb207}, Pair{kRa226, kPb206}});
        const bool alphas = rng.nextBool();
        const int a = (pair.from.massNumber - pair.to.massNumber) / 4;
        const int z = pair.from.atomicNumber - 2 * a;
        const int betas = pair.to.atomicNumber - z;
        q.text = pair.from.name() + QStringLiteral(" (Z = ") + whole(pair.from.atomicNumber) + QStringLiteral(") decays in a series to ") +
                 pair.to.name() + QStringLiteral(" (Z = ") + whole(pair.to.atomicNumber) + QStringLiteral("). How many ") +
                 (alphas ? QStringLiteral("alpha") : QStringLiteral("beta")) + QStringLiteral(" particles are given out?");
        q.answer = alphas ? a : betas;
        q.shown = whole(alphas ? a : betas);
        q.working = {QStringLiteral("Only alpha particles change the mass number: (") + whole(pair.from.massNumber) + QStringLiteral(" \u2212 ") +
                     whole(pair.to.massNumber) + QStringLiteral(") \u00F7 4 = ") + whole(a) + QStringLiteral(" alpha particles")};
        if (!alphas)
            q.working << whole(a) + QStringLiteral(" alpha particles take the atomic number to ") + whole(pair.from.atomicNumber) +
                             QStringLiteral(" \u2212 ") + whole(2 * a) + QStringLiteral(" = ") + whole(z) +
                             QStringLiteral("; each beta particle adds 1, to reach ") + whole(pair.to.atomicNumber) + QStringLiteral(": ") +
                             whole(pair.to.atomicNumber) + QStringLiteral(" \u2212 ") + whole(z) + QStringLiteral(" = ") + whole(betas) +
                             QStringLiteral(" beta particles");
        break;
    }
    case 6: {
        const double answer = (1 - 1.0 / b) * 100;
        q.text = QStringLiteral("What percentage of a radioactive sample has decayed after ") + whole(n) + QStringLiteral(" half-lives?");
        q.answer = answer;
        q.shown = num(answer) + u'%';
        q.working = {QStringLiteral("Left after ") + whole(n) + QStringLiteral(" half-lives: ") + half + QStringLiteral(" = 1/") + whole(b) +
                         QStringLiteral(" of it"),
                     QStringLiteral("Decayed: 1 \u2212 1/") + whole(b) + QStringLiteral(" = ") + whole(b - 1) + u'/' + whole(b) +
                         QStringLiteral(" = ") + num(answer) + u'%'};
        break;
    }
    default: {
        q.kind = 7;
        const double answer = n * 5730.0;
        q.text = QStringLiteral("A piece of old wood has 1/") + whole(b) +
                 QStringLiteral(" of the carbon-14 activity of living wood. The half-life of carbon-14 is 5730 years. How old is the wood?");
        q.answer = answer;
        q.shown = num(answer) + QStringLiteral(" years");
        q.working = {QStringLiteral("1/") + whole(b) + QStringLiteral(" = ") + half + QStringLiteral(": ") + whole(n) +
                         QStringLiteral(" half-lives have passed since the tree died"),
                     QStringLiteral("Age = ") + whole(n) + QStringLiteral(" \u00D7 5730 = ") + num(answer) + QStringLiteral(" years")};
        break;
    }
    }
    return q;
}

bool NuclearQuestion::check(const QString& typed) const {
    QString text = typed;
    text.replace(kMinus, QStringLiteral("-"));
    text.remove(u',');
    QString kept;
    for (QChar ch : text)
        if ((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'/' || ch == u'-') kept += ch;
    const auto value = Frac::parse(kept);
    if (!value || !answer) return false;
    return withinTolerance(*value, *answer, Tolerance{.fraction = 0.003, .floor = tolerance});
}

} // namespace qb::nuclear
