// What Word copied: the Windows steps over a stand-in table of the clipboard
// calls, the decoding of the three blocks, and the reader of the
// application clipboard with Windows' forms, text/html alone and RTF alone.
#include "quillbrook_desktop/teacher/pages/import/clipboard_steps.h"
#include "quillbrook_desktop/teacher/pages/import/word_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>

namespace qb {
namespace {

using clipboard::Blocks;
using clipboard::Bytes;
using clipboard::Handle;

// A clipboard the calls are answered from, with a log of what was called.
struct FakeClipboard {
    int refusals = 0;                  // OpenClipboard answers 0 this many times
    std::map<std::u16string, unsigned> registered{{u"HTML Format", 49350}, {u"Rich Text Format", 49351}};
    std::map<unsigned, Bytes> data;    // by format
    std::map<unsigned, bool> lockFails;
    std::size_t extraSize = 0;         // GlobalSize past the data
    bool copyFails = false;            // the copy out of the locked block fails
    std::vector<int> sleeps;
    std::vector<std::string> log;

    clipboard::Calls calls() {
        clipboard::Calls c;
        c.openClipboard = [this](Handle window) {
            log.push_back("open " + std::to_string(window));
            if (refusals > 0) {
                --refusals;
                return 0;
            }
            return 1;
        };
        c.closeClipboard = [this] {
            log.push_back("close");
            return 1;
        };
        c.registerFormat = [this](const char16_t* name) {
            const auto it = registered.find(name);
            return it == registered.end() ? 0u : it->second;
        };
        c.isFormatAvailable = [this](unsigned f) { return data.count(f) ? 1 : 0; };
        c.getData = [this](unsigned f) { return data.count(f) ? Handle(f) : Handle(0); };
        c.globalLock = [this](Handle h) -> const unsigned char* {
            log.push_back("lock " + std::to_string(h));
            if (lockFails[unsigned(h)]) return nullptr;
            Bytes& block = data[unsigned(h)];
            block.resize(block.size() + extraSize, 0);
            return block.data();
        };
        c.globalSize = [this](Handle h) -> std::size_t {
            if (copyFails) throw std::bad_alloc();
            return data[unsigned(h)].size();
        };
        c.globalUnlock = [this](Handle h) {
            log.push_back("unlock " + std::to_string(h));
            return 1;
        };
        return c;
    }
    Blocks read() {
        return clipboard::readBlocks(calls(), [this](int ms) { sleeps.push_back(ms); });
    }
};

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(ClipboardStepsTest, ReadsTheThreeFormsAndClosesOnce) {
    FakeClipboard fake;
    fake.refusals = 9; // held through nine tries: the tenth opens
    fake.data[49350] = bytes("Version:0.9\r\n<b>x</b>");
    fake.data[13] = bytes(std::string("A\0B\0", 4));
    const Blocks blocks = fake.read();
    ASSERT_TRUE(blocks.html && blocks.text);
    EXPECT_EQ(*blocks.html, bytes("Version:0.9\r\n<b>x</b>"));
    EXPECT_FALSE(blocks.rtf.has_value());
    EXPECT_EQ(fake.sleeps, std::vector<int>(9, 30));
    EXPECT_EQ(fake.log.front(), "open 0");
    EXPECT_EQ(fake.log.back(), "close");
    EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "close"), 1);
    EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "unlock 13"), 1);
}

TEST(ClipboardStepsTest, AClipboardHeldThroughTenTriesReadsEmptyWithoutClosing) {
    FakeClipboard fake;
    fake.refusals = 10;
    fake.data[13] = bytes("A\0");
    const Blocks blocks = fake.read();
    EXPECT_FALSE(blocks.html || blocks.rtf || blocks.text);
    EXPECT_EQ(fake.sleeps, std::vector<int>(10, 30)); // also after the tenth
    EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "close"), 0);
}

TEST(ClipboardStepsTest, AFormThatCannotBeLockedOrRegisteredIsNoneAndTheOthersAreRead) {
    FakeClipboard fake;
    fake.registered.erase(u"Rich Text Format");
    fake.data[49350] = bytes("<p>x</p>");
    fake.data[49351] = bytes("{\\rtf1}");
    fake.data[13] = bytes("A\0");
    fake.lockFails[49350] = true;
    const Blocks blocks = fake.read();
    EXPECT_FALSE(blocks.html.has_value());
    EXPECT_FALSE(blocks.rtf.has_value()); // no id for its name
    EXPECT_TRUE(blocks.text.has_value());
    // A failed lock unlocks nothing.
    EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "unlock 49350"), 0);
    EXPECT_EQ(fake.log.back(), "close");
}

TEST(ClipboardStepsTest, AFailedCopyStillUnlocksAndClosesAndGoesOn) {
    FakeClipboard fake;
    fake.data[49350] = bytes("<p>x</p>");
    fake.copyFails = true;
    EXPECT_ANY_THROW(fake.read());
    EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "unlock 49350"), 1);
    EXPECT_EQ(fake.log.back(), "close");
}

