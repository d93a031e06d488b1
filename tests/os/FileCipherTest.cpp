/*
 * Tests the file cipher and the reading and writing file classes that use it. A separate XTEA
 * written out here serves as the yardstick: the block functions are compared with it and with
 * known test vectors, and the fixture uses it to work out what an enciphered file must hold on
 * disk. The file tests follow data through buffering, padding, the replacement of the old file at
 * close, and the way back through the reader. Others cover refused writes, links, file dates, XML
 * elements and the log line for a key of unusual length.
 */
#include "FileTestOSMain.h"
#include "MainLog.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "XteaFileCipher.h"
#include "ZendiTextConversion.h"
#include "ZendiXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

// XTEA as published (two words, a 128-bit key), written out independently of the program's code.
void ReferenceEncipher(std::uint32_t v[2], const std::uint32_t key[4]) {
    std::uint32_t v0 = v[0], v1 = v[1], sum = 0;
    const std::uint32_t delta = 0x9E3779B9;
    for (unsigned i = 0; i < 32; i++) {
        // The first half uses the old sum, the second the new sum and the v0 just changed, so the
        // three statements cannot change places. In the first round the sum is 0 and then
        // 0x9E3779B9, which picks key[0] and key[3]. Words and sum are unsigned and wrap at 32
        // bits, as the cipher requires.
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        sum += delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }
    v[0] = v0;
    v[1] = v1;
}

std::uint32_t Word(const unsigned char* b) {
    // The low byte comes first: the text ABCD gives 0x44434241. Only the last byte needs the cast,
    // since shifting a byte of 0x80 or more by 24 does not fit a signed int.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
}

// The key text must hold at least 16 bytes, as four key words are read from it. Blocks are
// enciphered independently of each other, and a tail of fewer than eight bytes stays plain: of 17
// bytes, the last is returned unchanged.
std::string ReferenceEncipherBytes(std::string bytes, const std::string& keyText) {
    std::uint32_t key[4];
    for (int i = 0; i < 4; ++i)
        key[i] = Word(reinterpret_cast<const unsigned char*>(keyText.data()) + 4 * i);
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        auto* block = reinterpret_cast<unsigned char*>(bytes.data() + at);
        std::uint32_t v[2] = {Word(block), Word(block + 4)};
        ReferenceEncipher(v, key);
        for (int i = 0; i < 4; ++i) {
            block[i] = static_cast<unsigned char>(v[0] >> (8 * i));
            block[4 + i] = static_cast<unsigned char>(v[1] >> (8 * i));
        }
    }
    return bytes;
}

