#pragma once

#include <QString>
#include <QWidget>

namespace qb {

// A full page for an action whose page is still to come: the app bar with
// its close button over the common "coming" panel. Pushed in the place of a
// page this build does not have yet.
class ComingPage : public QWidget {
    Q_OBJECT
public:
    ComingPage(QString title, QString icon, QWidget* parent = nullptr);
    const QString& title() const { return title_; }

private:
    QString title_;
};

// Pushes a ComingPage on the page stack of `from` (nothing without one).
void pushComingPage(QWidget* from, const QString& title, const QString& icon);

} // namespace qb
