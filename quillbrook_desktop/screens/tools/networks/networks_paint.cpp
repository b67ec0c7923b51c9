#include "quillbrook_desktop/screens/tools/networks/networks_paint.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::networks {

namespace {

QString n8(const char* text) { return QString::fromUtf8(text); }

QColor tone(QRgb c) { return paintColour(c); }

// The tool's text painter: weight 600 unless given, centred unless told.
LabelPainter label(const QString& text, QRgb colour, double size, int weight = 600, std::optional<double> maxWidth = std::nullopt,
                   Qt::Alignment alignment = Qt::AlignHCenter) {
    return labelPainter(text, tone(colour), size, weight, maxWidth, alignment);
}

bool usable(const QSizeF& size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

bool isJunction(const QString& node) { return node.startsWith(u'J'); }
bool isComputer(const QString& node) { return NetModel::computers().contains(node); }

void cross(QPainter& p, const QPointF& at, double arm) {
    p.setPen(strokePaint(tone(net_colours::red), 4));
    p.drawLine(at - QPointF(arm, arm), at + QPointF(arm, arm));
    p.drawLine(at + QPointF(arm, -arm), at + QPointF(-arm, arm));
}

void hub(QPainter& p, const QPointF& at, const QString& name, bool dead) {
    const double w = name == n8("Hub") ? 64 : 58;
    p.setPen(Qt::NoPen);
    p.setBrush(tone(dead ? net_colours::pale : 0xFF312E81));
    p.drawRoundedRect(QRectF(at.x() - w / 2, at.y() - 13, w, 26), 6, 6);
    p.setBrush(tone(dead ? net_colours::slate : 0xFF86EFAC));
    for (double dx : {-18.0, -9.0, 0.0, 9.0, 18.0}) p.drawEllipse(QPointF(at.x() + dx, at.y() + 5), 2, 2);
    const LabelPainter text = label(name, dead ? net_colours::slate : 0xFFFFFFFF, 10, 800);
    text.paint(p, QPointF(at.x() - text.width() / 2, at.y() - 11));
}

void computer(QPainter& p, const QPointF& at, const QString& name, const ComputerLook& look) {
    const QRgb fill = look.dim ? net_colours::pale : look.destination ? 0xFFDCFCE7 : 0xFFE0E7FF;
    const QRgb edge = look.dim ? net_colours::slate : net_colours::ink;
    p.setBrush(tone(fill));
    p.setPen(strokePaint(tone(edge), 2, true));
    p.drawRoundedRect(QRectF(at.x() - 23, at.y() - 6 - 16, 46, 32), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(tone(edge));
    p.drawRect(QRectF(at.x() - 11, at.y() + 14 - 2, 22, 4));
    const LabelPainter text = label(name, look.dim ? net_colours::slate : net_colours::ink, 14, 800);
    text.paint(p, QPointF(at.x() - text.width() / 2, at.y() - 6 - text.height() / 2));
}

void envelope(QPainter& p, const QPointF& c) {
    const QRectF r(c.x() - 11, c.y() - 7.5, 22, 15);
    p.setBrush(tone(0xFFFEF08A));
    p.setPen(strokePaint(tone(net_colours::ink), 1.4, true));
    p.drawRect(r);
    p.setPen(strokePaint(tone(net_colours::ink), 1.2, true));
    p.drawLine(r.topLeft(), QPointF(c.x(), c.y() + 1));
    p.drawLine(QPointF(c.x(), c.y() + 1), r.topRight());
}

QColor between(QRgb a, QRgb b, double t) {
    const QColor x = tone(a), y = tone(b);
    auto mix = [t](int p, int q) { return int(std::lround(p + (q - p) * t)); };
    return QColor(mix(x.red(), y.red()), mix(x.green(), y.green()), mix(x.blue(), y.blue()));
}

void track(QPainter& p, double y, double w, double filled, QRgb colour) {
    if (w - 40 <= 0) return;
    p.setPen(Qt::NoPen);
    p.setBrush(tone(net_colours::pale));
    p.drawRoundedRect(QRectF(20, y, w - 40, 22), 11, 11);
    if (filled > 0) {
        p.setBrush(tone(colour));
        p.drawRoundedRect(QRectF(20, y, filled, 22), 11, 11);
    }
}

} // namespace

QHash<QString, QPointF> netPlaces(NetShape shape, const QSizeF& size) {
    const double w = size.width(), h = size.height();
    QHash<QString, QPointF> places;
    const QPointF c(w / 2, h / 2 + 6);
    const double r = 0.36 * std::min(w, h);
    const QStringList& pcs = NetModel::computers();
    auto round = [&] {
        for (int k = 0; k < 6; ++k) {
            const double theta = (k * 60.0 - 90.0) * std::numbers::pi / 180;
            places.insert(pcs[k], c + r * QPointF(std::cos(theta), std::sin(theta)));
        }
    };
    switch (shape) {
    case NetShape::ring:
    case NetShape::mesh: round(); break;
    case NetShape::star:
        round();
        places.insert(n8("Hub"), c);
        break;
    case NetShape::tree:
        places.insert(n8("Root"), {0.5 * w, 0.2 * h});
        places.insert(n8("Hub 1"), {0.28 * w, 0.48 * h});
        places.insert(n8("Hub 2"), {0.72 * w, 0.48 * h});
        for (int k = 0; k < 6; ++k) places.insert(pcs[k], {(0.12 + 0.16 * k) * w, 0.8 * h});
        break;
    case NetShape::bus: {
        const double line = h / 2 + 6;
        for (int k = 1; k <= 6; ++k) {
            const double x = 0.1 * w + (k - 1) * 0.16 * w;
            places.insert(u'J' + QString::number(k), {x, line});
            places.insert(pcs[k - 1], {x, line + (k % 2 == 1 ? -0.26 * h : 0.26 * h)});
        }
        break;
    }
    }
    return places;
}

LinkLook linkLook(const NetModel& net, const NetLink& link, const std::optional<QStringList>& route) {
    const auto cut = net.broken();
    const auto failed = net.failed();
    const bool broken = cut && NetModel::same(link, *cut);
    const bool dead = net.down() || (failed && (link.first == *failed || link.second == *failed));
    bool used = false;
    if (route)
        for (qsizetype i = 0; i + 1 < route->size() && !used; ++i) used = NetModel::same(link, {route->at(i), route->at(i + 1)});
    const QRgb colour = used ? net_colours::green : dead ? net_colours::pale : net_colours::slate;
    const double width = used ? 4 : (isJunction(link.first) && isJunction(link.second)) ? 6 : 2.4;
    return {colour, width, broken};
}

ComputerLook computerLook(const NetModel& net, const QString& name, const QString& destination) {
    const bool dead = net.down() || net.failed() == name;
    const bool reachable = name == n8("A") || net.route(name).has_value();
    return {dead || !reachable, name == destination && net.route(destination).has_value()};
}

std::optional<QPointF> envelopeAt(const std::optional<QStringList>& route, const QHash<QString, QPointF>& places, double progress) {
    if (!route || route->size() < 2) return std::nullopt;
    const double t = safeClamp(progress, 0, 1);
    const int n = int(route->size());
    const double c = t * (n - 1);
    const int i = int(safeClamp(std::floor(c), 0, n - 2));
    const QPointF a = places.value(route->at(i)), b = places.value(route->at(i + 1));
    return a + (b - a) * (c - i);
}

QString networkCaption(const NetModel& net, const QString& destination) {
    if (const auto route = net.route(destination))
        return n8("A → ") + destination + n8(": ") + route->join(n8(" → "));
    return n8("A cannot reach ") + destination;
}

void NetworkPainter::paint(QPainter& p, const QSizeF& size) const {
    if (!usable(size)) return;
    const double w = size.width(), h = size.height();
    const QHash<QString, QPointF> places = netPlaces(net_.shape, size);
    const auto route = net_.route(destination_);
    const auto failed = net_.failed();
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);

    const LabelPainter heading = label(shapeInfo(net_.shape).label + n8(" topology: ") + QString::number(net_.cables()) + n8(" cables"),
                                       net_colours::ink, 15, 800);
    heading.paint(p, QPointF((w - heading.width()) / 2, 2));

    for (const NetLink& link : net_.links()) {
        const LinkLook look = linkLook(net_, link, route);
        const QPointF a = places.value(link.first), b = places.value(link.second);
        p.setPen(strokePaint(tone(look.colour), look.width));
        if (!look.broken) {
            p.drawLine(a, b);
            continue;
        }
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        const QPointF mid = (a + b) / 2;
        if (length > 18) {
            const QPointF u = d / length;
            p.drawLine(a, mid - 9 * u);
            p.drawLine(mid + 9 * u, b);
        }
        cross(p, mid, 6);
    }

    if (net_.shape == NetShape::bus) {
        const double line = h / 2 + 6;
        const double left = places.value(n8("J1")).x() - 14, right = places.value(n8("J6")).x() + 14;
        p.setPen(Qt::NoPen);
        p.setBrush(tone(net_colours::ink));
        for (double x : {left, right}) p.drawRect(QRectF(x - 5, line - 9, 10, 18));
        const LabelPainter word = label(n8("terminator"), net_colours::muted, 10, 600);
        word.paint(p, QPointF(left - word.width() / 2, line - 24));
    }

    if (net_.shape == NetShape::ring) {
        p.setPen(Qt::NoPen);
        p.setBrush(tone(net_.down() ? net_colours::pale : net_colours::indigo));
        for (const NetLink& link : net_.links()) {
            const QPointF a = places.value(link.first), b = places.value(link.second);
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            if (!(length > 0)) continue;
            const QPointF u = d / length, n(-u.y(), u.x()), m = (a + b) / 2;
            p.drawPolygon(QPolygonF({m + 7 * u, m - 5 * u + 6 * n, m - 5 * u - 6 * n}));
        }
    }

    for (const QString& node : net_.nodes()) {
        const QPointF at = places.value(node);
        const bool dead = net_.down() || failed == node;
        if (isJunction(node)) {
            p.setPen(Qt::NoPen);
            p.setBrush(tone(net_colours::ink));
            p.drawEllipse(at, 4, 4);
        } else if (isComputer(node)) {
            computer(p, at, node, computerLook(net_, node, destination_));
        } else {
            hub(p, at, node, dead);
        }
        if (failed == node) cross(p, at - QPointF(0, 6), 14);
    }

    if (const auto at = envelopeAt(route, places, progress_)) envelope(p, *at);

    const LabelPainter caption = label(networkCaption(net_, destination_), route ? net_colours::green : net_colours::red, 13, 800, w);
    caption.paint(p, QPointF((w - caption.width()) / 2, h - 2 - caption.height()));
    p.restore();
}

bool NetworkPainter::shouldRepaint(const NetworkPainter& previous) const {
    return previous.net_.shape != net_.shape || previous.net_.fault != net_.fault || previous.destination_ != destination_ ||
           previous.progress_ != progress_;
}

StorageTexts storageTexts(double bytes, const StorageMedium& medium) {
    const bool sized = bytes > 0 && std::isfinite(bytes);
    const long long copies = sized ? (long long)std::floor(medium.bytes / bytes + 1e-9) : 0;
    const double share = sized ? safeClamp(bytes / medium.bytes, 0, 1) : 1;
    if (copies >= 1)
        return {copies, share,
                netNumber(double(copies)) + n8(" whole file") + (copies == 1 ? QString() : n8("s")) + n8(" fit on a ") + medium.label,
                n8("One file uses ") + netShort(share * 100, share >= 0.01 ? 1 : 4) + n8("% of it.")};
    return {0, share, n8("Too big for a ") + medium.label, n8("The file is larger than the whole medium.")};
}

QString ladderValue(double value) { return value >= 1 ? netNumber(value) : netShort(value, 6); }

void SizesPainter::paint(QPainter& p, const QSizeF& size) const {
    if (!usable(size)) return;
    const double w = size.width(), h = size.height();
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);