std::string RandomBytes(std::mt19937& random, std::size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

TEST(XteaFileCipher, MatchesPublishedXteaOnRandomBlocksAndKeys) {
    std::mt19937 random(20240605);
    for (int round = 0; round < 200; ++round) {
        const std::string keyText = RandomBytes(random, 16);
        // The lengths run over one to seven blocks with a tail of 0 to 7 bytes; as 7 and 8 share
        // no factor, 200 rounds cover all 56 pairs. Round 9 gives 8 * 3 + 1 = 25 bytes.
        const std::string plain = RandomBytes(random, 8 * (1 + round % 7) + round % 8);
        std::string ours = plain;
        XteaEncipherBlocks(Bytes(ours), ours.size(), XteaKeyFromText(keyText));
        ASSERT_EQ(ours, ReferenceEncipherBytes(plain, keyText)) << "round " << round;
        XteaDecipherBlocks(Bytes(ours), ours.size(), XteaKeyFromText(keyText));
        ASSERT_EQ(ours, plain);
    }
}

TEST(XteaFileCipher, UsesTheFirstSixteenBytesOfTheBuiltInKeyAndLeavesShortTails) {
    // The built-in text is longer than the 16 bytes the key uses. It is pinned here because the
    // expected value below spells out its first 16 bytes separately.
    EXPECT_STREQ(kBuiltInFileKeyText, "Kelp9Tawny*Oxbow-qi!");
    const std::string plain = "ABCDEFGHijklmnopq"; // two blocks and one byte
    std::string ours = plain;
    XteaEncipherBlock(Bytes(ours), ours.size());
    EXPECT_EQ(ours, ReferenceEncipherBytes(plain, "Kelp9Tawny*Oxbow"));
    EXPECT_EQ(ours.back(), 'q');
    std::string shortText = "1234567";
    XteaEncipherBlock(Bytes(shortText), shortText.size());
    EXPECT_EQ(shortText, "1234567");
}

// Eight bytes holding the two words little-endian, as the file cipher reads a block.
std::string Block(std::uint32_t y, std::uint32_t z) {
    std::string bytes(8, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(y >> (8 * i));
        bytes[static_cast<std::size_t>(4 + i)] = static_cast<char>(z >> (8 * i));
    }
    return bytes;
}

TEST(XteaFileCipher, MatchesThePublishedTestVectors) {
    struct Vector {
        XteaKey key;
        std::uint32_t plain[2];
        std::uint32_t enciphered[2];
    };
    // These keys are given as words, not as text, so no byte order plays a part in them; only the
    // blocks go through the little-endian conversion.
    const XteaKey counting{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F};
    const XteaKey zero{0, 0, 0, 0};
    const Vector vectors[] = {
        {counting, {0x41424344, 0x45464748}, {0x497DF3D0, 0x72612CB5}},
        {counting, {0x41414141, 0x41414141}, {0xE78F2D13, 0x744341D8}},
        {counting, {0x5A5B6E27, 0x8948D77F}, {0x41414141, 0x41414141}},
        {zero, {0x41424344, 0x45464748}, {0xA0390589, 0xF8B8EFA5}},
        {zero, {0x41414141, 0x41414141}, {0xED23375A, 0x821A8C2D}},
        {zero, {0x70E1225D, 0x6E4E7655}, {0x41414141, 0x41414141}},
    };
    for (const Vector& v : vectors) {
        std::string block = Block(v.plain[0], v.plain[1]);
        XteaEncipherBlocks(Bytes(block), block.size(), v.key);
        EXPECT_EQ(block, Block(v.enciphered[0], v.enciphered[1])) << std::hex << v.plain[0];
        XteaDecipherBlocks(Bytes(block), block.size(), v.key);
        EXPECT_EQ(block, Block(v.plain[0], v.plain[1]));
    }
}

class CipheredFile : public FileServicesTest {
protected:
    std::string path() const { return dataDir() + "/ciphered.bin"; }
    std::wstring widePath() const { return dataPath("ciphered.bin"); }
    static std::string Enciphered(const std::string& plain) {
        // The reference adds no padding, so a test that compares with a closed file has to pass
        // text that is already padded to whole blocks.
        return ReferenceEncipherBytes(plain, std::string(kBuiltInFileKeyText, 16));
    }
};

TEST_F(CipheredFile, WritesWholeBlocksAsSoonAsTheyAreComplete) {
    // The second argument turns on enciphering and the third appending. Three bytes make no whole
    // block, so even flush() leaves the size at 0; the next five complete the block and all eight
    // go out.
    NimbralOSXPFileForWriting file(widePath(), true, false);
    ASSERT_TRUE(file.isGood());
    EXPECT_TRUE(file.writeBytes("abc", 3));
    ASSERT_TRUE(file.flush());
    EXPECT_EQ(file.size(), 0);
    EXPECT_TRUE(file.writeBytes("defgh", 5));
    ASSERT_TRUE(file.flush());
    EXPECT_EQ(file.size(), 8);
    ASSERT_TRUE(file.close());
    EXPECT_EQ(ReadWholeFile(path()), Enciphered("abcdefgh"));
}

TEST_F(CipheredFile, PadsTheLastBlockOnClose) {
    struct Case {
        std::string written;
        std::string padded;
    };
    // Text that starts with the bytes FF FE is filled up with two-byte spaces, 20 00, and other
    // text with single ones. Nothing written gives an empty file, and a full block gets no extra
    // one. The first literals are split because the hex escape would otherwise swallow the letters
    // a and b.
    const Case cases[] = {
        {std::string("\xFF\xFE"
                     "ab",
                     4),
         std::string("\xFF\xFE"
                     "ab\x20\x00\x20\x00",
                     8)},
        {"xyz", "xyz     "},
        {"", ""},
        {"12345678", "12345678"},
    };
    for (const Case& c : cases) {
        {
            // close() is not called: destroying the writer at the end of the scope has to pad the
            // last block and put the file in place.
            NimbralOSXPFileForWriting file(widePath(), true, false);
            file.writeBytes(c.written.data(), static_cast<int>(c.written.size()));
        }
        EXPECT_EQ(ReadWholeFile(path()), Enciphered(c.padded)) << c.written;
    }
}

TEST_F(CipheredFile, LongWritesGiveTheSameBytesHoweverTheyAreCut) {
    std::mt19937 random(7);
    const std::size_t total = NimbralOSXPFileForWriting::kGatheringBufferSize * 2 + 12345;
    const std::string plain = RandomBytes(random, total);
    // 12345 leaves 1 when divided by eight, so the last block needs seven spaces. This holds as
    // long as twice the buffer size is a multiple of eight and the random bytes do not begin with
    // FF FE, which would change the padding.
    const std::string expected = Enciphered(plain + std::string(7, ' '));

    // One write larger than the gathering buffer, then odd-sized pieces that never end on a block.
    {
        NimbralOSXPFileForWriting file(widePath(), true, false);
        ASSERT_TRUE(file.writeBytes(plain.data(), static_cast<int>(plain.size())));
        ASSERT_TRUE(file.close());
    }
    EXPECT_TRUE(ReadWholeFile(path()) == expected);
    {
        NimbralOSXPFileForWriting file(widePath(), true, false);
        std::size_t at = 0;
        while (at < plain.size()) {
            // A piece is 3 more than a multiple of eight, so the position within a block moves on
            // by 3 each time: 3, 6, 1, 4 and so on. The number of bytes carried over to the next
            // write therefore varies. The last piece is cut to what remains.
            const std::size_t piece = std::min<std::size_t>(plain.size() - at, 8 * (random() % 40000) + 3);
            ASSERT_TRUE(file.writeBytes(plain.data() + at, static_cast<int>(piece)));
            at += piece;
        }
        ASSERT_TRUE(file.close());
    }
    EXPECT_TRUE(ReadWholeFile(path()) == expected);
}

TEST_F(CipheredFile, ReadingDeciphersUnlessTheDataIsPlain) {
    struct Case {
        const char* title;
        std::string onDisk;
        bool detectPlain;
        std::string expected;
    };
    const std::string thirteen = "0123456789abc";
    const std::string plainUtf16 = std::string("\xFF\xFE<\0a\0>\0", 8) + std::string("x\0y\0", 4);
    const std::string ascii = "plain ascii text, longer than one block";
    std::string enciphered = Enciphered("<settings> with some more bytes </settings>");
    // Of the 13 bytes only the first eight are enciphered, and the reader must pass the other five
    // through. Text with the FF FE mark comes back as it is even with detection off, and with
    // detection on an enciphered file must still be deciphered.
    const Case cases[] = {
        {"ThirteenBytes", Enciphered(thirteen), false, thirteen},
        {"PlainUtf16WithMark", plainUtf16, false, plainUtf16},
        {"PlainAsciiDetected", ascii, true, ascii},
        {"EncipheredDetected", enciphered, true, "<settings> with some more bytes </settings>"},
    };
    for (const Case& c : cases) {
        writeDataFile("ciphered.bin", c.onDisk);
        NimbralOSXPFileForReading file(widePath(), true, c.detectPlain);
        ASSERT_EQ(file.error(), 0);
        std::string buffer(64, '\0');
        const int count = file.read(buffer.data(), 64, 64);
        EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(count)), c.expected) << c.title;
    }
}

