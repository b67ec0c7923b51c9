#include "quillbrook_desktop/screens/tools/networks/networks_question.h"

#include "quillbrook_desktop/screens/tools/networks/networks_model.h"

#include <array>
#include <cmath>

namespace qb::networks {

namespace {

QString q8(const char* text) { return QString::fromUtf8(text); }
QString digits(long long n) { return QString::number(n); }

NetworkQuestion question(int kind, QString text, QString working, QStringList choices, QString answer) {
    return choiceQuestion<NetworkQuestion>(kind, std::move(text), {std::move(working)}, std::move(choices), std::move(answer));
}

// The right option and the first three of the others after a shuffle, all
// four shuffled.
QStringList withThreeOthers(SeededRandom& rng, const QString& right, QStringList others) {
    rng.shuffle(others);
    QStringList options{right};
    options << others.mid(0, 3);
    return shuffledChoices(rng, options);
}

NetworkQuestion topologyKind(SeededRandom& rng) {
    const NetShapeInfo& shape = pick(rng, netShapes());
    QStringList others;
    for (const NetShapeInfo& other : netShapes())
        if (other.shape != shape.shape) others << other.label;
    return question(0, q8("Which topology is this? ") + shape.description, shape.label + q8(": ") + shape.note,
                    withThreeOthers(rng, shape.label, others), shape.label);
}

NetworkQuestion faultKind(SeededRandom& rng) {
    struct Row {
        const char* question;
        const char* answer;
        const char* working;
    };
    static const std::array<Row, 5> rows{{
        {"In a star network, the central hub fails. What happens?", "The whole network stops", "Every message passes through the hub."},
        {"In a star network, the cable to one computer breaks. What happens?", "Only that computer is cut off",
         "Each computer has its own cable to the hub."},
        {"In a bus network, the backbone cable breaks. What happens?", "The whole network stops",
         "Signals reflect from the broken end; every computer shares the backbone."},
        {"In a full mesh network, one link breaks. What happens?", "Messages take another route",
         "Every computer is joined to every other, so there are other paths."},
        {"In a ring network, one cable breaks. What happens?", "The whole network stops",
         "Data travels round the ring in one direction; a break stops it."},
    }};
    const Row& row = pick(rng, rows);
    return question(1, q8(row.question), q8(row.working),
                    shuffledChoices(rng, {q8("The whole network stops"), q8("Only that computer is cut off"),
                                          q8("Messages take another route"), q8("Nothing: networks cannot fail")}),
                    q8(row.answer));
}

NetworkQuestion meshKind(SeededRandom& rng) {
    const int n = 4 + int(rng.nextInt(9));
    const int ends = n * (n - 1);
    const int answer = ends / 2;
    return question(2,
                    q8("How many cables are needed to join ") + digits(n) + q8(" computers in a full mesh, each to every other?"),
                    q8("Each of the ") + digits(n) + q8(" computers joins the other ") + digits(n - 1) + q8(": ") + digits(n) + q8(" × ") +
                        digits(n - 1) + q8(" = ") + digits(ends) + q8(" ends, and each cable has two ends: ") + digits(ends) +
                        q8(" ÷ 2 = ") + digits(answer) + q8("."),
                    shuffledChoices(rng, {digits(answer), digits(ends), digits(n), digits(n - 1)}), digits(answer));
}

NetworkQuestion deviceKind(SeededRandom& rng) {
    struct Row {
        const char* description;
        const char* device;
    };
    static const std::array<Row, 6> rows{{
        {"passes data between different networks, choosing the route, as between a school's LAN and the internet", "Router"},
        {"joins the computers of a LAN and sends each message only to the computer it is for", "Switch"},
        {"joins the computers of a LAN and sends every message to every computer", "Hub"},
        {"turns a computer's digital signals into analogue signals for a telephone line, and back", "Modem"},
        {"is fitted in a computer so that it can join a network", "Network interface card (NIC)"},
        {"boosts a weakened signal so that a cable can run further", "Repeater"},
    }};
    const Row& row = pick(rng, rows);
    QStringList others;
    for (const Row& other : rows)
        if (&other != &row) others << q8(other.device);
    return question(3, q8("Which device ") + q8(row.description) + q8("?"),
                    q8("Router: between networks. Switch: to the right computer only. Hub: to every computer. Modem: digital to "
                      "analogue and back. NIC: a computer's link to the network. Repeater: boosts the signal."),
                    withThreeOthers(rng, q8(row.device), others), q8(row.device));
}

NetworkQuestion areaKind(SeededRandom& rng) {
    struct Row {
        const char* place;
        const char* kind;
    };
    static const std::array<Row, 4> rows{{
        {"the computers in one school building", "LAN (local area network)"},
        {"offices across a whole city", "MAN (metropolitan area network)"},
        {"a bank's branches in many countries", "WAN (wide area network)"},
        {"a phone, a smartwatch and earphones within a few metres of one person", "PAN (personal area network)"},
    }};
    const Row& row = pick(rng, rows);
    QStringList kinds;
    for (const Row& r : rows) kinds << q8(r.kind);
    return question(4, q8("Which kind of network joins ") + q8(row.place) + q8("?"),
                    q8("PAN: a few metres around one person. LAN: a building or campus. MAN: a city. WAN: countries and continents; "
                      "the internet is the largest WAN."),
                    shuffledChoices(rng, kinds), q8(row.kind));
}

NetworkQuestion unitsKind(SeededRandom& rng) {
    switch (rng.nextInt(4)) {
    case 0: {
        const int c = 2 + int(rng.nextInt(9));
        const QString right = netNumber(1024.0 * c);
        return question(5, q8("How many bytes are there in ") + digits(c) + q8(" KB?"),
                        q8("1 KB = 1,024 bytes, so ") + digits(c) + q8(" KB = ") + digits(c) + q8(" × 1,024 = ") + right + q8(" bytes."),
                        shuffledChoices(rng, {right, netNumber(1000.0 * c), netNumber(8.0 * c), netNumber(8192.0 * c)}), right);
    }
    case 1: {
        const int c = 2 + int(rng.nextInt(15));
        const QString right = digits(8 * c);
        return question(5, q8("How many bits are there in ") + digits(c) + q8(" bytes?"),
                        q8("1 byte = 8 bits, so ") + digits(c) + q8(" bytes = ") + right + q8(" bits."),
                        shuffledChoices(rng, {right, digits(4 * c), digits(c), digits(1024 * c)}), right);
    }
    case 2: {
        const int c = 2 + int(rng.nextInt(7));
        const QString right = netNumber(1024.0 * c);
        return question(5, q8("How many KB are there in ") + digits(c) + q8(" MB?"),
                        q8("1 MB = 1,024 KB, so ") + digits(c) + q8(" MB = ") + right + q8(" KB."),
                        shuffledChoices(rng, {right, netNumber(1000.0 * c), netNumber(8.0 * c), digits(c)}), right);
    }
    default:
        return question(5, q8("How many bits make a nibble?"), q8("A nibble is half a byte: 4 bits."),
                        shuffledChoices(rng, {q8("4"), q8("8"), q8("2"), q8("16")}), q8("4"));
    }
}

NetworkQuestion mediumKind(SeededRandom& rng) {
    struct Row {
        const char* medium;
        double capacity;  // MB
        double size;      // MB
        const char* files;
    };
    static const std::array<Row, 4> rows{{
        {"a 700 MB CD", 700, 2.5, "photos of 2.5 MB"},
        {"a 1.44 MB floppy disk", 1.44, 0.25, "documents of 0.25 MB"},
        {"a 16 GB flash drive", 16384, 4, "songs of 4 MB"},
        {"a 4 GB memory card", 4096, 5, "videos of 5 MB"},
    }};
    const Row& row = pick(rng, rows);
    const bool gigabytes = q8(row.medium).contains(q8("GB"));
    const auto whole = (long long)std::floor(row.capacity / row.size + 1e-9);
    const long long first = gigabytes ? (long long)std::floor(row.capacity / 1024 * 1000 / row.size) : whole + 1;
    const long long second = (long long)std::ceil(row.capacity / row.size) + (gigabytes ? 0 : 1);
    QStringList options;
    for (long long n : {whole, first, second, whole * 8})
        if (!options.contains(digits(n))) options << digits(n);
    for (long long n = whole / 2; options.size() < 4; ++n)
        if (!options.contains(digits(n))) options << digits(n);

    QString working;
    if (gigabytes) {
        const QString gb = netShort(row.capacity / 1024);
        working = gb + q8(" GB = ") + gb + q8(" × 1,024 = ") + netNumber(row.capacity) + q8(" MB. ");
    }
    working += netShort(row.capacity) + q8(" ÷ ") + netShort(row.size) + q8(" = ") + netShort(row.capacity / row.size, 2) + q8(": ") +
               digits(whole) + q8(" whole files.");
    return question(6, q8("How many whole ") + q8(row.files) + q8(" fit on ") + q8(row.medium) + q8("?"), working,
                    shuffledChoices(rng, options.mid(0, 4)), digits(whole));
}

NetworkQuestion fileKind(SeededRandom& rng) {
    struct Row {
        const char* stem;
        const char* answer;
        std::array<const char*, 4> options;
        const char* working;
    };
    static const std::array<const char*, 4> orgs{"serial", "sequential", "indexed sequential", "random"};
    static const std::array<Row, 7> rows{{
        {"Records are stored in the order they arrive, not sorted. This file organisation is", "serial", orgs,
         "Serial files keep the order records came in."},
        {"Records are stored in order of their key field. This file organisation is", "sequential", orgs,
         "Sequential files are sorted on the key."},
        {"A record's address on the disk is worked out from its key. This file organisation is", "random", orgs,
         "Random (direct) files find a record at once from its key."},
        {"Sorted records in blocks, with an index to the blocks. This file organisation is", "indexed sequential", orgs,
         "The index leads straight to the right block."},
        {"Magnetic tape allows only", "sequential access",
         {"sequential access", "direct access", "random access", "indexed access"},
         "A tape must wind past every record before the one wanted."},
        {"The field that identifies each record, such as an admission number, is the", "key field",
         {"key field", "master field", "transaction field", "header"}, "No two records share a key."},
        {"A file holding the day's changes, used to update a master file, is a", "transaction file",
         {"transaction file", "master file", "backup file", "reference file"},
         "Transaction files bring changes; the master file holds the lasting data."},
    }};
    const Row& row = pick(rng, rows);
    QStringList options;
    for (const char* option : row.options) options << q8(option);
    return question(7, q8(row.stem) + q8(":"), q8(row.working), shuffledChoices(rng, options), q8(row.answer));
}

} // namespace

NetworkQuestion NetworkQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kinds, previous), rng);
}

NetworkQuestion NetworkQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return topologyKind(rng);
    case 1: return faultKind(rng);
    case 2: return meshKind(rng);
    case 3: return deviceKind(rng);
    case 4: return areaKind(rng);
    case 5: return unitsKind(rng);
    case 6: return mediumKind(rng);
    default: return fileKind(rng);
    }
}

} // namespace qb::networks
