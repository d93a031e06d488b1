/*
 * Checks the smaller pieces around the vertical desktop: the navigation bar, the prompt strip, the
 * extensometer and graph popups, and the file, log and master pages. Painting goes to a recording
 * device context that turns each text into a string, so the tests compare lists of strings and
 * need no pixels. Phrases come from a text manager that belongs to the test and knows just the
 * keys added to it. The prompt, the hardware and the current test are shared objects, which the
 * tests change in place and so depend on the fixture for a known start.
 */
#include "VerticalDesktopTestSupport.h"

#include "FormExtensometerInfo.h"
#include "FormGraphInfo.h"
#include "GaugeLengthFromHardware.h"
#include "HardwareEmulated.h"
#include "HardwareManager.h"
#include "LayoutCodes.h"
#include "ManagerPrompt.h"
#include "NarrowText.h"
#include "NimbralOSDeviceContext.h"
#include "PromptTopToolbarWindow.h"
#include "QuorbitFormDesktopMaster.h"
#include "QuorbitFormFile.h"
#include "QuorbitFormLog.h"
#include "QuorbitLayoutNavigationBar.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"
#include "ZendiTextPhraseDefinition.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the texts drawn, with their left edge and whether they are grey.
class TextContext : public NimbralOSDeviceContext {
public:
    // Grey is recognised by the red part alone being 192, which is enough to tell it from the text
    // colour used here.
    void drawText(int left, int, int, int, NimbralOSColor colour, const std::wstring& text, Style) override {
        m_texts.push_back(std::to_string(left) + (colour.m_red == 192 ? " grey " : " ") + Narrow(text));
    }
    // Records the key, not its translation, so the expected strings do not depend on the phrases
    // loaded. The word label tells these entries from free texts.
    void drawPhrase(int, int top, int, int, NimbralOSColor, const ZendalDataGuid& key, Style) override {
        m_texts.push_back("label " + std::to_string(top) + " " + Narrow(key.text()));
    }
    // A fixed 10 pixels a character makes positions predictable; the count argument is not used.
    int textWidth(Style, const std::wstring& text, int) override {
        return 10 * static_cast<int>(text.size());
    }
    std::vector<std::string> m_texts;
};

// English phrases of their own for the keys the test names.
class PhrasesFixture : public VerticalDesktopFixture {
protected:
    // A phrase needs a definition and a text in the current language, so both are added under the
    // same key.
    void phrase(const wchar_t* key, const wchar_t* text) {
        // The language list is created with the first phrase, so a test that adds none runs with
        // no language at all.
        if (!m_english) {
            m_english = SmartCountedPtr<ZendiTextLanguagePhraseList>(
                new ZendiTextLanguagePhraseList(L"en", L"English"));
            m_phrases.addLanguageList(m_english);
            m_phrases.setCurrentLanguage(L"en");
        }
        m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(ZendalDataGuid(key), 20, 150, 30, 1)));
        m_english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    }
    std::vector<std::string> paint(ZendalLayoutWindow& window) {
        // The typed pointer is kept beside the base pointer given to the window, so the recorded
        // texts can still be read after painting.
        const SmartCountedPtr<TextContext> dc(new TextContext);
        window.paintContent(SmartCountedPtr<NimbralOSDeviceContext>(dc));
        return dc->m_texts;
    }

    ZendiTextManager m_phrases;
    // Declared after the manager it installs, so the manager is built before it and destroyed
    // after it.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    SmartCountedPtr<ZendiTextLanguagePhraseList> m_english;
};

struct TrailCase {
    const char* name;
    // One flag for each topic of the trail, in order; its length also decides how many topics the
    // test adds.
    std::deque<bool> reached;
    std::vector<std::string> drawn;
};

// The test framework finds this by its name and prints it for a failing case, instead of the raw
// bytes of the struct.
void PrintTo(const TrailCase& trail, std::ostream* out) {
    *out << trail.name;
}

class NavigationBarTest : public PhrasesFixture, public testing::WithParamInterface<TrailCase> {};

// "Help" and "Tests" are 4 and 5 characters: 10 pixels each in the fake measure.
TEST_P(NavigationBarTest, TheReachedTopicsInTheTextColourAndTheOnesAheadInGrey) {
    phrase(L"HelpTopic", L"Help");
    phrase(L"TestsTopic", L"Tests");
    QuorbitLayoutNavigationBar bar(0, 0, 600, 30);
    for (std::size_t index = 0; index < GetParam().reached.size(); ++index) {
        // The two lists run side by side, one flag for each entry, so both are extended together.
        bar.m_entries.push_back(ZendalDataGuid(index == 0 ? L"HelpTopic" : L"TestsTopic"));
        bar.m_reached.push_back(GetParam().reached[index]);
    }
    EXPECT_EQ(paint(bar), GetParam().drawn);
}

// The reached topics are one text at 0 and those ahead a second text that starts where the first
// ends. In Mixed, Help is 4 characters, so the grey part starts at 40; its own leading space gives
// the double space in the expected string.
INSTANTIATE_TEST_SUITE_P(
    Trails, NavigationBarTest,
    testing::Values(TrailCase{"NoEntries", {}, {"0 "}},
                    TrailCase{"AllReached", {true, true}, {"0 Help >> Tests"}},
                    TrailCase{"NoneReached", {false, false}, {"0 ", "0 grey  >> Help >> Tests"}},
                    TrailCase{"Mixed", {true, false}, {"0 Help", "40 grey  >> Tests"}}),
    [](const testing::TestParamInfo<TrailCase>& info) { return std::string(info.param.name); });

