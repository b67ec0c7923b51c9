#pragma once

#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace qb::test {

// Every text a tool shows now: its visible labels, then its visible script
// texts (the working lines' parts among them).
inline QStringList shownTexts(const QWidget* root) {
    QStringList out;
    for (auto* l : root->findChildren<StyledLabel*>())
        if (l->isVisibleTo(root)) out << l->text();
    for (auto* l : root->findChildren<ScriptText*>())
        if (l->isVisibleTo(root)) out << l->text();
    return out;
}

} // namespace qb::test
