#pragma once

#include "quillbrook_desktop/widgets/choice_chip.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QHBoxLayout;
class QLayout;
class QLineEdit;
class QWidget;

namespace qb {

// The pieces the teacher's list pages (assessments, question bank, notes and
// books) build their tops from, so that they look and behave alike.

// The page's top row: a search box with its magnifier that takes the spare
// width; the page adds its buttons after it, into `row`. When the row is too
// narrow for both, the buttons stand under the box.
struct SearchRow {
    QWidget* widget;
    QHBoxLayout* row;
    QLineEdit* search;
};
SearchRow makeSearchRow(const QString& placeholder);

// One checkable chip a status, named "status-" + its key, of which only the
// current one is checked; a click keeps its chip checked (a second click does
// not clear the choice) and reports the key.
using StatusChoices = QList<std::pair<QString, QString>>; // key, label
void addStatusChips(QLayout* into, QWidget* parent, const StatusChoices& statuses, const QString& current,
                    std::function<void(const QString&)> pick);

// The "Mine only" switch.
ChoiceChip* makeMineOnlyChip(QWidget* parent, bool on, std::function<void(bool)> toggled);

// The status chips, then the "Mine only" switch, over a page's filters
// (which outlive the chips); `changed` after either changes.
void addStatusFilters(QLayout* into, QWidget* parent, const StatusChoices& statuses, QString& status, bool& mineOnly,
                      std::function<void()> changed);

// The card that stands for an empty list: an icon beside a wrapping text
// named "emptyText".
QWidget* makeEmptyListNote(const QString& icon, const QString& text, QWidget* parent = nullptr);

} // namespace qb
