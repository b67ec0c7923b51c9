#include "quillbrook_desktop/screens/settings/family_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

FamilyPage::FamilyPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FamilyPage"));
    auto* coming = new ComingPanel(
        QStringLiteral("family_restroom"), QColor::fromRgba(palette::primary),
        QStringLiteral("Notes, gifts and goals from home"),
        QStringLiteral("What your parents send you, and who gets your weekly report, in one place."),
        {QStringLiteral("Notes and gifts from your parents, and your gift shelf."),
         QStringLiteral("This week's goal and its reward, and work a parent gave you."),
         QStringLiteral("Add a parent's email in an empty slot. They get one email asking them to confirm, and nothing "
                        "else until they do.")});

    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new Icon(QStringLiteral("public"), 22, QColor::fromRgba(palette::primary)), 0, Qt::AlignVCenter);
    auto* text = new StyledLabel(
        QStringLiteral("For now, these are on the website under From my family and Parents & reports."), Qb::text());
    text->setObjectName(QStringLiteral("familyWebsiteText"));
    text->setWordWrap(true);
    line->addWidget(text, 1);
    auto* open = new QPushButton(QStringLiteral("Open the website"));
    open->setObjectName(QStringLiteral("familyOpenWebsite"));
    setButtonKind(open, ButtonKind::text);
    open->setIcon(glyphIcon(QStringLiteral("open_in_new"), QColor::fromRgba(palette::primary)));
    open->setCursor(Qt::PointingHandCursor);
    connect(open, &QPushButton::clicked, this, guard([](auto&&...) {
                WebLinks::open(WebLinks::sitePage(QStringLiteral("/parents")));
            }, "family website"));
    line->addWidget(open, 0, Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageBody({coming, new Panel(row)}));
}

} // namespace qb
