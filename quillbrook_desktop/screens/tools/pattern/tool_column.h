#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace qb {

class StyledLabel;

// The small pieces the tools' left columns are built from (with
// stackedColumn and dividerBand of column_parts.h).
namespace tool_column {

// Widgets one under another, without margins.
QWidget* column(const QList<QWidget*>& items, int spacing = 0);
// Widgets side by side, 10 px apart, sharing the row equally.
QWidget* row(const QList<QWidget*>& items);
// Empty space of this height.
QWidget* gap(int height);
// The results card: a white Panel (padding 14, radius 20) holding the items.
QWidget* results(const QList<QWidget*>& items);
// A wrapped line in the theme's small style.
StyledLabel* note(const QString& text);
// A vertical layout on `box`, without margins, its items `spacing` apart: a
// holder whose content a tool's rebuild replaces.
QVBoxLayout* bareColumn(QWidget* box, int spacing = 0);
// Empties such a holder: its widgets are hidden and deleted later (a handler
// inside one may still be running).
void clearColumn(QVBoxLayout* box);
// The widget centred in a row of its own.
QWidget* centred(QWidget* child);
// Widgets in a grid without margins, row by row; a null leaves its cell empty.
QWidget* grid(const std::vector<std::vector<QWidget*>>& rows, int spacing = 0);

} // namespace tool_column

// The left items a tool keeps current: `keep` runs `update` on the widget now
// and again at each `refresh` (the tool's rebuild) while the widget lives.
class KeptViews {
public:
    template <typename W, typename F>
    W* keep(W* widget, F update) {
        update(widget);
        updates_.push_back([guard = QPointer<W>(widget), update]() mutable {
            if (!guard) return false;
            update(guard.data());
            return true;
        });
        return widget;
    }
    void refresh() {
        std::erase_if(updates_, [](auto& update) { return !update(); });
    }

private:
    std::vector<std::function<bool()>> updates_;
};

} // namespace qb