TEST(WordClipboardTest, DecodesTheBlocks) {
    const struct {
        const char* name;
        std::optional<QByteArray> html, rtf, text;
        std::optional<QString> wantHtml, wantRtf, wantText;
        bool empty;
    } rows[] = {
        {"text cut at its terminator", {}, {}, QByteArray("\x41\x00\x42\x00\x00\x00\x41\x00", 8), {}, {}, QStringLiteral("AB"), false},
        {"an odd last byte ignored", {}, {}, QByteArray("\x41\x00\x42\x00\x43", 5), {}, {}, QStringLiteral("AB"), false},
        {"a surrogate pair", {}, {}, QByteArray("\x3d\xd8\x00\xde", 4), {}, {}, QString::fromUtf8("\xF0\x9F\x98\x80"), false},
        {"invalid UTF-8 replaced", QByteArray("a\xff" "b"), {}, {}, QString::fromUtf8("a\xEF\xBF\xBD" "b"), {}, {}, false},
        {"HTML cut at NUL", QByteArray("<p>x</p>\0junk", 13), {}, {}, QStringLiteral("<p>x</p>"), {}, {}, false},
        {"RTF as Latin-1, alone empty", {}, QByteArray("{\\rtf1 caf\xe9}\0", 13), {}, {}, QString::fromUtf8("{\\rtf1 caf\xC3\xA9}"), {}, true},
        {"white space only", QByteArray(" \r\n "), {}, QByteArray(" \x00\t\x00", 4), QStringLiteral(" \r\n "), {}, QStringLiteral(" \t"), true},
        {"nothing at all", {}, {}, {}, {}, {}, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const WordClipboard clip = WordClipboard::decode(row.html, row.rtf, row.text);
        EXPECT_EQ(clip.html, row.wantHtml);
        EXPECT_EQ(clip.rtf, row.wantRtf);
        EXPECT_EQ(clip.text, row.wantText);
        EXPECT_EQ(clip.isEmpty(), row.empty);
    }
}

TEST(WordClipboardTest, TheHtmlHeaderIsWrittenAndParsedBack) {
    const QByteArray html = "<html><body><!--StartFragment--><p>1. Name H\xe2\x82\x82O.</p><!--EndFragment--></body></html>";
    const QByteArray clip = htmlClip(html);
    EXPECT_TRUE(clip.startsWith("Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:"));
    const std::optional<HtmlClip> parsed = parseHtmlClip(clip);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->html, html);
    EXPECT_EQ(parsed->fragment, "<p>1. Name H\xe2\x82\x82O.</p>");
    // Without the comments the fragment is all of it.
    EXPECT_EQ(parseHtmlClip(htmlClip("<p>only</p>"))->fragment, "<p>only</p>");
    // Offsets past the block, or no header, are not that form.
    QByteArray cut = clip;
    cut.chop(10);
    EXPECT_FALSE(parseHtmlClip(cut).has_value());
    EXPECT_FALSE(parseHtmlClip("<p>Version:0.9</p>\r\n").has_value());
}

class ClipboardReaderTest : public ::testing::Test {
protected:
    void put(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(ClipboardReaderTest, WindowsFormsAreTakenAsTheyStand) {
    auto* data = new QMimeData;
    const QByteArray raw = htmlClip("<p>1. What is 3 + 4?</p>");
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"HTML Format\""), raw);
    data->setHtml(QStringLiteral("<p>not this one</p>"));
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\""), "{\\rtf1 one}");
    data->setData(QStringLiteral("text/rtf"), "{\\rtf1 two}");
    data->setText(QStringLiteral("1. What is 3 + 4?"));
    put(data);
    const WordClipboard clip = WordClipboard::read();
    EXPECT_EQ(clip.html, QString::fromUtf8(raw));
    EXPECT_EQ(clip.rtf, QStringLiteral("{\\rtf1 one}"));
    EXPECT_EQ(clip.text, QStringLiteral("1. What is 3 + 4?"));
    EXPECT_FALSE(clip.isEmpty());
}

TEST_F(ClipboardReaderTest, PlainHtmlIsWrappedInWindowsHeaderAndRtfAloneIsEmpty) {
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p>2. Which gas is H\u2082?</p>"));
    put(data);
    const WordClipboard clip = WordClipboard::read();
    ASSERT_TRUE(clip.html.has_value());
    const std::optional<HtmlClip> parsed = parseHtmlClip(clip.html->toUtf8());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(QString::fromUtf8(parsed->html), QStringLiteral("<p>2. Which gas is H\u2082?</p>"));
    EXPECT_FALSE(clip.rtf.has_value());

    // HTML that already has the header is not wrapped twice.
    auto* framed = new QMimeData;
    framed->setHtml(QString::fromUtf8(htmlClip("<p>x</p>")));
    put(framed);
    EXPECT_EQ(WordClipboard::read().html, QString::fromUtf8(htmlClip("<p>x</p>")));

    auto* rtfOnly = new QMimeData;
    rtfOnly->setData(QStringLiteral("application/rtf"), "{\\rtf1 three}");
    put(rtfOnly);
    const WordClipboard rtf = WordClipboard::read();
    EXPECT_EQ(rtf.rtf, QStringLiteral("{\\rtf1 three}"));
    EXPECT_FALSE(rtf.html.has_value());
    EXPECT_TRUE(rtf.isEmpty());
}

} // namespace
} // namespace qb
