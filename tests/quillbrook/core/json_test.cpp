#include "quillbrook/core/json.h"
#include "quillbrook/core/json_check.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(Json, KeepsKeyOrderAndTellsTwoFromTwoPointZero) {
    const QByteArray text = R"({"zeta":2,"alpha":2.0,"mid":[1,-0.5,1e3,"x"],"n":null,"b":true})";
    EXPECT_EQ(dumpJson(parseJson(text)), R"({"zeta":2,"alpha":2.0,"mid":[1,-0.5,1000.0,"x"],"n":null,"b":true})");

    Json built;
    built["second"] = 1;
    built["first"] = 2.0;
    EXPECT_EQ(dumpJson(built), R"({"second":1,"first":2.0})");
}

TEST(Json, QStringTravelsAsUtf8) {
    const QString text = QStringLiteral("\u1ECC\u0300l\u00E1 \u20A6 \U0001F600 \"quoted\"");
    const Json j = text;
    EXPECT_EQ(j.get<QString>(), text);
    const QByteArray dumped = dumpJson(Json{{"name", text}});
    EXPECT_EQ(dumped, "{\"name\":\"" + text.toUtf8().replace("\"", "\\\"") + "\"}");
    EXPECT_EQ(readString(parseJson(dumped), "name"), text);
    EXPECT_THROW(Json(3).get<QString>(), Json::type_error);
}

TEST(Json, WrittenTextIsTheLibrarysOwn) {
    // Plain runs are copied as they are; anything to escape or to check as
    // UTF-8 must come out as the JSON library writes it, wherever it falls
    // in a long string (inside the first block, a later one, or the tail).
    const std::string run(150, 'a');
    const std::string strings[] = {"",
                                   run,
                                   "plain ~\x7f text",
                                   run + "\n" + run,
                                   run.substr(0, 70) + "\"" + run,
                                   run + run.substr(0, 9) + "\\",
                                   "tab\there \x01 \x1f",
                                   run + "\xc3\xa1 \xe2\x82\xa6",
                                   run + "\xff broken",
                                   "\xed\xa0\x80"};
    for (const std::string& text : strings) {
        const Json value = {{"k", text}, {text, Json::array({text, 1.5, nullptr})}};
        EXPECT_EQ(dumpJson(value).toStdString(), value.dump(-1, ' ', false, Json::error_handler_t::replace)) << text;
    }
    EXPECT_EQ(dumpJson(Json{{"x", std::nan("")}, {"y", -0.0}, {"z", Json::object()}, {"w", Json::array()}}),
              R"({"x":null,"y":-0.0,"z":{},"w":[]})");
}

TEST(Json, BrokenTextThrowsJsonError) {
    for (const char* text : {"", "{", R"({"a":})", "[1,]", "1e400", "{\"a\":\"\xff\"}"})
        EXPECT_THROW(parseJson(QByteArray(text)), JsonError) << text;
}

TEST(Json, NestingIsRefusedPastSixtyFourLevels) {
    const auto nested = [](int depth, char open, char close) {
        return QByteArray(depth, open) + QByteArray(depth, close);
    };
    EXPECT_EQ(parseJson(nested(64, '[', ']')).size(), 1u);
    EXPECT_THROW(parseJson(nested(65, '[', ']')), JsonError);
    EXPECT_THROW(parseJson(nested(1'000'000, '[', ']')), JsonError);

    QByteArray objects;
    for (int i = 0; i < 65; ++i) objects += "{\"k\":";
    objects += "1" + QByteArray(65, '}');
    EXPECT_THROW(parseJson(objects), JsonError);
    objects = objects.mid(5).chopped(1);  // 64 levels
    EXPECT_NO_THROW(parseJson(objects));

    // Brackets inside strings, escaped quotes included, are not nesting.
    const QByteArray inText = "[\"\\\"" + QByteArray(100, '[') + "\"]";
    EXPECT_EQ(parseJson(inText)[0].get<std::string>(), "\"" + std::string(100, '['));
}

// The JSON library's own parse, with parseJson's depth limit: the reference
// parseJson's reader and the stored-text check are held to.
std::optional<Json> libraryParse(const QByteArray& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (inString) {
            if (text[i] == '\\') ++i;
            else if (text[i] == '"') inString = false;
        } else if (text[i] == '"') {
            inString = true;
        } else if (text[i] == '[' || text[i] == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (text[i] == ']' || text[i] == '}') {
            --depth;
        }
    }
    if (deepest > 64) return std::nullopt;
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// Equal as the library sees values, and of the same kinds all the way down
// (the library's own == takes 2, 2u and 2.0 for one another).
bool sameValue(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Json::value_t::object:
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !sameValue(i.value(), j.value())) return false;
        return true;
    case Json::value_t::array:
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    case Json::value_t::number_float: {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: return a == b;
    }
}

