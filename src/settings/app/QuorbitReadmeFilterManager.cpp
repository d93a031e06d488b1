#include "QuorbitReadmeFilterManager.h"

#include <vector>

QuorbitReadmeFilterManager::QuorbitReadmeFilterManager() {
    for (const wchar_t* const key :
         {L"ReadmeFilterAll", L"ReadmeFilterFixed", L"ReadmeFilterChanged", L"ReadmeFilterImproved",
          L"ReadmeFilterAdded", L"ReadmeFilterRemoved", L"ReadmeFilterKnownProblems",
          L"ReadmeFilterOpenRequests", L"ReadmeFilterDenied"})
        addRecord(new QuorbitReadmeFilter(key));
}

void QuorbitReadmeFilterManager::sortByName() {
    if (keepSorted())
        return;
    // The list sorts on the next read after an add, so the records go back in once sorting is on.
    std::vector<RecordPtr> records;
    for (std::int32_t i = 0; i < size(); ++i)
        records.push_back(at(i));
    clear();
    setKeepSorted(true);
    for (const RecordPtr& record : records)
        add(record->recordKey(), record);
}
