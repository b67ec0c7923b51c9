#pragma once

#include "quillbrook/ui/view.h"

namespace qb {

// "At school": a chip in the top bar while this computer is linked to the
// school's exam server and the server answered at its last check, with a
// gap of 10 px after it; nothing at all otherwise. Follows the AccountScope
// above it (none: nothing shows).
class AtSchoolChip : public View {
    Q_OBJECT
public:
    static constexpr int kHeight = 42;
    static constexpr int kGap = 10;

    explicit AtSchoolChip(QWidget* parent = nullptr);

    static QString text() { return QStringLiteral("At school"); }
    // "At <school>: school tests go through its exam server, even with no internet."
    static QString tooltipFor(const QString& schoolName);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qb