// Texts of every corner of the grammar, and many small damages of a
// realistic stored sitting, for the tests below to compare the library with.
const std::vector<QByteArray>& grammarCorners() {
    static const std::vector<QByteArray> cases = {
        "", " ", "1", "-0", "-", "01", "1.", "1.5", ".5", "1e5", "1E+5", "1e-5", "1e", "+1", "1e400", "-1e400",
        "1e-400", "0e99999999999999999999", "1e99999999999999999999", "1.7976931348623157e308",
        "1.7976931348623159e308", "0.00000000000000000000000000000000001e400",
        QByteArray(308, '9'), QByteArray(309, '9'), QByteArray(400, '9'), "1" + QByteArray(308, '0'),
        "1" + QByteArray(308, '0') + ".5", "18446744073709551616", "-9223372036854775809",
        "true", "tru", "truex", "null", "nul", "false", "[true false]", "[]", "[1,]", "[,1]", "{}", "{,}",
        R"({"a":1})", R"({"a":1,})", R"({"a" 1})", R"({a:1})", R"({"a":1 "b":2})", R"([1]x)", "[1] \t\r\n",
        "\xEF\xBB\xBF[1]", "\xEF\xBB[1]", "\xEF[1]", "\xEF\xBB\xBF", "[1]\xEF\xBB\xBF",
        R"(["\u0041\n\t\/\\\""])", R"(["\x"])", R"(["\u12"])", R"(["\u12G4"])", R"(["\uD83D\uDE00"])",
        R"(["\uD83D"])", R"(["\uD83Dx"])", R"(["\uD83D\u0041"])", R"(["\uDE00"])", R"(["\uDBFF\uDFFF"])",
        "[\"\x01\"]", "[\"\x7F\"]", QByteArray("[\"\0\"]", 5), QByteArray("[1]\0", 4), QByteArray("[1] \0x", 6), "[\"a",
        "[\"\xC3\xA9\"]", "[\"\xC3\"]", "[\"\xC0\x80\"]", "[\"\xC1\xBF\"]", "[\"\xE0\x9F\x80\"]",
        "[\"\xE0\xA0\x80\"]", "[\"\xED\x9F\xBF\"]", "[\"\xED\xA0\x80\"]", "[\"\xEF\xBF\xBF\"]",
        "[\"\xF0\x8F\xBF\xBF\"]", "[\"\xF0\x90\x80\x80\"]", "[\"\xF4\x8F\xBF\xBF\"]", "[\"\xF4\x90\x80\x80\"]",
        "[\"\xF5\x80\x80\x80\"]", "[\"\x80\"]", "[\"\xFF\"]", "[\"\xE2\x82\"]", "//x\n1", "/*x*/1",
        QByteArray(64, '[') + QByteArray(64, ']'), QByteArray(65, '[') + QByteArray(65, ']'),
        QByteArray(65, '['), "[\"" + QByteArray(100, '[') + "\"]",
        R"({"a":1,"b":2,"a":[3]})", R"({"a":{"x":1},"a":{"y":2},"b":{}})", R"([{"a":1,"a":2}])",
        "1.5e-320", "4.9e-324", "2.5e-324", "1e-400", "-1e-400", "0.1", "0.30000000000000004", "123456789.123456789e-5",
        "9007199254740993", "-9223372036854775808", "9223372036854775808", "18446744073709551615",
        "-18446744073709551615", "-0.0", "0e0", "1E+0", "[1e22,1e23,5e-324,2.2250738585072014e-308]",
        R"(["\u0000", "a\u00e9\u20AC\uFFFF", "\ud800\udc00"])", R"({"":0})", R"({"\u0061":1,"a":2})",
    };
    return cases;
}

