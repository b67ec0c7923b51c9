#include "quillbrook_desktop/widgets/about_panel.h"

#include "quillbrook_desktop/theme/brand.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/made_by_talvero.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qb {

QString AboutPanel::statement() {
    return QStringLiteral("Quillbrook is an independent practice platform by ") + MadeByTalvero::secondLine() +
           QStringLiteral(". It is not affiliated with, endorsed by, or an official channel of WAEC, NECO or JAMB.");
}

AboutPanel::AboutPanel(const QString& version, QWidget* action, QWidget* parent) : QWidget(parent), action_(action) {
    setObjectName(QStringLiteral("AboutPanel"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    auto* mark = new QLabel(content);
    mark->setObjectName(QStringLiteral("aboutMark"));
    mark->setFixedSize(44, 44);
    mark->setPixmap(brandMark(44, devicePixelRatioF()));
    first->addWidget(mark, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* title = new StyledLabel(QStringLiteral("Quillbrook ") + version, Qb::title(), content);
    title->setObjectName(QStringLiteral("aboutTitle"));
    auto* maker = new StyledLabel(QStringLiteral("Made by ") + MadeByTalvero::secondLine(), Qb::small(), content);
    maker->setObjectName(QStringLiteral("aboutMaker"));
    names->addWidget(title);
    names->addWidget(maker);
    first->addLayout(names, 1);
    if (action) first->addWidget(action, 0, Qt::AlignVCenter);
    column->addLayout(first);

    auto* text = new StyledLabel(statement(), Qb::small(), content);
    text->setObjectName(QStringLiteral("aboutStatement"));
    text->setWordWrap(true);
    column->addWidget(text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(content));
}

} // namespace qb
