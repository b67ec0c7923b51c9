#include "quillbrook_desktop/lab/tool_lab.h"

#include "quillbrook/ui/view.h"

#include <QEvent>

namespace qb {

namespace {

// Runs the attach step when the tool's parent changes and when it is first
// shown. Deleted by ~ToolLab, so it never calls into a tool being destroyed.
class LabAttacher : public QObject {
public:
    LabAttacher(QObject* parent, ToolLab* lab) : QObject(parent), lab_(lab) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
            lab_->labAttach();
        return false;
    }

private:
    ToolLab* lab_;
};

} // namespace

ToolLab::ToolLab(View* self) : self_(self), guard_(self) {
    auto* attacher = new LabAttacher(self, this);
    attacher->setObjectName(QStringLiteral("qb.lab.attacher"));
    self->installEventFilter(attacher);
    labAttach();
}

ToolLab::~ToolLab() {
    labDetach();
    if (guard_) {
        if (auto* attacher = guard_->findChild<QObject*>(QStringLiteral("qb.lab.attacher"), Qt::FindDirectChildrenOnly)) {
            guard_->removeEventFilter(attacher);
            delete attacher;
        }
    }
}

bool ToolLab::labMounted() const {
    if (!guard_) return false;
    return guard_->parentWidget() != nullptr || guard_->isVisible();
}

std::optional<LabControl> ToolLab::labControl(const QString& id) const {
    for (auto& control : labControls())
        if (control.id == id) return std::move(control);
    return std::nullopt;
}

bool ToolLab::labSet(const QString& id, const Json& raw) {
    const auto control = labControl(id);
    if (!control) return false;
    const Json accepted = control->accept(raw);
    if (accepted.is_null() || !labMounted()) return false;
    QPointer<View> view = guard_;
    control->set(accepted);
    if (view) view->markNeedsRebuild();
    return true;
}

bool ToolLab::labPress(const QString& id) {
    const auto control = labControl(id);
    if (!control || control->kind != LabKind::Action || !labMounted()) return false;
    QPointer<View> view = guard_;
    control->run();
    // An action may remove the tool itself: then nothing here is touched.
    if (view && labMounted()) view->markNeedsRebuild();
    return true;
}

} // namespace qb