TEST_F(PhrasesFixture, ThePromptStripTranslatesAPhraseKeyAndShowsAFreeTextAsItIs) {
    phrase(L"FileLoc", L"File locations");
    PromptTopToolbarWindow strip(0, 0, 400, 50);
    ManagerPrompt::instance()->setPrompt(L"FileLoc");
    EXPECT_EQ(strip.promptText(), L"File locations");
    ManagerPrompt::instance()->setPrompt(L"Pull test 7");
    ManagerPrompt::instance()->kind = ManagerPrompt::kPullIcon;
    EXPECT_EQ(strip.promptText(), L"Pull test 7");
    EXPECT_EQ(strip.arrowIconCode(), 21);
    EXPECT_FALSE(strip.acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 5, 5)));
    // The prompt is a shared instance, so the text is emptied for the tests that follow.
    ManagerPrompt::instance()->setPrompt(L"");
}

TEST_F(PhrasesFixture, WithoutABoardTheGaugeLengthsAre50AndWithoutASampleStepNoNominalOne) {
    // The fixture's stand stands for a board, whose chip here holds nothing.
    EXPECT_EQ(HardwareExtensometerGaugeLengthFromChip(1), 0.0);
    // An emulated stand has no chip to read, and both functions then answer 50, where the
    // fixture's stand gave 0 for the chip.
    HardwareManager::instance().setHardware(SmartCountedPtr<Hardware>(new HardwareEmulated()));
    EXPECT_EQ(ExtensometerGaugeLengthFromHardware(1), 50.0);
    EXPECT_EQ(HardwareExtensometerGaugeLengthFromChip(1), 50.0);
    EXPECT_EQ(TestDesktopServices::current().extensometerGaugeLength(), 50.0);
    // With no hardware object at all the length is 50 too, so callers need no check of their own.
    HardwareManager::instance().setHardware({});
    EXPECT_EQ(ExtensometerGaugeLengthFromHardware(1), 50.0);
    EXPECT_EQ(FormExtensometerInfo::nominalGaugeLengthText(), L"") << "no sample step";
    // Removing the test itself checks the step before the missing sample step: the text must not
    // be read through an empty pointer.
    gKvTestPtr.reset();
    EXPECT_EQ(FormExtensometerInfo::nominalGaugeLengthText(), L"") << "no test";
    FormExtensometerInfo popup(0, 0, 500, 460, 20);
    const auto drawn = paint(popup);
    // Counts the drawn phrases alone, by the prefix the recording context gives them, so values do
    // not disturb the count.
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const std::string& text) { return text.rfind("label", 0) == 0; }),
              3)
        << "the TTL extensometer is off";
}

TEST_F(PhrasesFixture, TheGraphPopupShowsNoCountWithoutALoadCellChip) {
    FormGraphInfo popup(0, 0, 500, 460, 20);
    // The whole list is compared, so a value drawn beside the label would fail the test as well.
    EXPECT_EQ(paint(popup), std::vector<std::string>{"label 70 GaphInfoNumPts"});
}

TEST_F(PhrasesFixture, TheFilePageHidesBrowsingAndSetsItsPromptAndTheOtherPagesBuild) {
    QuorbitFormFile page(0, 0, 600, 400, L"FileLoc");
    page.build();
    EXPECT_EQ(ManagerPrompt::instance()->text(), L"FileLoc");
    // The page answers for the key it hides and reports other keys as not handled, which leaves
    // them to someone else.
    EXPECT_EQ(page.handleQuery(ZendalDataGuid(L"FMBrowse"), LayoutCode::kVisibilityQuery, {}, {}, {}, {}, {}),
              LayoutCode::kQueryNo);
    EXPECT_EQ(page.handleQuery(ZendalDataGuid(L"Other"), LayoutCode::kVisibilityQuery, {}, {}, {}, {}, {}),
              LayoutCode::kQueryNotHandled);
    EXPECT_EQ(page.rowCount(), QuorbitFileManager::instance().size());
    // The folders read on the list's white and shaded rows.
    const auto rgb = [](const ListViewColour& colour) {
        return std::vector<int>{colour.m_red, colour.m_green, colour.m_blue};
    };
    // The text colour is compared with both row grounds, because equal colours would make the
    // folder names vanish on every second row.
    for (const ListViewColour& row : {ListViewRgb(255, 255, 255), page.alternateRowColour()})
        EXPECT_NE(rgb(page.cellTextColour(1, 0)), rgb(row));
    ASSERT_EQ(page.children().size(), 1u);
    EXPECT_EQ(page.children()[0]->width(), 580);
    phrase(L"LogSettings", L"Log");
    QuorbitFormLog log(0, 0, 600, 400, L"FormLogDesktop");
    log.build();
    EXPECT_FALSE(log.children().empty());
    QuorbitFormDesktopMaster master(0, 0, 600, 400, L"FormMasterDesktop");
    master.build();
    EXPECT_TRUE(master.children().empty());
    // The new page lives until the end of this statement, long enough for the cast to look at its
    // type.
    EXPECT_TRUE(dynamic_cast<QuorbitFormLog*>(log.createInstance().get()));
}

} // namespace
