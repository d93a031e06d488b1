/*
 * Routes the two free functions to whichever RecordFormServices object current() picks at that
 * moment, so a later install takes effect on the next call. The base class doubles as the
 * fallback: its own virtual methods are the built-in behaviour. The installed pointer is the only
 * state shared between install(), current() and the seam declaration.
 */
#include "RecordFormServices.h"

#include "CreateValueEditor.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalSeamRegistry.h"

namespace {
RecordFormServices* gInstalledRecordFormServices = nullptr;
constexpr int kChoiceButtonWidth = 200;
constexpr int kGeneralText = 0;
// The lambda reads the pointer when asked, so its answer turns false again after install(nullptr).
const ZendalSeamRegistry::Declaration kRecordFormServicesSeam("RecordFormServices", [] {
    return gInstalledRecordFormServices != nullptr;
});

} // namespace

RecordFormServices::~RecordFormServices() = default;

RecordFormServices::Window
RecordFormServices::createChoiceListButton(const ZendalDataGuid& /*listId*/,
                                           const SmartCountedPtr<ZendalData>& value, int height,
                                           const ZendalDataGuid& key) {
    // The list id plays no part here, so the box is the same for every list.
    return Window(new ZendalLayoutEditBox(key, 0, 0, kChoiceButtonWidth, height, value,
                                          CreateValueEditor(kGeneralText, key, 0, true), ZendalDataGuid(),
                                          false));
}

RecordFormServices& RecordFormServices::current() {
    if (RecordFormServices* const fake = ZendalInstanceSeam<RecordFormServices>::override())
        return *fake;
    if (gInstalledRecordFormServices)
        return *gInstalledRecordFormServices;
    // Built on the first call that gets this far, then reused by later ones.
    static RecordFormServices builtIn;
    return builtIn;
}

void RecordFormServices::install(RecordFormServices* services, std::source_location where) {
    // Only the pointer is kept: a replaced object is not deleted, and an active override still
    // wins in current().
    gInstalledRecordFormServices = services;
    kRecordFormServicesSeam.recordInstall(where);
}

RecordFormServices::Window CreateChoiceListButton(const ZendalDataGuid& listId,
                                                  const SmartCountedPtr<ZendalData>& value, int height,
                                                  const ZendalDataGuid& key) {
    return RecordFormServices::current().createChoiceListButton(listId, value, height, key);
}

void CreateUnitsDisplayForFieldKind(int unitKind, const RecordFormServices::EditBox& box,
                                    const RecordFormServices::Window& page) {
    RecordFormServices::current().createUnitsDisplayForFieldKind(unitKind, box, page);
}
