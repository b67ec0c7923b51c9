#include "quillbrook_desktop/screens/home/coming_page.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/result_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QVBoxLayout>

#include <utility>

namespace qb {

ComingPage::ComingPage(QString title, QString icon, QWidget* parent) : QWidget(parent), title_(std::move(title)) {
    setObjectName(QStringLiteral("comingPage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageAppBar(title_));
    auto* panel = new ComingPanel(icon, QColor::fromRgba(palette::primary), title_,
                                  QStringLiteral("This part of Quillbrook is on its way."));
    column->addWidget(new PageBody({panel}), 1);
}

void pushComingPage(QWidget* from, const QString& title, const QString& icon) {
    if (PageStack* stack = PageStack::of(from)) (void)stack->push(new ComingPage(title, icon));
}

} // namespace qb
