#pragma once

#include "quillbrook/ui/view.h"

class QPushButton;
class QVariantAnimation;

namespace qb {

// The about panel's update button. Without an updater in scope it sends the
// user to the web site's downloads ("New versions"); with one it checks
// ("Check for updates", or "Update to " + the offered version), says "You
// have the newest version." when nothing newer came, and otherwise brings
// the update card back.
class CheckForUpdatesButton : public View {
    Q_OBJECT
public:
    explicit CheckForUpdatesButton(QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }
    bool busy() const { return busy_; }

protected:
    void rebuild() override;

private:
    void press();

    QPushButton* button_;
    QVariantAnimation* spin_;
    bool busy_ = false;
};

} // namespace qb
