#include "testkit/screen_host.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook_desktop/data/app_scope.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QVBoxLayout>

namespace qb::test {

ScreenHost::ScreenHost(StudyApp& app, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("screenHost"));
    AppScope::provide(this, &app);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    stack_ = new PageStack(this);
    column->addWidget(stack_);
    first_ = new QWidget;
    first_->setObjectName(QStringLiteral("firstPage"));
    (void)stack_->push(first_);
    resize(1280, 800);
    show();
    activateWindow();
    QApplication::setActiveWindow(this);
    (void)QTest::qWaitForWindowExposed(this);
    settle();
}

ScreenHost::~ScreenHost() {
    // Dialogs are parented to the window: they go with it.
    settle();
}

void ScreenHost::push(QWidget* page) {
    (void)stack_->push(page);
    settle();
}

QDialog* ScreenHost::dialog(const QString& objectName) const {
    const auto dialogs = findChildren<QDialog*>();
    for (QDialog* d : dialogs)
        if (d->isVisible() && (objectName.isEmpty() || d->objectName() == objectName)) return d;
    return nullptr;
}

void ScreenHost::settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace qb::test
