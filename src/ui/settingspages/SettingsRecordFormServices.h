#pragma once

#include "RecordFormServices.h"

#include <string>
#include <vector>

// The record forms' choice buttons and unit displays as the settings pages make them, installed at
// start-up in place of the plain edit boxes of the engine's own services.
//
// A choice button is a keyed list button over the list the id names: one of the manager lists below
// (each manager made on first use, 100 wide) or a fixed list (FixedChoiceLists), captioned by "cName";
// x and y 0, left-aligned. The printer list's button always has id "cId" and height 30. An id that
// names no list gives an empty pointer. A fixed list that cannot be built throws and makes no button.
class SettingsRecordFormServices : public RecordFormServices {
public:
    struct ManagerListInfo {
        const wchar_t* listId;
        const char* manager;
        const wchar_t* captionKey;
    };

    // The lists that managers hold, in the factory's order.
    static std::vector<ManagerListInfo> managerLists();

    Window createChoiceListButton(const ZendalDataGuid& listId, const SmartCountedPtr<ZendalData>& value,
                                  int height, const ZendalDataGuid& key) override;
    void createUnitsDisplayForFieldKind(int unitKind, const EditBox& box, const Window& page) override;
};
