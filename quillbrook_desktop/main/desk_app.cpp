#include "quillbrook_desktop/main/desk_app.h"

#include <QPalette>

namespace qb {

DeskApp::DeskApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DeskApp"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFFF6F7FB));
    setPalette(p);
}

} // namespace qb
