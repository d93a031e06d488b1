/*
 * Turns the list id of a record field into the button that chooses from that list. The id is
 * looked up first in a table of manager lists, and an id not found there goes on to
 * FixedChoiceLists. Each table row pairs a list's description with a pointer to an OverManager
 * instantiation, so the manager's type is fixed at compile time while the id is matched at run
 * time. Unit displays are passed on to the free function of UnitLabels.
 */
#include "SettingsRecordFormServices.h"

#include "DesktopListManager.h"
#include "DisplayFormatManager.h"
#include "FixedChoiceLists.h"
#include "LeftCenterRightNoManager.h"
#include "ManagerListType.h"
#include "PartViewHeightManager.h"
#include "QuorbitCoordinateSystemManager.h"
#include "QuorbitDimensionButtonManager.h"
#include "QuorbitDirectionManager.h"
#include "QuorbitGeneFilterManager.h"
#include "QuorbitOutputActiveManager.h"
#include "QuorbitOutputBehaviorManager.h"
#include "QuorbitOutputStartupManager.h"
#include "QuorbitReadmeFilterManager.h"
#include "TopBottomNoManager.h"
#include "UIHeightManager.h"
#include "UnitLabels.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutKeyedListButton.h"
#include "ZendalUnitManager.h"

namespace {

using Window = RecordFormServices::Window;
using MakeButton = Window (*)(const ZendalDataGuid& buttonId, const SmartCountedPtr<ZendalData>& value,
                              int height, const wchar_t* captionKey);

// A starting width: the button's constructor calls layoutAll, which hands the entries' captions to
// fitWidth.
constexpr int kManagerListWidth = 100;
constexpr const wchar_t* kPrinterList = L"ListPrinterNames";
constexpr const wchar_t* kPrinterButtonId = L"cId";
constexpr int kPrinterButtonHeight = 30;

// Instantiations for different managers share one signature, which lets the table hold them as
// plain MakeButton pointers.
template <class M>
Window OverManager(const ZendalDataGuid& buttonId, const SmartCountedPtr<ZendalData>& value, int height,
                   const wchar_t* captionKey) {
    // The raw pointer selects the button constructor that takes no share in the list, so the
    // manager must outlive the button.
    ManagerList<M>* const list = &M::instance();
    return Window(new ZendalLayoutKeyedListButton<ManagerList<M>>(buttonId, 0, 0, kManagerListWidth, height, value,
                                                                  list, ZendalDataGuid(captionKey), true));
}

// The manager named in info and the one make is instantiated for must agree; a mismatched pair
// still compiles and would open the wrong list.
struct ManagerListRow {
    SettingsRecordFormServices::ManagerListInfo info;
    MakeButton make;
};

// The display formats' records carry their name under "cName".
const std::vector<ManagerListRow>& ManagerRows() {
    // Built once, on the first call. The rows hold ids and function pointers, so filling the table
    // creates no manager; instance() is called when a row's make runs.
    static const std::vector<ManagerListRow> rows = {
        {{QuorbitOutputStartupManager::kListId, "QuorbitOutputStartupManager", L"cName"},
         OverManager<QuorbitOutputStartupManager>},
        {{QuorbitOutputBehaviorManager::kListId, "QuorbitOutputBehaviorManager", L"cName"},
         OverManager<QuorbitOutputBehaviorManager>},
        {{QuorbitOutputActiveManager::kListId, "QuorbitOutputActiveManager", L"cName"},
         OverManager<QuorbitOutputActiveManager>},
        {{QuorbitDirectionManager::kListId, "QuorbitDirectionManager", L"cName"}, OverManager<QuorbitDirectionManager>},
        {{QuorbitDimensionButtonManager::kChoiceListKey, "QuorbitDimensionButtonManager", L"cName"},
         OverManager<QuorbitDimensionButtonManager>},
        {{QuorbitReadmeFilterManager::kListId, "QuorbitReadmeFilterManager", L"cName"},
         OverManager<QuorbitReadmeFilterManager>},
        {{QuorbitGeneFilterManager::kListId, "QuorbitGeneFilterManager", L"cName"},
         OverManager<QuorbitGeneFilterManager>},
        {{LeftCenterRightNoManager::kListId, "LeftCenterRightNoManager", L"cName"},
         OverManager<LeftCenterRightNoManager>},
        {{TopBottomNoManager::kListId, "TopBottomNoManager", L"cName"}, OverManager<TopBottomNoManager>},
        {{PartViewHeightManager::kListId, "PartViewHeightManager", L"cName"}, OverManager<PartViewHeightManager>},
        {{UIHeightManager::kListId, "UIHeightManager", L"cName"}, OverManager<UIHeightManager>},
        {{DesktopListManager::kListId, "DesktopListManager", L"DesktopListName"}, OverManager<DesktopListManager>},
        {{L"9B7D4480-6438-4884-986F-53EF9252B5AE", "DisplayFormatManager", L"cName"},
         OverManager<DisplayFormatManager>},
        {{ZendalUnitManager::kChoiceListKey, "ZendalUnitManager", L"UnitName"}, OverManager<ZendalUnitManager>},
        {{QuorbitCoordinateSystemManager::kChoiceListKey, "QuorbitCoordinateSystemManager",
          L"E6BFF69B-E985-4B7D-B889-F39A1B7E5C31"},
         OverManager<QuorbitCoordinateSystemManager>},
    };
    return rows;
}

} // namespace

// Copies the descriptions without the make pointers. The strings in them are pointers and are not
// duplicated.
std::vector<SettingsRecordFormServices::ManagerListInfo> SettingsRecordFormServices::managerLists() {
    std::vector<ManagerListInfo> lists;
    for (const ManagerListRow& row : ManagerRows())
        lists.push_back(row.info);
    return lists;
}

// The field's key becomes the button's id, except for the printer list. For example, the id of
// UIHeightManager matches its table row, so that row's make builds the button and FixedChoiceLists
// is not asked.
Window SettingsRecordFormServices::createChoiceListButton(const ZendalDataGuid& listId,
                                                          const SmartCountedPtr<ZendalData>& value, int height,
                                                          const ZendalDataGuid& key) {
    // The first matching row wins, so a list id repeated further down the table would not be
    // reached.
    for (const ManagerListRow& row : ManagerRows())
        if (listId.text() == row.info.listId)
            return row.make(key, value, height, row.info.captionKey);
    // Asked before the list itself is fetched, so an unknown id ends here with an empty pointer.
    // The description also supplies the starting width.
    const std::optional<FixedChoiceLists::Description> fixed = FixedChoiceLists::describe(listId);
    if (!fixed)
        return Window();
    const FixedChoiceLists::ListPtr list = FixedChoiceLists::instance().list(listId);
    // For printers both the id and the height passed in are replaced: a requested height of 24
    // gives 30 here and stays 24 for another fixed list. As the button compares refresh requests
    // with its own id, those for the printer button must carry "cId" and not the field's key.
    const bool printers = listId.text() == kPrinterList;
    return Window(new ZendalLayoutKeyedListButton<SimpleListManager>(
        printers ? ZendalDataGuid(kPrinterButtonId) : key, 0, 0, fixed->initialWidth,
        printers ? kPrinterButtonHeight : height, value, list, ZendalDataGuid(L"cName"), true));
}

// The leading :: is needed, because inside this class the plain name finds the member function and
// hides the free one.
void SettingsRecordFormServices::createUnitsDisplayForFieldKind(int unitKind, const EditBox& box,
                                                                const Window& page) {
    ::CreateUnitsDisplayForFieldKind(unitKind, SmartCountedPtr<ZendalLayoutWindow>(box), *page);
}
