#include "quillbrook_desktop/screens/tools/waves/waves_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <cmath>
#include <numbers>

namespace qb::waves {

namespace {
constexpr double kPi = std::numbers::pi;
const QString kTimes = QStringLiteral(" \u00D7 ");
const QString kOver = QStringLiteral(" \u00F7 ");
const QString kEq = QStringLiteral(" = ");
} // namespace

QString w3(double x) {
    if (!std::isfinite(x)) return QStringLiteral("\u2014");
    const double a = std::fabs(x);
    const int places = a >= 100 ? 1 : a >= 10 ? 2 : a >= 1 ? 3 : 4;
    QString text = fixedText(x, places);
    if (text == u"-0") text = QStringLiteral("0");
    const qsizetype minus = text.indexOf(u'-');
    if (minus >= 0) text.replace(minus, 1, QChar(0x2212));
    return text;
}

QString cm1(double x) { return placesText(x, 1); }

double snapTo(double value, double step) {
    if (!std::isfinite(value) || !(step > 0)) return 0;
    // Rounded to nine places so 0.35 is stored as 0.35, not 0.35000000000000003.
    return std::round(std::round(value / step) * step * 1e9) / 1e9;
}

double Wave::at(double x, double t) const {
    return amplitude * std::sin(2 * kPi * (x / wavelength - frequency * t));
}

QString mediumKey(Medium m) {
    switch (m) {
    case Medium::string: return QStringLiteral("string");
    case Medium::closedPipe: return QStringLiteral("closed_pipe");
    case Medium::openPipe: return QStringLiteral("open_pipe");
    }
    return {};
}

QString mediumLabel(Medium m) {
    switch (m) {
    case Medium::string: return QStringLiteral("String");
    case Medium::closedPipe: return QStringLiteral("Closed pipe");
    case Medium::openPipe: return QStringLiteral("Open pipe");
    }
    return {};
}

std::optional<Medium> mediumOfKey(const QString& key) {
    for (Medium m : {Medium::string, Medium::closedPipe, Medium::openPipe})
        if (mediumKey(m) == key) return m;
    return std::nullopt;
}

double Harmonic::wavelength() const { return length * (medium == Medium::closedPipe ? 4.0 : 2.0) / n; }
double Harmonic::frequency() const { return speed / wavelength(); }

std::vector<double> Harmonic::nodes() const {
    std::vector<double> out;
    switch (medium) {
    case Medium::string:
        for (int i = 0; i <= n; ++i) out.push_back(i * length / n);
        break;
    case Medium::closedPipe:
        for (int i = 0; i < (n + 1) / 2; ++i) out.push_back(2 * i * length / n);
        break;
    case Medium::openPipe:
        for (int i = 0; i < n; ++i) out.push_back((i + 0.5) * length / n);
        break;
    }
    return out;
}

std::vector<double> Harmonic::antinodes() const {
    std::vector<double> out;
    switch (medium) {
    case Medium::string:
        for (int i = 0; i < n; ++i) out.push_back((i + 0.5) * length / n);
        break;
    case Medium::closedPipe:
        for (int i = 0; i < (n + 1) / 2; ++i) out.push_back((2 * i + 1) * length / n);
        break;
    case Medium::openPipe:
        for (int i = 0; i <= n; ++i) out.push_back(i * length / n);
        break;
    }
    return out;
}

double Harmonic::shape(double x) const {
    switch (medium) {
    case Medium::string: return std::sin(n * kPi * x / length);
    case Medium::closedPipe: return std::sin(n * kPi * x / (2 * length));
    case Medium::openPipe: return std::cos(n * kPi * x / length);
    }
    return 0;
}

std::vector<std::pair<QString, QString>> Harmonic::working() const {
    const QString count = QString::number(n);
    const QString lambda = w3(wavelength()) + QStringLiteral(" m");
    QString label, factor;
    switch (medium) {
    case Medium::string:
        label = QStringLiteral("Fixed ends are nodes: ") + count + (n == 1 ? QStringLiteral(" loop fits") : QStringLiteral(" loops fit")) +
                QStringLiteral(", each half a wavelength, so \u03BB = 2L \u00F7 n");
        factor = QStringLiteral("2");
        break;
    case Medium::closedPipe:
        label = QStringLiteral("A node at the closed end, an antinode at the open end: L = n\u03BB \u00F7 4, n odd, so \u03BB = 4L \u00F7 n");
        factor = QStringLiteral("4");
        break;
    case Medium::openPipe:
        label = QStringLiteral("Antinodes at both open ends: L = n\u03BB \u00F7 2, so \u03BB = 2L \u00F7 n");
        factor = QStringLiteral("2");
        break;
    }
    return {{label, factor + kTimes + w3(length) + kOver + count + kEq + lambda},
            {QStringLiteral("f = v \u00F7 \u03BB"),
             w3(speed) + kOver + w3(wavelength()) + kEq + w3(frequency()) + QStringLiteral(" Hz")}};
}

QString Harmonic::ordinal(int n) {
    const QString s = QString::number(n);
    switch (n) {
    case 1: return s + QStringLiteral("st");
    case 2: return s + QStringLiteral("nd");
    case 3: return s + QStringLiteral("rd");
    default: return s + QStringLiteral("th");
    }
}

double ResonanceTube::resonance(int k) const { return (2 * k + 1) * wavelengthCm() / 4 - endCorrection; }

int ResonanceTube::nearest(double x) const {
    int best = 0;
    for (int k = 1; k <= 3; ++k)
        if (std::fabs(x - resonance(k)) < std::fabs(x - resonance(best))) best = k;
    return best;
}

double ResonanceTube::loudness(double x) const {
    const double d = x - resonance(nearest(x));
    const double value = std::exp(-d * d / 2.88);
    return std::isfinite(value) ? value : 0;
}

const std::vector<double>& forks() {
    static const std::vector<double> list{256, 288, 320, 384, 480, 512};
    return list;
}

TubeRecord record(const ResonanceTube& tube, double column, int which, TubeRecord current) {
    const int k = tube.nearest(column);
    if (tube.loudness(column) < kRecordable) {
        current.note = QStringLiteral("That is not a resonance: the sound is not at its loudest there. Move the tube a little.");
    } else if (k == which) {
        current.note.reset();
        (which == 0 ? current.first : current.second) = column;
    } else if (which == 0) {
        current.note = QStringLiteral("That is a later resonance. The first is at a shorter air column.");
    } else if (k == 0) {
        current.note = QStringLiteral("That is the first resonance again. The second is at a longer air column.");
    } else {
        current.note = QStringLiteral("That is a later resonance. The second is at a shorter air column.");
    }
    return current;
}

TubeResults tubeResults(double fork, double first, double second) {
    const double lambda = 2 * (second - first);
    return {lambda, fork * lambda / 100, (second - 3 * first) / 2};
}

QString loudnessLine(double loudness) {
    if (loudness > kLoudest) return QStringLiteral("Loudest: the air column is resonating.");
    if (loudness > kLouder) return QStringLiteral("Getting louder.");
    return QStringLiteral("Quiet. Raise or lower the tube to find where the sound is loudest.");
}

QString soundReading(double loudness) {
    if (loudness > kLoudest) return QStringLiteral("loudest: resonating");
    if (loudness > kLouder) return QStringLiteral("getting louder");
    return QStringLiteral("quiet");
}

namespace {

WaveQuestion question(int kind, QString text, double answer, QString unit, QStringList working,
                      std::optional<double> tolerance = std::nullopt) {
    WaveQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.answer = answer;
    q.unit = std::move(unit);
    q.working = std::move(working);
    q.tolerance = tolerance;
    return q;
}

double tenth(double x) { return std::round(x * 10) / 10; }  // halves away from zero

QString pipeQuestion(int kind, double lengthCm, double v) {
    return QStringLiteral("A pipe ") + (kind == 7 ? QStringLiteral("closed at one end") : QStringLiteral("open at both ends")) +
           QStringLiteral(" is ") + w3(lengthCm) + QStringLiteral(" cm long. Taking the speed of sound as ") + w3(v) +
           QStringLiteral(" m/s, find the frequency of its fundamental note.");
}

} // namespace

WaveQuestion WaveQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

WaveQuestion WaveQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double f = pick(rng, {2.0, 4.0, 5.0, 10.0, 20.0, 50.0, 256.0, 512.0});
        const double l = pick(rng, {0.2, 0.5, 0.8, 1.2, 1.5, 2.5, 3.0});
        return question(0,
                        QStringLiteral("A wave has a frequency of ") + w3(f) + QStringLiteral(" Hz and a wavelength of ") + w3(l) +
                            QStringLiteral(" m. Find its speed."),
                        f * l, QStringLiteral("m/s"),
                        {QStringLiteral("v = f\u03BB"), QStringLiteral("= ") + w3(f) + kTimes + w3(l) + kEq + w3(f * l) + QStringLiteral(" m/s")});
    }
    case 1: {
        const double f = pick(rng, {256.0, 288.0, 320.0, 384.0, 480.0, 512.0});
        const double v = pick(rng, {330.0, 340.0, 350.0});
        return question(1,
                        QStringLiteral("A tuning fork of frequency ") + w3(f) + QStringLiteral(" Hz sounds in air, where sound travels at ") +
                            w3(v) + QStringLiteral(" m/s. Find the wavelength of the sound."),
                        v / f, QStringLiteral("m"),
                        {QStringLiteral("v = f\u03BB, so \u03BB = v \u00F7 f"),
                         QStringLiteral("= ") + w3(v) + kOver + w3(f) + kEq + w3(v / f) + QStringLiteral(" m")});
    }
    case 2: {
        const double l = pick(rng, {2.0, 4.0, 5.0, 8.0, 10.0});
        const double v = pick(rng, {10.0, 20.0, 24.0, 30.0, 40.0});
        return question(2,
                        QStringLiteral("Water waves of wavelength ") + w3(l) + QStringLiteral(" cm travel at ") + w3(v) +
                            QStringLiteral(" cm/s. Find their frequency."),
                        v / l, QStringLiteral("Hz"),
                        {QStringLiteral("v = f\u03BB, so f = v \u00F7 \u03BB (both in centimetres here)"),
                         QStringLiteral("= ") + w3(v) + kOver + w3(l) + kEq + w3(v / l) + QStringLiteral(" Hz")});
    }
    case 3: {
        const double f = pick(rng, {0.5, 2.0, 4.0, 5.0, 8.0, 10.0, 20.0, 25.0, 50.0});
        return question(3, QStringLiteral("A wave has a frequency of ") + w3(f) + QStringLiteral(" Hz. What is its period?"), 1 / f,
                        QStringLiteral("s"),
                        {QStringLiteral("The period is the time for one complete oscillation: T = 1 \u00F7 f"),
                         QStringLiteral("= 1 \u00F7 ") + w3(f) + kEq + w3(1 / f) + QStringLiteral(" s")});
    }
    case 4: {
        const double v = pick(rng, {320.0, 330.0, 340.0, 350.0});
        const double t = pick(rng, {0.4, 0.5, 0.6, 0.8, 1.0, 1.2});
        const double d = v * t / 2;
        if (rng.nextBool())
            return question(4,
                            QStringLiteral("A boy stands ") + w3(d) + QStringLiteral(" m from a tall wall and claps. He hears the echo ") +
                                w3(t) + QStringLiteral(" s later. Find the speed of sound."),
                            v, QStringLiteral("m/s"),
                            {QStringLiteral("The sound goes to the wall and back: it travels 2 \u00D7 ") + w3(d) + kEq + w3(2 * d) +
                                 QStringLiteral(" m"),
                             QStringLiteral("v = distance \u00F7 time = ") + w3(2 * d) + kOver + w3(t) + kEq + w3(v) +
                                 QStringLiteral(" m/s")});
        return question(4,
                        QStringLiteral("Sound travels at ") + w3(v) +
                            QStringLiteral(" m/s. A girl hears the echo of her shout from a cliff ") + w3(t) +
                            QStringLiteral(" s after she shouts. How far away is the cliff?"),
                        d, QStringLiteral("m"),
                        {QStringLiteral("In ") + w3(t) + QStringLiteral(" s the sound goes ") + w3(v) + kTimes + w3(t) + kEq +
                             w3(v * t) + QStringLiteral(" m, to the cliff and back"),
                         QStringLiteral("distance to the cliff = ") + w3(v * t) + QStringLiteral(" \u00F7 2 = ") + w3(d) +
                             QStringLiteral(" m")});
    }
    case 5: {
        const int n = pick(rng, {3, 4, 5, 6});
        const double l = pick(rng, {2.0, 2.5, 3.0, 4.0, 5.0});
        const QString feature = pick(rng, {QStringLiteral("crest"), QStringLiteral("compression")});
        static const QStringList words{QStringLiteral("third"), QStringLiteral("fourth"), QStringLiteral("fifth"),
                                       QStringLiteral("sixth")};
        const QString word = words[n - 3];
        const double d = (n - 1) * l;
        return question(5,
                        QStringLiteral("The distance between the first and the ") + word + u' ' + feature +
                            QStringLiteral("s of a wave is ") + w3(d) + QStringLiteral(" cm. Find the wavelength."),
                        l, QStringLiteral("cm"),
                        {QStringLiteral("From the first ") + feature + QStringLiteral(" to the ") + word + QStringLiteral(" there are ") +
                             QString::number(n - 1) + QStringLiteral(" wavelengths"),
                         QStringLiteral("\u03BB = ") + w3(d) + kOver + QString::number(n - 1) + kEq + w3(l) + QStringLiteral(" cm")});
    }
    case 6: {
        const double len = pick(rng, {0.4, 0.5, 0.6, 0.8, 1.0});
        const double v = pick(rng, {120.0, 160.0, 200.0, 240.0, 300.0});
        const int n = pick(rng, {1, 2, 3});
        const double lambda = 2 * len / n;
        const double f = v / lambda;
        return question(6,
                        QStringLiteral("A string ") + w3(len) + QStringLiteral(" m long is fixed at both ends. Waves travel along it at ") +
                            w3(v) + QStringLiteral(" m/s. Find the frequency of ") +
                            (n == 1 ? QStringLiteral("its fundamental note")
                                    : QStringLiteral("its ") + Harmonic::ordinal(n) + QStringLiteral(" harmonic")) +
                            u'.',
                        f, QStringLiteral("Hz"),
                        {QStringLiteral("The ") +
                             (n == 1 ? QStringLiteral("fundamental has one loop")
                                     : Harmonic::ordinal(n) + QStringLiteral(" harmonic has ") + QString::number(n) +
                                           QStringLiteral(" loops")) +
                             QStringLiteral(", each half a wavelength: \u03BB = 2L \u00F7 ") + QString::number(n) + kEq + w3(lambda) +
                             QStringLiteral(" m"),
                         QStringLiteral("f = v \u00F7 \u03BB = ") + w3(v) + kOver + w3(lambda) + kEq + w3(f) + QStringLiteral(" Hz")});
    }
    case 7:
    case 8: {
        const double len = kind == 7 ? pick(rng, {17.0, 20.0, 25.0, 34.0, 40.0, 50.0, 85.0})
                                     : pick(rng, {20.0, 25.0, 34.0, 40.0, 50.0, 68.0, 85.0});
        const double v = pick(rng, {330.0, 340.0});
        const double factor = kind == 7 ? 4 : 2;
        const double lambda = factor * len / 100;
        const double f = v / lambda;
        const QString first =
            kind == 7 ? QStringLiteral("A closed pipe's fundamental is a quarter wavelength: \u03BB = 4L = 4 \u00D7 ")
                      : QStringLiteral("An open pipe's fundamental is half a wavelength: \u03BB = 2L = 2 \u00D7 ");
        return question(kind, pipeQuestion(kind, len, v), f, QStringLiteral("Hz"),
                        {first + w3(len / 100) + kEq + w3(lambda) + QStringLiteral(" m"),
                         QStringLiteral("f = v \u00F7 \u03BB = ") + w3(v) + kOver + w3(lambda) + kEq + w3(f) + QStringLiteral(" Hz")});
    }
    default: {
        const double f = pick(rng, {256.0, 288.0, 320.0, 384.0, 480.0, 512.0});
        const double v = pick(rng, {330.0, 336.0, 340.0, 344.0});
        const double e = pick(rng, {0.6, 0.8, 1.0});
        return tube(f, v, e, rng.nextBool());
    }
    }
}

