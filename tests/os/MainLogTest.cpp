/*
 * Checks the main log without setting a clock for it: the bytes and shape of its lines, and that
 * dereferencing an empty smart pointer is reported there once.
 */
#include "MainLog.h"
#include "SmartCountedPtr.h"
#include "TempDataFolder.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <cwctype>

using Vantrel::Text::FromUtf16LeBytes;

class MainLogTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        InstallMainLog();
    }
    std::wstring logText() const { return FromUtf16LeBytes(readDataFile("mainlog.txt")); }
};

TEST_F(MainLogTest, LinesAreTextTimeStampSourceAndCrLfInUtf16WithoutMark) {
    WriteMainLog(L"EXCEPTION: doMainLoop");
    WriteMainLogWithSource("Messwert \xc3\xbc", "Loader");
    const std::string bytes = readDataFile("mainlog.txt");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_NE(bytes.substr(0, 2), std::string("\xff\xfe"));
    std::wstring shape = logText();
    // The time of writing is not known here, so digits become 9 and just the shape is compared.
    // The UTF-8 bytes c3 bc must arrive as one character.
    std::replace_if(shape.begin(), shape.end(), [](wchar_t c) { return std::iswdigit(c); }, L'9');
    EXPECT_EQ(shape, L"EXCEPTION: doMainLoop99/99/99 99:99:99\r\n"
                     L"Messwert \u00fc99/99/99 99:99:99 (Loader)\r\n");
}

TEST_F(MainLogTest, EmptyDereferenceLeavesOneLine) {
    SmartCountedPtr<std::exception> empty;
    // The arrow operator throws before what() is reached; the line feed count below shows that
    // this logged exactly one line.
    EXPECT_THROW((void)empty->what(), BaseException);
    const std::wstring text = logText();
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 1);
    EXPECT_NE(text.find(L"operator->() NULL PTR SmartCountedPtr 56"), std::wstring::npos);
    EXPECT_NE(text.find(L"(std::exception)"), std::wstring::npos);
}
