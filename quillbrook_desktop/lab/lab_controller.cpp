#include "quillbrook_desktop/lab/lab_controller.h"

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_find.h"
#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/lab/tool_lab.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace qb {

namespace {

unsigned labelledKind(LabKind kind) {
    switch (kind) {
    case LabKind::Number: return LabLabelled::Number;
    case LabKind::Choice: return LabLabelled::Choice;
    case LabKind::Toggle: return LabLabelled::Toggle;
    case LabKind::Action: return LabLabelled::Action;
    case LabKind::Text: return LabLabelled::Text;
    }
    return 0;
}

QWidget* anchorWidget(const QPointer<QObject>& anchor) {
    auto* w = qobject_cast<QWidget*>(anchor.data());
    return w && !w->isHidden() ? w : nullptr;
}

// The standard ease-in-out curve, the cubic Bézier through (0.42, 0) and
// (0.58, 1): y at the curve's x = t.
double easeInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    auto bezier = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (bezier(0.42, 0.58, s) < t) lo = s;
        else hi = s;
    }
    return bezier(0, 1, s);
}

// Where a scroll bar goes so that [start, end) shows in a window of `page`:
// first the end, then the start (a range longer than the window ends with
// its start shown).
std::pair<int, int> revealTargets(int value, int page, int start, int end, int minimum, int maximum) {
    int first = value;
    if (end > first + page || end < first) first = end - page;
    first = std::clamp(first, minimum, maximum);
    int second = first;
    if (start < second || start > second + page) second = start;
    second = std::clamp(second, minimum, maximum);
    return {first, second};
}

void scrollTo(QScrollBar* bar, int first, int second, bool motion) {
    if (!bar || (bar->value() == first && first == second)) return;
    if (!motion) {
        bar->setValue(first);
        bar->setValue(second);
        return;
    }
    auto* group = new QSequentialAnimationGroup(bar);
    int from = bar->value();
    for (int to : {first, second}) {
        auto* move = new QVariantAnimation(group);
        move->setDuration(LabController::kRevealMs);
        move->setStartValue(from);
        move->setEndValue(to);
        QObject::connect(move, &QVariantAnimation::valueChanged, bar,
                         [bar](const QVariant& v) { bar->setValue(v.toInt()); });
        group->addAnimation(move);
        from = to;
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

QCoro::Task<void> timerSleep(int ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); }

} // namespace

// The script loop. Its coroutines hold the controller through a QPointer and
// check it, and the script's generation, after every wait: a controller
// deleted, disposed or taken over by a newer script is never touched again.
struct LabScript {
    using Self = QPointer<LabController>;

    static bool alive(const Self& c, qint64 g) { return c && c->alive(g); }

    static QCoro::Task<void> sleep(Self c, int ms) {
        const LabSleeper sleeper = c && c->sleeper_ ? c->sleeper_ : LabSleeper(timerSleep);
        co_await sleeper(ms);
    }

    // Waits n ms in 40-ms slices, leaving as soon as the script is over.
    static QCoro::Task<void> pause(Self c, qint64 g, int ms) {
        const int slices = ms <= 0 ? 0 : (ms + LabController::kSlice - 1) / LabController::kSlice;
        for (int k = 0; k < slices; ++k) {
            if (!alive(c, g)) co_return;
            co_await sleep(c, LabController::kSlice);
        }
    }

    static void point(const Self& c, std::optional<QString> id) {
        c->pointed_ = std::move(id);
        c->notify();
    }

    static QCoro::Task<void> setControl(Self c, qint64 g, QString id, Json raw) {
        const auto control = c->tool_->labControl(id);
        if (!control) co_return;
        const Json accepted = control->accept(raw);
        if (accepted.is_null()) co_return;
        point(c, id);
        c->reveal(id);
        const Json current = control->value();
        if (control->kind == LabKind::Number && current.is_number() && accepted.is_number_float() && c->motion_ &&
            std::fabs(accepted.get<double>() - current.get<double>()) > 1e-9) {
            const double from = current.get<double>(), to = accepted.get<double>();
            for (int k = 1; k <= LabController::kTicks; ++k) {
                if (!alive(c, g)) break;
                const double t = easeInOut(double(k) / LabController::kTicks);
                c->tool_->labSet(id, from + t * (to - from));
                co_await sleep(c, LabController::kTickMs);
            }
        }
        if (alive(c, g)) c->tool_->labSet(id, accepted);
        co_await pause(c, g, LabController::kSetHold);
    }

