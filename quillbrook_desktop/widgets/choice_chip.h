#pragma once

#include <QAbstractButton>
#include <QString>

namespace qb {

// A selectable pill: the report dialog's reasons, the tools page's subjects
// and the tools' choices. A chosen chip shows a check mark unless told not to.
class ChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChoiceChip(QString text, QWidget* parent = nullptr);

    bool showsCheck() const { return showsCheck_; }
    void setShowsCheck(bool shows);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsCheck_ = true;
};

} // namespace qb
