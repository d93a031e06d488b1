#pragma once

#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalDataGuid.h"

#include <source_location>

class ZendalLayoutEditBox;
class ZendalLayoutWindow;

// What the step editor pages use of the record-form builders above this folder: the choice button of a
// list and the unit display beside an edit box. The settings pages install theirs at start-up; until
// then a choice is a plain edit box of its text and an edit box has no unit display. GUI thread only.
class RecordFormServices {
public:
    using Window = SmartCountedPtr<ZendalLayoutWindow>;
    using EditBox = SmartCountedPtr<ZendalLayoutEditBox>;

    RecordFormServices() = default;
    RecordFormServices(const RecordFormServices&) = delete;
    RecordFormServices& operator=(const RecordFormServices&) = delete;
    virtual ~RecordFormServices();

    // A button 200 wide and `height` high offering the choices of the list, bound to the value and
    // keyed with `key` (it posts nothing when the key is empty).
    virtual Window createChoiceListButton(const ZendalDataGuid& listId,
                                          const SmartCountedPtr<ZendalData>& value, int height,
                                          const ZendalDataGuid& key);
    // Adds to the page the unit display of the unit kind beside the box.
    virtual void createUnitsDisplayForFieldKind(int /*unitKind*/, const EditBox& /*box*/,
                                                const Window& /*page*/) {}

    // The installed services (a test double first, ZendalInstanceSeam), else the built-in ones.
    static RecordFormServices& current();
    // Null goes back to the built-in ones. They must outlive their use.
    static void install(RecordFormServices* services,
                        std::source_location where = std::source_location::current());
};

RecordFormServices::Window CreateChoiceListButton(const ZendalDataGuid& listId,
                                                  const SmartCountedPtr<ZendalData>& value, int height,
                                                  const ZendalDataGuid& key);
void CreateUnitsDisplayForFieldKind(int unitKind, const RecordFormServices::EditBox& box,
                                    const RecordFormServices::Window& page);