    static QCoro::Task<void> step(Self c, qint64 g, LabStep step, int index, LabSpeaker speak) {
        const bool says = step.say && !step.say->isEmpty();
        // The screen is set first and what it shows is said over it: the
        // words never stand over a screen that has yet to change. Until
        // then the previous words stay up.
        for (const auto& [id, raw] : step.set) {
            if (!alive(c, g)) co_return;
            co_await setControl(c, g, id, raw);
        }
        if (says && alive(c, g)) {
            c->said_ = *step.say;
            c->mood_ = step.mood.value_or(QStringLiteral("warm"));
            point(c, step.point);
            if (step.point) c->reveal(*step.point);
            if (speak) co_await speak(index);
            else co_await pause(c, g, LabController::sayMs(*step.say));
        }
        if (step.press && alive(c, g)) {
            point(c, step.press);
            c->reveal(*step.press);
            co_await pause(c, g, LabController::kPressLead);
            if (alive(c, g)) {
                c->tool_->labPress(*step.press);
                if (alive(c, g)) point(c, std::nullopt);
            }
            co_await pause(c, g, LabController::kPressHold);
        }
        if (step.point && alive(c, g) && (!says || step.press)) {
            point(c, step.point);
            c->reveal(*step.point);
            co_await pause(c, g, LabController::kPointHold);
        }
        if (step.wait && alive(c, g)) co_await pause(c, g, int(std::clamp<qint64>(*step.wait, 0, 12000)));
    }

