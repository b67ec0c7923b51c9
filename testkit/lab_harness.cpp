#include "testkit/lab_harness.h"

#include "quillbrook/core/completer.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qb::test {

struct LabTime::Wait {
    qint64 due = 0;
    quint64 order = 0;
    Completer<bool> done;
};

namespace {

QCoro::Task<void> awaitWait(Completer<bool>::Awaiter wait) { co_await std::move(wait); }

} // namespace

LabSleeper LabTime::sleeper() {
    return [this](int ms) {
        asked_.push_back(ms);
        auto wait = std::make_shared<Wait>();
        wait->due = clock_.monotonicMs() + std::max(ms, 0);
        wait->order = order_++;
        waits_.push_back(wait);
        return awaitWait(wait->done.future());
    };
}

int LabTime::pending() const { return int(waits_.size()); }

bool LabTime::resumeNext(qint64 until) {
    if (waits_.empty()) return false;
    const auto next = std::min_element(waits_.begin(), waits_.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    if ((*next)->due > until) return false;
    const auto wait = *next;
    waits_.erase(next);
    if (wait->due > clock_.monotonicMs()) clock_.advance(wait->due - clock_.monotonicMs());
    wait->done.complete(true);
    // The waiting coroutine resumes from the event loop, and runs on to its
    // next wait or its end.
    QCoreApplication::processEvents();
    return true;
}

bool LabTime::run(const std::function<bool()>& done, qint64 limitMs) {
    const qint64 until = clock_.monotonicMs() + limitMs;
    QCoreApplication::processEvents();
    while (!done()) {
        if (!resumeNext(until)) return done();
    }
    return true;
}

void LabTime::advance(qint64 ms) {
    const qint64 target = clock_.monotonicMs() + ms;
    while (resumeNext(target)) {
    }
    if (target > clock_.monotonicMs()) clock_.advance(target - clock_.monotonicMs());
}

LabHarness::LabHarness(const std::function<View*()>& makeTool) : LabHarness(makeTool, Placer{}) {}

LabHarness::LabHarness(const std::function<View*()>& makeTool, Placer place)
    : makeTool_(makeTool), place_(std::move(place)) {
    window_ = std::make_unique<QWidget>();
    window_->resize(1280, 800);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    ownController_ = new LabController(window_.get());
    ownController_->setSleeper(time_.sleeper());
    LabScope::provide(window_.get(), ownController_);
    controller_ = ownController_;
    build();
    window_->show();
    settle();
}

LabHarness::~LabHarness() {
    // The tool goes first, then its controller: the tool's destructor still
    // detaches from a live controller (a host disposes its own).
    closeTool();
    if (ownController_) ownController_->dispose();
    window_.reset();
}

void LabHarness::closeTool() {
    delete placed_.data();
    delete view_.data();
    settle();
}

void LabHarness::build() {
    closeTool();
    view_ = makeTool_();
    placed_ = view_.data();
    controller_ = ownController_;
    if (place_) {
        const Placed where = place_(view_);
        placed_ = where.widget;
        if (where.controller) {
            controller_ = where.controller;
            controller_->setSleeper(time_.sleeper());
        }
    }
    window_->layout()->addWidget(placed_);
    settle();
}

ToolLab* LabHarness::tool() const { return dynamic_cast<ToolLab*>(view_.data()); }

void LabHarness::settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void LabHarness::settleWithDeletes() {
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

bool LabHarness::set(const QString& id, const Json& value) {
    const bool done = tool()->labSet(id, value);
    settleWithDeletes();
    return done;
}

Json LabHarness::reading(const QString& id) const {
    const Json state = tool()->labState();
    for (const auto& r : state["readings"])
        if (r["id"] == id.toStdString()) return r["value"];
    return nullptr;
}

std::shared_ptr<LabHarness::Run> LabHarness::start(const std::vector<LabStep>& steps, const std::optional<QString>& title,
                                                   std::function<void()> hush, LabSpeaker speak) {
    auto run = std::make_shared<Run>();
    auto wrapper = [](QCoro::Task<void> task, std::shared_ptr<Run> r) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (...) {
            r->error = std::current_exception();
        }
        r->finished = true;
    };
    wrapper(controller_->play(steps, title, std::move(hush), std::move(speak)), run);
    QCoreApplication::processEvents();
    return run;
}

void LabHarness::play(const std::vector<LabStep>& steps, const std::optional<QString>& title,
                      std::function<void()> hush, LabSpeaker speak) {
    const auto run = start(steps, title, std::move(hush), std::move(speak));
    if (!time_.run([&] { return run->finished; })) throw std::runtime_error("the script did not end");
    settle();
    if (run->error) std::rethrow_exception(run->error);
}

QStringList LabHarness::replayDemos() {
    QStringList problems;
    if (!tool()) return {QStringLiteral("the view is no ToolLab")};
    const auto demos = tool()->labDemos();
    for (const auto& demo : demos) {
        build();
        // What the player points at, step by step, and whether it was found
        // on screen at that moment.
        struct Pointing {
            int step;
            QString id;
            bool located;
            bool action;
        };
        std::vector<Pointing> seen;
        // The steps whose words showed while one of their sets was still to
        // come: the words must stand over the screen they describe.
        int wordsShown = -1;
        const auto connection = QObject::connect(controller_, &LabController::changed, [&] {
            if (!controller_->playing()) return;
            const int index = controller_->stepIndex();
            if (controller_->said() && index != wordsShown && index >= 0 && index < int(demo.steps.size()) &&
                demo.steps[std::size_t(index)].say == controller_->said()) {
                wordsShown = index;
                for (const auto& [id, raw] : demo.steps[std::size_t(index)].set) {
                    const auto control = tool() ? tool()->labControl(id) : std::nullopt;
                    const Json accepted = control ? control->accept(raw) : Json();
                    if (accepted.is_null()) continue;
                    const Json now = control->value();
                    const bool same = accepted.is_number() && now.is_number()
                                          ? std::fabs(accepted.get<double>() - now.get<double>()) <=
                                                1e-6 * std::max(1.0, std::fabs(accepted.get<double>()))
                                          : accepted == now;
                    if (!same)
                        problems << QStringLiteral("%1, step %2: the words show before \"%3\" is set")
                                        .arg(demo.title)
                                        .arg(index + 1)
                                        .arg(id);
                }
            }
            if (!controller_->pointed()) return;
            const QString id = *controller_->pointed();
            const auto control = tool() ? tool()->labControl(id) : std::nullopt;
            // A set may bring its own control on screen (a size of another
            // machine switches the machine and its slider appears with the
            // rebuild, where the ring then stands): a control of this step
            // not found when pointed at counts as found once it is there.
            for (Pointing& earlier : seen)
                if (earlier.step == controller_->stepIndex() && !earlier.located && !earlier.action)
                    earlier.located = controller_->find(earlier.id) != nullptr;
            seen.push_back({controller_->stepIndex(), id, controller_->find(id) != nullptr,
                            control && control->kind == LabKind::Action});
        });
        try {
            play(demo.steps, demo.title);
        } catch (const std::exception& e) {
            problems << QStringLiteral("%1: failed: %2").arg(demo.title, QString::fromUtf8(e.what()));
        }
        QObject::disconnect(connection);
        for (int i = 0; i < int(demo.steps.size()); ++i) {
            const LabStep& step = demo.steps[std::size_t(i)];
            const QString where = QStringLiteral("%1, step %2").arg(demo.title).arg(i + 1);
            auto from = std::find_if(seen.begin(), seen.end(), [&](const Pointing& p) { return p.step == i; });
            // A step's sets come first, in order; then a said step points at
            // its point while it is said.
            for (const auto& [id, value] : step.set) {
                const auto hit = std::find_if(from, seen.end(), [&](const Pointing& p) { return p.step == i && p.id == id; });
                if (hit == seen.end()) {
                    problems << where + QStringLiteral(": no control \"%1\" takes %2").arg(id, QString::fromUtf8(dumpJson(value)));
                    continue;
                }
                if (!hit->located) problems << where + QStringLiteral(": \"%1\" is not on screen").arg(id);
                from = hit + 1;
            }
            if (step.say && !step.say->isEmpty() && step.point) {
                const auto hit = std::find_if(from, seen.end(), [&](const Pointing& p) { return p.step == i && p.id == *step.point; });
                if (hit != seen.end()) {
                    // A press may still bring it on screen; it is pointed
                    // at again after the press.
                    if (!hit->located && !step.press)
                        problems << where + QStringLiteral(": \"%1\" is not on screen").arg(*step.point);
                    from = hit + 1;
                }
            }
            if (step.press) {
                const auto hit = std::find_if(from, seen.end(), [&](const Pointing& p) { return p.step == i && p.id == *step.press; });
                if (hit == seen.end() || !hit->action) problems << where + QStringLiteral(": \"%1\" is no action").arg(*step.press);
                else from = hit + 1;
            }
            if (step.point && (!step.say || step.say->isEmpty() || step.press)) {
                const auto hit = std::find_if(from, seen.end(), [&](const Pointing& p) { return p.step == i && p.id == *step.point; });
                if (hit == seen.end() || !hit->located) problems << where + QStringLiteral(": \"%1\" is not on screen").arg(*step.point);
            }
        }
    }
    build();
    return problems;
}

QString LabHarness::goldenMismatch(const QString& path) {
    if (!tool()) return QStringLiteral("the view is no ToolLab");
    Json states = Json::object();
    const auto mode = tool()->labControl(lab_ids::kMode.toString());
    if (mode && !mode->options.empty()) {
        for (const auto& [value, label] : mode->options) {
            tool()->labSet(mode->id, value);
            settle();
            states[value.toStdString()] = tool()->labState();
        }
    } else {
        states[""] = tool()->labState();
    }
    const QByteArray actual = QByteArray::fromStdString(states.dump(2)) + "\n";
    if (qEnvironmentVariableIntValue("QB_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(actual) != actual.size())
            return QStringLiteral("cannot write %1").arg(path);
        return {};
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("no golden file %1 (QB_UPDATE_GOLDEN=1 writes it)").arg(path);
    const QByteArray expected = in.readAll();
    if (expected == actual) return {};
    return QStringLiteral("the lab state differs from %1 (QB_UPDATE_GOLDEN=1 rewrites it)\n--- expected\n%2\n--- actual\n%3")
        .arg(path, QString::fromUtf8(expected), QString::fromUtf8(actual));
}

} // namespace qb::test
