// The output-data popup's choices, the export template reader, and the popup toolbars of the file menu,
// the programming file menu, the view selector and the extra toolbar.

#include "ToolbarTestSupport.h"

#include "DataFolder.h"
#include "LoadXmlTemplate.h"
#include "NimbralOSFileForWriting.h"
#include "PopupOutputData.h"
#include "PopupToolbarExtra.h"
#include "PopupToolbarFile.h"
#include "PopupToolbarFileWhenProgramming.h"
#include "PopupToolbarTemplateList.h"
#include "PopupToolbarVisualCoefs.h"
#include "PopupView.h"
#include "ZendalLayoutAnimationList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The ids of the children in order.
Lines IdsOf(const ZendalLayoutWindow& window) {
    // Takes buttons only: the cast throws if a child is of another type. The ids are turned into
    // UTF-8 so that the expected lists can be plain strings.
    Lines ids;
    for (const auto& child : window.children())
        ids.push_back(
            Vantrel::Text::ToUtf8(dynamic_cast<const ZendalLayoutButton&>(*child).eventId().text()));
    return ids;
}

// Shared by the parameterised and the plain tests below. The popups read the current test, the
// mode and the view when they are constructed, so these helpers have to be called before the popup
// is made.
class PopupsTest : public ToolbarFixture {
protected:
    // The current test with runs, the first `selected` of them selected; the run list shows them all.
    void makeTest(const wchar_t* name, int runs, int selected) {
        // Replaces the global current test, so runs from an earlier call do not add up.
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->setTestFilePath(std::wstring(L"Tests\\") + name + L".vnttestdef");
        for (int index = 0; index < runs; ++index) {
            const KvRunPtr run = MakeCounted<KvRun>();
            // Selects from the front: with two runs and one selected, run 0 is selected and run 1
            // is not.
            run->setSelected(index < selected ? 1 : 0);
            gKvTestPtr->runs().push_back(run);
        }
        // The host keeps its own row count, apart from the runs in the test, so both have to be
        // set to the same number.
        m_host.m_runRows = runs;
    }
    void show(const wchar_t* mode, const wchar_t* view) {
        m_coordinator.setMode(ZendalDataGuid(mode));
        m_coordinator.setView(ZendalDataGuid(view));
    }
};

// ---- the output-data popup

