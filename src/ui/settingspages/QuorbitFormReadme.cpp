/*
 * Lays out the release notes page from a one-field record, the notes' list and a filter button.
 * The redraw is requested last, when all children are on the page.
 */
#include "QuorbitFormReadme.h"

#include "QuorbitReadmeFilterManager.h"
#include "ZendalDataNumber4.h"

void QuorbitFormReadme::build() {
    // The rows are the page's own, not the record page's: they are dropped once built.
    RecordFormFields::Record record;
    record.add(ZendalDataGuid(L"cId1"),
               SmartCountedPtr<ZendalDataUnicodeStringByCoalition>(
                   new ZendalDataUnicodeStringByCoalition(L"ReadmeDiagnostics", L"", 1)));
    RecordFormFields rows;
    // The title key is empty, so the record's single field becomes the heading at row 0. Because
    // the record is not empty, the list is placed below that heading and takes the height that is
    // left.
    rows.buildRowsWithList(*this, record, RecordFormFields::kListStyle, ZendalDataGuid(),
                           &ZendalReadmeManager::instance());

    const SmartCountedPtr<ZendalData> filter(new ZendalDataNumber4(0));
    QuorbitReadmeFilterManager& filters = QuorbitReadmeFilterManager::instance();
    filters.flagForSorting();
    using FilterButton = ZendalLayoutOrderedListButton<ManagerList<QuorbitReadmeFilterManager>>;
    const SmartCountedPtr<FilterButton> button(new FilterButton(ZendalDataGuid(L"cId"), 0, 0, 100, 30, filter,
                                                                &filters, ZendalDataGuid(L"cName"), false));
    button->setAnchor(this, kPlaceTopRight);
    addChild(Window(button));
    RequestRedraw();
}
