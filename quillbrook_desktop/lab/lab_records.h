#pragma once

#include "quillbrook/core/json.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qb {

// The lab protocol: every open tool publishes its controls (what a script or
// the assistant may read, set or press) and its readings (results it may
// read); scripts of steps drive the tool. The JSON forms here are the wire
// format the assistant's service reads and writes.

// The kind of a control; its name is the JSON "kind".
enum class LabKind { Number, Choice, Toggle, Action, Text };

QString labKindName(LabKind kind);

// A value handed to a control's setter that is not of the control's type:
// only a caller that skipped accept() can cause it.
class LabTypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Option value to option label, in the order shown.
using LabOptions = std::vector<std::pair<QString, QString>>;

// The fields of each kind of control, filled with designated initialisers:
//
//   LabControl::number({.id = "pressure", .label = "Pressure",
//                       .value = [this] { return pressure_; },
//                       .min = 1000, .max = 100000, .step = 1000,
//                       .set = [this](double v) { setPressure(v); }, .unit = "Pa"});
//
// A mode names the page of the tool on which the control is shown (none: all
// pages); an anchor is the widget that shows it, where its label alone would
// not find it.
struct LabNumber {
    QString id{};
    QString label{};
    std::function<double()> value{};
    std::optional<double> min{};
    std::optional<double> max{};
    std::optional<double> step{};
    std::function<void(double)> set{};
    QString unit{};
    std::optional<QString> mode{};
    QPointer<QObject> anchor{};
};

struct LabChoice {
    QString id{};
    QString label{};
    std::function<QString()> value{};  // the current option value
    LabOptions options{};
    std::function<void(const QString&)> set{};
    std::optional<QString> mode{};
    QPointer<QObject> anchor{};
};

struct LabToggle {
    QString id{};
    QString label{};
    std::function<bool()> value{};
    std::function<void(bool)> set{};
    std::optional<QString> mode{};
    QPointer<QObject> anchor{};
};

struct LabText {
    QString id{};
    QString label{};
    std::function<QString()> value{};
    std::function<void(const QString&)> set{};
    std::optional<QString> mode{};
    QPointer<QObject> anchor{};
};

struct LabAction {
    QString id{};
    QString label{};
    std::function<void()> run{};
    std::optional<QString> mode{};
    QPointer<QObject> anchor{};
};

// One control of a tool. Built afresh each time a tool's list is read; its
// functions are bound to the tool and live as long as the caller keeps it.
class LabControl {
public:
    static LabControl number(LabNumber fields);
    static LabControl choice(LabChoice fields);
    static LabControl toggle(LabToggle fields);
    static LabControl text(LabText fields);
    static LabControl action(LabAction fields);

    QString id;
    QString label;
    LabKind kind = LabKind::Action;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
    QString unit;
    LabOptions options;
    std::optional<QString> mode;
    QPointer<QObject> anchor;

    // The current value: a number, an option value, a truth value, a text,
    // or null for an action.
    Json value() const;

    // The value this control would take for `raw` (a JSON value or a text
    // from outside), or null when it refuses it. Changes nothing.
    Json accept(const Json& raw) const;

    // Hands an accepted value to the tool; throws LabTypeError for a value of
    // the wrong type. Nothing for an action.
    void set(const Json& accepted) const;

    // Runs an action; nothing for the other kinds.
    void run() const;

    // {"id", "label", "kind", "value" (not for actions), "min", "max", "step"
    // (when set), "unit" (when not empty), "options" (when not empty),
    // "mode" (when set)}.
    Json toJson() const;

    // The label of an option value ("" when the value is not an option).
    QString optionLabel(const QString& value) const;

private:
    static LabControl make(QString id, QString label, LabKind kind, std::optional<QString> mode, QPointer<QObject> anchor);

    std::function<Json()> getter_;
    std::function<void(const Json&)> setter_;
    std::function<void()> onRun_;
};

// One result of a tool, as the tool shows it.
struct LabReading {
    QString id{};
    QString label{};
    Json value{};  // any JSON value; null for none
    std::optional<QString> mode{};
    QPointer<QObject> anchor{};  // the widget that shows it, when its label would not find it

    // {"id", "label", "value", "mode" (when set)}.
    Json toJson() const;
};

// One step of a script: say, then set (in order), press, point, wait.
struct LabStep {
    std::optional<QString> say{};
    std::vector<std::pair<QString, Json>> set{};
    std::optional<QString> press{};
    std::optional<QString> point{};
    std::optional<qint64> wait{};
    std::optional<QString> mood{};

    // Reads a step; throws JsonError naming the key whose value has the
    // wrong type, so a broken script is refused as a whole.
    static LabStep fromJson(const Json& object);

    // The keys that carry something, in the order "say", "set", "press",
    // "point", "wait", "mood".
    Json toJson() const;
};

// A scripted demonstration of a tool.
struct LabDemo {
    QString title;
    std::vector<LabStep> steps;
};

// The text form of a raw value, as choices and text controls take it: a
// text as it stands, true as "true", the integer 2 as "2", the real 2.0 as
// "2.0", other reals as numberText writes them with an ASCII "-" ("0.1",
// "1e+21"); lists and objects as compact JSON; null as "null".
QString labTextForm(const Json& raw);

// The ids, labels and page name that every tool shares.
namespace lab_ids {
inline constexpr QStringView kMode = u"mode";
inline constexpr QStringView kModeLabel = u"Mode";
inline constexpr QStringView kNewQuestion = u"new_question";
inline constexpr QStringView kNewQuestionLabel = u"Another question";
inline constexpr QStringView kQuestion = u"question";
inline constexpr QStringView kQuestionLabel = u"Question";
inline constexpr QStringView kQuestionAnswer = u"question_answer";
inline constexpr QStringView kQuestionAnswerLabel = u"Its answer (their practice: guide, do not tell)";
inline constexpr QStringView kTheirAnswer = u"their_answer";
inline constexpr QStringView kTheirAnswerLabel = u"Their answer";
inline constexpr QStringView kPractise = u"practise";  // the practice page's name
} // namespace lab_ids

} // namespace qb
