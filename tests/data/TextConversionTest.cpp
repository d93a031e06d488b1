/*
 * Converts wide text to UTF-8, UTF-16 and little-endian bytes and back, and holds decoder and
 * validity check to the same rule: malformed input turns into U+FFFD instead of failing, and
 * IsValidUtf8 refuses it.
 */
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

using namespace Vantrel::Text;

TEST(TextConversion, RoundTripsEveryPlane) {
    const std::wstring text = L"Kraft \u00fc\u00df \u4e2d\u6587 \U0001F600 end";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf16(ToUtf16(text)), text);
    EXPECT_EQ(FromUtf16LeBytes(ToUtf16LeBytes(text)), text);
    EXPECT_EQ(ToUtf16(L"\U0001F600").size(), 2u);
}

TEST(TextConversion, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(FromUtf8("a\xff" "b"), L"a\ufffd" L"b");
    EXPECT_EQ(FromUtf8("\xe4\xb8"), L"\ufffd");        // cut multi-byte sequence
    EXPECT_EQ(FromUtf8("\xc0\x80"), L"\ufffd");        // overlong form
    EXPECT_EQ(FromUtf16(u"\xd800x"), L"\ufffdx");       // lone surrogate
    // The count of 5 keeps the zero byte inside the literal. FF FE is dropped as the byte-order
    // mark, A and 00 make one unit, and the B left without a partner becomes U+FFFD.
    EXPECT_EQ(FromUtf16LeBytes(std::string("\xff\xfe" "A\0B", 5)), L"A\ufffd");
}

// Valid exactly when the decoder would replace nothing.
TEST(TextConversion, Utf8IsValidWhenNothingWouldBeReplaced) {
    for (const std::string valid : {"", "plain",
                                    "Gr\xc3\xb6\xc3\x9f"
                                    "e \xc2\xb5m",
                                    "\xf0\x9f\x98\x80"})
        EXPECT_TRUE(IsValidUtf8(valid)) << valid;
    for (const std::string invalid : {"a\xff"
                                      "b",
                                      "\xe4\xb8", "\xc0\x80", "\xed\xa0\x80", "\xb5m"})
        EXPECT_FALSE(IsValidUtf8(invalid)) << invalid;
}