std::vector<QByteArray> damagedSittings(int rounds) {
    const QByteArray seed =
        R"({"id":"0193a1b2-7c3d-7e4f-8a9b-0c1d2e3f4a5b","mode":"practice","title":"Chemistry \u00e9 \"x\"",)"
        R"("answers":{"1001":{"chosen_label":"A","time_ms":12000,"checked":true,"text":null}},)"
        R"("criteria":{"subject_id":7,"filters":{"order":"unseen"}},"score":-0.5e-3,"n":[1,2.25,1E2],)"
        "\"name\":\"\xC3\x93l\xC3\xA1 \xE2\x82\xA6 \xF0\x9F\x98\x80\"}";
    const QByteArray alphabet = QByteArray("\"\\{}[]:,.-+eEu0189 \t\nx\x01\x7F\xC3\xA9\xED\xA0\x80\xF4\x90\xEF\xBB\xBF");
    std::mt19937 random(20261220);
    const auto pick = [&](qsizetype n) { return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(random)); };
    std::vector<QByteArray> texts;
    for (int round = 0; round < rounds; ++round) {
        QByteArray text = seed;
        for (int damage = 1 + pick(3); damage > 0; --damage) {
            const qsizetype at = pick(text.size());
            switch (pick(4)) {
            case 0: text[at] = alphabet[pick(alphabet.size())]; break;
            case 1: text.insert(at, alphabet[pick(alphabet.size())]); break;
            case 2: text.remove(at, 1 + pick(3)); break;
            default: text.truncate(at); break;
            }
            if (text.isEmpty()) break;
        }
        texts.push_back(text);
    }
    return texts;
}

// The check that lets stored text go out without parsing must take exactly
// what the library takes, less the two texts that cannot stand inside a
// larger one (a byte order mark, a NUL after the value, where the library
// stops reading).
TEST(Json, TextCheckTakesWhatTheParserTakes) {
    const auto parses = [](const QByteArray& text) {
        return libraryParse(text).has_value() && !text.startsWith("\xEF\xBB\xBF") && !text.contains('\0');
    };
    for (const QByteArray& text : grammarCorners())
        EXPECT_EQ(isJsonText(text), parses(text)) << text.left(80).toPercentEncoding().toStdString();
    int taken = 0, refused = 0;
    for (const QByteArray& text : damagedSittings(5000)) {
        const bool expected = parses(text);
        ASSERT_EQ(isJsonText(text), expected) << text.toPercentEncoding().toStdString();
        ++(expected ? taken : refused);
    }
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GT(taken, 300) << refused;
    EXPECT_GT(refused, 300) << taken;
}

// parseJson reads most texts itself and hands the rest to the library: what
// it gives back must be the library's value to the bit and the kind, and
// what the library refuses it must refuse.
TEST(Json, ParseMakesTheLibrarysValue) {
    std::vector<QByteArray> texts = grammarCorners();
    for (QByteArray& text : damagedSittings(5000)) texts.push_back(std::move(text));
    // Numbers at random: whole ones around the 64-bit edges, and doubles
    // written every way the grammar allows.
    std::mt19937_64 random(20261220);
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) texts.push_back(QByteArray::number(d, 'g', 17)), texts.push_back(QByteArray::number(d, 'e', int(i % 25)));
        texts.push_back(QByteArray::number(quint64(bits) >> (i % 64)));
        texts.push_back("-" + QByteArray::number(quint64(bits) >> (i % 64)));
    }
    int read = 0;
    for (const QByteArray& text : texts) {
        const std::optional<Json> expected = libraryParse(text);
        std::optional<Json> got;
        try {
            got = parseJson(text);
        } catch (const JsonError&) {
        }
        ASSERT_EQ(got.has_value(), expected.has_value()) << text.left(200).toPercentEncoding().toStdString();
        if (!got) continue;
        ++read;
        ASSERT_TRUE(sameValue(*got, *expected)) << text.left(200).toPercentEncoding().toStdString() << " -> "
                                                << got->dump() << " not " << expected->dump();
    }
    EXPECT_GT(read, 5000);
}

