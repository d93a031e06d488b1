/*
 * Checks how DesktopListManager turns the desktop's UIListItemHeight text into a row height and a
 * text size, and how it names its three side records. The fixture puts its own DesktopManager in
 * place of the one instance, so a test changes the desktop record first and then builds the list
 * manager, which reads it while it is constructed. Later changes need a call to
 * applyListItemHeight.
 */
#include "DesktopListManager.h"
#include "BaseException.h"
#include "DesktopManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DesktopLists : public ::testing::Test {
protected:
    DesktopManager::RecordPtr desktop() { return m_desktop.desktop(); }

    DesktopManager m_desktop;

private:
    // Declared after m_desktop, so it is built after the catalogue it points to and destroyed
    // before it.
    ZendalInstanceSeam<DesktopManager>::Scoped m_use{&m_desktop};
};

TEST_F(DesktopLists, ListSizesFollowTheListItemHeight) {
    const struct {
        const wchar_t* height;
        int rowHeight;
        int textSize;
    } sizes[] = {
        {L"UIHeightSmall", 24, 20},
        {L"UIHeightMedium", 32, 24},
        {L"UIHeightLarge", 40, 28},
        {L"UIHeightVeryLarge", 48, 28},
        // Any other text sets the text size and leaves the row height at its start value.
        {L"uiheightsmall", 48, 24},
        {L"UIHeightSmall ", 48, 24},
        {L"", 48, 24},
    };
    for (const auto& size : sizes) {
        desktop()->setFieldText(L"UIListItemHeight", size.height);
        const DesktopListManager lists;
        EXPECT_EQ(lists.listRowHeight(), size.rowHeight) << size.height;
        EXPECT_EQ(lists.listTextSize(), size.textSize) << size.height;
    }
}

TEST_F(DesktopLists, TheDefaultDesktopGivesTheLargestRows) {
    const DesktopListManager lists;
    EXPECT_EQ(lists.listRowHeight(), 48);
    EXPECT_EQ(lists.listTextSize(), 28);
}

// The row height stays at Medium's 32 and does not go back to the start value 48. The text size
// can't tell the two cases apart, as Medium and an unknown text both give 24.
TEST_F(DesktopLists, AnUnknownHeightAfterAKnownOneKeepsTheRowHeight) {
    desktop()->setFieldText(L"UIListItemHeight", L"UIHeightMedium");
    DesktopListManager lists;
    desktop()->setFieldText(L"UIListItemHeight", L"Huge");
    lists.applyListItemHeight();
    EXPECT_EQ(lists.listRowHeight(), 32);
    EXPECT_EQ(lists.listTextSize(), 24);
}

TEST_F(DesktopLists, HoldsTheThreeSidesNamedInTheCurrentLanguage) {
    ZendiTextManager texts;
    // The phrase list knows just the left side, so the other two records must fall back to
    // kTextNotFound.
    SmartCountedPtr<ZendiTextLanguagePhraseList> english(new ZendiTextLanguagePhraseList(L"en", L"English"));
    english->addPhrase(
        SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"DesktopListLeftSide", L"Left", L"")));
    texts.addLanguageList(english);
    ZendalInstanceSeam<ZendiTextManager>::Scoped useTexts(&texts);

    DesktopListManager lists;
    EXPECT_EQ(lists.elementName(), L"desktopListManager");
    ASSERT_EQ(lists.size(), 3);
    // The order is part of the check: keys[i] and names[i] belong to the record at index i.
    const wchar_t* const keys[] = {L"DesktopListNo", L"DesktopListLeftSide", L"DesktopListRightSide"};
    const wchar_t* const names[] = {ZendiTextManager::kTextNotFound, L"Left",
                                    ZendiTextManager::kTextNotFound};
    for (int i = 0; i < 3; ++i) {
        const DesktopListManager::RecordPtr side = lists.at(i);
        EXPECT_EQ(side->elementName(), L"desktopList");
        EXPECT_EQ(side->recordKey(), ZendalDataGuid(keys[i]));
        EXPECT_EQ(side->fieldText(L"DesktopListName"), names[i]);
        const SettingsFieldPtr name = side->atKey(L"DesktopListName");
        EXPECT_EQ(name->controlType(), 1);
        EXPECT_EQ(name->maxLen(), 25);
        EXPECT_EQ(name->textType(), 10);
    }
}

TEST_F(DesktopLists, ADesktopWithoutTheHeightMakesNoManager) {
    desktop()->removeKey(L"UIListItemHeight");
    EXPECT_THROW(DesktopListManager(), BaseException);
    // The first throw came from a record without the field; now the record itself is gone.
    m_desktop.clear();
    EXPECT_THROW(DesktopListManager(), BaseException);
}

} // namespace
