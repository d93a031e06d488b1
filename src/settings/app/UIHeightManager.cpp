/*
 * Makes one record for each row height, added from small to very large, the order written.
 */
#include "UIHeightManager.h"

UIHeightManager::UIHeightManager() {
    for (const wchar_t* const key :
         {L"UIHeightSmall", L"UIHeightMedium", L"UIHeightLarge", L"UIHeightVeryLarge"})
        addRecord(new UIHeight(ZendalDataGuid(key)));
}

VANTREL_CATALOGUE_MADE(UIHeightManager, UIHeight);