struct OutputCase {
    // One state of the program and the choices it must offer. Each expected button is written as
    // its class, id, position and size, followed by its icon where it has one, in the order of the
    // children.
    const char* name;
    const wchar_t* content;
    int runs;
    int selected;
    bool xmlSetting;
    Lines buttons;
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

class OutputDataTest : public PopupsTest, public testing::WithParamInterface<OutputCase> {};

TEST_P(OutputDataTest, TheChoicesFollowTheShownViewsAndTheRuns) {
    const OutputCase& c = GetParam();
    // The setting is written only for the cases that want it. The others run without the entry,
    // which must count as XML export being off.
    if (c.xmlSetting)
        writeDataFile("Settings/Vantrel.ini", "[Options]\r\nisExportXml=1\r\n");
    setBigCenterMode(c.content);
    makeTest(L"Pull", c.runs, c.selected);
    // The popup is 10 by 10, far smaller than its buttons. Their places do not depend on its size.
    PopupOutputData popup(ZendalDataGuid(L"Popup1"), 0, 0, 10, 10);
    EXPECT_EQ(DumpChildren(popup), c.buttons);
}

// CSV appears in DataView and GraphAndDataView, and XML joins it only with the setting.
// DataAndSigmaView offers neither, even with the setting on. Raw data needs exactly one selected
// run, so neither none nor two will do. The archive button closes every list. The buttons are 70
// high with a gap of 9, so they stand at 10, 89, 168 and so on, and a missing choice leaves no
// hole.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputDataTest,
    testing::Values(OutputCase{"NoDataViewNoSelectionOnlyTheArchive",
                               L"Zodi-GraphsView",
                               0,
                               0,
                               true,
                               {"LayoutButtonClosePopupWindow ArchiveTestAndRun 10,10 64x70"}},
                    OutputCase{"NoXmlWithoutTheSetting",
                               L"DataView",
                               1,
                               0,
                               false,
                               {"LayoutButtonClosePopupWindow TbCSV 10,10 64x70",
                                "LayoutButtonClosePopupWindow ArchiveTestAndRun 10,89 64x70"}},
                    OutputCase{"XmlBySetting",
                               L"DataView",
                               1,
                               0,
                               true,
                               {"LayoutButtonClosePopupWindow TbCSV 10,10 64x70",
                                "LayoutButtonClosePopupWindow TbXML 10,89 64x70",
                                "LayoutButtonClosePopupWindow ArchiveTestAndRun 10,168 64x70"}},
                    OutputCase{"GraphAndDataWithOneSelectedRunAll",
                               L"GraphAndDataView",
                               2,
                               1,
                               true,
                               {"LayoutButtonClosePopupWindow TbCSV 10,10 64x70",
                                "LayoutButtonClosePopupWindow TbXML 10,89 64x70",
                                "LayoutButtonClosePopupWindow TbCopy 10,168 64x70 icon595",
                                "LayoutButtonClosePopupWindow ExportImageFileTypeBitmap 10,247 64x70",
                                "LayoutButtonClosePopupWindow TbExportRawData 10,326 64x70 icon594",
                                "LayoutButtonClosePopupWindow ArchiveTestAndRun 10,405 64x70"}},
                    OutputCase{"TwoSelectedRunsNoRawData",
                               L"Zodi-GraphsView",
                               2,
                               2,
                               false,
                               {"LayoutButtonClosePopupWindow ExportImageFileTypeBitmap 10,10 64x70",
                                "LayoutButtonClosePopupWindow ArchiveTestAndRun 10,89 64x70"}},
                    OutputCase{"DataWithStatisticsIsNoDataViewHere",
                               L"DataAndSigmaView",
                               1,
                               1,
                               true,
                               {"LayoutButtonClosePopupWindow TbExportRawData 10,10 64x70 icon594",
                                "LayoutButtonClosePopupWindow ArchiveTestAndRun 10,89 64x70"}}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// ---- the export template

struct TemplateCase {
    const char* name;
    std::string content;
    Lines blocks; // "[line,line] prefix|key|suffix"
};

void PrintTo(const TemplateCase& c, std::ostream* out) {
    *out << c.name;
}

// Writes each block as one string so that whole templates can be compared at once. A block with
// the lines <r> and <s> and the marker Peak Load becomes "[<r>,<s>]   <peak>|Peak Load|</peak>",
// where the extra blanks belong to the prefix. A block without a marker ends in " ||".
Lines Describe(const std::vector<XmlTemplateBlock>& blocks) {
    Lines described;
    for (const XmlTemplateBlock& block : blocks) {
        std::string lines;
        // A comma goes before each line once there is text, so an empty line in the middle stays
        // visible: ab, an empty line and q give "ab,,q".
        for (const std::string& line : block.lines)
            lines += (lines.empty() ? "" : ",") + line;
        described.push_back("[" + lines + "] " + block.prefix + "|" + block.coefficientName + "|" +
                            block.suffix);
    }
    return described;
}

class TemplateTest : public PopupsTest, public testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateTest, TheFileBecomesBlocks) {
    const TemplateCase& c = GetParam();
    // Written below Settings but loaded by its bare name, so the loader has to add the folder
    // itself.
    writeDataFile("Settings/template.txt", c.content);
    const XmlTemplate blocks = LoadXmlTemplate(L"template.txt");
    ASSERT_TRUE(blocks);
    EXPECT_EQ(Describe(*blocks), c.blocks);
}

// A line with |[key]| ends a block: the lines before it belong to that block, and lines left over
// at the end form a last block with no key. Both marks are searched from the start of the line, so
// x]|y|[z gives the prefix x]|y, the key z and the suffix y|[z. Blank lines are dropped, but a
// line that begins with a zero byte is kept as an empty one. The zero byte case passes its length,
// 11, because the string would otherwise end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateTest,
    testing::Values(
        TemplateCase{"PlainLinesOnlyOneBlock", "<a>\n<b>\n", {"[<a>,<b>] ||"}},
        TemplateCase{"TwoLinesAMarkerAndALineTwoBlocks",
                     "<r>\n<s>\n  <peak>|[Peak Load]|</peak>\n</r>",
                     {"[<r>,<s>]   <peak>|Peak Load|</peak>", "[</r>] ||"}},
        TemplateCase{"AnEmptyMarker", "|[]|", {"[] ||"}},
        TemplateCase{"BlankLinesAndCrLfLeaveNoEmptyLines", "\r\n<a>\r\n\r\n\r\n<b>\r\n\n", {"[<a>,<b>] ||"}},
        TemplateCase{"CloseBeforeOpenKeepsTheRestAsKey", "x]|y|[z", {"[] x]|y|z|y|[z"}},
        TemplateCase{"ALineEndsAtAZeroByte", std::string("ab\0cd\n\0xx\nq", 11), {"[ab,,q] ||"}},
        TemplateCase{"AShortLineIsNoMarker", "|[\n]|\n", {"[|[,]|] ||"}}),
    [](const testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

TEST_F(PopupsTest, AnEncipheredTemplateReadsAsItsPlainFormAndAMissingOneGivesNothing) {
    // A missing file still gives a template that can be dereferenced; it merely has no blocks.
    EXPECT_TRUE(LoadXmlTemplate(L"template.txt")->empty());
    // Whole cipher blocks: the writer pads a last partial block with blanks, which would be a line.
    const std::string plain = "<r>\n<v>|[Peak]|</v>\n\n\n\n\n";
    // The text is 24 bytes, three blocks of 8. The line feeds at its end do the filling, and the
    // reader drops them as blank lines.
    ASSERT_EQ(plain.size() % 8, 0u);
    std::filesystem::create_directories(dataDir() + "/Settings");
    {
        // The inner scope releases the writer before the template is loaded, so the reader does
        // not open a file that is still being written.
        const auto file = m_icons->newFileForWriting(ToAppDataPath(L"Settings\\template.txt"), true, false);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeBytes(plain.data(), static_cast<int>(plain.size())));
    }
    // The result has a single block, since no line with text follows the marker.
    EXPECT_EQ(Describe(*LoadXmlTemplate(L"template.txt")), (Lines{"[<r>] <v>|Peak|</v>"}));
}

TEST_F(PopupsTest, ATemplateIsReadUpToItsFirstTenMillionBytes) {
    const std::size_t limit = 10'000'000;
    // After limit - 3 characters, the line feed and "ab" bring the text to exactly 10,000,000
    // bytes. The marker starts at the next byte, so a limit one byte higher would change the
    // second line and fail the test.
    std::string content(limit - 3, 'x');
    content += "\nab|[Key]|";
    writeDataFile("Settings/template.txt", content);
    const XmlTemplate blocks = LoadXmlTemplate(L"template.txt");
    ASSERT_EQ(blocks->size(), 1u);
    const XmlTemplateBlock& block = blocks->front();
    ASSERT_EQ(block.lines.size(), 2u);
    EXPECT_EQ(block.lines[0].size(), limit - 3);
    EXPECT_EQ(block.lines[1], "ab") << "the marker beyond the cut is not read";
    // An empty key shows that this is the closing block for left-over lines and not one made by a
    // marker.
    EXPECT_TRUE(block.coefficientName.empty());
}

// ---- the popup toolbars

struct FileMenuCase {
    // One combination of mode, view and test with the button ids expected for it. The runs are
    // used only when there is a test name.
    const char* name;
    const wchar_t* mode;
    const wchar_t* view;
    const wchar_t* testName; // none for nullptr
    int runs;
    Lines buttons;
};

void PrintTo(const FileMenuCase& c, std::ostream* out) {
    *out << c.name;
}

class FileMenuTest : public PopupsTest, public testing::WithParamInterface<FileMenuCase> {};

TEST_P(FileMenuTest, TheFileMenuFollowsTheModeViewAndTest) {
    const FileMenuCase& c = GetParam();
    show(c.mode, c.view);
    // None of the runs is selected, so the Print cases depend on runs being present and not on a
    // selection.
    if (c.testName)
        makeTest(c.testName, c.runs, 0);
    PopupToolbarFile popup(ZendalDataGuid(L"Popup1"), 0, 0, 10, 10);
    EXPECT_EQ(IdsOf(popup), c.buttons);
    // Stops here when there are no buttons, because front() on an empty list is undefined.
    ASSERT_FALSE(popup.children().empty());
    EXPECT_EQ(popup.children().front()->x(), 10);
    EXPECT_EQ(popup.children().front()->y(), 10);
}

// These three end the menu in every case, so the table only names what comes before them.
const Lines kAlways = {"PageSetup", "Logout", "Exit"};
// Takes its list by value and appends to that copy, so kAlways itself stays unchanged.
Lines With(Lines first) {
    first.insert(first.end(), kAlways.begin(), kAlways.end());
    return first;
}

// SetupDesktop needs the tests view, a mode other than TestsStepsMode, and no test whose name ends
// in !!. The pair counts only at the end: Pull!! removes the button, Pu!!ll keeps it. Print needs
// the graphs view and at least one run, and DominantModeSetup suppresses it even then.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileMenuTest,
    testing::Values(
        FileMenuCase{"NoTestOutsideTheTestsView", L"DominantModeNormal", L"Zodi-LEView", nullptr, 0, kAlways},
        FileMenuCase{"NoTestInTheTestsView", L"DominantModeNormal", L"Zodi-TestsView", nullptr, 0,
                     With({"SetupDesktop"})},
        FileMenuCase{"TestsViewWhileStepsAreEdited", L"TestsStepsMode", L"Zodi-TestsView", nullptr, 0,
                     kAlways},
        FileMenuCase{"ATestEndingInThePairKeepsSetupOut", L"DominantModeNormal", L"Zodi-TestsView", L"Pull!!",
                     0, kAlways},
        FileMenuCase{"ThePairElsewhereKeepsSetup", L"DominantModeNormal", L"Zodi-TestsView", L"Pu!!ll", 0,
                     With({"SetupDesktop"})},
        FileMenuCase{"PrintWithRuns", L"BigGraphMode", L"Zodi-GraphsView", L"Pull", 1, With({"Print"})},
        FileMenuCase{"NoPrintWithoutRuns", L"DominantModeNormal", L"Zodi-GraphsView", L"Pull", 0, kAlways},
        FileMenuCase{"NoPrintInSetup", L"DominantModeSetup", L"Zodi-GraphsView", L"Pull", 1, kAlways}),
    [](const testing::TestParamInfo<FileMenuCase>& info) { return std::string(info.param.name); });

