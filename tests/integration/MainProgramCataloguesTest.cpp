// The catalogues the settings managers make from tables of keys (choice lists, dimensions, journal
// columns, warning messages): built under the delivered English phrases, every key they ask for has its text. The phrase
// collector sees only literal keys; these keys are made in loops and tables, so they are asked here.

#include "../os/FileTestOSMain.h"
#include "BuildBuiltInPhrases.h"
#include "DesktopListManager.h"
#include "DisplayFormatManager.h"
#include "FixedChoiceLists.h"
#include "LeftCenterRightNoManager.h"
#include "PartViewHeightManager.h"
#include "QuorbitCoordinateSystemManager.h"
#include "QuorbitDimensionButtonManager.h"
#include "QuorbitDimensionManager.h"
#include "QuorbitDirectionManager.h"
#include "QuorbitGeneFilterManager.h"
#include "QuorbitOutputActiveManager.h"
#include "QuorbitOutputBehaviorManager.h"
#include "QuorbitOutputStartupManager.h"
#include "QuorbitReadmeFilterManager.h"
#include "QuorbitWarningMessageManager.h"
#include "SettingsRecordFormServices.h"
#include "TopBottomNoManager.h"
#include "UIHeightManager.h"
#include "ZendalAnalyticsManager.h"
#include "ZendalHistoryManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLogManager.h"
#include "ZendalUnitManager.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguageFiles.h"
#include "ZendiTextManager.h"
#include "ZendiTextMisses.h"

#include <gtest/gtest.h>

#include <exception>
#include <set>
#include <string>
#include <type_traits>

namespace {

// A field that reads "Text Not Found" names its record and field.
template <class List> void CollectUnfoundFields(List& list, const std::string& listName, std::string& unfound) {
    for (std::int32_t i = 0; i < list.size(); ++i) {
        const auto record = list.at(i);
        for (std::int32_t f = 0; f < record->size(); ++f)
            if (record->at(f) && record->at(f)->toWideString() == ZendiTextManager::kTextNotFound)
                unfound += " " + listName + ":" + Vantrel::Text::ToUtf8(record->recordKey().text());
    }
}

// A catalogue made afresh, as its singleton is at first use; its list headers and cells asked as a page
// shows them.
template <class M> void BuildCatalogue(const std::string& name, std::set<std::string>& built, std::string& unfound) {
    M made;
    if constexpr (std::is_base_of_v<ZendalListView, M>) {
        for (std::int32_t column = 0; column < made.columnCount(); ++column) {
            made.columnHeader(column);
            for (std::int32_t row = 0; row < made.rowCount(); ++row)
                made.cellText(column, row, 0);
        }
    }
    CollectUnfoundFields(made, name, unfound);
    built.insert(name);
}

class MainProgramCataloguesTest : public FileServicesTest {
protected:
    void SetUp() override {
        FileServicesTest::SetUp();
        BuildBuiltInPhrases();
        ASSERT_TRUE(LoadTextDefinitions());
        LoadLanguageFiles(L"en");
    }

    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_use{&m_texts};
};

TEST_F(MainProgramCataloguesTest, EveryCatalogueMadeFromATableHasTheTextsOfItsKeys) {
    ForgetMissedPhrases();
    std::set<std::string> built;
    std::string unfound;
    // The managers behind the settings pages' choice buttons.
    BuildCatalogue<QuorbitOutputStartupManager>("QuorbitOutputStartupManager", built, unfound);
    BuildCatalogue<QuorbitOutputBehaviorManager>("QuorbitOutputBehaviorManager", built, unfound);
    BuildCatalogue<QuorbitOutputActiveManager>("QuorbitOutputActiveManager", built, unfound);
    BuildCatalogue<QuorbitDirectionManager>("QuorbitDirectionManager", built, unfound);
    BuildCatalogue<QuorbitDimensionButtonManager>("QuorbitDimensionButtonManager", built, unfound);
    BuildCatalogue<QuorbitReadmeFilterManager>("QuorbitReadmeFilterManager", built, unfound);
    BuildCatalogue<QuorbitGeneFilterManager>("QuorbitGeneFilterManager", built, unfound);
    BuildCatalogue<LeftCenterRightNoManager>("LeftCenterRightNoManager", built, unfound);
    BuildCatalogue<TopBottomNoManager>("TopBottomNoManager", built, unfound);
    BuildCatalogue<PartViewHeightManager>("PartViewHeightManager", built, unfound);
    BuildCatalogue<UIHeightManager>("UIHeightManager", built, unfound);
    BuildCatalogue<DesktopListManager>("DesktopListManager", built, unfound);
    BuildCatalogue<DisplayFormatManager>("DisplayFormatManager", built, unfound);
    BuildCatalogue<ZendalUnitManager>("ZendalUnitManager", built, unfound);
    BuildCatalogue<QuorbitCoordinateSystemManager>("QuorbitCoordinateSystemManager", built, unfound);
    for (const SettingsRecordFormServices::ManagerListInfo& list : SettingsRecordFormServices::managerLists())
        EXPECT_TRUE(built.count(list.manager)) << list.manager << " is a choice list not built here";
    // The dimensions (their names, coordinate systems and default formulas) and the journals' columns.
    BuildCatalogue<QuorbitDimensionManager>("QuorbitDimensionManager", built, unfound);
    BuildCatalogue<ZendalAnalyticsManager>("ZendalAnalyticsManager", built, unfound);
    BuildCatalogue<ZendalHistoryManager>("ZendalHistoryManager", built, unfound);
    BuildCatalogue<ZendalLogManager>("ZendalLogManager", built, unfound);
    // The warning messages, each shown by its key's text on the messages page.
    BuildCatalogue<QuorbitWarningMessageManager>("QuorbitWarningMessageManager", built, unfound);
    // The fixed choice lists, each made afresh.
    FixedChoiceLists fixed;
    for (const std::wstring& id : FixedChoiceLists::ids()) {
        try {
            if (const FixedChoiceLists::ListPtr list = fixed.list(ZendalDataGuid(id)))
                CollectUnfoundFields(*list, Vantrel::Text::ToUtf8(id), unfound);
        } catch (const std::exception& error) {
            ADD_FAILURE() << Vantrel::Text::ToUtf8(id) << " was not built: " << error.what();
        }
    }

    std::string missed;
    for (const std::wstring& key : MissedPhraseKeys())
        missed += " " + Vantrel::Text::ToUtf8(key);
    EXPECT_EQ(missed, "") << "keys of the catalogues without an English text";
    EXPECT_EQ(unfound, "") << "catalogue entries that read \"Text Not Found\"";
    ForgetMissedPhrases();
}

} // namespace
