#pragma once

#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook/core/json.h"
#include "testkit/lab_harness.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace qb::test {

// A tool open in its ToolHost in a 1280 × 800 window, as the catalogue
// opens it.
template <typename Tool>
struct HostedTool {
    HostedTool() {
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        tool = new Tool;
        host = new ToolHost(QStringLiteral("tool"), QStringLiteral("Tool"), tool, window.get());
        layout->addWidget(host);
        window->show();
        QApplication::setActiveWindow(window.get());
        LabHarness::settle();
    }

    // A reading's text as the assistant reads it.
    QString reading(const char* id) const {
        for (const auto& r : tool->labReadings())
            if (r.id == QLatin1String(id)) return r.value.template get<QString>();
        return QStringLiteral("<none>");
    }

    std::unique_ptr<QWidget> window;
    ToolHost* host;
    Tool* tool;
};

} // namespace qb::test