TEST_F(PopupsTest, TheProgrammingFileMenuIsAGridWhosePrintButtonSaysWhatItPrints) {
    for (const auto& [view, caption] :
         {std::pair{L"DataView", L"PrintReport"}, std::pair{L"PartView", L"PrintPartView"},
          std::pair{L"DroView", L"MasterPrint"}}) {
        show(L"DominantProgramming-zodi", view);
        PopupToolbarFileWhenProgramming popup(ZendalDataGuid(L"Popup1"), 0, 0, 10, 10);
        // The dump is the same in all three views because it shows the event id and not the
        // caption. The cells are 64 wide and high with a gap of 9, so the two columns start at 10
        // and 83 and the rows at 10, 83 and 156.
        EXPECT_EQ(DumpChildren(popup), (Lines{"CaptionedPopupButton NewPart 10,10 64x64 icon211",
                                              "CaptionedPopupButton PrgRun 83,10 64x64 icon156",
                                              "CaptionedPopupButton OpenPart 10,83 64x64 icon212",
                                              "CaptionedPopupButton SavePart 83,83 64x64 icon214",
                                              "CaptionedPopupButton MasterPrint 10,156 64x64 icon217",
                                              "CaptionedPopupButton Exit 83,156 64x64 icon207"}));
        // Child 4 is the fifth button, MasterPrint, in the order of the dump above. Its caption
        // follows the view while its event stays the same, so whoever handles the event has to
        // find out from the view what to print.
        const auto& print = dynamic_cast<const ZendalLayoutButton&>(*popup.children()[4]);
        EXPECT_EQ(print.captionId().text(), caption);
        EXPECT_EQ(print.eventId().text(), L"MasterPrint");
    }
}

