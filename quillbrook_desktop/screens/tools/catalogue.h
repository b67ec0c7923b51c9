#pragma once

#include <QList>
#include <QRgb>
#include <QString>

class QWidget;

namespace qb {

// One study tool as every list, search and opener sees it. The catalogue's
// rows are the only instances; nothing builds or changes one elsewhere.
struct ToolInfo {
    QString id;        // lower-case ASCII letters, unique
    QString title;
    QString blurb;     // one sentence under the title on the tile
    QString subject;   // the subject label it is filed under
    QRgb colour = 0;   // the tile's banner and the search row's icon square
    QString icon;      // Material icon name
    bool outlined = false;  // the icon in its outlined style, not the round one
    QString keywords;  // lower-case search words separated by single spaces

    // True when every word of the query (lower-cased, split at runs of white
    // space) occurs in the title, blurb, subject and keywords; an empty or
    // blank query matches every tool.
    bool matches(const QString& query) const;

    // The tool's registered view, or a ComingPanel for a tool whose view is
    // not built yet. A new widget on every call; the caller owns it.
    QWidget* build() const;

    // A new full page hosting a fresh view of this tool (a ToolHost) for
    // PageStack::push. Each call makes a new host with its own lab state.
    QWidget* route() const;
};

// The 62 tools in the order every list shows them. Built at first use.
const QList<ToolInfo>& tools();

// The first tool whose id equals id exactly (case and all), or null.
const ToolInfo* findTool(const QString& id);

} // namespace qb
