#pragma once

#include <QString>
#include <QWidget>

namespace qb {

// The settings pages' about panel: the product mark, "Quillbrook " and the
// version, the maker, a view at the right end of the first line (the
// update button), and the statement that Quillbrook is independent of the
// exam bodies.
class AboutPanel : public QWidget {
    Q_OBJECT
public:
    AboutPanel(const QString& version, QWidget* action, QWidget* parent = nullptr);

    QWidget* action() const { return action_; }
    static QString statement();

private:
    QWidget* action_;
};

} // namespace qb
