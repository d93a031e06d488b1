// The point element: its exact text, a read-back over generated points, the comma as the point, absent
// children, and the same text under a process locale whose decimal mark is a comma.

#include "Vector3DXml.h"
#include "MemoryWideFile.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>

namespace {

std::wstring Written(const Vector3D& point) {
    const SmartCountedPtr<MemoryWideFile> file(new MemoryWideFile);
    WriteVector3DXml(file, L"startPos", point);
    return file->m_text;
}

// The UTF-16LE bytes the stored file holds for the text.
std::string Utf16Bytes(const std::wstring& text) {
    return Vantrel::Text::ToUtf16LeBytes(text);
}

const std::wstring kGolden = L"<startPos>\r\n"
                             L"<x>1.000000000000</x>\r\n"
                             L"<y>-2.500000000000</y>\r\n"
                             L"<z>0.001000000000</z>\r\n"
                             L"</startPos>\r\n";

// Switches the process to a comma-decimal locale for its life; the previous one comes back.
class CommaLocale {
public:
    CommaLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
        m_active = std::setlocale(LC_ALL, "de_DE.utf8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

TEST(Vector3DXml, WritesFiveLinesWithTwelveDecimals) {
    const std::wstring text = Written({1, -2.5, 1e-3});
    EXPECT_EQ(text, kGolden);
    const std::string bytes = Utf16Bytes(text);
    EXPECT_EQ(bytes.substr(0, 6), std::string("<\0s\0t\0", 6));
    EXPECT_EQ(bytes.size(), kGolden.size() * 2);
    EXPECT_THROW(WriteVector3DXml(SmartCountedPtr<NimbralOSFileForWriting>(), L"p", {}), BaseException);
}

TEST(Vector3DXml, TheTextDoesNotFollowTheProcessLocale) {
    const CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(Utf16Bytes(Written({1, -2.5, 1e-3})), Utf16Bytes(kGolden));
    Vector3D read;
    const WrittenTree tree(kGolden);
    ASSERT_TRUE(ReadVector3DXml(tree.firstChild(), L"startPos", read));
    EXPECT_EQ(read.y(), -2.5);
    EXPECT_EQ(read.z(), 1e-3);
}

TEST(Vector3DXml, GeneratedPointsReadBackToTwelveDecimals) {
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    for (int round = 0; round < 200; ++round) {
        const Vector3D point(value(random), value(random) * 1e-6, value(random) * 1e-3);
        const WrittenTree tree(Written(point));
        Vector3D read(7, 7, 7);
        ASSERT_TRUE(ReadVector3DXml(tree.firstChild(), L"startPos", read));
        // Equal to the 12 decimals of the text: written again, the same text.
        EXPECT_EQ(Written(read), Written(point)) << "round " << round;
        EXPECT_NEAR(read.x(), point.x(), 1e-9);
    }
}

TEST(Vector3DXml, AbsentChildrenKeepTheirComponentsAndACommaIsThePoint) {
    const WrittenTree onlyY(L"<other>1</other><startPos><y>1,5</y></startPos>");
    Vector3D point(4, 5, 6);
    ASSERT_TRUE(ReadVector3DXml(onlyY.firstChild(), L"startPos", point));
    EXPECT_EQ(point.x(), 4);
    EXPECT_EQ(point.y(), 1.5);
    EXPECT_EQ(point.z(), 6);

    EXPECT_FALSE(ReadVector3DXml(onlyY.firstChild(), L"endPos", point));
    EXPECT_FALSE(ReadVector3DXml(nullptr, L"startPos", point));
    EXPECT_EQ(point.y(), 1.5) << "a missing element changes nothing";
}

} // namespace
