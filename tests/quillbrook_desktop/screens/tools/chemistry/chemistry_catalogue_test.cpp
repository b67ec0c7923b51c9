#include "quillbrook_desktop/screens/tools/balancer/balancer_tool.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/screens/tools/molar/molar_tool.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

// The painted box of a tile drawing over a transparent banner.
QRect paintedBox(const QString& id, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        ToolArt(id).paint(painter, QSizeF(size));
    }
    if (const QByteArray shots = qgetenv("QB_SHOTS"); !shots.isEmpty()) {
        QImage banner(size, QImage::Format_ARGB32_Premultiplied);
        banner.fill(QColor::fromRgba(0xFF079455));
        QPainter(&banner).drawImage(0, 0, image);
        banner.save(QString::fromLocal8Bit(shots) + QStringLiteral("/tile-") + id + QStringLiteral(".png"));
    }
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(ChemistryCatalogue, RowsSixteenAndTwentyFourOpenTheirTools) {
    ASSERT_GE(tools().size(), 24);
    EXPECT_EQ(tools()[15].id, "molar");
    EXPECT_EQ(tools()[23].id, "balancer");
    std::unique_ptr<QWidget> molar(tools()[15].route());
    std::unique_ptr<QWidget> balancer(tools()[23].route());
    EXPECT_NE(qobject_cast<MolarTool*>(qobject_cast<ToolHost*>(molar.get())->tool()), nullptr);
    EXPECT_NE(qobject_cast<BalancerTool*>(qobject_cast<ToolHost*>(balancer.get())->tool()), nullptr);
}

TEST(ChemistryCatalogue, TileDrawingsStayAboutTheCentreLine) {
    // The molecule and its texts: from the outer atom at cx − 94 rightwards.
    const QRect molar = paintedBox(QStringLiteral("molar"), {400, 128});
    ASSERT_FALSE(molar.isEmpty());
    EXPECT_NEAR(molar.left(), 200 - 94, 2);
    EXPECT_GT(molar.right(), 200 + 40);
    // The scales: the pans reach 100 px either side of the centre.
    const QRect scales = paintedBox(QStringLiteral("balancer"), {400, 128});
    ASSERT_FALSE(scales.isEmpty());
    EXPECT_NEAR(scales.left(), 200 - 100, 2);
    EXPECT_NEAR(scales.right(), 200 + 100, 2);
    EXPECT_NEAR(scales.bottom(), 128 - 12, 2);
}

} // namespace
} // namespace qb