    const LabelPainter heading = label(n8("The same file in every unit"), net_colours::ink, 15, 800);
    heading.paint(p, QPointF((w - heading.width()) / 2, 4));
    const double top = heading.height();
    const double b = std::min(h * 0.5 / 5, 42.0);
    const auto ladder = data_size::ladder(bytes_);
    for (int i = 0; i < 5; ++i) {
        const QRectF row(20 + 18 * i, top + 18 + i * b, w - 40 - 36 * i, b - 6);
        if (row.width() > 0 && row.height() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(between(0xFFE0E7FF, 0xFFC7D2FE, i / 4.0));
            p.drawRoundedRect(row, 8, 8);
            const LabelPainter text = label(ladderValue(ladder[std::size_t(i)].second) + u' ' + ladder[std::size_t(i)].first,
                                            net_colours::ink, 15, 800);
            text.paint(p, row.center() - QPointF(text.width() / 2, text.height() / 2));
        }
        if (i >= 1) {
            const LabelPainter step = label(i == 1 ? n8("÷ 8") : n8("÷ 1,024"), net_colours::indigo, 11, 700);
            step.paint(p, QPointF(row.left() + 14 - step.width(), row.top() - 3 - step.height() / 2));
        }
    }

    const double y0 = top + 36 + 5 * b;
    const double seconds = bytes_ * 8 / speed_->bitsPerSecond;
    label(n8("Sending it over ") + speed_->label + n8(": ") + data_size::time(seconds), net_colours::ink, 13, 700)
        .paint(p, QPointF(20, y0));
    track(p, y0 + 20, w, safeClamp(progress_, 0, 1) * (w - 40), net_colours::indigo);

