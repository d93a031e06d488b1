// The image prompt's sizing, the run report's plan and its "Printing" notice, and what the desktops'
// install puts in place.

#include "DesktopsTestSupport.h"

#include "CasePrinting.h"
#include "CoordinatorHost.h"
#include "DesktopOperatorPrompts.h"
#include "DesktopRunReportPrinter.h"
#include "InstallDesktops.h"
#include "OperatorPrompts.h"
#include "PopupOpeners.h"
#include "RunReportPrinter.h"

#include "MainScreenTestServices.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace {

// One picture and the prompt size it should get. The five values in expected are form width, form
// height, picture width, picture height and the scaled flag, in that order.
struct ImageCase {
    const char* name;
    bool hasPicture;
    int width;
    int height;
    ImagePromptSize expected;
};

// GoogleTest finds this overload by argument lookup, so a failing case shows its name instead of a
// dump of the struct's bytes.
void PrintTo(const ImageCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows fix the arithmetic. A form is its picture plus 44 on each side, at least 420: 300x200
// would give 344x244 and gets 420x420, while 775x775 gives 819x819. A larger picture shrinks until
// its longer side is 776, so 1552x776 becomes 776x388 in an 820x432 form. In the last row 3000000
// * 776 is 2328000000, beyond a 32-bit int, and 2000000 * 776 / 3000000 is cut to 517.
const ImageCase kImageCases[] = {
    {"NoPicture", false, 0, 0, {844, 844, 800, 800, false}},
    {"SmallPictureGetsTheMinimum", true, 300, 200, {420, 420, 300, 200, false}},
    {"JustBelowTheFit", true, 775, 775, {819, 819, 775, 775, false}},
    {"WideScaledToTheFit", true, 1552, 776, {820, 432, 776, 388, true}},
    {"TallScaledToTheFit", true, 500, 1000, {432, 820, 388, 776, true}},
    {"HugeDoesNotOverflow", true, 3000000, 2000000, {820, 561, 776, 517, true}},
};

class ImagePromptSizeTest : public testing::TestWithParam<ImageCase> {};

TEST_P(ImagePromptSizeTest, FitsThePictureAndKeepsTheMinimumForm) {
    const ImageCase& c = GetParam();
    const ImagePromptSize size = ImagePromptSizeFor(c.hasPicture, c.width, c.height);
    // Compared as tuples, a mismatch prints the five values together, which shows at once whether
    // the form, the picture or the flag went wrong.
    EXPECT_EQ(
        std::make_tuple(size.formWidth, size.formHeight, size.pictureWidth, size.pictureHeight, size.scaled),
        std::make_tuple(c.expected.formWidth, c.expected.formHeight, c.expected.pictureWidth,
                        c.expected.pictureHeight, c.expected.scaled));
}

INSTANTIATE_TEST_SUITE_P(Pictures, ImagePromptSizeTest, testing::ValuesIn(kImageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The six members between name and expected are the arguments of PlanRunReport, in its order.
struct PlanCase {
    const char* name;
    bool graph;
    bool data;
    bool statistics;
    const wchar_t* header;
    int selectedRuns;
    bool tolerance;
    RunReportPlan expected;
};

void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.name;
}

// The first two rows ask for the graph with no run and with two runs selected, and the plan's
// second flag turns from false to true. The last two rows both set tolerance and ask for
// statistics: with one selected run the fifth flag is false, with none it stays true. The header
// text comes back unchanged.
const PlanCase kPlanCases[] = {
    {"GraphNeedsASelectedRun", true, true, true, L"", 0, false, {false, false, false, true, true, L""}},
    {"SelectedRunGivesTheGraph", true, false, false, L"", 2, false, {false, true, true, false, false, L""}},
    {"ToleranceFormatWithoutStatistics",
     true,
     true,
     true,
     L"",
     1,
     true,
     {true, true, true, true, false, L""}},
    {"BatchHeaderPrintsAsGiven",
     true,
     true,
     true,
     L"Lot 4",
     0,
     true,
     {false, false, true, true, true, L"Lot 4"}},
};

class RunReportPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(RunReportPlanTest, ChoosesTheViewAndItsFlags) {
    const PlanCase& c = GetParam();
    EXPECT_EQ(PlanRunReport(c.graph, c.data, c.statistics, c.header, c.selectedRuns, c.tolerance),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Reports, RunReportPlanTest, testing::ValuesIn(kPlanCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RunReportNoticeTest : public DesktopFixture {};

TEST_F(RunReportNoticeTest, TheReportClosesItsOwnNoticeAndNothingElse) {
    // The printer is called directly, so the popups on the stack are exactly the ones this test
    // sends.
    DesktopRunReportPrinter printer;
    // Printed without a notice (the post-test step): the open prompt stays.
    send(L"QuickError", {L"An open prompt"});
    printer.printRunReport(true, true, false, L"");
    EXPECT_EQ(popupCount(), 1u);
    // With the notice under a newer popup: the notice goes, the newer one stays.
    send(L"TemporaryPopup", {L"Printing", L"Printing"});
    // Holding the pointer keeps the closed window alive, so a new window cannot take its address
    // and the comparison below stays meaningful.
    const SmartCountedPtr<ZendalLayoutWindow> notice = m_product.popups().newest();
    send(L"PermanentError", {L"Paper out"});
    printer.printRunReport(true, true, false, L"");
    // Three popups were open: the first prompt, the notice and the newer error. Two must be left,
    // and the loop shows that neither of them is the notice.
    ASSERT_EQ(popupCount(), 2u);
    for (std::size_t index = 0; index < popupCount(); ++index)
        EXPECT_NE(m_product.popups().at(index), notice);
    // The notice is forgotten once closed.
    printer.printRunReport(true, true, false, L"");
    EXPECT_EQ(popupCount(), 2u);
}

// There is no fixture here. What gets installed is reachable through static calls and would
// outlive the test, so the second half takes it out again.
TEST(InstallDesktopsTest, PutsTheDesktopThePromptsAndThePrinterInPlace) {
    InstallDesktops();
    EXPECT_TRUE(CoordinatorHost::hasPart(L"J4VerticalDesktop"));
    // A dynamic_cast of a pointer gives null for another class, so these lines check the installed
    // type without throwing.
    EXPECT_TRUE(dynamic_cast<DesktopOperatorPrompts*>(&OperatorPrompts::current()));
    EXPECT_TRUE(dynamic_cast<DesktopRunReportPrinter*>(&RunReportPrinter::current()));
    EXPECT_TRUE(dynamic_cast<MainScreenTestServices*>(&TestDesktopServices::current()));
    for (const wchar_t* part : {L"J4VerticalDesktop", L"SetupDesktop", L"QuorbitFormDesktopMaster",
                                L"QuorbitFormLog", L"QuorbitFormFile"}) {
        EXPECT_TRUE(CoordinatorHost::hasPart(part)) << part;
        CoordinatorHost::registerPart(part, {});
    }
    TestDesktopServices::install(nullptr);
    OperatorPrompts::install(nullptr);
    RunReportPrinter::install(nullptr);
    CoordinatorHost::setPromptOneFieldShower({});
    CoordinatorHost::setOverloadPromptShower({});
}

} // namespace
