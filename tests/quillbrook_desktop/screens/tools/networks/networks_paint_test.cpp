#include "quillbrook_desktop/screens/tools/networks/networks_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "testkit/paint_counts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::networks {
namespace {

QString p8(const char* s) { return QString::fromUtf8(s); }

TEST(NetworkPainter, ADownNetworkIsPaleWithNoEnvelopeAndARedCaption) {
    const NetModel ring{NetShape::ring, NetFault::cable};
    for (const NetLink& link : ring.links()) {
        const LinkLook look = linkLook(ring, link, ring.route(p8("D")));
        EXPECT_EQ(look.colour, net_colours::pale);
        EXPECT_EQ(look.broken, NetModel::same(link, {p8("C"), p8("D")}));
    }
    for (const QString& pc : NetModel::computers()) EXPECT_TRUE(computerLook(ring, pc, p8("D")).dim) << "A too";
    EXPECT_FALSE(envelopeAt(ring.route(p8("D")), netPlaces(ring.shape, {600, 400}), 0.5));
    EXPECT_EQ(networkCaption(ring, p8("D")), p8("A cannot reach D"));
    // The bus's backbone stays 6 wide, and broken in the middle.
    const NetModel bus{NetShape::bus, NetFault::cable};
    const LinkLook backbone = linkLook(bus, {p8("J3"), p8("J4")}, bus.route(p8("D")));
    EXPECT_EQ(backbone.width, 6);
    EXPECT_TRUE(backbone.broken);
    EXPECT_EQ(backbone.colour, net_colours::pale);
}

TEST(NetworkPainter, ABreakInANetworkThatIsUpKeepsItsColourAndCutsOffOnlyOne) {
    const NetModel star{NetShape::star, NetFault::cable};
    const auto toC = star.route(p8("C"));
    const LinkLook cut = linkLook(star, {p8("Hub"), p8("C")}, toC);
    EXPECT_EQ(cut.colour, net_colours::slate);
    EXPECT_TRUE(cut.broken);
    EXPECT_TRUE(computerLook(star, p8("C"), p8("C")).dim);
    EXPECT_FALSE(computerLook(star, p8("C"), p8("C")).destination);
    for (const char* pc : {"A", "B", "D", "E", "F"}) EXPECT_FALSE(computerLook(star, p8(pc), p8("C")).dim) << pc;
    EXPECT_FALSE(envelopeAt(toC, netPlaces(star.shape, {600, 400}), 1));

    const auto toD = star.route(p8("D"));
    EXPECT_EQ(linkLook(star, {p8("Hub"), p8("D")}, toD).colour, net_colours::green);
    EXPECT_EQ(linkLook(star, {p8("Hub"), p8("D")}, toD).width, 4);
    EXPECT_TRUE(computerLook(star, p8("D"), p8("D")).destination);
    const auto places = netPlaces(star.shape, {600, 400});
    EXPECT_EQ(envelopeAt(toD, places, 0), places.value(p8("A")));
    EXPECT_EQ(envelopeAt(toD, places, 1), places.value(p8("D")));
    EXPECT_EQ(envelopeAt(toD, places, 0.5), places.value(p8("Hub")));
    EXPECT_EQ(networkCaption(star, p8("D")), p8("A → D: A → Hub → D"));
    // A at the top, D at the bottom.
    EXPECT_LT(places.value(p8("A")).y(), places.value(p8("Hub")).y());
    EXPECT_NEAR(places.value(p8("D")).x(), 300, 1e-9);
}

TEST(SizesPainter, WhatFitsOnTheMedium) {
    const auto& media = storageMedia();
    const StorageTexts tooBig = storageTexts(data_size::toBytes(p8("MB"), 2), media[0]);
    EXPECT_EQ(tooBig.copies, 0);
    EXPECT_EQ(tooBig.line, p8("Too big for a Floppy disk (1.44 MB)"));
    EXPECT_EQ(tooBig.share, 1) << "the red bar fills the track";
    EXPECT_EQ(tooBig.note, p8("The file is larger than the whole medium."));
    const StorageTexts tiny = storageTexts(1, media[2]);
    EXPECT_EQ(tiny.note, p8("One file uses 0% of it.")) << "four places below 1 %";
    EXPECT_EQ(storageTexts(data_size::toBytes(p8("KB"), 100), media[0]).note, p8("One file uses 6.8% of it."));
    EXPECT_EQ(storageTexts(data_size::toBytes(p8("MB"), 700), media[1]).line, p8("1 whole file fit on a CD (700 MB)"));
    EXPECT_EQ(storageTexts(data_size::toBytes(p8("MB"), 20), media[1]).line, p8("35 whole files fit on a CD (700 MB)"));
    EXPECT_EQ(ladderValue(20971520), p8("20,971,520"));
    EXPECT_EQ(ladderValue(0.01953125), p8("0.019531"));
}

TEST(FilePainter, TheReadsLightInTurn) {
    const FileView start = fileView(FileOrg::indexed, 2017, 0);
    EXPECT_EQ(start.shown, 0);
    EXPECT_EQ(start.heading, p8("Indexed sequential file: reading…"));
    const FileView half = fileView(FileOrg::indexed, 2017, 0.4);
    EXPECT_EQ(half.shown, 3) << "upwards: 0.4 × 6 = 2.4";
    EXPECT_EQ(half.readNumber(2013), 1) << "the index read is not counted";
    EXPECT_EQ(half.readNumber(2015), 0);
    const FileView done = fileView(FileOrg::indexed, 2017, 1);
    EXPECT_EQ(done.heading, p8("Indexed sequential file: 6 records read"));
    EXPECT_TRUE(done.isRead(2017));
    EXPECT_EQ(fileView(FileOrg::direct, 2017, 1).heading, p8("Random (direct) file: 1 record read"));
    EXPECT_EQ(fileView(FileOrg::sequential, 2009, 1).records.front().key, 2001);
}

TEST(NetworksPainters, EveryCanvasSizeStaysFinite) {
    const auto& speed = linkSpeeds()[2];
    const auto& medium = storageMedia()[1];
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        for (const auto& shape : netShapes())
            for (const auto& fault : netFaults())
                EXPECT_EQ(test::paintCounts(size,
                                            [&](QPainter& p, const QSizeF& s) {
                                                NetworkPainter(NetModel{shape.shape, fault.fault}, p8("D"), 0.5).paint(p, s);
                                            })
                              .notFinite,
                          0);
        for (double bytes : {1.0, 20971520.0, 1e12})
            EXPECT_EQ(test::paintCounts(size, [&](QPainter& p, const QSizeF& s) { SizesPainter(bytes, speed, medium, 0.5).paint(p, s); })
                          .notFinite,
                      0);
        for (const auto& org : fileOrgs())
            EXPECT_EQ(test::paintCounts(size, [&](QPainter& p, const QSizeF& s) { FilePainter(org.org, 2017, 0.5).paint(p, s); }).notFinite,
                      0);
        EXPECT_EQ(test::paintCounts(size,
                                    [](QPainter& p, const QSizeF& s) {
                                        ToolArtCanvas canvas(p, s);
                                        drawNetworksTile(canvas);
                                    })
                      .notFinite,
                  0);
    }
    const test::PaintCounts none =
        test::paintCounts(QSizeF(0, 0), [](QPainter& p, const QSizeF& s) { FilePainter(FileOrg::serial, 2017, 1).paint(p, s); });
    EXPECT_EQ(none.shapes + none.texts, 0);
    EXPECT_TRUE(SizesPainter(1, speed, medium, 0).shouldRepaint(SizesPainter(1, linkSpeeds()[1], medium, 0)));
    EXPECT_FALSE(SizesPainter(1, speed, medium, 0).shouldRepaint(SizesPainter(1, speed, medium, 0)));
    EXPECT_TRUE(NetworkPainter({}, p8("D"), 0.2).shouldRepaint(NetworkPainter({}, p8("D"), 0.3)));
}

TEST(NetworksPainters, TheNetworkDrawsTheRouteGreen) {
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        NetworkPainter(NetModel{NetShape::mesh, NetFault::none}, p8("D"), 0).paint(p, QSizeF(image.size()));
    }
    // Halfway along A–D (top to bottom through the centre), clear of the boxes.
    const auto places = netPlaces(NetShape::mesh, {800, 600});
    const QPointF a = places.value(p8("A")), d = places.value(p8("D"));
    const QPointF at = a + (d - a) * 0.3;
    EXPECT_EQ(image.pixelColor(int(at.x()), int(at.y())).rgb(), QColor::fromRgba(net_colours::green).rgb());
}

} // namespace
} // namespace qb::networks
