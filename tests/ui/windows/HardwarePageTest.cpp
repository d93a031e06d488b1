/*
 * Builds the hardware page over a stand that reports given lines and checks the labels that come
 * out. Each case travels from the stand through a manager, which stands in as the current one for
 * the length of the test, into the page's children, where text and position are compared line by
 * line. The manager is put in place before the page is built.
 */
#include "FormHardware.h"
#include "WindowsTestSupport.h"
#include "ZendalLayoutLabel.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A stand that reports the lines the test gives it.
class ReportingStand : public Hardware {
public:
    explicit ReportingStand(std::vector<std::wstring> lines) : m_lines(std::move(lines)) {}
    std::wstring infoLine(std::int32_t line) override {
        // An index past the end gives an empty text, which is also what ends the page, so a case
        // needs no closing entry.
        return line >= 0 && static_cast<std::size_t>(line) < m_lines.size() ? m_lines[static_cast<std::size_t>(line)]
                                                                             : L"";
    }
    std::vector<std::wstring> m_lines;
};

struct LinesCase {
    const char* name;
    std::vector<std::wstring> reported;
    // Shorter than the reported lines where an empty one cuts the page off.
    std::vector<std::wstring> shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinesCase.
void PrintTo(const LinesCase& lines, std::ostream* out) {
    *out << lines.name;
}

const LinesCase kLines[] = {
    {"NoLinesGiveTheTitleOnly", {}, {}},
    {"ThreeLinesTopDown", {L"Board 1", L"Firmware 2.1.4", L"Serial 3"}, {L"Board 1", L"Firmware 2.1.4", L"Serial 3"}},
    {"TheFirstEmptyLineEndsThePage", {L"Board 1", L"", L"Serial 3"}, {L"Board 1"}},
    {"ALongLineStaysOneLine", {std::wstring(300, L'x')}, {std::wstring(300, L'x')}},
};

class HardwarePageTest : public WindowsFixture, public testing::WithParamInterface<LinesCase> {};

TEST_P(HardwarePageTest, EachReportedLineIsOneLabelTwentyNinePixelsBelowTheLast) {
    const LinesCase& lines = GetParam();
    HardwareManager manager(SmartCountedPtr<Hardware>(new ReportingStand(lines.reported)));
    ZendalInstanceSeam<HardwareManager>::Scoped useManager(&manager);
    // Emptied first, so that the header found afterwards must come from the build.
    m_host.setManagerPrompt(L"");
    FormHardware page(0, 0, 600, 400);
    page.build();
    EXPECT_EQ(m_host.managerPrompt(), L"HardwareHeader");
    // Fatal, because the loop indexes the children by the expected lines and would run past a
    // shorter list.
    ASSERT_EQ(page.children().size(), lines.shown.size());
    for (std::size_t index = 0; index < lines.shown.size(); ++index) {
        const auto* label = dynamic_cast<const ZendalLayoutLabel*>(page.children()[index].get());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), lines.shown[index]);
        EXPECT_EQ(label->x(), 10);
        // The third line, index 2, sits at 10 + 58 = 68.
        EXPECT_EQ(label->y(), 10 + 29 * static_cast<int>(index));
        EXPECT_EQ(label->width(), 580);
        EXPECT_EQ(label->height(), 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, HardwarePageTest, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

} // namespace