    static QCoro::Task<void> run(Self c, qint64 g, std::vector<LabStep> steps, LabSpeaker speak) {
        std::exception_ptr failure;
        try {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                if (!alive(c, g)) break;
                c->stepIndex_ = int(i);
                co_await step(c, g, steps[i], int(i), speak);
            }
            if (alive(c, g)) {
                point(c, std::nullopt);
                co_await pause(c, g, speak ? 900 : 1500);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (c && c->generation_ == g) c->end(false);
        if (failure) std::rethrow_exception(failure);
    }
};

LabController::LabController(QObject* parent) : Notifier(parent) {}

LabController::~LabController() = default;

void LabController::notify() {
    if (!disposed_) notifyListeners();
}

bool LabController::alive(qint64 generation) const { return generation_ == generation && tool_ && !disposed_; }

void LabController::setTesselOpen(bool open) {
    tesselOpen_ = open;
    notify();
}

void LabController::setSleeper(LabSleeper sleeper) { sleeper_ = std::move(sleeper); }

void LabController::attach(ToolLab* tool) { tool_ = tool; }

void LabController::detach(ToolLab* tool) {
    if (!tool || tool != tool_) return;
    end(true);
    tool_ = nullptr;
}

void LabController::dispose() {
    disposed_ = true;
    ++generation_;
    // Nobody is called once disposed: a script's hush belongs to a caller
    // that may be gone by the time the tool detaches.
    hush_ = nullptr;
    disconnect(this, &Notifier::changed, nullptr, nullptr);
}

void LabController::end(bool quiet) {
    if (!steps_) return;
    ++generation_;
    steps_.reset();
    said_.reset();
    pointed_.reset();
    if (hush_) {
        const auto hush = std::move(hush_);
        hush_ = nullptr;
        hush();
    }
    if (!quiet) notify();
}

int LabController::sayMs(const QString& said) { return int(std::clamp<qint64>(65 * said.size(), 1600, 7000)); }

QCoro::Task<void> LabController::play(std::vector<LabStep> steps, std::optional<QString> title,
                                      std::function<void()> hush, LabSpeaker speak) {
    if (!tool_ || disposed_ || steps.empty()) co_return;
    if (hush_) {
        const auto previous = std::move(hush_);
        hush_ = nullptr;
        previous();
    }
    const qint64 g = ++generation_;
    steps_ = steps;
    title_ = std::move(title);
    hush_ = std::move(hush);
    stepIndex_ = 0;
    said_.reset();
    pointed_.reset();
    mood_ = QStringLiteral("warm");
    notify();
    // Only the pointer is used from here on: the controller may go while the
    // script waits.
    co_await LabScript::run(QPointer<LabController>(this), g, std::move(steps), std::move(speak));
}

QWidget* LabController::find(const QString& id) const {
    if (!tool_ || !tool_->labMounted()) return nullptr;
    QWidget* root = tool_->labView();
    unsigned kind = 0;
    QString label;
    if (const auto control = tool_->labControl(id)) {
        if (QWidget* w = anchorWidget(control->anchor)) return w;
        kind = labelledKind(control->kind);
        if (control->kind == LabKind::Choice) {
            const Json value = control->value();
            label = value.is_string() ? control->optionLabel(value.get<QString>()) : QString();
        } else {
            label = control->label;
        }
    } else {
        const auto readings = tool_->labReadings();
        const auto it = std::find_if(readings.begin(), readings.end(), [&](const LabReading& r) { return r.id == id; });
        if (it == readings.end()) return nullptr;
        if (QWidget* w = anchorWidget(it->anchor)) return w;
        kind = LabLabelled::Reading;
        label = it->label;
    }
    return findLabWidget(root, kind, label);
}

std::optional<QRectF> LabController::rectOf(const QString& id) const {
    const QWidget* w = find(id);
    if (!w || !w->isVisible() || w->width() <= 0 || w->height() <= 0) return std::nullopt;
    return QRectF(QPointF(w->mapToGlobal(QPoint(0, 0))), QSizeF(w->size()));
}

void LabController::reveal(const QString& id) {
    QWidget* w = find(id);
    if (!w) return;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(w)) continue;
        const QRect r(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
        const QSize page = area->viewport()->size();
        QScrollBar* v = area->verticalScrollBar();
        QScrollBar* h = area->horizontalScrollBar();
        const auto [v1, v2] = revealTargets(v->value(), page.height(), r.top(), r.bottom() + 1, v->minimum(), v->maximum());
        const auto [h1, h2] = revealTargets(h->value(), page.width(), r.left(), r.right() + 1, h->minimum(), h->maximum());
        scrollTo(v, v1, v2, motion_);
        scrollTo(h, h1, h2, motion_);
    }
}

// ---- The tool's side ---------------------------------------------------------
// What ToolLab does with its controller: finding it, moving to it and asking
// it where the readings are.

LabController* ToolLab::labController() const { return controller_; }

void ToolLab::labAttach() {
    if (!guard_) return;
    LabController* next = LabScope::maybeRead(guard_);
    if (next == controller_) return;
    if (controller_) controller_->detach(this);
    if (next) next->attach(this);
    controller_ = next;
}

void ToolLab::labDetach() {
    if (controller_) controller_->detach(this);
    controller_ = nullptr;
}

Json ToolLab::labState() const {
    std::optional<QString> page;
    if (const auto mode = labControl(lab_ids::kMode.toString())) {
        if (const Json v = mode->value(); v.is_string()) page = v.get<QString>();
    }
    Json controls = Json::array();
    for (const auto& control : labControls()) controls.push_back(control.toJson());
    Json readings = Json::array();
    // Placement is asked only of the controller this tool is attached to.
    LabController* controller = controller_ && controller_->tool() == this ? controller_.data() : nullptr;
    for (const auto& reading : labReadings()) {
        Json j = reading.toJson();
        const bool current = !reading.mode || reading.mode == page;
        if (controller && current && !controller->rectOf(reading.id)) j["shown"] = false;
        readings.push_back(std::move(j));
    }
    Json state = Json::object();
    state["controls"] = std::move(controls);
    state["readings"] = std::move(readings);
    return state;
}

} // namespace qb