TEST_F(CipheredFile, ReadRefusesCountsAboveTheBufferSoTheMarkStays) {
    writeDataFile("plain.txt", std::string("\xFF\xFEz\0", 4));
    NimbralOSXPFileForReading file(dataPath("plain.txt"), false, false);
    char buffer[4] = {};
    // The buffer size comes second and the count third, so this asks for two bytes with room for
    // one and gets none. Neither the refused read nor the call after it may move the position: the
    // next read still starts at FF FE.
    EXPECT_EQ(file.read(buffer, 1, 2), 0);
    file.skipByteOrderMark();
    ASSERT_EQ(file.read(buffer, 4, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), std::string("\xFF\xFEz\0", 4));

    NimbralOSXPFileForReading missing(dataPath("missing.txt"), false, false);
    EXPECT_NE(missing.error(), 0);
    EXPECT_EQ(missing.read(buffer, 4, 4), 0);
}

TEST_F(CipheredFile, DatesOfAReadingFile) {
    // A zone behind UTC with summer time: the write date is UTC's, the next day of the local one.
    const char* const previousZone = std::getenv("TZ");
    // The text is copied because a later setenv may invalidate the pointer from getenv. An unset
    // variable stays distinct from an empty one, so it can be removed again at the end.
    const std::optional<std::string> savedZone =
        previousZone ? std::optional<std::string>(previousZone) : std::nullopt;
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    writeDataFile("dated.txt", "x");
    const std::string path = dataDir() + "/dated.txt";
    constexpr std::time_t kAccessed = 1719835200; // 2024-07-01 12:00:00 UTC, in summer time there
    constexpr std::time_t kWritten = 1709613000;  // 2024-03-05 04:30:00 UTC, 2024-03-04 23:30 there
    const timespec times[2] = {{kAccessed, 0}, {kWritten, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    NimbralOSXPFileForReading file(dataPath("dated.txt"), false, false);
    EXPECT_EQ(file.lastWriteDateText(), L"2024/03/05");
    EXPECT_EQ(file.lastAccessTime(), kAccessed);
    NimbralOSXPFileForReading missing(dataPath("missing.txt"), false, false);
    EXPECT_EQ(missing.lastWriteDateText(), L"");
    EXPECT_EQ(missing.lastAccessTime(), 0);
    if (savedZone)
        ::setenv("TZ", savedZone->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(CipheredFile, ElementWritersEscapeAndEndTheLine) {
    SmartCountedPtr<NimbralOSFileForWriting> file(
        new NimbralOSXPFileForWriting(dataPath("e.xml"), false, false));
    XMLWriteString(file, L"cName", L"a<b");
    XMLWriteString(file, L"q", L"&\"'>");
    XMLWriteInt(file, L"i", -12);
    XMLWriteDouble(file, L"d", 1.5);
    XMLWriteBool(file, L"b", true);
    XMLWriteInt64(file, L"l", 1234567890123LL);
    // The raw word goes out as four bytes, lowest first on a little-endian machine, with neither
    // its name nor a line end.
    std::uint32_t word = 0x01020304;
    WriteRawWord(file, L"ignored", &word);
    EXPECT_TRUE(file->isGood());
    // Dropping the pointer destroys the writer, which completes the file so that it can be read
    // back below.
    file.reset();

    const std::string bytes = readDataFile("e.xml");
    const std::wstring expected = L"<cName>a&lt;b</cName>\r\n<q>&amp;&quot;&apos;&gt;</q>\r\n<i>-12</i>\r\n"
                                  L"<d>1.500000000000</d>\r\n<b>1</b>\r\n<l>1234567890123</l>\r\n";
    EXPECT_EQ(bytes.substr(0, bytes.size() - 4), Vantrel::Text::ToUtf16LeBytes(expected));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x04\x03\x02\x01", 4));

    const SmartCountedPtr<NimbralOSFileForReading> reading(
        new NimbralOSXPFileForReading(dataPath("e.xml"), false, false));
    // The text has to be read past first, so that the reader stands on the raw word. At the end of
    // the file ReadRawInt gives 0, the same as for a stored 0.
    std::string skip(bytes.size() - 4, '\0');
    reading->read(skip.data(), static_cast<int>(skip.size()), static_cast<int>(skip.size()));
    EXPECT_EQ(ReadRawInt(reading), 0x01020304);
    EXPECT_EQ(ReadRawInt(reading), 0); // nothing left

    // What the escaping writer wrote reads back unchanged.
    const std::u16string units =
        u"\xFEFF<r>" +
        Vantrel::Text::ToUtf16(Vantrel::Text::FromUtf16LeBytes(bytes.substr(0, bytes.size() - 4))) + u"</r>";
    ZendiXML reader(units.data(), static_cast<std::int32_t>(units.size()));
    const std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->firstChild()->text(), L"a<b");
    EXPECT_EQ(root->firstChild()->nextSibling()->text(), L"&\"'>");
}

TEST_F(CipheredFile, AFileWrittenWholeReplacesItsOldVersionOnlyWhenComplete) {
    writeDataFile("kept.txt", "old content");
    const std::wstring target = dataPath("kept.txt");
    {
        NimbralOSXPFileForWriting file(target, false, false);
        file.writeNarrow("half written");
        EXPECT_EQ(readDataFile("kept.txt"), "old content"); // nothing shows before close
        // Without discard() the end of the scope would complete the file and replace the old
        // content.
        file.discard();
    }
    EXPECT_EQ(readDataFile("kept.txt"), "old content");

    // A write the system refuses (the file-size limit) fails the close and keeps the old file.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ ends the process by default; ignored, it lets the write fail with an error instead.
    // Only the soft limit is lowered, since a process may raise that again up to the hard limit.
    // The 100000 bytes cannot fit in 4096.
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tight = previous;
    tight.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    // Starting from true means the check below passes only if close() itself answered false.
    bool closed = true;
    {
        NimbralOSXPFileForWriting file(target, true, false);
        const std::string big(100000, 'x');
        file.writeBytes(big.data(), static_cast<int>(big.size()));
        closed = file.close();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(closed);
    EXPECT_EQ(readDataFile("kept.txt"), "old content");

    {
        NimbralOSXPFileForWriting file(target, false, false);
        file.writeNarrow("new content");
        EXPECT_TRUE(file.close());
        EXPECT_TRUE(file.close()); // answers the same again
    }
    EXPECT_EQ(readDataFile("kept.txt"), "new content");
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST_F(CipheredFile, AppendingWritesInPlace) {
    writeDataFile("log.txt", "one ");
    {
        // An appending writer adds to the existing file instead of replacing it, and the text
        // arrives without an explicit close().
        NimbralOSXPFileForWriting file(dataPath("log.txt"), false, true);
        file.writeNarrow("two");
        file.writeNarrowLineEnd();
    }
    EXPECT_EQ(readDataFile("log.txt"), "one two\r\n");

    NimbralOSXPFileForWriting nowhere(dataPath("no/such/folder/x.txt"), false, false);
    EXPECT_FALSE(nowhere.isGood());
    EXPECT_FALSE(nowhere.writeBytes("x", 1));
    EXPECT_FALSE(nowhere.close());
}

TEST_F(CipheredFile, AFileThatCouldNotBeOpenedForWritingIsNotReplaced) {
    writeDataFile("locked.txt", "old content");
    const std::string locked = dataDir() + "/locked.txt";
    // A rename needs write permission only on the folder, so replacing a read-only file could
    // succeed unless the file itself is checked. Mode 0444 does not hold back root, so the test
    // relies on an ordinary user.
    std::filesystem::permissions(locked, std::filesystem::perms(0444));
    std::filesystem::create_directories(dataDir() + "/folder.txt");
    for (const char* name : {"locked.txt", "folder.txt"}) {
        SCOPED_TRACE(name);
        NimbralOSXPFileForWriting file(dataPath(name), false, false);
        EXPECT_FALSE(file.isGood());
        EXPECT_FALSE(file.writeBytes("new", 3));
        EXPECT_FALSE(file.close());
    }
    EXPECT_EQ(readDataFile("locked.txt"), "old content");
    EXPECT_EQ(std::filesystem::status(locked).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0444));
    EXPECT_TRUE(std::filesystem::is_directory(dataDir() + "/folder.txt"));
    const std::wstring log = Vantrel::Text::FromUtf16LeBytes(readDataFile("mainlog.txt"));
    EXPECT_NE(log.find(L"File cannot be replaced (Permission denied), the previous version is kept: " +
                       dataPath("locked.txt")),
              std::wstring::npos)
        << log;
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        if (entry.is_regular_file())
            entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"locked.txt", "mainlog.txt"})) << "no temporary file";
}

TEST_F(CipheredFile, AFileWrittenWholeThroughALinkReplacesWhatTheLinkNames) {
    std::filesystem::create_directories(dataDir() + "/real");
    writeDataFile("real/target.txt", "old content");
    struct Case {
        const char* link;
        std::string to;
        const char* written;
    };
    // The order matters: chained.txt points to relative.txt, which the first round creates. A
    // relative target counts from the link's own folder, so target.txt in real/inside.txt means
    // real/target.txt.
    const Case cases[] = {
        {"relative.txt", "real/target.txt", "real/target.txt"},
        {"absolute.txt", dataDir() + "/real/target.txt", "real/target.txt"},
        {"chained.txt", "relative.txt", "real/target.txt"},
        {"real/inside.txt", "target.txt", "real/target.txt"},
        // A link to nothing yet: its file is made, as an open for writing makes it.
        {"dangling.txt", "real/made.txt", "real/made.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = dataDir() + "/" + c.link;
        std::filesystem::create_symlink(c.to, link);
        {
            NimbralOSXPFileForWriting file(dataPath(c.link), true, false);
            file.writeNarrow(std::string("through ") + c.link);
            EXPECT_TRUE(file.close());
        }
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), c.to);
        NimbralOSXPFileForReading reading(dataPath(c.written), true, false);
        char buffer[64] = {};
        const std::string expected = std::string("through ") + c.link;
        // Padding can make the file longer than the text: "through relative.txt" has 20 characters
        // and takes 24 bytes. So the length is a lower bound and only the expected part is
        // compared.
        ASSERT_GE(reading.read(buffer, sizeof buffer, sizeof buffer), static_cast<int>(expected.size()));
        EXPECT_EQ(std::string(buffer, expected.size()), expected);
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dataDir() + "/real"))
        ++entries;
    EXPECT_EQ(entries, 3u) << "the target, the link beside it and the made file; no temporary file";
}

