#include "quillbrook_desktop/screens/tools/government/government_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::government {

namespace {

constexpr Argb kInk = 0xFF1B1F3B;
constexpr Argb kSlate = 0xFF64748B;
constexpr Argb kLightGrey = 0xFFCBD5E1;
constexpr Argb kMidGrey = 0xFF94A3B8;
constexpr Argb kRed = 0xFFDC2626;
constexpr Argb kGreen = 0xFF15803D;
constexpr Argb kPresident = 0xFFB45309;

QColor colour(Argb argb, double opacity = 1) { return paintColour(QRgb(argb), opacity); }

// The colour at this opacity laid over white, as one opaque colour.
QColor overWhite(Argb argb, double opacity) {
    const QColor c = QColor::fromRgba(QRgb(argb));
    auto mix = [opacity](int v) { return int(std::lround(255 * (1 - opacity) + v * opacity)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

bool finiteSize(const QSizeF& size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

double distance(const QPointF& a, const QPointF& b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

// The point at `length` from `from` towards `to` (from itself when they meet).
QPointF towards(const QPointF& from, const QPointF& to, double length) {
    const double d = distance(from, to);
    if (d <= 0) return from;
    return from + (to - from) * (length / d);
}

// A label laid out and painted with its top-left corner at a point.
void text(QPainter& p, const QString& words, Argb argb, double size, int weight, QPointF topLeft,
          std::optional<double> maxWidth = std::nullopt) {
    labelPainter(words, colour(argb), size, weight, maxWidth).paint(p, topLeft);
}

bool isEnd(const BillStage& stage) { return stage.id == u"act" || stage.id == u"dead"; }

} // namespace

Argb houseColour(bool senate) { return senate ? 0xFFB91C1C : kGreen; }

// --- The bill ------------------------------------------------------------

BillLayout billLayout(const QSizeF& size, const Bill& bill, double progress) {
    BillLayout layout;
    const double w = size.width(), h = size.height();
    layout.laneGap = (h - 70 - 92) / 2;
    if (!finiteSize(size) || !(layout.laneGap > 0)) return layout;
    const double g = layout.laneGap;
    const double p = std::isfinite(progress) ? progress : 0;
    auto at = [&](const BillStage& stage) {
        return QPointF(64 + (w - 128) * stage.position / 4, 92 + stage.lane * g + (stage.betweenLanes ? g / 2 : 0));
    };

    const BillLane senate{s("THE SENATE: 109 SENATORS"), houseColour(true)};
    const BillLane house{s("THE HOUSE OF REPRESENTATIVES: 360 MEMBERS"), houseColour(false)};
    layout.lanes = {bill.startsInSenate ? senate : house, bill.startsInSenate ? house : senate,
                    BillLane{s("TO THE PRESIDENT"), kPresident}};

    const auto route = bill.route();
    const int last = int(route.size()) - 1;
    for (const BillStage& stage : route) layout.track.push_back(at(stage));

    const int k = int(safeClamp(std::floor(p), 0, last));
    const double fraction = safeClamp(p - k, 0, 1);
    const QPointF from = layout.track[std::size_t(k)], to = layout.track[std::size_t(std::min(k + 1, last))];
    layout.bill = from + (to - from) * fraction;
    for (int i = 0; i <= k; ++i) layout.progressLine.push_back(layout.track[std::size_t(i)]);
    layout.progressLine.push_back(layout.bill);

    auto add = [&](const BillStage& stage) {
        BillStop stop{stage, at(stage), isEnd(stage) ? 19.0 : 14.0, std::nullopt, false};
        for (int i = 0; i <= last; ++i)
            if (route[std::size_t(i)].id == stage.id) {
                stop.routeIndex = i;
                stop.stage = route[std::size_t(i)];
                break;
            }
        stop.reached = stop.routeIndex && *stop.routeIndex <= p + 0.001;
        layout.stops.push_back(stop);
    };
    const auto every = Bill::every();
    for (const BillStage& stage : every)
        if (stage.id != u"act") add(stage);
    if (route.back().betweenLanes) add(every.back());
    add(route.back());

    const BillStage here = bill.stage();
    layout.sheet = !(bill.done() && std::abs(p - bill.stop) <= 0.01);
    if (bill.isLaw())
        layout.status = s("Law: an ") + here.title.mid(3);
    else if (bill.isDead())
        layout.status = s("Dead: ") + here.title.left(1).toLower() + here.title.mid(1);
    else
        layout.status = s("Stop ") + num(bill.stop + 1) + s(" of ") + num(last + 1) + s(": ") + here.title;
    return layout;
}

void paintBill(QPainter& p, const QSizeF& size, const Bill& bill, double progress) {
    const BillLayout layout = billLayout(size, bill, progress);
    if (!(layout.laneGap > 0) || layout.track.empty()) return;
    const double w = size.width(), g = layout.laneGap;
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);

    const LabelPainter title =
        labelPainter(s("How a bill becomes law in the National Assembly"), colour(kInk), 15, 800);
    title.paint(p, {(w - title.width()) / 2, 4});
    const Argb statusColour = bill.isLaw() ? kGreen : bill.isDead() ? kRed : kSlate;
    const LabelPainter status = labelPainter(layout.status, colour(statusColour), 12, 700);
    status.paint(p, {(w - status.width()) / 2, title.height() + 6});

    for (int lane = 0; lane < 3; ++lane) {
        const double cy = 92 + lane * g;
        const Argb tone = layout.lanes[std::size_t(lane)].colour;
        p.setPen(QPen(colour(tone, 0.3), 1.2));
        p.setBrush(colour(tone, 0.07));
        p.drawRoundedRect(QRectF(24, cy - 26, std::max(0.0, w - 48), 52), 26, 26);
        const LabelPainter name = labelPainter(layout.lanes[std::size_t(lane)].name, colour(tone), 11.5, 800);
        name.paint(p, {34, cy - 26 - 3 - name.height()});
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(strokePaint(colour(kLightGrey), 3, true));
    p.drawPolyline(layout.track.data(), int(layout.track.size()));
    p.setPen(strokePaint(colour(kInk), 4, true));
    p.drawPolyline(layout.progressLine.data(), int(layout.progressLine.size()));

    for (const BillStop& stop : layout.stops) {
        const QPointF c = stop.centre;
        const double r = stop.radius;
        const bool onRoute = stop.routeIndex.has_value();
        const bool end = isEnd(stop.stage);
        if (!onRoute) {
            p.setPen(QPen(colour(kLightGrey), 1.5));
            p.setBrush(Qt::white);
            p.drawEllipse(c, r, r);
        } else {
            const Argb tone =
                end ? (stop.stage.id == u"dead" ? kRed : kPresident) : layout.lanes[std::size_t(stop.stage.lane)].colour;
            p.setPen(QPen(colour(tone), 2.5));
            p.setBrush(stop.reached ? colour(tone) : QColor(Qt::white));
            p.drawEllipse(c, r, r);
            if (stop.reached) {
                if (stop.stage.id == u"dead") {
                    p.setPen(strokePaint(Qt::white, 3));
                    p.drawLine(c + QPointF(-7, -7), c + QPointF(7, 7));
                    p.drawLine(c + QPointF(7, -7), c + QPointF(-7, 7));
                } else if (end) {
                    const LabelPainter act = labelPainter(s("ACT"), Qt::white, 11, 900);
                    act.paint(p, c - QPointF(act.width() / 2, act.height() / 2));
                } else {
                    p.setPen(strokePaint(Qt::white, 2.6, true));
                    const QPointF tick[3] = {c + QPointF(-6, 0), c + QPointF(-1.5, 5), c + QPointF(6.5, -5)};
                    p.drawPolyline(tick, 3);
                }
            }
        }
        const LabelPainter name =
            labelPainter(stop.stage.shortLabel, colour(onRoute ? kInk : kMidGrey), 11, onRoute ? 600 : 500);
        if (stop.stage.betweenLanes)
            name.paint(p, {c.x() + r + 6, c.y() - name.height() / 2});
        else
            name.paint(p, {c.x() - name.width() / 2, c.y() + r + 4});
    }

    if (layout.sheet) {
        const QPointF c = layout.bill;
        const QRectF sheet(c.x() - 14, c.y() - 11, 28, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, int(std::lround(0.18 * 255))));
        p.drawRoundedRect(sheet.translated(1.5, 2), 3, 3);
        p.setPen(QPen(colour(kInk), 1.6));
        p.setBrush(Qt::white);
        p.drawRoundedRect(sheet, 3, 3);
        p.setPen(strokePaint(colour(kSlate), 1.4));
        for (double y : {-8.0, -3.0, 2.0, 7.0})
            p.drawLine(c + QPointF(-6, y), c + QPointF(y == 7.0 ? 2 : 6, y));
    }
    p.restore();
}

// --- The arms ------------------------------------------------------------

ChecksLayout checksLayout(const QSizeF& size, Arm selected, double morph) {
    ChecksLayout layout;
    const double w = std::isfinite(size.width()) ? std::max(0.0, size.width()) : 0;
    const double h = std::isfinite(size.height()) ? std::max(0.0, size.height()) : 0;
    const double m = safeClamp(morph, 0, 1);
    layout.presidential = m < 0.5;
    layout.title = layout.presidential ? s("Separation of powers: three arms, three sets of people")
                                       : s("Fusion of powers: the cabinet sits in Parliament");
    const double r = safeClamp(std::min(0.14 * w, 0.2 * h), 40, 80);
    layout.radius = r;
    const QPointF legislature(w / 2, 34 + r);
    const QPointF judiciary(w - r - 20, h - r - 10);
    const QPointF executiveApart(20 + r, h - r - 10), executiveFused = legislature + QPointF(-1.2 * r, 0.9 * r);
    layout.centres = {legislature, executiveApart + (executiveFused - executiveApart) * m, judiciary};

    for (Arm a : kArms) {
        const auto checks = PowerCheck::by(a, layout.presidential);
        for (Arm b : kArms) {
            if (a == b) continue;
            const int count = int(std::count_if(checks.begin(), checks.end(), [b](const PowerCheck& c) { return c.target == b; }));
            const bool isSelected = a == selected;
            if (count == 0 && !isSelected) continue;
            const QPointF pa = layout.centres[std::size_t(a)], pb = layout.centres[std::size_t(b)];
            const double d = distance(pa, pb);
            if (!(d > 0)) continue;
            const QPointF normal((pb.y() - pa.y()) / d, -(pb.x() - pa.x()) / d);
            const double bulge = d < 2.4 * r ? 1.7 * r : 34;
            CheckArrow arrow{a, b, count};
            arrow.control = (pa + pb) / 2 + normal * bulge;
            arrow.start = towards(pa, arrow.control, r);
            arrow.end = towards(pb, arrow.control, r);
            arrow.selected = isSelected;
            arrow.dashed = count == 0;
            if (isSelected)
                arrow.pill = count == 0 ? s("none") : count == 1 ? s("1 check") : num(count) + s(" checks");
            layout.arrows.push_back(arrow);
        }
    }
    return layout;
}

void paintChecks(QPainter& p, const QSizeF& size, Arm selected, double morph) {
    if (!finiteSize(size)) return;
    const ChecksLayout layout = checksLayout(size, selected, morph);
    const double m = safeClamp(morph, 0, 1), r = layout.radius, w = size.width();
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);

    const LabelPainter title = labelPainter(layout.title, colour(kInk), 14, 800);
    title.paint(p, {(w - title.width()) / 2, 2});

    for (const CheckArrow& arrow : layout.arrows) {
        const QColor tone = !arrow.selected ? colour(kLightGrey) : arrow.dashed ? colour(kRed) : colour(armColour(arrow.from));
        const double width = arrow.selected ? 3.2 : 1.6;
        QPen pen = strokePaint(tone, width);
        if (arrow.dashed) pen.setDashPattern({6 / width, 6 / width});
        QPainterPath curve(arrow.start);
        curve.quadTo(arrow.control, arrow.end);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        if (!arrow.dashed) {
            const double d = distance(arrow.control, arrow.end);
            if (d > 0) {
                const QPointF dir = (arrow.end - arrow.control) / d, side(-dir.y(), dir.x());
                const QPointF base = arrow.end - dir * 12;
                const QPointF head[3] = {arrow.end, base + side * 6, base - side * 6};
                p.setPen(Qt::NoPen);
                p.setBrush(tone);
                p.drawPolygon(head, 3);
            }
        }
        if (!arrow.pill.isEmpty()) {
            const QPointF mid = arrow.start * 0.25 + arrow.control * 0.5 + arrow.end * 0.25;
            const LabelPainter pill = labelPainter(arrow.pill, Qt::white, 11.5, 800);
            const QRectF box(mid.x() - (pill.width() + 14) / 2, mid.y() - (pill.height() + 6) / 2, pill.width() + 14,
                             pill.height() + 6);
            p.setPen(Qt::NoPen);
            p.setBrush(tone);
            p.drawRoundedRect(box, 12, 12);
            pill.paint(p, {mid.x() - pill.width() / 2, mid.y() - pill.height() / 2});
        }
    }

    const bool large = r > 60;
    for (Arm arm : {Arm::judiciary, Arm::executive, Arm::legislature}) {
        const QPointF c = layout.centres[std::size_t(arm)];
        const bool isSelected = arm == selected;
        p.save();
        if (arm == Arm::legislature && m > 0.1) p.setOpacity(0.88);
        p.setPen(QPen(colour(armColour(arm)), isSelected ? 3.5 : 2));
        p.setBrush(overWhite(armColour(arm), isSelected ? 0.2 : 0.1));
        p.drawEllipse(c, r, r);
        p.restore();

        QString who = body(arm, layout.presidential);
        if (who.startsWith(u"the ")) who = who.mid(4);
        const LabelPainter name = labelPainter(shortName(arm), colour(armColour(arm)), large ? 15 : 13, 800);
        const LabelPainter people = labelPainter(who, colour(kInk), large ? 11.5 : 10.5, 600, 1.7 * r);
        const LabelPainter job = labelPainter(role(arm), colour(kSlate), large ? 11 : 10, 500);
        const double block = name.height() + people.height() + job.height() + 4;
        const double shift = arm == Arm::executive ? 0.25 * r * m : arm == Arm::legislature ? -0.2 * r * m : 0;
        double y = c.y() - block / 2 + shift;
        for (const LabelPainter* line : {&name, &people, &job}) {
            line->paint(p, {c.x() - line->width() / 2, y});
            y += line->height() + 2;
        }
    }
    p.restore();
}

// --- Votes and seats -------------------------------------------------------

double cardWidth(double width) { return (width - 32) / 5; }

QString electionTitle(VoteSystem system) {
    switch (system) {
    case VoteSystem::simple: return s("Simple majority: the most votes wins each constituency");
    case VoteSystem::absolute: return s("Absolute majority: more than half, or a second ballot");
    case VoteSystem::pr: return s("Proportional representation: seats by share of all the votes");
    }
    return {};
}

std::pair<QString, QString> cardLines(const Election& e, int i, VoteSystem system, bool compact) {
    const auto order = e.order(i);
    const QString x = partyLetter(order[0]), y = partyLetter(order[1]);
    const QString share = num(e.winnerPercent(i)) + u'%';
    switch (system) {
    case VoteSystem::pr: return {govNumber(e.cast(i)), s("votes")};
    case VoteSystem::absolute:
        if (e.majority(i)) return compact ? std::pair{x + s(": ") + share, s("majority")}
                                          : std::pair{s("Party ") + x + s(": ") + share, s("a majority")};
        return {s("2nd ballot"), x + s(" v ") + y};
    case VoteSystem::simple:
        return compact ? std::pair{x + s(" wins"), share} : std::pair{s("Party ") + x + s(" wins"), s("with ") + share};
    }
    return {};
}

void paintElection(QPainter& p, const QSizeF& size, const Election& e, VoteSystem system) {
    if (!finiteSize(size)) return;
    const double w = size.width(), h = size.height();
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);

    const LabelPainter title = labelPainter(electionTitle(system), colour(kInk), 14.5, 800, w);
    title.paint(p, {(w - title.width()) / 2, 2});

    const double b = cardWidth(w);
    const bool compact = b < 110;
    const double gridTop = title.height() + 12;
    const double cardH = (0.56 * h - gridTop - 8) / 2;
    if (b > 0 && cardH > 0) {
        for (int i = 0; i < std::min(e.constituencies(), 10); ++i) {
            const double x = (i % 5) * (b + 8), y = gridTop + (i / 5) * (cardH + 8);
            const bool decided = system == VoteSystem::simple || (system == VoteSystem::absolute && e.majority(i));
            const bool anyVotes = e.cast(i) > 0;
            const Argb tone = decided && anyVotes ? partyColour(e.winner(i)) : kMidGrey;
            const QRectF card(x, y, b, cardH);
            p.setPen(QPen(system == VoteSystem::pr ? colour(kLightGrey) : colour(tone), decided ? 2.2 : 1.4));
            p.setBrush(system == VoteSystem::pr ? colour(0xFFF8FAFC) : overWhite(tone, 0.13));
            p.drawRoundedRect(card, 10, 10);
            text(p, num(i + 1), kSlate, 11, 700, {x + 8, y + 6});

            const auto [one, two] = cardLines(e, i, system, compact);
            const LabelPainter result =
                labelPainter(one + u'\n' + two, colour(decided ? tone : kInk), compact ? 11.5 : 13, 700, std::max(1.0, b - 8));
            result.paint(p, {x + (b - result.width()) / 2, y + (cardH - 16 - result.height()) / 2 + 4});

            const int cast = e.cast(i);
            if (cast > 0 && b > 16) {
                double at = x + 8;
                for (int party = 0; party < kParties; ++party) {
                    const double length = (b - 16) * e.votes[std::size_t(i)][std::size_t(party)] / double(cast);
                    p.setPen(Qt::NoPen);
                    p.setBrush(colour(partyColour(party)));
                    p.drawRect(QRectF(at, y + cardH - 16, length, 8));
                    at += length;
                }
            }
        }
    }

    const auto seats = e.seats(system);
    const QPointF house(0.21 * w, h - 26);
    const double radius = std::min(0.21 * w - 18, 0.44 * h - 70);
    const LabelPainter heading = labelPainter(s("THE HOUSE: 10 SEATS"), colour(kSlate), 11.5, 800);
    heading.paint(p, {house.x() - heading.width() / 2, 0.56 * h + 12});
    if (radius > 0) {
        std::vector<Argb> seatColours;
        for (int party = 0; party < kParties; ++party)
            for (int k = 0; k < seats[std::size_t(party)]; ++k) seatColours.push_back(partyColour(party));
        for (int k = 0; k < kSeats; ++k) {
            const double theta = std::numbers::pi - (k + 0.5) * std::numbers::pi / kSeats;
            const QPointF c(house.x() + radius * std::cos(theta), house.y() - radius * std::sin(theta));
            const bool filled = k < int(seatColours.size());
            p.setPen(QPen(colour(filled ? seatColours[std::size_t(k)] : kMidGrey), 1.6));
            p.setBrush(filled ? colour(seatColours[std::size_t(k)]) : QColor(Qt::white));
            p.drawEllipse(c, 12, 12);
        }
        if (system == VoteSystem::absolute && e.secondBallots() > 0) {
            const LabelPainter note =
                labelPainter(num(e.secondBallots()) + s(" to a second ballot"), colour(kSlate), 11.5, 700);
            note.paint(p, {house.x() - note.width() / 2, house.y() - 2 - note.height()});
        }
    }

    const double left = 0.48 * w;
    text(p, s("VOTES (light) AND SEATS (solid)"), kSlate, 11.5, 800, {left, 0.56 * h + 12});
    const double q = (h - 6 - (0.56 * h + 34)) / 4;
    const double t = std::min(q / 3.2, 9.0);
    const double x0 = left + 22, full = w - 6 - left - 22 - 58;
    if (q > 0) {
        for (int party = 0; party < kParties; ++party) {
            const double cy = 0.56 * h + 34 + party * q + q / 2;
            const LabelPainter letter = labelPainter(partyLetter(party), colour(partyColour(party)), 13, 800);
            letter.paint(p, {left, cy - letter.height() / 2});
            if (!(full > 0) || !(t > 0)) continue;
            const double share = e.share(party);
            const double votesLength = full * share / 100, seatsLength = full * seats[std::size_t(party)] / double(kSeats);
            p.setPen(Qt::NoPen);
            p.setBrush(colour(partyColour(party), 0.35));
            p.drawRoundedRect(QRectF(x0, cy - t - 1, votesLength, t), 3, 3);
            p.setBrush(colour(partyColour(party)));
            p.drawRoundedRect(QRectF(x0, cy + 1, seatsLength, t), 3, 3);
            const LabelPainter votesText = labelPainter(percentText(share), colour(kSlate), 10.5, 600);
            votesText.paint(p, {x0 + votesLength + 6, cy - 1 - t / 2 - votesText.height() / 2});
            const LabelPainter seatsText = labelPainter(num(seats[std::size_t(party)] * 10) + u'%', colour(kInk), 10.5, 800);
            seatsText.paint(p, {x0 + seatsLength + 6, cy + 1 + t / 2 - seatsText.height() / 2});
        }
    }
    p.restore();
}

// --- The tile ----------------------------------------------------------------

void drawGovernmentTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double cx = c.cx, h = c.h;
    p.setBrush(c.gold);
    p.drawPie(QRectF(cx - 26, 0.4 * h - 32, 52, 64), 0, 180 * 16);
    p.setBrush(c.solid);
    p.drawRect(QRectF(cx - 62, 0.4 * h, 124, 7));
    for (int i = 0; i < 5; ++i) p.drawRect(QRectF(cx - 54 + 25 * i, 0.4 * h + 10, 8, 0.3 * h));
    p.drawRect(QRectF(cx - 70, 0.7 * h + 12, 140, 7));
    p.setBrush(c.ghost);
    p.drawRect(QRectF(cx - 80, 0.7 * h + 22, 160, 7));
    p.restore();
}

} // namespace qb::government