WaveQuestion WaveQuestion::tube(double f, double v, double e, bool askSpeed) {
    const ResonanceTube model{f, v, e};
    // Everything after the two lengths comes from them as written.
    const double l1 = tenth(model.resonance(0));
    const double l2 = tenth(model.resonance(1));
    const double lambda = 2 * (l2 - l1);
    const double speed = f * lambda / 100;
    const double eFound = (l2 - 3 * l1) / 2;
    const QString text = QStringLiteral("In a resonance tube experiment with a tuning fork of frequency ") + w3(f) +
                         QStringLiteral(" Hz, the first and second resonances are at air columns of ") + w3(l1) +
                         QStringLiteral(" cm and ") + w3(l2) + QStringLiteral(" cm.");
    if (askSpeed)
        return question(9, text + QStringLiteral(" Find the speed of sound."), speed, QStringLiteral("m/s"),
                        {QStringLiteral("L\u2081 + e = \u03BB/4 and L\u2082 + e = 3\u03BB/4; subtracting, L\u2082 \u2212 L\u2081 = \u03BB/2"),
                         QStringLiteral("\u03BB = 2 \u00D7 (") + w3(l2) + QStringLiteral(" \u2212 ") + w3(l1) + QStringLiteral(") = ") +
                             w3(lambda) + QStringLiteral(" cm = ") + w3(lambda / 100) + QStringLiteral(" m"),
                         QStringLiteral("v = f\u03BB = ") + w3(f) + kTimes + w3(lambda / 100) + kEq + w3(speed) +
                             QStringLiteral(" m/s")});
    return question(9, text + QStringLiteral(" Find the end correction."), eFound, QStringLiteral("cm"),
                    {QStringLiteral("L\u2081 + e = \u03BB/4 and L\u2082 + e = 3\u03BB/4, so L\u2082 + e = 3(L\u2081 + e)"),
                     QStringLiteral("e = (L\u2082 \u2212 3L\u2081) \u00F7 2 = (") + w3(l2) + QStringLiteral(" \u2212 3 \u00D7 ") + w3(l1) +
                         QStringLiteral(") \u00F7 2 = ") + w3(eFound) + QStringLiteral(" cm")},
                    0.05);
}

bool WaveQuestion::check(const QString& typed) const {
    if (!answer) return false;
    return numericCheck(typed, *answer, tolerance ? Tolerance{0, *tolerance} : Tolerance{0.006, 0});
}

QString WaveQuestion::answerText() const { return w3(answer.value_or(0)) + u' ' + unit; }

} // namespace qb::waves