// Strings are scanned eight bytes at a time: every byte value, and every
// escape and sequence a string may hold, at every place of such a block and
// past it, must end, break or continue the run exactly where the library
// says.
TEST(Json, EveryByteAtEveryPlaceOfAStringIsReadAsTheLibraryReadsIt) {
    std::vector<QByteArray> pieces = {"\\\"", "\\\\", "\\n", "\\u00e9", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    for (int byte = 0; byte < 256; ++byte) pieces.push_back(QByteArray(1, char(byte)));
    for (int place = 0; place < 17; ++place) {
        for (const QByteArray& piece : pieces) {
            QByteArray inner(20, 'a');
            inner.insert(place, piece);
            const QByteArray text = "[\"" + inner + "\"]";
            const std::string where = std::to_string(place) + " " + piece.toPercentEncoding().toStdString();
            const std::optional<Json> expected = libraryParse(text);
            ASSERT_EQ(isJsonText(text), expected.has_value() && !text.contains('\0')) << where;
            std::optional<Json> got;
            try {
                got = parseJson(text);
            } catch (const JsonError&) {
            }
            ASSERT_EQ(got.has_value(), expected.has_value()) << where;
            if (got) ASSERT_TRUE(sameValue(*got, *expected)) << where;
        }
    }
}

TEST(Json, StrictReadersTellIntegersFromDoubles) {
    const Json obj = parseJson(
        R"({"int":2,"double":2.0,"neg":-7,"text":"2","flag":false,"none":null,"obj":{"k":1},"list":[1],)"
        R"("huge":18446744073709551615})");

    EXPECT_EQ(readInt(obj, "int"), 2);
    EXPECT_EQ(readInt(obj, "neg"), -7);
    EXPECT_DOUBLE_EQ(readDouble(obj, "int"), 2.0);
    EXPECT_DOUBLE_EQ(readDouble(obj, "double"), 2.0);
    EXPECT_EQ(readString(obj, "text"), QStringLiteral("2"));
    EXPECT_FALSE(readBool(obj, "flag"));
    EXPECT_EQ(readInt(readObject(obj, "obj"), "k"), 1);
    EXPECT_EQ(readArray(obj, "list").size(), 1u);

    // Each failure names the key it was about.
    const struct {
        const char* key;
        std::function<void()> read;
    } failures[] = {
        {"double", [&] { readInt(obj, "double"); }},
        {"huge", [&] { readInt(obj, "huge"); }},
        {"text", [&] { readDouble(obj, "text"); }},
        {"int", [&] { readString(obj, "int"); }},
        {"text", [&] { readBool(obj, "text"); }},
        {"list", [&] { readObject(obj, "list"); }},
        {"obj", [&] { readArray(obj, "obj"); }},
        {"none", [&] { readInt(obj, "none"); }},
        {"absent", [&] { readString(obj, "absent"); }},
        {"k", [&] { readInt(readArray(obj, "list"), "k"); }},  // not an object
        {"double", [&] { optInt(obj, "double"); }},
        {"int", [&] { optString(obj, "int"); }},
        {"text", [&] { optDouble(obj, "text"); }},
        {"int", [&] { optBool(obj, "int"); }},
    };
    for (const auto& f : failures) {
        try {
            f.read();
            ADD_FAILURE() << "no error for " << f.key;
        } catch (const JsonError& e) {
            EXPECT_EQ(e.key(), f.key);
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + f.key + "\""), std::string::npos) << e.what();
        }
    }

    EXPECT_EQ(optInt(obj, "int"), 2);
    EXPECT_EQ(optInt(obj, "none"), std::nullopt);
    EXPECT_EQ(optInt(obj, "absent"), std::nullopt);
    EXPECT_EQ(optDouble(obj, "double"), 2.0);
    EXPECT_EQ(optString(obj, "text"), QStringLiteral("2"));
    EXPECT_EQ(optBool(obj, "flag"), false);
    EXPECT_EQ(optBool(obj, "none"), std::nullopt);
}

TEST(Json, RangeReadersRefuseNumbersOutsideTheirRange) {
    const Json obj = parseJson(R"({"n":5,"big":2147483647,"d":1e300,"half":2.5,"neg":-1})");
    EXPECT_EQ(readIntIn(obj, "n", 1, 10), 5);
    EXPECT_EQ(optIntIn(obj, "absent", 1, 10), std::nullopt);
    EXPECT_DOUBLE_EQ(readDoubleIn(obj, "half", 0, 3), 2.5);
    EXPECT_EQ(optDoubleIn(obj, "half", 0, 3), 2.5);

    const struct {
        const char* key;
        std::function<void()> read;
    } failures[] = {
        {"big", [&] { readIntIn(obj, "big", 0, 1000000); }},
        {"neg", [&] { readIntIn(obj, "neg", 0, 10); }},
        {"d", [&] { readDoubleIn(obj, "d", 0, 1e6); }},
        {"neg", [&] { optDoubleIn(obj, "neg", 0, 1); }},
        {"half", [&] { optIntIn(obj, "half", 0, 10); }},  // still not a whole number
    };
    for (const auto& f : failures) {
        try {
            f.read();
            ADD_FAILURE() << "no error for " << f.key;
        } catch (const JsonError& e) {
            EXPECT_EQ(e.key(), f.key);
        }
    }
}