    const double y1 = y0 + 64;
    const StorageTexts storage = storageTexts(bytes_, *medium_);
    const bool fits = storage.copies >= 1;
    label(storage.line, fits ? net_colours::ink : net_colours::red, 13, 700, std::max(0.0, w - 40), Qt::AlignLeft)
        .paint(p, QPointF(20, y1));
    track(p, y1 + 20, w, std::max(storage.share * (w - 40), 3.0), fits ? net_colours::green : net_colours::red);
    label(storage.note, net_colours::muted, 11.5, 600).paint(p, QPointF(20, y1 + 48));
    p.restore();
}

bool SizesPainter::shouldRepaint(const SizesPainter& previous) const {
    return previous.bytes_ != bytes_ || previous.speed_ != speed_ || previous.medium_ != medium_ || previous.progress_ != progress_;
}

bool FileView::isRead(int key) const {
    for (int i = 0; i < shown; ++i)
        if (reads[std::size_t(i)] == key) return true;
    return false;
}

int FileView::readNumber(int key) const {
    int number = 0;
    for (int i = 0; i < shown; ++i) {
        if (reads[std::size_t(i)] == 0) continue;
        ++number;
        if (reads[std::size_t(i)] == key) return number;
    }
    return 0;
}

FileView fileView(FileOrg org, int key, double progress) {
    FileView view{.records = StudentRecord::stored(org), .reads = fileReads(org, key)};
    const int n = int(view.reads.size());
    view.shown = int(safeClamp(std::ceil(safeClamp(progress, 0, 1) * n), 0, n));
    if (view.shown == n)
        view.heading = orgInfo(org).label + n8(" file: ") + QString::number(n) + n8(" record") + (n == 1 ? QString() : n8("s")) +
                       n8(" read");
    else
        view.heading = orgInfo(org).label + n8(" file: reading…");
    return view;
}

