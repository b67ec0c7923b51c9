#include "quillbrook_desktop/screens/tools/tool_host.h"

#include "quillbrook_desktop/screens/tools/lab/lab_controller.h"

#include <QVBoxLayout>

namespace qb {

ToolHost::ToolHost(QString id, QString title, QWidget* view, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), title_(std::move(title)), tool_(view),
      controller_(new LabController(this)) {
    setObjectName(QStringLiteral("toolHost"));
    LabScope::provide(this, controller_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (view) layout->addWidget(view);
}

ToolHost::~ToolHost() {
    // Qt destroys children after the parent's destructor body: delete the
    // tool first so that it still detaches from a live controller, then
    // dispose the controller, which ends any script still playing.
    delete tool_.data();
    controller_->dispose();
}

} // namespace qb
