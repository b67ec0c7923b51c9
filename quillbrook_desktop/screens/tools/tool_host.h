#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace qb {

class LabController;

// The full page that hosts one open tool: the tool's view over the whole
// page under a LabScope holding the tool's own LabController, which the host
// owns and disposes.
class ToolHost : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of view.
    ToolHost(QString id, QString title, QWidget* view, QWidget* parent = nullptr);
    ~ToolHost() override;

    const QString& toolId() const { return id_; }
    const QString& title() const { return title_; }
    QWidget* tool() const { return tool_; }
    LabController* controller() const { return controller_; }

private:
    QString id_;
    QString title_;
    QPointer<QWidget> tool_;
    LabController* controller_;
};

} // namespace qb