TEST(Json, DoublesBecomeIntegersOnlyWithinRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        std::optional<qint64> expected;
    } rows[] = {
        {2.9, 2}, {-2.9, -2}, {1e300, std::nullopt}, {-1e300, std::nullopt}, {inf, std::nullopt},
        {std::nan(""), std::nullopt}, {9.3e18, std::nullopt}, {100.0, 100}, {101.0, std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(intFromDouble(r.value, -100, 100), r.expected) << r.value;
    EXPECT_EQ(intFromDouble(9.2e18, 0, std::numeric_limits<qint64>::max()), qint64(9.2e18));
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

TEST(Json, IsoTimesAreWrittenInUtcWithMilliseconds) {
    EXPECT_EQ(isoUtc(utc(2026, 12, 17, 8, 54, 36)), QStringLiteral("2026-12-17T08:54:36.000Z"));
    const QDateTime lagos(QDate(2026, 12, 17), QTime(9, 54, 36, 7), QTimeZone(3600));
    EXPECT_EQ(isoUtc(lagos), QStringLiteral("2026-12-17T08:54:36.007Z"));
    EXPECT_EQ(isoUtc(QDateTime()), QString());
}

TEST(Json, IsoTimesAreReadWithOffsetsIntoUtc) {
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2026-12-17T08:54:36Z", utc(2026, 12, 17, 8, 54, 36)},
        {"2026-12-17T08:54:36.000Z", utc(2026, 12, 17, 8, 54, 36)},
        {"2026-12-17T09:54:36+01:00", utc(2026, 12, 17, 8, 54, 36)},
        {"2026-12-17T03:24:36.5-05:30", utc(2026, 12, 17, 8, 54, 36, 500)},
        {"2026-12-17T08:54:36.123456789Z", utc(2026, 12, 17, 8, 54, 36, 123)},
        {"2026-12-17T08:54:36.12+0000", utc(2026, 12, 17, 8, 54, 36, 120)},
        {"2027-01-01T00:30:00+01:00", utc(2026, 12, 31, 23, 30, 0)},
        {"2028-02-29t12:00:00z", utc(2028, 2, 29, 12, 0, 0)},
    };
    for (const auto& c : cases) {
        const auto read = parseIso(QString::fromLatin1(c.text));
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(*read, c.expected) << c.text;
        EXPECT_EQ(read->timeSpec(), Qt::UTC) << c.text;
    }

    for (const char* text : {"", "soon", "2026-12-17T08:54:36", "2026-12-17 08:54:36Z", "2026-02-30T00:00:00Z",
                             "2027-02-29T00:00:00Z", "2026-12-17T24:00:00Z", "2026-12-17T08:60:00Z",
                             "2026-12-17T08:54:36.Z", "2026-12-17T08:54:36+1:00", "2026-12-17T08:54:36+24:00",
                             "2026-12-17T08:54:36Z ", "2026-12-17T08:54Z", "26-12-17T08:54:36Z"})
        EXPECT_FALSE(parseIso(QString::fromLatin1(text)).has_value()) << text;

    const QDateTime t = utc(2026, 12, 17, 8, 54, 36, 999);
    EXPECT_EQ(parseIso(isoUtc(t)), t);
}

TEST(Json, Base64WithAndWithoutPadding) {
    // RFC 4648's test vectors.
    const struct {
        const char* bytes;
        const char* padded;
    } vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        const QByteArray bytes(v.bytes), padded(v.padded);
        QByteArray bare = padded;
        while (bare.endsWith('=')) bare.chop(1);
        EXPECT_EQ(base64(bytes), padded);
        EXPECT_EQ(base64Url(bytes), bare);
        EXPECT_EQ(base64Url(bytes, true), padded);
        EXPECT_EQ(fromBase64(padded), bytes) << v.padded;
        EXPECT_EQ(fromBase64(bare), bytes) << v.padded;
        EXPECT_EQ(fromBase64Url(padded), bytes) << v.padded;
        EXPECT_EQ(fromBase64Url(bare), bytes) << v.padded;
    }

    // The two alphabets differ in two characters.
    const QByteArray high("\xfb\xff\xfe", 3);
    EXPECT_EQ(base64(high), "+//+");
    EXPECT_EQ(base64Url(high), "-__-");
    EXPECT_EQ(fromBase64("+//+"), high);
    EXPECT_EQ(fromBase64Url("-__-"), high);
    EXPECT_EQ(fromBase64("-__-"), std::nullopt);
    EXPECT_EQ(fromBase64Url("+//+"), std::nullopt);

    for (const char* bad : {"Z", "Zm9vY", "Zg=", "Zg===", "=", "====", "Zg==Zg==", "Zm=v", "Zm9v YmFy", "Zm9v\n",
                            "Zm9v!"}) {
        EXPECT_EQ(fromBase64(bad), std::nullopt) << bad;
        EXPECT_EQ(fromBase64Url(bad), std::nullopt) << bad;
    }
}

} // namespace
} // namespace qb
