#pragma once

#include <QWidget>

namespace qb {

// The application's root view. Later the splash, sign-in page and shells
// hang under it; for now it is the empty frame they will fill.
class DeskApp : public QWidget {
    Q_OBJECT
public:
    explicit DeskApp(QWidget* parent = nullptr);
};

} // namespace qb