void FilePainter::paint(QPainter& p, const QSizeF& size) const {
    if (!usable(size)) return;
    const double w = size.width(), h = size.height();
    const FileView view = fileView(org_, key_, progress_);
    const bool indexed = org_ == FileOrg::indexed;
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), size));
    p.setRenderHint(QPainter::Antialiasing);

    const LabelPainter heading = label(view.heading, net_colours::ink, 15, 800);
    heading.paint(p, QPointF((w - heading.width()) / 2, 2));

    const double m = indexed ? 120 : 8, gap = indexed ? 10 : 4;
    const double d = std::min((h - 70) / 4, 64.0);
    const double pitch = (w - m - 8) / 6;
    if (d > 0 && pitch - 4 > 0) {
        for (std::size_t i = 0; i < view.records.size(); ++i) {
            const StudentRecord& r = view.records[i];
            const QRectF cell(m + double(i % 6) * pitch, 36 + double(i / 6) * (d + gap), pitch - 4, d);
            const bool read = view.isRead(r.key), found = read && r.key == key_;
            p.setBrush(tone(found ? 0xFFDCFCE7 : read ? 0xFFFEF3C7 : 0xFFF8FAFC));
            p.setPen(strokePaint(tone(found ? net_colours::green : read ? 0xFFF59E0B : 0xFFCBD5E1), found ? 2.6 : 1.4, true));
            p.drawRoundedRect(cell, 8, 8);
            const LabelPainter keyText = label(QString::number(r.key), net_colours::ink, 13, 800);
            keyText.paint(p, QPointF(cell.center().x() - keyText.width() / 2, cell.top() + 0.18 * d));
            const LabelPainter name = label(r.name, net_colours::muted, 10.5, 600, std::max(0.0, pitch - 8));
            name.paint(p, QPointF(cell.center().x() - name.width() / 2, cell.top() + 0.55 * d));
            if (read && !found) {
                const LabelPainter number = label(QString::number(view.readNumber(r.key)), 0xFFB45309, 9.5, 800);
                number.paint(p, QPointF(cell.right() - 4 - number.width(), cell.top() + 3));
            }
        }
    }

    if (indexed && d + 10 > 0) {
        const bool indexRead = view.shown > 0 && view.reads.front() == 0;
        p.setPen(Qt::NoPen);
        p.setBrush(tone(indexRead ? 0xFFFEF3C7 : 0xFFEEF2FF));
        p.drawRoundedRect(QRectF(QPointF(8, 36), QPointF(108, 36 + 4 * (d + 10) - 10)), 8, 8);
        const LabelPainter title = label(n8("INDEX"), net_colours::indigo, 11, 800);
        title.paint(p, QPointF(58 - title.width() / 2, 42));
        const int block = (std::clamp(key_, 2001, 2024) - 2001) / 6 + 1;
        for (int k = 1; k <= 4; ++k) {
            const LabelPainter line = label(n8("≤ ") + QString::number(2000 + 6 * k) + n8(" → block ") + QString::number(k),
                                            net_colours::ink, 10.5, k == block ? 800 : 500);
            // Block k is grid row k − 1 of the drawing, counted from the top.
            const double middle = 36 + (k - 1) * (d + 10) + d / 2;
            line.paint(p, QPointF(58 - line.width() / 2, middle - line.height() / 2));
        }
    }

    const LabelPainter caption = label(orgInfo(org_).description, net_colours::muted, 12, 600, std::max(0.0, w - 16));
    caption.paint(p, QPointF((w - caption.width()) / 2, h - 2 - caption.height()));
    p.restore();
}

} // namespace qb::networks
