/*
 * Gives the printing code its answers from the printout record. The instance methods go through
 * printouts(), so an empty catalogue throws the same exception for each of them.
 */
#include "PrintoutsManager.h"

#include "BaseException.h"

namespace {

// The fourth custom text is left out on purpose: it is the footer line, not a header line.
const wchar_t* const kCustomHeaderTexts[] = {L"PrintCustom1",         L"PrintCustom2",
                                             L"PrintoutCustom3-zodi", L"PrintoutCustom5-zodi",
                                             L"PrintoutCustom6-zodi", L"PrintoutCustom7-zodi"};

} // namespace

PrintoutsManager::PrintoutsManager() {
    addRecord(new PrintoutsSettings(ZendalDataGuid(kRecordKey)));
}

PrintoutsManager::RecordPtr PrintoutsManager::printouts() {
    if (size() == 0)
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "PrintoutsSettings");
    return at(0);
}

std::vector<std::wstring> PrintoutsManager::customHeaderLines() {
    // The record is fetched once, so all the lines come from the same one.
    const RecordPtr record = printouts();
    std::vector<std::wstring> lines;
    for (const wchar_t* const key : kCustomHeaderTexts) {
        std::wstring text = record->fieldText(key);
        if (!text.empty())
            lines.push_back(std::move(text));
    }
    return lines;
}

bool PrintoutsManager::isOn(const ZendalDataGuid& key) {
    // The comparison is with the stored key "Yes", not with a translated caption.
    return printouts()->fieldEquals(key, L"Yes");
}

bool PrintoutsManager::isPlaced(const std::wstring& placement) {
    // "PrintNo" is one of the placements that give false here.
    return placement == L"PrintLeft" || placement == L"PrintCenter" || placement == L"PrintRight";
}

VANTREL_CATALOGUE_MADE(PrintoutsManager, PrintoutsSettings);
