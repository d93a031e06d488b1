/*
 * Checks that a StreamMessage survives its two stored forms, packed binary and XML. Sample fills a
 * message, a writer puts it to a file, and the matching reader takes it back, moving its file or
 * cursor on so that samples can follow one another. SameBits then compares the result with the
 * message expected.
 */
#include "EngineTestSupport.h"
#include "StreamMessageStoredForms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Every field different, the floats with bits that a decimal text would not keep.
StreamMessage Sample(std::int32_t version) {
    StreamMessage sample;
    sample.m_mv = version;
    sample.m_tn = 11;
    sample.m_sn = -3;
    sample.m_ts = 2147483000;
    sample.m_wl = 1.0f / 3.0f;
    sample.m_l = -1234.5678f;
    sample.m_wd = 1e-7f;
    sample.m_d = 3.0e7f;
    sample.m_v = 0.1f;
    sample.m_i = 0x5A5A;
    sample.m_e1 = 2.5f;
    sample.m_e2 = -0.0625f;
    sample.m_s = 0x2002;
    sample.m_cc = 1;
    sample.m_fd = 7.75f;
    sample.m_ex = 3;
    return sample;
}

// Compares the whole objects byte by byte, so 0.0 and -0.0 count as different and a float that is
// off in its last bit is caught.
bool SameBits(const StreamMessage& a, const StreamMessage& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class StoredSampleFormsTest : public RunFileTest {};

TEST_F(StoredSampleFormsTest, PackedSamplesTakeTheirVersionsSizeAndReadBackBitForBit) {
    struct Case {
        std::int32_t version;
        std::size_t bytes;
        std::int32_t ex;
    };
    // Versions 0 and 1 take 60 bytes, versions 2 and 3 take 64. The 4 bytes more hold m_ex, so the
    // 3 set by Sample comes back as 0 from the older two.
    const Case cases[] = {{1, 60, 0}, {0, 60, 0}, {2, 64, 3}, {3, 64, 3}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.version);
        const StreamMessage sample = Sample(entry.version);
        const std::string one =
            writeFile([&](const auto& file) { EXPECT_TRUE(StreamMessageWriteBinary(file, sample)); });
        ASSERT_EQ(one.size(), entry.bytes);
        // Two in a row: the first takes exactly its own bytes.
        const auto file = fileHolding(one + one);
        for (int copy = 0; copy < 2; ++copy) {
            const StreamMessagePtr back = StreamMessageReadBinary(file);
            ASSERT_TRUE(back);
            StreamMessage wanted = sample;
            wanted.m_ex = entry.ex;
            EXPECT_TRUE(SameBits(*back, wanted));
        }
        EXPECT_FALSE(StreamMessageReadBinary(file)) << "nothing after the last sample";
    }
}

TEST_F(StoredSampleFormsTest, APackedSampleCutShortReadsAsNothing) {
    const std::string whole = writeFile([&](const auto& file) { StreamMessageWriteBinary(file, Sample(2)); });
    // 60 bytes would do for version 1, but this sample is version 2 and needs 64. Even one byte
    // short, the reader gives nothing rather than a partly filled message.
    for (const std::size_t size : {std::size_t{0}, std::size_t{30}, std::size_t{60}, std::size_t{63}}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(StreamMessageReadBinary(fileHolding(whole.substr(0, size))));
    }
}

TEST_F(StoredSampleFormsTest, XmlSamplesReadFromTheirTextsFieldByField) {
    const StreamMessage sample = Sample(2);
    const std::string bytes = writeFile([&](const auto& file) { StreamMessageWriteXml(file, sample); });
    EXPECT_NE(bytes.find(Utf16Bytes(L"<wl>0.333333343267</wl>\r\n")), std::string::npos);
    EXPECT_NE(bytes.find(Utf16Bytes(L"<ex>3</ex>\r\n")), std::string::npos);

    XMLElement* cursor = parse(bytes + bytes);
    for (int copy = 0; copy < 2; ++copy) {
        const StreamMessagePtr back = StreamMessageReadXml(cursor);
        ASSERT_TRUE(back);
        // Twelve decimals are enough for these values: 1e-7f is written as 0.000000100000, which
        // rounds to the same float.
        EXPECT_TRUE(SameBits(*back, sample)) << "each float read back from its %14.12lf text";
    }
    EXPECT_EQ(cursor, nullptr);
    EXPECT_FALSE(StreamMessageReadXml(cursor));

    struct Case {
        const char* name;
        std::wstring xml;
        bool read;
        StreamMessage wanted;
    };
    // Every field but the record kind starts at zero.
    StreamMessage onlyVersion;
    onlyVersion.m_mv = 2;
    StreamMessage firstVersion = onlyVersion;
    firstVersion.m_mv = 1;
    firstVersion.m_sn = 4;
    // For version 1 the reader passes over ex, so m_ex stays 0 in spite of the 7. A second mv
    // begins the next sample, so the sn of 4 behind it does not reach the first, whose m_sn stays
    // 0.
    const Case cases[] = {
        {"no mv", L"<tn>1</tn><sn>2</sn><l>3.5</l>", false, {}},
        {"only mv", L"<mv>2</mv>", true, onlyVersion},
        {"mv 1 keeps ex 0", L"<mv>1</mv><sn>4</sn><ex>7</ex>", true, firstVersion},
        {"a field missing is not taken from the next sample", L"<mv>2</mv><mv>1</mv><sn>4</sn>", true,
         onlyVersion},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        XMLElement* element = parse(Utf16Bytes(entry.xml));
        const StreamMessagePtr back = StreamMessageReadXml(element);
        ASSERT_EQ(static_cast<bool>(back), entry.read);
        if (back) {
            EXPECT_TRUE(SameBits(*back, entry.wanted));
        }
    }
}

} // namespace
