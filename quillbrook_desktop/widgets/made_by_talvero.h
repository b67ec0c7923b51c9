#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QWidget>

namespace qb {

// The maker's credit for dark backgrounds: "A PRODUCT OF" over "Talvero
// Technologies Ltd". Screen readers hear one label instead of the two lines.
class MadeByTalvero : public QWidget {
    Q_OBJECT
public:
    explicit MadeByTalvero(bool compact = false, Qt::Alignment alignment = Qt::AlignHCenter,
                           QWidget* parent = nullptr);

    static QString firstLine() { return QStringLiteral("A PRODUCT OF"); }
    static QString secondLine() { return QStringLiteral("Talvero Technologies Ltd"); }
    static QString spokenLabel() { return QStringLiteral("Quillbrook, a product of Talvero Technologies Ltd"); }
    static TextStyle firstStyle(bool compact);
    static TextStyle secondStyle(bool compact);

    // The size of the two lines, and painting them into a box of that size
    // (used by the splash screen, which draws its credit itself).
    static QSizeF measure(bool compact);
    static void paint(QPainter& painter, const QRectF& box, bool compact, Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool compact_;
    Qt::Alignment alignment_;
};

} // namespace qb