TEST_F(PopupsTest, TheViewSelectorAndTheExtraToolbar) {
    PopupView view(ZendalDataGuid(L"MainViewSelector"), 412, 80, 376, 84);
    EXPECT_EQ(DumpChildren(view), (Lines{"LayoutButtonClosePopupWindow DroView 10,10 64x50 icon117",
                                         "LayoutButtonClosePopupWindow PartView 83,10 64x50 icon115",
                                         "LayoutButtonClosePopupWindow DataView 156,10 64x50 icon113"}));
    // The fields are set before the toolbar is made, since its buttons are already there after
    // construction. Only the keyboard button results, and it is a plain button, not one of the
    // class that closes the popup.
    m_desktop.desktop()->setFieldText(L"DisplayKeyboard", L"ExtraToolbar");
    m_desktop.desktop()->setFieldText(L"DisplayHeightButton", L"No");
    PopupToolbarExtra extra(ZendalDataGuid(L"Popup1"), 0, 0, 10, 10);
    EXPECT_EQ(DumpChildren(extra), (Lines{"ZendalLayoutButton Keyboard 10,10 64x64"}));
    PopupToolbarTemplateList templates(ZendalDataGuid(L"Popup2"), 0, 0, 10, 10);
    // With no templates set up here, the list has no buttons at all.
    EXPECT_TRUE(templates.children().empty());
}

