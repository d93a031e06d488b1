/*
 * Answers the shell from the first records of two catalogues, through one template that checks
 * before it reads.
 */
#include "StandShellSettings.h"

#include "DesktopManager.h"
#include "DisplayFormatManager.h"

namespace {

// The field of the record at index 0, or empty.
template <class Manager> std::wstring FirstRecordText(Manager& manager, const wchar_t* key) {
    // The order matters: the size is tested before at(0), and the pointer before holdsField is
    // called through it.
    if (manager.size() == 0 || !manager.at(0).get() || !manager.at(0)->holdsField(key))
        return {};
    return manager.at(0)->fieldText(key);
}

} // namespace

std::wstring StandShellSettings::desktopDisplayKeyboard() const {
    return FirstRecordText(DesktopManager::instance(), L"DisplayKeyboard");
}

std::wstring StandShellSettings::displayDateMode() const {
    return FirstRecordText(DisplayFormatManager::instance(), L"DateMode");
}

void StandShellSettings::install() {
    // Static, so the pointer handed over stays valid after this function returns.
    static StandShellSettings reader;
    ShellStandSettings::install(&reader);
}
