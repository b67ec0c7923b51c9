#pragma once

#include "quillbrook_desktop/screens/tools/result_views.h"

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace qb {

// A fixed set of working lines in a tool's results card, made once with the
// column and refilled on each rebuild, so a rebuild changes texts only.

// A column of N empty working lines 6 px apart, kept in `lines`.
template <std::size_t N>
QWidget* workingLinesColumn(std::array<QPointer<WorkingLine>, N>& lines) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (auto& line : lines) {
        line = new WorkingLine({}, {});
        column->addWidget(line);
    }
    return box;
}

// Fills the first lines with these (label, text) pairs and hides the lines
// beyond them; lines already gone are skipped.
template <std::size_t N>
void showWorkingLines(const std::array<QPointer<WorkingLine>, N>& lines,
                      const std::vector<std::pair<QString, QString>>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!lines[i]) continue;
        const bool shown = i < values.size();
        if (shown) {
            lines[i]->setLabel(values[i].first);
            lines[i]->setText(values[i].second);
        }
        lines[i]->setVisible(shown);
    }
}

} // namespace qb