TEST_F(PopupsTest, PopupsSlideInFromTheirSide) {
    // Takes a reference to the common base, so one helper serves every popup class without
    // slicing, and the rvalue form lets each call pass a temporary.
    const auto startY = [](LayoutBreakoutWindow&& popup) {
        popup.build();
        // Read between build and the end of the animation, while the popup still stands at its
        // starting place.
        const int y = popup.y();
        // The popup is a temporary that dies at the end of the calling statement, so its animation
        // is ended first.
        popup.cancelAnimations();
        return y;
    };
    // A popup that comes from above starts one height higher, 100 - 40 = 60, and the view selector
    // at 80 - 84 = -4, which is partly off the screen. The last two come from below and start one
    // height lower, 100 + 40 = 140.
    EXPECT_EQ(startY(PopupToolbarFile(ZendalDataGuid(L"Popup1"), 0, 100, 50, 40)), 60);
    EXPECT_EQ(startY(PopupToolbarFileWhenProgramming(ZendalDataGuid(L"Popup1"), 0, 100, 50, 40)), 60);
    EXPECT_EQ(startY(PopupView(ZendalDataGuid(L"MainViewSelector"), 412, 80, 376, 84)), -4);
    EXPECT_EQ(startY(PopupToolbarTemplateList(ZendalDataGuid(L"Popup1"), 0, 100, 50, 40)), 60);
    EXPECT_EQ(startY(PopupToolbarExtra(ZendalDataGuid(L"Popup1"), 0, 100, 50, 40)), 140);
    EXPECT_EQ(startY(PopupToolbarVisualCoefs(ZendalDataGuid(L"Popup1"), 0, 100, 50, 40)), 140);
}

} // namespace
