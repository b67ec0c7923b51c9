#include "quillbrook/exam/calculator.h"

#include "quillbrook/core/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qb {

namespace {

const QChar kMinusSign(0x2212);

// The significant digits of |x| (x finite, not 0) rounded to `figures`, as
// ECMAScript's toPrecision and toExponential round: to the nearest, and an
// exact tie to the larger. printf rounds ties to even, so the digits are
// taken exactly (glibc writes every digit of the binary value) and rounded
// here. Returns the digits and the decimal exponent of the first one.
std::pair<std::string, int> roundedDigits(double x, int figures) {
    // 767 significant digits hold any double exactly.
    char buffer[900];
    std::snprintf(buffer, sizeof buffer, "%.780e", std::fabs(x));
    const std::string text(buffer);
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int exponent = std::atoi(text.c_str() + e + 1);
    const bool up = digits[std::size_t(figures)] >= '5';
    digits.resize(std::size_t(figures));
    if (up) {
        int i = figures - 1;
        while (i >= 0 && digits[std::size_t(i)] == '9') digits[std::size_t(i--)] = '0';
        if (i >= 0) {
            ++digits[std::size_t(i)];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    return {digits, exponent};
}

std::string exponentForm(const std::string& digits, int exponent) {
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) out += '.' + digits.substr(1);
    out += exponent < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(exponent));
    return out;
}

bool isDigitKey(const QString& key) { return key.size() == 1 && key.at(0) >= u'0' && key.at(0) <= u'9'; }

} // namespace

QString Calculator::exponential6(double x) {
    if (x == 0) return QStringLiteral("0.000000e+0");
    const auto [digits, exponent] = roundedDigits(x, 7);
    return QString::fromLatin1((x < 0 ? "-" : "") + exponentForm(digits, exponent));
}

double Calculator::precision12(double x) {
    if (x == 0 || !std::isfinite(x)) return x;
    const auto [digits, exponent] = roundedDigits(x, 12);
    const double magnitude = std::strtod(exponentForm(digits, exponent).c_str(), nullptr);
    return x < 0 ? -magnitude : magnitude;
}

QString Calculator::format(double x) {
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15) {
        if (x == 0) return QStringLiteral("0");
        return QString::number(qint64(x));
    }
    QString text = numberText(x).replace(kMinusSign, u'-');
    if (std::isfinite(x) && x == std::trunc(x) && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}

double Calculator::value() const {
    bool ok = false;
    const double v = display_.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString Calculator::memo() const {
    QString line;
    if (memory_ != 0) line = QStringLiteral("M ");
    if (pending_) line += format(stored_.value_or(0)) + u' ' + *pending_;
    return line;
}

void Calculator::reset() {
    display_ = QStringLiteral("0");
    stored_.reset();
    pending_.reset();
    fresh_ = true;
    error_ = false;
}

void Calculator::show(double x) {
    if (!std::isfinite(x)) {
        display_ = QStringLiteral("Error");
        error_ = true;
        return;
    }
    if (x != 0 && (std::fabs(x) >= 1e12 || std::fabs(x) < 1e-9)) {
        display_ = exponential6(x);
        return;
    }
    display_ = format(precision12(x));
}

double Calculator::compute(const QString& op, double a, double b) {
    if (op == QStringLiteral("+")) return a + b;
    if (op == QString(kMinusSign)) return a - b;
    if (op == QStringLiteral("×")) return a * b;
    if (op == QStringLiteral("÷")) return b == 0 ? std::nan("") : a / b;
    return b;
}

void Calculator::operate(const QString& op) {
    if (pending_ && !fresh_) show(compute(*pending_, stored_.value_or(0), value()));
    stored_ = value();
    pending_ = op;
    fresh_ = true;
}

void Calculator::press(const QString& key) {
    if (error_ && key != QStringLiteral("C")) return;
    const QString minus(kMinusSign);
    if (isDigitKey(key)) {
        if (fresh_) {
            display_ = key;
        } else {
            QString bare = display_;
            bare.remove(u'-').remove(u'.');
            if (bare.size() < 14) {
                if (display_ == QStringLiteral("0"))
                    display_ = key;
                else
                    display_ += key;
            }
        }
        fresh_ = false;
    } else if (key == QStringLiteral(".")) {
        if (fresh_)
            display_ = QStringLiteral("0.");
        else if (!display_.contains(u'.'))
            display_ += u'.';
        fresh_ = false;
    } else if (key == QStringLiteral("+") || key == minus || key == QStringLiteral("×") || key == QStringLiteral("÷")) {
        operate(key);
    } else if (key == QStringLiteral("=")) {
        if (pending_) {
            show(compute(*pending_, stored_.value_or(0), value()));
            stored_.reset();
            pending_.reset();
        }
        fresh_ = true;
    } else if (key == QStringLiteral("%")) {
        if (pending_ && (*pending_ == QStringLiteral("+") || *pending_ == minus))
            show(stored_.value_or(0) * value() / 100);
        else
            show(value() / 100);
        fresh_ = true;
    } else if (key == QStringLiteral("√")) {
        const double r = value();
        show(r < 0 ? std::nan("") : std::sqrt(r));
        fresh_ = true;
    } else if (key == QStringLiteral("±")) {
        if (display_ == QStringLiteral("0")) return;
        if (display_.startsWith(u'-'))
            display_.remove(0, 1);
        else
            display_.prepend(u'-');
    } else if (key == QStringLiteral("⌫")) {
        if (fresh_) return;
        if (display_.size() <= 1)
            display_ = QStringLiteral("0");
        else
            display_.chop(1);
        if (display_ == QStringLiteral("-")) display_ = QStringLiteral("0");
    } else if (key == QStringLiteral("C")) {
        reset();
    } else if (key == QStringLiteral("MC")) {
        memory_ = 0;
    } else if (key == QStringLiteral("MR")) {
        show(memory_);
        fresh_ = true;
    } else if (key == QStringLiteral("M+")) {
        memory_ += value();
        fresh_ = true;
    } else if (key == QStringLiteral("M") + minus) {
        memory_ -= value();
        fresh_ = true;
    }
}

} // namespace qb