TEST_F(CipheredFile, AFileKeyOfAnotherLengthIsLoggedOnce) {
    std::filesystem::create_directories(dataDir() + "/Settings");
    const auto keyLines = [this] {
        // The flush comes first so that the file holds what has been logged so far. Each hit is
        // cut off before ": the cipher", and the search goes on one character later, so no hit
        // counts twice.
        FlushMainLog();
        const std::wstring log = Vantrel::Text::FromUtf16LeBytes(readDataFile("mainlog.txt"));
        std::vector<std::wstring> lines;
        for (std::size_t at = log.find(L"[Security] FileKey"); at != std::wstring::npos;
             at = log.find(L"[Security] FileKey", at + 1))
            lines.push_back(log.substr(at, log.find(L": the cipher", at) - at));
        return lines;
    };
    struct Case {
        const char* ini;
        std::vector<std::wstring> lines;
    };
    // The log is not cleared between the cases, so the expected lists add up: the last case still
    // sees the line of the one before. The built-in text is longer than 16 bytes too, but is not
    // reported.
    const Case cases[] = {
        {"", {}},
        {"[Security]\r\nFileKey=Kelp9Tawny*Oxbow-qi!\r\n", {}},
        {"[Security]\r\nFileKey=0123456789abcdef\r\n", {}},
        {"[Security]\r\nFileKey=short\r\n", {L"[Security] FileKey is shorter than 16 bytes"}},
        {"[Security]\r\nFileKey=0123456789abcdefgh\r\n",
         {L"[Security] FileKey is shorter than 16 bytes", L"[Security] FileKey is longer than 16 bytes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        writeDataFile("Settings/Vantrel.ini", c.ini);
        // Three files use the same key, yet the log may gain at most one line. The settings are
        // rewritten before each group, so a changed key has to be noticed within the same run.
        for (int file = 0; file < 3; ++file) {
            NimbralOSXPFileForWriting writing(widePath(), true, false);
            writing.writeNarrow("x");
        }
        EXPECT_EQ(keyLines(), c.lines);
    }
    // The short key is still padded with zero bytes, as before.
    EXPECT_EQ(XteaKeyFromText("short"), XteaKeyFromText(std::string("short\0\0\0\0\0\0\0\0\0\0\0", 16)));
}

} // namespace
